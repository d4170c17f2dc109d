#pragma once
// The sheets the stages, menus and story scenes load into their own texture slots, and the plain
// PNG pictures in the game folder itself. Until the code that draws them is built they are
// placeholders at the sizes their loaders ask for; the stage tile atlases are numbered tiles.
class DataWriter;

void WriteSceneSheets(DataWriter& out);
void WritePlainPictures(DataWriter& out);
