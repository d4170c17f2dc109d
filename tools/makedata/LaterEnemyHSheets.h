#pragma once
// The cells the small-enemy kinds of the later stages draw: creatures, turrets, chain links and the
// floater on the shared sheets (slots 2, 23 and 26), and on the stages' own sheets the sentry
// strips, the standing sprite, the multi-part vessel and the drifting bodies.
#include <string>

class Canvas;

void PaintLaterEnemyHCells(Canvas& canvas, int slot);
void PaintLaterEnemyHSheet(Canvas& canvas, const std::string& stem);
