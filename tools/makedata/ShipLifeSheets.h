#pragma once
// The valued items on the player sheet (slot 0) and the mother ship's sheet (slot 9): the spinning
// item gem, and the carrier's hull, stern section, blinking dock light, engine glows and turret.
class Canvas;

void PaintShipLifeCells(Canvas& canvas, int slot);
