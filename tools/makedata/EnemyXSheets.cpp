#include "EnemyXSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr uint32_t kDark = 0xFF282C30u, kWhite = 0xFFFFFFFFu;
constexpr float kPi = 3.14159265f;

// Standing quarters (circles 0-3: upper left, upper right, lower right, lower left of the cell) of
// the four-quarter blocks 1-15.
constexpr int kQuarters[16][4] = {
    {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0},
    {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 0},
    {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0},
};

// One quarter of a 32-px block: a bevelled 16-px square.
void Quarter(Canvas& c, int x, int y, int k, uint32_t stone) {
    const int qx = x + (k == 1 || k == 2 ? 16 : 0);
    const int qy = y + (k >= 2 ? 16 : 0);
    c.Fill(qx, qy, qx + 16, qy + 16, stone);
    c.Fill(qx, qy, qx + 16, qy + 2, Mix(stone, kWhite, 0.4f));
    c.Fill(qx, qy, qx + 2, qy + 16, Mix(stone, kWhite, 0.4f));
    c.Outline(qx, qy, qx + 16, qy + 16, Mix(stone, kDark, 0.5f));
}

// Cells 1-44 of the block field, eight to a row: 1-15 their standing quarters, 16, 19, 40 and 43
// their one quarter in a harder stone, the solid blocks whole, the rest as plain ground marked by
// their number of dots, so that no two cells look alike.
void BlockField(Canvas& c) {
    const uint32_t soft = 0xFFA08060u, hard = 0xFF8088A0u, solid = 0xFF606878u, ground = 0xFF4C5A3Cu;
    // Cell 0, the picture of a block with no quarter left: the bare ground strewn with its rubble.
    c.Fill(0, 0, 32, 32, ground);
    for (int k = 0; k < 4; ++k) {
        const int rx = 4 + 7 * k, ry = k % 2 == 0 ? 8 : 18;
        c.Fill(rx, ry, rx + 5, ry + 4, Mix(soft, kDark, 0.35f));
        c.Fill(rx + 1, ry + 8, rx + 4, ry + 10, Mix(soft, kDark, 0.15f));
    }
    c.Outline(0, 0, 32, 32, Mix(ground, kDark, 0.5f), 1);
    for (int n = 1; n <= 44; ++n) {
        const int x = (n % 8) * 32, y = (n / 8) * 32;
        c.Clear(x, y, x + 32, y + 32);
        if (n <= 15) {
            for (int k = 0; k < 4; ++k) {
                if (kQuarters[n][k] != 0) {
                    Quarter(c, x, y, k, soft);
                }
            }
        } else if (n == 16 || n == 19 || n == 40 || n == 43) {
            const int k = n == 16 ? 2 : n == 19 ? 3 : n == 40 ? 1 : 0;
            Quarter(c, x, y, k, hard);
        } else if (n == 17 || n == 18 || (n >= 24 && n <= 27) || (n >= 32 && n <= 35) || n == 41 || n == 42) {
            c.Fill(x, y, x + 32, y + 32, Mix(solid, TintColour(n), 0.15f));
            c.Outline(x, y, x + 32, y + 32, kDark, 2);
        } else {
            c.Fill(x, y, x + 32, y + 32, ground);
        }
        // The cell's number in dots along the bottom edge (1-44: up to 6 rows of 8).
        for (int d = 0; d < n % 8 + n / 8; ++d) {
            c.Fill(x + 2 + 4 * (d % 8), y + 28 - 3 * (d / 8), x + 4 + 4 * (d % 8), y + 30 - 3 * (d / 8),
                   TintColour(n));
        }
    }
}

// A 64-px beam piece at column `col` and top `top`: a plated bar across the cell, lit by frame.
void BeamPiece(Canvas& c, int col, int top, int frame, uint32_t plate, int width) {
    const int x = 448 - 64 * col;
    c.Clear(x, top, x + 64, top + 64);
    const int half = width / 2;
    c.Fill(x, top + 32 - half, x + 64, top + 32 + half, plate);
    c.Outline(x, top + 32 - half, x + 64, top + 32 + half, Mix(plate, kDark, 0.5f), 2);
    // A light that runs along the bar with the animation frame.
    const float lx = static_cast<float>(x) + 8.0f + 16.0f * static_cast<float>(frame);
    c.Disc(lx, static_cast<float>(top) + 32.0f, 4.0f, kWhite, WithAlpha(0xFFFFE060u, 128));
}

// The spoke pieces: column p (448 - 64p) for piece p, four animation rows from 256; the first row
// of a new piece (448) is row 3.
void Spokes(Canvas& c) {
    for (int p = 0; p < 8; ++p) {
        for (int row = 0; row < 4; ++row) {
            BeamPiece(c, p, 256 + 64 * row, row, Mix(0xFF9098A8u, TintColour(p), 0.3f), 28 - 2 * p);
        }
    }
}

// The arm: column s for segment s; rows 256-512 the first half (s = 0 the root's hub), rows 0-256
// the joint (s = 0) and the second half.
void Arm(Canvas& c) {
    for (int half = 0; half < 2; ++half) {
        const int base = half == 0 ? 256 : 0;
        const uint32_t plate = half == 0 ? 0xFFB07050u : 0xFF7090B0u;
        for (int row = 0; row < 4; ++row) {
            const int top = base + 64 * row;
            for (int s = 1; s < 8; ++s) {
                BeamPiece(c, s, top, row, plate, 24);
            }
            c.Clear(448, top, 512, top + 64);
            const float a = static_cast<float>(row) * kPi / 8.0f;
            c.Disc(480.0f, static_cast<float>(top) + 32.0f, 26.0f, Mix(plate, kWhite, 0.3f), plate);
            c.Line(480.0f, static_cast<float>(top) + 32.0f, 480.0f + std::cos(a) * 24.0f,
                   static_cast<float>(top) + 32.0f + std::sin(a) * 24.0f, kDark);
        }
    }
}

// The arm tips on slot 23: cells 184-187 a pod turning through four frames, 188-191 the same pod
// charging, each brighter than the last.
void Tips(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        const int n = 184 + f;
        const int x = (n % 16) * 32, y = (n / 16) * 32;
        c.Clear(x, y, x + 32, y + 32);
        const float cx = static_cast<float>(x) + 16.0f, cy = static_cast<float>(y) + 16.0f;
        const bool charge = f >= 4;
        const uint32_t body =
            charge ? Mix(0xFF60A0E0u, kWhite, 0.2f * static_cast<float>(f - 3)) : 0xFF5080C0u;
        c.Disc(cx, cy, 11.0f, Mix(body, kWhite, 0.3f), body);
        const float a = static_cast<float>(f % 4) * kPi / 8.0f;
        c.Line(cx - std::cos(a) * 10.0f, cy - std::sin(a) * 10.0f, cx + std::cos(a) * 10.0f,
               cy + std::sin(a) * 10.0f, kDark);
        if (charge) {
            c.Disc(cx, cy, 3.0f + static_cast<float>(f - 4), kWhite, WithAlpha(kWhite, 160));
        }
    }
}

} // namespace

void PaintEnemyXCells(Canvas& canvas, int slot) {
    if (slot == 23) {
        Tips(canvas);
    }
}

void PaintEnemyXSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-bg11-1") {
        BlockField(canvas);
    } else if (stem == "a-Stage9") {
        Spokes(canvas);
    } else if (stem == "a-boss12-2") {
        Arm(canvas);
    }
}
