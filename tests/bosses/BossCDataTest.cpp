// The final boss's stand-in data as the data tool makes it: every cell of its sheet that the core and
// its parts draw shows a picture of its own, the animated strips change from cell to cell, and the
// last section of the final stage gives the core the open field it may step onto.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataFiles.h"
#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace BossCDataTest_file {

namespace {

struct Cell {
    int left, top, right, bottom;
};

class BossCStandInData : public GeneratedSheetsTest {};

struct Strip {
    const char* what;
    int left, top, width, height; // the first cell
    int frames;                   // laid out to the right
    int minShown;                 // pixels per cell with at least a quarter of full alpha
};

TEST_F(BossCStandInData, EveryCellTheBossDrawsShowsItsPictureAndAnimates) {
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

TEST_F(BossCStandInData, TheWrecksLookBurntAndDifferFromTheWholeParts) {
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

// The last section's ground (layer 1): from the row just ahead of the start up round the wrap to
// row 114, the row a refused step sends the core toward, every cell is the boss's ground (17) but
// for the shuttle track; the boss's marker lies in it, and the start does not.
TEST_F(BossCStandInData, TheLastSectionOpensAFieldFromTheTriggerToTheTravelRow) {
    int cols = 0, rows = 0;
    const std::vector<int> cells = MapCells("Stage13-9a.gmap", cols, rows);
    ASSERT_EQ(cols, 160);
    ASSERT_EQ(rows, 160);
    ASSERT_EQ(cells.size(), 160u * 160u);
    auto at = [&](int row, int col) {
        return cells[static_cast<size_t>(row) * 160 + static_cast<size_t>(col)];
    };
    const int startCol = 104, startRow = 23; // the section's camera cell
    int field = 0, track = 0;
    for (int r = startRow - 3; r != 113; r = (r + 159) % 160) {
        for (int c = 0; c < 160; ++c) {
            const int v = at(r, c);
            EXPECT_TRUE(v == 17 || v == 45 || v == 0) << r << ", " << c;
            field += v == 17 ? 1 : 0;
            track += v == 17 ? 0 : 1;
        }
    }
    EXPECT_EQ(track, 12) << "one shuttle track";
    EXPECT_EQ(field, 67 * 160 - 12);
    for (int c = 0; c < 160; ++c) {
        EXPECT_EQ(at(114, c), 17) << c;
    }
    EXPECT_EQ(at(4512 / 32, 3328 / 32), 17) << "the boss's marker";
    EXPECT_NE(at(startRow, startCol), 17) << "the trigger lies ahead of the start";
    EXPECT_NE(at(startRow + 1, startCol), 17);
    EXPECT_NE(at(113, startCol), 17) << "the field ends at the travel row";
}

} // namespace

} // namespace BossCDataTest_file
