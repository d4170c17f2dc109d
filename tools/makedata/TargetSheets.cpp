#include "TargetSheets.h"

#include <cmath>

namespace {

// Sprites face down their cell: an entry's nose is the bottom edge.
constexpr uint32_t kDark = 0xFF30343Au, kSteel = 0xFFB0B4BCu, kWhite = 0xFFFFFFFFu, kRed = 0xFFFF3020u;
constexpr uint32_t kScorch = 0xFF2A2420u, kEmber = 0xFFFF8020u, kRust = 0xFF6A4A30u;

// Flames licking out of a broken hull; `frame` moves them.
void Burning(Canvas& c, float cx, float cy, float r, int frame) {
    for (int k = 0; k < 3; ++k) {
        const float a = 2.1f * static_cast<float>(k + frame);
        c.Disc(cx + std::cos(a) * r * 0.4f, cy + std::sin(a) * r * 0.4f, r * 0.35f, 0xFFFFD040u, 0x00FF4000u);
    }
}

// Cracks across a wreck.
void Cracks(Canvas& c, int x, int y, int w, int h) {
    c.Line(x + w * 0.2f, y + h * 0.15f, x + w * 0.8f, y + h * 0.7f, 0xFF806040u);
    c.Line(x + w * 0.75f, y + h * 0.2f, x + w * 0.3f, y + h * 0.85f, 0xFF806040u);
}

// The gun pod (64 px): closed, broken or open with its two guns showing; a light runs round it.
void Pod(Canvas& c, int x, int y, int frame, int look) {
    c.Clear(x, y, x + 64, y + 64);
    const float cx = x + 32.0f, cy = y + 32.0f;
    if (look == 1) {
        c.Disc(cx, cy, 22.0f, 0xFF403830u, kScorch);
        Cracks(c, x + 8, y + 8, 48, 48);
        Burning(c, cx, cy, 20.0f, frame);
        return;
    }
    c.Ring(cx, cy, 27.0f, 3.0f, 0xC0A0A8B0u); // the rotor disc
    c.Disc(cx, cy, 20.0f, 0xFFC8CCD4u, 0xFF6A7078u);
    c.Ring(cx, cy, 20.0f, 1.5f, kDark);
    if (look == 2) {
        c.Fill(x + 24, y + 26, x + 40, y + 38, 0xFF101010u);
        c.Fill(x + 14, y + 30, x + 22, y + 34, kRed);
        c.Fill(x + 42, y + 30, x + 50, y + 34, kRed);
    } else {
        c.Line(cx - 12.0f, cy, cx + 12.0f, cy, kDark);
    }
    const float a = 1.5708f * static_cast<float>(frame);
    c.Disc(cx + std::cos(a) * 14.0f, cy + std::sin(a) * 14.0f, 2.5f, 0xFFFFE040u, 0xFFFFE040u);
}

// A ground base of 128 px: a walled compound with a pad; broken it is scorched and burning, a wreck is
// a grey rubble field.
void Base(Canvas& c, int x, int y, int frame, int look, uint32_t roof, const char* mark) {
    c.Clear(x, y, x + 128, y + 128);
    if (look == 2) {
        for (int k = 0; k < 9; ++k) {
            const float px = x + 20.0f + 44.0f * (k % 3), py = y + 20.0f + 44.0f * (k / 3);
            c.Disc(px, py, 12.0f, 0xFF5A5A56u, 0xFF2A2A28u);
        }
        Cracks(c, x, y, 128, 128);
        return;
    }
    c.Fill(x + 8, y + 8, x + 120, y + 120, look == 1 ? kScorch : roof);
    c.Outline(x + 8, y + 8, x + 120, y + 120, kDark, 3);
    c.Disc(x + 64.0f, y + 64.0f, 24.0f, look == 1 ? 0xFF403830u : 0xFF707870u, kDark);
    if (look == 1) {
        Cracks(c, x + 8, y + 8, 112, 112);
        Burning(c, x + 44.0f, y + 40.0f, 28.0f, frame);
        Burning(c, x + 84.0f, y + 88.0f, 22.0f, frame + 1);
        return;
    }
    const float lx = x + 20.0f + 29.0f * static_cast<float>(frame % 4);
    c.Disc(lx, y + 16.0f, 3.5f, kRed, WithAlpha(kRed, 0));
    c.Text(x + 54, y + 50, mark, kWhite, 4, 4);
}

// A turret of w x h: a round body with a barrel toward the nose; `flash` adds a muzzle flash.
void Gun(Canvas& c, int x, int y, int w, int h, float flash, bool broken) {
    c.Clear(x, y, x + w, y + h);
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    if (broken) {
        c.Disc(cx, cy, w * 0.32f, 0xFF403830u, kScorch);
        c.Line(cx, cy, cx + w * 0.3f, cy + h * 0.3f, kRust);
        c.Disc(cx - 4.0f, cy - 4.0f, 5.0f, kEmber, WithAlpha(kEmber, 0));
        return;
    }
    c.Fill(static_cast<int>(cx) - 3, static_cast<int>(cy), static_cast<int>(cx) + 3,
           static_cast<int>(cy + h * 0.42f), kDark);
    c.Disc(cx, cy, w * 0.32f, kSteel, 0xFF606870u);
    c.Ring(cx, cy, w * 0.32f, 1.0f, kDark);
    if (flash > 0.0f) {
        c.Disc(cx, cy + h * 0.44f, 3.0f + 9.0f * flash, 0xFFFFF0A0u, 0x00FF8000u);
    }
}

// A missile launcher (64 x 64): two rails; lights run over eight frames.
void Launcher(Canvas& c, int x, int y, int frame, bool broken) {
    c.Clear(x, y, x + 64, y + 64);
    c.Fill(x + 12, y + 12, x + 52, y + 52, broken ? kScorch : 0xFF5C6650u);
    c.Outline(x + 12, y + 12, x + 52, y + 52, kDark, 2);
    if (broken) {
        Cracks(c, x + 12, y + 12, 40, 40);
        Burning(c, x + 32.0f, y + 32.0f, 14.0f, frame);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const float rx = x + 22.0f + 20.0f * k;
        c.Polygon({{rx, y + 56.0f},
                   {rx - 4.0f, y + 48.0f},
                   {rx - 4.0f, y + 16.0f},
                   {rx + 4.0f, y + 16.0f},
                   {rx + 4.0f, y + 48.0f}},
                  0xFFE0E0D8u);
    }
    c.Disc(x + 16.0f + 4.0f * static_cast<float>(frame), y + 14.0f, 2.0f, kRed, kRed);
}

// A hovering ship seen from above (128 px); broken it is blackened and burning.
void Ship(Canvas& c, int x, int y, int frame, bool broken, uint32_t hull) {
    c.Clear(x, y, x + 128, y + 128);
    c.Polygon({{x + 64.0f, y + 122.0f},
               {x + 30.0f, y + 96.0f},
               {x + 30.0f, y + 16.0f},
               {x + 98.0f, y + 16.0f},
               {x + 98.0f, y + 96.0f}},
              broken ? kScorch : hull);
    c.Outline(x + 30, y + 16, x + 98, y + 96, kDark, 2);
    if (broken) {
        Cracks(c, x + 30, y + 16, 68, 80);
        Burning(c, x + 64.0f, y + 56.0f, 30.0f, frame);
        return;
    }
    c.Disc(x + 64.0f, y + 56.0f, 14.0f, 0xFF90C8FFu, 0xFF305070u);
    c.Disc(x + 36.0f + 19.0f * static_cast<float>(frame % 4), y + 104.0f, 3.0f, kRed, kRed);
}

// A rotor (128 px): blades turned by the frame.
void RotorCell(Canvas& c, int x, int y, int frame, uint32_t tip) {
    c.Clear(x, y, x + 128, y + 128);
    const float cx = x + 64.0f, cy = y + 64.0f;
    for (int b = 0; b < 3; ++b) {
        const float a = 2.0944f * b + 0.3927f * frame;
        const float nx = -std::sin(a), ny = std::cos(a);
        c.Polygon({{cx + nx * 4.0f, cy + ny * 4.0f},
                   {cx + std::cos(a) * 58.0f + nx * 3.0f, cy + std::sin(a) * 58.0f + ny * 3.0f},
                   {cx + std::cos(a) * 58.0f - nx * 3.0f, cy + std::sin(a) * 58.0f - ny * 3.0f},
                   {cx - nx * 4.0f, cy - ny * 4.0f}},
                  0xD0C0C4CCu);
        c.Disc(cx + std::cos(a) * 56.0f, cy + std::sin(a) * 56.0f, 3.0f, tip, tip);
    }
    c.Disc(cx, cy, 7.0f, kSteel, kDark);
}

// An armour plate of 64 px: whole, or torn open and burning in three frames.
void Plate(Canvas& c, int x, int y, int frame, bool broken) {
    c.Clear(x, y, x + 64, y + 64);
    c.Polygon({{x + 32.0f, y + 4.0f},
               {x + 60.0f, y + 20.0f},
               {x + 52.0f, y + 60.0f},
               {x + 12.0f, y + 60.0f},
               {x + 4.0f, y + 20.0f}},
              broken ? kScorch : 0xFF8A96A8u);
    if (broken) {
        Cracks(c, x + 4, y + 4, 56, 56);
        Burning(c, x + 32.0f, y + 34.0f, 18.0f, frame);
        return;
    }
    c.Outline(x + 14, y + 18, x + 50, y + 54, 0xFF4A5260u, 2);
    c.Disc(x + 32.0f, y + 36.0f, 5.0f, 0xFFFFE040u, 0xFF806020u);
}

// A jet flame of 64 x 128, pointing down the cell, three flicker lengths.
void JetFlame(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 64, y + 128);
    const float length = 84.0f + 14.0f * static_cast<float>(frame);
    c.Polygon({{x + 14.0f, y + 8.0f}, {x + 50.0f, y + 8.0f}, {x + 32.0f, y + 8.0f + length}}, 0xC0FF8020u);
    c.Polygon({{x + 22.0f, y + 8.0f}, {x + 42.0f, y + 8.0f}, {x + 32.0f, y + 8.0f + length * 0.65f}},
              0xF0FFF0A0u);
}

// A light of 32 px: a glow that swells over four frames.
void Glow(Canvas& c, int x, int y, int frame, uint32_t colour) {
    c.Clear(x, y, x + 32, y + 32);
    const float r = 7.0f + 2.5f * static_cast<float>(frame % 4);
    c.Disc(x + 16.0f, y + 16.0f, r, kWhite, WithAlpha(colour, 0));
    c.Disc(x + 16.0f, y + 16.0f, 3.0f, kWhite, colour);
}

} // namespace

void PaintTargetSheet(Canvas& c, const std::string& stem) {
    if (stem == "a-Stage3") {
        for (int f = 0; f < 4; ++f) {
            Pod(c, 64 * f, 0, f, 0);   // closed
            Pod(c, 64 * f, 64, f, 1);  // broken
            Pod(c, 64 * f, 128, f, 2); // open
        }
    } else if (stem == "a-stage6") {
        for (int f = 0; f < 4; ++f) {
            Base(c, 128 * f, 0, f, 1, 0xFF6E7468u, "H");   // hangar, broken
            Base(c, 128 * f, 128, f, 0, 0xFF6E7468u, "H"); // hangar
        }
        for (int f = 0; f < 7; ++f) {
            Gun(c, 64 * f, 256, 64, 128, 0.0f, false); // turret aiming
        }
        Gun(c, 448, 256, 64, 128, 0.0f, true); // turret broken
        for (int f = 0; f < 8; ++f) {
            Gun(c, 64 * f, 384, 64, 128, static_cast<float>(f + 1) / 8.0f, false); // turret firing
        }
    } else if (stem == "a-stage7") {
        for (int f = 0; f < 4; ++f) {
            Base(c, 128 * f, 0, f, 0, 0xFF7A6E58u, "F");   // fortress
            Base(c, 128 * f, 128, f, 1, 0xFF7A6E58u, "F"); // broken
            Base(c, 128 * f, 256, f, 2, 0xFF7A6E58u, "F"); // wreck
        }
        for (int f = 0; f < 8; ++f) {
            Launcher(c, 64 * f, 384, f, true);  // missile turret, broken
            Launcher(c, 64 * f, 448, f, false); // missile turret
        }
    } else if (stem == "a-Stage11") {
        for (int f = 0; f < 4; ++f) {
            RotorCell(c, 128 * f, 0, f, 0xFFFFD040u);       // rear rotor
            Ship(c, 128 * f, 128, f, true, 0xFF9098A8u);    // ship, broken
            Ship(c, 128 * f, 256, f, false, 0xFF9098A8u);   // ship
            RotorCell(c, 128 * f, 384, 3 - f, 0xFF40C0FFu); // main rotor
        }
    } else if (stem == "a-boss4-2") {
        Plate(c, 256, 448, 0, false);
        for (int f = 0; f < 3; ++f) {
            Plate(c, 320 + 64 * f, 448, f, true);
        }
    }
}

void PaintBossPartCells(Canvas& c, int slot) {
    if (slot == 21) {
        for (int f = 0; f < 3; ++f) {
            JetFlame(c, 64 * f, 128, f);
        }
    } else if (slot == 2) {
        for (int f = 0; f < 8; ++f) {
            Glow(c, 32 * f, 192, f, f < 4 ? 0xFFFF4060u : 0xFF40FF80u); // cells 96-103
        }
    }
}
