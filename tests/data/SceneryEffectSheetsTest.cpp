// The sheets the data tool makes for the sky and scenery pools, the HUD panels, the background
// layers and the decorative pieces: every cell those draw from holds a picture of its own, not the
// placeholder grid and not nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace SceneryEffectSheetsTest_file {

namespace {

struct Cell {
    const char* sheet;
    const char* what;
    int left, top, right, bottom;
};

class SceneryEffectSheetsTest : public GeneratedSheetsTest {
  protected:
    // Pixels of the cell that are at least half opaque.
    static int Solid(const platform::Image& s, const Cell& c) { return PixelsWithAlpha(s, c, 128); }
};

TEST_F(SceneryEffectSheetsTest, EveryCellHasAShapeWithClearEdges) {
    // A shape: something solid inside, and a corner left clear so that it is not a filled box.
    const Cell cells[] = {
        {"a-kumo1-s", "big cloud", 0, 0, 512, 256},
        {"a-kumo1-s", "small cloud", 0, 256, 128, 384},
        {"a-kumo1-s", "cloud 2", 128, 256, 256, 352},
        {"a-kumo1-s", "cloud 3", 320, 256, 512, 352},
        {"a-kumo1-s", "cloud 6", 128, 352, 512, 512},
        {"a-kumo_a", "big cloud", 0, 0, 512, 256},
        {"a-kumo1", "stage 3 cloud", 0, 0, 512, 256},
        {"a-kumo1", "stage 3 cloud", 0, 256, 512, 512},
        {"a-bg13c", "cloud band", 0, 192, 128, 256},
        {"a-bg13c", "cloud band", 384, 320, 512, 384},
        {"a-enemy3", "flake", 0, 448, 16, 464},
        {"a-enemy3", "flake", 240, 496, 256, 512},
        {"a-enemy3", "riding beacon", 0, 128, 32, 160},
        {"a-lifebar1", "bomb flash", 0, 192, 128, 320},
        {"a-lifebar1", "smoke frame", 272, 256, 288, 272},
        {"a-title1", "vertical streak", 240, 240, 256, 256},
        {"a-title1", "horizontal streak", 224, 240, 240, 256},
    };
    for (const Cell& c : cells) {
        const platform::Image& s = Sheet(c.sheet);
        EXPECT_GT(Solid(s, c), 0) << c.sheet << " " << c.what;
        EXPECT_LT(s.At(c.left, c.top) >> 24, 64u) << c.sheet << " " << c.what << ": a filled box";
    }
}

TEST_F(SceneryEffectSheetsTest, PanelsShowAPictureLampsAndAFrame) {
    for (int t = 0; t < 4; ++t) {
        const platform::Image& s = Sheet("a-member_01");
        EXPECT_GT(Solid(s, {"", "", 0, 128 * t, 128, 128 * t + 128}), 128 * 100) << "picture " << t;
        EXPECT_GT(Solid(s, {"", "", 129, 128 * t + 1, 159, 128 * t + 31}), 50) << "lamp " << t;
        EXPECT_GT(Solid(s, {"", "", 128, 128 * t + 112, 256, 128 * t + 128}), 1000) << "strip " << t;
    }
    const platform::Image& frames = Sheet("a-member_01");
    for (int row = 0; row < 2; ++row) {
        EXPECT_GT(Solid(frames, {"", "", 256, 128 * row, 384, 128 * row + 128}), 1000) << "frame " << row;
        // The picture shows through the frame's middle.
        EXPECT_EQ(frames.At(320, 128 * row + 64) >> 24, 0u) << "frame " << row;
    }
    EXPECT_GT(Solid(Sheet("a-vuver"), {"", "", 0, 128, 128, 256}), 128 * 100);
}

TEST_F(SceneryEffectSheetsTest, BackgroundLayersAreWholeOpaquePictures) {
    for (const char* name : {"a-bg3-1", "a-bg9-1", "a-bg6-1c", "a-bg13-3", "a-bg13-4", "a-bg13-5"}) {
        const platform::Image& s = Sheet(name);
        EXPECT_EQ(Solid(s, {"", "", 0, 0, 512, 512}), 512 * 512) << name;
        // Not one flat colour: the sky runs into the hills.
        EXPECT_NE(s.At(256, 10), s.At(256, 500)) << name;
    }
}

} // namespace

} // namespace SceneryEffectSheetsTest_file
