#pragma once
// The key-configuration screen's sheets ("a-config_BG", "a-config1"), the replay list's background
// ("a-replay_BG"), and on "a-menu3" the replay list's column headings and the pause menu's words.
#include <string>

#include "Canvas.h"

// Paints over `canvas` when `stem` names one of these sheets; leaves it alone otherwise. Runs after
// the title's painter, whose "a-menu3" it finishes.
void PaintMenuListSheet(Canvas& canvas, const std::string& stem);
