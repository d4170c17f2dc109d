#pragma once
// The cells the parts pool draws: the arm tips on the shared sheet of slot 23 (the same cells serve
// the small enemies that ride the arms), the blocks of the block field ("a-bg11-1"), the spoke
// pieces ("a-Stage9") and the jointed arms of the stage-12 boss ("a-boss12-2").
#include <string>

class Canvas;

void PaintEnemyXCells(Canvas& canvas, int slot);
void PaintEnemyXSheet(Canvas& canvas, const std::string& stem);
