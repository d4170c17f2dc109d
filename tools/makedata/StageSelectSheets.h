#pragma once
// The stage-select sheets: the map cells, marker and clear badges ("a-stageselect"), the banner and
// stage labels ("a-Op3"), the mechanic's faces ("a-tiko_1"), the garage ("a-Seibi"), the scrolling
// background tiles and grade emblems ("a-bgall_1") and the stage icons ("a-bgall_2").
#include <string>

#include "Canvas.h"

// Paints over `canvas` when `stem` names one of these sheets; leaves it alone otherwise.
void PaintStageSelectSheet(Canvas& canvas, const std::string& stem);
// Paints the stage select's cells of start-up sheet `slot`: the grade-sum mark of the glyph sheet.
void PaintStageSelectCells(Canvas& canvas, int slot);
