#include "LaterEnemyHSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

// Sprites face down the sheet: an entry's nose is the bottom edge of its cell.
constexpr uint32_t kDark = 0xFF282C30u, kWhite = 0xFFFFFFFFu, kRed = 0xFFE03030u;
constexpr float kPi = 3.14159265f;

// Cell n of a 32-px sheet.
int CellX(int n) {
    return (n % 16) * 32;
}
int CellY(int n) {
    return (n / 16) * 32;
}

// A ground creature: a segmented body with legs that step by frame; `dying` turns it into a red
// splatter that spreads over the eight dying cells.
void Creature(Canvas& c, int n, uint32_t body, float size, int frame, bool dying) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    const float cx = x + 16.0f, cy = y + 16.0f;
    if (dying) {
        const float r = 4.0f + 1.5f * static_cast<float>(frame);
        c.Disc(cx, cy, r, Mix(kRed, body, 0.3f), WithAlpha(kRed, 96));
        for (int k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * kPi / 3.0f + 0.3f * static_cast<float>(frame);
            c.Disc(cx + std::cos(a) * r, cy + std::sin(a) * r, 2.0f, kRed, kRed);
        }
        return;
    }
    const float step = (frame % 2 == 0) ? 2.0f : -2.0f;
    for (int k = -1; k <= 1; ++k) {
        const float ly = cy + 5.0f * static_cast<float>(k);
        c.Line(cx - 4 * size, ly, cx - 11 * size, ly + step * static_cast<float>(k == 0 ? -1 : 1), kDark);
        c.Line(cx + 4 * size, ly, cx + 11 * size, ly - step * static_cast<float>(k == 0 ? -1 : 1), kDark);
    }
    c.Disc(cx, cy - 4.0f * size, 5.0f * size, Mix(body, kWhite, 0.2f), body);
    c.Disc(cx, cy + 4.0f * size, 6.0f * size, Mix(body, kWhite, 0.3f), Mix(body, kDark, 0.3f));
    c.Disc(cx - 2.0f, cy + 9.0f * size, 1.5f, 0xFFFFE040u, 0xFFFFE040u);
    c.Disc(cx + 2.0f, cy + 9.0f * size, 1.5f, 0xFFFFE040u, 0xFFFFE040u);
}

// A ground turret (the burst turret and the third chain's head share the fixed guns' cells 32-39
// of slot 26): a plated base with a dome and a barrel pointing down the cell.
void GroundTurret(Canvas& c, int n, uint32_t plate, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    c.Polygon({{x + 8.0f, y + 3.0f},
               {x + 24.0f, y + 3.0f},
               {x + 30.0f, y + 16.0f},
               {x + 24.0f, y + 29.0f},
               {x + 8.0f, y + 29.0f},
               {x + 2.0f, y + 16.0f}},
              plate);
    c.Fill(x + 14, y + 16, x + 18, y + 32, kDark);
    c.Disc(x + 16.0f, y + 15.0f, 7.0f, Mix(plate, kWhite, 0.5f), Mix(plate, kDark, 0.4f));
    c.Disc(x + 16.0f, y + 15.0f, 2.0f, frame % 2 == 0 ? kRed : 0xFFFFC040u, kDark);
}

// A chain link: a round segment with a rim; the head has eyes, the tail a gun and spikes.
void Link(Canvas& c, int n, uint32_t body, int kindOfLink, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    const float cx = x + 16.0f, cy = y + 16.0f;
    const float pulse = static_cast<float>(frame % 4) * 0.5f;
    if (kindOfLink == 2) { // tail
        c.Polygon({{cx, y + 31.0f}, {cx + 9.0f, cy}, {cx, y + 2.0f}, {cx - 9.0f, cy}},
                  Mix(body, kDark, 0.3f));
        c.Fill(x + 15, y + 18, x + 17, y + 32, kDark);
        c.Disc(cx, cy, 6.0f + pulse, Mix(body, kWhite, 0.4f), body);
        return;
    }
    c.Disc(cx, cy, 12.0f, Mix(body, kWhite, 0.35f), Mix(body, kDark, 0.35f));
    c.Ring(cx, cy, 12.0f, 1.5f, kDark);
    if (kindOfLink == 0) { // head
        c.Disc(cx - 5.0f, cy + 5.0f, 2.5f, 0xFFFFF060u, 0xFFFFA000u);
        c.Disc(cx + 5.0f, cy + 5.0f, 2.5f, 0xFFFFF060u, 0xFFFFA000u);
        c.Fill(x + 10, y + 24 - frame % 2, x + 22, y + 26 - frame % 2, kDark);
    } else {
        c.Ring(cx, cy, 6.0f + pulse, 1.0f, Mix(body, kWhite, 0.6f));
    }
}

// A drifting jellyfish-like floater: a translucent bell with trailing threads that wave.
void Floater(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    const float wave = std::sin(static_cast<float>(frame) * kPi / 4.0f) * 2.0f;
    for (int k = 0; k < 4; ++k) {
        const float tx = x + 8.0f + 5.0f * static_cast<float>(k);
        c.Line(tx, y + 14.0f, tx + wave, y + 30.0f, 0xC0F080F0u);
    }
    c.Disc(x + 16.0f, y + 12.0f, 10.0f, 0xE0FFC0FFu, 0x80C040C0u);
}

// A gun on a ring that sits on a drifting body.
void BodyGun(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    c.Ring(x + 16.0f, y + 16.0f, 10.0f, 3.0f, 0xFF9098A8u);
    c.Fill(x + 14, y + 16, x + 18, y + 31, kDark);
    c.Disc(x + 16.0f, y + 16.0f, 5.0f, frame % 2 == 0 ? 0xFFFF8040u : 0xFFFFD040u, kDark);
}

// A placed carrier: a boxy hull with bay doors that blink.
void PlacedCarrier(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 6, y + 2, x + 26, y + 30, 0xFF3C8C88u);
    c.Outline(x + 6, y + 2, x + 26, y + 30, kDark, 2);
    c.Fill(x + 2, y + 10, x + 6, y + 22, 0xFF2C6460u);
    c.Fill(x + 26, y + 10, x + 30, y + 22, 0xFF2C6460u);
    c.Fill(x + 12, y + 8 + 2 * (frame % 4), x + 20, y + 12 + 2 * (frame % 4), 0xFFFFE080u);
}

// A map turret: a hexagonal pad whose light turns.
void MapTurret(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    c.Polygon({{x + 16.0f, y + 2.0f},
               {x + 29.0f, y + 9.0f},
               {x + 29.0f, y + 23.0f},
               {x + 16.0f, y + 30.0f},
               {x + 3.0f, y + 23.0f},
               {x + 3.0f, y + 9.0f}},
              0xFF6C7450u);
    const float a = static_cast<float>(frame) * kPi / 2.0f;
    c.Disc(x + 16.0f + std::cos(a) * 7.0f, y + 16.0f + std::sin(a) * 7.0f, 3.0f, 0xFFFF5050u, kDark);
    c.Disc(x + 16.0f, y + 16.0f, 4.0f, 0xFFC0C0A0u, kDark);
}

void PaintSlot2(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        MapTurret(c, 128 + f, f);                 // kind 100
        GroundTurret(c, 144 + f, 0xFF807868u, f); // kinds 28 and 29
    }
}

void PaintSlot23(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        PlacedCarrier(c, 128 + f, f);        // kind 14, a carrier from its set-up on
        Link(c, 136 + f, 0xFF8C6CD0u, 2, f); // the first chain's tail
        BodyGun(c, 88 + f, f);               // the drifting body's gun
        Link(c, 216 + f, 0xFF8C6CD0u, 0, f); // chain heads
        Link(c, 224 + f, 0xFFB08CE8u, 1, f); // chain bodies
    }
}

void PaintSlot26(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        Creature(c, f, 0xFF5CA040u, 0.9f, f, false);      // kind 17
        Creature(c, 8 + f, 0xFF5CA040u, 0.9f, f, true);   // its dying cells
        Creature(c, 16 + f, 0xFFD08030u, 1.1f, f, false); // kind 18
        Creature(c, 24 + f, 0xFFD08030u, 1.1f, f, true);
        Link(c, 72 + f, 0xFFD06C6Cu, 2, f);  // tails of the second and third chains
        Floater(c, 88 + f, f);               // kind 32
        Link(c, 152 + f, 0xFFE09C9Cu, 1, f); // the third chain's bodies
    }
}

// The spinning sentry: eight 64-px frames of a four-armed star turning through a quarter turn.
void SentryStrip(Canvas& c, int top, uint32_t body) {
    for (int f = 0; f < 8; ++f) {
        const float cx = 64.0f * static_cast<float>(f) + 32.0f;
        const float cy = static_cast<float>(top) + 32.0f;
        c.Clear(64 * f, top, 64 * f + 64, top + 64);
        for (int arm = 0; arm < 4; ++arm) {
            const float a = static_cast<float>(arm) * kPi / 2.0f + static_cast<float>(f) * kPi / 16.0f;
            c.Polygon({{cx + std::cos(a) * 28.0f, cy + std::sin(a) * 28.0f},
                       {cx + std::cos(a + 0.5f) * 10.0f, cy + std::sin(a + 0.5f) * 10.0f},
                       {cx + std::cos(a - 0.5f) * 10.0f, cy + std::sin(a - 0.5f) * 10.0f}},
                      body);
        }
        c.Disc(cx, cy, 11.0f, Mix(body, kWhite, 0.5f), Mix(body, kDark, 0.3f));
        c.Disc(cx, cy, 4.0f, kRed, kDark);
    }
}

// The standing sprite: four 128 x 224 frames of a tall mast whose lights climb.
void TallMast(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        const int x = 128 * f;
        c.Clear(x, 0, x + 128, 224);
        c.Polygon({{x + 44.0f, 220.0f}, {x + 84.0f, 220.0f}, {x + 72.0f, 8.0f}, {x + 56.0f, 8.0f}},
                  0xFF707C88u);
        c.Outline(x + 40, 200, x + 88, 222, kDark, 2);
        for (int k = 0; k < 6; ++k) {
            const bool lit = k % 4 == f;
            c.Disc(x + 64.0f, 30.0f + 32.0f * static_cast<float>(k), 5.0f, lit ? 0xFFFFF080u : 0xFF404850u,
                   kDark);
        }
    }
}

// The vessel: the core's four speed columns (96 px, y 32-128) and its parts' cells.
void Vessel(Canvas& c) {
    const uint32_t hull = 0xFF7A8CA8u;
    for (int n = 0; n < 4; ++n) {
        const int x = 96 * n;
        c.Clear(x, 32, x + 96, 128);
        c.Polygon({{x + 48.0f, 126.0f},
                   {x + 80.0f, 80.0f},
                   {x + 72.0f, 36.0f},
                   {x + 24.0f, 36.0f},
                   {x + 16.0f, 80.0f}},
                  hull);
        c.Disc(x + 48.0f, 90.0f, 10.0f, 0xFFA0E8FFu, 0xFF406080u);
        // The engine glow grows with the speed column.
        c.Disc(x + 48.0f, 40.0f, 4.0f + 3.0f * static_cast<float>(n), 0xFFFFE0A0u, 0x80FF6020u);
    }
    for (int n = 0; n < 4; ++n) {
        c.Clear(32 * n, 0, 32 * n + 32, 32); // 1003: the flame by speed
        c.Disc(32.0f * n + 16.0f, 16.0f, 4.0f + 3.0f * static_cast<float>(n), 0xFFFFF0C0u, 0x80FF4010u);
        for (const int left : {256, 0}) { // 1004 and 1005: blinking pods
            const int x = left + 64 * n;
            c.Clear(x, 128, x + 64, 192);
            c.Disc(x + 32.0f, 160.0f, 20.0f, Mix(hull, kWhite, 0.3f), Mix(hull, kDark, 0.4f));
            c.Disc(x + 32.0f, 160.0f, 5.0f, n % 2 == 0 ? kRed : 0xFFFFC040u, kDark);
        }
        for (const int left : {0, 128}) { // 1006 and 1007: side guns
            const int x = left + 32 * n;
            c.Clear(x, 192, x + 32, 256);
            c.Fill(x + 8, 196, x + 24, 252, Mix(hull, kDark, 0.2f));
            c.Fill(x + 14, 230, x + 18, 256, kDark);
            c.Disc(x + 16.0f, 210.0f, 4.0f, n % 2 == 0 ? 0xFFFF8040u : 0xFFFFE040u, kDark);
        }
        const int ex = 256 + 64 * n; // 1008: the exhaust flicker
        c.Clear(ex, 0, ex + 64, 32);
        c.Disc(ex + 32.0f, 16.0f, 8.0f + 2.0f * static_cast<float>(n), 0xFFFFFFC0u, 0x60FF8020u);
    }
    for (int n = 0; n < 8; ++n) { // 1010 and 1011: the fins by speed
        const int x = 256 + 32 * n;
        c.Clear(x, 192, x + 32, 256);
        c.Polygon(
            {{x + 4.0f, 196.0f}, {x + 28.0f, 196.0f}, {x + 16.0f + 2.0f * static_cast<float>(n % 4), 252.0f}},
            Mix(hull, kDark, 0.3f));
    }
}

// The drifting bodies: four large looks (128 px at y 0) and twelve small (64 px at y 128 and 192).
void DriftingBodies(Canvas& c) {
    const uint32_t rock[4] = {0xFF8A7A68u, 0xFF6E7C88u, 0xFF907060u, 0xFF787878u};
    for (int f = 0; f < 4; ++f) {
        const float cx = 128.0f * f + 64.0f;
        c.Clear(128 * f, 0, 128 * f + 128, 128);
        c.Disc(cx, 64.0f, 56.0f, Mix(rock[f], kWhite, 0.25f), Mix(rock[f], kDark, 0.45f));
        c.Disc(cx - 18.0f, 50.0f, 10.0f, Mix(rock[f], kDark, 0.4f), rock[f]);
        c.Disc(cx + 20.0f, 78.0f, 7.0f, Mix(rock[f], kDark, 0.4f), rock[f]);
    }
    for (int f = 0; f < 12; ++f) {
        const int x = f < 8 ? 64 * f : 256 + 64 * (f - 8);
        const int y = f < 8 ? 128 : 192;
        const uint32_t tone = rock[f % 4];
        c.Clear(x, y, x + 64, y + 64);
        c.Disc(x + 32.0f, y + 32.0f, 22.0f + static_cast<float>(f % 3) * 3.0f, Mix(tone, kWhite, 0.2f),
               Mix(tone, kDark, 0.5f));
        c.Disc(x + 24.0f, y + 26.0f, 5.0f, Mix(tone, kDark, 0.4f), tone);
    }
}

} // namespace

void PaintLaterEnemyHCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 2:
        PaintSlot2(canvas);
        break;
    case 23:
        PaintSlot23(canvas);
        break;
    case 26:
        PaintSlot26(canvas);
        break;
    default:
        break;
    }
}

void PaintLaterEnemyHSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-Stage10") {
        SentryStrip(canvas, 128, 0xFF9CA0B0u);
    } else if (stem == "a-stage13-3") {
        SentryStrip(canvas, 448, 0xFFB08C70u);
    } else if (stem == "a-stage13") {
        TallMast(canvas);
    } else if (stem == "a-enemy99") {
        Vessel(canvas);
    } else if (stem == "a-bg12-1" || stem == "a-bg12-1b") {
        // The ending loads the second on every difficulty but HARD; it draws the same bodies.
        DriftingBodies(canvas);
    }
}
