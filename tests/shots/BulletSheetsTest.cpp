// The bullet sheets the data tool makes: every cell the bullet pool and the single shots draw from
// holds a picture of its own colour and shape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace BulletSheetsTest_file {

namespace {

struct Cell {
    const char* sheet;
    const char* what;
    int left, top, right, bottom;
};

class BulletSheetsTest : public GeneratedSheetsTest {
  protected:
    // Pixels of the cell at least half opaque.
    static int Solid(const platform::Image& s, const Cell& c) { return PixelsWithAlpha(s, c, 128); }
    static uint32_t Middle(const platform::Image& s, const Cell& c) {
        return s.At((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    }
};

TEST_F(BulletSheetsTest, EveryBulletCellHoldsAShapeWithClearCorners) {
    const Cell cells[] = {
        {"a-enemyshot8x16", "settling pellet", 0, 0, 8, 16},
        {"a-enemyshot8x16", "blue pellet", 32, 0, 40, 16},
        {"a-enemyshot8x16", "red pellet", 0, 16, 8, 32},
        {"a-enemyshot8x16", "small spinner", 56, 56, 64, 64},
        {"a-enemyshot16x16", "aimed orb", 0, 0, 16, 16},
        {"a-enemyshot16x16", "turning orb", 0, 16, 16, 32},
        {"a-enemyshot16x16", "braking star", 0, 32, 16, 48},
        {"a-enemyshot16x16", "star", 64, 32, 80, 48},
        {"a-enemyshot16x16", "spinner", 64, 48, 80, 64},
        {"a-enemyshot16x16", "twirl", 64, 64, 80, 80},
        {"a-enemyshot16x16", "lock-on marker", 32, 80, 64, 112},
        {"a-enemyshot16x16", "drifting chunk", 0, 112, 16, 128},
        {"a-lifebar1", "large bolt", 384, 224, 416, 288},
        {"a-lifebar1", "bursting ball", 384, 288, 416, 320},
        {"a-lifebar1", "expanding ring", 128, 192, 256, 320},
    };
    for (const Cell& c : cells) {
        const platform::Image& s = Sheet(c.sheet);
        const int area = (c.right - c.left) * (c.bottom - c.top);
        const int solid = Solid(s, c);
        EXPECT_GT(solid, area / 20) << c.what;
        EXPECT_LT(solid, area) << c.what << " is a filled box";
        EXPECT_LT(s.At(c.right - 1, c.bottom - 1) >> 24, 128u) << c.what << ": its corner is not clear";
    }
}

TEST_F(BulletSheetsTest, TheMarkerIsGreenAndTheRingIsHollow) {
    const platform::Image& small = Sheet("a-enemyshot16x16");
    const uint32_t centre = Middle(small, {"", "", 32, 80, 64, 112});
    EXPECT_GT((centre >> 8) & 0xFF, 200u);
    EXPECT_LT((centre >> 16) & 0xFF, 128u);
    const platform::Image& large = Sheet("a-lifebar1");
    // The middle of the expanding ring is empty; its right edge is not.
    EXPECT_LT(large.At(192, 256) >> 24, 32u);
    EXPECT_GT(large.At(253, 256) >> 24, 128u);
}

} // namespace

} // namespace BulletSheetsTest_file
