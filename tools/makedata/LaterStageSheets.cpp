#include "LaterStageSheets.h"

#include "Canvas.h"
#include "ObjectStageMaps.h"

namespace {

// Row 0 of stage 2's atlas: a translucent wave band that moves one eighth of a tile per step.
void PaintOverlayRow(Canvas& c) {
    for (int t = 0; t < 8; ++t) {
        const int x = t * 32;
        c.Clear(x, 0, x + 32, 32);
        for (int band = 0; band < 2; ++band) {
            const int y = (t * 4 + band * 16) % 32;
            c.Fill(x, y, x + 32, y + 4, 0xC080E0FFu);
        }
        c.Fill(x + (t * 4) % 32, 0, x + (t * 4) % 32 + 2, 32, 0x80FFFFFFu);
    }
}

// A 512 x 512 picture: a grid every 64 px on a dark ground, and a large arrow pointing up.
void PaintTurningPicture(Canvas& c, uint32_t ground, uint32_t lines, uint32_t arrow) {
    c.Fill(0, 0, 512, 512, ground);
    for (int i = 0; i <= 512; i += 64) {
        c.Fill(i - 2, 0, i + 2, 512, lines);
        c.Fill(0, i - 2, 512, i + 2, lines);
    }
    c.Polygon({{256, 48}, {400, 208}, {312, 208}, {312, 448}, {200, 448}, {200, 208}, {112, 208}}, arrow);
    c.Outline(0, 0, 512, 512, arrow, 6);
}

bool In(int row, int col, int r0, int r1, int c0, int c1) {
    return row >= r0 && row <= r1 && col >= c0 && col <= c1;
}

// Stage 2 (start column 100, row 150): 16 markers, every raised value, and empty cells. Tiles 0-7
// of its atlas are the overlay's frames, not ground: the checker's 2 and 3 become 16 and 17.
int Stage2Cell(int row, int col, int filler) {
    if ((row == 140 || row == 142) && col >= 92 && col <= 106 && col % 2 == 0) {
        return 56;
    }
    if (row == 145 && col >= 92 && col <= 106) {
        static const int kRaised[15] = {21, 22, 23, 29, 30, 31, 37, 38, 39, 45, 46, 47, 53, 54, 55};
        return kRaised[col - 92];
    }
    if (In(row, col, 147, 148, 92, 99)) {
        return 0;
    }
    return filler == 2 || filler == 3 ? filler + 14 : filler;
}

// Stage 3 (start column 1, row 90): fields of holes on both sides of the wrap.
int Stage3Cell(int row, int col, int filler) {
    return In(row, col, 80, 86, 3, 8) || In(row, col, 80, 86, 112, 117) ? 63 : filler;
}

// Stage 4 (start column 80, row 130): 50 gun cells, holes where the picture lies at the start
// (up and left of the ship) and elsewhere.
int Stage4Cell(int row, int col, int filler) {
    if (In(row, col, 134, 137, 72, 81) || (row == 30 && col >= 10 && col <= 19)) {
        return 5;
    }
    if (In(row, col, 119, 125, 66, 74) || In(row, col, 60, 63, 60, 70)) {
        return 7;
    }
    return filler;
}

// Stage 6 (start column 133, row 75): objects on 55 and 4, the probe codes 27, 28 and 3, holes;
// the filler keeps clear of 3, a terrain code here.
int Stage6Cell(int row, int col, int filler) {
    if (row == 68 && col >= 126 && col <= 131) {
        return col % 2 == 0 ? 55 : 4;
    }
    if (row == 70 && col >= 126 && col <= 135) {
        return col % 2 == 0 ? 27 : 28;
    }
    if (row == 72 && col >= 126 && col <= 130) {
        return 3;
    }
    if (In(row, col, 64, 66, 136, 140)) {
        return 63;
    }
    return filler == 3 ? 1 : filler;
}

} // namespace

void PaintLaterStageSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-bg2-1") {
        PaintOverlayRow(canvas);
    } else if (stem == "a-bg4-2") {
        PaintTurningPicture(canvas, 0xFF20283Au, 0xFF5A6E96u, 0xFFE0B040u);
    } else if (stem == "a-bg6-1b") {
        PaintTurningPicture(canvas, 0xFF2A2A30u, 0xFF707088u, 0xFF60D0E0u);
    }
}

int LaterStageCell(const std::string& mapName, int row, int col, int filler) {
    if (mapName == "Stage2-1.gmap") {
        return Stage2Cell(row, col, filler);
    }
    if (mapName == "Stage3-1.gmap") {
        return Stage3Cell(row, col, filler);
    }
    if (mapName == "Stage4-1.gmap") {
        return Stage4Cell(row, col, filler);
    }
    if (mapName == "Stage6-1.gmap") {
        return Stage6Cell(row, col, filler);
    }
    return ObjectStageCell(mapName, row, col, filler);
}
