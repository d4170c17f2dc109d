#include "StructureTopSheets.h"

#include <string>

#include "Canvas.h"

namespace {

enum class Look { Top, Lights, Block, Wreck };

struct Cell {
    const char* stem;
    int left, top, right, bottom;
    const char* label;
    Look look;
    int variant; // the running light's place, or the block's turn
};

constexpr Cell kCells[] = {
    // Stage 6: three roofs of the square block, the tops of the slabs and the wide halls.
    {"a-bil4", 256, 0, 512, 256, "602", Look::Top, 0},
    {"a-bil4", 256, 256, 512, 512, "602", Look::Top, 1},
    {"a-bil4", 0, 256, 256, 512, "602", Look::Top, 2},
    {"a-bil1", 0, 256, 224, 384, "607", Look::Top, 0},
    {"a-bil1", 384, 256, 512, 384, "612", Look::Top, 0},
    {"a-bil1", 256, 384, 384, 512, "612", Look::Top, 1},
    {"a-bil1", 384, 384, 512, 512, "612", Look::Top, 2},
    {"a-bil1", 0, 0, 512, 256, "617", Look::Top, 0},
    {"a-bil3", 0, 0, 512, 256, "617", Look::Top, 1},
    // Stage 7: the long structure's top and its two animation rows.
    {"a-bg7c", 0, 0, 320, 64, "650", Look::Lights, 0},
    {"a-bg7c", 0, 384, 320, 448, "650", Look::Lights, 1},
    {"a-bg7c", 0, 448, 320, 512, "650", Look::Lights, 2},
    // The final stage's block: four turning frames and its wreck.
    {"a-stage13-3", 0, 352, 96, 448, "6222", Look::Block, 0},
    {"a-stage13-3", 96, 352, 192, 448, "", Look::Block, 1},
    {"a-stage13-3", 192, 352, 288, 448, "", Look::Block, 2},
    {"a-stage13-3", 288, 352, 384, 448, "", Look::Block, 3},
    {"a-stage13-3", 0, 256, 96, 352, "", Look::Wreck, 0},
};

void Label(Canvas& c, const Cell& cell) {
    if (cell.label[0] == '\0') {
        return;
    }
    const int scale = cell.right - cell.left >= 192 ? 2 : 1;
    c.Fill(cell.left + 6, cell.top + 6, cell.left + 10 + Canvas::TextWidth(cell.label, scale),
           cell.top + 10 + 8 * scale, Argb(255, 0, 0, 0));
    c.Text(cell.left + 8, cell.top + 8, cell.label, Argb(255, 255, 230, 120), scale, scale);
}

// A roof seen from above: pale with a dark parapet and a roof unit placed by the variant.
void PaintTop(Canvas& c, const Cell& cell) {
    const uint32_t roof = Argb(255, 222, 224, 228);
    const uint32_t parapet = Argb(255, 70, 74, 86);
    const uint32_t unit = Argb(255, 120, 130, 146);
    c.Fill(cell.left, cell.top, cell.right, cell.bottom, roof);
    c.Outline(cell.left, cell.top, cell.right, cell.bottom, parapet, 6);
    const int w = cell.right - cell.left, h = cell.bottom - cell.top;
    const int ux = cell.left + w / 4 + (cell.variant * w) / 6;
    const int uy = cell.top + h / 3;
    c.Fill(ux, uy, ux + w / 5, uy + h / 4, unit);
    c.Outline(ux, uy, ux + w / 5, uy + h / 4, parapet, 2);
}

// A low, long roof with a row of lights; the lit one moves with the animation row.
void PaintLights(Canvas& c, const Cell& cell) {
    c.Fill(cell.left, cell.top + 8, cell.right, cell.bottom - 8, Argb(255, 150, 154, 160));
    c.Outline(cell.left, cell.top + 8, cell.right, cell.bottom - 8, Argb(255, 60, 60, 70), 3);
    const float y = static_cast<float>(cell.top + (cell.bottom - cell.top) / 2);
    for (int k = 0; k < 7; ++k) {
        const float x = static_cast<float>(cell.left + 24 + k * 45);
        const bool lit = k % 3 == cell.variant;
        c.Disc(x, y, 7.0f, lit ? Argb(255, 255, 240, 120) : Argb(255, 90, 80, 40), Argb(255, 60, 60, 70));
    }
}

// A squat turret block; the gun slit turns a quarter per frame.
void PaintBlock(Canvas& c, const Cell& cell) {
    const float cx = static_cast<float>(cell.left + 48), cy = static_cast<float>(cell.top + 48);
    c.Disc(cx, cy, 40.0f, Argb(255, 176, 150, 112), Argb(255, 90, 70, 50));
    const float dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    const int v = cell.variant;
    c.Line(cx, cy, cx + 36.0f * dx[v], cy + 36.0f * dy[v], Argb(255, 30, 20, 10));
    c.Line(cx + 1, cy, cx + 1 + 36.0f * dx[v], cy + 36.0f * dy[v], Argb(255, 30, 20, 10));
}

void PaintWreck(Canvas& c, const Cell& cell) {
    c.Disc(static_cast<float>(cell.left + 48), static_cast<float>(cell.top + 48), 38.0f,
           Argb(255, 60, 56, 52), Argb(255, 20, 18, 16));
    c.Line(static_cast<float>(cell.left + 16), static_cast<float>(cell.top + 20),
           static_cast<float>(cell.right - 16), static_cast<float>(cell.bottom - 24), Argb(255, 10, 10, 10));
}

} // namespace

void PaintStructureTopSheet(Canvas& canvas, const std::string& stem) {
    for (const Cell& cell : kCells) {
        if (stem != cell.stem) {
            continue;
        }
        switch (cell.look) {
        case Look::Top:
            PaintTop(canvas, cell);
            break;
        case Look::Lights:
            PaintLights(canvas, cell);
            break;
        case Look::Block:
            PaintBlock(canvas, cell);
            break;
        case Look::Wreck:
            PaintWreck(canvas, cell);
            break;
        }
        Label(canvas, cell);
    }
}
