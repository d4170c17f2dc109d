#pragma once
// The mission targets of the 400 range in their stage sheets (gun pods, hangars and their turrets,
// fortresses and missile turrets, rotor ships and rotors, each with its broken look) and the parts
// that ride the bosses (armour plates, jet flames, lights).
#include <string>

#include "Canvas.h"

// Paints the target cells of a scene sheet by its name; other sheets are left alone.
void PaintTargetSheet(Canvas& c, const std::string& stem);
// Paints the boss parts' cells of a start-up sheet by its slot; other slots are left alone.
void PaintBossPartCells(Canvas& c, int slot);
