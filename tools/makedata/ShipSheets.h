#pragma once
// The player ship's cells: the ship sheet (slot 0: bank, roll and climb-out rows, flames, aura,
// shield bubble, option pods, the missile carrier), the ship's shots (slot 1) and the lock-on
// cursor (slot 21). Drawn over the sheet after its base picture.
class Canvas;

void PaintShipCells(Canvas& canvas, int slot);
