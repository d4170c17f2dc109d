// Stages 8, 11 and 12 drawn by the software backend at their start cells from the stand-in data and
// saved as pictures: the generated field covers the play field, and the cells of the drawn window
// around the ship show their atlas tiles, turned by the heading.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DataAddend.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "platform/SoftwareGraphics.h"
#include "stages/Stage11.h"
#include "stages/Stage12.h"
#include "stages/Stage8.h"

namespace GeneratedStageScreenshotTest_file {

namespace {

// Reads the whole file, adding kDataAddend to each byte (wrapping at 256) before decoding. It
// answers false when the file can't be opened or the decoder turns the bytes down.
bool ReadAtlas(const std::string& path, platform::Image& image) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    std::vector<uint8_t> bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        bytes.push_back(static_cast<uint8_t>(c + kDataAddend));
    }
    std::fclose(f);
    return platform::DecodeImage(bytes.data(), bytes.size(), image);
}

// Compares the low three bytes of two pixels channel by channel and ignores the top byte; each
// channel may differ by at most the tolerance. With 40, 0x102030 and 0x3a2030 differ by 42 in bits
// 16 to 23, so they are not near.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) >
            tolerance) {
            return false;
        }
    }
    return true;
}

template <class StageClass> void ShootGenerated(const char* atlasFile, const char* picture) {
    GameHarness h(HarnessBackend::Software, true);
    ASSERT_TRUE(h.Start());
    // Kills every other task the harness started, so only the marker and the stage made next
    // remain.
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    StageClass* s = CreateTask<StageClass>(0.2f, 1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(runState, kRunRunning);
    platform::SoftwareGraphics* soft = h.Software();
    ASSERT_NE(soft, nullptr);
    // Opaque black first, so any sampled pixel still black counts as unlit.
    soft->Clear(0xFF000000u);
    platform::Sprite sprite(soft);
    sprite.Begin();
    s->Draw(&sprite);
    sprite.End();

    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.SaveScreenshot(dir + "/" + picture));

    int lit = 0, all = 0;
    // Every fourth pixel of the 800 by 768 play field, in both directions, must be lit.
    for (int y = 0; y < 768; y += 4) {
        for (int x = 0; x < 800; x += 4) {
            ++all;
            lit += (soft->Pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, all) << "the field leaves parts of the play field empty";

    platform::Image atlas;
    ASSERT_TRUE(ReadAtlas(std::string("DATA/GDAT/") + atlasFile, atlas));
    const platform::Vec2 pivot{viewAnchorX, viewAnchorY};
    const platform::Matrix2D turn =
        platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, viewAngle, nullptr);
    // x0 and y0 are the centre of the window's first cell: half the window's width back from the
    // anchor, plus half a 32 px cell, plus the sub-cell scroll.
    const float x0 = viewAnchorX - 16.0f * tileWindowCols + 16.0f + s->subCellX;
    const float y0 = viewAnchorY - 16.0f * tileWindowRows + 16.0f + s->subCellY;
    int matched = 0, checked = 0;
    // Samples a 5 by 5 grid of window cells (rows and columns 18 to 30 in steps of 3). Each cell's
    // tile is read from the map with wrap-around, with capacity as the row stride.
    for (int r = 18; r <= 30; r += 3) {
        for (int j = 18; j <= 30; j += 3) {
            const int32_t t =
                s->cells[((s->windowRow + r) % s->mapRows) * s->capacity + (s->windowCol + j) % s->mapCols];
            // Tiles sit 8 to a row in 32 px squares, and the wanted colour is the tile's centre
            // pixel; for example, tile 13 is read at (176, 48).
            const uint32_t want = atlas.At(t % 8 * 32 + 16, t / 8 * 32 + 16);
            // The cell's centre is turned about the anchor by the view angle before its pixel is
            // read.
            const platform::Vec2 at = turn.Apply({x0 + 32.0f * j, y0 + 32.0f * r});
            ++checked;
            matched += Near(soft->Pixel(static_cast<int>(at.x), static_cast<int>(at.y)), want, 40) ? 1 : 0;
        }
    }
    EXPECT_GE(matched, checked - 2) << "the window's cells do not show their tiles";
}

TEST(GeneratedStageScreenshot, Stage8AtItsStartCell) {
    ShootGenerated<Stage8>("a-bg8-1.gdat", "stage8_start.png");
}

TEST(GeneratedStageScreenshot, Stage11AtItsStartCell) {
    ShootGenerated<Stage11>("a-bg11-0.gdat", "stage11_start.png");
}

TEST(GeneratedStageScreenshot, Stage12AtItsStartCell) {
    ShootGenerated<Stage12>("a-bg12-3.gdat", "stage12_start.png");
}

} // namespace

} // namespace GeneratedStageScreenshotTest_file
