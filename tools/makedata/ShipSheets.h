#pragma once
// The player ship's cells: the ship sheet (slot 0: bank, roll and climb-out rows, flames, aura,
// shield bubble, option pods, the missile carrier), the ship's shots (slot 1) and the lock-on
// cursor (slot 21). Drawn over the sheet after its base picture.
// The ending's ship sheet for NORMAL (a-player1b) comes from the scene sheets by name.
#include <string>

class Canvas;

void PaintShipCells(Canvas& canvas, int slot);
void PaintShipSceneSheet(Canvas& canvas, const std::string& stem);
