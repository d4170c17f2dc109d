#include "FinalStageSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kDark = 0xFF141820u;
constexpr uint32_t kSteel = 0xFF8C96A4u;
constexpr uint32_t kSteelDark = 0xFF4A525Eu;
constexpr uint32_t kGlow = 0xFFFFE070u;
constexpr uint32_t kRed = 0xFFE04030u;
constexpr uint32_t kGreen = 0xFF40E060u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void Thick(Canvas& c, float x0, float y0, float x1, float y1, float r, uint32_t colour) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    const int steps = static_cast<int>(len / (r * 0.5f + 0.5f)) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour, colour);
    }
}

// A gun emplacement seen from above in a 128-px cell: intact, broken (scorched, barrel bent) or
// a wreck (dark rubble).
void Emplacement(Canvas& c, int x, int y, int look) {
    c.Clear(x, y, x + 128, y + 128);
    const float cx = static_cast<float>(x) + 64.0f, cy = static_cast<float>(y) + 64.0f;
    const uint32_t body = look == 0 ? kSteel : look == 1 ? 0xFF6A6058u : 0xFF3A3430u;
    c.Polygon({{cx - 56, cy - 24},
               {cx - 24, cy - 56},
               {cx + 24, cy - 56},
               {cx + 56, cy - 24},
               {cx + 56, cy + 24},
               {cx + 24, cy + 56},
               {cx - 24, cy + 56},
               {cx - 56, cy + 24}},
              body);
    c.Ring(cx, cy, 40.0f, 3.0f, kDark);
    if (look == 0) {
        c.Disc(cx, cy, 24.0f, 0xFFB4BECCu, kSteelDark);
        Thick(c, cx, cy, cx, cy - 58.0f, 5.0f, kSteelDark);
        c.Disc(cx, cy, 8.0f, kRed, 0xFF801810u);
    } else if (look == 1) {
        c.Disc(cx, cy, 24.0f, 0xFF2A2624u, 0xFF6A6058u);
        Thick(c, cx, cy, cx + 30.0f, cy - 40.0f, 4.0f, 0xFF3A3430u);
        c.Disc(cx + 10.0f, cy + 12.0f, 10.0f, 0xC0FF8020u, 0x00FF4000u);
    } else {
        for (int k = 0; k < 7; ++k) {
            const float a = static_cast<float>(k) * 0.9f;
            c.Disc(cx + std::cos(a) * 30.0f, cy + std::sin(a) * 26.0f, 9.0f, 0xFF5A524Au, kDark);
        }
    }
}

// The stage sheet: the rotor fortress's three looks, the bar's four rows, and the beams' rows.
void StageSheet(Canvas& c) {
    Emplacement(c, 256, 384, 0); // intact
    Emplacement(c, 0, 384, 1);   // broken
    Emplacement(c, 128, 384, 2); // wreck
    // The rotating bar: 512 x 32, its lights running along it in four frames.
    for (int f = 0; f < 4; ++f) {
        const int y = 224 + 32 * f;
        c.Clear(0, y, 512, y + 32);
        c.Fill(0, y + 6, 512, y + 26, 0xFF9A7A40u);
        c.Outline(0, y + 6, 512, y + 26, 0xFF3A2810u, 2);
        for (int k = 0; k < 16; ++k) {
            const bool lit = k % 4 == f;
            c.Disc(16.0f + 32.0f * static_cast<float>(k), static_cast<float>(y) + 16.0f, 5.0f,
                   lit ? kGlow : 0xFF5A4828u, kDark);
        }
    }
    // The beams: a bright band flickering through its cells, rows 352 to 384.
    c.Clear(0, 352, 512, 384);
    for (int f = 0; f < 4; ++f) {
        const int x = 128 * f;
        const int a = 200 - 30 * (f % 3);
        c.FillBlend(x, 352, x + 128, 384, WithAlpha(0xFF60C0FFu, a / 2));
        c.FillBlend(x + 4, 360, x + 124, 376, WithAlpha(0xFFE0F8FFu, a));
        c.Line(static_cast<float>(x), 368.0f, static_cast<float>(x + 128), 368.0f, kWhite);
    }
}

// An elevator platform in a 128 x 160 cell: closed, open (a dark shaft), or its outer frame.
void Elevator(Canvas& c, int x, bool open) {
    c.Clear(x, 0, x + 128, 160);
    c.Fill(x + 8, 8, x + 120, 152, 0xFF6C7884u);
    c.Outline(x + 8, 8, x + 120, 152, kDark, 3);
    if (open) {
        c.Fill(x + 20, 20, x + 108, 140, 0xFF0C1014u);
        c.Outline(x + 20, 20, x + 108, 140, 0xFF40C0FFu, 2);
        return;
    }
    for (int k = 0; k < 5; ++k) {
        const int y = 24 + 24 * k;
        c.Fill(x + 20, y, x + 108, y + 12, 0xFF9CA8B4u);
    }
    c.Polygon({{x + 64.0f, 60.0f}, {x + 84.0f, 90.0f}, {x + 44.0f, 90.0f}}, kGlow);
}

void ElevatorFrame(Canvas& c) {
    c.Clear(128, 0, 256, 160);
    c.Outline(130, 2, 254, 158, 0xFFB0B8C0u, 6);
    for (int k = 0; k < 4; ++k) {
        const float x = k % 2 == 0 ? 136.0f : 248.0f;
        const float y = k < 2 ? 8.0f : 152.0f;
        c.Disc(x, y, 6.0f, kGlow, kDark);
    }
}

// The shield's plate: a dark slab with a seam, 256 x 64.
void Plate(Canvas& c) {
    c.Clear(0, 160, 256, 224);
    c.Fill(0, 164, 256, 220, 0xFFE0E0E0u); // tinted dark blue by the entry
    c.Outline(0, 164, 256, 220, 0xFF606060u, 2);
    c.Line(0.0f, 192.0f, 256.0f, 192.0f, 0xFF808080u);
}

void ElevatorSheet(Canvas& c) {
    Elevator(c, 0, false);
    ElevatorFrame(c);
    Elevator(c, 256, true);
    Plate(c);
}

// A conveyor block: a crate whose arrows move in four frames.
void Block(Canvas& c, int x, int y, int f, uint32_t body) {
    c.Clear(x, y, x + 128, y + 128);
    c.Fill(x + 8, y + 8, x + 120, y + 120, body);
    c.Outline(x + 8, y + 8, x + 120, y + 120, kDark, 3);
    for (int k = 0; k < 3; ++k) {
        const float ay = static_cast<float>(y + 24 + 32 * k + 8 * f % 32);
        c.Polygon({{x + 64.0f, ay}, {x + 84.0f, ay + 16.0f}, {x + 44.0f, ay + 16.0f}}, kGlow);
    }
}

// A rotor ring in a 128-px cell: four turning frames, or broken (cracked, dark).
void RotorRing(Canvas& c, int x, int y, int f, bool broken) {
    c.Clear(x, y, x + 128, y + 128);
    const float cx = static_cast<float>(x) + 64.0f, cy = static_cast<float>(y) + 64.0f;
    c.Ring(cx, cy, 54.0f, 8.0f, broken ? 0xFF4A4440u : 0xFFA8B4C4u);
    for (int k = 0; k < 4; ++k) {
        const float a = kPi / 2.0f * static_cast<float>(k) + kPi / 8.0f * static_cast<float>(f);
        if (broken && k == 1) {
            continue;
        }
        Thick(c, cx + std::cos(a) * 20.0f, cy + std::sin(a) * 20.0f, cx + std::cos(a) * 52.0f,
              cy + std::sin(a) * 52.0f, 4.0f, broken ? 0xFF3A3430u : kSteelDark);
    }
    if (broken) {
        c.Disc(cx + 20.0f, cy - 18.0f, 12.0f, 0xC0FF8020u, 0x00FF4000u);
    }
}

void BlockSheet(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        Block(c, 128 * f, 0, f, 0xFF8A6A3Au);   // conveyor block
        Block(c, 128 * f, 128, f, 0xFF5A7A9Au); // shuttle block
        RotorRing(c, 128 * f, 256, f, false);   // outer ring
    }
    RotorRing(c, 0, 384, 0, true);    // a broken ring
    RotorRing(c, 256, 384, 2, false); // the inner ring
}

// The eye fortress's members on the boss sheet.
void FortressSheet(Canvas& c) {
    // The ring and the scorch under its wreck.
    c.Clear(0, 0, 512, 256);
    c.Ring(128.0f, 128.0f, 104.0f, 20.0f, 0xFFB8C0CCu);
    for (int k = 0; k < 19; ++k) {
        const float a = 0.31415f * static_cast<float>(k);
        c.Disc(128.0f + std::cos(a) * 104.0f, 128.0f + std::sin(a) * 104.0f, 6.0f, kSteelDark, kDark);
    }
    c.Disc(384.0f, 128.0f, 118.0f, 0xC0202020u, 0x00000000u);
    c.Ring(384.0f, 128.0f, 96.0f, 14.0f, 0xFF505050u);
    // The frame and the two arms.
    c.Clear(0, 256, 448, 352);
    c.Fill(16, 280, 240, 328, kSteel);
    c.Outline(16, 280, 240, 328, kDark, 3);
    c.Polygon({{260, 340}, {300, 264}, {348, 280}, {320, 348}}, 0xFF98A4B4u);
    c.Polygon({{444, 340}, {404, 264}, {356, 280}, {384, 348}}, 0xFF98A4B4u);
    // The eye and the glow: eight frames each.
    c.Clear(0, 352, 512, 384);
    for (int f = 0; f < 8; ++f) {
        const float ex = 16.0f + 32.0f * static_cast<float>(f);
        c.Disc(ex, 368.0f, 13.0f, kWhite, 0xFFB0B0B0u);
        c.Disc(ex + static_cast<float>(f % 4 - 2), 368.0f, 6.0f, kDark, kDark);
        const float gx = 272.0f + 32.0f * static_cast<float>(f);
        c.Disc(gx, 368.0f, 8.0f + static_cast<float>(f % 4) * 2.0f, kWhite, WithAlpha(kGreen, 0));
    }
    // The core turning in eight frames, and its grey wreck.
    c.Clear(0, 384, 64, 448);
    c.Disc(32.0f, 416.0f, 28.0f, 0xFF606060u, 0xFF303030u);
    c.Clear(0, 448, 512, 512);
    for (int f = 0; f < 8; ++f) {
        const float cx = 32.0f + 64.0f * static_cast<float>(f);
        c.Disc(cx, 480.0f, 28.0f, 0xFFC0C8D0u, kSteelDark);
        const float a = kPi / 16.0f * static_cast<float>(f);
        Thick(c, cx - std::cos(a) * 22.0f, 480.0f - std::sin(a) * 22.0f, cx + std::cos(a) * 22.0f,
              480.0f + std::sin(a) * 22.0f, 3.0f, kRed);
    }
}

// Two grey concrete blocks, tinted by the entries.
void SceneryBlocks(Canvas& c) {
    for (int n = 0; n < 2; ++n) {
        const int y = 256 + 128 * n;
        c.Clear(384, y, 512, y + 128);
        c.Fill(392, y + 8, 504, y + 120, 0xFFE8E8E8u);
        c.Outline(392, y + 8, 504, y + 120, 0xFF707070u, 3);
        if (n == 0) {
            c.Line(392.0f, static_cast<float>(y + 64), 504.0f, static_cast<float>(y + 64), 0xFF909090u);
        } else {
            c.Fill(420, y + 36, 476, y + 92, 0xFFB0B0B0u);
        }
    }
}

} // namespace

void PaintFinalStageSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-stage13") {
        StageSheet(canvas);
    } else if (stem == "a-stage13-3") {
        ElevatorSheet(canvas);
    } else if (stem == "a-stage13-2") {
        BlockSheet(canvas);
    } else if (stem == "a-boss13-a1") {
        FortressSheet(canvas);
    } else if (stem == "a-bg13b") {
        SceneryBlocks(canvas);
    }
}
