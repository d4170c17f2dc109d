// The tile stages drawn by the software backend at their start cells from the stand-in data, saved
// as pictures for a person to look at. The tests check that the tiles cover the play field and that
// the cells around the ship show the map's tiles turned by the heading, as each stage draws them:
// the cells it leaves out, the tiles it draws in place of others, its grey and its overlay.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "stages/Stage10.h"
#include "stages/Stage2.h"
#include "stages/Stage3.h"
#include "stages/Stage4.h"
#include "stages/Stage6.h"
#include "stages/Stage7.h"
#include "stages/Stage9.h"

namespace StageScreenshotTest_file {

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

// A world coordinate on the torus.
float Wrapped(float p, float period) {
    const float q = std::fmod(p, period);
    return q < 0.0f ? q + period : q;
}

uint32_t Blend(uint32_t under, uint32_t over, int32_t alpha) {
    uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const uint32_t u = under >> shift & 255u, o = over >> shift & 255u;
        out |= ((o * static_cast<uint32_t>(alpha) + u * static_cast<uint32_t>(255 - alpha)) / 255u) << shift;
    }
    return out;
}

// The colour expected at a point, or the other one where a fine pattern over the tile may or may
// not cover the point.
struct Want {
    uint32_t colour, orColour;
};

// How a stage shows the cell at a sample point: false when the test leaves the point out (a cell
// drawn as nothing, or one a neighbour's drawing reaches into), else the colour expected there.
// `tile(t)` is the middle of atlas tile t at the stage's tile grey.
struct Look {
    const char* atlasFile;
    const char* picture;
    int32_t greyDivisor = 1;
    // v: the cell's value, left: the value of the cell left of it on the map.
    std::function<bool(int32_t v, int32_t left, const std::function<uint32_t(int32_t)>& tile, Want& want)>
        cell = [](int32_t v, int32_t, const std::function<uint32_t(int32_t)>& tile, Want& want) {
            want = {tile(v), tile(v)};
            return true;
        };
    float lit = 1.0f; // share of the play field the stage covers at its start
};

template <class StageClass> void ShootStage(const Look& look) {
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
    EXPECT_TRUE(h.SaveScreenshot(dir + "/" + look.picture));

    int lit = 0, all = 0;
    for (int y = 0; y < 768; y += 4) {
        for (int x = 0; x < 800; x += 4) {
            ++all;
            lit += (soft->Pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    EXPECT_GE(lit, static_cast<int>(look.lit * static_cast<float>(all))) << "the play field is left empty";

    platform::Image atlas;
    ASSERT_TRUE(ReadAtlas(std::string("DATA/GDAT/") + look.atlasFile, atlas));
    const int32_t grey = s->brightness / look.greyDivisor;
    const auto tile = [&atlas, grey](int32_t t) { return TileMiddle(atlas, t, grey); };
    const platform::Vec2 pivot{viewAnchorX, viewAnchorY};
    const platform::Matrix2D turn =
        platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, viewAngle, nullptr);
    int matched = 0, matchedUnturned = 0, checked = 0;
    for (float dy : {-160.0f, -96.0f, -64.0f, 0.0f, 64.0f, 96.0f, 192.0f}) {
        for (float dx : {-192.0f, -128.0f, -96.0f, 0.0f, 64.0f, 128.0f, 160.0f}) {
            const float y = Wrapped(cameraY + dy + 16.0f, worldHeight);
            const int32_t v = s->TileAt(Wrapped(cameraX + dx + 16.0f, worldWidth), y);
            const int32_t left = s->TileAt(Wrapped(cameraX + dx - 16.0f, worldWidth), y);
            Want want{};
            if (!look.cell(v, left, tile, want)) {
                continue;
            }
            const platform::Vec2 at = turn.Apply({viewAnchorX + dx + 16.0f, viewAnchorY + dy + 16.0f});
            ++checked;
            const auto shows = [&want, soft](float x, float y) {
                const uint32_t p = soft->Pixel(static_cast<int>(x), static_cast<int>(y));
                return Near(p, want.colour, 40) || Near(p, want.orColour, 40);
            };
            matched += shows(at.x, at.y) ? 1 : 0;
            matchedUnturned += shows(viewAnchorX + dx + 16.0f, viewAnchorY + dy + 16.0f) ? 1 : 0;
        }
    }
    EXPECT_GE(checked, 20) << "too few cells around the start to look at";
    EXPECT_GE(matched, checked - 2) << "the cells around the ship do not show the map's tiles";
    if (viewAngle != 0.0f) {
        EXPECT_LT(matchedUnturned, matched) << "the picture is not turned by the heading";
    }
}

// A cell the stage leaves undrawn.
auto Skipping(std::initializer_list<int32_t> undrawn) {
    const std::vector<int32_t> skip(undrawn);
    return [skip](int32_t v, int32_t, const std::function<uint32_t(int32_t)>& tile, Want& want) {
        for (const int32_t u : skip) {
            if (v == u) {
                return false;
            }
        }
        want = {tile(v), tile(v)};
        return true;
    };
}

TEST(StageScreenshot, Stage0AtItsStartCell) {
    ShootStage<Stage0>({.atlasFile = "a-bg0-1.gdat", .picture = "stage0_start.png"});
}

TEST(StageScreenshot, Stage1AtItsStartCell) {
    ShootStage<Stage1>({.atlasFile = "a-bg1-1.gdat", .picture = "stage1_start.png"});
}

// Ground, the overlay over every cell at alpha 96, and the raised cells drawn whole over both.
TEST(StageScreenshot, Stage2AtItsStartCell) {
    const auto raised = [](int32_t v) { return v >= 21 && v <= 55 && v % 8 >= 5; };
    ShootStage<Stage2>(
        {.atlasFile = "a-bg2-1.gdat",
         .picture = "stage2_start.png",
         .cell =
             [raised](int32_t v, int32_t left, const std::function<uint32_t(int32_t)>& tile, Want& want) {
                 if (v == 0 || raised(left)) {
                     return false; // only the overlay; a neighbour's shadow
                 }
                 // The overlay's fine stripes at alpha 96 over the ground, or the ground between
                 // them; a raised tile is drawn whole over both.
                 want = raised(v) ? Want{tile(v), tile(v)} : Want{Blend(tile(v), tile(0), 96), tile(v)};
                 return true;
             },
         .lit = 0.8f});
}

// Holes (63) let the background below show; the stage draws nothing there.
TEST(StageScreenshot, Stage3AtItsStartCell) {
    ShootStage<Stage3>(
        {.atlasFile = "a-bg3-2.gdat", .picture = "stage3_start.png", .cell = Skipping({63}), .lit = 0.5f});
}

// The picture under the tiles, the tiles at half grey, holes of 7.
TEST(StageScreenshot, Stage4AtItsStartCell) {
    ShootStage<Stage4>({.atlasFile = "a-bg4-1.gdat",
                        .picture = "stage4_start.png",
                        .greyDivisor = 2,
                        .cell = Skipping({7}),
                        .lit = 0.9f});
}

TEST(StageScreenshot, Stage6AtItsStartCell) {
    ShootStage<Stage6>(
        {.atlasFile = "a-bg6-1.gdat", .picture = "stage6_start.png", .cell = Skipping({63}), .lit = 0.9f});
}

// The secret cell (22) looks like the deadly 7 until the ship stands on it.
TEST(StageScreenshot, Stage7AtItsStartCell) {
    ShootStage<Stage7>(
        {.atlasFile = "a-bg7-1.gdat",
         .picture = "stage7_start.png",
         .cell = [](int32_t v, int32_t, const std::function<uint32_t(int32_t)>& tile, Want& want) {
             want = {tile(v == 22 ? 7 : v), tile(v == 22 ? 7 : v)};
             return true;
         }});
}

// Empty cells (0) are where the background overlay shows.
TEST(StageScreenshot, Stage9AtItsStartCell) {
    ShootStage<Stage9>(
        {.atlasFile = "a-bg9-2.gdat", .picture = "stage9_start.png", .cell = Skipping({0}), .lit = 0.5f});
}

// The hazard cells (32, 33) are drawn as nothing.
TEST(StageScreenshot, Stage10AtItsStartCell) {
    ShootStage<Stage10>({.atlasFile = "a-bg10.gdat",
                         .picture = "stage10_start.png",
                         .cell = Skipping({32, 33}),
                         .lit = 0.8f});
}

} // namespace

} // namespace StageScreenshotTest_file
