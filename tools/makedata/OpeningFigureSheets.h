#pragma once
// The later opening scenes' sheets: the fleet, the drifting lights, the fortress figure with its
// beams and the flash ("a-op7"), the pilots' portraits and name plates ("a-op8"), the tactical
// display's disc, icons, pointers and marks ("a-op6", painted light so the teal tint shows) and the
// backdrop behind the records ("a-op11").
#include <string>

#include "Canvas.h"

// Paints over a scene sheet when `stem` names one of these; leaves it alone otherwise.
void PaintOpeningFigureSheet(Canvas& canvas, const std::string& stem);
