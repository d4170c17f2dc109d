#pragma once
// The second stage's boss (its body, side cannons, missile arms and their wrecks on "a-boss1"; its
// pods, base ring and turret disc on "a-boss1-2") and the missile and shot cells of the small-enemy
// start-up sheets.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension).
void PaintBoss1Sheet(Canvas& canvas, const std::string& stem);
// Start-up sheets (by texture slot): drawn after the sheet's other cells.
void PaintMissileCells(Canvas& canvas, int slot);
