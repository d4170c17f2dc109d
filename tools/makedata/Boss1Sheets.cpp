#include "Boss1Sheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kHull = 0xFF7888A0u, kHullDark = 0xFF303848u, kEdge = 0xFF181C28u, kGlow = 0xFFFFD040u,
                   kRed = 0xFFE03020u, kWhite = 0xFFFFFFFFu, kBurnt = 0xFF483C34u, kSoot = 0xFF1C1410u;

// A thick line as a row of discs.
void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float r, uint32_t colour) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    const int steps = static_cast<int>(len) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        c.Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour, colour);
    }
}

// ---- a-boss1: the body, the side cannons and the missile arms ----

// The body over the core, 128 x 128: an armoured dome whose four vents glow in turn.
void PaintBody(Canvas& c, int frame) {
    const int x0 = 128 * frame;
    const float cx = static_cast<float>(x0) + 64.0f, cy = 64.0f;
    c.Clear(x0, 0, x0 + 128, 128);
    c.Disc(cx, cy, 58.0f, 0xFFA8B4C8u, kHullDark);
    c.Ring(cx, cy, 58.0f, 3.0f, kEdge);
    c.Ring(cx, cy, 36.0f, 2.0f, kEdge);
    for (int v = 0; v < 4; ++v) {
        const float a = kPi / 2.0f * static_cast<float>(v) + kPi / 4.0f;
        const uint32_t light = v == frame ? kGlow : 0xFF604020u;
        c.Disc(cx + std::cos(a) * 47.0f, cy + std::sin(a) * 47.0f, 7.0f, light, kEdge);
    }
    c.Disc(cx, cy, 14.0f, 0xFFFF8060u, kRed);
}

// A side cannon, 96 x 64: a mount on the right and a long barrel out to the left (outward).
void PaintCannon(Canvas& c, int y0, int frame, bool charging) {
    c.Clear(0, y0, 96, y0 + 64);
    const float cy = static_cast<float>(y0) + 32.0f;
    c.Fill(8, y0 + 26, 70, y0 + 38, kHull);
    c.Outline(8, y0 + 26, 70, y0 + 38, kEdge, 2);
    c.Disc(74.0f, cy, 18.0f, 0xFFB8C0D0u, kHullDark);
    c.Ring(74.0f, cy, 18.0f, 2.0f, kEdge);
    // Cooling rings along the barrel step outward frame by frame.
    for (int k = 0; k < 3; ++k) {
        const int x = 14 + 18 * k + 6 * frame;
        c.Fill(x, y0 + 24, x + 4, y0 + 40, kHullDark);
    }
    if (charging) {
        c.Disc(10.0f, cy, 14.0f, kWhite, WithAlpha(0xFF40C0FFu, 0));
        c.Disc(74.0f, cy, 8.0f, 0xFF80E0FFu, 0xFF2080C0u);
    } else {
        c.Disc(74.0f, cy, 6.0f, kRed, 0xFF601010u);
    }
}

void PaintCannonWreck(Canvas& c, int y0, int variant) {
    c.Clear(0, y0, 96, y0 + 64);
    const float cy = static_cast<float>(y0) + 32.0f;
    const float bend = variant == 0 ? 8.0f : -10.0f;
    Stroke(c, 66.0f, cy, 36.0f, cy + bend, 5.0f, kBurnt);
    Stroke(c, 28.0f, cy + bend + 4.0f, 12.0f, cy + bend * 1.8f, 4.0f, kBurnt);
    c.Disc(74.0f, cy, 17.0f, 0xFF605048u, kSoot);
    c.Disc(32.0f, cy + bend, 6.0f, 0xC0201008u, 0x00201008u);
}

// A missile arm, 160 x 64: a girder with a launch hatch in its middle that opens over four frames.
void PaintArm(Canvas& c, int y0, int frame) {
    c.Clear(96, y0, 256, y0 + 64);
    const float cy = static_cast<float>(y0) + 32.0f;
    c.Fill(100, y0 + 22, 252, y0 + 42, kHull);
    c.Outline(100, y0 + 22, 252, y0 + 42, kEdge, 2);
    for (int x = 108; x < 248; x += 20) {
        Stroke(c, static_cast<float>(x), cy - 8.0f, static_cast<float>(x + 10), cy + 8.0f, 1.2f, kEdge);
    }
    // The hatch: a dark pit whose doors slide apart, with missile noses showing once open.
    const int open = 6 * frame;
    c.Fill(156, y0 + 14, 196, y0 + 50, kHullDark);
    c.Fill(156, y0 + 14, 176 - open, y0 + 50, 0xFF98A4B8u);
    c.Fill(176 + open, y0 + 14, 196, y0 + 50, 0xFF98A4B8u);
    c.Outline(156, y0 + 14, 196, y0 + 50, kEdge, 2);
    if (frame >= 2) {
        for (const float dy : {-8.0f, 8.0f}) {
            c.Disc(176.0f, cy + dy, 4.0f, kWhite, kRed);
        }
    }
}

void PaintArmWreck(Canvas& c, int y0, int variant) {
    c.Clear(96, y0, 256, y0 + 64);
    const float cy = static_cast<float>(y0) + 32.0f;
    const float sag = variant == 0 ? 10.0f : -8.0f;
    Stroke(c, 104.0f, cy, 160.0f, cy + sag, 6.0f, kBurnt);
    Stroke(c, 186.0f, cy + sag * 0.5f, 248.0f, cy - sag * 0.3f, 6.0f, kBurnt);
    c.Disc(174.0f, cy + sag * 0.7f, 12.0f, 0xC0201008u, 0x00201008u);
}

void PaintMainSheet(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        PaintBody(c, f);
        PaintArm(c, 256 + 64 * f, f);
    }
    for (int f = 0; f < 3; ++f) {
        PaintCannon(c, 256 + 64 * f, f, false);
    }
    PaintCannon(c, 448, 0, true);
    for (int v = 0; v < 2; ++v) {
        PaintCannonWreck(c, 128 + 64 * v, v);
        PaintArmWreck(c, 128 + 64 * v, v);
    }
}

// ---- a-boss1-2: the pods, the base ring and the turret disc ----

// A pod, 128 x 128: a small sphere whose band of lights runs round in four frames.
void PaintPod(Canvas& c, int frame) {
    const int x0 = 128 * frame;
    const float cx = static_cast<float>(x0) + 64.0f, cy = 64.0f;
    c.Clear(x0, 0, x0 + 128, 128);
    c.Disc(cx, cy, 30.0f, 0xFFC8D0E0u, kHullDark);
    c.Ring(cx, cy, 30.0f, 2.0f, kEdge);
    for (int k = 0; k < 4; ++k) {
        const float x = cx - 18.0f + 12.0f * static_cast<float>(k);
        c.Disc(x, cy, 4.0f, k == frame ? kGlow : 0xFF405060u, kEdge);
    }
}

// The base ring, 256 x 256: a wide armoured ring with notches so that its turning shows.
void PaintBaseRing(Canvas& c) {
    c.Clear(0, 256, 256, 512);
    c.Ring(128.0f, 384.0f, 104.0f, 18.0f, kHull);
    c.Ring(128.0f, 384.0f, 114.0f, 3.0f, kEdge);
    c.Ring(128.0f, 384.0f, 94.0f, 3.0f, kEdge);
    for (int k = 0; k < 12; ++k) {
        const float a = kPi / 6.0f * static_cast<float>(k);
        c.Disc(128.0f + std::cos(a) * 104.0f, 384.0f + std::sin(a) * 104.0f, 6.0f, k == 0 ? kRed : kGlow,
               kEdge);
    }
}

// The turret disc, 256 x 256: a round platform with five barrels fanned out to one side.
void PaintTurretDisc(Canvas& c) {
    c.Clear(256, 256, 512, 512);
    const float cx = 384.0f, cy = 384.0f;
    for (int k = -2; k <= 2; ++k) {
        const float a = kPi / 2.0f + kPi / 18.0f * static_cast<float>(k);
        Stroke(c, cx, cy, cx + std::cos(a) * 96.0f, cy + std::sin(a) * 96.0f, 5.0f, kHullDark);
    }
    c.Disc(cx, cy, 64.0f, 0xFF9AA8C0u, kHullDark);
    c.Ring(cx, cy, 64.0f, 3.0f, kEdge);
    c.Disc(cx, cy, 20.0f, 0xFFE0E8F0u, kHull);
}

void PaintPartsSheet(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        PaintPod(c, f);
    }
    PaintBaseRing(c);
    PaintTurretDisc(c);
}

// ---- the missile and shot cells of the small-enemy sheets ----

// The top-left corner of a 32-px cell.
int CellX(int cell) {
    return cell % 16 * 32;
}
int CellY(int cell) {
    return cell / 16 * 32;
}

// A missile, nose down (the sprite faces along its flight that way), and its flame at the tail.
void PaintMissile(Canvas& c) {
    c.Clear(480, 480, 512, 512);
    c.Fill(492, 484, 500, 504, 0xFFD8DCE4u);
    c.Outline(492, 484, 500, 504, kEdge, 1);
    c.Disc(496.0f, 505.0f, 4.0f, kRed, 0xFF801010u);
    c.Fill(488, 484, 492, 490, kRed);
    c.Fill(500, 484, 504, 490, kRed);
    c.Clear(256, 480, 288, 512);
    c.Disc(272.0f, 486.0f, 7.0f, kWhite, WithAlpha(0xFFFF8020u, 0));
    c.Disc(272.0f, 482.0f, 4.0f, kWhite, kGlow);
}

// Cells `first`.. of a 32-px strip, each painted by `paint` with its frame number.
template <class Paint> void Strip(Canvas& c, int first, int count, Paint paint) {
    for (int f = 0; f < count; ++f) {
        const int x = CellX(first + f), y = CellY(first + f);
        c.Clear(x, y, x + 32, y + 32);
        paint(static_cast<float>(x) + 16.0f, static_cast<float>(y) + 16.0f, f);
    }
}

void PaintSlot2(Canvas& c) {
    PaintMissile(c);
    // The spinning shots: an orb with four spikes turning a quarter of a right angle a frame.
    Strip(c, 112, 4, [&c](float cx, float cy, int f) {
        for (int k = 0; k < 4; ++k) {
            const float a = kPi / 2.0f * static_cast<float>(k) + kPi / 8.0f * static_cast<float>(f);
            Stroke(c, cx, cy, cx + std::cos(a) * 12.0f, cy + std::sin(a) * 12.0f, 1.5f, 0xFFFF60A0u);
        }
        c.Disc(cx, cy, 6.0f, kWhite, 0xFFE02080u);
    });
}

void PaintSlot23(Canvas& c) {
    // The flare: a flickering star whose rays turn.
    Strip(c, 24, 8, [&c](float cx, float cy, int f) {
        const float r = 9.0f + static_cast<float>(f % 4);
        c.Disc(cx, cy, r, kWhite, WithAlpha(0xFFFF8040u, 0));
        const float a = kPi / 16.0f * static_cast<float>(f);
        for (int k = 0; k < 2; ++k) {
            const float b = a + kPi / 2.0f * static_cast<float>(k);
            Stroke(c, cx - std::cos(b) * 13.0f, cy - std::sin(b) * 13.0f, cx + std::cos(b) * 13.0f,
                   cy + std::sin(b) * 13.0f, 1.2f, 0xFFFFE080u);
        }
        c.Disc(cx, cy, 5.0f, kWhite, kGlow);
    });
    // The impact: an orange ring widening over eight frames.
    Strip(c, 32, 8, [&c](float cx, float cy, int f) {
        c.Ring(cx, cy, 5.0f + 1.3f * static_cast<float>(f), 3.0f, 0xFFFF9030u);
        c.Disc(cx, cy, 4.0f, 0xFFFFE0A0u, 0xFFFF6020u);
    });
    // The seeker: a red target mark whose brackets turn.
    Strip(c, 48, 8, [&c](float cx, float cy, int f) {
        c.Ring(cx, cy, 11.0f, 1.5f, kRed);
        for (int k = 0; k < 4; ++k) {
            const float a = kPi / 2.0f * static_cast<float>(k) + kPi / 16.0f * static_cast<float>(f);
            Stroke(c, cx + std::cos(a) * 7.0f, cy + std::sin(a) * 7.0f, cx + std::cos(a) * 14.0f,
                   cy + std::sin(a) * 14.0f, 1.0f, kRed);
        }
    });
    // The spinning shell: a violet disc with a slot that turns.
    Strip(c, 144, 8, [&c](float cx, float cy, int f) {
        c.Disc(cx, cy, 10.0f, 0xFFE0C0FFu, 0xFF7030C0u);
        const float a = kPi / 8.0f * static_cast<float>(f);
        Stroke(c, cx - std::cos(a) * 8.0f, cy - std::sin(a) * 8.0f, cx + std::cos(a) * 8.0f,
               cy + std::sin(a) * 8.0f, 1.5f, kWhite);
    });
    // The bubble, four wobbling frames, then four frames of its pop.
    Strip(c, 168, 4, [&c](float cx, float cy, int f) {
        c.Ring(cx, cy, 11.0f + static_cast<float>(f % 2), 2.0f, 0xC0A0E0FFu);
        const float a = kPi / 2.0f * static_cast<float>(f) + kPi * 1.25f;
        c.Disc(cx + std::cos(a) * 5.0f, cy + std::sin(a) * 5.0f, 3.0f, kWhite, kWhite);
    });
    Strip(c, 172, 4, [&c](float cx, float cy, int f) {
        const float r = 12.0f + 1.0f * static_cast<float>(f);
        for (int k = 0; k < 8; ++k) {
            const float a = kPi / 4.0f * static_cast<float>(k);
            c.Disc(cx + std::cos(a) * r, cy + std::sin(a) * r, 2.0f - 0.4f * static_cast<float>(f),
                   0xC0C0F0FFu, 0xC0C0F0FFu);
        }
    });
}

void PaintSlot26(Canvas& c) {
    // The time bomb: a round mine with a light that runs round its rim.
    Strip(c, 96, 8, [&c](float cx, float cy, int f) {
        c.Disc(cx, cy, 11.0f, 0xFF9098A8u, 0xFF303440u);
        c.Ring(cx, cy, 11.0f, 1.5f, kEdge);
        const float a = kPi / 4.0f * static_cast<float>(f);
        c.Disc(cx + std::cos(a) * 8.0f, cy + std::sin(a) * 8.0f, 2.5f, kWhite, kRed);
    });
    // The rocket: nose down, its flame growing at the top as it speeds up.
    Strip(c, 112, 8, [&c](float cx, float cy, int f) {
        c.Fill(static_cast<int>(cx) - 3, static_cast<int>(cy) - 8, static_cast<int>(cx) + 3,
               static_cast<int>(cy) + 8, 0xFFC8C0B0u);
        c.Disc(cx, cy + 9.0f, 3.0f, 0xFFFFC040u, 0xFFC06020u);
        c.Disc(cx, cy - 11.0f, 2.5f + 0.5f * static_cast<float>(f), kWhite, WithAlpha(0xFFFF6020u, 0));
    });
}

} // namespace

void PaintBoss1Sheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-boss1") {
        PaintMainSheet(canvas);
    } else if (stem == "a-boss1-2") {
        PaintPartsSheet(canvas);
    }
}

void PaintMissileCells(Canvas& canvas, int slot) {
    if (slot == 2) {
        PaintSlot2(canvas);
    } else if (slot == 23) {
        PaintSlot23(canvas);
    } else if (slot == 26) {
        PaintSlot26(canvas);
    }
}
