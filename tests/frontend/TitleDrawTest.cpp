// The title's picture: the letterbox, the ring labels around the wheel, the captions by item, the
// volume digits, the difficulty pointer and the demo overlays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TitleFixture.h"
#include "text/TextFixtures.h"

namespace TitleDrawTest_file {

namespace {

using texttest::DrawProbe;
using titletest::TitleTest;

// One logged draw: its texture slot (-1 when no slot holds the texture), source rectangle, centre
// on screen and first-quad colour.
struct Drawn {
    int slot;
    platform::RectI src;
    platform::Vec2 centre;
    uint32_t colour;
};

// Two rectangles count as the same only if all four edges match.
bool Same(const platform::RectI& a, const platform::RectI& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class TitleDrawTest : public TitleTest {
  protected:
    // Slots 12, 15, 16, 22, 24 and 27 get 512 by 512 textures so each draw can be traced back to
    // its slot and source rectangle.
    void SetUp() override {
        TitleTest::SetUp();
        t = CreateTask<Title>(0.9f, Title::kMenu);
        t->menuAlpha = t->logoAlpha = 255;
        for (int slot : {12, 15, 16, 22, 24, 27}) {
            probe.GiveSlot(slot, 512, 512);
        }
    }
    // Draws the title once into the probe and turns its log into Drawn records, in draw order.
    std::vector<Drawn> DrawOnce() {
        probe.Clear();
        t->Draw(probe.Sprite());
        std::vector<Drawn> out;
        for (const auto& r : probe.Log()) {
            int slot = -1;
            // Every slot is scanned, so a texture held in two slots gets the higher slot number.
            for (int k = 0; k < kTextureSlotCount; ++k) {
                if (textureSlots[k] != nullptr && textureSlots[k] == r.texture) {
                    slot = k;
                }
            }
            // The source rectangle is worked out against the same 512 by 512 size the slots were
            // given.
            out.push_back({slot, DrawProbe::Source(r, 512, 512), DrawProbe::Centre(r), r.firstQuad.color});
        }
        return out;
    }
    // The draws of one slot and source rectangle.
    std::vector<Drawn> Of(const std::vector<Drawn>& all, int slot, platform::RectI src) {
        std::vector<Drawn> out;
        for (const Drawn& d : all) {
            if (d.slot == slot && Same(d.src, src)) {
                out.push_back(d);
            }
        }
        return out;
    }
    // The slot-27 rectangles drawn in the caption row and below (y from 560).
    std::vector<platform::RectI> CaptionRects(const std::vector<Drawn>& all) {
        std::vector<platform::RectI> out;
        for (const Drawn& d : all) {
            // The filter is on the source rectangle's top: only pieces taken from slot 27 above
            // row 480 of the sheet are kept.
            if (d.slot == 27 && d.src.top < 480) {
                out.push_back(d.src);
            }
        }
        return out;
    }
    DrawProbe probe;
    Title* t = nullptr;
};

// x runs from 16 to 784 in steps of 32, which makes 25 columns, so 150 cells make six rows. Their
// colour is white at alpha 0xC0, which is 192.
TEST_F(TitleDrawTest, TheLetterboxCoversTheFieldAboveAndBelow) {
    const auto all = DrawOnce();
    const auto cells = Of(all, 12, {0, 96, 32, 128});
    ASSERT_EQ(cells.size(), 150u);
    EXPECT_FLOAT_EQ(cells.front().centre.x, 16.0f);
    EXPECT_FLOAT_EQ(cells.front().centre.y, 8.0f);
    EXPECT_FLOAT_EQ(cells.back().centre.x, 784.0f);
    EXPECT_FLOAT_EQ(cells.back().centre.y, 752.0f);
    EXPECT_EQ(cells.front().colour, 0xC0FFFFFFu);
}

TEST_F(TitleDrawTest, AtRestTheCursorsLabelLiesLeftOfTheWheelAndTheNextOneAnEighthTurnOn) {
    // Six labels are listed so that cursor 4 can still find the label after it.
    const platform::RectI labels[6] = {{0, 0, 256, 128},   {0, 128, 256, 256}, {0, 256, 256, 384},
                                       {0, 384, 256, 512}, {256, 0, 512, 128}, {256, 128, 512, 256}};
    for (int j = 0; j < 5; ++j) {
        t->counter2 = j;
        // The ring is set to the cursor's resting angle, so the labels are not caught mid-turn.
        t->ringAngle = Title::RingTarget(j);
        const auto all = DrawOnce();
        const auto here = Of(all, 24, labels[j]);
        ASSERT_EQ(here.size(), 1u) << j;
        EXPECT_NEAR(here[0].centre.x, 448.0f, 0.05f) << j;
        EXPECT_NEAR(here[0].centre.y, 460.0f, 0.05f) << j;
        const auto next = Of(all, 24, labels[j + 1]);
        ASSERT_EQ(next.size(), 1u) << j;
        // The centre is at (640, 460) with radius 192; the current label sits at 640 − 192 = 448,
        // and the next sits 45 degrees on at (640 − d, 460 − d), about (504.2, 324.2).
        const float d = 192.0f * std::sqrt(0.5f);
        EXPECT_NEAR(next[0].centre.x, 640.0f - d, 0.2f) << "up and to the left: " << j;
        EXPECT_NEAR(next[0].centre.y, 460.0f - d, 0.2f) << j;
    }
}

TEST_F(TitleDrawTest, TheCaptionsFollowTheCursor) {
    struct Case {
        int32_t cursor;
        std::vector<platform::RectI> rects;
    } cases[] = {
        {0, {{0, 0, 512, 32}}},
        {1, {{0, 32, 512, 64}, {384, 288, 512, 320}, {0, 288, 128, 320}}},
        {3, {{0, 96, 512, 128}}},
        {4, {{0, 128, 512, 160}}},
    };
    // With difficultyIndex -1 the first name rectangle (0, 288) is the one drawn for cursor 1.
    t->difficultyIndex = -1;
    for (const Case& c : cases) {
        t->counter2 = c.cursor;
        const auto got = CaptionRects(DrawOnce());
        // The rectangles are compared in draw order, so order matters as well as count.
        ASSERT_EQ(got.size(), c.rects.size()) << c.cursor;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(Same(got[i], c.rects[i])) << c.cursor << " #" << i;
        }
    }
}

// 100 is shown as 99, so the readout never needs three digits.
TEST_F(TitleDrawTest, TheVolumeReadsInTwoDigitsAtMost) {
    struct Case {
        int32_t volume;
        std::vector<int> digits;
    } cases[] = {{100, {9, 9}}, {45, {4, 5}}, {5, {5}}, {0, {0}}, {10, {1, 0}}};
    t->counter2 = Title::kItemVolume;
    for (const Case& c : cases) {
        soundVolume = c.volume;
        std::vector<int> digits;
        for (const platform::RectI& r : CaptionRects(DrawOnce())) {
            if (r.top == 224) {
                // Digits are 24 pixels wide on the sheet, so a digit at left 96 reads as 4.
                digits.push_back(r.left / 24);
            }
        }
        EXPECT_EQ(digits, c.digits) << c.volume;
    }
}

TEST_F(TitleDrawTest, TheDifficultyRowMarksTheChoiceInRedWithItsPointer) {
    struct Case {
        int32_t index, code;
        float pointerX;
    } cases[] = {{-1, 29, 352.0f}, {0, 2, 480.0f}, {1, 28, 632.0f}};
    t->counter2 = Title::kItemDifficulty;
    const platform::RectI names[3] = {{0, 288, 128, 320}, {128, 288, 256, 320}, {256, 288, 384, 320}};
    for (const Case& c : cases) {
        t->difficultyIndex = c.index;
        t->difficultyCode = c.code;
        const auto all = DrawOnce();
        for (int n = 0; n < 3; ++n) {
            const auto name = Of(all, 27, names[n]);
            ASSERT_EQ(name.size(), 1u);
            // The name at index + 1 is drawn red: index -1 marks the first name and 1 marks the
            // third.
            EXPECT_EQ(name[0].colour, n == c.index + 1 ? 0xFFFF0000u : 0xFFFFFFFFu) << c.index << " " << n;
        }
        const auto pointer = Of(all, 27, {240, 224, 264, 256});
        ASSERT_EQ(pointer.size(), 1u);
        // The pointer's source is 24 wide, so its centre sits 12 past its left edge; for index 0
        // that is 480 + 12 = 492.
        EXPECT_FLOAT_EQ(pointer[0].centre.x, c.pointerX + 12.0f) << c.index;
    }
}

TEST_F(TitleDrawTest, TheIntroShowsNoCaptionsAndTheDemoItsOverlays) {
    t->state = Title::kIntro;
    EXPECT_TRUE(CaptionRects(DrawOnce()).empty());
    // alpha 128 shows as 0x80 in the colour of the full-sheet card draw.
    t->state = Title::kDemoCard;
    t->alpha = 128;
    auto all = DrawOnce();
    ASSERT_EQ(Of(all, 15, {0, 0, 512, 512}).size(), 1u);
    EXPECT_EQ(Of(all, 15, {0, 0, 512, 512})[0].colour, 0x80FFFFFFu);
    EXPECT_EQ(Of(all, 12, {0, 0, 256, 64}).size(), 1u);
    EXPECT_TRUE(Of(all, 16, {0, 0, 512, 128}).empty());
    t->state = Title::kDemoLogo;
    all = DrawOnce();
    EXPECT_TRUE(Of(all, 15, {0, 0, 512, 512}).empty());
    const auto logo = Of(all, 16, {0, 0, 512, 128});
    ASSERT_EQ(logo.size(), 1u);
    // The logo is centred at x 400, the screenX the logo overlay starts from in the demo tests.
    EXPECT_FLOAT_EQ(logo[0].centre.x, 400.0f);
    t->state = Title::kFresh;
    // A fresh title draws only the 150 letterbox cells.
    EXPECT_EQ(DrawOnce().size(), 150u) << "only the letterbox";
}

} // namespace

} // namespace TitleDrawTest_file
