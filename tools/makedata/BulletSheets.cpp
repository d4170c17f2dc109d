#include "BulletSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kPi = 3.14159265f;

// Every cell a tinted blob: a cell no bullet was drawn for still shows as something.
void PaintTintedCells(Canvas& c, int cellW, int cellH, int tint) {
    for (int y = 0, i = 0; y < c.Height(); y += cellH) {
        for (int x = 0; x < c.Width(); x += cellW, ++i) {
            const uint32_t colour = TintColour(tint + i);
            const float cx = static_cast<float>(x) + cellW * 0.5f, cy = static_cast<float>(y) + cellH * 0.5f;
            if (cellW == cellH) {
                c.Disc(cx, cy, cellW * 0.5f - 0.5f, kWhite, WithAlpha(colour, 60));
            } else {
                for (int k = 0; k < cellH - 2; ++k) {
                    const float t = std::fabs(static_cast<float>(k) - (cellH - 3) * 0.5f) / (cellH * 0.5f);
                    c.Disc(cx, static_cast<float>(y + 1 + k) + 0.5f, (cellW * 0.5f - 0.5f) * (1.0f - t * t),
                           kWhite, WithAlpha(colour, 120));
                }
            }
        }
    }
}

// A pellet standing in an 8 x 16 cell: white core, coloured rim; `pulse` 0..3 swells it a little.
void PaintPellet(Canvas& c, int x, int y, uint32_t colour, int pulse) {
    c.Clear(x, y, x + 8, y + 16);
    const float grow = 0.25f * static_cast<float>(pulse % 2);
    for (int k = 1; k < 15; ++k) {
        const float t = std::fabs(static_cast<float>(k) - 7.5f) / 7.5f;
        const float r = (3.2f + grow) * std::sqrt(1.0f - t * t);
        c.Disc(x + 4.0f, y + static_cast<float>(k) + 0.5f, r, Mix(kWhite, colour, 0.35f),
               WithAlpha(colour, 160));
    }
}

// A round bullet in a 16 x 16 cell whose bright ring turns with the frame.
void PaintOrb(Canvas& c, int x, int y, uint32_t colour, int frame) {
    c.Clear(x, y, x + 16, y + 16);
    c.Disc(x + 8.0f, y + 8.0f, 7.0f, kWhite, WithAlpha(colour, 200));
    c.Ring(x + 8.0f, y + 8.0f, 7.5f, 1.5f, colour);
    const float a = static_cast<float>(frame) * kPi / 2.0f;
    c.Disc(x + 8.0f + 4.0f * std::cos(a), y + 8.0f + 4.0f * std::sin(a), 2.0f, kWhite,
           WithAlpha(kWhite, 120));
}

// A star of `points` spikes turned by the frame.
void PaintStar(Canvas& c, int x, int y, int size, uint32_t colour, int frame, int points) {
    c.Clear(x, y, x + size, y + size);
    const float cx = x + size * 0.5f, cy = y + size * 0.5f, outer = size * 0.47f, inner = size * 0.2f;
    std::vector<Point2> poly;
    const float turn = static_cast<float>(frame) * kPi / (2.0f * static_cast<float>(points));
    for (int k = 0; k < 2 * points; ++k) {
        const float a = turn + static_cast<float>(k) * kPi / static_cast<float>(points);
        const float r = k % 2 == 0 ? outer : inner;
        poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.Polygon(poly, colour);
    c.Disc(cx, cy, inner, kWhite, WithAlpha(kWhite, 0));
}

// A soft glow: white heart fading into the colour.
void PaintGlow(Canvas& c, int x, int y, int size, uint32_t colour, float heat) {
    c.Clear(x, y, x + size, y + size);
    c.Disc(x + size * 0.5f, y + size * 0.5f, size * 0.5f - 0.5f, Mix(colour, kWhite, heat),
           WithAlpha(colour, 0));
}

// The lock-on marker: corner brackets and a centre cross in green.
void PaintMarker(Canvas& c, int x, int y) {
    c.Clear(x, y, x + 32, y + 32);
    const uint32_t green = 0xFF40FF60u;
    for (int k = 0; k < 8; ++k) {
        c.Fill(x + 1 + k, y + 1, x + 2 + k, y + 3, green);
        c.Fill(x + 1, y + 1 + k, x + 3, y + 2 + k, green);
        c.Fill(x + 30 - k, y + 1, x + 31 - k, y + 3, green);
        c.Fill(x + 29, y + 1 + k, x + 31, y + 2 + k, green);
        c.Fill(x + 1 + k, y + 29, x + 2 + k, y + 31, green);
        c.Fill(x + 1, y + 30 - k, x + 3, y + 31 - k, green);
        c.Fill(x + 30 - k, y + 29, x + 31 - k, y + 31, green);
        c.Fill(x + 29, y + 30 - k, x + 31, y + 31 - k, green);
    }
    c.Ring(x + 16.0f, y + 16.0f, 9.0f, 1.5f, WithAlpha(green, 200));
    c.Fill(x + 15, y + 10, x + 17, y + 22, green);
    c.Fill(x + 10, y + 15, x + 22, y + 17, green);
}

// A tumbling chunk of debris for the drifting objects.
void PaintChunk(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 16, y + 16);
    const float a = static_cast<float>(frame) * kPi / 4.0f;
    std::vector<Point2> poly;
    const float radii[5] = {6.5f, 4.5f, 7.0f, 5.0f, 6.0f};
    for (int k = 0; k < 5; ++k) {
        const float t = a + static_cast<float>(k) * 2.0f * kPi / 5.0f;
        poly.push_back({x + 8.0f + radii[k] * std::cos(t), y + 8.0f + radii[k] * std::sin(t)});
    }
    c.Polygon(poly, 0xFF8A7A68u);
    c.Disc(x + 7.0f, y + 7.0f, 2.0f, 0xFFC8B8A0u, 0x00C8B8A0u);
}

} // namespace

// Slot 3, 64 x 64, cells of 8 x 16.
void PaintSmallBulletSheet(Canvas& c) {
    PaintTintedCells(c, 8, 16, 3);
    for (int f = 0; f < 4; ++f) {
        PaintPellet(c, 8 * f, 0, 0xFFFF9020u, f);      // the settling bullet: orange
        PaintPellet(c, 32 + 8 * f, 0, 0xFF3070FFu, f); // blue
        PaintPellet(c, 8 * f, 16, 0xFFFF3050u, f);     // red
    }
    // Sparks of the opening: embers (8 x 8) and a flickering streak (8 x 16), which the stretching
    // bullet takes the lower half of.
    for (int f = 0; f < 4; ++f) {
        const int x = 32 + 8 * f;
        c.Clear(x, 48, x + 8, 56);
        c.Disc(x + 4.0f, 52.0f, 2.0f + 0.4f * static_cast<float>(f), 0xFFFFF0A0u, 0x00FF6000u);
        const int sx = 8 * f;
        c.Clear(sx, 48, sx + 8, 64);
        c.Fill(sx + 3, 49, sx + 5, 63, WithAlpha(0xFFC0E0FFu, 255 - 40 * f));
        c.Fill(sx + 2, 52, sx + 6, 60, WithAlpha(0xFF80B0FFu, 140 - 20 * f));
    }
    // The small spinner: an 8 x 8 cross.
    c.Clear(56, 56, 64, 64);
    c.Fill(59, 56, 61, 64, 0xFFFFE040u);
    c.Fill(56, 59, 64, 61, 0xFFFFE040u);
    c.Fill(59, 59, 61, 61, kWhite);
}

// Slot 7, 128 x 128, cells of 16 x 16 (and the 8 x 9 flames, the marker and one large glow).
void PaintBulletSheet16(Canvas& c) {
    PaintTintedCells(c, 16, 16, 7);
    for (int f = 0; f < 4; ++f) {
        PaintOrb(c, 16 * f, 0, 0xFF20E0FFu, f);  // cyan, aimed
        PaintOrb(c, 16 * f, 16, 0xFFFF40C0u, f); // magenta, turning; also the charging glows
        PaintStar(c, 16 * f, 32, 16, 0xFF40FF80u, f, 4);
        PaintStar(c, 64 + 16 * f, 32, 16, 0xFFFFE020u, f, 5);
        PaintStar(c, 64 + 16 * f, 48, 16, 0xFFFF8020u, f, 3);
        PaintGlow(c, 16 * f, 64, 16, 0xFF60A0FFu, 0.6f + 0.1f * static_cast<float>(f));
        PaintOrb(c, 64 + 16 * f, 64, 0xFFA060FFu, f);
        PaintChunk(c, 16 * f, 112, f);
    }
    // The seeker's flame and its trail, 8 x 9.
    c.Clear(32, 48, 64, 64);
    for (int f = 0; f < 4; ++f) {
        const int x = 32 + 8 * f;
        c.Clear(x, 50, x + 8, 59);
        c.Disc(x + 4.0f, 54.5f, 3.8f - 0.4f * static_cast<float>(f), kWhite, 0x40FFE060u);
    }
    PaintMarker(c, 32, 80);
    PaintGlow(c, 96, 96, 32, 0xFFFF4040u, 0.5f);
}

// Slot 17: the large bullets beside the gauges.
void PaintLargeBulletCells(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        // The large bolt, 32 x 64.
        const int x = 384 + 32 * f;
        c.Clear(x, 224, x + 32, 288);
        for (int k = 2; k < 62; ++k) {
            const float t = std::fabs(static_cast<float>(k) - 32.0f) / 30.0f;
            const float r = (11.0f + static_cast<float>(f % 2)) * std::sqrt(1.0f - t * t);
            c.Disc(x + 16.0f, 224.0f + static_cast<float>(k), r, 0xFFFFF0C0u, 0x60FF4010u);
        }
        // The bursting ball, 32 x 32.
        c.Clear(x, 288, x + 32, 320);
        c.Disc(x + 16.0f, 304.0f, 14.0f + 0.5f * static_cast<float>(f), 0xFFFFFF80u, 0xA0FF6000u);
        c.Disc(x + 16.0f, 304.0f, 5.0f, 0xFFFF2000u, 0x00FF2000u);
    }
    // The expanding ring, 128 x 128.
    c.Clear(128, 192, 256, 320);
    c.Ring(192.0f, 256.0f, 63.0f, 6.0f, 0xFFC0F0FFu);
    c.Ring(192.0f, 256.0f, 58.0f, 4.0f, 0x8060C0FFu);
    // The streak, 32 x 32, white so its own colour shows.
    c.Clear(256, 224, 288, 256);
    for (int k = 0; k < 32; ++k) {
        const float t = std::fabs(static_cast<float>(k) - 15.5f) / 16.0f;
        c.Fill(256 + k, 238, 257 + k, 242, WithAlpha(kWhite, static_cast<int>(255 * (1.0f - t))));
    }
}
