#include "ShipSheets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Canvas.h"
#include "SheetPainter.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBody = 0xFFB8C8E0u, kTrim = 0xFF30D0FFu;

// The exhaust flame: a teardrop hanging from the top edge of a w x h cell.
void Flame(Canvas& c, int x, int y, int w, int h, float length, float heat) {
    const uint32_t core = Mix(0xFFFFE080u, kWhite, heat);
    for (int i = 0; i < h; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(h);
        if (t > length) {
            break;
        }
        const float half = (static_cast<float>(w) * 0.5f - 1.0f) * (1.0f - t / length);
        const uint32_t colour =
            WithAlpha(Mix(core, 0xFFFF4010u, t / length), static_cast<int>(255 * (1 - t / length)));
        const float cx = static_cast<float>(x) + static_cast<float>(w) * 0.5f;
        for (int px = static_cast<int>(std::floor(cx - half)); px < static_cast<int>(std::ceil(cx + half));
             ++px) {
            c.Blend(px, y + i, colour);
        }
    }
}

// The ship's livery on the ending's sheet for NORMAL: a white hull with red trim.
constexpr uint32_t kBodyB = 0xFFE8E4DCu, kTrimB = 0xFFFF4030u;

// The two ships of the ending that drift and turn to face each other, both nose up: at (352, 224) a
// ship of the sheet's own livery (the launch figure's core sprite uses it too), and at (384, 192) in
// a 28-px cell the other, a dark, forward-swept fighter.
void PaintFacingShips(Canvas& c, uint32_t body, uint32_t trim) {
    c.Clear(352, 224, 384, 256);
    PaintShip(c, 368.0f, 240.0f, 1.0f, 1.0f, body, trim);
    c.Fill(366, 251, 370, 254, 0xFF505860u); // the engine nozzle
    c.Clear(384, 192, 412, 224);
    const float cx = 398.0f, cy = 208.0f;
    static const Point2 kHalf[] = {{0, -15}, {2, -9}, {3, -2}, {12, -7}, {13, -4}, {4, 7}, {6, 13}, {0, 11}};
    std::vector<Point2> outline;
    for (const Point2& p : kHalf) {
        outline.push_back({cx + p.x, cy + p.y});
    }
    for (int i = static_cast<int>(std::size(kHalf)) - 2; i > 0; --i) {
        outline.push_back({cx - kHalf[i].x, cy + kHalf[i].y});
    }
    c.Polygon(outline, 0xFF7A3848u);
    c.Polygon({{cx, cy - 10.0f}, {cx + 2.0f, cy - 3.0f}, {cx, cy + 1.0f}, {cx - 2.0f, cy - 3.0f}},
              0xFFFFD040u);
    c.Line(cx - 12.0f, cy - 6.0f, cx - 4.0f, cy + 4.0f, 0xFFC06070u);
    c.Line(cx + 12.0f, cy - 6.0f, cx + 4.0f, cy + 4.0f, 0xFFC06070u);
}

// Engine flames, five 32-px frames from (256, 288), each hanging from the cell's top edge, `height`
// rows long (the player sheet keeps its sparks in the lower half of these cells).
void PaintEngineFlames(Canvas& c, int height, float heat) {
    c.Clear(256, 288, 416, 288 + height);
    for (int f = 0; f < 5; ++f) {
        Flame(c, 256 + 32 * f + 6, 288, 20, height, 0.6f + 0.09f * static_cast<float>(f), heat);
    }
}

// The ending's ship sheet for NORMAL: the level ship and its bank frames, its flame cells, the
// engine flames and the two facing ships, in the white-and-red livery.
void PaintEndingShipSheet(Canvas& c) {
    c.Clear(0, 0, 288, 32);
    for (int f = 0; f < 9; ++f) {
        const float narrow = 1.0f - 0.09f * static_cast<float>(std::abs(f - 4));
        PaintShip(c, 32.0f * f + 16.0f, 16.0f, 1.0f, narrow,
                  Mix(kBodyB, 0xFF807870u, 0.08f * std::abs(f - 4)), kTrimB);
    }
    c.Clear(0, 32, 72, 96);
    for (int row = 0; row < 4; ++row) {
        for (int cell = 0; cell < 3; ++cell) {
            Flame(c, 24 * cell, 33 + 16 * row, 24, 15, 0.55f + 0.1f * static_cast<float>(row) + 0.05f * cell,
                  0.2f);
        }
    }
    PaintEngineFlames(c, 32, 0.5f);
    PaintFacingShips(c, kBodyB, kTrimB);
}

void PaintShipSheet(Canvas& c) {
    // Bank frames 0 (hard left) .. 8 (hard right) in row 0.
    c.Clear(0, 0, 288, 32);
    for (int f = 0; f < 9; ++f) {
        const float narrow = 1.0f - 0.09f * static_cast<float>(std::abs(f - 4));
        PaintShip(c, 32.0f * f + 16.0f, 16.0f, 1.0f, narrow, Mix(kBody, 0xFF607090u, 0.08f * std::abs(f - 4)),
                  kTrim);
    }
    // The aura: white rings the draw tints orange-red, yellow or cyan.
    c.Clear(448, 0, 512, 32);
    for (int i = 0; i < 3; ++i) {
        c.Ring(480.0f, 16.0f, 15.0f - 3.0f * i, 2.0f, WithAlpha(kWhite, 200 - 60 * i));
    }
    // Flame cells, 24 x 15 at x = 24 x cell, y = 33 + 16 x flicker; cells 5-9 are the roll's hotter
    // flames, and a frame-by-frame flame (the climb-out's) runs on through cells 11 and 12.
    c.Clear(0, 32, 312, 96);
    for (int row = 0; row < 4; ++row) {
        for (int cell = 0; cell < 13; ++cell) {
            const float length = 0.55f + 0.1f * static_cast<float>(row) + (cell >= 5 ? 0.0f : 0.05f * cell);
            Flame(c, 24 * cell, 33 + 16 * row, 24, 15, std::min(length, 1.0f), cell >= 5 ? 0.8f : 0.2f);
        }
    }
    // Roll frames 0..14 in row 128..160: the ship turns over once, its belly darker.
    c.Clear(0, 128, 480, 160);
    for (int f = 0; f < 15; ++f) {
        const float turn = std::cos(6.2831853f * static_cast<float>(f) / 15.0f);
        const float narrow = std::max(0.12f, std::fabs(turn));
        PaintShip(c, 32.0f * f + 16.0f, 144.0f, 1.0f, narrow, turn >= 0 ? kBody : 0xFF506070u, kTrim);
    }
    // The missile carrier: a broad grey hull with the missile racks along its sides.
    c.Clear(0, 160, 32, 192);
    PaintShip(c, 16.0f, 176.0f, 1.0f, 1.0f, 0xFF8A8A70u, 0xFFFFB030u);
    for (int k = 0; k < 4; ++k) {
        c.Fill(3, 166 + 5 * k, 7, 169 + 5 * k, 0xFFE04030u);
        c.Fill(25, 166 + 5 * k, 29, 169 + 5 * k, 0xFFE04030u);
    }
    // Climb-out frames 0..7 in row 192..224 (shrinking away), then the thruster cells 8..11.
    c.Clear(0, 192, 384, 224);
    for (int f = 0; f < 8; ++f) {
        PaintShip(c, 32.0f * f + 16.0f, 208.0f, 1.0f - 0.08f * f, 1.0f, kBody, kTrim);
    }
    for (int f = 8; f < 12; ++f) {
        c.Disc(32.0f * f + 16.0f, 208.0f, 7.0f + static_cast<float>(f - 8), kWhite, 0x00FF6020u);
    }
    // Option pods: four 24 x 24 frames of a spinning white orb (the draw tints it green to red).
    c.Clear(0, 288, 96, 312);
    for (int f = 0; f < 4; ++f) {
        const float cx = 24.0f * f + 12.0f;
        c.Disc(cx, 300.0f, 9.0f, kWhite, 0x40FFFFFFu);
        const float a = 1.5707963f * static_cast<float>(f);
        c.Line(cx + 9.0f * std::cos(a), 300.0f + 9.0f * std::sin(a), cx - 9.0f * std::cos(a),
               300.0f - 9.0f * std::sin(a), 0xFF404040u);
    }
    // The items of the equipment codes, 32 x 32 at (32 x icon, 96): a capsule in the weapon's colour
    // with its initial (icon 4, the napalm shot, is the one the runs show most).
    const char* const initials[10] = {"W", "L", "T", "5", "N", "S", "M", "O", "E", "F"};
    c.Clear(0, 96, 320, 128);
    for (int k = 0; k < 10; ++k) {
        const float cx = 32.0f * k + 16.0f;
        const uint32_t tint = k == 4 ? 0xFFFF8020u : TintColour(k);
        c.Disc(cx, 112.0f, 14.0f, Mix(tint, kWhite, 0.5f), tint);
        c.Ring(cx, 112.0f, 14.0f, 1.5f, 0xFF303030u);
        c.Text(32 * k + 11, 104, initials[k], 0xFF202020u, 2, 2);
    }
    // Dust kicked up from the ground: four 16-px frames of a brown puff that grows and thins.
    c.Clear(448, 112, 512, 128);
    for (int f = 0; f < 4; ++f) {
        const float cx = 456.0f + 16.0f * f;
        c.Disc(cx, 120.0f, 3.5f + 1.2f * f, WithAlpha(0xFFC0A080u, 230 - 40 * f), 0x00A08060u);
        c.Disc(cx - 2.0f, 121.0f + 0.5f * f, 2.0f + 0.8f * f, WithAlpha(0xFFD8C0A0u, 180 - 30 * f),
               0x00C0A080u);
    }
    // The ending's two facing ships and the engine flames of the ship and of the launch figure.
    PaintFacingShips(c, kBody, kTrim);
    PaintEngineFlames(c, 16, 0.5f);
    // The shield bubble.
    c.Clear(96, 280, 128, 320);
    c.Disc(112.0f, 300.0f, 15.0f, 0x20FFFFFFu, 0x60A0FFFFu);
    c.Ring(112.0f, 300.0f, 15.5f, 2.0f, 0xE0FFFFFFu);
}

// A needle of w x h pointing up, hot at its tip.
void Needle(Canvas& c, int x, int y, int w, int h, uint32_t colour) {
    c.Clear(x, y, x + w, y + h);
    const float cx = static_cast<float>(x) + w * 0.5f;
    for (int i = 0; i < h; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(h);
        const float half = (w * 0.5f - 0.5f) * std::min(1.0f, 0.4f + t);
        c.FillBlend(static_cast<int>(std::floor(cx - half)), y + i, static_cast<int>(std::ceil(cx + half)),
                    y + i + 1, WithAlpha(Mix(kWhite, colour, t), 255 - static_cast<int>(120 * t)));
    }
}

void PaintShotSheet(Canvas& c) {
    Needle(c, 0, 0, 8, 24, 0xFFFFE040u);  // the gun's shot
    Needle(c, 0, 24, 8, 16, 0xFFFF6040u); // a homing missile
    // The wide shot: a broad crescent.
    c.Clear(64, 32, 128, 80);
    c.Disc(96.0f, 64.0f, 30.0f, 0xFF80FFFFu, 0x4000A0FFu);
    c.Disc(96.0f, 74.0f, 26.0f, 0, 0);
    c.Fill(64, 72, 128, 80, 0);
    // The 5way shot: a blue diamond; the tail shot: a green ring; the napalm: an orange ball.
    c.Clear(0, 80, 24, 112);
    c.Polygon({{12.0f, 82.0f}, {22.0f, 96.0f}, {12.0f, 110.0f}, {2.0f, 96.0f}}, 0xFF60A0FFu);
    c.Disc(12.0f, 96.0f, 4.0f, kWhite, 0x8060A0FFu);
    c.Clear(0, 112, 32, 144);
    c.Ring(16.0f, 128.0f, 11.0f, 4.0f, 0xFF60FF60u);
    c.Disc(16.0f, 128.0f, 5.0f, kWhite, 0x4060FF60u);
    c.Clear(96, 128, 128, 160);
    c.Disc(112.0f, 144.0f, 15.0f, 0xFFFFF0A0u, 0x40FF6000u);
    // The lock-on bomb: a dark shell with a red band.
    c.Clear(0, 160, 32, 192);
    c.Disc(16.0f, 176.0f, 12.0f, 0xFF707070u, 0xFF303030u);
    c.Fill(5, 174, 27, 178, 0xFFE03020u);
    // Laser strips: four 32-px bands of beam, each with its ripple at another height.
    c.Clear(128, 0, 256, 256);
    for (int f = 0; f < 4; ++f) {
        const int x0 = 128 + 32 * f;
        for (int y = 0; y < 256; ++y) {
            const float wave = 0.5f + 0.5f * std::sin((static_cast<float>(y) + 16.0f * f) * 0.19635f);
            const float half = 5.0f + 4.0f * wave;
            c.FillBlend(static_cast<int>(x0 + 16 - half), y, static_cast<int>(x0 + 16 + half), y + 1,
                        WithAlpha(0xFF40C0FFu, 160));
            c.FillBlend(x0 + 13, y, x0 + 19, y + 1, kWhite);
        }
    }
    // Flame-thrower puffs.
    c.Clear(0, 256, 64, 320);
    c.Disc(32.0f, 288.0f, 30.0f, 0xFFFFE0A0u, 0x00FF4000u);
}

void PaintCursorSheet(Canvas& c) {
    // Thirteen frames of the turning lock-on box, 64 x 64, eight to a row from (0, 256).
    for (int f = 0; f < 13; ++f) {
        const int x0 = 64 * (f % 8), y0 = 256 + 64 * (f / 8);
        c.Clear(x0, y0, x0 + 64, y0 + 64);
        const float cx = x0 + 32.0f, cy = y0 + 32.0f;
        const float pulse = 26.0f - 3.0f * std::fabs(static_cast<float>(f) - 6.0f) / 6.0f;
        for (int corner = 0; corner < 4; ++corner) {
            const float sx = corner % 2 == 0 ? -1.0f : 1.0f, sy = corner < 2 ? -1.0f : 1.0f;
            c.Line(cx + sx * pulse, cy + sy * pulse, cx + sx * (pulse - 10.0f), cy + sy * pulse, kWhite);
            c.Line(cx + sx * pulse, cy + sy * pulse, cx + sx * pulse, cy + sy * (pulse - 10.0f), kWhite);
        }
        c.Ring(cx, cy, 6.0f, 1.5f, 0xFFFFFFFFu);
        c.Line(cx - 3.0f, cy, cx + 3.0f, cy, kWhite);
        c.Line(cx, cy - 3.0f, cx, cy + 3.0f, kWhite);
    }
    // The full-range frame: a wide bracketed square.
    c.Clear(448, 320, 512, 384);
    c.Outline(449, 321, 511, 383, 0xC0FFFFFFu, 2);
    c.Fill(452, 324, 462, 327, kWhite);
    c.Fill(498, 380, 508, 383, kWhite);
}

} // namespace

void PaintShipCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 0:
        PaintShipSheet(canvas);
        break;
    case 1:
        PaintShotSheet(canvas);
        break;
    case 21:
        PaintCursorSheet(canvas);
        break;
    default:
        break;
    }
}

void PaintShipSceneSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-player1b") {
        PaintEndingShipSheet(canvas);
    }
}
