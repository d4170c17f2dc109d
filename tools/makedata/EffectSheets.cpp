#include "EffectSheets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Canvas.h"
#include "SheetPainter.h"

namespace {

bool IsEmpty(const Canvas& c, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1 && y < c.Height(); ++y) {
        for (int x = x0; x < x1 && x < c.Width(); ++x) {
            if ((c.At(x, y) >> 24) != 0) {
                return false;
            }
        }
    }
    return true;
}

// A soft puff of smoke or flame filling a w x h cell; `step` varies its shape along a strip.
void Puff(Canvas& c, int x, int y, int w, int h, int step, uint32_t colour) {
    c.Clear(x, y, x + w, y + h);
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    const float r = std::min(w, h) / 2.0f - 1.0f;
    c.Disc(cx, cy, r * (0.7f + 0.04f * (step % 8)), colour, WithAlpha(colour, 0));
    c.Disc(cx - r * 0.3f, cy - r * 0.2f, r * 0.5f, WithAlpha(0xFFFFFFFFu, 160), WithAlpha(colour, 0));
}

// A glowing spark: a hot core with a short tail that turns along the strip.
void Spark(Canvas& c, int x, int y, int size, int step, uint32_t colour) {
    c.Clear(x, y, x + size, y + size);
    const float cx = x + size / 2.0f;
    const float cy = y + size / 2.0f;
    const float a = step * 0.785f;
    c.Line(cx, cy, cx + std::cos(a) * size / 2.0f, cy + std::sin(a) * size / 2.0f, WithAlpha(colour, 200));
    c.Disc(cx, cy, size / 3.0f, 0xFFFFFFFFu, WithAlpha(colour, 0));
}

// A jagged fragment of hull, grey with a glowing edge.
void Debris(Canvas& c, int x, int y, int size, int step) {
    c.Clear(x, y, x + size, y + size);
    const float cx = x + size / 2.0f;
    const float cy = y + size / 2.0f;
    const float s = size * 0.35f;
    const float a = step * 0.6f;
    std::vector<Point2> pts;
    for (int k = 0; k < 5; ++k) {
        const float r = s * (k % 2 == 0 ? 1.0f : 0.55f);
        pts.push_back({cx + std::cos(a + k * 1.256f) * r, cy + std::sin(a + k * 1.256f) * r});
    }
    c.Polygon(pts, 0xFF6A6A72u);
    c.Disc(cx + s * 0.4f, cy, s * 0.35f, 0xFFFFB040u, WithAlpha(0xFFFF6000u, 0));
}

// A burning wreck or crater: a dark scorched hole with flames that flicker along the strip.
void BurningCrater(Canvas& c, int x, int y, int step) {
    c.Clear(x, y, x + 64, y + 64);
    c.Disc(x + 32.0f, y + 34.0f, 28.0f, 0xE0201810u, WithAlpha(0xFF302820u, 0));
    for (int k = 0; k < 3; ++k) {
        const float fx = x + 18.0f + 14.0f * k;
        const float h = 10.0f + 6.0f * ((step + k) % 3);
        c.Disc(fx, y + 30.0f - h / 2.0f, h / 2.0f, 0xFFFFE070u, WithAlpha(0xFFFF4000u, 0));
    }
}

// A long ray of light, bright at its left end (the end it turns about).
void Streak(Canvas& c, int y, uint32_t colour) {
    c.Clear(0, y, 512, y + 32);
    for (int x = 0; x < 512; ++x) {
        const int alpha = 255 - x / 2;
        c.FillBlend(x, y + 12, x + 1, y + 20, WithAlpha(colour, alpha));
        c.FillBlend(x, y + 15, x + 1, y + 17, WithAlpha(0xFFFFFFFFu, alpha));
    }
}

// A fireball of a w-pixel cell at animation step `col` of `cols`: it swells fast, then thins out
// and darkens into smoke.
void Fireball(Canvas& c, int x, int y, int w, int col, int cols, uint32_t hot, uint32_t edge) {
    c.Clear(x, y, x + w, y + w);
    const float t = static_cast<float>(col) / static_cast<float>(cols - 1);
    const float half = w / 2.0f;
    const float r = half * (0.45f + 0.5f * std::min(1.0f, t * 2.0f));
    const int fade = static_cast<int>(255 * (1.0f - 0.6f * t));
    const uint32_t core = Mix(hot, 0xFF605048u, t * 0.8f);
    c.Disc(x + half, y + half, r, WithAlpha(core, fade), WithAlpha(edge, 0));
    for (int k = 0; k < 5; ++k) {
        const float a = k * 1.2566f + col;
        const float d = r * 0.55f;
        c.Disc(x + half + std::cos(a) * d, y + half + std::sin(a) * d, r * 0.4f,
               WithAlpha(core, fade * 3 / 4), WithAlpha(edge, 0));
    }
}

// Slot 4: rows 0-1 the fireballs' bright tops, 2-3 burning wrecks, 5 smoke, 6-7 the fire beneath.
void PaintFireSheet(Canvas& c) {
    c.Clear(0, 0, c.Width(), c.Height());
    for (int col = 0; col < 8; ++col) {
        const int x = 64 * col;
        Fireball(c, x, 0, 64, col, 8, 0xFFFFF4C0u, 0xFFFF8000u);
        Fireball(c, x, 64, 64, col, 8, 0xFFFFE090u, 0xFFFF5000u);
        BurningCrater(c, x, 128, col);
        BurningCrater(c, x, 192, col + 1);
        Puff(c, x, 320, 64, 64, col, WithAlpha(0xFF808080u, 220 - 20 * col));
        Fireball(c, x, 384, 64, col, 8, 0xFFFFA040u, 0xFFC02000u);
        Fireball(c, x, 448, 64, col, 8, 0xFFFF8030u, 0xFFA01000u);
    }
}

// Slot 18: the shock ring in the first cell, the large explosion's twelve 128 px cells below.
void PaintLargeFireSheet(Canvas& c) {
    c.Clear(0, 0, c.Width(), c.Height());
    c.Ring(64.0f, 64.0f, 56.0f, 6.0f, 0xFFFFFFFFu);
    c.Ring(64.0f, 64.0f, 50.0f, 4.0f, 0x80A0E0FFu);
    for (int k = 0; k < 12; ++k) {
        Fireball(c, 128 * (k % 4), 128 + 128 * (k / 4), 128, k, 12, 0xFFFFF0B0u, 0xFFFF6000u);
    }
}

} // namespace

void PaintEffectSheet(Canvas& c, int slot, const std::string& label) {
    if (slot == 4) {
        PaintFireSheet(c);
        return;
    }
    if (slot == 18) {
        PaintLargeFireSheet(c);
        return;
    }
    PaintPlaceholder(c, label, slot);
    if (slot == 1) {
        for (int f = 0; f < 8; ++f) {
            Spark(c, 64 + 8 * f, 16, 8, f, 0xFFFFC040u); // ricochet and ground sparks
            Spark(c, 64 + 8 * f, 24, 8, f, 0xFFFF8020u); // flying debris sparks
        }
        Puff(c, 0, 48, 16, 16, 0, 0xFFFFF0A0u); // shot flash
        for (int f = 0; f < 8; ++f) {
            for (int row = 320; row < 512; row += 64) {
                Debris(c, 64 * f, row, 64, f + row / 64);
            }
        }
    } else if (slot == 21) {
        const uint32_t rays[4] = {0xFFFFE0A0u, 0xFFA0E0FFu, 0xFFFFA0A0u, 0xFFFFFFFFu};
        for (int k = 0; k < 4; ++k) {
            Streak(c, 32 * k, rays[k]);
        }
        for (int f = 0; f < 8; ++f) {
            BurningCrater(c, 64 * f, 384, f);
            BurningCrater(c, 64 * f, 448, f + 1);
        }
    }
}

void PaintEffectCellsOnPlayerSheet(Canvas& c) {
    struct Strip {
        int x, y, w, h, count;
        uint32_t colour;
    } strips[] = {
        {128, 288, 16, 16, 3, 0xFFB0B0B0u}, // trail puffs
        {128, 304, 16, 16, 8, 0xFFD0D0D0u}, // exhaust puffs and flashes
        {192, 304, 16, 16, 4, 0xFFFFD080u}, // glows and grey smoke
        {448, 96, 16, 16, 4, 0xFF80C0FFu},  // blue glows
        {448, 112, 16, 16, 4, 0xFFC0A080u}, // dust
        {0, 336, 12, 15, 8, 0xFFE0E0E0u},   // small smoke
    };
    for (const Strip& s : strips) {
        for (int f = 0; f < s.count; ++f) {
            const int x = s.x + s.w * f;
            if (IsEmpty(c, x, s.y, x + s.w, s.y + s.h)) {
                Puff(c, x, s.y, s.w, s.h, f, s.colour);
            }
        }
    }
    if (IsEmpty(c, 136, 456, 137, 457)) {
        c.Fill(136, 456, 137, 457, 0xFFFFFFFFu); // the star pixel
    }
}
