// The final boss's sheet as the data tool paints it: every cell the core and its parts draw shows a
// picture of its own, and the animated strips change from cell to cell.
#include <gtest/gtest.h>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace {

struct Cell {
    int left, top, right, bottom;
};

class BossCSheetsTest : public GeneratedSheetsTest {};

struct Strip {
    const char* what;
    int left, top, width, height; // the first cell
    int frames;                   // laid out to the right
    int minShown;                 // pixels per cell with at least a quarter of full alpha
};

TEST_F(BossCSheetsTest, EveryCellTheBossDrawsShowsItsPictureAndAnimates) {
    const Strip strips[] = {
        {"core", 480, 480, 32, 32, 1, 500},
        {"gun", 0, 0, 32, 32, 8, 250},
        {"carrier", 0, 32, 64, 64, 4, 1500},
        {"launcher", 256, 32, 64, 64, 1, 1200},
        {"shield", 0, 160, 80, 64, 6, 500},
        {"light", 256, 0, 64, 32, 4, 200},
        {"hatch as made", 0, 96, 32, 64, 1, 1000},
        {"hatch", 128, 96, 32, 64, 4, 1000},
        {"bay", 256, 96, 32, 64, 8, 1000},
        {"left lamp", 0, 288, 48, 32, 4, 900},
        {"right lamp", 320, 288, 48, 32, 4, 900},
        {"hatch gun", 0, 320, 32, 64, 8, 300},
        {"laser pod", 256, 320, 16, 80, 16, 600},
        {"lower arm", 0, 384, 32, 64, 8, 600},
        {"upper arm", 0, 384, 32, 28, 1, 250},
        {"cannon, first row", 0, 224, 96, 32, 5, 1300},
        {"cannon, second row", 0, 256, 96, 32, 5, 1300},
    };
    const platform::Image& sheet = Sheet("a-boss13-1");
    ASSERT_EQ(sheet.width, 512);
    for (const Strip& s : strips) {
        const Cell first{s.left, s.top, s.left + s.width, s.top + s.height};
        for (int f = 0; f < s.frames; ++f) {
            const Cell cell{s.left + s.width * f, s.top, s.left + s.width * (f + 1), s.top + s.height};
            EXPECT_GT(PixelsWithAlpha(sheet, cell, 64), s.minShown) << s.what << " " << f;
            if (f > 0) {
                EXPECT_FALSE(SamePicture(sheet, cell, first)) << s.what << " does not change at " << f;
            }
        }
    }
    // The cannon's cells run on from the end of the first row into the second.
    EXPECT_FALSE(SamePicture(sheet, Cell{0, 256, 96, 288}, Cell{0, 224, 96, 256}));
}

TEST_F(BossCSheetsTest, TheWrecksLookBurntAndDifferFromTheWholeParts) {
    const platform::Image& sheet = Sheet("a-boss13-1");
    const Cell hatchWreck{128, 96, 160, 160}; // the hatch's wreck is its first open cell's place
    EXPECT_GT(PixelsWithAlpha(sheet, hatchWreck, 64), 1000);
    for (int f = 0; f < 8; ++f) {
        // Below the laser pods' cells, which share the rows above.
        const Cell wreckFoot{256 + 32 * f, 400, 288 + 32 * f, 448};
        const Cell bayFoot{256 + 32 * f, 112, 288 + 32 * f, 160};
        EXPECT_GT(PixelsWithAlpha(sheet, wreckFoot, 64), 500) << f;
        EXPECT_FALSE(SamePicture(sheet, wreckFoot, bayFoot)) << f;
    }
}

} // namespace
