/*
 * Paints the fifth-stage fortress sheets with Canvas fills, discs, polygons and lines, each part
 * confined to a fixed pixel cell that its painter clears first. PaintBoss4Sheet picks the painters
 * by archive stem, and PaintBoss4Cells adds one cell to the slot 21 start-up sheet; any other stem
 * or slot leaves the canvas untouched. Block and Wreck are shared: an intact plated part and a
 * scorched one of the same footprint.
 */
#include "Boss4Sheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr uint32_t kPaint = 0xFF7C8898u, kPaintDark = 0xFF3C4658u, kEdge = 0xFF141820u, kDeck = 0xFF5A6474u,
                   kGlass = 0xFF60D0FFu, kLamp = 0xFFFFD040u, kRed = 0xFFE03020u, kBurnt = 0xFF4A3C34u,
                   kSoot = 0xFF1C1410u, kMuzzle = 0xFF202020u;

float F(int v) {
    return static_cast<float>(v);
}

// A plated block with panel lines and an outline.
void Block(Canvas& c, int x0, int y0, int x1, int y1, uint32_t fill) {
    c.Fill(x0, y0, x1, y1, fill);
    // Panel lines run every 32 px from y0 + 32 and stop 8 px short of the bottom, so Block(16, 8,
    // 240, 376) gets 11 lines, at y 40 to 360. The outline comes after them so it sits over the
    // line ends.
    for (int y = y0 + 32; y < y1 - 8; y += 32) {
        c.Fill(x0 + 4, y, x1 - 4, y + 2, kPaintDark);
    }
    c.Outline(x0, y0, x1, y1, kEdge, 3);
}

// A burnt-out piece of the same size: scorched plates with holes.
void Wreck(Canvas& c, int x0, int y0, int x1, int y1) {
    c.Clear(x0, y0, x1, y1);
    c.Fill(x0 + 6, y0 + 6, x1 - 6, y1 - 6, kBurnt);
    c.Outline(x0 + 6, y0 + 6, x1 - 6, y1 - 6, kSoot, 2);
    const int w = x1 - x0, h = y1 - y0;
    // There are four holes. Their x is at 0.3, 0.43, 0.56 and again 0.3 of the width (k % 3), and
    // their y steps from 0.2 to 0.8 of the height. The radius is a sixth of the shorter side,
    // which is 16 px on the 96 x 512 arm.
    for (int k = 0; k < 4; ++k) {
        c.Disc(F(x0) + F(w) * (0.3f + 0.13f * F(k % 3)), F(y0) + F(h) * (0.2f + 0.2f * F(k)),
               F(w < h ? w : h) / 6.0f, kSoot, 0x00000000u);
    }
}

// ---- a-boss4-1: the hull over the centre, the missile arms ----

void PaintHull(Canvas& c) {
    // The hull's cell spans x 96-416, which leaves exactly the 96 px strips at 0 and 416 for the
    // two arm cells.
    c.Clear(96, 0, 416, 512);
    c.Polygon({{256.0f, 4.0f}, {404.0f, 120.0f}, {404.0f, 500.0f}, {108.0f, 500.0f}, {108.0f, 120.0f}},
              kPaint);
    c.Fill(200, 60, 312, 480, kPaintDark);
    for (int y = 140; y < 480; y += 48) {
        c.Fill(120, y, 392, y + 3, kEdge);
    }
    c.Disc(256.0f, 96.0f, 34.0f, kGlass, 0xFF205080u); // the bridge
    c.Outline(108, 120, 404, 500, kEdge, 3);
}

// Each arm cell is 96 x 512 at x0; PaintBoss4Sheet puts the intact arm at 0 and its wreck at 416.
void PaintArm(Canvas& c, int x0, bool wreck) {
    if (wreck) {
        Wreck(c, x0, 0, x0 + 96, 512);
        return;
    }
    c.Clear(x0, 0, x0 + 96, 512);
    Block(c, x0 + 20, 24, x0 + 76, 500, kPaint);
    for (int k = 0; k < 6; ++k) {
        c.Disc(F(x0) + 48.0f, 64.0f + 72.0f * F(k), 12.0f, kRed, kMuzzle); // missile tubes
    }
}

// ---- a-boss4-2: the hangar bays ----

void PaintBay(Canvas& c) {
    c.Clear(0, 0, 256, 512);
    Block(c, 16, 8, 240, 376, kPaint);       // the long bays show these rows only
    Block(c, 40, 376, 216, 504, kPaintDark); // the tail of the short bays
    for (int y = 40; y < 360; y += 64) {
        c.Fill(56, y, 200, y + 36, kDeck); // hangar doors
        c.Outline(56, y, 200, y + 36, kEdge, 2);
    }
}

void PaintRearBay(Canvas& c) {
    c.Clear(256, 0, 512, 448);
    Block(c, 280, 12, 488, 436, kPaint);
    c.Fill(344, 40, 424, 420, kPaintDark);
    for (int k = 0; k < 3; ++k) {
        c.Disc(384.0f, 100.0f + 120.0f * F(k), 22.0f, kLamp, 0xFF806010u); // exhausts
    }
}

// ---- a-boss4-3: spars and gun blocks ----

void PaintSpar(Canvas& c, int x0) {
    c.Clear(x0, 0, x0 + 96, 512);
    c.Fill(x0 + 36, 0, x0 + 60, 512, kPaint);
    for (int y = 16; y < 512; y += 48) {
        c.Line(F(x0) + 36.0f, F(y), F(x0) + 60.0f, F(y) + 24.0f, kPaintDark);
        c.Line(F(x0) + 60.0f, F(y), F(x0) + 36.0f, F(y) + 24.0f, kPaintDark);
    }
    c.Outline(x0 + 36, 0, x0 + 60, 512, kEdge, 2);
}

void PaintGunBlock(Canvas& c) {
    c.Clear(192, 0, 512, 512);
    Block(c, 208, 16, 496, 496, kPaint);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            // This makes a 3 x 5 grid of muzzles 96 px apart, from (256, 64) to (448, 448).
            c.Disc(256.0f + 96.0f * F(col), 64.0f + 96.0f * F(row), 20.0f, kPaintDark, kMuzzle);
        }
    }
}

// ---- a-boss4-4: rotor, plates, side cannons, turret decks ----

void PaintRotor(Canvas& c, int frame) {
    const int x0 = 128 * frame;
    c.Clear(x0, 0, x0 + 128, 128);
    c.Disc(F(x0) + 64.0f, 64.0f, 58.0f, 0x40FFFFFFu, 0x10FFFFFFu);
    // Each frame turns the blades 0.39 rad further, and the four blades sit 1.5708 rad apart;
    // frame 3 is at 1.17 rad.
    const float a = 0.39f * F(frame);
    for (int k = 0; k < 4; ++k) {
        const float t = a + 1.5708f * F(k);
        c.Line(F(x0) + 64.0f, 64.0f, F(x0) + 64.0f + 56.0f * std::cos(t), 64.0f + 56.0f * std::sin(t), kEdge);
    }
    c.Disc(F(x0) + 64.0f, 64.0f, 12.0f, kPaint, kPaintDark);
}

void PaintPlate(Canvas& c) {
    c.Clear(0, 128, 256, 384);
    c.Polygon({{8.0f, 256.0f}, {128.0f, 136.0f}, {248.0f, 256.0f}, {128.0f, 376.0f}}, kPaint);
    c.Disc(128.0f, 256.0f, 30.0f, kPaintDark, kEdge);
}

// The side cannons share the y 128-384 band with the plate. The damaged cannon keeps a dark block
// painted over its wreck.
void PaintSideCannon(Canvas& c, int x0, bool damaged) {
    if (damaged) {
        Wreck(c, x0, 128, x0 + 128, 384);
        c.Fill(x0 + 20, 200, x0 + 108, 312, kPaintDark);
        return;
    }
    c.Clear(x0, 128, x0 + 128, 384);
    Block(c, x0 + 24, 140, x0 + 104, 372, kPaint);
    // There are three barrels, at y 202, 250 and 298, each spanning nearly the full 128 px cell.
    for (int k = -1; k <= 1; ++k) {
        c.Fill(x0 + 4, 250 + 48 * k, x0 + 124, 262 + 48 * k, kMuzzle); // the barrels both ways
    }
}

// The intact deck fills the left half of the bottom row and its wreck the right half, so one call
// of each covers y 384-512.
void PaintDeck(Canvas& c, bool wreck) {
    if (wreck) {
        Wreck(c, 256, 384, 512, 512);
        return;
    }
    c.Clear(0, 384, 256, 512);
    Block(c, 8, 400, 248, 496, kDeck);
    c.Disc(40.0f, 448.0f, 14.0f, kLamp, 0xFF806010u);
    c.Disc(216.0f, 448.0f, 14.0f, kLamp, 0xFF806010u);
}

// ---- a-Stage4: hatch and lamps, their wreck, the gun, the weak point ----

void PaintHatch(Canvas& c, int frame, bool wreck) {
    // Intact hatches take the top row and their wrecks the row below, one 128 px column per frame.
    const int x0 = 128 * frame, y0 = wreck ? 128 : 0;
    if (wreck) {
        Wreck(c, x0, y0, x0 + 128, y0 + 128);
        return;
    }
    c.Clear(x0, y0, x0 + 128, y0 + 128);
    Block(c, x0 + 12, y0 + 12, x0 + 116, y0 + 116, kPaint);
    const uint32_t lamp = frame % 2 == 0 ? kLamp : kRed;
    c.Disc(F(x0) + 24.0f, F(y0) + 24.0f, 8.0f, lamp, kEdge);
    c.Disc(F(x0) + 104.0f, F(y0) + 24.0f, 8.0f, lamp, kEdge);
    // The dark slot grows 4 px each way per frame: 16 px tall at frame 0, 40 px at frame 3.
    c.Fill(x0 + 32, y0 + 56 - 4 * frame, x0 + 96, y0 + 72 + 4 * frame, kPaintDark);
}

void PaintGun(Canvas& c, int frame) {
    const int x0 = 128 * frame;
    c.Clear(x0, 256, x0 + 128, 384);
    c.Disc(F(x0) + 64.0f, 320.0f, 44.0f, kPaint, kPaintDark);
    // The barrel's top edge drops 4 px per frame, which shortens it. The ring drawn afterwards
    // crosses the barrel where it leaves the body.
    c.Fill(x0 + 56, 260 + 4 * frame, x0 + 72, 320, kMuzzle);
    c.Ring(F(x0) + 64.0f, 320.0f, 44.0f, 3.0f, kEdge);
}

void PaintWeakPoint(Canvas& c, int frame) {
    const int x0 = 128 * frame;
    c.Clear(x0, 384, x0 + 128, 512);
    const uint32_t core = frame % 2 == 0 ? 0xFFFF6040u : 0xFFFFC080u;
    // The core shrinks 3 px per frame (52, 49, 46, 43) and alternates between two oranges, while
    // the outer ring stays at radius 56.
    c.Disc(F(x0) + 64.0f, 448.0f, 52.0f - 3.0f * F(frame), core, kRed);
    c.Ring(F(x0) + 64.0f, 448.0f, 56.0f, 4.0f, kEdge);
}

} // namespace

void PaintBoss4Sheet(Canvas& c, const std::string& stem) {
    if (stem == "a-boss4-1") {
        PaintHull(c);
        PaintArm(c, 0, false);
        PaintArm(c, 416, true);
    } else if (stem == "a-boss4-2") {
        PaintBay(c);
        PaintRearBay(c);
    } else if (stem == "a-boss4-3") {
        PaintSpar(c, 0);
        PaintSpar(c, 96);
        PaintGunBlock(c);
    } else if (stem == "a-boss4-4") {
        for (int f = 0; f < 4; ++f) {
            PaintRotor(c, f);
        }
        PaintPlate(c);
        PaintSideCannon(c, 256, false);
        PaintSideCannon(c, 384, true);
        PaintDeck(c, false);
        PaintDeck(c, true);
    } else if (stem == "a-Stage4") {
        // The four a-Stage4 rows lie at y 0, 128, 256 and 384, so painting one frame of each row
        // per pass causes no overlap.
        for (int f = 0; f < 4; ++f) {
            PaintHatch(c, f, false);
            PaintHatch(c, f, true);
            PaintGun(c, f);
            PaintWeakPoint(c, f);
        }
    }
}

void PaintBoss4Cells(Canvas& c, int slot) {
    if (slot != 21) {
        return;
    }
    // The beacon: a green lamp whose light the draw tints.
    c.Clear(272, 128, 400, 256);
    // Both discs are white so that the tint alone sets the lamp's colour. The outer disc has a
    // transparent-white second colour.
    c.Disc(336.0f, 192.0f, 60.0f, 0xFFFFFFFFu, 0x00FFFFFFu);
    c.Disc(336.0f, 192.0f, 20.0f, 0xFFFFFFFFu, 0xFFC0C0C0u);
}
