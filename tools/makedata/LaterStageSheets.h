#pragma once
// The stand-in pictures and map cells of the stages with ids 2, 3, 4 and 6: the overlay row of
// stage 2's atlas, the large turning pictures of stages 4 and 6 (a grid and an arrow, so the turn
// shows), and the marker, raised, hole and terrain cells near each stage's start.
#include <string>

class Canvas;

void PaintLaterStageSheet(Canvas& canvas, const std::string& stem);
// The cell of a later stage's map at (row, col), given the filler value there.
int LaterStageCell(const std::string& mapName, int row, int col, int filler);
