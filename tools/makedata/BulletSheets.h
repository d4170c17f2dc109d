#pragma once
// The enemy bullet sheets: the 8 x 16 sheet (slot 3) and the 16 x 16 sheet (slot 7), every cell
// tinted so a stray cell still shows, with the bullets, glows, trails and the lock-on marker drawn
// where the bullet pool and the single shots take them; and the large bullets on the life-bar
// sheet (slot 17).
class Canvas;

void PaintSmallBulletSheet(Canvas& c);
void PaintBulletSheet16(Canvas& c);
void PaintLargeBulletCells(Canvas& c);
