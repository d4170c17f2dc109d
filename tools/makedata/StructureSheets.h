#pragma once
// The cells of the tall ground structures on the building sheets of the stages with built-up
// terrain and of the final stage: bodies and the layers drawn from the same cell, ruins, the long
// structure and the tower with their wreck rows, and the map structures of each pool.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension): drawn over the sheet's placeholder.
void PaintStructureSheet(Canvas& canvas, const std::string& stem);
