// The cells of the small enemies that ride or leave a boss hold a shape of their own, each pod
// shows a live and a wrecked look, animations change from frame to frame, and a wall block shows
// by its rim where it lies on the wall.
#include <gtest/gtest.h>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace BossRiderSheetsTest_file {

namespace {

// A rectangle on one named sheet, in pixels, with right and bottom exclusive; `what` only labels
// failure messages.
struct Cell {
    const char* sheet;
    const char* what;
    int left, top, right, bottom;
};

// The n-th 32x32 cell of a sheet laid out 16 cells to a row: n = 184 gives column 8, row 11, so
// (256, 352)-(288, 384).
Cell Small(const char* sheet, const char* what, int n) {
    return {sheet, what, (n % 16) * 32, (n / 16) * 32, (n % 16) * 32 + 32, (n / 16) * 32 + 32};
}

class BossRiderSheetsTest : public GeneratedSheetsTest {
  protected:
    // Compares pixel by pixel over a's width and height, reading both cells from the same sheet
    // `s`, so b must be at least as large as a; true only when every pixel matches.
    static bool Same(const platform::Image& s, const Cell& a, const Cell& b) {
        for (int y = 0; y < a.bottom - a.top; ++y) {
            for (int x = 0; x < a.right - a.left; ++x) {
                if (s.At(a.left + x, a.top + y) != s.At(b.left + x, b.top + y)) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(BossRiderSheetsTest, EveryCellHasAShapeWithAClearCorner) {
    // Not every cell is 32x32: the gun pods are 32x64 and the big orbs 128x128, so those are
    // written out in full rather than through Small.
    const Cell cells[] = {
        {"a-enemy1", "gun pod", 256, 288, 288, 352},
        {"a-enemy1", "gun pod wreck", 384, 288, 416, 352},
        {"a-enemy1", "shot hatch", 0, 352, 32, 384},
        {"a-enemy1", "shot hatch wreck", 128, 352, 160, 384},
        {"a-enemy1", "slow hatch open", 96, 384, 128, 416},
        {"a-enemy1", "slow hatch wreck", 224, 384, 256, 416},
        Small("a-enemy2", "armour plate", 96),
        Small("a-enemy2", "launcher", 184),
        Small("a-enemy3", "last boss's creature", 144),
        {"a-enemy3", "charged orb", 0, 256, 32, 288},
        {"a-count", "big orb", 0, 64, 128, 192},
        {"a-count", "big orb", 384, 64, 512, 192},
        Small("a-boss8-1", "ring satellite", 8),
        Small("a-boss9-1", "inner wall block", 16),
    };
    for (const Cell& c : cells) {
        const platform::Image& s = Sheet(c.sheet);
        // More than 40 of the cell's pixels must pass PixelsWithAlpha at 128, so a cell that is
        // empty or nearly empty fails.
        EXPECT_GT(PixelsWithAlpha(s, c, 128), 40) << c.sheet << " " << c.what;
        // The alpha is the top byte; a top-left corner at alpha 64 or more marks a cell filled
        // edge to edge instead of a drawn shape.
        EXPECT_LT(s.At(c.left, c.top) >> 24, 64u) << c.sheet << " " << c.what << ": a filled box";
    }
}

// Each pair sets two looks of one thing, two frames of one animation, or two wall blocks whose
// rims should differ.
TEST_F(BossRiderSheetsTest, LooksAndFramesDiffer) {
    const struct {
        Cell a, b;
    } pairs[] = {
        {{"a-enemy1", "gun pod", 256, 288, 288, 352}, {"a-enemy1", "gun pod wreck", 384, 288, 416, 352}},
        {{"a-enemy1", "hatch shut", 0, 352, 32, 384}, {"a-enemy1", "hatch open", 96, 352, 128, 384}},
        {{"a-enemy1", "hatch", 0, 352, 32, 384}, {"a-enemy1", "hatch wreck", 128, 352, 160, 384}},
        {{"a-enemy1", "shot hatch", 96, 352, 128, 384}, {"a-enemy1", "slow hatch", 96, 384, 128, 416}},
        {Small("a-enemy3", "creature", 144), Small("a-enemy3", "creature", 146)},
        {{"a-enemy3", "charged orb", 0, 256, 32, 288}, {"a-enemy3", "charged orb", 64, 256, 96, 288}},
        {{"a-count", "big orb", 0, 64, 128, 192}, {"a-count", "big orb", 128, 64, 256, 192}},
        {Small("a-boss8-1", "satellite", 8), Small("a-boss8-1", "satellite", 10)},
        {Small("a-boss9-1", "inner block", 16), Small("a-boss9-1", "corner block", 32)},
        {Small("a-boss9-1", "top row", 80), Small("a-boss9-1", "bottom row", 88)},
        {Small("a-boss9-1", "left column", 48), Small("a-boss9-1", "right column", 56)},
    };
    for (const auto& p : pairs) {
        // Only p.a's sheet is passed to Same, so both cells of a pair must lie on the same sheet.
        EXPECT_FALSE(Same(Sheet(p.a.sheet), p.a, p.b)) << p.a.what << " / " << p.b.what;
    }
}

} // namespace

} // namespace BossRiderSheetsTest_file
