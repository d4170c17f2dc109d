// The cells the bosses draw, as the data tool paints them: each shows a picture of its own, not the
// placeholder grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace BossSheetsTest_file {

namespace {

struct Cell {
    const char* what;
    int left, top, right, bottom;
};

// Pixels of the cell more than half opaque.
int Opaque(const platform::Image& sheet, const Cell& c) {
    return PixelsWithAlpha(sheet, c, 129);
}

class BossSheetsTest : public GeneratedSheetsTest {};

TEST_F(BossSheetsTest, TheFirstBossSheetShowsEveryPart) {
    const platform::Image sheet = Sheet("a-boss0.gdat");
    ASSERT_EQ(sheet.width, 512);
    // The ring: solid at its rim, open in the middle (the core shows through).
    EXPECT_GT(sheet.At(96 + 84, 96) >> 24, 128u);
    EXPECT_EQ(sheet.At(96, 96) >> 24, 0u);
    EXPECT_GT(Opaque(sheet, {"bar", 192, 0, 480, 96}), 288 * 20);
    EXPECT_EQ(sheet.At(300, 10) >> 24, 0u) << "the bar's cell is clear around the bar";
    for (int f = 0; f < 4; ++f) {
        const Cell cover{"cover", 192 + 64 * f, 96, 256 + 64 * f, 160};
        const Cell arm{"arm", 64 * f, 192, 64 * f + 64, 512};
        const Cell wreck{"wreck", 256 + 64 * f, 192, 320 + 64 * f, 512};
        EXPECT_GT(Opaque(sheet, cover), 64 * 64 / 2) << f;
        EXPECT_EQ(sheet.At(cover.left, cover.top) >> 24, 0u) << "a round plate " << f;
        EXPECT_GT(Opaque(sheet, arm), 64 * 320 / 8) << f;
        EXPECT_GT(Opaque(sheet, wreck), 64 * 320 / 10) << f;
        EXPECT_FALSE(SamePicture(sheet, arm, wreck)) << "a wreck looks broken " << f;
        if (f > 0) {
            EXPECT_FALSE(SamePicture(sheet, cover, {"", 192, 96, 256, 160})) << "the plate turns " << f;
        }
    }
}

TEST_F(BossSheetsTest, SatellitesAndTheEntryGlow) {
    const platform::Image small = Sheet("a-enemy2.gdat");
    for (int f = 0; f < 8; ++f) {
        const Cell cell{"satellite", 32 * f, 32, 32 * f + 32, 64};
        EXPECT_GT(Opaque(small, cell), 300) << f;
        EXPECT_EQ(small.At(cell.left, cell.top) >> 24, 0u) << f;
        if (f > 0) {
            EXPECT_FALSE(SamePicture(small, cell, {"", 0, 32, 32, 64})) << "the spark goes round " << f;
        }
    }
    const platform::Image gauges = Sheet("a-lifebar1.gdat");
    EXPECT_EQ(gauges.At(32, 160) >> 24, 0u) << "a ring, open in the middle";
    EXPECT_GT(gauges.At(32 + 24, 160) >> 24, 200u);
    EXPECT_EQ(gauges.At(32 + 24, 160) & 0xFFFFFFu, 0xFFFFFFu) << "white, so the glow's colour shows";
}

} // namespace

} // namespace BossSheetsTest_file
