/*
 * Shared drawing helpers for the data tool's sheets: a tinted checker placeholder with a centred
 * label, a numbered 8 x 8 tile atlas, a mirrored ship silhouette, and the step that turns a canvas
 * into PNG bytes through PngWriter.
 */
#include "SheetPainter.h"

#include <cmath>

#include "PngWriter.h"

// Cells alternate in darkness by the parity of their column plus row: a 20% darkening for even
// cells and 45% for odd ones, filled at alpha 150.
void PaintPlaceholder(Canvas& canvas, const std::string& label, int tint, int cell) {
    const uint32_t colour = TintColour(tint);
    const std::string number = std::to_string(tint);
    for (int y = 0; y < canvas.Height(); y += cell) {
        for (int x = 0; x < canvas.Width(); x += cell) {
            const bool odd = ((x / cell + y / cell) & 1) != 0;
            canvas.Fill(x, y, x + cell, y + cell,
                        WithAlpha(Mix(colour, 0xFF000000u, odd ? 0.45f : 0.2f), 150));
            canvas.Outline(x, y, x + cell, y + cell, WithAlpha(Mix(colour, 0xFFFFFFFFu, 0.4f), 255));
            // The tint number is drawn in a cell only if the cell is at least 16 pixels and the
            // text fits with a 3-pixel margin.
            if (cell >= 16 && Canvas::TextWidth(number) + 3 <= cell) {
                canvas.Text(x + 2, y + 2, number, 0xFFFFFFFFu);
            }
        }
    }
    // Canvases 256 or more wide draw the label at double size.
    const int scale = canvas.Width() >= 256 ? 2 : 1;
    const int w = Canvas::TextWidth(label, scale);
    // The box height assumes glyphs 7 pixels tall at scale 1.
    const int h = 7 * scale;
    const int x = (canvas.Width() - w) / 2, y = (canvas.Height() - h) / 2;
    // An empty label, or one too wide to keep a 4-pixel margin each side, is skipped along with
    // its dark box.
    if (!label.empty() && w + 8 <= canvas.Width()) {
        canvas.Fill(x - 4, y - 4, x + w + 4, y + h + 4, 0xE0000000u);
        canvas.Text(x, y, label, 0xFFFFFFFFu, scale, scale);
    }
}

void PaintTileAtlas(Canvas& canvas, const std::string& label, int tint) {
    // The side is split into 8 tiles, so a 256 canvas gives 32-pixel tiles. Tile t sits at column
    // t%8 and row t/8.
    const int tile = canvas.Width() / 8;
    for (int t = 0; t < 64; ++t) {
        const int x = (t % 8) * tile, y = (t / 8) * tile;
        // Offsetting the tint by t gives each of the 64 tiles its own colour.
        const uint32_t base = Mix(TintColour(tint + t), 0xFF303030u, 0.55f);
        canvas.Fill(x, y, x + tile, y + tile, base);
        // A little texture so a scrolling field shows its motion.
        for (int i = 4; i < tile; i += 8) {
            // For a 32-pixel tile the dots sit at x 4, 12, 20 and 28. Their y values are (i*3)%32,
            // which gives 12, 4, 28 and 20, a staggered pattern.
            canvas.Fill(x + i, y + (i * 3) % tile, x + i + 2, y + (i * 3) % tile + 2,
                        Mix(base, 0xFFFFFFFFu, 0.3f));
        }
        canvas.Outline(x, y, x + tile, y + tile, Mix(base, 0xFF000000u, 0.4f));
        canvas.Text(x + 3, y + 3, std::to_string(t), 0xFFFFFFFFu);
    }
    canvas.Text(2, canvas.Height() - 9, label, 0xC0FFFFFFu);
}

// The outline starts with all 8 half points. The loop then mirrors points 6 down to 1, skipping
// both ends because they lie on the centre line at x = 0, so the polygon has 14 points. narrow
// scales only x, and scale scales both axes. The trim diamond is drawn after the body so it lies
// on top.
void PaintShip(Canvas& canvas, float cx, float cy, float scale, float narrow, uint32_t body, uint32_t trim) {
    // Half outline, nose first, in a 32-pixel cell; mirrored for the other side.
    static const Point2 kHalf[] = {{0, -14}, {3, -6}, {4, -1}, {13, 6}, {13, 9}, {4, 7}, {5, 12}, {0, 10}};
    std::vector<Point2> outline;
    for (const Point2& p : kHalf) {
        outline.push_back({cx + p.x * scale * narrow, cy + p.y * scale});
    }
    for (int i = static_cast<int>(std::size(kHalf)) - 2; i > 0; --i) {
        outline.push_back({cx - kHalf[i].x * scale * narrow, cy + kHalf[i].y * scale});
    }
    canvas.Polygon(outline, body);
    canvas.Polygon({{cx, cy - 9 * scale},
                    {cx + 2 * scale * narrow, cy - 2 * scale},
                    {cx, cy + 1 * scale},
                    {cx - 2 * scale * narrow, cy - 2 * scale}},
                   trim);
}

// Encodes the canvas's image with PngWriter::Encode.
std::vector<uint8_t> PngBytes(const Canvas& canvas) {
    return PngWriter::Encode(canvas.Image());
}
