#pragma once
// The final stage's obstacles on its sheets: the rotor fortress, the bars and beams on the stage
// sheet; the elevators and the shield's plate; the conveyor and shuttle blocks and the fortress's
// rings; the eye fortress's members; and the grey scenery blocks.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension): drawn over the sheet's placeholder.
void PaintFinalStageSheet(Canvas& canvas, const std::string& stem);
