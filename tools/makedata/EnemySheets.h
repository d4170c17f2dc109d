#pragma once
// The cells the small-enemy pool draws, painted over the start-up sheets they live on: slot 2 (the
// ground posts, turrets and hulls of the first stages and the jet flame), slot 23 (the equipment
// carrier), slot 0 (the lock marker) and slot 17 (the arrival ring). The other kinds' cells keep
// the tinted placeholder grid.
class Canvas;

void PaintEnemyCells(Canvas& canvas, int slot);
