#pragma once
// The mission targets of the stages whose sheets hold nothing else on their first two rows: the
// hangar that launches a leader with escorts (stage 2's sheet) and the guarded battery that turns
// its gun round an eight-cell loop (stage 10's sheet). Both run along a row of 64-px cells: the
// intact row at y 0, the broken wreck's row at y 64.
#include <string>

class Canvas;

// Paints over a stage sheet ("a-stage2", "a-Stage10"); other stems are left alone.
void PaintHangarSheet(Canvas& canvas, const std::string& stem);
