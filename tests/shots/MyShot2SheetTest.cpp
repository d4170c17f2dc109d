// The ship's shot sheet the data tool makes: every cell the shot pool draws from holds a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace MyShot2SheetTest_file {

namespace {

// A named sheet rectangle with exclusive right and bottom edges, so its area is (right-left) x
// (bottom-top).
struct Cell {
    const char* what;
    int left, top, right, bottom;
};

class MyShot2SheetTest : public GeneratedSheetsTest {
  protected:
    void SetUp() override {
        GeneratedSheetsTest::SetUp();
        // Every test here stops early when the data tool has made no 512 px wide sheet.
        ASSERT_EQ(sheet().width, 512) << "no shot sheet from the data tool";
    }
    const platform::Image& sheet() { return Sheet("a-myshot1"); }
    // Pixels of the cell that show at all.
    int Visible(const Cell& c) { return PixelsWithAlpha(sheet(), c, 48); }
};

// Each cell must show more than a fortieth of its area but not every pixel. For example, the 8 x
// 24 gun shot cell (area 192) needs more than 4 visible pixels and fewer than 192.
TEST_F(MyShot2SheetTest, EveryShotCellHoldsAPicture) {
    std::vector<Cell> cells = {{"gun shot", 0, 0, 8, 24},      {"wide shot", 64, 32, 128, 80},
                               {"5-way shot", 0, 80, 24, 112}, {"tail shot", 0, 112, 32, 144},
                               {"napalm", 96, 128, 128, 160},  {"flame", 0, 256, 64, 320},
                               {"shot flash", 0, 48, 16, 64}};
    for (int f = 0; f < 6; ++f) {
        cells.push_back({"missile frame", 8 * f, 24, 8 * f + 8, 40});
    }
    for (int f = 0; f < 4; ++f) {
        cells.push_back({"bomb frame", 32 * f, 160, 32 * f + 32, 192});
        // Four laser strips, each 32 px wide and the full 256 px tall, fill x 128 to 255.
        cells.push_back({"laser strip", 32 * (f + 4), 0, 32 * (f + 5), 256});
    }
    for (int f = 0; f < 9; ++f) {
        cells.push_back({"spark frame", 16 * f, 208, 16 * f + 16, 224});
    }
    for (const Cell& c : cells) {
        const int area = (c.right - c.left) * (c.bottom - c.top);
        EXPECT_GT(Visible(c), area / 40) << c.what << " at " << c.left << "," << c.top;
        EXPECT_LT(Visible(c), area) << c.what << " at " << c.left << "," << c.top << " is a filled box";
    }
}

// Neighbouring missile frames must differ in how many pixels show. Bomb frames 0 and 1 must differ
// in at least one pixel.
TEST_F(MyShot2SheetTest, MissileAndBombFramesDiffer) {
    // The missile's exhaust flickers and the bomb's band turns: neighbouring frames are not copies.
    for (int f = 0; f + 1 < 6; ++f) {
        EXPECT_NE(Visible({"", 8 * f, 24, 8 * f + 8, 40}), Visible({"", 8 * f + 8, 24, 8 * f + 16, 40})) << f;
    }
    int same = 0;
    for (int y = 160; y < 192; ++y) {
        for (int x = 0; x < 32; ++x) {
            same += sheet().At(x, y) == sheet().At(x + 32, y) ? 1 : 0;
        }
    }
    // 32 x 32 is every pixel of the frame, so equality would mean frame 1 copies frame 0.
    EXPECT_LT(same, 32 * 32);
}

} // namespace

} // namespace MyShot2SheetTest_file
