#include "FleetTargetSheets.h"

#include <cmath>

#include "Canvas.h"

namespace {

constexpr uint32_t kDark = 0xFF202428u, kWhite = 0xFFFFFFFFu;
// The enemy fleet is rust red, the friendly fleet sea blue: the two are told apart at a glance.
constexpr uint32_t kEnemyHull = 0xFF9C3828u, kEnemyDeck = 0xFFC86040u;
constexpr uint32_t kFriendHull = 0xFF3060B0u, kFriendDeck = 0xFF60A0E0u;

// A ship seen from above in a w x h cell, bow down: a long pointed hull with a superstructure and
// a wake that moves with `frame`.
void ShipHull(Canvas& c, int x, int y, int w, int h, uint32_t hull, int frame, bool burning) {
    c.Clear(x, y, x + w, y + h);
    const float cx = x + w / 2.0f;
    const float half = w * 0.3f;
    c.Polygon({{cx - half, y + 12.0f},
               {cx + half, y + 12.0f},
               {cx + half, y + h - 48.0f},
               {cx, y + h - 4.0f},
               {cx - half, y + h - 48.0f}},
              burning ? 0xFF403028u : hull);
    c.Outline(static_cast<int>(cx - half), y + 12, static_cast<int>(cx + half), y + h - 48, kDark, 2);
    for (int k = 0; k < 5; ++k) { // turrets along the hull
        const float ty = y + 40.0f + (h - 100.0f) * k / 4.0f;
        c.Disc(cx, ty, half * 0.45f, burning ? 0xFF302820u : 0xFFB0B4BCu, kDark);
    }
    if (burning) {
        for (int k = 0; k < 6; ++k) {
            const float fy = y + 30.0f + (h - 80.0f) * k / 5.0f;
            c.Disc(cx + (k % 2 == 0 ? -half * 0.4f : half * 0.4f), fy, half * 0.6f, 0xFFFFD040u, 0x00FF4000u);
        }
        return;
    }
    const int wake = 4 + 3 * (frame % 4);
    c.FillBlend(static_cast<int>(cx - half * 0.6f), y, static_cast<int>(cx + half * 0.6f), y + wake,
                0xA0E0F0FFu);
}

// A deck (flight deck with a hatch) in a w x h cell; `open` 0-3 opens the hatch, `wreck` greys it.
void Deck(Canvas& c, int x, int y, int w, int h, uint32_t colour, int open, bool wreck) {
    c.Clear(x, y, x + w, y + h);
    c.Fill(x + 6, y + 6, x + w - 6, y + h - 6, wreck ? 0xFF505050u : colour);
    c.Outline(x + 6, y + 6, x + w - 6, y + h - 6, kDark, 2);
    if (wreck) {
        c.Line(x + 8.0f, y + 10.0f, x + w - 8.0f, y + h - 10.0f, 0xFF202020u);
        c.Line(x + w - 8.0f, y + 12.0f, x + 10.0f, y + h - 14.0f, 0xFF202020u);
        return;
    }
    const int cx = x + w / 2, gap = 2 + 5 * open;
    c.Fill(cx - gap, y + h / 3, cx + gap, y + 2 * h / 3, 0xFF101010u);
    c.Fill(cx - 1, y + 10, cx + 1, y + h - 10, kWhite); // the deck's centre line
}

// The rotating carrier (128 px): a cross-shaped platform with lights that run round by frame; a
// wreck is a dark broken cross.
void Carrier(Canvas& c, int x, int y, int frame, bool wreck) {
    c.Clear(x, y, x + 128, y + 128);
    const uint32_t body = wreck ? 0xFF383430u : 0xFF7C8C70u;
    c.Fill(x + 48, y + 4, x + 80, y + 124, body);
    c.Fill(x + 4, y + 48, x + 124, y + 80, body);
    c.Disc(x + 64.0f, y + 64.0f, 30.0f, wreck ? 0xFF282420u : 0xFFA0B090u, kDark);
    if (wreck) {
        c.Line(x + 20.0f, y + 30.0f, x + 100.0f, y + 96.0f, 0xFF100C08u);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const float a = 1.5708f * static_cast<float>(k) + 0.39f * static_cast<float>(frame);
        c.Disc(x + 64.0f + std::cos(a) * 50.0f, y + 64.0f + std::sin(a) * 50.0f, 5.0f, 0xFFFF3020u,
               0xFFFF3020u);
    }
}

// The top of a carrier (192 px): a ring with three arms.
void Top(Canvas& c, int x, int y, bool wreck) {
    c.Clear(x, y, x + 192, y + 192);
    const float cx = x + 96.0f, cy = y + 96.0f;
    c.Ring(cx, cy, 70.0f, 10.0f, wreck ? 0xFF404040u : 0xFFE0C060u);
    for (int k = 0; k < 3; ++k) {
        const float a = 2.0944f * static_cast<float>(k);
        c.Line(cx, cy, cx + std::cos(a) * 80.0f, cy + std::sin(a) * 80.0f, wreck ? 0xFF303030u : 0xFFFFE090u);
    }
    c.Disc(cx, cy, 16.0f, wreck ? 0xFF303030u : 0xFFFFF0C0u, kDark);
}

// The hull fragments a burning ship throws (32 x 32 cells at (480, 352 + 32 r), r = 0..3): a torn
// plate in the hull's colour that also reads when only its left half (480-496) is drawn.
void HullFragments(Canvas& c, uint32_t hull) {
    for (int r = 0; r < 4; ++r) {
        const float x = 480.0f, y = 352.0f + 32.0f * static_cast<float>(r);
        c.Clear(480, 352 + 32 * r, 512, 384 + 32 * r);
        const float j = static_cast<float>(r) * 2.0f;
        c.Polygon({{x + 3.0f, y + 6.0f + j},
                   {x + 14.0f, y + 2.0f},
                   {x + 29.0f, y + 9.0f - j},
                   {x + 25.0f, y + 27.0f},
                   {x + 10.0f, y + 29.0f - j},
                   {x + 2.0f, y + 20.0f}},
                  hull);
        c.Line(x + 5.0f, y + 12.0f, x + 24.0f, y + 14.0f + j, kDark);
        c.Fill(480 + 6, 352 + 32 * r + 16, 480 + 12, 352 + 32 * r + 22, 0xFFFFB040u); // a glowing edge
    }
}

// The carrier's gun platform (128 px, nose down): a round deck on four outriggers with a gun
// cluster in the middle. Row 0 spins: the outriggers and their lights turn over four frames. Row
// 128 is the firing phase: the cluster's four muzzles glow brighter from frame 0 to the volley at 3.
void GunPlatform(Canvas& c, int x, int y, int frame, bool firing) {
    c.Clear(x, y, x + 128, y + 128);
    const float cx = x + 64.0f, cy = y + 64.0f;
    const float turn = firing ? 0.0f : 0.3927f * static_cast<float>(frame); // an eighth turn in four frames
    for (int k = 0; k < 4; ++k) {
        const float a = turn + 1.5708f * static_cast<float>(k) + 0.7854f;
        const float ex = cx + std::cos(a) * 54.0f, ey = cy + std::sin(a) * 54.0f;
        const float px = -std::sin(a) * 7.0f, py = std::cos(a) * 7.0f;
        c.Polygon({{cx + px, cy + py}, {ex + px, ey + py}, {ex - px, ey - py}, {cx - px, cy - py}},
                  0xFF5C6470u);
        c.Disc(ex, ey, 8.0f, 0xFF8C96A0u, kDark);
        c.Disc(ex, ey, 3.0f, firing ? 0xFF603020u : (k == frame ? 0xFFFF4020u : 0xFFFFD060u), kDark);
    }
    c.Disc(cx, cy, 36.0f, 0xFF9CA4ACu, 0xFF4C5460u);
    c.Ring(cx, cy, 36.0f, 2.0f, kDark);
    c.Ring(cx, cy, 24.0f, 1.5f, 0xFF3C4450u);
    const int glow = firing ? 60 + 65 * frame : 0;
    for (int k = 0; k < 4; ++k) { // the gun cluster: four barrels toward the nose
        const int bx = x + 47 + 10 * k;
        c.Fill(bx, y + 64, bx + 5, y + 104, kDark);
        if (firing) {
            c.Disc(bx + 2.5f, y + 106.0f, 3.0f + 1.5f * static_cast<float>(frame), Argb(255, 255, 240, 160),
                   Argb(glow, 255, 120, 32));
        }
    }
    c.Disc(cx, cy, 14.0f, 0xFFD8DCE0u, 0xFF707880u);
    c.Disc(cx, cy - 2.0f, 4.0f, firing && frame == 3 ? kWhite : 0xFF40C0FFu, kDark);
}

void PaintStage8(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        ShipHull(c, 128 * f, 0, 128, 352, kEnemyHull, f, false);
        Deck(c, 96 * f, 352, 96, 160, kEnemyDeck, f, false);
    }
    Deck(c, 384, 352, 96, 160, kEnemyDeck, 0, true);
    HullFragments(c, kEnemyHull);
}

void PaintMother(Canvas& c) {
    for (int f = 0; f < 4; ++f) {
        ShipHull(c, 128 * f, 0, 128, 320, kFriendHull, f, false);
        Deck(c, 64 * f, 320, 64, 192, kFriendDeck, f % 2, false);
    }
    Deck(c, 256, 320, 64, 192, kFriendDeck, 0, true);
    HullFragments(c, kFriendHull);
}

void PaintStage12(Canvas& c) {
    // The core: a dark ring that glows red while it holds the ship.
    c.Clear(384, 384, 512, 512);
    c.Ring(448.0f, 448.0f, 56.0f, 8.0f, 0xFF6080A0u);
    c.Disc(448.0f, 448.0f, 20.0f, 0xFF80C0FFu, 0xFF203040u);
    c.Clear(0, 256, 128, 384);
    c.Ring(64.0f, 320.0f, 56.0f, 10.0f, 0xFFFF3020u);
    c.Disc(64.0f, 320.0f, 28.0f, 0xFFFFC0A0u, 0x80FF2000u);
    // The arms: the shielded look (rows 448-480) steel, the open one (480-512) red.
    for (int f = 0; f < 8; ++f) {
        for (int row = 0; row < 2; ++row) {
            const int x = 32 * f, y = 448 + 32 * row;
            c.Clear(x, y, x + 32, y + 32);
            c.Fill(x + 4, y + 6, x + 28, y + 26, row == 0 ? 0xFF8C949Cu : 0xFFE04030u);
            c.Fill(x + 4 + (f % 4) * 5, y + 14, x + 9 + (f % 4) * 5, y + 18, kWhite);
        }
    }
    // The shields: a translucent arc that shimmers by frame.
    for (int f = 0; f < 4; ++f) {
        const int x = 128 * f;
        c.Clear(x, 0, x + 128, 128);
        c.Ring(x + 64.0f, 64.0f, 48.0f, 6.0f, Argb(170 + 20 * f, 80, 200, 255));
        c.Ring(x + 64.0f, 64.0f, 40.0f, 2.0f, Argb(120, 200, 240, 255));
    }
}

} // namespace

void PaintFleetTargetSheet(Canvas& c, const std::string& stem) {
    if (stem == "a-Stage8") {
        PaintStage8(c);
    } else if (stem == "a-mother1") {
        PaintMother(c);
    } else if (stem == "a-mother3") {
        // The final stage's mother ship, drawn as two long pictures.
        ShipHull(c, 0, 0, 256, 512, kFriendHull, 0, false);
        ShipHull(c, 320, 0, 192, 512, kFriendHull, 1, false);
    } else if (stem == "a-stage8_2") {
        ShipHull(c, 384, 0, 128, 352, kEnemyHull, 0, true);
    } else if (stem == "a-Stage9") {
        for (int f = 0; f < 4; ++f) {
            Carrier(c, 128 * f, 0, f, false);
            Carrier(c, 128 * f, 128, f, true);
        }
    } else if (stem == "a-Stage9_2") {
        for (int f = 0; f < 4; ++f) {
            GunPlatform(c, 128 * f, 0, f, false);
            GunPlatform(c, 128 * f, 128, f, true);
        }
        Top(c, 0, 320, false);
        Top(c, 192, 320, true);
    } else if (stem == "a-Stage12") {
        PaintStage12(c);
    }
}

void PaintFleetTargetCells(Canvas& c, int slot) {
    if (slot != 17) {
        return;
    }
    // The beams are drawn squeezed to a few pixels across and stretched far: a white glow that fades
    // toward the cell's sides, the warning ray (rows 384-448) thinner than the beam (448-512).
    for (int row = 0; row < 2; ++row) {
        const int top = 384 + 64 * row;
        c.Clear(448, top, 512, top + 64);
        const float reach = row == 0 ? 14.0f : 30.0f;
        for (int x = 448; x < 512; ++x) {
            const float d = std::fabs(static_cast<float>(x) + 0.5f - 480.0f);
            if (d >= reach) {
                continue;
            }
            const int a = static_cast<int>(255.0f * (1.0f - d / reach));
            c.Fill(x, top, x + 1, top + 64, Argb(a, 255, 255, 255));
        }
    }
}
