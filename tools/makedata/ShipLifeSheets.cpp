#include "ShipLifeSheets.h"

#include <cmath>
#include <vector>

#include "Canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Slot 0 (128, 320)-(256, 352): the valued item in four 32 x 32 turns, a golden gem whose facets
// narrow and widen as it spins.
void PaintItemCells(Canvas& c) {
    c.Clear(128, 320, 256, 352);
    for (int f = 0; f < 4; ++f) {
        const float cx = 128.0f + 32.0f * static_cast<float>(f) + 16.0f, cy = 336.0f;
        const float w = 11.0f * std::fabs(std::cos(0.3927f * static_cast<float>(f))) + 3.0f;
        c.Disc(cx, cy, 15.0f, 0x60FFE070u, 0x00FFC040u); // the glow around it
        c.Polygon({{cx, cy - 13.0f}, {cx + w, cy - 3.0f}, {cx, cy + 13.0f}, {cx - w, cy - 3.0f}},
                  0xFFE0A020u);
        c.Polygon({{cx, cy - 13.0f}, {cx + w * 0.5f, cy - 3.0f}, {cx, cy + 5.0f}, {cx - w * 0.5f, cy - 3.0f}},
                  0xFFFFE890u);
        c.Line(cx - w, cy - 3.0f, cx + w, cy - 3.0f, 0xFFFFF8D0u);
        c.Blend(static_cast<int>(cx) - 2, static_cast<int>(cy) - 8, kWhite);
        c.Blend(static_cast<int>(cx) - 1, static_cast<int>(cy) - 8, kWhite);
    }
}

// The hull, (0, 0)-(256, 512): the bow at the top (the way it cruises), a flight deck with its
// runway stripe down the middle, the bridge to the right, the engine block at the stern.
void PaintHull(Canvas& c) {
    const uint32_t hull = 0xFF8090A8u, dark = 0xFF4A5668u, deck = 0xFF5C6878u;
    c.Polygon({{128, 4},
               {172, 60},
               {196, 150},
               {204, 300},
               {200, 470},
               {180, 506},
               {76, 506},
               {56, 470},
               {52, 300},
               {60, 150},
               {84, 60}},
              hull);
    c.Polygon({{128, 40}, {160, 90}, {170, 300}, {164, 460}, {92, 460}, {86, 300}, {96, 90}}, deck);
    for (int y = 80; y < 450; y += 28) {
        c.Fill(125, y, 131, y + 14, 0xFFF0F0E0u); // the runway stripe
    }
    c.Fill(172, 220, 194, 300, dark); // the bridge
    c.Fill(176, 228, 190, 236, 0xFF90E0FFu);
    c.Fill(176, 244, 190, 252, 0xFF90E0FFu);
    c.Fill(64, 470, 192, 500, dark); // the engine block
    for (int i = 0; i < 4; ++i) {
        c.Disc(80.0f + 32.0f * static_cast<float>(i), 492.0f, 9.0f, 0xFF202830u, 0xFF303A48u);
    }
    c.Line(128, 4, 204, 300, 0xFFB0C0D8u);
    c.Line(128, 4, 52, 300, 0xFFB0C0D8u);
}

// The stern section, (320, 0)-(512, 512): drawn turned a quarter, so it lies across the hull's
// stern: a wide hangar deck with two wing pods.
void PaintStern(Canvas& c) {
    const uint32_t body = 0xFF76849Au, dark = 0xFF454F60u;
    c.Fill(356, 40, 476, 472, body);
    c.Fill(340, 0, 492, 56, dark); // the wing pods at both ends
    c.Fill(340, 456, 492, 512, dark);
    c.Fill(396, 60, 436, 452, 0xFF2A323Cu); // the hangar mouth
    for (int y = 70; y < 450; y += 40) {
        c.Fill(400, y, 432, y + 6, 0xFFFFD040u); // guide marks
    }
    c.Outline(356, 40, 476, 472, 0xFFB0C0D8u, 2);
}

// The dock light, two 64 x 192 frames at (256, 0) and (256, 192): a landing strip whose guide
// lights blink in turn, with an arrow pointing in.
void PaintDockLight(Canvas& c) {
    for (int f = 0; f < 2; ++f) {
        const int y0 = 192 * f;
        c.Fill(264, y0 + 4, 312, y0 + 188, 0x80203040u);
        c.Outline(264, y0 + 4, 312, y0 + 188, 0xFF60FF90u, 2);
        for (int k = 0; k < 6; ++k) {
            const bool lit = (k % 2) == f;
            const float y = static_cast<float>(y0 + 20 + 30 * k);
            c.Disc(272.0f, y, 5.0f, lit ? kWhite : 0xFF305030u, lit ? 0xFF40FF80u : 0xFF203020u);
            c.Disc(304.0f, y, 5.0f, lit ? kWhite : 0xFF305030u, lit ? 0xFF40FF80u : 0xFF203020u);
        }
        c.Polygon({{288, static_cast<float>(y0 + 60)},
                   {300, static_cast<float>(y0 + 80)},
                   {276, static_cast<float>(y0 + 80)}},
                  f == 0 ? 0xFFFFFFFFu : 0xFF80FFA0u);
    }
}

// Engine glows 12..15, 32 x 32 at (256, 384 + 32 k): blue-white flames growing frame by frame.
void PaintGlows(Canvas& c) {
    for (int k = 0; k < 4; ++k) {
        const float cy = 384.0f + 32.0f * static_cast<float>(k) + 16.0f;
        c.Disc(272.0f, cy, 8.0f + 2.0f * static_cast<float>(k), 0xFFFFFFFFu, 0x004080FFu);
    }
}

// The turret, (288, 384)-(320, 416): a round mount with its barrel pointing down the cell, the way
// it fires.
void PaintTurret(Canvas& c) {
    c.Disc(304.0f, 398.0f, 10.0f, 0xFFA0A8B8u, 0xFF505866u);
    c.Fill(302, 400, 306, 415, 0xFF303840u);
    c.Ring(304.0f, 398.0f, 10.0f, 1.5f, 0xFFD0D8E8u);
}

void PaintMotherSheet(Canvas& c) {
    c.Clear(0, 0, c.Width(), c.Height());
    PaintHull(c);
    PaintStern(c);
    PaintDockLight(c);
    PaintGlows(c);
    PaintTurret(c);
}

} // namespace

void PaintShipLifeCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 0:
        PaintItemCells(canvas);
        break;
    case 9:
        PaintMotherSheet(canvas);
        break;
    default:
        break;
    }
}
