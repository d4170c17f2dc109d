#include "PlayerShotSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A missile pointing up in its 8 x 16 cell; the exhaust flickers with the frame.
void Missile(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 8, y + 16);
    c.Fill(x + 3, y, x + 5, y + 2, kWhite);           // nose
    c.Fill(x + 2, y + 2, x + 6, y + 11, 0xFFC0C8D0u); // body
    c.Fill(x + 2, y + 4, x + 6, y + 5, 0xFFE03020u);  // band
    c.Fill(x + 1, y + 9, x + 7, y + 11, 0xFF808890u); // fins
    const int flame = 2 + frame % 3;                  // 2..4 px of exhaust
    c.Fill(x + 3, y + 11, x + 5, y + 11 + flame, 0xFFFFC040u);
    c.Fill(x + 3, y + 11, x + 5, y + 12, kWhite);
}

// The lock-on bomb: a dark shell whose red band turns with the frame.
void Bomb(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(x + 16.0f, y + 16.0f, 12.0f, 0xFF707070u, 0xFF303030u);
    const float a = static_cast<float>(frame) * 0.7853982f;
    const float dx = std::cos(a), dy = std::sin(a);
    for (float t = -11.0f; t <= 11.0f; t += 0.5f) {
        const float px = x + 16.0f + dx * t, py = y + 16.0f + dy * t;
        c.Fill(static_cast<int>(px - 1.5f), static_cast<int>(py - 1.5f), static_cast<int>(px + 1.5f),
               static_cast<int>(py + 1.5f), 0xFFE03020u);
    }
}

// The gun shot's spark: a star that opens out and fades over nine frames.
void Spark(Canvas& c, int x, int y, int frame) {
    c.Clear(x, y, x + 16, y + 16);
    const float r = 2.0f + 0.75f * static_cast<float>(frame);
    const int alpha = 255 - 20 * frame;
    const uint32_t hot = (static_cast<uint32_t>(alpha) << 24) | 0xFFF0A0u;
    c.Line(x + 8.0f - r, y + 8.0f, x + 8.0f + r, y + 8.0f, hot);
    c.Line(x + 8.0f, y + 8.0f - r, x + 8.0f, y + 8.0f + r, hot);
    const float d = r * 0.7f;
    c.Line(x + 8.0f - d, y + 8.0f - d, x + 8.0f + d, y + 8.0f + d, hot);
    c.Line(x + 8.0f - d, y + 8.0f + d, x + 8.0f + d, y + 8.0f - d, hot);
    if (frame < 4) {
        c.Disc(x + 8.0f, y + 8.0f, 2.5f, kWhite, hot);
    }
}

} // namespace

void PaintPlayerShotCells(Canvas& canvas, int slot) {
    if (slot != 1) {
        return;
    }
    for (int f = 0; f < 6; ++f) {
        Missile(canvas, 8 * f, 24, f);
    }
    for (int f = 0; f < 4; ++f) {
        Bomb(canvas, 32 * f, 160, f);
    }
    for (int f = 0; f < 9; ++f) {
        Spark(canvas, 16 * f, 208, f);
    }
}
