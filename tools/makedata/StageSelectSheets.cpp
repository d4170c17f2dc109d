#include "StageSelectSheets.h"

#include <cmath>
#include <string>
#include <vector>

#include "SheetPainter.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF101010u;
constexpr uint32_t kGold = 0xFFFFC828u;
constexpr float kPi = 3.14159265f;

// The stage ids of the map, column by column (bottom first), in the order of their cells.
const int kColumnStages[7][3] = {{0, 1, -1},  {3, 10, 2},  {4, -1, -1}, {6, 7, -1},
                                 {8, -1, -1}, {9, 11, 12}, {13, -1, -1}};

void CentredText(Canvas& c, int x0, int y0, int x1, int y1, const std::string& text, uint32_t colour, int s) {
    const int x = x0 + (x1 - x0 - Canvas::TextWidth(text, s)) / 2;
    const int y = y0 + (y1 - y0 - 7 * s) / 2;
    c.Text(x + 1, y + 1, text, kBlack, s, s);
    c.Text(x, y, text, colour, s, s);
}

std::string StageName(int column, int position) {
    return std::to_string(column + 1) + "-" + static_cast<char>('A' + position);
}

// ---- "a-stageselect": the map ----

// A map tile: a world's ground with a numbered stage ring; a tint per world.
void MapTile(Canvas& c, int x0, int y0, int column, int position) {
    const uint32_t ground = TintColour(column * 5 + 2);
    c.Fill(x0, y0, x0 + 64, y0 + 64, Mix(ground, 0xFF000000u, 0.45f));
    c.Outline(x0, y0, x0 + 64, y0 + 64, ground, 3);
    c.Ring(x0 + 32.0f, y0 + 30.0f, 18.0f, 4.0f, kWhite);
    CentredText(c, x0, y0 + 40, x0 + 64, y0 + 62, StageName(column, position), kWhite, 2);
}

void PaintMapSheet(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    for (int col = 0; col < 7; ++col) {
        for (int k = 0; k < 3 && kColumnStages[col][k] >= 0; ++k) {
            MapTile(c, 64 * k, 64 * col, col, k);
        }
    }
    // A cell without a stage: a faint grid square.
    c.Fill(0, 448, 64, 512, 0x60303840u);
    c.Outline(0, 448, 64, 512, 0xC0607080u, 2);
    // The backing under a stage cell (tinted when drawn).
    c.Fill(64, 448, 128, 512, kWhite);
    // "GO TO GARAGE": a hangar door with a wrench bar.
    c.Fill(192, 448, 256, 512, 0xFF404850u);
    for (int y = 456; y < 500; y += 8) {
        c.Fill(198, y, 250, y + 4, 0xFF909AA0u);
    }
    c.Outline(192, 448, 256, 512, kGold, 3);
    CentredText(c, 192, 496, 256, 512, "GARAGE", kGold, 1);
    // The cursor marker: a bright corner frame.
    c.Clear(448, 448, 512, 512);
    c.Outline(448, 448, 512, 512, 0xFFFF4040u, 4);
    c.Fill(472, 448, 488, 456, 0xFFFF4040u);
    c.Fill(472, 504, 488, 512, 0xFFFF4040u);
    // The clear badge: dull "NOT CLEAR" and bright "CLEAR".
    c.Fill(256, 256, 512, 320, 0xFF303030u);
    c.Outline(256, 256, 512, 320, 0xFF808080u, 3);
    CentredText(c, 256, 256, 512, 320, "NOT CLEAR", 0xFFA0A0A0u, 4);
    c.Fill(256, 320, 512, 384, 0xFF806000u);
    c.Outline(256, 320, 512, 384, kGold, 3);
    CentredText(c, 256, 320, 512, 384, "CLEAR", kGold, 5);
}

// ---- "a-Op3": the banner and the stage labels ----

void PaintLabelSheet(Canvas& c) {
    c.Fill(0, 96, 512, 160, 0xFF183050u);
    c.Fill(0, 98, 512, 102, kGold);
    c.Fill(0, 154, 512, 158, kGold);
    CentredText(c, 0, 96, 512, 160, "STAGE SELECT", kWhite, 4);
    // Label w = column * 3 + position at ((w / 11) * 192, (w % 11 + 5) * 32).
    for (int col = 0; col < 7; ++col) {
        for (int k = 0; k < 3; ++k) {
            const int w = col * 3 + k;
            const int x = (w / 11) * 192, y = (w % 11 + 5) * 32;
            c.Clear(x, y, x + 192, y + 32);
            if (kColumnStages[col][k] >= 0) {
                CentredText(c, x, y, x + 192, y + 32, "STAGE " + StageName(col, k), kWhite, 3);
            }
        }
    }
}

// ---- "a-tiko_1": the mechanic's faces, 16 frames of 128 px ----

void Face(Canvas& c, int x0, int y0, int frame) {
    const float cx = x0 + 64.0f, cy = y0 + 64.0f;
    c.Clear(x0, y0, x0 + 128, y0 + 128);
    c.Disc(cx, cy, 50.0f, 0xFFF0C8A0u, 0xFFD8A878u);
    c.Fill(x0 + 18, y0 + 10, x0 + 110, y0 + 34, 0xFF2050A0u); // cap
    const int group = frame / 4, step = frame % 4;
    // Eyes: the idle face blinks on its second frame; the others look around.
    const bool closed = (group == 0 && step == 1) || (group == 3 && step % 2 == 1);
    const int look = group == 1 ? (step - 1) * 4 : 0;
    for (int side = -1; side <= 1; side += 2) {
        const int ex = static_cast<int>(cx) + side * 20 + look;
        if (closed) {
            c.Fill(ex - 7, y0 + 56, ex + 7, y0 + 59, kBlack);
        } else {
            c.Disc(static_cast<float>(ex), y0 + 56.0f, 6.0f, kBlack, kBlack);
        }
    }
    // Mouth by mood: flat idle, talking while the cursor moves, a grin on the last entry, a yawn.
    const int my = y0 + 88;
    switch (group) {
    case 0:
        c.Fill(x0 + 50, my, x0 + 78, my + 4, 0xFF803020u);
        break;
    case 1:
        c.Fill(x0 + 52, my - step * 2, x0 + 76, my + 4 + step * 2, 0xFF803020u);
        break;
    case 2:
        for (int i = 0; i < 28; ++i) {
            const float t = static_cast<float>(i) / 27.0f;
            c.Fill(x0 + 50 + i, my + static_cast<int>(6.0f * std::sin(t * kPi)), x0 + 51 + i,
                   my + 4 + static_cast<int>(6.0f * std::sin(t * kPi)), 0xFF803020u);
        }
        break;
    default:
        c.Disc(cx, my + 4.0f, 8.0f + 2.0f * static_cast<float>(step % 2), 0xFF401010u, 0xFF803020u);
        break;
    }
    c.Text(x0 + 4, y0 + 118, std::to_string(frame), kWhite);
}

void PaintFaceSheet(Canvas& c) {
    for (int f = 0; f < 16; ++f) {
        Face(c, (f % 4) * 128, (f / 4) * 128, f);
    }
}

// ---- "a-Seibi": the garage behind the board ----

void PaintGarage(Canvas& c) {
    c.Fill(0, 0, 512, 512, 0xFF202830u);
    for (int x = 0; x < 512; x += 64) {
        c.Fill(x, 0, x + 4, 400, 0xFF384450u); // wall ribs
    }
    c.Fill(0, 400, 512, 512, 0xFF303438u); // floor
    for (int x = 0; x < 512; x += 32) {
        c.Fill(x, 400, x + 16, 408, kGold); // hazard edge
    }
    PaintShip(c, 256.0f, 280.0f, 10.0f, 1.0f, 0xFFB0C0D0u, 0xFF3070E0u);
    CentredText(c, 0, 20, 512, 60, "GARAGE", kGold, 5);
}

// ---- "a-bgall_1": background tiles and grade emblems ----

void BackgroundTile(Canvas& c, int t) {
    const int x0 = (t % 8) * 64, y0 = (t / 8) * 64;
    const uint32_t base = TintColour(t * 3 + 1);
    // Diagonal stripes, so the scrolling shows.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool band = ((x + y) / 8) % 2 == 0;
            c.Fill(x0 + x, y0 + y, x0 + x + 1, y0 + y + 1, band ? base : Mix(base, 0xFF000000u, 0.5f));
        }
    }
    c.Text(x0 + 3, y0 + 3, std::to_string(t), kWhite, 2, 2);
}

// Emblem e (0-5: D, C, B, A, A+, S) in a 128 x 192 cell.
void Emblem(Canvas& c, int x0, int y0, int e) {
    static const char* const kNames[6] = {"D", "C", "B", "A", "A+", "S"};
    c.Clear(x0, y0, x0 + 128, y0 + 192);
    const uint32_t colour = TintColour(e * 7 + 3);
    c.Polygon({{x0 + 64.0f, y0 + 8.0f},
               {x0 + 120.0f, y0 + 60.0f},
               {x0 + 100.0f, y0 + 184.0f},
               {x0 + 28.0f, y0 + 184.0f},
               {x0 + 8.0f, y0 + 60.0f}},
              colour);
    CentredText(c, x0, y0 + 60, x0 + 128, y0 + 140, kNames[e], kWhite, 8);
}

void PaintBackgroundSheet(Canvas& c) {
    for (int t : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 47, 55}) {
        BackgroundTile(c, t);
    }
    for (int e = 0; e < 6; ++e) {
        if (e < 4) {
            Emblem(c, 128 * e, 128, e);
        } else {
            Emblem(c, 128 * (e - 4), 320, e);
        }
    }
}

// ---- "a-bgall_2": the stage icons, four frames each ----

void Icon(Canvas& c, int x0, int y0, int stage, int frame) {
    c.Clear(x0, y0, x0 + 64, y0 + 64);
    const uint32_t colour = TintColour(stage * 4 + 2);
    // A four-pointed star whose points turn with the frame.
    std::vector<Point2> star;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f + static_cast<float>(frame) * kPi / 16.0f;
        const float r = i % 2 == 0 ? 28.0f : 12.0f;
        star.push_back({x0 + 32.0f + r * std::cos(a), y0 + 32.0f + r * std::sin(a)});
    }
    c.Polygon(star, colour);
    CentredText(c, x0, y0 + 20, x0 + 64, y0 + 44, std::to_string(stage), kWhite, 2);
}

void PaintIconSheet(Canvas& c) {
    for (int s = 0; s <= 13; ++s) {
        if (s == 5 || s == 8) {
            continue;
        }
        for (int f = 0; f < 4; ++f) {
            Icon(c, (f + 4 * (s / 8)) * 64, (s % 8) * 64, s, f);
        }
    }
    // Stage 8's wide icon: frames 0-1 at the top, 2-3 at the bottom, 128 x 64 each.
    for (int f = 0; f < 4; ++f) {
        const int x0 = (f % 2 + 2) * 128, y0 = (f / 2) * 448;
        c.Clear(x0, y0, x0 + 128, y0 + 64);
        c.Fill(x0 + 8, y0 + 20 + 2 * f, x0 + 120, y0 + 44 - 2 * f, TintColour(8 * 4 + 2));
        CentredText(c, x0, y0, x0 + 128, y0 + 64, "8", kWhite, 3);
    }
}

// ---- glyph sheet (slot 10), cell (0, 144)-(32, 176): the grade-sum mark, shown at half size ----

void PaintGradeMark(Canvas& c) {
    c.Clear(0, 144, 32, 176);
    std::vector<Point2> star;
    for (int k = 0; k < 10; ++k) {
        const float a = -kPi / 2.0f + static_cast<float>(k) * kPi / 5.0f;
        const float r = k % 2 == 0 ? 15.0f : 6.5f;
        star.push_back({16.0f + r * std::cos(a), 161.0f + r * std::sin(a)});
    }
    c.Polygon(star, 0xFFFFD040u);
    c.Disc(16.0f, 161.0f, 3.0f, 0xFFFFF8C0u, 0xFFFFD040u);
}

} // namespace

void PaintStageSelectCells(Canvas& c, int slot) {
    if (slot == 10) {
        PaintGradeMark(c);
    }
}

void PaintStageSelectSheet(Canvas& c, const std::string& stem) {
    if (stem == "a-stageselect") {
        PaintMapSheet(c);
    } else if (stem == "a-Op3") {
        PaintLabelSheet(c);
    } else if (stem == "a-tiko_1") {
        PaintFaceSheet(c);
    } else if (stem == "a-Seibi") {
        PaintGarage(c);
    } else if (stem == "a-bgall_1") {
        PaintBackgroundSheet(c);
    } else if (stem == "a-bgall_2") {
        PaintIconSheet(c);
    }
}
