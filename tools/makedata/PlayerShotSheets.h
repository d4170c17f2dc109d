#pragma once
// The ship's shot cells of slot 1 that the ship's sheet leaves empty: the homing missile's six
// flicker frames, the lock-on bomb's four turning frames and the gun shot's nine spark frames.
class Canvas;

void PaintPlayerShotCells(Canvas& canvas, int slot);
