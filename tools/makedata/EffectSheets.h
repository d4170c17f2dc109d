#pragma once
// The cells of the effect pools on the start-up sheets: sparks, puffs and smoke, debris, streaks,
// burning wrecks and craters.
#include <string>

class Canvas;

// Slots 4 and 18: the fire sheets. Slots 1 and 21: the sheet's placeholder with the effect cells
// drawn over it.
void PaintEffectSheet(Canvas& canvas, int slot, const std::string& label);
// Slot 0: the puff, glow, dust and star cells, drawn only where the sheet is still empty.
void PaintEffectCellsOnPlayerSheet(Canvas& canvas);
