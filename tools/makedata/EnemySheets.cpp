#include "EnemySheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

// Sprites face down the sheet: an entry's nose is the bottom edge of its cell.
constexpr uint32_t kSteel = 0xFFB0B4BCu, kDark = 0xFF3A3E46u, kWhite = 0xFFFFFFFFu;

// A gun post: a round emplacement on a square pad with one barrel toward the nose.
void GunPost(Canvas& c, int x, int y, uint32_t light) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 3, y + 3, x + 29, y + 29, 0xFF707A68u);
    c.Outline(x + 3, y + 3, x + 29, y + 29, kDark, 1);
    c.Disc(x + 16.0f, y + 14.0f, 8.0f, kSteel, 0xFF606870u);
    c.Fill(x + 14, y + 16, x + 18, y + 31, kDark);
    c.Disc(x + 16.0f, y + 14.0f, 2.5f, light, light);
}

// A missile post: a launch rail with a missile whose lights run with the frame.
void MissilePost(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 4, y + 4, x + 28, y + 28, 0xFF5C6650u);
    c.Outline(x + 4, y + 4, x + 28, y + 28, kDark, 1);
    c.Polygon({{x + 16.0f, y + 30.0f},
               {x + 12.0f, y + 22.0f},
               {x + 12.0f, y + 6.0f},
               {x + 20.0f, y + 6.0f},
               {x + 20.0f, y + 22.0f}},
              0xFFE0E0D8u);
    c.Fill(x + 12, y + 20, x + 20, y + 22, 0xFFD03020u);
    c.Disc(x + 7.0f, y + 7.0f + 2.0f * static_cast<float>(frame % 8), 1.5f, 0xFFFF4040u, 0xFFFF4040u);
}

// A turret seen from above: a round body with a barrel of `length` toward the nose.
void Turret(Canvas& c, int x, int y, int w, int h, int length, uint32_t body) {
    c.Clear(x, y, x + w, y + h);
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    c.Fill(static_cast<int>(cx) - 2, static_cast<int>(cy), static_cast<int>(cx) + 2,
           static_cast<int>(cy) + length, kDark);
    c.Disc(cx, cy, w * 0.35f, body, Mix(body, kDark, 0.5f));
    c.Ring(cx, cy, w * 0.35f, 1.0f, kDark);
}

// A tracked or floating hull: a long body with tracks down both sides, bow at the bottom.
void Hull(Canvas& c, int x, int y, int w, int h, uint32_t body) {
    c.Clear(x, y, x + w, y + h);
    c.Fill(x + 2, y + 3, x + 7, y + h - 3, kDark);
    c.Fill(x + w - 7, y + 3, x + w - 2, y + h - 3, kDark);
    c.Polygon({{x + 7.0f, y + 4.0f},
               {x + w - 7.0f, y + 4.0f},
               {x + w - 7.0f, y + h - 10.0f},
               {x + w / 2.0f, y + h - 3.0f},
               {x + 7.0f, y + h - 10.0f}},
              body);
    c.Outline(x + 7, y + 4, x + w - 7, y + h - 10, Mix(body, kDark, 0.4f), 1);
}

// A jet flame pointing up the cell (behind a plane flying down it), three flicker lengths.
void Flame(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    const float length = 18.0f + 5.0f * static_cast<float>(frame);
    c.Polygon({{x + 10.0f, y + 30.0f}, {x + 22.0f, y + 30.0f}, {x + 16.0f, y + 30.0f - length}}, 0xC0FF9020u);
    c.Polygon({{x + 13.0f, y + 30.0f}, {x + 19.0f, y + 30.0f}, {x + 16.0f, y + 30.0f - length * 0.6f}},
              0xF0FFF0A0u);
}

// The rotor a swaying carrier's companion lays over it: two blades turning an eighth of a half turn
// a frame (the companion steps two cells a frame), a blur disc and a hub.
void Rotor(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    const float cx = x + 16.0f, cy = y + 16.0f;
    c.Disc(cx, cy, 15.0f, 0x30C8D0D8u, 0x10C8D0D8u);
    const float a = static_cast<float>(frame) * 0.3927f;
    const float dx = std::cos(a), dy = std::sin(a);
    for (int w = -1; w <= 1; ++w) {
        const float ox = -dy * static_cast<float>(w), oy = dx * static_cast<float>(w);
        c.Line(cx - dx * 15.0f + ox, cy - dy * 15.0f + oy, cx + dx * 15.0f + ox, cy + dy * 15.0f + oy,
               w == 0 ? 0xFF404850u : 0xC0606870u);
    }
    c.Disc(cx, cy, 3.0f, kSteel, kDark);
}

// The small crawler's tracked body (its turret rides on it as its own entry): the treads run with
// the frame.
void Crawler(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 3, y + 4, x + 10, y + 28, kDark);
    c.Fill(x + 22, y + 4, x + 29, y + 28, kDark);
    for (int k = 0; k < 4; ++k) {
        const int ty = y + 5 + (k * 6 + frame * 3) % 23;
        c.Fill(x + 3, ty, x + 10, ty + 2, 0xFF80848Cu);
        c.Fill(x + 22, ty, x + 29, ty + 2, 0xFF80848Cu);
    }
    c.Polygon({{x + 10.0f, y + 6.0f},
               {x + 22.0f, y + 6.0f},
               {x + 22.0f, y + 24.0f},
               {x + 16.0f, y + 29.0f},
               {x + 10.0f, y + 24.0f}},
              0xFF9A8A6Au);
    c.Outline(x + 10, y + 6, x + 22, y + 24, 0xFF5A4A3Au, 1);
    c.Disc(x + 16.0f, y + 14.0f, 3.5f, 0xFF6A5A40u, 0xFF5A4A3Au);
}

// The second gun post's fifth frame: an armoured hexagon with twin muzzles, one of them flashing.
void HexPost(Canvas& c, int x, int y) {
    c.Clear(x, y, x + 32, y + 32);
    c.Polygon({{x + 16.0f, y + 2.0f},
               {x + 29.0f, y + 9.0f},
               {x + 29.0f, y + 23.0f},
               {x + 16.0f, y + 30.0f},
               {x + 3.0f, y + 23.0f},
               {x + 3.0f, y + 9.0f}},
              0xFF6E7458u);
    c.Disc(x + 16.0f, y + 16.0f, 8.0f, 0xFF8A9070u, 0xFF4A5038u);
    c.Disc(x + 12.0f, y + 19.0f, 2.5f, 0xFFFFE080u, 0xFFFF6020u);
    c.Disc(x + 20.0f, y + 19.0f, 2.5f, kDark, kDark);
}

void PaintEnemySheet(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        MissilePost(c, 32 * f, 64, f);                                   // frames 32-39
        GunPost(c, 32 * f, 320, f % 2 == 0 ? 0xFFFF4040u : 0xFFFFC040u); // guard posts, frames 160-167
        Turret(c, 32 * f, 416, 32, 32, 14, kSteel);                      // hull turrets, frames 208-215
        Hull(c, 32 * f, 448, 32, 32, 0xFF8C9078u);                       // hulls, frames 224-231
    }
    for (int f = 0; f < 8; ++f) {
        Rotor(c, 32 * f, 0, f);           // the carrier's companion, frames 0-7
        Crawler(c, 256 + 32 * f, 128, f); // frames 72-79
        // The gun post, frames 16-23: its light runs red, amber, dark.
        GunPost(c, 32 * f, 32, f % 4 == 0 ? 0xFFFF4040u : f % 4 == 2 ? 0xFFFFC040u : 0xFF802020u);
    }
    HexPost(c, 128, 256); // frame 132
    // The first stage's boats and their turrets, drawn light so that their colour tints them.
    Hull(c, 0, 64, 48, 48, 0xFFE0E0E0u);
    Turret(c, 192, 64, 32, 64, 28, 0xFFE8E8E8u);
    Turret(c, 448, 64, 32, 64, 28, kSteel);
    for (int f = 0; f < 3; ++f) {
        Flame(c, 32 * f, 480, f);
    }
}

} // namespace

void PaintEnemyCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 0: {
        // The lock marker: four corner brackets around a dot.
        Canvas& c = canvas;
        c.Clear(448, 64, 480, 96);
        const uint32_t red = 0xFFFF3030u;
        for (int sx = 0; sx < 2; ++sx) {
            for (int sy = 0; sy < 2; ++sy) {
                const int x = sx == 0 ? 450 : 470;
                const int y = sy == 0 ? 66 : 86;
                c.Fill(x, y, x + 8, y + 2, red);
                c.Fill(sx == 0 ? x : x + 6, sy == 0 ? y : y - 6, sx == 0 ? x + 2 : x + 8,
                       sy == 0 ? y + 8 : y + 2, red);
            }
        }
        c.Disc(464.0f, 80.0f, 2.0f, kWhite, red);
        break;
    }
    case 2:
        PaintEnemySheet(canvas);
        break;
    case 17:
        // The ring an arriving plane shows: a bright ring with a notch, so its turning shows.
        canvas.Clear(128, 192, 192, 256);
        canvas.Ring(160.0f, 224.0f, 28.0f, 3.0f, 0xFFA0E0FFu);
        canvas.Ring(160.0f, 224.0f, 22.0f, 1.0f, 0x80FFFFFFu);
        canvas.Fill(158, 194, 162, 202, 0xFFFFFFFFu);
        break;
    case 23: {
        // The equipment carrier: a crate with a bright cross.
        Canvas& c = canvas;
        c.Clear(416, 480, 448, 512);
        c.Fill(419, 483, 445, 509, 0xFF9A7A40u);
        c.Outline(419, 483, 445, 509, 0xFF402A10u, 2);
        c.Fill(430, 486, 434, 506, kWhite);
        c.Fill(422, 494, 442, 498, kWhite);
        break;
    }
    default:
        break;
    }
}
