#include "AirBattleSheets.h"

#include <cmath>
#include <string>

#include "Canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kDark = 0xFF202428u, kGlass = 0xFF9FE0FFu;

struct Plane {
    uint32_t body, trim;
    float wingSpan;  // half span, px
    float wingSweep; // how far back the tips lie, px
    bool twinTail;
};

// One fighter seen from above, nose up, in a 32 px cell: bank frame b (0 hard left .. 7 hard right,
// 3 level) shortens the lower wing and shifts the canopy toward it.
void Fighter(Canvas& c, int cell, const Plane& p, int bank) {
    const int x = (cell % 16) * 32, y = (cell / 16) * 32;
    c.Clear(x, y, x + 32, y + 32);
    const float cx = x + 16.0f;
    const float tilt = static_cast<float>(bank - 3) / 4.0f; // -0.75 .. 1.0
    const float left = p.wingSpan * (1.0f - 0.35f * std::fmax(0.0f, -tilt));
    const float right = p.wingSpan * (1.0f - 0.35f * std::fmax(0.0f, tilt));
    // Wings, then the fuselage over them.
    c.Polygon({{cx - 2.0f, y + 12.0f},
               {cx - left, y + 16.0f + p.wingSweep},
               {cx - left, y + 20.0f + p.wingSweep},
               {cx - 2.0f, y + 19.0f}},
              p.body);
    c.Polygon({{cx + 2.0f, y + 12.0f},
               {cx + right, y + 16.0f + p.wingSweep},
               {cx + right, y + 20.0f + p.wingSweep},
               {cx + 2.0f, y + 19.0f}},
              p.body);
    c.Polygon({{cx, y + 2.0f},
               {cx + 3.0f, y + 9.0f},
               {cx + 3.0f, y + 28.0f},
               {cx - 3.0f, y + 28.0f},
               {cx - 3.0f, y + 9.0f}},
              Mix(p.body, kWhite, 0.2f));
    // Tail planes.
    if (p.twinTail) {
        c.Fill(static_cast<int>(cx) - 7, y + 25, static_cast<int>(cx) + 7, y + 29, p.trim);
    } else {
        c.Polygon({{cx, y + 22.0f}, {cx + 6.0f, y + 29.0f}, {cx - 6.0f, y + 29.0f}}, p.trim);
    }
    // Wing-tip stripes and the canopy, shifted toward the lower wing.
    c.Fill(static_cast<int>(cx - left), y + 16 + static_cast<int>(p.wingSweep),
           static_cast<int>(cx - left) + 2, y + 20 + static_cast<int>(p.wingSweep), p.trim);
    c.Fill(static_cast<int>(cx + right) - 2, y + 16 + static_cast<int>(p.wingSweep),
           static_cast<int>(cx + right), y + 20 + static_cast<int>(p.wingSweep), p.trim);
    c.Disc(cx + tilt, y + 9.0f, 2.0f, kGlass, Mix(kGlass, kDark, 0.5f));
}

// A damaged fighter trailing smoke: frame f of four, the puffs drifting back.
void Smoking(Canvas& c, int cell, const Plane& p, int f) {
    Plane dull = p;
    dull.body = Mix(p.body, 0xFF404040u, 0.45f);
    Fighter(c, cell, dull, 3 + (f % 2 == 0 ? 0 : 1));
    const int x = (cell % 16) * 32, y = (cell / 16) * 32;
    c.Disc(x + 13.0f, y + 15.0f, 2.5f, 0xFFFFA030u, 0x00FF4000u); // the fire on the wing
    for (int k = 0; k < 3; ++k) {
        const float py = y + 20.0f + 4.0f * k + static_cast<float>(f);
        const float r = 2.0f + 0.8f * k + 0.3f * static_cast<float>(f);
        c.Disc(x + 12.0f + static_cast<float>((k + f) % 2), std::fmin(py, y + 31.0f - r), r,
               WithAlpha(0xFF909090u, 220 - 40 * k), 0x00606060u);
    }
}

// A marker riding a fighter: a ring, a pointer and a tag that tells the variants apart.
void Marker(Canvas& c, int x, int y, uint32_t colour, const std::string& tag) {
    c.Clear(x, y, x + 64, y + 64);
    c.Ring(x + 32.0f, y + 32.0f, 26.0f, 2.0f, colour);
    c.Polygon({{x + 32.0f, y + 2.0f}, {x + 38.0f, y + 10.0f}, {x + 26.0f, y + 10.0f}}, colour);
    c.Fill(x + 40, y + 44, x + 62, y + 62, WithAlpha(kDark, 200));
    c.Outline(x + 40, y + 44, x + 62, y + 62, colour);
    c.Text(x + 44, y + 46, tag, colour, 2, 2);
}

// A homing shell, nose up in a 32 x 64 cell, its tip coloured by variant.
void Shell(Canvas& c, int x, int y, uint32_t tip) {
    c.Clear(x, y, x + 32, y + 64);
    c.Fill(x + 12, y + 14, x + 20, y + 54, 0xFFB0B4BCu);
    c.Polygon({{x + 16.0f, y + 2.0f}, {x + 20.0f, y + 14.0f}, {x + 12.0f, y + 14.0f}}, tip);
    c.Polygon({{x + 12.0f, y + 44.0f}, {x + 4.0f, y + 58.0f}, {x + 12.0f, y + 54.0f}}, 0xFF707880u);
    c.Polygon({{x + 20.0f, y + 44.0f}, {x + 28.0f, y + 58.0f}, {x + 20.0f, y + 54.0f}}, 0xFF707880u);
    c.Fill(x + 13, y + 54, x + 19, y + 62, 0xFFFFB040u);
}

const Plane kModels[3] = {
    {.body = 0xFF6C8CB8u, .trim = 0xFF30D0FFu, .wingSpan = 13.0f, .wingSweep = 4.0f, .twinTail = true},
    {.body = 0xFF9CB0C8u, .trim = 0xFFFFFFFFu, .wingSpan = 11.0f, .wingSweep = 1.0f, .twinTail = false},
    {.body = 0xFF4C9C98u, .trim = 0xFFE0FF60u, .wingSpan = 14.0f, .wingSweep = 7.0f, .twinTail = true},
};
const Plane kLeadAce = {
    .body = 0xFF30303Cu, .trim = 0xFFFFD020u, .wingSpan = 14.0f, .wingSweep = 6.0f, .twinTail = true};
const Plane kAce = {
    .body = 0xFFE8E8F0u, .trim = 0xFF2060FFu, .wingSpan = 14.0f, .wingSweep = 6.0f, .twinTail = true};
const Plane kEnemy = {
    .body = 0xFF9C4030u, .trim = 0xFFFFC040u, .wingSpan = 12.0f, .wingSweep = 5.0f, .twinTail = false};

} // namespace

void PaintAirBattleCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 0: // a-player1: the aces that hunt as kind 3
        for (int b = 0; b < 8; ++b) {
            Fighter(canvas, 136 + b, kAce, b);
        }
        break;
    case 1: // a-myshot1: the enemy fighters' tracer beside the gun's shot
        canvas.Clear(8, 0, 16, 24);
        canvas.Fill(11, 2, 13, 22, 0xFFFF5030u);
        canvas.Fill(11, 2, 13, 6, kWhite);
        break;
    case 17: // a-lifebar1: the markers of the three models and of the two aces
        Marker(canvas, 64, 128, 0xFF30D0FFu, "1");
        Marker(canvas, 128, 128, 0xFFFFFFFFu, "2");
        Marker(canvas, 192, 128, 0xFFE0FF60u, "3");
        Marker(canvas, 384, 320, 0xFFFFD020u, "L");
        Marker(canvas, 448, 320, 0xFF4080FFu, "A");
        break;
    case 23: // a-enemy2
        for (int m = 0; m < 3; ++m) {
            for (int b = 0; b < 8; ++b) {
                Fighter(canvas, 56 + 8 * m + b, kModels[m], b);
            }
        }
        for (int b = 0; b < 8; ++b) {
            Fighter(canvas, 104 + b, kLeadAce, b);
            Fighter(canvas, 120 + b, kEnemy, b);
        }
        for (int f = 0; f < 4; ++f) {
            Smoking(canvas, 200 + f, kModels[0], f);
            Smoking(canvas, 204 + f, kModels[1], f);
            Smoking(canvas, 232 + f, kModels[2], f);
        }
        break;
    case 26: // a-enemy3: the homing shells of the two variants
        Shell(canvas, 480, 448, 0xFFFF3030u);
        Shell(canvas, 448, 448, 0xFF30A0FFu);
        break;
    default:
        break;
    }
}
