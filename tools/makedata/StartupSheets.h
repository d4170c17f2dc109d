#pragma once
// The 19 sheets start-up loads, at the sizes it loads them, with the cells the game draws from
// painted where they are known: the player sheet, the glyph sheet, the title sheet with the fade's
// black cell, the gauge sheet, the counter digits and the shot and explosion sheets.
class DataWriter;
class Canvas;

void WriteStartupSheets(DataWriter& out);

// The glyph sheet: character n (32..127) in the 16 x 24 cell at column (n - 32) mod 16, row
// (n - 32) / 16, white with a soft dark edge on a transparent ground.
void PaintGlyphSheet(Canvas& canvas);
