#pragma once
// The cells the bosses draw: the first boss's sheet (cover plate, bar, arms and their wrecks,
// rings), its satellites on the small-enemy start-up sheet, and the entry glow of every boss on the
// gauge sheet.
#include <string>

class Canvas;

// Start-up sheets (by texture slot): drawn after the sheet's other cells.
void PaintBossCells(Canvas& canvas, int slot);
// Scene sheets (by archive name without its extension).
void PaintBossSheet(Canvas& canvas, const std::string& stem);
