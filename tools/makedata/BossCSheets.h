#pragma once
// The final boss ("a-boss13-1", 512 x 512): the core, its gun and launchers, the pulsing shield,
// the flickering light, the hatch and its gun, the swinging bay and its wreck, the distance lamps,
// the laser pods, the arm pieces and the cannons, every animation cell numbered.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension): drawn over the sheet's placeholder.
void PaintBossCSheet(Canvas& canvas, const std::string& stem);
