#include "EnemyHSheets.h"

#include "Canvas.h"

namespace {

// Sprites face down the sheet: an entry's nose is the bottom edge of its cell.
constexpr uint32_t kDark = 0xFF30343Cu, kGlass = 0xFFA0E8FFu, kWhite = 0xFFFFFFFFu;

// A delta-winged fighter; `bank` -1, 0 or 1 shortens one wing as it turns.
void Fighter(Canvas& c, int x, int y, uint32_t body, int bank, bool flicker) {
    c.Clear(x, y, x + 32, y + 32);
    const float left = bank < 0 ? 8.0f : 3.0f;
    const float right = bank > 0 ? 24.0f : 29.0f;
    c.Polygon({{x + 16.0f, y + 30.0f}, {x + right, y + 12.0f}, {x + 16.0f, y + 4.0f}, {x + left, y + 12.0f}},
              Mix(body, kDark, 0.35f));
    c.Polygon({{x + 16.0f, y + 30.0f}, {x + 19.0f, y + 8.0f}, {x + 16.0f, y + 2.0f}, {x + 13.0f, y + 8.0f}},
              body);
    c.Disc(x + 16.0f, y + 20.0f, 2.0f, kGlass, kGlass);
    if (flicker) {
        c.Fill(x + 14, y + 2, x + 18, y + 5, 0xFFFFA030u);
    }
}

// A wide bomber with four engines.
void Bomber(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    const uint32_t body = 0xFF8A9060u;
    c.Fill(x + 1, y + 12, x + 31, y + 19, Mix(body, kDark, 0.3f));
    c.Fill(x + 12, y + 2, x + 20, y + 31, body);
    for (int e = 0; e < 4; ++e) {
        const int ex = x + 3 + 7 * e + (e >= 2 ? 4 : 0);
        c.Fill(ex, y + 10, ex + 3, y + 16, kDark);
    }
    c.Disc(x + 16.0f, y + 26.0f, 2.5f, kGlass, kGlass);
    c.Fill(x + 14, y + 4 + frame % 2, x + 18, y + 6 + frame % 2, 0xFFFF6040u);
}

// A ground emplacement: a square pad with a dome and a short gun.
void Emplacement(Canvas& c, int x, int y, uint32_t pad, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 2, y + 2, x + 30, y + 30, pad);
    c.Outline(x + 2, y + 2, x + 30, y + 30, kDark, 2);
    c.Disc(x + 16.0f, y + 15.0f, 8.0f, 0xFFD0D0C0u, 0xFF707060u);
    c.Fill(x + 14, y + 17, x + 18, y + 30, kDark);
    c.Disc(x + 16.0f, y + 15.0f, 2.0f, frame % 2 == 0 ? 0xFFFF4040u : 0xFFFFC040u, kDark);
}

// A round turret; `rim` marks the immune one.
void RoundTurret(Canvas& c, int x, int y, uint32_t body, uint32_t rim, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 14, y + 16, x + 18, y + 31, kDark);
    c.Disc(x + 16.0f, y + 15.0f, 11.0f, body, Mix(body, kDark, 0.5f));
    c.Ring(x + 16.0f, y + 15.0f, 11.0f, 2.0f, rim);
    c.Disc(x + 16.0f + static_cast<float>(frame % 4 - 2), y + 15.0f, 2.0f, kWhite, kWhite);
}

// A small round drone of a bundle or an escort: a disc with a ring of lights that turns.
void Drone(Canvas& c, int x, int y, uint32_t body, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(x + 16.0f, y + 16.0f, 10.0f, body, Mix(body, kDark, 0.6f));
    for (int k = 0; k < 4; ++k) {
        const int p = (k * 2 + frame) % 8;
        const int dx = p < 3 ? p - 1 : p < 5 ? 1 : p < 7 ? 5 - p : -1;
        const int dy = p < 3 ? -1 : p < 5 ? p - 3 : p < 7 ? 1 : 7 - p;
        c.Disc(x + 16.0f + 7.0f * dx, y + 16.0f + 7.0f * dy, 1.5f, kWhite, kWhite);
    }
    c.Fill(x + 15, y + 24, x + 17, y + 31, kDark);
}

// The carrier: a boxy hull with a hatch.
void Carrier(Canvas& c, int x, int y) {
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 4, y + 3, x + 28, y + 29, 0xFF8C6A3Cu);
    c.Outline(x + 4, y + 3, x + 28, y + 29, 0xFF402A10u, 2);
    c.Fill(x + 10, y + 9, x + 22, y + 23, 0xFF5A4020u);
    c.Fill(x + 14, y + 26, x + 18, y + 31, kDark);
}

// A walker seen from above: a body on four legs that step with the frame.
void Walker(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    const int step = frame % 2 == 0 ? 2 : -2;
    c.Line(x + 10.0f, y + 12.0f, x + 3.0f, y + 6.0f + step, kDark);
    c.Line(x + 22.0f, y + 12.0f, x + 29.0f, y + 6.0f - step, kDark);
    c.Line(x + 10.0f, y + 20.0f, x + 3.0f, y + 26.0f - step, kDark);
    c.Line(x + 22.0f, y + 20.0f, x + 29.0f, y + 26.0f + step, kDark);
    c.Disc(x + 16.0f, y + 16.0f, 8.0f, 0xFFB0A070u, 0xFF605030u);
    c.Fill(x + 15, y + 20, x + 17, y + 30, kDark);
}

void PaintSlot2(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        const int col = 32 * f;
        Fighter(c, col, 128, 0xFF70A070u, 0, f % 2 == 1); // kind 0, cells 64-71
        Drone(c, col, 160, 0xFFB070D0u, f);               // kind 7, cells 80-87
        Drone(c, col, 96, 0xFF60C8D8u, f);                // kind 9, cells 48-55
        // The interceptors bank by cell: 0-1 one way, 2-5 level, 6-7 the other.
        const int bank = f < 2 ? -1 : f < 6 ? 0 : 1;
        Fighter(c, 256 + col, 160, 0xFF5078D0u, bank, f % 2 == 1);  // kind 1, cells 88-95
        Fighter(c, 256 + col, 224, 0xFF304890u, bank, f % 2 == 1);  // kind 10, cells 120-127
        Fighter(c, 256 + col, 256, 0xFFD04040u, bank, f % 2 == 1);  // kind 12, cells 136-143
        Bomber(c, 256 + col, 96, f);                                // kind 2, cells 56-63
        Emplacement(c, 256 + col, 352, 0xFFB8A878u, f);             // kind 3, cells 184-191
        RoundTurret(c, 256 + col, 32, 0xFFA0A8B0u, 0xFFFFD040u, f); // kind 5, cells 24-31
        RoundTurret(c, 256 + col, 64, 0xFFE09040u, kDark, f);       // kind 6, cells 40-47
        Carrier(c, 256 + col, 0);                                   // kinds 8 and 13, cells 8-15
    }
}

} // namespace

void PaintEnemyHCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 2:
        PaintSlot2(canvas);
        break;
    case 23:
        for (int f = 0; f < 8; ++f) {
            Walker(canvas, 32 * f, 160, f); // kind 11, cells 80-87
        }
        break;
    default:
        break;
    }
}
