#pragma once
// The boss cells of stages 9, 11 and 12: the walled core's nine frames, the stage-11 core, its
// rings and plates, and the stage-12 core with its turning rim and its animated lens.
#include <string>

class Canvas;

void PaintLateBossSheet(Canvas& canvas, const std::string& stem);
