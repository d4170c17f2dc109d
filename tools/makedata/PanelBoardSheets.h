#pragma once
// The cells of the side panel, the weapon-development board and the boss wreckage: the equipment
// icons, status badges and ITEM plate of the shop sheet, the missile icons, empty-stock banner,
// EXIT plate and cursor frame of the shot sheet, the garage's description strips, and the tumbling
// wreckage pieces on the first two bosses' sheets.
#include <string>

class Canvas;

// Start-up sheets (by texture slot): drawn after the sheet's other cells.
void PaintPanelBoardCells(Canvas& canvas, int slot);
// Scene sheets (by archive name without its extension).
void PaintWreckCells(Canvas& canvas, const std::string& stem);
