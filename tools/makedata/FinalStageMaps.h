#pragma once
// The final stage's 27 maps (nine sections of three layers) and its tile atlas.
#include <string>

class Canvas;

// True for a final-stage map; `value` is then the cell of that map.
bool FinalStageCell(const std::string& mapName, int row, int col, int& value);
// The final stage's atlas: the animated tiles, the vent and the floor, over the generic atlas.
void PaintFinalStageAtlas(Canvas& canvas, const std::string& stem);
