/*
 * Paints the sheets of two bosses in green and sand paint, each part in a fixed cell that Block,
 * Wreck or Gun clears before drawing. PaintBoss56Sheet dispatches by archive stem. For "a-boss6-3"
 * it reuses the "a-boss6-1" painter, adds one hatch cell, then runs Darken over the whole canvas
 * as the last step. PaintBoss56Cells adds a row of turret frames to the slot 26 start-up sheet.
 */
#include "Boss56Sheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr uint32_t kGreen = 0xFF6E8A6Au, kGreenDark = 0xFF3A4E3Cu, kSand = 0xFFA89070u,
                   kSandDark = 0xFF5E4C38u, kEdge = 0xFF141814u, kGlass = 0xFF60D0FFu, kRed = 0xFFE03020u,
                   kHot = 0xFFFFE060u, kBurnt = 0xFF3C302Au, kSoot = 0xFF16100Cu, kMuzzle = 0xFF202020u;

float F(int v) {
    return static_cast<float>(v);
}

// This Block clears its rectangle first. Its panel lines run vertically every 32 px from x0 + 32
// and end 8 px short of the right edge, and the fill and outline sit 2 px inside.
void Block(Canvas& c, int x0, int y0, int x1, int y1, uint32_t fill, uint32_t lines) {
    c.Clear(x0, y0, x1, y1);
    c.Fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, fill);
    for (int x = x0 + 32; x < x1 - 8; x += 32) {
        c.Fill(x, y0 + 4, x + 2, y1 - 4, lines);
    }
    c.Outline(x0 + 2, y0 + 2, x1 - 2, y1 - 2, kEdge, 2);
}

void Wreck(Canvas& c, int x0, int y0, int x1, int y1) {
    c.Clear(x0, y0, x1, y1);
    c.Fill(x0 + 6, y0 + 6, x1 - 6, y1 - 6, kBurnt);
    c.Outline(x0 + 6, y0 + 6, x1 - 6, y1 - 6, kSoot, 2);
    const int w = x1 - x0, h = y1 - y0;
    // There are three holes with a radius of a fifth of the shorter side. They sit at 0.25, 0.5
    // and 0.75 of the width and at 0.35, 0.5 and 0.35 of the height. For the 512 x 192 arm wreck
    // the radius is 38.4 px.
    const float r = F(w < h ? w : h) / 5.0f;
    for (int k = 0; k < 3; ++k) {
        c.Disc(F(x0) + F(w) * (0.25f + 0.25f * F(k)), F(y0) + F(h) * (0.35f + 0.15f * F(k % 2)), r, kSoot,
               0x00000000u);
    }
}

// This draws one 32 x 32 turret frame. The barrel turns 0.9 rad per frame, and the centre lamp
// alternates between kRed and kHot by parity.
void Gun(Canvas& c, int x, int y, int frame, uint32_t body) {
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(x + 16.0f, y + 16.0f, 12.0f, body, kEdge);
    const float a = F(frame) * 0.9f;
    c.Line(x + 16.0f, y + 16.0f, x + 16.0f + std::cos(a) * 14.0f, y + 16.0f + std::sin(a) * 14.0f, kMuzzle);
    c.Disc(x + 16.0f, y + 16.0f, 4.0f, frame % 2 == 0 ? kRed : kHot, kRed);
}

// ---- a-boss5-1: the arms and the bars ----

void PaintBoss5Arms(Canvas& c) {
    Block(c, 0, 0, 512, 192, kGreen, kGreenDark);
    c.Polygon({{20.0f, 96.0f}, {120.0f, 30.0f}, {500.0f, 60.0f}, {500.0f, 132.0f}, {120.0f, 162.0f}},
              kGreenDark);
    c.Disc(440.0f, 96.0f, 30.0f, kGreen, kEdge); // the gun mount at the tip
    Block(c, 0, 192, 512, 256, kGreenDark, kGreen);
    Block(c, 0, 256, 512, 320, kGreenDark, kGreen);
    for (int x = 24; x < 512; x += 48) {
        c.Disc(F(x), 224.0f, 10.0f, kGreen, kEdge);
        c.Disc(F(x), 288.0f, 10.0f, kGreen, kEdge);
    }
    Wreck(c, 0, 320, 512, 512);
}

// ---- a-boss5-2: the core, weak point, pods, hull plate and turrets ----

void PaintBoss5Body(Canvas& c) {
    Block(c, 0, 0, 512, 256, kGreen, kGreenDark);
    c.Fill(40, 96, 472, 160, kGreenDark);
    Block(c, 0, 256, 192, 448, kGreenDark, kGreen);
    c.Disc(96.0f, 352.0f, 60.0f, 0xFF90A890u, kEdge);
    // Four 64 px weak-point frames are stacked at x 208-272 from y 256 to 512. Each frame's ring
    // is 2 px wider than the last, from 18 to 24.
    for (int f = 0; f < 4; ++f) {
        const int y = 64 * (f + 4);
        c.Clear(208, y, 272, y + 64);
        c.Disc(240.0f, F(y) + 32.0f, 26.0f, f % 2 == 0 ? kHot : kRed, 0xFF801010u);
        c.Ring(240.0f, F(y) + 32.0f, 18.0f + F(f) * 2.0f, 2.0f, kGlass);
    }
    Block(c, 288, 256, 512, 512, kGreen, kGreenDark);
    c.Disc(400.0f, 384.0f, 70.0f, kGreenDark, kEdge);
    // Five turret frames run along y 480 from x 0, and their wreck follows as the sixth cell at x
    // 160.
    for (int f = 0; f < 5; ++f) {
        Gun(c, 32 * f, 480, f, kGreen);
    }
    Wreck(c, 160, 480, 192, 512);
}

// ---- a-boss6-1: top plate, legs, feet, hull and side guns ----

void Foot(Canvas& c, int y, int lift) {
    c.Clear(128, y, 288, y + 64);
    // The sole's top edge widens as lift rises: the inset is 16 px at lift 0 and 4 px at lift 3.
    // Only the grounded frame uses dark sand.
    const int inset = 16 - 4 * lift;
    c.Polygon(
        {{F(128 + inset), F(y + 8)}, {F(288 - inset), F(y + 8)}, {272.0f, F(y + 56)}, {144.0f, F(y + 56)}},
        lift == 0 ? kSandDark : kSand);
    c.Outline(136, y + 8, 280, y + 56, kEdge, 2);
}

void PaintBoss6Body(Canvas& c) {
    Block(c, 0, 0, 288, 256, kSand, kSandDark);
    c.Disc(144.0f, 128.0f, 70.0f, kSandDark, kEdge);
    Block(c, 288, 0, 512, 288, kSand, kSandDark);
    c.Disc(400.0f, 144.0f, 50.0f, kGlass, 0xFF205080u);
    Block(c, 448, 288, 512, 416, kSandDark, kSand);
    for (int k = 0; k < 4; ++k) {
        Foot(c, 256 + 64 * k, k == 0 ? 0 : k);
    }
    Block(c, 320, 288, 448, 512, kSand, kSandDark);
    c.Fill(376, 300, 392, 500, kMuzzle); // the barrel
    Wreck(c, 0, 288, 128, 512);
}

// ---- a-boss6-2: hatches, side plates, cannon ----

void PaintBoss6Parts(Canvas& c) {
    for (int f = 0; f < 6; ++f) {
        // There are two hatch columns of six 64 px frames. With open = 5f the dark gap is 10f px
        // tall, which is 50 px at frame 5.
        for (int x : {256, 288}) {
            c.Clear(x, 64 * f, x + 32, 64 * f + 64);
            c.Fill(x + 2, 64 * f + 2, x + 30, 64 * f + 62, kSandDark);
            const int open = 5 * f;
            c.Fill(x + 4, 64 * f + 32 - open, x + 28, 64 * f + 32 + open, kMuzzle);
            c.Outline(x + 2, 64 * f + 2, x + 30, 64 * f + 62, kEdge, 1);
        }
    }
    Block(c, 0, 0, 128, 320, kSand, kSandDark);
    Wreck(c, 128, 0, 256, 320);
    for (int f = 0; f < 4; ++f) {
        // Four cannons fill a 2 x 2 grid of 96 x 256 cells at x 320/416 and y 0/256.
        const int x = 320 + 96 * (f % 2), y = 256 * (f / 2);
        Block(c, x, y, x + 96, y + 256, kSand, kSandDark);
        c.Fill(x + 40, y + 8, x + 56, y + 200, kMuzzle);
        c.Disc(F(x) + 48.0f, F(y) + 208.0f, 30.0f, f % 2 == 0 ? kHot : kRed, kSandDark);
    }
    for (int f = 0; f < 2; ++f) {
        Wreck(c, 0, 320 + 96 * f, 256, 416 + 96 * f);
    }
}

// A sheet burnt dark: the same parts, a third of the light.
void Darken(Canvas& c) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const uint32_t p = c.At(x, y);
            // Fully transparent pixels are skipped, so cleared cells stay empty.
            if ((p >> 24) == 0) {
                continue;
            }
            // Each pixel is mixed by 0.65 with black of its own alpha and written back through a 1
            // x 1 Fill.
            c.Fill(x, y, x + 1, y + 1, Mix(p, (p & 0xFF000000u) | 0x000000u, 0.65f));
        }
    }
}

} // namespace

void PaintBoss56Sheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-boss5-1") {
        PaintBoss5Arms(canvas);
    } else if (stem == "a-boss5-2") {
        PaintBoss5Body(canvas);
    } else if (stem == "a-boss6-1") {
        PaintBoss6Body(canvas);
    } else if (stem == "a-boss6-2") {
        PaintBoss6Parts(canvas);
    } else if (stem == "a-boss6-3") {
        PaintBoss6Body(canvas);
        // Below the burnt hull the hatch strip keeps its last, widest-open hatch.
        canvas.Clear(288, 320, 320, 384);
        // This repeats the frame-5 hatch at (288, 320). The gap spans y 327-377, which is 32 ± 25,
        // and 25 is open = 5 * 5, as in PaintBoss6Parts.
        canvas.Fill(290, 322, 318, 382, kSandDark);
        canvas.Fill(292, 327, 316, 377, kMuzzle);
        canvas.Outline(290, 322, 318, 382, kEdge, 1);
        // Darken runs last so that the added hatch is darkened along with the rest.
        Darken(canvas);
    }
}

void PaintBoss56Cells(Canvas& canvas, int slot) {
    if (slot != 26) {
        return;
    }
    // Seven turret frames run across x 256-480 along y 224, with the wreck as the eighth cell at x
    // 480.
    for (int f = 0; f < 7; ++f) {
        Gun(canvas, 256 + 32 * f, 224, f, kGreen);
    }
    Wreck(canvas, 480, 224, 512, 256);
}
