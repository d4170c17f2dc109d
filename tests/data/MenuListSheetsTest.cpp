// The sheets of the key-configuration screen and the replay list as the data tool paints them:
// every cell the two screens draw holds a picture of its own, not the placeholder grid.
#include <gtest/gtest.h>

#include <vector>

#include "data/GeneratedSheets.h"

namespace MenuListSheetsTest_file {

namespace {

struct Cell {
    int left, top, right, bottom;
};

using MenuListSheets = GeneratedSheetsTest;

TEST_F(MenuListSheets, TheConfigurationSheetHasNineDistinctHelpStripsBannersAndTheMarker) {
    const platform::Image& s = Sheet("a-config1");
    ASSERT_EQ(s.width, 512);
    std::vector<Cell> strips;
    for (int top : {0, 32, 64, 96, 128, 160, 192, 384, 416}) {
        strips.push_back({0, top, 512, top + 32});
    }
    strips.push_back({0, 448, 512, 480});
    strips.push_back({0, 480, 512, 512});
    for (size_t i = 0; i < strips.size(); ++i) {
        EXPECT_GT(PixelsWithAlpha(s, strips[i], 200), 500) << "strip at " << strips[i].top;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(SamePicture(s, strips[i], strips[j])) << strips[i].top << " and " << strips[j].top;
        }
    }
    // The marker, and nothing around it where no draw looks.
    EXPECT_GT(PixelsWithAlpha(s, Cell{240, 224, 260, 256}, 200), 100);
    EXPECT_EQ(PixelsWithAlpha(s, Cell{0, 256, 512, 384}, 1), 0);
}

TEST_F(MenuListSheets, TheBackgroundsAreWholePictures) {
    const platform::Image& config = Sheet("a-config_BG");
    const platform::Image& replay = Sheet("a-replay_BG");
    const Cell whole{0, 0, 512, 512};
    EXPECT_EQ(PixelsWithAlpha(config, whole, 255), 512 * 512);
    EXPECT_EQ(PixelsWithAlpha(replay, whole, 255), 512 * 512);
    EXPECT_NE(config.At(100, 10), replay.At(100, 10)) << "each screen its own colour";
}

TEST_F(MenuListSheets, TheListHeadingsAreFourDistinctWordsBesideTheLevelCaption) {
    const platform::Image& s = Sheet("a-menu3");
    std::vector<Cell> headings;
    for (int i = 0; i < 4; ++i) {
        headings.push_back({128 * i, 320, 128 * i + 128, 352});
    }
    for (size_t i = 0; i < headings.size(); ++i) {
        EXPECT_GT(PixelsWithAlpha(s, headings[i], 200), 150) << i;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(SamePicture(s, headings[i], headings[j])) << i << " and " << j;
        }
    }
    EXPECT_GT(PixelsWithAlpha(s, Cell{384, 288, 512, 320}, 200), 100) << "the level caption";
}

TEST_F(MenuListSheets, ThePauseMenuHasAHeadingAndTwoDistinctChoices) {
    const platform::Image& s = Sheet("a-menu3");
    const Cell heading{256, 352, 480, 384}, proceed{0, 384, 192, 416}, quit{192, 384, 448, 416};
    for (const Cell& c : {heading, proceed, quit}) {
        EXPECT_GT(PixelsWithAlpha(s, c, 200), 150) << c.left << "," << c.top;
    }
    // CONTINUE fills more of its cell than QUIT does of its own wider one: they read apart.
    EXPECT_GT(PixelsWithAlpha(s, proceed, 200), PixelsWithAlpha(s, quit, 200));
}

} // namespace

} // namespace MenuListSheetsTest_file
