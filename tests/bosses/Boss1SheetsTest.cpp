// The cells the second stage's boss and the pool's missiles draw, as the data tool paints them: each
// shows a picture of its own, and animated cells change from frame to frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace Boss1SheetsTest_file {

namespace {

// A named rectangle on a sheet in pixels; right and bottom are left + width and top + height, so
// neighbouring cells in a strip share an edge value.
struct Cell {
    const char* what;
    int left, top, right, bottom;
};

// Pixels of the cell more than half opaque.
int Opaque(const platform::Image& sheet, const Cell& c) {
    // 129 is the first alpha above half of 255, so faint edge pixels do not count.
    return PixelsWithAlpha(sheet, c, 129);
}

class Boss1SheetsTest : public GeneratedSheetsTest {};

// One animation row: the first cell is given, and each later frame is the same size shifted one
// width to the right.
struct Strip {
    const char* sheet;
    const char* what;
    int left, top, width, height; // the first cell
    int frames;                   // laid out to the right
    int minOpaque;                // per cell
};

TEST_F(Boss1SheetsTest, EveryCellShowsItsPictureAndAnimates) {
    // The body must be more than a third opaque (128 * 128 / 3 = 5461 pixels); the other rows need
    // only a small count, as their pictures are thin or tiny.
    const Strip strips[] = {
        {"a-boss1.gdat", "body", 0, 0, 128, 128, 4, 128 * 128 / 3},
        {"a-boss1-2.gdat", "pod", 0, 0, 128, 128, 4, 1500},
        {"a-enemy1.gdat", "spinning shot", 0, 224, 32, 32, 4, 100},
        {"a-enemy2.gdat", "flare", 256, 32, 32, 32, 8, 80},
        {"a-enemy2.gdat", "impact", 0, 64, 32, 32, 8, 60},
        {"a-enemy2.gdat", "seeker", 0, 96, 32, 32, 8, 60},
        {"a-enemy2.gdat", "spinning shell", 0, 288, 32, 32, 8, 200},
        {"a-enemy2.gdat", "bubble", 256, 320, 32, 32, 4, 60},
        {"a-enemy2.gdat", "bubble pop", 384, 320, 32, 32, 4, 2},
        {"a-enemy3.gdat", "time bomb", 0, 192, 32, 32, 8, 250},
        {"a-enemy3.gdat", "rocket", 0, 224, 32, 32, 8, 80},
    };
    for (const Strip& s : strips) {
        const platform::Image sheet = Sheet(s.sheet);
        const Cell first{s.what, s.left, s.top, s.left + s.width, s.top + s.height};
        for (int f = 0; f < s.frames; ++f) {
            // For the flare, frame f spans x 256 + 32f to 288 + 32f, so its last frame (f = 7)
            // ends at 512.
            const Cell cell{s.what, s.left + s.width * f, s.top, s.left + s.width * (f + 1),
                            s.top + s.height};
            EXPECT_GT(Opaque(sheet, cell), s.minOpaque) << s.what << " " << f;
            if (f > 0) {
                // Each frame is compared only with the first, so two equal frames after the first
                // would still pass.
                EXPECT_FALSE(SamePicture(sheet, cell, first)) << s.what << " does not change at " << f;
            }
        }
    }
}

TEST_F(Boss1SheetsTest, ArmsAndCannonsWithTheirChargeAndWrecks) {
    const platform::Image sheet = Sheet("a-boss1.gdat");
    // Cannon cells are 96 wide in column 0 and arm cells 160 wide from x 96; their charged and
    // open versions sit in the same columns at y 448.
    const Cell cannon{"cannon", 0, 256, 96, 320};
    const Cell charge{"charge", 0, 448, 96, 512};
    const Cell arm{"arm", 96, 256, 256, 320};
    const Cell open{"open arm", 96, 448, 256, 512};
    // The wreck cells take the rows at y 128 and 192 in the same columns as the whole parts.
    const Cell cannonWrecks[] = {{"cannon wreck", 0, 128, 96, 192}, {"cannon wreck", 0, 192, 96, 256}};
    const Cell armWrecks[] = {{"arm wreck", 96, 128, 256, 192}, {"arm wreck", 96, 192, 256, 256}};
    for (const Cell& c : {cannon, charge, arm, open}) {
        EXPECT_GT(Opaque(sheet, c), 900) << c.what;
    }
    EXPECT_FALSE(SamePicture(sheet, cannon, charge)) << "the charging cannon glows";
    EXPECT_FALSE(SamePicture(sheet, arm, open)) << "the hatch opens";
    // The cell below the cannon, at y 320, is its next frame.
    EXPECT_FALSE(SamePicture(sheet, cannon, {"", 0, 320, 96, 384})) << "the cannon animates";
    for (int v = 0; v < 2; ++v) {
        EXPECT_GT(Opaque(sheet, cannonWrecks[v]), 300) << v;
        EXPECT_GT(Opaque(sheet, armWrecks[v]), 500) << v;
        EXPECT_FALSE(SamePicture(sheet, cannonWrecks[v], cannon)) << "a wreck looks broken";
        EXPECT_FALSE(SamePicture(sheet, armWrecks[v], arm)) << "a wreck looks broken";
    }
    EXPECT_FALSE(SamePicture(sheet, armWrecks[0], armWrecks[1])) << "the wreck flickers between two cells";
}

TEST_F(Boss1SheetsTest, RingDiscAndMissile) {
    const platform::Image parts = Sheet("a-boss1-2.gdat");
    // The top byte of a pixel is its alpha; x 232 lies 104 px right of the ring's middle at x 128.
    EXPECT_GT(parts.At(128 + 104, 384) >> 24, 128u) << "the base ring's rim";
    EXPECT_EQ(parts.At(128, 384) >> 24, 0u) << "open in the middle";
    // The 256 x 256 disc needs more than 12288 opaque pixels, about a fifth of its cell.
    EXPECT_GT(Opaque(parts, {"disc", 256, 256, 512, 512}), 3 * 64 * 64);
    const platform::Image small = Sheet("a-enemy1.gdat");
    // The missile fills the 32 x 32 corner at the sheet's bottom right; its flame sits in the same
    // bottom row at x 256.
    EXPECT_GT(Opaque(small, {"missile", 480, 480, 512, 512}), 120);
    EXPECT_GT(Opaque(small, {"flame", 256, 480, 288, 512}), 40);
}

} // namespace

} // namespace Boss1SheetsTest_file
