// The stage-select picture: map columns by rank, letter grades and emblems, numbers with their grey
// filling zeros, ship icons, and when nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "text/TextFixtures.h"

namespace StageSelectDrawTest_file {

namespace {

using texttest::DrawProbe;

// The colours the select screen tints with: full white, grey for the filling zeros, and dim for
// locked map columns.
constexpr uint32_t kWhite = 0xFFFFFFFFu, kGrey = 0xFF808080u, kDim = 0xFF404040u;

// One logged sprite draw, reduced to the texture slot it used, its source rectangle in pixels, its
// centre and the colour of its first quad.
struct Drawn {
    int slot;
    platform::RectI src;
    platform::Vec2 centre;
    uint32_t colour;
};

class StageSelectDrawTest : public texttest::ArenaTest {
  protected:
    // Textures are given to the slots so that each draw can be traced back to a slot. Slots 10 and
    // 12 are 256 px square and the rest are 512 px. The screen starts in map mode and map state,
    // and individual tests then change these.
    void SetUp() override {
        ArenaTest::SetUp();
        for (int slot : {0, 5, 6, 13, 14, 15, 16, 27}) {
            probe.GiveSlot(slot, 512, 512);
        }
        probe.GiveSlot(10, 256, 256);
        probe.GiveSlot(12, 256, 256);
        difficulty = 2;
        s = CreateTask<StageSelect>(0.5f);
        s->mode = StageSelect::kModeMap;
        s->state = StageSelect::kStateMap;
    }
    // The draw log is cleared first, so only this Draw's sprites are returned. A texture not found
    // in any slot gives slot -1.
    std::vector<Drawn> DrawOnce() {
        probe.Clear();
        s->Draw(probe.Sprite());
        std::vector<Drawn> out;
        for (const auto& r : probe.Log()) {
            int slot = -1;
            // The loop does not stop at the first match, so a texture held by several slots is
            // reported as the highest one.
            for (int k = 0; k < kTextureSlotCount; ++k) {
                if (textureSlots[k] != nullptr && textureSlots[k] == r.texture) {
                    slot = k;
                }
            }
            // The pixel size must match the size SetUp gave the slot, or the source rectangles
            // come out scaled wrongly.
            const int size = slot == 10 || slot == 12 ? 256 : 512;
            out.push_back({slot, DrawProbe::Source(r, size, size), DrawProbe::Centre(r), r.firstQuad.color});
        }
        return out;
    }
    // The glyph sheet in slot 10 has 16×24 px cells, 16 per row, starting at character 32. For
    // example, left 16 and top 24 give 32 + 16 + 1 = 49, which is '1'.
    static char CharOf(const Drawn& d) {
        return static_cast<char>(32 + (d.src.top / 24) * 16 + d.src.left / 16);
    }
    // The glyphs drawn on row y from x0 on, left to right, as text and colours.
    static std::string GlyphsOn(const std::vector<Drawn>& v, float y, float x0,
                                std::vector<uint32_t>* colours = nullptr, std::vector<float>* xs = nullptr) {
        std::vector<const Drawn*> row;
        for (const Drawn& d : v) {
            // Only full-height glyphs count, which excludes other pictures drawn from slot 10. The
            // half-pixel tolerances absorb float centres.
            if (d.slot == 10 && d.src.bottom - d.src.top == 24 && std::abs(d.centre.y - y) < 0.5f &&
                d.centre.x >= x0 - 0.5f) {
                row.push_back(&d);
            }
        }
        // Sorting by x makes the text independent of the order the glyphs were drawn in.
        std::sort(row.begin(), row.end(),
                  [](const Drawn* a, const Drawn* b) { return a->centre.x < b->centre.x; });
        std::string text;
        for (const Drawn* d : row) {
            text += CharOf(*d);
            if (colours != nullptr) {
                colours->push_back(d->colour);
            }
            if (xs != nullptr) {
                xs->push_back(d->centre.x);
            }
        }
        return text;
    }
    DrawProbe probe;
    StageSelect* s = nullptr;
};

// Idle state draws nothing, and confirmed state in playback mode draws nothing either. In map
// mode, the global drawCount grows once per logged sprite.
TEST_F(StageSelectDrawTest, NothingIsDrawnWhileIdleOrInPlayback) {
    s->state = StageSelect::kStateIdle;
    EXPECT_TRUE(DrawOnce().empty());
    s->state = StageSelect::kStateConfirmed;
    s->mode = StageSelect::kModePlayback;
    EXPECT_TRUE(DrawOnce().empty());
    s->mode = StageSelect::kModeMap;
    drawCount = 0;
    const size_t n = DrawOnce().size();
    EXPECT_GT(n, 0u);
    EXPECT_EQ(drawCount, static_cast<int32_t>(n));
}

// The column is recovered from the tile's centre y, and the added 0.5 rounds to the nearest
// column. For example, centre y 528 gives (640 − 560) / 80 + 0.5 = 1.5, which truncates to column
// 1.
TEST_F(StageSelectDrawTest, ColumnsAboveTheMapRankAreDim) {
    for (int32_t rank : {0, 3, 7}) {
        s->mapRank = rank;
        const std::vector<Drawn> v = DrawOnce();
        int tiles = 0, empties = 0;
        for (const Drawn& d : v) {
            if (d.slot != 6 || d.src.right - d.src.left != 64) {
                continue;
            }
            // Stage tiles sit in row `col` of the sheet; empty cells at (0, 448); the map's centre
            // point lies 96 px left of and 32 px above the cell's middle.
            const int col = static_cast<int>((640.0f - (d.centre.y + 32.0f)) / 80.0f + 0.5f);
            if (d.src.top < 448) {
                ++tiles;
                EXPECT_EQ(d.src.top, 64 * col);
                EXPECT_EQ(d.colour, col <= rank ? kWhite : kDim) << rank << " column " << col;
            } else if (d.src.left == 0) {
                ++empties;
                EXPECT_EQ(d.colour, col <= rank ? kWhite : kDim) << rank << " column " << col;
            }
        }
        // The counts stay the same for every rank; only the colours change.
        EXPECT_EQ(tiles, 13);
        EXPECT_EQ(empties, 11); // eight on the map and the three of the empty top column
    }
}

// Grades are right-aligned with a 14 px advance. Three letters start at 544, two at 558 and one at
// 572. The boundaries are checked on both sides, for example 699 gives SS and 700 gives SSS. Zero
// points give "---" and no emblems.
TEST_F(StageSelectDrawTest, LetterGradesAndEmblemsFollowTheBestPoints) {
    struct Case {
        int32_t points;
        const char* grade;
        float firstX;
        int emblems;
    } cases[] = {{0, "---", 544.0f, 0},
                 {699, "SS", 558.0f, 2},
                 {700, "SSS", 544.0f, 3},
                 {600, "A+", 558.0f, 1},
                 {399, "D", 572.0f, 1}};
    for (const Case& c : cases) {
        s->shownBestPoints = c.points;
        const std::vector<Drawn> v = DrawOnce();
        std::vector<float> xs;
        EXPECT_EQ(GlyphsOn(v, 320.0f, 540.0f, nullptr, &xs), c.grade) << c.points;
        ASSERT_FALSE(xs.empty());
        EXPECT_FLOAT_EQ(xs.front(), c.firstX) << c.points;
        int emblems = 0;
        for (const Drawn& d : v) {
            if (d.slot == 15 && d.src.bottom - d.src.top == 192) {
                ++emblems;
                EXPECT_NEAR(d.centre.y, 512.0f, 0.01f);
            }
        }
        EXPECT_EQ(emblems, c.emblems) << c.points;
    }
    // The run's grade on the "RANK" line ends at 556.
    s->shownLastPoints = 620;
    std::vector<float> xs;
    // For 620 points, "A+" starts at 542, so its second glyph sits at 556.
    EXPECT_EQ(GlyphsOn(DrawOnce(), 580.0f, 500.0f, nullptr, &xs), "A+");
    EXPECT_FLOAT_EQ(xs.front(), 542.0f);
}

// The best score 0 shows as eight digits, with seven grey filling zeros and a white last digit,
// right-aligned at 572. A nine-digit value shows all nine digits in white. A total of 3000000000
// lies above the int32 range and must print unsigned.
TEST_F(StageSelectDrawTest, NumbersHaveEightDigitsWithGreyFillingZerosAndAreUnsigned) {
    s->shownBestScore = 0;
    s->shownBestPoints = 123456789;
    s->totalScore = 3000000000u;
    const std::vector<Drawn> v = DrawOnce();
    std::vector<uint32_t> colours;
    std::vector<float> xs;
    EXPECT_EQ(GlyphsOn(v, 240.0f, 400.0f, &colours, &xs), "00000000");
    EXPECT_EQ(colours, (std::vector<uint32_t>{kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kWhite}));
    EXPECT_FLOAT_EQ(xs.back(), 572.0f);
    EXPECT_FLOAT_EQ(xs.front(), 572.0f - 7 * 14.0f);
    colours.clear();
    EXPECT_EQ(GlyphsOn(v, 280.0f, 450.0f, &colours), "123456789");
    EXPECT_EQ(colours, std::vector<uint32_t>(9, kWhite));
    colours.clear();
    xs.clear();
    // Other glyphs may follow on the same row, so only the first ten characters are compared.
    EXPECT_EQ(GlyphsOn(v, 64.0f, 370.0f, &colours, &xs).substr(0, 10), "3000000000");
    EXPECT_FLOAT_EQ(xs[9], 520.0f);
}

// Icons are drawn from slot 0 at y 736, one for each ship beyond the one flying. They step 32 px
// left from 992, and a single ship draws none.
TEST_F(StageSelectDrawTest, OneShipIconPerShipBeyondTheOneFlying) {
    for (int32_t ships : {1, 3}) {
        s->ships = ships;
        std::vector<float> xs;
        for (const Drawn& d : DrawOnce()) {
            if (d.slot == 0) {
                xs.push_back(d.centre.x);
                EXPECT_FLOAT_EQ(d.centre.y, 736.0f);
            }
        }
        EXPECT_EQ(xs.size(), static_cast<size_t>(ships - 1));
        if (ships == 3) {
            EXPECT_EQ(xs, (std::vector<float>{992.0f, 960.0f}));
        }
    }
}

// Drawing stage 8 resets the angle to 0, while any other stage keeps it.
TEST_F(StageSelectDrawTest, StageEightHoldsTheIconStill) {
    s->angle = 1.3f;
    s->stageId = 8;
    DrawOnce();
    EXPECT_EQ(s->angle, 0.0f);
    s->stageId = 7;
    s->angle = 1.3f;
    DrawOnce();
    EXPECT_EQ(s->angle, 1.3f);
}

// With the garage item in focus, its text and a translucent slot-14 picture replace the slot-13
// record panel. In garage state the text disappears, and the slot-5 face and a faint marker are
// drawn.
TEST_F(StageSelectDrawTest, TheGarageItemReplacesTheRecordPanel) {
    s->focus = StageSelect::kFocusGarage;
    std::vector<Drawn> v = DrawOnce();
    EXPECT_EQ(GlyphsOn(v, 320.0f, 270.0f), "GO TO GARAGE");
    bool picture = false;
    for (const Drawn& d : v) {
        picture = picture || (d.slot == 14 && d.colour == 0x60FFFFFFu);
        EXPECT_NE(d.slot, 13) << "no record panel";
    }
    EXPECT_TRUE(picture);
    s->state = StageSelect::kStateGarage;
    v = DrawOnce();
    EXPECT_EQ(GlyphsOn(v, 320.0f, 270.0f), "");
    bool face = false;
    for (const Drawn& d : v) {
        face = face || d.slot == 5;
        if (d.slot == 6 && d.src.left == 448) {
            EXPECT_EQ(d.colour, 0x40FFFFFFu); // the marker is faint in the garage
        }
    }
    EXPECT_TRUE(face);
}

} // namespace

} // namespace StageSelectDrawTest_file
