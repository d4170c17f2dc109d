#include "EnemyMSheets.h"

#include "Canvas.h"

namespace {

constexpr uint32_t kHull = 0xFF5C6470u, kDark = 0xFF262A30u, kGlass = 0xFF9FE0FFu;

// The pursuer seen from above, nose up the cell (it turns a quarter turn to its heading): a broad
// flying wing, two engines whose flames flicker by frame, and a hatch on its back that opens in
// four steps.
void Pursuer(Canvas& c, int x, int y, int frame, int hatch) {
    c.Clear(x, y, x + 128, y + 64);
    const float cx = x + 64.0f;
    c.Polygon({{cx, y + 4.0f},
               {x + 124.0f, y + 46.0f},
               {x + 110.0f, y + 56.0f},
               {cx, y + 44.0f},
               {x + 18.0f, y + 56.0f},
               {x + 4.0f, y + 46.0f}},
              kHull);
    c.Polygon({{cx, y + 8.0f}, {cx + 14.0f, y + 40.0f}, {cx, y + 50.0f}, {cx - 14.0f, y + 40.0f}},
              Mix(kHull, 0xFFFFFFFFu, 0.25f));
    c.Disc(cx, y + 18.0f, 4.0f, kGlass, Mix(kGlass, kDark, 0.5f));
    const uint32_t flame = frame % 2 == 0 ? 0xFFFFB040u : 0xFFFF6020u;
    const int len = 4 + frame;
    for (const int ex : {40, 88}) {
        c.Fill(x + ex - 4, y + 44, x + ex + 4, y + 52, kDark);
        c.Fill(x + ex - 3, y + 52, x + ex + 3, y + 52 + len, flame);
    }
    if (hatch >= 0) {
        // The hatch doors slide apart: wider each step, the launch rail red inside.
        const int open = 2 + 4 * hatch;
        c.Fill(x + 56 - open, y + 26, x + 72 + open, y + 38, kDark);
        c.Fill(x + 62, y + 28, x + 66, y + 36, hatch == 3 ? 0xFFFF3030u : 0xFF803030u);
    }
}

// A kind whose own cells are still to come: a bright square with a cross, so it cannot be missed.
void Placeholder(Canvas& c, int x, int y) {
    c.Clear(x, y, x + 64, y + 64);
    c.Fill(x + 4, y + 4, x + 60, y + 60, 0xC0FF40FFu);
    c.Outline(x + 4, y + 4, x + 60, y + 60, 0xFFFFFFFFu, 3);
    c.Line(x + 8.0f, y + 8.0f, x + 56.0f, y + 56.0f, 0xFFFFFFFFu);
    c.Line(x + 56.0f, y + 8.0f, x + 8.0f, y + 56.0f, 0xFFFFFFFFu);
}

// Six frames of the target marker: a corner bracket whose arrow pulses.
void Markers(Canvas& c) {
    for (int f = 0; f < 6; ++f) {
        const int x = 32 * f, y = 480;
        c.Clear(x, y, x + 32, y + 32);
        const float r = 6.0f + static_cast<float>(f % 3) * 2.0f;
        c.Ring(x + 16.0f, y + 16.0f, r, 2.0f, 0xFFFFFFFFu);
        c.Polygon({{x + 16.0f, y + 2.0f}, {x + 21.0f, y + 9.0f}, {x + 11.0f, y + 9.0f}}, 0xFFFFFFFFu);
        c.Polygon({{x + 16.0f, y + 30.0f}, {x + 11.0f, y + 23.0f}, {x + 21.0f, y + 23.0f}}, 0xFFFFFFFFu);
    }
}

} // namespace

void PaintEnemyMCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 8: // a-Mboss1
        for (int f = 0; f < 4; ++f) {
            Pursuer(canvas, 128 * f, 384, f, -1);
            Pursuer(canvas, 128 * f, 448, f, f);
        }
        Placeholder(canvas, 448, 0);
        break;
    case 23: // a-enemy2
        Markers(canvas);
        break;
    default:
        break;
    }
}
