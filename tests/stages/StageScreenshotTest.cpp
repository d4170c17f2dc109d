// Stages 0 and 1 drawn by the software backend at their start cells from the stand-in data, saved
// as pictures for a person to look at. The tests check that the tiles cover the play field and that
// the cells around the ship show the map's tiles turned by the heading.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <cmath>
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
#include "stages/Stage0.h"
#include "stages/Stage1.h"

namespace {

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

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) >
            tolerance) {
            return false;
        }
    }
    return true;
}

// The texel at the middle of tile t, darkened by the tile brightness.
uint32_t TileMiddle(const platform::Image& atlas, int32_t t, int32_t brightness) {
    const uint32_t texel = atlas.At(t % 8 * 32 + 16, t / 8 * 32 + 16);
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        out |= ((texel >> shift & 255u) * static_cast<uint32_t>(brightness) / 255u) << shift;
    }
    return out;
}

template <class StageClass> void ShootStage(const char* atlasFile, const char* picture) {
    GameHarness h(HarnessBackend::Software, true);
    ASSERT_TRUE(h.Start());
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    StageClass* s = CreateTask<StageClass>(0.2f, 1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(runState, kRunRunning);
    platform::SoftwareGraphics* soft = h.Software();
    ASSERT_NE(soft, nullptr);
    soft->Clear(0xFF000000u);
    platform::Sprite sprite(soft);
    sprite.Begin();
    s->Draw(&sprite);
    sprite.End();

    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.SaveScreenshot(dir + "/" + picture));

    int lit = 0, all = 0;
    for (int y = 0; y < 768; y += 4) {
        for (int x = 0; x < 800; x += 4) {
            ++all;
            lit += (soft->Pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, all) << "tiles leave parts of the play field empty";

    platform::Image atlas;
    ASSERT_TRUE(ReadAtlas(std::string("DATA/GDAT/") + atlasFile, atlas));
    const platform::Vec2 pivot{viewAnchorX, viewAnchorY};
    const platform::Matrix2D turn =
        platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, viewAngle, nullptr);
    int matched = 0, matchedUnturned = 0, checked = 0;
    for (float dy : {-160.0f, -64.0f, 0.0f, 96.0f, 192.0f}) {
        for (float dx : {-192.0f, -96.0f, 0.0f, 64.0f, 160.0f}) {
            const int32_t t = s->TileAt(cameraX + dx + 16.0f, cameraY + dy + 16.0f);
            const uint32_t want = TileMiddle(atlas, t, s->brightness);
            const platform::Vec2 at = turn.Apply({viewAnchorX + dx + 16.0f, viewAnchorY + dy + 16.0f});
            ++checked;
            matched += Near(soft->Pixel(static_cast<int>(at.x), static_cast<int>(at.y)), want, 40) ? 1 : 0;
            matchedUnturned += Near(soft->Pixel(static_cast<int>(viewAnchorX + dx + 16.0f),
                                                static_cast<int>(viewAnchorY + dy + 16.0f)),
                                    want, 40)
                                   ? 1
                                   : 0;
        }
    }
    EXPECT_GE(matched, checked - 2) << "the cells around the ship do not show the map's tiles";
    EXPECT_LT(matchedUnturned, matched) << "the picture is not turned by the heading";
}

TEST(StageScreenshot, Stage0AtItsStartCell) {
    ShootStage<Stage0>("a-bg0-1.gdat", "stage0_start.png");
}

TEST(StageScreenshot, Stage1AtItsStartCell) {
    ShootStage<Stage1>("a-bg1-1.gdat", "stage1_start.png");
}

} // namespace
