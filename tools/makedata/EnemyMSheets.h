#pragma once
// The large enemies' cells: the pursuer's four engine frames and four hatch frames and the marker
// of a kind still to come (a-Mboss1), and the blinking target marker (a-enemy2).
class Canvas;

// Paints the cells that belong on the start-up sheet of `slot` (nothing for other slots).
void PaintEnemyMCells(Canvas& canvas, int slot);
