#pragma once
// The air battle's cells: the three allied fighter models, the lead ace, the enemy fighter and the
// smoking fighters in their bank or smoke frames (a-enemy2), the other aces (a-player1), the
// fighters' five markers (a-lifebar1), the hostile tracer (a-myshot1) and the two homing shells
// (a-enemy3).
class Canvas;

// Paints the cells that belong on the start-up sheet of `slot` (nothing for other slots).
void PaintAirBattleCells(Canvas& canvas, int slot);
