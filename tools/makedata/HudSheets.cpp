#include "HudSheets.h"

#include <vector>

#include "Canvas.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Slot 0: three 32 x 32 edge-arrow cells at (32 * frame, 352), white (the radar tints them) and
// pointing down (rotation 0 points down; the radar turns them toward the blip), the chevron
// moving outward frame by frame; and the opaque square the radar's dots stretch, (112, 336)-(120,
// 344).
void PaintRadarIcons(Canvas& c) {
    c.Clear(0, 352, 96, 384);
    for (int f = 0; f < 3; ++f) {
        const float x = 32.0f * static_cast<float>(f) + 16.0f,
                    y = 352.0f + 8.0f + 3.0f * static_cast<float>(f);
        c.Polygon({{x - 12.0f, y}, {x + 12.0f, y}, {x, y + 14.0f}}, kWhite);
        c.Polygon({{x - 6.0f, y - 6.0f}, {x + 6.0f, y - 6.0f}, {x, y + 1.0f}}, WithAlpha(kWhite, 140));
    }
    c.Fill(112, 336, 120, 344, kWhite);
}

// Slot 17 rows 1..4: the label frames, two per row, transparent inside so the fill shows, with the
// gauge's name at the left end. Which row and half each gauge uses is fixed by its kind.
void PaintGaugeFrames(Canvas& c) {
    c.Fill(0, 0, 512, 24, kWhite); // the fill: white, so the gauge's colour shows as it is
    static const char* const kLabels[4][2] = {
        {"SHIP", "BOSS"}, {"WIDE RANGE", "TECHNICAL"}, {"MOBILITY", "AUTO GET"}, {"MOTHER", "ENERGY"}};
    for (int row = 0; row < 4; ++row) {
        for (int half = 0; half < 2; ++half) {
            const int x = 256 * half, y = 24 + 24 * row;
            const char* label = kLabels[row][half];
            const int boxRight = x + 8 + Canvas::TextWidth(label);
            c.Clear(x, y, x + 256, y + 24);
            c.Outline(x, y, x + 256, y + 24, 0xFFE8E8E8u, 2);
            for (int tick = 64; tick < 256; tick += 64) {
                c.Fill(x + tick, y + 2, x + tick + 1, y + 6, 0xC0E8E8E8u);
                c.Fill(x + tick, y + 18, x + tick + 1, y + 22, 0xC0E8E8E8u);
            }
            c.Fill(x + 2, y + 2, boxRight, y + 9, 0xA0101020u);
            c.Text(x + 4, y + 2, label, kWhite);
        }
    }
}

// Slot 17 (0, 320)-(384, 512): the radar's round screen (opaque) and its translucent rim, each a
// 192 x 192 cell turned about its centre.
void PaintRadarPanel(Canvas& c) {
    c.Clear(0, 320, 384, 512);
    c.Disc(96.0f, 416.0f, 94.0f, 0xFF0A3020u, 0xFF06180Fu);
    for (int r = 30; r < 95; r += 30) {
        c.Ring(96.0f, 416.0f, static_cast<float>(r), 1.0f, 0xFF30A060u);
    }
    c.Line(2.0f, 416.0f, 190.0f, 416.0f, 0xFF30A060u);
    c.Line(96.0f, 322.0f, 96.0f, 510.0f, 0xFF30A060u);
    c.Ring(288.0f, 416.0f, 93.0f, 6.0f, 0xFFA0C0FFu);
    c.Polygon({{288.0f, 323.0f}, {281.0f, 334.0f}, {295.0f, 334.0f}}, 0xFFFFFFFFu); // the top mark
}

// Slot 28 (0, 448)-(416, 512): the counter panel: two name plates and the two halves of the box
// the digits sit in.
void PaintCounterFrame(Canvas& c) {
    c.Clear(0, 448, 416, 512);
    const char* const kPlates[2] = {"ACES", "FORCES"};
    for (int i = 0; i < 2; ++i) {
        const int y = 448 + 32 * i;
        // The digits come down to the plate's lower rows: keep the plate in the upper ones.
        c.Fill(320, y + 1, 416, y + 23, 0xC0102030u);
        c.Outline(320, y + 1, 416, y + 23, 0xFFB0C8FFu, 2);
        c.Text(368 - Canvas::TextWidth(kPlates[i], 2) / 2, y + 5, kPlates[i], kWhite, 2, 2);
    }
    for (int half = 0; half < 2; ++half) {
        const int x0 = 160 * half, x1 = x0 + 160;
        c.Fill(x0, 448, x1, 512, 0x90081018u);
        c.Fill(x0, 448, x1, 451, 0xFFB0C8FFu);
        c.Fill(x0, 509, x1, 512, 0xFFB0C8FFu);
        c.Fill(half == 0 ? x0 : x1 - 3, 448, half == 0 ? x0 + 3 : x1, 512, 0xFFB0C8FFu);
    }
}

} // namespace

void PaintHudCells(Canvas& canvas, int slot) {
    switch (slot) {
    case 0:
        PaintRadarIcons(canvas);
        break;
    case 17:
        PaintGaugeFrames(canvas);
        PaintRadarPanel(canvas);
        break;
    case 28:
        PaintCounterFrame(canvas);
        break;
    default:
        break;
    }
}
