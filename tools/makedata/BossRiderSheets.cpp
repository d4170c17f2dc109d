#include "BossRiderSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

// Sprites face down the sheet.
constexpr uint32_t kDark = 0xFF282C30u, kWhite = 0xFFFFFFFFu, kRed = 0xFFE03030u;
constexpr uint32_t kEmber = 0xFFFF8020u;
constexpr float kPi = 3.14159265f;

int CellX(int n) {
    return (n % 16) * 32;
}
int CellY(int n) {
    return (n / 16) * 32;
}

// The gun pod, 32 x 64: a live pod is a grey capsule with a twin barrel and a green lamp that
// blinks by frame; a wreck is a blackened, torn shell with embers.
void GunPod(Canvas& c, int x, int frame, bool wreck) {
    const int y = 288;
    c.Clear(x, y, x + 32, y + 64);
    const float cx = x + 16.0f;
    if (wreck) {
        c.Polygon({{x + 6.0f, y + 10.0f},
                   {x + 20.0f, y + 4.0f},
                   {x + 27.0f, y + 22.0f},
                   {x + 24.0f, y + 50.0f},
                   {x + 10.0f, y + 56.0f},
                   {x + 4.0f, y + 36.0f}},
                  0xFF3A3430u);
        c.Line(x + 8.0f, y + 20.0f, x + 22.0f, y + 44.0f, kDark);
        c.Disc(cx - 3.0f + 2.0f * static_cast<float>(frame), y + 30.0f, 3.0f, kEmber, WithAlpha(kRed, 128));
        return;
    }
    c.Fill(x + 11, y + 40, x + 14, y + 63, kDark);
    c.Fill(x + 18, y + 40, x + 21, y + 63, kDark);
    c.Disc(cx, y + 26.0f, 13.0f, 0xFFB8C0C8u, 0xFF606870u);
    c.Outline(x + 6, y + 10, x + 26, y + 42, 0xFF404850u);
    c.Disc(cx, y + 22.0f, 4.0f, frame % 2 == 0 ? 0xFF60FF60u : 0xFF208020u, kDark);
}

// A hatch, 32 x 32: closed (frame 0) to open (frame 3); the wreck is a scorched plate.
void Hatch(Canvas& c, int x, int y, int frame, uint32_t plate, bool wreck) {
    c.Clear(x, y, x + 32, y + 32);
    if (wreck) {
        c.Fill(x + 3, y + 3, x + 29, y + 29, 0xFF403830u);
        c.Line(x + 4.0f, y + 6.0f, x + 27.0f, y + 26.0f, kDark);
        c.Disc(x + 10.0f + 4.0f * static_cast<float>(frame), y + 18.0f, 2.5f, kEmber, kRed);
        return;
    }
    c.Fill(x + 2, y + 2, x + 30, y + 30, plate);
    c.Outline(x + 2, y + 2, x + 30, y + 30, kDark);
    const int open = 3 * frame; // the two leaves slide apart
    c.Fill(x + 13 - open, y + 6, x + 19 + open, y + 26, kDark);
    if (frame == 3) {
        c.Disc(x + 16.0f, y + 16.0f, 4.0f, 0xFFFFE060u, kRed);
    }
}

// An armour plate: a bevelled slab that dims and brightens (the tint does the rest).
void Plate(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    const uint32_t face = Mix(0xFFD8D8E0u, 0xFF9098A8u, static_cast<float>(frame) / 8.0f);
    c.Fill(x + 2, y + 4, x + 30, y + 28, face);
    c.Outline(x + 2, y + 4, x + 30, y + 28, 0xFF505868u, 2);
    c.Fill(x + 14, y + 8, x + 18, y + 24, Mix(face, kDark, 0.4f));
}

// The launcher: a box with two tubes, the lamp walking along them.
void Launcher(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 4, y + 4, x + 28, y + 28, 0xFF708060u);
    c.Outline(x + 4, y + 4, x + 28, y + 28, kDark);
    c.Disc(x + 11.0f, y + 16.0f, 5.0f, kDark, 0xFF404030u);
    c.Disc(x + 21.0f, y + 16.0f, 5.0f, kDark, 0xFF404030u);
    c.Disc(x + 6.0f + 2.5f * static_cast<float>(frame), y + 26.0f, 1.5f, 0xFFFFD040u, 0xFFFFD040u);
}

// The last boss's small creature: a jelly with a beating heart.
void SmallCreature(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    const float beat = 1.0f + 0.15f * std::sin(static_cast<float>(frame) * kPi / 4.0f);
    c.Disc(x + 16.0f, y + 14.0f, 11.0f * beat, 0xFFE0A0F0u, 0xFF8040A0u);
    for (int k = 0; k < 4; ++k) {
        const float lx = x + 8.0f + 5.0f * static_cast<float>(k);
        c.Line(lx, y + 22.0f, lx + static_cast<float>((frame + k) % 3 - 1), y + 31.0f, 0xFFA060C0u);
    }
    c.Disc(x + 16.0f, y + 14.0f, 3.0f * beat, kRed, 0xFF800020u);
}

// The charged orb's eight 32-px frames: a light ball with a turning spark.
void SmallOrb(Canvas& c, int frame) {
    const int x = 32 * frame, y = 256;
    c.Clear(x, y, x + 32, y + 32);
    c.Disc(x + 16.0f, y + 16.0f, 13.0f, kWhite, WithAlpha(0xFFE0E0E0u, 64));
    const float a = static_cast<float>(frame) * kPi / 4.0f;
    c.Disc(x + 16.0f + std::cos(a) * 8.0f, y + 16.0f + std::sin(a) * 8.0f, 3.0f, kWhite, kWhite);
}

// The big orb frames (128 px, four across at y 64): a white glow with a turning rim; the entries
// tint it.
void BigOrb(Canvas& c, int frame) {
    const int x = 128 * frame, y = 64;
    c.Clear(x, y, x + 128, y + 128);
    c.Disc(x + 64.0f, y + 64.0f, 60.0f, WithAlpha(kWhite, 96), WithAlpha(kWhite, 0));
    c.Disc(x + 64.0f, y + 64.0f, 36.0f, kWhite, WithAlpha(0xFFE8E8E8u, 160));
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * kPi / 3.0f + static_cast<float>(frame) * kPi / 12.0f;
        c.Disc(x + 64.0f + std::cos(a) * 46.0f, y + 64.0f + std::sin(a) * 46.0f, 5.0f, kWhite,
               WithAlpha(kWhite, 64));
    }
}

// The ring satellite: a spiked sphere whose spikes turn by frame.
void Satellite(Canvas& c, int n, int frame) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    const float cx = x + 16.0f, cy = y + 16.0f;
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * kPi / 2.0f + static_cast<float>(frame) * kPi / 16.0f;
        c.Line(cx, cy, cx + std::cos(a) * 15.0f, cy + std::sin(a) * 15.0f, 0xFFFFC040u);
    }
    c.Disc(cx, cy, 9.0f, 0xFFFFE8A0u, 0xFFC08020u);
}

// A wall block: a stone with its outer edges thickened where it lies on the wall's rim (corners
// and edges by the block's place), and a seam that glows by frame.
void WallBlock(Canvas& c, int n, int frame, bool top, bool bottom, bool left, bool right) {
    const int x = CellX(n), y = CellY(n);
    c.Clear(x, y, x + 32, y + 32);
    c.Fill(x + 1, y + 1, x + 31, y + 31, 0xFF8C8070u);
    c.Outline(x + 1, y + 1, x + 31, y + 31, 0xFF4C4438u);
    const uint32_t rim = 0xFF30A0E0u;
    if (top) {
        c.Fill(x, y, x + 32, y + 5, rim);
    }
    if (bottom) {
        c.Fill(x, y + 27, x + 32, y + 32, rim);
    }
    if (left) {
        c.Fill(x, y, x + 5, y + 32, rim);
    }
    if (right) {
        c.Fill(x + 27, y, x + 32, y + 32, rim);
    }
    const uint32_t seam = Mix(0xFF4C4438u, 0xFFFF6020u, static_cast<float>(frame % 4) / 3.0f);
    c.Line(x + 8.0f, y + 16.0f, x + 24.0f, y + 16.0f, seam);
}

void PaintWallBlocks(Canvas& c) {
    // By first cell: inner, corners (top left, top right), left and right columns, bottom corners,
    // top and bottom rows.
    const struct {
        int base;
        bool top, bottom, left, right;
    } looks[] = {
        {16, false, false, false, false}, {32, true, false, true, false},  {40, true, false, false, true},
        {48, false, false, true, false},  {56, false, false, false, true}, {64, false, true, true, false},
        {72, false, true, false, true},   {80, true, false, false, false}, {88, false, true, false, false}};
    for (const auto& l : looks) {
        for (int f = 0; f < 8; ++f) {
            WallBlock(c, l.base + f, f, l.top, l.bottom, l.left, l.right);
        }
    }
}

} // namespace

void PaintBossRiderCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 2:
        for (int f = 0; f < 4; ++f) {
            GunPod(canvas, 256 + 32 * f, f, false);
            GunPod(canvas, 384 + 32 * f, f, true);
            Hatch(canvas, 32 * f, 352, f, 0xFF909CA8u, false);
            Hatch(canvas, 128 + 32 * f, 352, f, 0xFF909CA8u, true);
            Hatch(canvas, 32 * f, 384, f, 0xFFA89070u, false);
            Hatch(canvas, 128 + 32 * f, 384, f, 0xFFA89070u, true);
        }
        break;
    case 20:
        for (int f = 0; f < 4; ++f) {
            BigOrb(canvas, f);
        }
        break;
    case 23:
        for (int f = 0; f < 8; ++f) {
            Plate(canvas, 96 + f, f);
            Launcher(canvas, 184 + f, f);
        }
        break;
    case 26:
        for (int f = 0; f < 8; ++f) {
            SmallCreature(canvas, 144 + f, f);
            SmallOrb(canvas, f);
        }
        break;
    default:
        break;
    }
}

void PaintBossRiderSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-boss8-1") {
        for (int f = 0; f < 8; ++f) {
            Satellite(canvas, 8 + f, f);
        }
    } else if (stem == "a-boss9-1") {
        PaintWallBlocks(canvas);
    }
}
