#pragma once
// The cells of the sky and scenery pools, the HUD panels, the background layers and the
// decorative screen pieces: clouds, flakes, the bomb flash, light streaks and crosshair lines on the
// start-up sheets; cloud sheets, panel pictures and the distant layers on the stages' own sheets.
#include <string>

class Canvas;

// Start-up sheets (by texture slot): drawn after the sheet's other cells.
void PaintSceneryEffectCells(Canvas& canvas, int slot);
// Scene sheets (by archive name without its extension): drawn over the sheet's placeholder.
void PaintSceneryEffectSheet(Canvas& canvas, const std::string& stem);
