#pragma once
// The stage-8 fleets (enemy ships and decks, the friendly ships and decks, the burning hull), the
// stage-9 rotating targets, their tops and gun platforms, the stage-12 clamps, and the light beams'
// cells.
#include <string>

class Canvas;

// Paints the cells of a scene sheet by its name; other sheets are left alone.
void PaintFleetTargetSheet(Canvas& c, const std::string& stem);
// Paints the beam cells of a start-up sheet by its slot; other slots are left alone.
void PaintFleetTargetCells(Canvas& c, int slot);
