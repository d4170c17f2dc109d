#include "Boss78Sheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kEdge = 0xFF141820u, kWhite = 0xFFFFFFFFu, kSoot = 0xFF1C1410u, kBurnt = 0xFF4A3C34u;

float F(int v) {
    return static_cast<float>(v);
}

void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float r, uint32_t colour) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    const int steps = static_cast<int>(len) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour, colour);
    }
}

// A scorched square of the given cell with holes.
void Wreck(Canvas& c, int x0, int y0, int x1, int y1) {
    c.Clear(x0, y0, x1, y1);
    const int m = (x1 - x0) / 10 + 1;
    c.Fill(x0 + m, y0 + m, x1 - m, y1 - m, kBurnt);
    c.Outline(x0 + m, y0 + m, x1 - m, y1 - m, kSoot, 2);
    const float w = F(x1 - x0), h = F(y1 - y0);
    for (int k = 0; k < 3; ++k) {
        c.Disc(F(x0) + w * (0.3f + 0.2f * F(k)), F(y0) + h * (0.35f + 0.15f * F(k % 2)), w / 7.0f, kSoot,
               0x00000000u);
    }
}

// ---- a-boss7-1 ----

constexpr uint32_t kRingSteel = 0xFF9AA4B8u, kRingDark = 0xFF485468u, kEye = 0xFF40E0A0u;

// The ring: a broad band with twenty rivet plates and four sockets where the guns and the spoke sit.
void Boss7Ring(Canvas& c) {
    c.Clear(0, 0, 384, 384);
    c.Ring(192.0f, 192.0f, 168.0f, 22.0f, kRingSteel);
    c.Ring(192.0f, 192.0f, 180.0f, 3.0f, kEdge);
    c.Ring(192.0f, 192.0f, 156.0f, 3.0f, kEdge);
    for (int i = 0; i < 20; ++i) {
        const float a = 0.31415f * F(i);
        const float x = 192.0f - std::cos(a) * 168.0f, y = 192.0f - std::sin(a) * 168.0f;
        if (i % 5 == 0) {
            c.Disc(x, y, 16.0f, kRingDark, kEdge); // a socket
            c.Ring(x, y, 16.0f, 2.0f, 0xFFFFC040u);
        } else {
            c.Disc(x, y, 5.0f, 0xFFE0E8F0u, kRingDark);
        }
    }
}

// The core's eye, turning a little each frame.
void Boss7Eye(Canvas& c, int f) {
    const int x0 = 64 * f;
    c.Clear(x0, 448, x0 + 64, 512);
    const float cx = F(x0) + 32.0f, cy = 480.0f;
    c.Disc(cx, cy, 28.0f, 0xFF303848u, kEdge);
    c.Disc(cx, cy, 18.0f, kEye, 0xFF106040u);
    const float a = kPi / 4.0f * F(f);
    Stroke(c, cx, cy, cx + std::cos(a) * 16.0f, cy + std::sin(a) * 16.0f, 2.5f, kWhite);
    c.Disc(cx, cy, 5.0f, kWhite, kEye);
}

// A pod: a rounded capsule with a lamp that blinks between the two frames.
void Boss7Pod(Canvas& c, int y0, bool lit) {
    c.Clear(384, y0, 512, y0 + 128);
    c.Disc(448.0f, F(y0) + 64.0f, 56.0f, 0xFFC8A060u, 0xFF604020u);
    c.Ring(448.0f, F(y0) + 64.0f, 56.0f, 3.0f, kEdge);
    c.Fill(400, y0 + 58, 496, y0 + 70, 0xFF503010u);
    c.Disc(448.0f, F(y0) + 64.0f, 14.0f, lit ? 0xFFFFF080u : 0xFF806020u, lit ? 0xFFFF8000u : 0xFF402010u);
}

// A spoke segment: a short girder with a light that runs along it.
void Boss7Segment(Canvas& c, int f) {
    const int x0 = 384 + 32 * f;
    c.Clear(x0, 0, x0 + 32, 32);
    c.Fill(x0 + 4, 6, x0 + 28, 26, 0xFF7080A0u);
    c.Outline(x0 + 4, 6, x0 + 28, 26, kEdge, 2);
    c.Disc(F(x0) + 8.0f + 5.0f * F(f), 16.0f, 3.5f, kWhite, 0xFFFF4040u);
}

// The ring gun on slot 23: a turret with a barrel pointing up the cell, and its burnt form.
void Boss7Gun(Canvas& c, int f, bool wreck) {
    const int x0 = (wreck ? 128 : 0) + 32 * f;
    if (wreck) {
        Wreck(c, x0, 224, x0 + 32, 256);
        return;
    }
    c.Clear(x0, 224, x0 + 32, 256);
    c.Disc(F(x0) + 16.0f, 240.0f, 12.0f, 0xFFA0B0C8u, 0xFF384050u);
    c.Fill(x0 + 13, 226, x0 + 19, 240, 0xFF202830u);
    c.Disc(F(x0) + 16.0f, 240.0f, 4.0f, f % 2 == 0 ? 0xFFFF6040u : 0xFFFFC040u, 0xFF802010u);
}

void PaintBoss7(Canvas& c) {
    Boss7Ring(c);
    for (int f = 0; f < 8; ++f) {
        Boss7Eye(c, f);
    }
    Boss7Pod(c, 64, false);
    Boss7Pod(c, 192, true);
    Wreck(c, 384, 320, 512, 448);
    for (int f = 0; f < 4; ++f) {
        Boss7Segment(c, f);
    }
}

// ---- a-boss8-1: the guards ----

// A large guard: a heavy hexagonal shield; open, its red heart shows and pulses.
void LargeGuard(Canvas& c, int x0, int y0, int f, bool open) {
    c.Clear(x0, y0, x0 + 128, y0 + 128);
    const float cx = F(x0) + 64.0f, cy = F(y0) + 64.0f;
    std::vector<Point2> hex;
    for (int k = 0; k < 6; ++k) {
        const float a = kPi / 3.0f * F(k) + kPi / 24.0f * F(f);
        hex.push_back({cx + std::cos(a) * 58.0f, cy + std::sin(a) * 58.0f});
    }
    c.Polygon(hex, open ? 0xFF9C6A50u : 0xFF7A8498u);
    c.Ring(cx, cy, 40.0f, 4.0f, kEdge);
    if (open) {
        c.Disc(cx, cy, 18.0f + 2.0f * F(f % 4), 0xFFFFD0A0u, 0xFFE02010u);
    } else {
        c.Disc(cx, cy, 22.0f, 0xFFB0C0D8u, 0xFF404C60u);
    }
}

// A small guard: a spiked orb; open, it glows orange.
void SmallGuard(Canvas& c, int x0, int y0, int f, bool open) {
    c.Clear(x0, y0, x0 + 64, y0 + 64);
    const float cx = F(x0) + 32.0f, cy = F(y0) + 32.0f;
    for (int k = 0; k < 4; ++k) {
        const float a = kPi / 2.0f * F(k) + kPi / 16.0f * F(f);
        Stroke(c, cx, cy, cx + std::cos(a) * 28.0f, cy + std::sin(a) * 28.0f, 3.0f, kEdge);
    }
    c.Disc(cx, cy, 18.0f, open ? 0xFFFFE080u : 0xFFC0C8D8u, open ? 0xFFE06010u : 0xFF505868u);
}

void PaintBoss8Guards(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        LargeGuard(c, 128 * f, 384, f, false);
        SmallGuard(c, 64 * f, 0, f, false);
    }
    for (int f = 0; f < 8; ++f) {
        LargeGuard(c, 128 * (f % 4), 128 + 128 * (f / 4), f, true);
        SmallGuard(c, 64 * f, 64, f, true);
    }
}

// ---- a-boss8-3 (cold) and a-boss8-2 (hot): core, plates, pods ----

// A plate: a square armour plate with a ring of vents; the two plates differ in their markings.
void Plate(Canvas& c, int x0, uint32_t paint, uint32_t mark, bool upper) {
    c.Clear(x0, 0, x0 + 256, 256);
    const float cx = F(x0) + 128.0f;
    std::vector<Point2> oct;
    for (int k = 0; k < 8; ++k) {
        const float a = kPi / 4.0f * F(k) + kPi / 8.0f;
        oct.push_back({cx + std::cos(a) * 120.0f, 128.0f + std::sin(a) * 120.0f});
    }
    c.Polygon(oct, paint);
    c.Ring(cx, 128.0f, 112.0f, 3.0f, kEdge);
    c.Ring(cx, 128.0f, 60.0f, 3.0f, kEdge);
    for (int k = 0; k < (upper ? 6 : 4); ++k) {
        const float a = 2.0f * kPi / F(upper ? 6 : 4) * F(k);
        Stroke(c, cx + std::cos(a) * 64.0f, 128.0f + std::sin(a) * 64.0f, cx + std::cos(a) * 104.0f,
               128.0f + std::sin(a) * 104.0f, 5.0f, mark);
    }
}

void Core(Canvas& c, int f, uint32_t inner, uint32_t outer) {
    const int x0 = 64 * f;
    c.Clear(x0, 384, x0 + 64, 448);
    const float cx = F(x0) + 32.0f, cy = 416.0f;
    c.Disc(cx, cy, 30.0f, outer, kEdge);
    c.Disc(cx, cy, 14.0f + F(f % 4), inner, outer);
}

void Pod(Canvas& c, int f, int y0, uint32_t paint, uint32_t lamp) {
    const int x0 = 64 * f;
    c.Clear(x0, y0, x0 + 64, y0 + 64);
    const float cx = F(x0) + 32.0f, cy = F(y0) + 32.0f;
    c.Disc(cx, cy, 24.0f, paint, kEdge);
    const float a = kPi / 4.0f * F(f);
    c.Disc(cx + std::cos(a) * 14.0f, cy + std::sin(a) * 14.0f, 6.0f, kWhite, lamp);
}

void PaintBoss8Body(Canvas& c, bool hot) {
    const uint32_t paint = hot ? 0xFFB86048u : 0xFF6C86A8u;
    const uint32_t mark = hot ? 0xFFFFD040u : 0xFF30E0FFu;
    Plate(c, 0, paint, mark, false);
    Plate(c, 256, Mix(paint, kWhite, 0.2f), mark, true);
    for (int f = 0; f < 8; ++f) {
        Core(c, f, hot ? 0xFFFFF0A0u : 0xFFA0F0FFu, hot ? 0xFFE02010u : 0xFF2060C0u);
        Pod(c, f, 320, paint, mark);
        Pod(c, f, 448, Mix(paint, kEdge, 0.3f), mark);
    }
}

} // namespace

void PaintBoss78Sheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-boss7-1") {
        PaintBoss7(canvas);
    } else if (stem == "a-boss8-1") {
        PaintBoss8Guards(canvas); // the escorts' cells (x 256-512, y 0-32) are painted after
    } else if (stem == "a-boss8-3") {
        PaintBoss8Body(canvas, false);
    } else if (stem == "a-boss8-2") {
        PaintBoss8Body(canvas, true);
    }
}

void PaintBoss78Cells(Canvas& canvas, int slot) {
    if (slot == 23) {
        for (int f = 0; f < 4; ++f) {
            Boss7Gun(canvas, f, false);
            Boss7Gun(canvas, f, true);
        }
    }
}
