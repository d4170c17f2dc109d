#pragma once
// The cells the small-enemy pool's first family of kinds draws: fighters, interceptors, the bomber,
// emplacements, turrets, bundle members, the carrier and escorts on slot 2 and the walker on slot 23.
// The spawn sign is the glow the bosses' painter puts on slot 17.
class Canvas;

void PaintEnemyHCells(Canvas& canvas, int slot);
