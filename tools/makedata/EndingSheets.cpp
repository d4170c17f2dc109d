/*
 * Paints the pictures of the ending scenes and lays out the last scene's landscape map.
 * PaintEndingSheet picks a painter by exact file stem and leaves the canvas untouched for any stem
 * it does not list. The painters draw at fixed coordinates and rely on Canvas clipping at the
 * sheet's edges; only PaintBackdrop sizes itself from the canvas. EndingLandscapeTile returns tile
 * numbers 1 to 8, which are the cells PaintLandscapeTiles draws on "a-bg_ed1". PaintEndingCells
 * draws the closing caption on slot 28 only.
 */
#include "EndingSheets.h"

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Equal red, green and blue values give the grey; alpha defaults to opaque.
uint32_t Grey(int v, int a = 255) {
    return Argb(a, v, v, v);
}

// Clears the box, then centres the text in it, taking the text as 7 pixels tall: in a 16-pixel box
// it starts (16 - 7) / 2 = 4 pixels down. A text wider than the box gets a negative offset and
// spills past both sides.
void Label(Canvas& c, int x0, int y0, int x1, int y1, const std::string& text, uint32_t colour) {
    c.Clear(x0, y0, x1, y1);
    const int w = Canvas::TextWidth(text, 1);
    c.Text(x0 + (x1 - x0 - w) / 2, y0 + (y1 - y0 - 7) / 2, text, colour, 1, 1);
}

// ---- "a-ed00": the tunnel's wall strips; each animation cell lights a different band ----

void PaintTunnel(Canvas& c) {
    // An opaque fill rather than Clear, so the gaps between cells are dark instead of transparent.
    c.Fill(0, 0, 512, 512, 0xFF101418u);
    // Rows 0 to 3 hold eight 64 x 32 frames and row 4 holds six.
    const int cells[5] = {8, 8, 8, 8, 6};
    for (int row = 0; row < 5; ++row) {
        for (int f = 0; f < cells[row]; ++f) {
            const int x = 64 * f, y = 32 * row;
            c.Fill(x, y, x + 64, y + 32, Grey(70 + 12 * row));
            c.Outline(x, y, x + 64, y + 32, Grey(30), 2);
            // The light moves 7 pixels per frame: frame 0 covers x+4 to x+10 and frame 7 covers
            // x+53 to x+59, still inside the 64-pixel cell.
            c.Fill(x + 4 + 7 * f, y + 6, x + 10 + 7 * f, y + 26, 0xFF60FFA0u); // the running light
        }
    }
    for (int f = 0; f < 4; ++f) {
        const int x = 96 * f;
        c.Fill(x, 160, x + 96, 192, Grey(120));
        c.Outline(x, 160, x + 96, 192, Grey(40), 2);
        // Here the light steps 20 pixels per frame; frame 3 covers x+68 to x+80 of the 96-pixel
        // cell.
        c.Fill(x + 8 + 20 * f, 166, x + 20 + 20 * f, 186, 0xFFFFC040u);
    }
    for (int f = 0; f < 4; ++f) { // four 256 x 64 girders
        // This is a 2 x 2 grid: f = 0 at (0, 192), 1 at (256, 192), 2 at (0, 256), 3 at (256,
        // 256).
        const int x = 256 * (f % 2), y = 192 + 64 * (f / 2);
        c.Fill(x, y, x + 256, y + 64, Grey(140));
        c.Outline(x, y, x + 256, y + 64, Grey(50), 3);
        for (int k = 0; k < 8; ++k) {
            c.Line(x + 32.0f * k, y + 4.0f, x + 32.0f * k + 24.0f, y + 60.0f, Grey(90));
        }
        // The lit panel shifts 48 pixels per frame; at f = 3 it covers x+184 to x+216 of the
        // 256-pixel girder.
        c.Fill(x + 40 + 48 * f, y + 24, x + 72 + 48 * f, y + 40, 0xFF80E0FFu);
    }
    c.Fill(0, 320, 128, 384, 0xFF304050u); // the centre pillar cap
    c.Outline(0, 320, 128, 384, 0xFFA0C0E0u, 3);
    c.Fill(160, 352, 512, 512, 0xFF202830u); // the long beam, turned across the screen
    // Eleven ribs, 32 pixels apart: the last one covers 496 to 504, inside the beam's right edge
    // at 512.
    for (int k = 0; k < 11; ++k) {
        c.Fill(176 + 32 * k, 360, 184 + 32 * k, 504, 0xFF506070u);
    }
    c.Outline(160, 352, 512, 512, 0xFF90A0B0u, 3);
    for (int f = 0; f < 4; ++f) { // the centre lights, 32 x 64
        const int x = 32 * f;
        c.Fill(x, 384, x + 32, 448, 0xFF182028u);
        // The light drops 10 pixels per frame, from y 400 at f = 0 to y 430 at f = 3.
        c.Disc(x + 16.0f, 400.0f + 10.0f * f, 8.0f, 0xFFFFFFA0u, 0xFF806020u);
    }
}

// ---- "a-ed01": decoys, gates and their rings and labels, the core and its rings ----

void PaintBreakIn(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    c.Disc(64, 64, 56, 0xFFFFFFFFu, 0xFF909090u); // decoy standing by (tinted by its colour)
    c.Text(44, 60, "DECOY", 0xFF000000u);
    c.Disc(192, 64, 56, 0xFFFFFFFFu, 0xFFB0B0B0u); // decoy online: a brighter face with a cross
    c.Line(150, 64, 234, 64, 0xFF202020u);
    c.Line(192, 22, 192, 106, 0xFF202020u);
    c.Ring(384, 128, 120, 6, kWhite); // decoy ring
    c.Ring(384, 128, 96, 2, WithAlpha(kWhite, 160));
    c.Ring(64, 192, 58, 5, kWhite);                                                              // core ring
    c.Polygon({{192, 132}, {250, 162}, {250, 222}, {192, 252}, {134, 222}, {134, 162}}, kWhite); // gate
    c.Polygon({{192, 150}, {234, 172}, {234, 212}, {192, 234}, {150, 212}, {150, 172}}, 0xFF808080u);
    c.Disc(320, 320, 62, WithAlpha(kWhite, 200), WithAlpha(kWhite, 0)); // halo
    c.Disc(448, 320, 60, 0xFFFFFFFFu, 0xFF606060u);                     // core
    c.Ring(448, 320, 40, 4, 0xFF404040u);
    // There are six 80 x 16 labels per row over three rows, from (0, 384) for v = 0 to (400, 416)
    // for v = 17. The numbers are padded to two digits: v = 8 gives "DECOY-09" and v = 9 gives
    // "DECOY-10".
    for (int v = 0; v < 18; ++v) { // decoy labels
        const int x = 80 * (v % 6), y = 384 + 16 * (v / 6);
        Label(c, x, y, x + 80, y + 16, "DECOY-" + std::string(v < 9 ? "0" : "") + std::to_string(v + 1),
              kWhite);
    }
    const char* gates[6] = {"GATE-1", "GATE-2", "GATE-3", "LV-1", "LV-2", "LV-3"};
    for (int v = 0; v < 6; ++v) {
        Label(c, 64 * v, 448, 64 * v + 64, 464, gates[v], kWhite);
    }
    Label(c, 0, 464, 96, 480, "MAIN FRAME", kWhite);
}

// ---- "a-ed03": the main frame and its lamps and lights ----

void PaintMainFrame(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    c.Polygon({{256, 8}, {500, 120}, {460, 376}, {52, 376}, {12, 120}}, 0xFF283848u);
    c.Polygon({{256, 40}, {460, 136}, {428, 344}, {84, 344}, {52, 136}}, 0xFF3C5468u);
    c.Ring(256, 200, 96, 6, 0xFF80C0E0u);
    c.Text(200, 352, "MAIN FRAME", 0xFFA0E0FFu, 2, 2);
    for (int f = 0; f < 16; ++f) { // lamp frames: rows 384 and 416, two strips of eight
        for (int row = 0; row < 2; ++row) {
            const int x = 32 * f, y = 384 + 32 * row;
            const int lit = f % 8;
            c.Disc(x + 16.0f, y + 16.0f, 12.0f,
                   row == 0 ? Argb(255, 60 + 24 * lit, 200, 255) : Argb(255, 255, 80 + 20 * lit, 60),
                   0xFF203040u);
        }
    }
    for (int f = 0; f < 16; ++f) { // lights: rows 448 and 480
        for (int row = 0; row < 2; ++row) {
            const int x = 32 * f, y = 448 + 32 * row;
            c.Fill(x + 4, y + 4, x + 28, y + 28,
                   row == 0 ? Argb(255, 40, 120 + 8 * (f % 8), 255) : Argb(255, 255, 200, 40 + 20 * (f % 8)));
            c.Outline(x + 4, y + 4, x + 28, y + 28, 0xFF101820u, 2);
        }
    }
}

// ---- "a-ed02": the counter panels (a 4 x 3 grid of pictures) and the three gates ----

void PaintPanels(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    // This is a 4 x 3 grid of 128-pixel cells covering y 0 to 383. Each picture's fill is greener
    // by 10 per step.
    for (int n = 0; n < 12; ++n) {
        const int x = 128 * (n % 4), y = 128 * (n / 4);
        c.Fill(x + 4, y + 4, x + 124, y + 124, Argb(220, 20, 40 + 10 * n, 60));
        c.Outline(x + 4, y + 4, x + 124, y + 124, 0xFF80FFC0u, 2);
        // Picture n gets n + 1 bars, each bar 8 pixels further right and 6 pixels taller. For n =
        // 11 the last bar spans x+100 to x+106 and rises to y+34, inside the 124-pixel frame.
        for (int b = 0; b <= n; ++b) { // a meter that fills up picture by picture
            c.Fill(x + 12 + 8 * b, y + 100 - 6 * b, x + 18 + 8 * b, y + 112, 0xFF60FF80u);
        }
        c.Text(x + 12, y + 12, "PWR " + std::to_string(n + 1), kWhite);
    }
    // The three gates sit side by side and are 64, 64 and 128 pixels wide, filling x 0 to 256.
    const int gateLeft[3] = {0, 64, 128}, gateRight[3] = {64, 128, 256};
    for (int g = 0; g < 3; ++g) {
        c.Fill(gateLeft[g] + 4, 388, gateRight[g] - 4, 508, 0xC060A0FFu);
        for (int y = 396; y < 500; y += 12) {
            c.Fill(gateLeft[g] + 8, y, gateRight[g] - 8, y + 4, 0xFFE0F0FFu);
        }
    }
}

// ---- "a-ed04": the wings and their lights ----

void PaintWings(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    c.Polygon({{250, 10}, {250, 245}, {10, 200}, {40, 60}}, 0xFF304860u);
    c.Polygon({{262, 10}, {502, 60}, {472, 200}, {262, 245}}, 0xFF304860u);
    c.Polygon({{124, 262}, {124, 506}, {8, 430}}, 0xFF405870u);
    c.Polygon({{388, 262}, {504, 430}, {388, 506}}, 0xFF405870u);
    // The lights form a grid of 32-pixel cells in eight columns, x 128 to 383, and sixteen rows.
    for (int f = 0; f < 8; ++f) {
        for (int v = 0; v < 16; ++v) {
            const int x = 128 + 32 * f, y = 32 * v;
            // Of the column lefts 128, 160, ..., 352, only x = 256 lies in the 250 to 262 gap
            // between the upper wings. Above y 256, that column alone is drawn, with 8 lights;
            // below it all eight columns are drawn, with 64 lights.
            if (y < 256 && (x < 250 || x >= 262)) {
                continue; // keep the wings' upper halves whole
            }
            c.Disc(x + 16.0f, y + 16.0f, 10.0f, Argb(255, 255, 120 + 16 * f, 40), 0xFF402010u);
        }
    }
}

// ---- discs, panels, backdrops, debris ----

void PaintDisc(Canvas& c, uint32_t tint, int arms) {
    c.Clear(0, 0, 512, 512);
    // There are 20 rings, r = 250 down to 22 in steps of 12. The alpha 60 + r / 4 makes the outer
    // ring the most opaque (122) and the innermost the faintest (65).
    for (int r = 250; r > 10; r -= 12) {
        c.Ring(256, 256, static_cast<float>(r), 3, WithAlpha(tint, 60 + r / 4));
    }
    for (int a = 0; a < arms; ++a) {
        // The arms are spaced evenly around the full turn. Each arm is 40 dots whose radius grows
        // from 20 to 234.5 while the angle drifts 0.05 per dot, 1.95 radians in all, which bends
        // the arm into a spiral.
        const float t = 6.2831853f * a / arms;
        for (int s = 0; s < 40; ++s) {
            const float r = 20.0f + 5.5f * s, u = t + 0.05f * s;
            c.Disc(256 + std::cos(u) * r, 256 + std::sin(u) * r, 6.0f, WithAlpha(tint, 200),
                   WithAlpha(tint, 0));
        }
    }
}

void PaintRisingPanels(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    c.Fill(8, 8, 376, 504, 0xB0203050u);
    c.Outline(8, 8, 376, 504, 0xFF80C0FFu, 3);
    // Bar lengths are 40 + (y * 7) % 300, at most 339, so the longest bar ends at 363, inside the
    // panel's right edge at 376. For y = 40 the length is 40 + 280 = 320.
    for (int y = 40; y < 500; y += 24) {
        c.Fill(24, y, 24 + 40 + (y * 7) % 300, y + 10, 0xFF90D0FFu);
    }
    c.Text(32, 16, "GRAVITY PROGRAM", kWhite, 2, 2);
    // Each of the four columns skews the quad by f pixels, and each row is redder by 10, reaching
    // 240 at v = 9.
    for (int v = 0; v < 10; ++v) { // debris cells 384-512 x 0-320
        for (int f = 0; f < 4; ++f) {
            const int x = 384 + 32 * f, y = 32 * v;
            c.Polygon({{x + 4.0f + f, y + 6.0f},
                       {x + 28.0f, y + 4.0f + f},
                       {x + 24.0f - f, y + 28.0f},
                       {x + 6.0f, y + 24.0f}},
                      Argb(255, 150 + 10 * v, 150, 140));
        }
    }
}

void PaintBackdrop(Canvas& c, uint32_t top, uint32_t bottom, uint32_t speck) {
    for (int y = 0; y < c.Height(); ++y) {
        // Since t is 0 at the top row and 1 at the middle row, `bottom` is the colour halfway
        // down, not at the last row.
        const float t = std::sin(3.14159265f * y / c.Height()); // equal at both edges: tiles vertically
        // Pulls one channel out by its shift and interpolates it, truncating toward zero; the
        // alpha of both colours is ignored, and the rows are drawn opaque.
        const auto mix = [&](int shift) {
            const int a = (top >> shift) & 255, b = (bottom >> shift) & 255;
            return static_cast<int>(a + (b - a) * t);
        };
        c.Fill(0, y, c.Width(), y + 1, Argb(255, mix(16), mix(8), mix(0)));
    }
    for (int i = 0; i < 200; ++i) {
        // The 200 specks land in the same places on every call. For i = 10: x = 970 % 512 = 458,
        // and on a 512-pixel sheet y = (610 + 100) % 512 = 198.
        const int x = (i * 97) % c.Width(), y = (i * 61 + i * i) % c.Height();
        c.Fill(x, y, x + 2, y + 2, speck);
    }
}

void PaintDebris(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    const int big[9][4] = {{0, 0, 128, 96},    {0, 96, 128, 192},    {0, 192, 128, 256},
                           {128, 0, 224, 128}, {224, 0, 320, 160},   {320, 0, 416, 256},
                           {416, 0, 512, 256}, {128, 128, 224, 256}, {224, 160, 320, 256}};
    for (const auto& b : big) {
        // Each pentagon is placed by fractions of its box, so it scales with the box's shape.
        const float w = b[2] - b[0], h = b[3] - b[1];
        c.Polygon({{b[0] + w * 0.1f, b[1] + h * 0.3f},
                   {b[0] + w * 0.6f, b[1] + h * 0.05f},
                   {b[0] + w * 0.95f, b[1] + h * 0.5f},
                   {b[0] + w * 0.5f, b[1] + h * 0.95f},
                   {b[0] + w * 0.15f, b[1] + h * 0.8f}},
                  0xFFB0A898u);
    }
    // There are sixteen columns and twelve rows of 16-pixel cells. The column index mod 4 narrows
    // the piece from the left and the bottom: column 3 spans x+6 to x+13 and y+4 to y+9.
    for (int x = 0; x < 256; x += 16) { // animated small debris, rows 256-448
        for (int y = 256; y < 448; y += 16) {
            c.Fill(x + 3 + (x / 16) % 4, y + 4, x + 13, y + 12 - (x / 16) % 4, 0xFFC0B8A8u);
        }
    }
    for (int x = 256; x < 320; x += 32) { // tumbling plates, 32 x 32, rows 256-384
        for (int y = 256; y < 384; y += 32) {
            // Here t is the column (0 or 1) plus twice the row (0 to 3), so it ranges from 0 to 7.
            // At x 288 and y 352 it is 1 + 6 = 7.
            const float t = static_cast<float>((x - 256) / 32 + (y - 256) / 16);
            c.Polygon({{x + 4.0f + t, y + 8.0f},
                       {x + 22.0f, y + 3.0f + t},
                       {x + 29.0f, y + 20.0f},
                       {x + 12.0f, y + 28.0f - t}},
                      0xFFB8B0A0u);
            c.Line(x + 8.0f, y + 12.0f, x + 24.0f, y + 18.0f, 0xFF605850u);
        }
    }
    c.Polygon({{262.0f, 398.0f}, {300.0f, 388.0f}, {316.0f, 420.0f}, {290.0f, 444.0f}, {266.0f, 430.0f}},
              0xFFA8A090u); // a large plate, (256, 384)-(320, 448)
    c.Disc(288.0f, 416.0f, 8.0f, 0xFFFFB040u, 0x00FF6000u);
    for (int f = 0; f < 8; ++f) { // falling pieces, rows 448-512
        // Both pieces shrink as f grows; at f = 7 the upper one spans x 239 to 248 and y 456 to
        // 465.
        c.Fill(32 * f + 8 + f, 456, 32 * f + 24, 472 - f, 0xFFD0D0D0u);
        c.Fill(32 * f + 10, 488 + f / 2, 32 * f + 22 - f / 2, 504, 0xFFD0D0D0u);
    }
}

// ---- "a-ed07b": the launch figure, its animated strips and the two lights ----

void PaintLaunchFigure(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    const int parts[10][4] = {{0, 0, 80, 128},      {80, 0, 160, 128},   {0, 128, 80, 256},
                              {160, 0, 240, 192},   {240, 0, 320, 192},  {320, 112, 368, 208},
                              {368, 112, 416, 208}, {80, 128, 160, 208}, {80, 208, 160, 288},
                              {448, 0, 512, 256}};
    // Each part is inset 4 pixels from its box, gets a 6-pixel centre bar, and is a little less
    // red than the one before it.
    for (int n = 0; n < 10; ++n) {
        const auto& p = parts[n];
        c.Fill(p[0] + 4, p[1] + 4, p[2] - 4, p[3] - 4, Argb(255, 170 - 6 * n, 176, 190));
        c.Outline(p[0] + 4, p[1] + 4, p[2] - 4, p[3] - 4, 0xFF404858u, 2);
        c.Fill((p[0] + p[2]) / 2 - 3, p[1] + 10, (p[0] + p[2]) / 2 + 3, p[3] - 10, 0xFF606878u);
    }
    for (int f = 0; f < 8; ++f) {
        c.Fill(32 * f + 4, 338, 32 * f + 28, 350, Argb(255, 255, 100 + 20 * f, 40));                // strip 1
        c.Disc(160 + 32 * f + 16.0f, 272.0f, 10.0f, Argb(255, 80, 200, 255 - 16 * f), 0xFF102030u); // strip 2
    }
    for (int x = 0; x < 512; x += 16) { // strip 3: thrusters
        // The top edge steps down by one pixel per cell and repeats every eight cells across the
        // 32 cells.
        c.Fill(x + 3, 292 + (x / 16) % 8, x + 13, 332, 0xFF8090A0u);
    }
    for (int f = 0; f < 5; ++f) { // strip 4
        // The bar shortens by 6 pixels per frame, from 196 to 252 at f = 0 down to 196 to 228 at f
        // = 4.
        c.Fill(160 + 32 * f + 6, 196, 160 + 32 * f + 26, 252 - 6 * f, 0xFF70FF90u);
    }
    // The nose section, (320, 0)-(448, 112).
    c.Polygon({{328.0f, 104.0f}, {384.0f, 6.0f}, {440.0f, 104.0f}}, 0xFFB4BAC8u);
    c.Fill(372, 40, 396, 104, 0xFF606878u);
    c.Disc(384.0f, 72.0f, 9.0f, 0xFF80D0FFu, 0xFF204060u);
    c.Disc(48, 496, 12, 0xFFFFFFFFu, 0xFF800000u); // the red light (tinted red)
    c.Disc(80, 496, 12, 0xFFFFFFFFu, 0xFF808080u); // the white light
}

// ---- "a-edarth" (1024 x 1024): the home planet, drawn as a top strip and the picture below it ----

void PaintHomePlanet(Canvas& c) {
    c.Fill(0, 0, 1024, 1024, 0xFF02040Cu);
    for (int i = 0; i < 400; ++i) { // the stars
        const int x = (i * 613) % 1024, y = (i * 379) % 1024;
        // (i * 37) % 136 keeps the grey between 120 and 255, within a byte.
        c.Fill(x, y, x + 2, y + 2, Grey(120 + (i * 37) % 136));
    }
    // The glow is drawn first and the planet over it, so only a 40-pixel rim of glow stays
    // visible.
    c.Disc(512.0f, 600.0f, 440.0f, 0x8080C0FFu, 0x00204080u); // the air's glow
    c.Disc(512.0f, 600.0f, 400.0f, 0xFF3A7CD0u, 0xFF0C2A60u);
    const float lands[6][3] = {{400, 480, 110}, {560, 560, 90},  {640, 420, 70},
                               {330, 700, 80},  {620, 760, 120}, {480, 860, 60}};
    for (const auto& l : lands) {
        c.Disc(l[0], l[1], l[2], 0xFF4C9040u, 0xFF2C5A28u);
    }
    c.Disc(512.0f, 240.0f, 60.0f, 0xFFF0F4FFu, 0x00F0F4FFu); // the polar cap
    for (int k = 0; k < 8; ++k) {                            // clouds
        // k % 3 sets each cloud at one of three heights: 500, 535 or 570.
        c.Disc(300.0f + 60.0f * k, 500.0f + 35.0f * static_cast<float>(k % 3), 36.0f, 0xB0FFFFFFu,
               0x00FFFFFFu);
    }
}

// ---- "a-ed22" (HARD) and "a-ed22b": the closing picture, a planet at dawn or at dusk ----

void PaintClosingPicture(Canvas& c, bool hard) {
    // `hard` picks the red palette and the "THE LAST DAWN" title; otherwise the blue palette and
    // "HOME AGAIN" are used.
    PaintBackdrop(c, hard ? 0xFF200808u : 0xFF040818u, hard ? 0xFF803018u : 0xFF2060A0u, 0xFFFFFFFFu);
    c.Disc(512, 900, 520, hard ? 0xFFC05020u : 0xFF3080D0u, hard ? 0xFF401008u : 0xFF0C2850u);
    c.Ring(512, 900, 520, 10, hard ? 0xFFFFA060u : 0xFFA0E0FFu);
    c.Text(330, 120, hard ? "THE LAST DAWN" : "HOME AGAIN", kWhite, 6, 6);
}

// ---- "a-ed_vuver": the banner, eight rows ----

void PaintBanner(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    for (int row = 0; row < 8; ++row) {
        const int y = 64 * row;
        c.Fill(0, y + 8, 512, y + 56, Argb(200, 20, 30 + 10 * row, 60));
        c.Outline(0, y + 8, 512, y + 56, 0xFF80C0FFu, 2);
        // The bar grows 60 pixels per row; row 7 spans 16 to 496.
        c.Fill(16, y + 44, 16 + 60 * (row + 1), y + 50, 0xFFFFE080u);
        c.Text(24, y + 18, "LAUNCH SEQUENCE " + std::to_string(row + 1) + "/8", kWhite, 2, 2);
    }
}

// ---- "a-bg_ed1": the landscape tiles of the last scene's map ----

void PaintLandscapeTiles(Canvas& c) {
    struct Tile {
        uint32_t base, detail;
    };
    // Entry 0 is never drawn; it only keeps the array index equal to the tile number.
    const Tile tiles[9] = {{0, 0},
                           {0xFF3C8C3Cu, 0xFF58A858u},  // 1 grass
                           {0xFF2C6C2Cu, 0xFF1C4C1Cu},  // 2 forest
                           {0xFF2050A0u, 0xFF70A0E0u},  // 3 water
                           {0xFF707070u, 0xFFE0E0E0u},  // 4 road
                           {0xFF905038u, 0xFF503020u},  // 5 roofs
                           {0xFFD0C080u, 0xFFB0A060u},  // 6 sand
                           {0xFF90A040u, 0xFF707828u},  // 7 fields
                           {0xFFA0A0B0u, 0xFF606070u}}; // 8 plaza
    for (int t = 1; t <= 8; ++t) {
        // Tiles 1 to 7 fill columns 1 to 7 of the top row, and tile 8 wraps to (0, 32).
        const int x = 32 * (t % 8), y = 32 * (t / 8);
        c.Fill(x, y, x + 32, y + 32, tiles[t].base);
        switch (t) {
        case 2:
            c.Disc(x + 10.0f, y + 12.0f, 7.0f, tiles[t].detail, tiles[t].detail);
            c.Disc(x + 22.0f, y + 22.0f, 7.0f, tiles[t].detail, tiles[t].detail);
            break;
        case 3:
            c.Fill(x + 4, y + 10, x + 14, y + 12, tiles[t].detail);
            c.Fill(x + 16, y + 22, x + 28, y + 24, tiles[t].detail);
            break;
        case 4:
            c.Fill(x + 15, y, x + 17, y + 32, tiles[t].detail);
            break;
        case 5:
            c.Fill(x + 4, y + 4, x + 28, y + 28, tiles[t].detail);
            // Repainting the upper inner part in the base colour leaves a detail-coloured frame
            // with a thicker lower band.
            c.Fill(x + 6, y + 6, x + 26, y + 16, tiles[t].base);
            break;
        case 7:
            // There are five stripes, at k = 2, 8, 14, 20 and 26.
            for (int k = 2; k < 32; k += 6) {
                c.Fill(x, y + k, x + 32, y + k + 2, tiles[t].detail);
            }
            break;
        // Tiles 1, 6 and 8 take the two specks.
        default:
            c.Fill(x + 6, y + 6, x + 9, y + 9, tiles[t].detail);
            c.Fill(x + 20, y + 18, x + 23, y + 21, tiles[t].detail);
            break;
        }
    }
}

} // namespace

// The tests run in order and the first match wins. The river column is width / 2 plus a rounded 5
// sin(row / 4), so it wanders up to 5 columns either way. With width 64 at row 6, sin(1.5) rounds
// to 1, so the river is at 37: columns 37 and 38 are water and 36 and 39 are sand.
int EndingLandscapeTile(int row, int col, int width, int height) {
    (void)height;
    // A river winds down the map, a road crosses it, a town stands on the east bank.
    const int river = width / 2 + static_cast<int>(std::lround(5.0 * std::sin(row * 0.25)));
    if (col == river || col == river + 1) {
        return 3;
    }
    if (col == river - 1 || col == river + 2) {
        return 6;
    }
    // Because this test comes after the river's, the road across every row 8 mod 16 is broken by
    // water and sand where it meets the river.
    if (row % 16 == 8) {
        return 4;
    }
    // The town covers columns river + 5 to river + 11, in rows 10 to 14 of each 16. A cell is
    // plaza where (row + col) % 3 == 0 and roofs elsewhere.
    if (col > river + 4 && col < river + 12 && row % 16 > 9 && row % 16 < 15) {
        return (row + col) % 3 == 0 ? 8 : 5;
    }
    if (col < river - 6 && row % 12 < 5) {
        return 7;
    }
    // The remaining cells get forest in 3 of every 11 steps of row * 7 + col * 3, and grass
    // otherwise.
    if ((row * 7 + col * 3) % 11 < 3) {
        return 2;
    }
    return 1;
}

void PaintEndingCells(Canvas& c, int slot) {
    if (slot != 28) {
        return;
    }
    // The caption box covers x 0 to 480; its dark fill leaves a 2-pixel transparent band at the
    // top and bottom that only the outline covers.
    c.Clear(0, 408, 480, 440);
    c.Fill(0, 410, 480, 438, 0xC0000000u);
    c.Outline(0, 408, 480, 440, 0xFFC0C0C0u, 1);
    const std::string text = "THANK YOU FOR PLAYING";
    // With scale 2, the text is centred in the 480-pixel box by truncating (480 - width) / 2.
    c.Text((480 - Canvas::TextWidth(text, 2)) / 2, 417, text, kWhite, 2, 2);
}

// Several stems share a painter; for "a-ed22" and "a-ed22b" the exact stem also selects the
// palette.
void PaintEndingSheet(Canvas& c, const std::string& stem) {
    if (stem == "a-ed00") {
        PaintTunnel(c);
    } else if (stem == "a-ed01") {
        PaintBreakIn(c);
    } else if (stem == "a-ed03") {
        PaintMainFrame(c);
    } else if (stem == "a-ed02") {
        PaintPanels(c);
    } else if (stem == "a-ed04") {
        PaintWings(c);
    } else if (stem == "a-edbh_02x") {
        PaintDisc(c, 0xFF80C0FFu, 3);
    } else if (stem == "a-edbh_04") {
        PaintDisc(c, 0xFFFF80E0u, 5);
    } else if (stem == "a-ed05") {
        PaintDisc(c, 0xFFFFFFFFu, 4);
    } else if (stem == "a-ed06" || stem == "a-ed06b") {
        PaintRisingPanels(c);
    } else if (stem == "a-bg_ed2") {
        PaintBackdrop(c, 0xFF081020u, 0xFF284060u, 0xFFC0D0FFu);
    } else if (stem == "a-bg5-1") {
        PaintBackdrop(c, 0xFF6090C0u, 0xFFA0C0E0u, 0xFFFFFFFFu);
    } else if (stem == "a-ed07b") {
        PaintLaunchFigure(c);
    } else if (stem == "a-ed07c" || stem == "a-ed07cb") {
        PaintDebris(c);
    } else if (stem == "a-ed08-2" || stem == "a-ed08-2b") {
        PaintBackdrop(c, 0xFF100818u, 0xFF402060u, 0xFFFFE0FFu);
        // The disc fades from translucent violet at its centre to fully transparent at its edge,
        // over the backdrop.
        c.Disc(256, 256, 180, 0x60C080FFu, 0x00000000u);
    } else if (stem == "a-ed22" || stem == "a-ed22b") {
        PaintClosingPicture(c, stem == "a-ed22");
    } else if (stem == "a-edarth") {
        PaintHomePlanet(c);
    } else if (stem == "a-ed_vuver") {
        PaintBanner(c);
    } else if (stem == "a-bg_ed1") {
        PaintLandscapeTiles(c);
    }
}
