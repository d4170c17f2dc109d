#pragma once
// The title's sheets: the opening picture ("a-op1"), the instruction card ("a-sousa"), the logo
// ("a-title_c2"), the menu frame, wheel and lamps ("a-menu1"), the ring labels and masks
// ("a-menu2") and the captions, digits, difficulty names, box words and banners ("a-menu3").
#include <string>

#include "Canvas.h"

// Paints over `canvas` when `stem` names one of these sheets; leaves it alone otherwise.
void PaintTitleSheet(Canvas& canvas, const std::string& stem);
