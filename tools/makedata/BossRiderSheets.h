#pragma once
// The cells of the small-enemy kinds that ride or leave a boss: the gun pods and hatches (slot 2),
// the armour plate and the launcher (slot 23), the last boss's creature and the charged orb
// (slot 26), the big orb frames (slot 20), and on the boss sheets the ring satellite and the wall
// blocks.
#include <string>

class Canvas;

void PaintBossRiderCells(Canvas& canvas, int slot);
void PaintBossRiderSheet(Canvas& canvas, const std::string& stem);
