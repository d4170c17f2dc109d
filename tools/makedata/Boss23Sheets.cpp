/*
 * Paints the boss sheets chosen by archive stem (the two arms on "a-boss2-1", the core, turrets
 * and missile pods on "a-boss2-2", mounts and pods on "a-boss2-3", the chain on "a-boss3") and the
 * small turret cells of start-up slot 2. Each painter clears its own rectangle before drawing on
 * the Canvas. The rectangles the two entry points lay out do not overlap, so the order of calls
 * within a sheet does not change the result. Wreck paints the destroyed form of any part, sized to
 * the cell it fills.
 */
#include "Boss23Sheets.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kHull = 0xFF6C8A70u, kHullDark = 0xFF28382Cu, kEdge = 0xFF101810u, kGlow = 0xFFFFD040u,
                   kRed = 0xFFE03020u, kWhite = 0xFFFFFFFFu, kBurnt = 0xFF483C34u, kSoot = 0xFF1C1410u,
                   kChain = 0xFFB07848u, kChainDark = 0xFF4A2810u;

// Converts an int coordinate to the float form the Canvas disc and polygon calls take.
float F(int v) {
    return static_cast<float>(v);
}

// A cell-sized wreck: a scorched plate with holes.
void Wreck(Canvas& c, int x0, int y0, int w, int h, int seed) {
    c.Clear(x0, y0, x0 + w, y0 + h);
    // The plate is inset by an eighth of each side, so a 64 x 128 cell gets 8 px margins at the
    // sides and 16 px at top and bottom.
    c.Fill(x0 + w / 8, y0 + h / 8, x0 + w - w / 8, y0 + h - h / 8, kBurnt);
    c.Outline(x0 + w / 8, y0 + h / 8, x0 + w - w / 8, y0 + h - h / 8, kSoot, 2);
    // Three holes sit at fractions 0.3, 0.5 or 0.7 of the cell, picked by the seed: seed 0 gives
    // (0.3, 0.3), (0.5, 0.7) and (0.7, 0.5), while seed 1 gives (0.5, 0.5), (0.7, 0.3) and (0.3,
    // 0.7). The radius is a tenth of the shorter side, 6.4 px for a 64 x 128 cell.
    for (int k = 0; k < 3; ++k) {
        const float fx = F(x0) + F(w) * (0.3f + 0.2f * F((seed + k) % 3));
        const float fy = F(y0) + F(h) * (0.3f + 0.2f * F((seed + 2 * k) % 3));
        c.Disc(fx, fy, F(std::min(w, h)) / 10.0f, kSoot, 0x00000000u);
    }
}

// ---- a-boss2-1: the two arms, 512 x 256 each, pointing left (arm 2000) and right (2001) ----

void PaintArm(Canvas& c, int y0, bool left) {
    c.Clear(0, y0, 512, y0 + 256);
    const int cy = y0 + 128;
    c.Fill(16, cy - 40, 496, cy + 40, kHull);
    c.Outline(16, cy - 40, 496, cy + 40, kEdge, 3);
    // Ribs every 64 px from x 48, seven in all (48 to 432), each standing 16 px above and below
    // the 80 px beam.
    for (int x = 48; x < 480; x += 64) {
        c.Fill(x, cy - 56, x + 24, cy + 56, kHullDark);
    }
    // The tip that points away from the core glows.
    const float tip = left ? 24.0f : 488.0f;
    c.Disc(tip, F(cy), 28.0f, kGlow, 0xFF806010u);
}

// ---- a-boss2-2: the core, the aimed turrets, the missile pods ----

void PaintCore(Canvas& c) {
    // The core fills the left 320 x 512 of the sheet; the turrets, pods and wrecks share the 192
    // px column to its right.
    c.Clear(0, 0, 320, 512);
    c.Polygon({{160.0f, 8.0f}, {304.0f, 180.0f}, {280.0f, 500.0f}, {40.0f, 500.0f}, {16.0f, 180.0f}}, kHull);
    c.Fill(120, 60, 200, 460, kHullDark);
    c.Disc(160.0f, 360.0f, 56.0f, 0xFFFF8060u, kRed); // the box 100 px behind the centre
    c.Ring(160.0f, 360.0f, 56.0f, 3.0f, kEdge);
    c.Disc(160.0f, 120.0f, 30.0f, 0xFF80E0FFu, 0xFF2060A0u);
}

// A 64 x 128 turret. The dark band across the barrel steps down 8 px a frame (y 12, 20, 28 for
// frames 0 to 2), and charging swaps the small red centre for a larger white one.
void PaintTurret(Canvas& c, int x0, int y0, int frame, bool charging) {
    c.Clear(x0, y0, x0 + 64, y0 + 128);
    c.Disc(F(x0) + 32.0f, F(y0) + 80.0f, 28.0f, 0xFFB8C8B8u, kHullDark);
    c.Fill(x0 + 26, y0 + 8, x0 + 38, y0 + 80, kHull);
    c.Outline(x0 + 26, y0 + 8, x0 + 38, y0 + 80, kEdge, 2);
    c.Fill(x0 + 24, y0 + 12 + 8 * frame, x0 + 40, y0 + 16 + 8 * frame, kHullDark);
    c.Disc(F(x0) + 32.0f, F(y0) + 80.0f, charging ? 12.0f : 7.0f, charging ? kWhite : kRed, 0xFF601010u);
}

void PaintMissilePod(Canvas& c, int x0, int frame) {
    c.Clear(x0, 256, x0 + 64, 384);
    c.Fill(x0 + 8, 264, x0 + 56, 376, kHull);
    c.Outline(x0 + 8, 264, x0 + 56, 376, kEdge, 2);
    for (int k = 0; k < 4; ++k) {
        // Lit hatches alternate down the pod and swap places between frames 0 and 1, so the two
        // frames blink against each other.
        const uint32_t hatch = (k + frame) % 2 == 0 ? kRed : kHullDark;
        c.Disc(F(x0) + 32.0f, 284.0f + 26.0f * F(k), 8.0f, hatch, kEdge);
    }
}

// ---- a-boss2-3: mounts and their wrecks, drive pods, charge pods ----

void PaintMount(Canvas& c) {
    c.Clear(0, 256, 192, 512);
    c.Fill(16, 272, 176, 496, kHull);
    c.Outline(16, 272, 176, 496, kEdge, 3);
    c.Disc(96.0f, 384.0f, 40.0f, 0xFF9CB09Cu, kHullDark); // the turret's seat
    for (int f = 0; f < 2; ++f) {
        Wreck(c, 192 * f, 0, 192, 256, f);
    }
}

void PaintPod(Canvas& c, int y0, int frame, bool charge, bool wrecked) {
    // The four frames of one pod kind fill a 2 x 2 block of 64 px cells in the sheet's right-hand
    // 128 px, starting at row y0; frame 3, for instance, lands at (448, y0 + 64).
    const int x0 = 384 + 64 * (frame % 2), top = y0 + 64 * (frame / 2);
    if (wrecked) {
        Wreck(c, x0, top, 64, 64, frame);
        return;
    }
    c.Clear(x0, top, x0 + 64, top + 64);
    c.Disc(F(x0) + 32.0f, F(top) + 32.0f, 26.0f, kHull, kHullDark);
    c.Ring(F(x0) + 32.0f, F(top) + 32.0f, 26.0f, 2.0f, kEdge);
    // The light orbits a quarter turn per frame, 14 px from the centre.
    const float a = kPi / 2.0f * F(frame);
    const uint32_t light = charge ? 0xFF80E0FFu : 0xFFFF9030u;
    c.Disc(F(x0) + 32.0f + 14.0f * std::cos(a), F(top) + 32.0f + 14.0f * std::sin(a), 7.0f, light, kEdge);
}

// ---- a-boss3: the chain ----

void PaintHead(Canvas& c, int x0, int y0, int frame, bool firing) {
    c.Clear(x0, y0, x0 + 128, y0 + 128);
    const float cx = F(x0) + 64.0f, cy = F(y0) + 64.0f;
    c.Disc(cx, cy, 54.0f, kChain, kChainDark);
    c.Ring(cx, cy, 54.0f, 3.0f, kEdge);
    // Jaws at the top of the cell open and close.
    const float open = 6.0f + 4.0f * F(frame);
    c.Polygon({{cx - open, F(y0) + 6.0f}, {cx - 22.0f, cy}, {cx - open - 20.0f, F(y0) + 14.0f}}, kEdge);
    c.Polygon({{cx + open, F(y0) + 6.0f}, {cx + 22.0f, cy}, {cx + open + 20.0f, F(y0) + 14.0f}}, kEdge);
    // Firing doubles the mouth glow to 24 px and turns it white.
    c.Disc(cx, cy - 8.0f, firing ? 24.0f : 12.0f, firing ? kWhite : kGlow, kRed);
}

void PaintSegment(Canvas& c, int frame) {
    // Eight frames tile a 4 x 2 grid of 128 px cells over the sheet's top 256 rows; frame 5 sits
    // at (128, 128).
    const int x0 = 128 * (frame % 4), y0 = 128 * (frame / 4);
    c.Clear(x0, y0, x0 + 128, y0 + 128);
    const float cx = F(x0) + 64.0f, cy = F(y0) + 64.0f;
    c.Disc(cx, cy, 44.0f, kChain, kChainDark);
    c.Ring(cx, cy, 44.0f, 2.0f, kEdge);
    // The four studs turn an eighth of a turn per frame.
    const float a = kPi / 4.0f * F(frame);
    for (int k = 0; k < 4; ++k) {
        const float b = a + kPi / 2.0f * F(k);
        c.Disc(cx + 30.0f * std::cos(b), cy + 30.0f * std::sin(b), 6.0f, kGlow, kChainDark);
    }
}

void PaintTail(Canvas& c) {
    c.Clear(128, 256, 256, 384);
    c.Polygon({{192.0f, 372.0f}, {150.0f, 270.0f}, {234.0f, 270.0f}}, kChain);
    c.Disc(192.0f, 290.0f, 24.0f, kChain, kChainDark);
    c.Disc(192.0f, 300.0f, 8.0f, kRed, kEdge);
}

// ---- slot 2: the small turrets (frames 0..3) and their wrecks ----

void PaintSmallTurret(Canvas& c, int frame, bool wrecked) {
    // Live turrets take 32 px cells from x 256 and wrecks from x 384, four each, on the row at y
    // 416.
    const int x0 = (wrecked ? 384 : 256) + 32 * frame;
    if (wrecked) {
        Wreck(c, x0, 416, 32, 32, frame);
        return;
    }
    c.Clear(x0, 416, x0 + 32, 448);
    c.Disc(F(x0) + 16.0f, 436.0f, 10.0f, 0xFFC0C8D0u, 0xFF404850u);
    // The barrel's top edge moves down 1 px per frame, shortening it from 16 to 13 px.
    c.Fill(x0 + 14, 418 + frame, x0 + 18, 434, 0xFF404850u);
    c.Disc(F(x0) + 16.0f, 436.0f, 3.0f, kRed, kRed);
}

} // namespace

// Unknown stems paint nothing. The arm painted at y 256 points left and the one at y 0 points
// right.
void PaintBoss23Sheet(Canvas& c, const std::string& stem) {
    if (stem == "a-boss2-1") {
        PaintArm(c, 256, true);
        PaintArm(c, 0, false);
    } else if (stem == "a-boss2-2") {
        PaintCore(c);
        for (int f = 0; f < 3; ++f) {
            PaintTurret(c, 320 + 64 * f, 0, f, false);
            PaintTurret(c, 320 + 64 * f, 128, f, true);
            Wreck(c, 320 + 64 * f, 384, 64, 128, f);
        }
        PaintMissilePod(c, 320, 0);
        PaintMissilePod(c, 384, 1);
        Wreck(c, 448, 256, 64, 128, 1);
    } else if (stem == "a-boss2-3") {
        PaintMount(c);
        for (int f = 0; f < 4; ++f) {
            PaintPod(c, 0, f, false, false);
            PaintPod(c, 128, f, false, true);
            PaintPod(c, 256, f, true, false);
            PaintPod(c, 384, f, true, true);
        }
    } else if (stem == "a-boss3") {
        // Four idle heads fill the bottom row; the row at y 256 holds a wreck, the tail, the
        // firing head and a second wreck.
        for (int f = 0; f < 4; ++f) {
            PaintHead(c, 128 * f, 384, f, false);
        }
        PaintHead(c, 256, 256, 0, true);
        for (int f = 0; f < 8; ++f) {
            PaintSegment(c, f);
        }
        Wreck(c, 0, 256, 128, 128, 0);
        PaintTail(c);
        Wreck(c, 384, 256, 128, 128, 2);
    }
}

// Only slot 2 carries these cells; every other slot is left untouched.
void PaintSmallTurretCells(Canvas& c, int slot) {
    if (slot != 2) {
        return;
    }
    for (int f = 0; f < 4; ++f) {
        PaintSmallTurret(c, f, false);
        PaintSmallTurret(c, f, true);
    }
}
