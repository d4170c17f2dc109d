#include "HangarSheets.h"

#include <cmath>
#include <vector>

#include "Canvas.h"

namespace {

// Sprites face down their cell: an entry's nose is the bottom edge.
constexpr uint32_t kDark = 0xFF2C3036u, kWhite = 0xFFFFFFFFu, kRed = 0xFFFF3020u, kAmber = 0xFFFFC040u;
constexpr uint32_t kScorch = 0xFF2A2420u, kRubble = 0xFF4A4038u;
constexpr float kPi = 3.14159265f;

// Soot blots, a crack and a few glowing embers over a wreck; the embers flicker with the frame.
void Wreckage(Canvas& c, int x, int y, int frame) {
    c.Disc(x + 20.0f, y + 22.0f, 11.0f, 0xFF181210u, 0x00181210u);
    c.Disc(x + 42.0f, y + 38.0f, 9.0f, 0xFF181210u, 0x00181210u);
    c.Line(x + 8.0f, y + 14.0f, x + 54.0f, y + 46.0f, 0xFF6A5848u);
    c.Line(x + 50.0f, y + 10.0f, x + 30.0f, y + 54.0f, 0xFF6A5848u);
    for (int k = 0; k < 3; ++k) {
        const bool lit = (k + frame) % 3 != 0;
        c.Disc(x + 16.0f + 14.0f * static_cast<float>(k), y + 30.0f + 6.0f * static_cast<float>(k % 2), 2.5f,
               lit ? 0xFFFF8020u : 0xFF802010u, 0x00FF4000u);
    }
}

// The leader's hangar: a long arched hall seen from above, its ribs across the roof, and at its nose
// two doors that slide apart over frames 4-7 to show the dark bay; a beacon on the roof blinks
// while it idles. Broken: a caved-in roof with its doors hanging open.
void LeaderHangar(Canvas& c, int x, int y, int frame, bool broken) {
    c.Clear(x, y, x + 64, y + 64);
    c.Fill(x + 2, y + 2, x + 62, y + 62, broken ? kRubble : 0xFF5C6450u); // the apron
    c.Outline(x + 2, y + 2, x + 62, y + 62, kDark, 1);
    const uint32_t roof = broken ? kScorch : 0xFF9AA4A8u;
    c.Fill(x + 8, y + 4, x + 56, y + 48, roof);
    for (int r = 0; r < 5; ++r) { // the roof's ribs, lighter toward the ridge
        const int ry = y + 8 + 9 * r;
        c.Fill(x + 8, ry, x + 56, ry + 2, broken ? 0xFF3A302Au : 0xFF6C767Au);
    }
    c.Fill(x + 30, y + 4, x + 34, y + 48, broken ? 0xFF3A302Au : 0xFFC8D0D4u); // the ridge
    c.Outline(x + 8, y + 4, x + 56, y + 48, kDark, 2);
    const int open = broken ? 16 : (frame >= 4 ? (frame - 3) * 5 : 0); // 5..20 px each side
    c.Fill(x + 10, y + 48, x + 54, y + 60, 0xFF0C0C0Cu);               // the bay
    const uint32_t door = broken ? 0xFF50443Au : 0xFFB8BCC0u;
    c.Fill(x + 10, y + 48, x + 32 - open, y + 60, door);
    c.Fill(x + 32 + open, y + 48, x + 54, y + 60, door);
    if (broken) {
        Wreckage(c, x, y, frame);
        return;
    }
    c.Fill(x + 31, y + 48, x + 33, y + 60, frame >= 4 ? 0xFF0C0C0Cu : kDark); // the doors' seam
    if (frame >= 4) { // the bay lights come on as it opens
        c.Fill(x + 30, y + 50, x + 34, y + 52 + 2 * (frame - 4), kAmber);
    }
    c.Disc(x + 32.0f, y + 14.0f, 3.5f, frame % 2 == 0 ? kRed : 0xFF601010u, kDark);
    c.Text(x + 14, y + 26, "L", kWhite);
    c.Text(x + 44, y + 26, "L", kWhite);
}

// The guarded battery: an octagonal armoured base with a gun turret whose barrel points at the nose;
// a light runs round the base over the eight-cell loop and the barrel kicks back on alternate cells.
// Broken: the base split and scorched, the turret knocked askew.
void Battery(Canvas& c, int x, int y, int frame, bool broken) {
    c.Clear(x, y, x + 64, y + 64);
    const float cx = x + 32.0f, cy = y + 30.0f;
    std::vector<Point2> base;
    for (int k = 0; k < 8; ++k) {
        const float a = kPi / 8.0f + static_cast<float>(k) * kPi / 4.0f;
        base.push_back({cx + std::cos(a) * 29.0f, cy + 2.0f + std::sin(a) * 29.0f});
    }
    c.Polygon(base, broken ? kRubble : 0xFF7C7868u);
    c.Ring(cx, cy + 2.0f, 22.0f, 2.0f, broken ? 0xFF30281Eu : 0xFF5A574Cu);
    if (broken) {
        c.Disc(cx + 3.0f, cy - 2.0f, 11.0f, 0xFF3C342Cu, kScorch);
        c.Line(cx + 3.0f, cy - 2.0f, cx + 18.0f, cy + 22.0f, 0xFF282420u);
        Wreckage(c, x, y, frame);
        return;
    }
    const float light = static_cast<float>(frame) * kPi / 4.0f;
    c.Disc(cx + std::cos(light) * 25.0f, cy + 2.0f + std::sin(light) * 25.0f, 2.5f, kRed, kDark);
    const int kick = frame % 2 == 0 ? 0 : 3;
    c.Fill(x + 27, y + 36, x + 31, y + 62 - kick, kDark); // twin barrels toward the nose
    c.Fill(x + 33, y + 36, x + 37, y + 62 - kick, kDark);
    c.Fill(x + 26, y + 58 - kick, x + 38, y + 61 - kick, 0xFF50545Au);
    c.Disc(cx, cy, 12.0f, 0xFFD0CCB8u, 0xFF6A6656u);
    c.Ring(cx, cy, 12.0f, 1.5f, kDark);
    c.Fill(x + 29, y + 22, x + 35, y + 28, frame % 4 == 0 ? kAmber : 0xFF8C7040u); // the sight
}

} // namespace

void PaintHangarSheet(Canvas& canvas, const std::string& stem) {
    const bool stage2 = stem == "a-stage2";
    if (!stage2 && stem != "a-Stage10") {
        return;
    }
    for (int f = 0; f < 8; ++f) {
        for (int broken = 0; broken < 2; ++broken) {
            if (stage2) {
                LeaderHangar(canvas, 64 * f, 64 * broken, f, broken == 1);
            } else {
                Battery(canvas, 64 * f, 64 * broken, f, broken == 1);
            }
        }
    }
}
