#include "LateBossSheets.h"

#include <cmath>
#include <vector>

#include "Canvas.h"

namespace {

constexpr uint32_t kDark = 0xFF202428u, kWhite = 0xFFFFFFFFu;
constexpr float kPi = 3.14159265f;

// A regular polygon of n corners around (cx, cy), the first corner at angle a.
std::vector<Point2> Corners(float cx, float cy, float r, int n, float a) {
    std::vector<Point2> p;
    for (int k = 0; k < n; ++k) {
        const float t = a + 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
        p.push_back({cx + std::cos(t) * r, cy + std::sin(t) * r});
    }
    return p;
}

// ---- a-boss9-1: the core inside the wall, nine 32 px frames along the top row ----
// An armoured octagon with a red heart that swells and fades, and four vents turning with it.
void WallCore(Canvas& c, int f) {
    const int x = 32 * f;
    c.Clear(x, 0, x + 32, 32);
    const float cx = x + 16.0f, cy = 16.0f;
    const float phase = static_cast<float>(f) / 9.0f;
    c.Polygon(Corners(cx, cy, 15.0f, 8, kPi / 8.0f), 0xFF5A6270u);
    c.Polygon(Corners(cx, cy, 12.0f, 8, kPi / 8.0f), 0xFF3A404Cu);
    for (int k = 0; k < 4; ++k) {
        const float a = phase * kPi / 2.0f + static_cast<float>(k) * kPi / 2.0f;
        c.Line(cx + std::cos(a) * 6.0f, cy + std::sin(a) * 6.0f, cx + std::cos(a) * 13.0f,
               cy + std::sin(a) * 13.0f, 0xFFFFB040u);
    }
    const float glow = 0.5f + 0.5f * std::sin(phase * 2.0f * kPi);
    c.Disc(cx, cy, 4.0f + 2.0f * glow, Mix(0xFFFF4020u, kWhite, glow * 0.6f), WithAlpha(0xFFC01010u, 200));
}

// ---- a-boss11-1: core, rings and plates ----
// The core, 64 x 64, eight frames: a violet bulb whose membrane pulses and whose mouth opens.
void FeedingCore(Canvas& c, int f) {
    const int x = 64 * f;
    c.Clear(x, 0, x + 64, 64);
    const float cx = x + 32.0f, cy = 32.0f;
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(f) * kPi / 4.0f);
    c.Disc(cx, cy, 26.0f + 3.0f * pulse, 0xFFB070E0u, WithAlpha(0xFF502080u, 220));
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * kPi / 3.0f + static_cast<float>(f) * 0.1f;
        c.Disc(cx + std::cos(a) * 18.0f, cy + std::sin(a) * 18.0f, 4.0f, 0xFFF0C0FFu, 0xFF8040B0u);
    }
    c.Disc(cx, cy, 6.0f + 4.0f * pulse, kDark, 0xFF401030u);
    c.Disc(cx, cy, 2.0f + 2.0f * pulse, 0xFFFF6080u, WithAlpha(0xFFFF6080u, 80));
}

// A ring, 128 x 128, four frames: a band of eight studs that light one after another.
void FeedingRing(Canvas& c, int f) {
    const int x = 128 * f, y = 384;
    c.Clear(x, y, x + 128, y + 128);
    const float cx = x + 64.0f, cy = y + 64.0f;
    c.Ring(cx, cy, 56.0f, 6.0f, 0xC07890B0u);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4.0f;
        const bool lit = k % 4 == f;
        c.Disc(cx + std::cos(a) * 56.0f, cy + std::sin(a) * 56.0f, 6.0f, lit ? 0xFFFFF080u : 0xFF9AA8C0u,
               lit ? 0xFFE09020u : 0xFF505A70u);
    }
}

// The two plates, 256 x 256 each: a wide cross and an eight-cornered shield, pale and hatched.
void Plates(Canvas& c) {
    c.Clear(0, 64, 512, 320);
    const float ax = 128.0f, ay = 192.0f;
    c.Polygon({{ax - 40, ay - 120},
               {ax + 40, ay - 120},
               {ax + 40, ay - 40},
               {ax + 120, ay - 40},
               {ax + 120, ay + 40},
               {ax + 40, ay + 40},
               {ax + 40, ay + 120},
               {ax - 40, ay + 120},
               {ax - 40, ay + 40},
               {ax - 120, ay + 40},
               {ax - 120, ay - 40},
               {ax - 40, ay - 40}},
              0xC0586878u);
    for (int k = -100; k <= 100; k += 20) {
        c.Line(ax + k, ay - 36.0f, ax + k, ay + 36.0f, 0xC0384050u);
    }
    const float bx = 384.0f, by = 192.0f;
    c.Polygon(Corners(bx, by, 124.0f, 8, kPi / 8.0f), 0xB0485868u);
    c.Polygon(Corners(bx, by, 100.0f, 8, kPi / 8.0f), 0xB0607088u);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi / 4.0f;
        c.Line(bx + std::cos(a) * 40.0f, by + std::sin(a) * 40.0f, bx + std::cos(a) * 118.0f,
               by + std::sin(a) * 118.0f, 0xC0283040u);
    }
}

// ---- a-boss12-1: the core, its turning rim and its lens ----
// The core, 256 x 256: a dark hull with four arm sockets on the diagonals around a blue eye.
void ArmedCore(Canvas& c) {
    c.Clear(0, 0, 256, 256);
    const float cx = 128.0f, cy = 128.0f;
    c.Polygon(Corners(cx, cy, 92.0f, 8, 0.0f), 0xFF4A5260u);
    c.Polygon(Corners(cx, cy, 76.0f, 8, 0.0f), 0xFF363C48u);
    for (int k = 0; k < 4; ++k) {
        const float a = kPi / 4.0f + static_cast<float>(k) * kPi / 2.0f;
        c.Disc(cx + std::cos(a) * 96.0f, cy + std::sin(a) * 96.0f, 18.0f, 0xFF8A94A8u, 0xFF2A303Cu);
    }
    c.Disc(cx, cy, 40.0f, 0xFF80C0FFu, 0xFF104080u);
}

// The rim under it, 256 x 256: a toothed ring that shows around the hull as it turns.
void TurningRim(Canvas& c) {
    c.Clear(256, 0, 512, 256);
    const float cx = 384.0f, cy = 128.0f;
    c.Ring(cx, cy, 112.0f, 12.0f, 0xFF6A5840u);
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * kPi / 8.0f;
        const float s = kPi / 48.0f;
        c.Polygon({{cx + std::cos(a - s) * 116.0f, cy + std::sin(a - s) * 116.0f},
                   {cx + std::cos(a) * 127.0f, cy + std::sin(a) * 127.0f},
                   {cx + std::cos(a + s) * 116.0f, cy + std::sin(a + s) * 116.0f}},
                  0xFFC09050u);
    }
}

// The lens over the core, 128 x 128, four frames: a glassy iris whose highlight walks round.
void Lens(Canvas& c, int f) {
    const int x = 128 * f, y = 384;
    c.Clear(x, y, x + 128, y + 128);
    const float cx = x + 64.0f, cy = y + 64.0f;
    c.Ring(cx, cy, 36.0f, 4.0f, 0xE0A0D8FFu);
    const float a = static_cast<float>(f) * kPi / 2.0f;
    c.Disc(cx + std::cos(a) * 22.0f, cy + std::sin(a) * 22.0f, 7.0f, kWhite, WithAlpha(0xFF80C0FFu, 60));
    c.Disc(cx, cy, 12.0f, WithAlpha(kDark, 200), WithAlpha(0xFF2060A0u, 120));
}

} // namespace

void PaintLateBossSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-boss9-1") {
        for (int f = 0; f < 9; ++f) {
            WallCore(canvas, f);
        }
    } else if (stem == "a-boss11-1") {
        Plates(canvas);
        for (int f = 0; f < 8; ++f) {
            FeedingCore(canvas, f);
        }
        for (int f = 0; f < 4; ++f) {
            FeedingRing(canvas, f);
        }
    } else if (stem == "a-boss12-1") {
        ArmedCore(canvas);
        TurningRim(canvas);
        for (int f = 0; f < 4; ++f) {
            Lens(canvas, f);
        }
    }
}
