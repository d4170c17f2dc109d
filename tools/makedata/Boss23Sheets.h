#pragma once
// The bosses of the third and fourth stages: the formation's arms ("a-boss2-1"), core, turrets and
// missile pods ("a-boss2-2"), mounts, drive pods and charge pods ("a-boss2-3"); the chain's head,
// segments and tail ("a-boss3"); and the small turrets both ride on, on the start-up sheet of slot 2.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension).
void PaintBoss23Sheet(Canvas& canvas, const std::string& stem);
// Start-up sheets (by texture slot): drawn after the sheet's other cells.
void PaintSmallTurretCells(Canvas& canvas, int slot);
