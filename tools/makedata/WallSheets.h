#pragma once
// The wall segments' tops on the building sheets of the stages with built-up terrain and of the
// final stage: a dark wall drawn along each segment's line of boxes, so the ship is pushed back
// where a wall is seen.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension): drawn over the buildings.
void PaintWallSheet(Canvas& canvas, const std::string& stem);
