#include "StructureSheets.h"

#include <string>

#include "Canvas.h"

namespace {

// Chooses the painter for a cell. Outline draws only a frame and a label, so whatever the sheet
// already holds inside that rectangle stays visible.
enum class Look { Building, Ruin, Wreck, Outline };

// One rectangle on one sheet. The right and bottom edges are one past the last pixel, as the right
// - 1 and bottom - 1 line ends in the painters show.
struct Cell {
    const char* stem;
    int left, top, right, bottom;
    // The same text is printed into the cell by PaintLabel, so it must fit at the cell's label
    // scale.
    const char* label; // the kinds that draw from it
    Look look;
};

// The map structures' first ten cells, on the building sheets of stages 7, 10 and 13.
#define MAP_CELLS(stem)                                                                                      \
    {stem, 0, 128, 128, 384, "700", Look::Building}, {stem, 128, 128, 256, 384, "705", Look::Building},      \
        {stem, 256, 0, 384, 256, "710", Look::Building}, {stem, 384, 0, 512, 256, "715", Look::Building},    \
        {stem, 256, 256, 384, 512, "720", Look::Building},                                                   \
        {stem, 384, 256, 512, 512, "725", Look::Building}, {stem, 0, 0, 128, 128, "730", Look::Building},    \
        {stem, 128, 0, 256, 128, "735", Look::Building}, {stem, 0, 384, 128, 512, "740", Look::Building}, {  \
        stem, 128, 384, 256, 512, "745", Look::Building                                                      \
    }

// The cells of stage 7's and stage 10's second building sheet.
#define TOWER_BLOCK_CELLS(stem)                                                                              \
    {stem, 0, 0, 128, 256, "800", Look::Building}, {stem, 128, 0, 256, 256, "805", Look::Building},          \
        {stem, 0, 256, 128, 512, "810", Look::Building}, {stem, 128, 256, 256, 512, "815", Look::Building},  \
        {stem, 256, 0, 384, 256, "850", Look::Building}, {stem, 384, 0, 512, 256, "855", Look::Building},    \
        {stem, 256, 256, 384, 512, "860", Look::Building}, {                                                 \
        stem, 384, 256, 512, 512, "865", Look::Building                                                      \
    }

// Painted in order: a later cell lies over an earlier one where the sheets share pixels.
constexpr Cell kCells[] = {
    // Stage 6: the layered structures, their ruins and their ruined looks.
    {"a-bil4", 0, 0, 256, 256, "600", Look::Building},
    {"a-bil1", 0, 384, 224, 512, "605", Look::Building},
    {"a-bil1", 256, 256, 384, 384, "610 620", Look::Building},
    {"a-bil3", 0, 256, 512, 512, "615", Look::Building},
    {"a-bil2", 0, 256, 512, 512, "618 RUIN", Look::Ruin},
    {"a-bil2", 0, 384, 224, 512, "608 RUIN", Look::Ruin},
    {"a-bil2", 0, 0, 256, 256, "603 RUIN", Look::Ruin},
    {"a-bil2", 256, 256, 384, 384, "613 RUIN", Look::Ruin},
    {"a-bil2", 256, 0, 480, 128, "605 FALLEN", Look::Wreck},
    {"a-bil2", 256, 128, 384, 256, "610 FALLEN", Look::Wreck},
    // Stage 7: map structures, long structures and towers.
    MAP_CELLS("a-bg7a"),
    TOWER_BLOCK_CELLS("a-bg7b"),
    {"a-bg7c", 0, 64, 320, 128, "650 651", Look::Building},
    {"a-bg7c", 0, 192, 320, 256, "650 WRECK", Look::Wreck},
    {"a-bg7c", 384, 0, 512, 128, "652 653", Look::Building},
    {"a-bg7c", 384, 128, 512, 256, "652 WRECK", Look::Wreck},
    // Stage 10.
    MAP_CELLS("a-bg10-1"),
    TOWER_BLOCK_CELLS("a-bg10-2"),
    // The final stage.
    MAP_CELLS("a-bg13a"),
    {"a-bg13a", 0, 0, 256, 128, "850-865", Look::Outline},
    {"a-bg13a", 0, 128, 128, 256, "880-895", Look::Outline},
    {"a-bg13b", 128, 0, 256, 256, "800", Look::Building},
    {"a-bg13b", 0, 0, 128, 256, "805", Look::Building},
    {"a-bg13b", 128, 256, 256, 384, "810", Look::Building},
    {"a-bg13b", 0, 256, 128, 384, "815", Look::Building},
    {"a-bg13b", 256, 0, 512, 128, "870", Look::Building},
    {"a-bg13b", 256, 128, 512, 256, "875", Look::Building},
    {"a-bg13b", 256, 384, 384, 512, "610", Look::Building},
    {"a-bg13b", 0, 384, 224, 512, "605", Look::Building},
    {"a-stage13-3", 384, 352, 480, 448, "620", Look::Building},
    {"a-bg13c", 192, 0, 512, 64, "650 655", Look::Building},
    {"a-bg13c", 192, 64, 512, 128, "651 WRECK", Look::Wreck},
    {"a-bg13c", 192, 128, 512, 192, "650 WRECK", Look::Wreck},
};

#undef MAP_CELLS
#undef TOWER_BLOCK_CELLS

// A block seen from above: a light roof with a darker rim, a grid of windows and roof lines.
void PaintBuilding(Canvas& c, const Cell& cell) {
    const uint32_t roof = Argb(255, 196, 200, 208);
    const uint32_t rim = Argb(255, 96, 100, 112);
    const uint32_t window = Argb(255, 60, 90, 130);
    c.Fill(cell.left, cell.top, cell.right, cell.bottom, roof);
    c.Outline(cell.left, cell.top, cell.right, cell.bottom, rim, 4);
    // Windows start 12 px in, every 16 px, and keep an 8 px margin before the far edge. For a 128
    // px wide cell, x runs left + 12, 28, ..., 108, which gives 7 columns; the next one at 124
    // fails the test, since 130 is not below 120.
    for (int y = cell.top + 12; y + 6 < cell.bottom - 8; y += 16) {
        for (int x = cell.left + 12; x + 6 < cell.right - 8; x += 16) {
            c.Fill(x, y, x + 6, y + 6, window);
        }
    }
    // A single diagonal roof line runs from the top-left pixel to the bottom-right pixel.
    c.Line(static_cast<float>(cell.left), static_cast<float>(cell.top), static_cast<float>(cell.right - 1),
           static_cast<float>(cell.bottom - 1), rim);
}

// Rubble: scattered dark lumps on a brown ground, no straight rim.
void PaintRuin(Canvas& c, const Cell& cell) {
    const uint32_t ground = Argb(230, 110, 84, 60);
    const uint32_t lump = Argb(255, 58, 46, 38);
    const int w = cell.right - cell.left;
    const int h = cell.bottom - cell.top;
    // The ground is inset by an eighth on every side and is slightly translucent. A 128 x 256 cell
    // is inset 16 px left and right and 32 px top and bottom.
    c.Fill(cell.left + w / 8, cell.top + h / 8, cell.right - w / 8, cell.bottom - h / 8, ground);
    for (int k = 0; k < 12; ++k) {
        // 5 and 7 share no factor with 12, so (k * 5) % 12 and (k * 7) % 12 each visit 0..11 once
        // over the twelve lumps. Every lump therefore gets its own column and row between 2/16 and
        // 13/16 of the cell. For k = 1, the lump sits at 7/16 across and 9/16 down.
        const float x = static_cast<float>(cell.left + (w * (2 + (k * 5) % 12)) / 16);
        const float y = static_cast<float>(cell.top + (h * (2 + (k * 7) % 12)) / 16);
        // The radius follows the shorter side, so lumps stay in proportion on long cells. A 512 x
        // 256 cell gives 256 / 14, about 18 px.
        c.Disc(x, y, static_cast<float>(w < h ? w : h) / 14.0f, lump, lump);
    }
}

// A fallen building: dark and cracked.
void PaintWreck(Canvas& c, const Cell& cell) {
    const uint32_t body = Argb(255, 72, 70, 68);
    const uint32_t crack = Argb(255, 20, 18, 16);
    // The body is inset 2 px, but the cracks run to the cell's corner pixels: two full diagonals
    // and one stroke from the top middle to a third of the way along the bottom.
    c.Fill(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2, body);
    const float l = static_cast<float>(cell.left), t = static_cast<float>(cell.top);
    const float r = static_cast<float>(cell.right - 1), b = static_cast<float>(cell.bottom - 1);
    c.Line(l, t, r, b, crack);
    c.Line(l, b, r, t, crack);
    c.Line((l + r) / 2.0f, t, l + (r - l) / 3.0f, b, crack);
}

void PaintLabel(Canvas& c, const Cell& cell, uint32_t colour) {
    // Cells 192 px or wider get double-size text. The black box starts 2 px before the text and
    // ends 2 px after its measured width, so the label reads over any body colour.
    const int scale = cell.right - cell.left >= 192 ? 2 : 1;
    c.Fill(cell.left + 6, cell.top + 6, cell.left + 10 + Canvas::TextWidth(cell.label, scale),
           cell.top + 10 + 8 * scale, Argb(255, 0, 0, 0));
    c.Text(cell.left + 8, cell.top + 8, cell.label, colour, scale, scale);
}

} // namespace

void PaintStructureSheet(Canvas& canvas, const std::string& stem) {
    for (const Cell& cell : kCells) {
        // Entries for other sheets are skipped, so a stem with no entries leaves the canvas
        // unchanged.
        if (stem != cell.stem) {
            continue;
        }
        // Each look paints its body before its label, and the label colour tells the looks apart
        // on the sheet.
        switch (cell.look) {
        case Look::Building:
            PaintBuilding(canvas, cell);
            PaintLabel(canvas, cell, Argb(255, 255, 255, 255));
            break;
        case Look::Ruin:
            PaintRuin(canvas, cell);
            PaintLabel(canvas, cell, Argb(255, 255, 200, 120));
            break;
        case Look::Wreck:
            PaintWreck(canvas, cell);
            PaintLabel(canvas, cell, Argb(255, 255, 96, 64));
            break;
        case Look::Outline:
            canvas.Outline(cell.left, cell.top, cell.right, cell.bottom, Argb(255, 255, 220, 0), 2);
            PaintLabel(canvas, cell, Argb(255, 255, 220, 0));
            break;
        }
    }
}
