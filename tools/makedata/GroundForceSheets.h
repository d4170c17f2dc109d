#pragma once
// The cells of the ground forces of the first stages: the hangars and emplacements on the stage
// sheets (64-px cells, intact row and broken row, doors opening along the row; the smoking
// installation in 128-px cells), and on the start-up sheets the fixed gun, pop-up turret, tanks
// and armoured carrier (a-enemy3), the gun posts, decoration, guard posts and item carrier
// (a-enemy2) and the hulls with their riding turrets (a-Mboss1, the first stage's slot 6).
#include <string>

#include "Canvas.h"

// Paints over a stage sheet ("a-stage0", "a-stage1"); other stems are left alone.
void PaintGroundForceStageCells(Canvas& canvas, const std::string& stem);
// Paints over the start-up sheet of `slot`; other slots are left alone.
void PaintGroundForceCells(Canvas& canvas, int slot);
