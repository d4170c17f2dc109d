#include "BossCSheets.h"

#include <cmath>
#include <string>

#include "Canvas.h"

namespace {

// One crimson-and-steel paint over the whole machine; the sprites face down the sheet.
constexpr uint32_t kHull = 0xFF8A2C3Cu, kHullDark = 0xFF4A1420u, kSteel = 0xFF9098A8u,
                   kSteelDark = 0xFF485060u, kEdge = 0xFF14080Cu, kGlow = 0xFFFF5040u, kEye = 0xFFFFE060u,
                   kLens = 0xFF60E0FFu, kSoot = 0xFF201812u, kBurnt = 0xFF4A3A30u, kLabel = 0xFFFFFFFFu;

float F(int v) {
    return static_cast<float>(v);
}

// The cell's number in its top-left corner, so a wrong cell shows at once.
void Number(Canvas& c, int x, int y, int n) {
    c.Text(x + 2, y + 2, std::to_string(n), kLabel);
}

void Core(Canvas& c) {
    const int x = 480, y = 480;
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(F(x) + 16.0f, F(y) + 16.0f, 15.0f, kHull, kHullDark);
    c.Ring(F(x) + 16.0f, F(y) + 16.0f, 14.0f, 2.0f, kEdge);
    c.Disc(F(x) + 16.0f, F(y) + 16.0f, 6.0f, kEye, kGlow); // the eye
}

// The gun (111): a turret whose barrel points down the cell and whose lamp turns with the frame.
void Gun(Canvas& c, int f) {
    const int x = 32 * f, y = 0;
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(F(x) + 16.0f, F(y) + 14.0f, 10.0f, kSteel, kSteelDark);
    c.Fill(x + 14, y + 18, x + 18, y + 31, kEdge);
    const float a = F(f) * 0.785f;
    c.Disc(F(x) + 16.0f + std::cos(a) * 6.0f, F(y) + 14.0f + std::sin(a) * 6.0f, 2.0f, kGlow, kGlow);
    Number(c, x, y, f);
}

// The carrier (1000): a wide launch deck with its four bays lit one after another.
void Carrier(Canvas& c, int f) {
    const int x = 64 * f, y = 32;
    c.Clear(x, y, x + 64, y + 64);
    c.Polygon({{F(x) + 8.0f, F(y) + 6.0f},
               {F(x) + 56.0f, F(y) + 6.0f},
               {F(x) + 62.0f, F(y) + 40.0f},
               {F(x) + 32.0f, F(y) + 60.0f},
               {F(x) + 2.0f, F(y) + 40.0f}},
              kHull);
    for (int k = 0; k < 4; ++k) {
        c.Fill(x + 10 + 12 * k, y + 20, x + 18 + 12 * k, y + 32, k == f ? kGlow : kHullDark);
    }
    c.Outline(x + 2, y + 6, x + 62, y + 60, kEdge, 1);
    Number(c, x, y, f);
}

// The launcher (1001): twin tubes either side.
void Launcher(Canvas& c) {
    const int x = 256, y = 32;
    c.Clear(x, y, x + 64, y + 64);
    c.Fill(x + 6, y + 10, x + 22, y + 54, kSteel);
    c.Fill(x + 42, y + 10, x + 58, y + 54, kSteel);
    c.Fill(x + 22, y + 26, x + 42, y + 38, kSteelDark);
    c.Disc(F(x) + 14.0f, F(y) + 50.0f, 5.0f, kLens, kSteelDark);
    c.Disc(F(x) + 50.0f, F(y) + 50.0f, 5.0f, kLens, kSteelDark);
}

// The shield (1010): a translucent arc that pulses over six cells.
void Shield(Canvas& c, int f) {
    const int x = 80 * f, y = 160;
    c.Clear(x, y, x + 80, y + 64);
    const int alpha = 90 + 25 * (f < 3 ? f : 5 - f);
    c.Ring(F(x) + 40.0f, F(y) + 32.0f, 26.0f + F(f), 5.0f, WithAlpha(kLens, alpha));
    Number(c, x, y, f);
}

// The light (1025): a glowing lamp, its flare shifting with the cell.
void Light(Canvas& c, int f) {
    const int x = 256 + 64 * f, y = 0;
    c.Clear(x, y, x + 64, y + 32);
    c.Disc(F(x) + 16.0f + 10.0f * F(f), F(y) + 16.0f, 12.0f, WithAlpha(kEye, 230), WithAlpha(kGlow, 0));
    Number(c, x, y, f);
}

// The hatch (1002): a plate that opens by cells 0-3 (more of the red inside shows).
void Hatch(Canvas& c, int x, int opening, int label) {
    const int y = 96;
    c.Clear(x, y, x + 32, y + 64);
    c.Fill(x + 4, y + 4, x + 28, y + 60, kHullDark);
    c.Fill(x + 8, y + 8, x + 24, y + 56, kGlow);
    const int cover = 48 - 14 * opening;
    c.Fill(x + 4, y + 4, x + 28, y + 4 + (cover > 0 ? cover : 0), kSteel);
    c.Outline(x + 4, y + 4, x + 28, y + 60, kEdge, 1);
    Number(c, x, y, label);
}

// The bay (1003): a long door that swings; its cells 0-7 and the burnt rows below.
void Bay(Canvas& c, int f) {
    const int x = 256 + 32 * f, y = 96;
    c.Clear(x, y, x + 32, y + 64);
    c.Fill(x + 6, y + 2, x + 26, y + 62, kHull);
    c.Fill(x + 10, y + 6 + 6 * (f % 4), x + 22, y + 14 + 6 * (f % 4), kEye);
    c.Outline(x + 6, y + 2, x + 26, y + 62, kEdge, 1);
    Number(c, x, y, f);
}

void BayWreck(Canvas& c, int f) {
    const int x = 256 + 32 * f, y = 320;
    c.Clear(x, y, x + 32, y + 128);
    c.Fill(x + 6, y + 8, x + 26, y + 120, kBurnt);
    c.Disc(F(x) + 16.0f, F(y) + 40.0f + F(f % 3) * 20.0f, 6.0f, kSoot, kBurnt);
    c.Line(F(x) + 8.0f, F(y) + 20.0f, F(x) + 24.0f, F(y) + 100.0f, kSoot);
}

// The distance lamps (1004 left, 1005 right): bars lit by the band 0-3.
void Lamp(Canvas& c, int x, int band, int label) {
    const int y = 288;
    c.Clear(x, y, x + 48, y + 32);
    c.Fill(x + 2, y + 4, x + 46, y + 28, kSteelDark);
    for (int k = 0; k < 4; ++k) {
        c.Fill(x + 5 + 10 * k, y + 10, x + 12 + 10 * k, y + 22, k <= band ? kGlow : kHullDark);
    }
    Number(c, x, y, label);
}

// The hatch gun (1026): a barrel that rises over cells 0-7.
void HatchGun(Canvas& c, int f) {
    const int x = 32 * f, y = 320;
    c.Clear(x, y, x + 32, y + 64);
    c.Fill(x + 8, y + 4, x + 24, y + 24, kSteel);
    c.Fill(x + 13, y + 24, x + 19, y + 24 + 5 * f, kEdge);
    Number(c, x, y, f);
}

// The laser pods (140, 141): a narrow emitter that opens over cells 0-15.
void Laser(Canvas& c, int f) {
    const int x = 256 + 16 * f, y = 320;
    c.Clear(x, y, x + 16, y + 80);
    c.Fill(x + 3, y + 4, x + 13, y + 76, kSteelDark);
    c.Fill(x + 6, y + 76 - 4 * f, x + 10, y + 76, kLens);
    c.Text(x + 2, y + 2, std::to_string(f % 10), kLabel);
}

// The arms: the upper piece (0, 384)-(32, 412) and the lower pieces' cells 0-7.
void ArmPiece(Canvas& c, int f, bool upper) {
    const int x = 32 * f, y = 384, h = upper ? 28 : 64;
    c.Clear(x, y, x + 32, y + h);
    c.Fill(x + 10, y + 2, x + 22, y + h - 2, kSteel);
    c.Disc(F(x) + 16.0f, F(y) + 8.0f, 6.0f, kSteelDark, kEdge); // the joint it hangs from
    if (!upper) {
        c.Fill(x + 12, y + 30 + 3 * f, x + 20, y + 36 + 3 * f, kGlow);
        Number(c, x, y + 40, f);
    }
}

// The cannons: a long barrel along the cell, its muzzle glowing by the cell 0-9.
void Cannon(Canvas& c, int f) {
    const int x = (f % 5) * 96, y = 224 + (f / 5) * 32;
    c.Clear(x, y, x + 96, y + 32);
    c.Fill(x + 4, y + 8, x + 92, y + 24, kHull);
    c.Fill(x + 4, y + 12, x + 92, y + 20, kHullDark);
    c.Disc(F(x) + 8.0f + F(f) * 8.0f, F(y) + 16.0f, 5.0f, kGlow, kHullDark);
    c.Outline(x + 4, y + 8, x + 92, y + 24, kEdge, 1);
    Number(c, x, y, f);
}

} // namespace

void PaintBossCSheet(Canvas& c, const std::string& stem) {
    if (stem != "a-boss13-1") {
        return;
    }
    for (int f = 0; f < 8; ++f) {
        Gun(c, f);
    }
    for (int f = 0; f < 4; ++f) {
        Carrier(c, f);
        Light(c, f);
        Hatch(c, 128 + 32 * f, f, f);
        Lamp(c, 48 * f, f, f);
        Lamp(c, 320 + 48 * f, f, f);
    }
    Hatch(c, 0, 0, 0); // the hatch's first cell as it is made
    Launcher(c);
    for (int f = 0; f < 6; ++f) {
        Shield(c, f);
    }
    for (int f = 0; f < 8; ++f) {
        Bay(c, f);
        HatchGun(c, f);
    }
    for (int f = 0; f < 10; ++f) {
        Cannon(c, f);
    }
    // The bay's wreck and the laser pods share their pixels where the cells overlap: the pods over.
    for (int f = 0; f < 8; ++f) {
        BayWreck(c, f);
    }
    for (int f = 0; f < 16; ++f) {
        Laser(c, f);
    }
    // The upper arm piece is the top of the lower piece's first cell.
    ArmPiece(c, 0, true);
    for (int f = 0; f < 8; ++f) {
        ArmPiece(c, f, false);
    }
    Core(c);
}
