#include "BossSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kSteel = 0xFF8898B0u, kSteelDark = 0xFF404858u, kGlow = 0xFFFFD040u, kRed = 0xFFE03020u;

// A thick line as a row of discs.
void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float r, uint32_t colour) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    const int steps = static_cast<int>(len) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour, colour);
    }
}

// The cover plate over the core: a round hatch whose slot turns a quarter step per frame.
void PaintCover(Canvas& c, int frame) {
    const float cx = 224.0f + 64.0f * static_cast<float>(frame), cy = 128.0f;
    c.Clear(192 + 64 * frame, 96, 256 + 64 * frame, 160);
    c.Disc(cx, cy, 30.0f, 0xFFB0B8C8u, kSteelDark);
    c.Ring(cx, cy, 30.0f, 2.0f, 0xFF202830u);
    const float a = kPi / 8.0f * static_cast<float>(frame);
    Stroke(c, cx - std::cos(a) * 20.0f, cy - std::sin(a) * 20.0f, cx + std::cos(a) * 20.0f,
           cy + std::sin(a) * 20.0f, 3.0f, kRed);
    c.Disc(cx, cy, 6.0f, kGlow, 0xFFFF8000u);
}

// The long bar that turns about the core, with its two mounts at the ends.
void PaintHub(Canvas& c) {
    c.Clear(192, 0, 480, 96);
    c.Fill(200, 36, 472, 60, kSteel);
    c.Outline(200, 36, 472, 60, 0xFF202830u, 2);
    for (int x = 216; x < 472; x += 24) {
        c.Disc(static_cast<float>(x), 48.0f, 3.0f, 0xFFE0E8F0u, kSteelDark);
    }
    for (const float cx : {214.0f, 458.0f}) {
        c.Disc(cx, 48.0f, 14.0f, 0xFFC0C8D8u, kSteelDark);
    }
}

// A swinging arm, 64 x 320: a girder with a gun at each end; the gun lights blink by frame.
void PaintArm(Canvas& c, int x0, int frame, bool wreck) {
    c.Clear(x0, 192, x0 + 64, 512);
    const float cx = static_cast<float>(x0) + 32.0f;
    const uint32_t body = wreck ? 0xFF504840u : kSteel;
    const uint32_t edge = wreck ? 0xFF201810u : 0xFF202830u;
    if (wreck) {
        // Bent and broken: two pieces with a gap.
        c.Fill(x0 + 22, 200, x0 + 42, 330, body);
        c.Fill(x0 + 18, 370, x0 + 38, 504, body);
        c.Outline(x0 + 22, 200, x0 + 42, 330, edge, 2);
        c.Outline(x0 + 18, 370, x0 + 38, 504, edge, 2);
        c.Disc(cx, 350.0f, 10.0f, 0xC0302820u, 0x00302820u);
        return;
    }
    c.Fill(x0 + 22, 200, x0 + 42, 504, body);
    c.Outline(x0 + 22, 200, x0 + 42, 504, edge, 2);
    for (int y = 220; y < 500; y += 40) {
        Stroke(c, cx - 8.0f, static_cast<float>(y), cx + 8.0f, static_cast<float>(y + 20), 1.5f, edge);
    }
    const uint32_t light = frame % 2 == 0 ? kGlow : kRed;
    for (const float cy : {212.0f, 492.0f}) {
        c.Disc(cx, cy, 14.0f, 0xFFC0C8D8u, kSteelDark);
        c.Disc(cx, cy, 5.0f, light, light);
    }
}

// A decorative ring, 192 x 192, with notches so that its turning shows.
void PaintRing(Canvas& c) {
    c.Clear(0, 0, 192, 192);
    c.Ring(96.0f, 96.0f, 84.0f, 10.0f, 0xC060A0E0u);
    c.Ring(96.0f, 96.0f, 92.0f, 2.0f, 0xFFB0D0FFu);
    for (int i = 0; i < 8; ++i) {
        const float a = kPi / 4.0f * static_cast<float>(i);
        c.Disc(96.0f + std::cos(a) * 84.0f, 96.0f + std::sin(a) * 84.0f, 7.0f, kGlow, 0xFFFF8000u);
    }
}

// A satellite, 32 x 32: an orb with a spark that goes round in eight frames.
void PaintSatellites(Canvas& c) {
    for (int f = 0; f < 8; ++f) {
        const float cx = 16.0f + 32.0f * static_cast<float>(f), cy = 48.0f;
        c.Clear(32 * f, 32, 32 * f + 32, 64);
        c.Disc(cx, cy, 11.0f, 0xFFFFFFFFu, 0xFF3060E0u);
        const float a = kPi / 4.0f * static_cast<float>(f);
        c.Disc(cx + std::cos(a) * 11.0f, cy + std::sin(a) * 11.0f, 3.5f, kGlow, kGlow);
    }
}

// The entry glow every boss shows while it scales into place: a soft white ring, 64 x 64.
void PaintEntryGlow(Canvas& c) {
    c.Clear(0, 128, 64, 192);
    for (int y = 128; y < 192; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - 32.0f, static_cast<float>(y) + 0.5f - 160.0f);
            const float a = std::fmax(0.0f, 1.0f - std::fabs(d - 24.0f) / 7.0f);
            if (a > 0.0f) {
                c.Fill(x, y, x + 1, y + 1, (static_cast<uint32_t>(255.0f * a) << 24) | 0xFFFFFFu);
            }
        }
    }
}

} // namespace

void PaintBossCells(Canvas& canvas, int slot) {
    if (slot == 17) {
        PaintEntryGlow(canvas);
    } else if (slot == 23) {
        PaintSatellites(canvas);
    }
}

void PaintBossSheet(Canvas& canvas, const std::string& stem) {
    if (stem != "a-boss0") {
        return;
    }
    PaintRing(canvas);
    PaintHub(canvas);
    for (int f = 0; f < 4; ++f) {
        PaintCover(canvas, f);
        PaintArm(canvas, 64 * f, f, false);
        PaintArm(canvas, 256 + 64 * f, f, true);
    }
}
