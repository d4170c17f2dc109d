// The drawn-cell log of the headless backends: each distinct source rectangle of a named texture
// once, clipped to the texture, filed under the texture's name when the texture or its device goes.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/DrawnCellLog.h"
#include "platform/Graphics.h"
#include "platform/NullGraphics.h"
#include "platform/SoftwareGraphics.h"

namespace DrawnCellLogTest_file {

namespace {

using platform::DrawnCellLog;
using platform::RectI;

platform::Image Blank(int w, int h) {
    platform::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu);
    return image;
}

// The rectangles filed under a name (at any size), as (left, top, right, bottom).
std::set<std::vector<int>> CellsOf(const DrawnCellLog& log, const std::string& name) {
    std::set<std::vector<int>> out;
    for (const auto& [sheet, cells] : log.Sheets()) {
        if (sheet.name == name) {
            for (uint64_t p : cells) {
                const RectI r = DrawnCellLog::UnpackCell(p);
                out.insert({r.left, r.top, r.right, r.bottom});
            }
        }
    }
    return out;
}

class DrawnCellLogTest : public ::testing::Test {
  protected:
    void SetUp() override { DrawnCellLog::SetActive(&log); }
    void TearDown() override { DrawnCellLog::SetActive(saved); }
    DrawnCellLog* saved = DrawnCellLog::Active();
    DrawnCellLog log;
};

TEST_F(DrawnCellLogTest, EachSourceRectangleOnceClippedAndUnmirrored) {
    {
        platform::NullGraphics gfx;
        platform::Sprite sprite(&gfx);
        platform::Texture* sheet = gfx.CreateTexture(Blank(64, 32));
        sheet->name = "DATA/GDAT/a-sheet.gdat";
        const RectI cells[] = {
            {0, 0, 16, 16},   {0, 0, 16, 16}, // drawn twice, kept once
            {32, 16, 16, 0},  // right to left and bottom to top: the same texels as (16,0)-(32,16)
            {48, 20, 80, 40}, // reaches past the corner: only the part inside
            {70, 0, 90, 8},   // wholly outside: shows nothing, not kept
        };
        sprite.Begin();
        for (const RectI& r : cells) {
            sprite.Draw(sheet, &r, nullptr, nullptr, 0xFFFFFFFFu);
        }
        sprite.Draw(sheet, nullptr, nullptr, nullptr, 0xFFFFFFFFu); // the whole texture
        sprite.End();
        EXPECT_TRUE(log.Sheets().empty()) << "filed only when the texture goes";
    }
    EXPECT_EQ(
        CellsOf(log, "DATA/GDAT/a-sheet.gdat"),
        (std::set<std::vector<int>>{{0, 0, 16, 16}, {16, 0, 32, 16}, {48, 20, 64, 32}, {0, 0, 64, 32}}));
    ASSERT_EQ(log.Sheets().size(), 1u);
    EXPECT_EQ(log.Sheets().begin()->first.width, 64);
    EXPECT_EQ(log.Sheets().begin()->first.height, 32);
}

TEST_F(DrawnCellLogTest, AReleasedTextureIsFiledUnderItsOwnNameAndUnnamedOnesAreNot) {
    platform::SoftwareGraphics gfx;
    platform::Sprite sprite(&gfx);
    platform::Texture* first = gfx.CreateTexture(Blank(32, 32));
    first->name = "first";
    const RectI a{0, 0, 8, 8}, b{8, 8, 16, 16};
    sprite.Draw(first, &a, nullptr, nullptr, 0xFFFFFFFFu);
    gfx.ReleaseTexture(first);
    // A later texture may take the released one's address: its cells are its own.
    platform::Texture* second = gfx.CreateTexture(Blank(32, 32));
    second->name = "second";
    sprite.Draw(second, &b, nullptr, nullptr, 0xFFFFFFFFu);
    platform::Texture* unnamed = gfx.CreateTexture(Blank(32, 32));
    sprite.Draw(unnamed, &a, nullptr, nullptr, 0xFFFFFFFFu);
    gfx.ReleaseTexture(second);
    gfx.ReleaseTexture(unnamed);
    EXPECT_EQ(CellsOf(log, "first"), (std::set<std::vector<int>>{{0, 0, 8, 8}}));
    EXPECT_EQ(CellsOf(log, "second"), (std::set<std::vector<int>>{{8, 8, 16, 16}}));
    EXPECT_EQ(log.Sheets().size(), 2u);
}

TEST_F(DrawnCellLogTest, ADeviceMadeWithoutAnActiveLogKeepsNothing) {
    DrawnCellLog::SetActive(nullptr);
    {
        platform::NullGraphics gfx;
        platform::Sprite sprite(&gfx);
        platform::Texture* t = gfx.CreateTexture(Blank(16, 16));
        t->name = "quiet";
        DrawnCellLog::SetActive(&log); // too late for this device
        sprite.Draw(t, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    }
    EXPECT_TRUE(log.Sheets().empty());
}

} // namespace

} // namespace DrawnCellLogTest_file
