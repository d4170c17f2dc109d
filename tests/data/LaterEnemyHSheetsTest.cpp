// The cells the later stages' small enemies draw hold a shape of their own: something solid inside
// and a corner left clear, and an animation's frames differ from one another.
#include <gtest/gtest.h>

#include <string>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace LaterEnemyHSheetsTest_file {

namespace {

// A rectangle on one named sheet in pixels, left and top inside the cell, right and bottom just
// past it; `what` only labels failure messages.
struct Cell {
    const char* sheet;
    const char* what;
    int left, top, right, bottom;
};

class LaterEnemyHSheetsTest : public GeneratedSheetsTest {
  protected:
    // Counts the pixels with alpha of at least 128 as solid.
    static int Solid(const platform::Image& s, const Cell& c) { return PixelsWithAlpha(s, c, 128); }
    // Compares each pixel of a with the one dx to the right and returns false at the first
    // mismatch; frames here only follow one another sideways.
    static bool Same(const platform::Image& s, const Cell& a, int dx) {
        for (int y = a.top; y < a.bottom; ++y) {
            for (int x = a.left; x < a.right; ++x) {
                if (s.At(x, y) != s.At(x + dx, y)) {
                    return false;
                }
            }
        }
        return true;
    }
};

// 32-px cell n of a shared sheet.
Cell Small(const char* sheet, const char* what, int n) {
    // The sheet is a grid of 16 cells of 32 px per row, cell n at column n % 16 and row n / 16.
    // Cell 144 gives (0, 288, 32, 320); cell 88 gives (256, 160, 288, 192).
    return {sheet, what, (n % 16) * 32, (n / 16) * 32, (n % 16) * 32 + 32, (n / 16) * 32 + 32};
}

TEST_F(LaterEnemyHSheetsTest, EveryCellHasAShapeWithAClearCorner) {
    // Small cells and explicit rectangles for the larger sprites face the same two checks: a solid
    // shape inside and a clear top-left corner.
    const Cell cells[] = {
        Small("a-enemy1", "map turret", 128),
        Small("a-enemy1", "ground turret", 144),
        Small("a-enemy2", "placed carrier", 128),
        Small("a-enemy2", "first chain's tail", 136),
        Small("a-enemy2", "body gun", 88),
        Small("a-enemy2", "chain head", 216),
        Small("a-enemy2", "chain body", 224),
        Small("a-enemy3", "crawler", 0),
        Small("a-enemy3", "dying crawler", 12),
        Small("a-enemy3", "big crawler", 16),
        Small("a-enemy3", "dying big crawler", 30),
        Small("a-enemy3", "burst turret (the fixed guns' cells)", 32),
        Small("a-enemy3", "later chains' tail", 72),
        Small("a-enemy3", "floater", 88),
        Small("a-enemy3", "third chain's body", 152),
        {"a-Stage10", "sentry", 0, 128, 64, 192},
        {"a-Stage10", "sentry", 448, 128, 512, 192},
        {"a-stage13-3", "last stage's sentry", 0, 448, 64, 512},
        {"a-stage13", "standing sprite", 0, 0, 128, 224},
        {"a-stage13", "standing sprite", 384, 0, 512, 224},
        {"a-enemy99", "vessel core", 0, 32, 96, 128},
        {"a-enemy99", "vessel core at speed", 288, 32, 384, 128},
        {"a-enemy99", "flame", 0, 0, 32, 32},
        {"a-enemy99", "front pod", 256, 128, 320, 192},
        {"a-enemy99", "rear pod", 0, 128, 64, 192},
        {"a-enemy99", "side gun", 0, 192, 32, 256},
        {"a-enemy99", "other side gun", 128, 192, 160, 256},
        {"a-enemy99", "exhaust", 256, 0, 320, 32},
        {"a-enemy99", "fin", 256, 192, 288, 256},
        {"a-enemy99", "other fin", 386, 192, 418, 256},
        {"a-bg12-1", "large body", 0, 0, 128, 128},
        {"a-bg12-1", "large body", 384, 0, 512, 128},
        {"a-bg12-1", "small body", 0, 128, 64, 192},
        {"a-bg12-1", "small body", 448, 192, 512, 256},
    };
    for (const Cell& c : cells) {
        const platform::Image& s = Sheet(c.sheet);
        // More than 40 solid pixels, so the cell is not empty or faint.
        EXPECT_GT(Solid(s, c), 40) << c.sheet << " " << c.what;
        // A top-left alpha of 64 or more would mean the cell is painted to its edge.
        EXPECT_LT(s.At(c.left, c.top) >> 24, 64u) << c.sheet << " " << c.what << ": a filled box";
    }
}

// `step` is the distance to the next frame on the right: 32 for the grid cells, the cell's own
// width for the larger sprites, such as 64 for the sentry and 96 for the vessel core.
TEST_F(LaterEnemyHSheetsTest, AnimationFramesDiffer) {
    const struct {
        Cell first;
        int step;
    } loops[] = {
        {Small("a-enemy3", "crawler", 0), 32},
        {Small("a-enemy3", "floater", 88), 32},
        {Small("a-enemy2", "chain head", 216), 32},
        {{"a-Stage10", "sentry", 0, 128, 64, 192}, 64},
        {{"a-stage13", "standing sprite", 0, 0, 128, 224}, 128},
        {{"a-enemy99", "vessel core", 0, 32, 96, 128}, 96},
    };
    for (const auto& l : loops) {
        // Each first frame must differ from the next in at least one pixel.
        EXPECT_FALSE(Same(Sheet(l.first.sheet), l.first, l.step)) << l.first.sheet << " " << l.first.what;
    }
}

} // namespace

} // namespace LaterEnemyHSheetsTest_file
