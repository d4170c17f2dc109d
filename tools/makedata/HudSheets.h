#pragma once
// The cells the radar, the gauges and the counter panel draw from, painted over the start-up
// sheets they live on: slot 0 (edge arrows, radar dots), slot 17 (gauge fill, label frames, radar
// panel) and slot 28 (counter panel frame).
class Canvas;

void PaintHudCells(Canvas& canvas, int slot);
