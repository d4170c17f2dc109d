// The counter panel: its start values, the two counts as digits with the separator between, the
// frame, and counts that left 0..999.
#include <gtest/gtest.h>

#include <vector>

#include "hud/AEcount.h"
#include "hud/HudFixture.h"

namespace AEcountTest_file {

namespace {

using hudtest::HudTest;

// Draws go through the HudTest probe. Cells picks out the digit draws and turns each source
// rectangle's left edge into a cell index, at 32 pixels per cell.
class AEcountTest : public HudTest {
  protected:
    // The counter cells the draw picks, left to right (cell = left / 32), from the digit draws.
    std::vector<int> Cells(AEcount* panel) {
        // Clearing first leaves only this draw's records in the log.
        probe.Clear();
        panel->Draw(probe.Sprite());
        std::vector<int> cells;
        for (const auto& r : probe.Log()) {
            if (SlotOf(r) == AEcount::kDigitSlot) {
                cells.push_back(Source(r).left / 32);
            }
        }
        return cells;
    }
};

// Each panel is deleted before the next is made, so FindTaskByGroup can only find the current one.
TEST_F(AEcountTest, StartsWithTheGivenRightCountAnd132OnTheLeft) {
    for (int32_t start : {134, 140, 148}) {
        AEcount* panel = CreateTask<AEcount>(0.845f, start);
        EXPECT_EQ(panel->groupId, TaskGroup::AEcount);
        EXPECT_EQ(panel->kind, 0);
        EXPECT_EQ(panel->state, 2);
        EXPECT_EQ(panel->firstCount, 132);
        EXPECT_EQ(panel->secondCount, start);
        EXPECT_EQ(FindTaskByGroup(TaskGroup::AEcount, 0), panel) << "found by its group";
        DeleteTask(panel);
    }
}

TEST_F(AEcountTest, ShowsBothCountsAsThreeDigitsAroundTheSeparator) {
    // In each expected list the middle cell, 10, is the separator between the two three-digit
    // counts.
    struct Case {
        int32_t first, second;
        std::vector<int> cells;
    } cases[] = {
        {132, 140, {1, 3, 2, 10, 1, 4, 0}},
        {57, 8, {0, 5, 7, 10, 0, 0, 8}},
        {0, 999, {0, 0, 0, 10, 9, 9, 9}},
        {-3, 1000, {0, 0, 0, 10, 9, 9, 9}}, // clamped to what three digits can say
        {-2000000000, 2000000000, {0, 0, 0, 10, 9, 9, 9}},
    };
    // One panel serves all the cases; only its counts change between draws.
    AEcount* panel = CreateTask<AEcount>(0.845f, 140);
    for (const Case& c : cases) {
        panel->firstCount = c.first;
        panel->secondCount = c.second;
        EXPECT_EQ(Cells(panel), c.cells) << c.first << " " << c.second;
        // Clamping affects only what is drawn; the fields keep the values that were set.
        EXPECT_EQ(panel->firstCount, c.first) << "the counts themselves are left alone";
        EXPECT_EQ(panel->secondCount, c.second);
    }
}

TEST_F(AEcountTest, DigitsSit48PxApartAndTheFrameBelow) {
    AEcount* panel = CreateTask<AEcount>(0.845f, 140);
    panel->Update(); // does nothing
    EXPECT_EQ(panel->secondCount, 140);
    probe.Clear();
    drawCount = 0;
    panel->Draw(probe.Sprite());
    const auto& log = probe.Log();
    // Eleven records: the four frame pieces come first, then the seven digit cells.
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(drawCount, 4 * 2 + 7);
    struct Frame {
        platform::RectI src;
        float left, top;
    } frames[] = {
        {{320, 448, 416, 480}, 542 - 86, 610 - 15},
        {{320, 480, 416, 512}, 732 - 86, 610 - 15},
        {{0, 448, 160, 512}, 505 - 86, 700 - 30},
        {{160, 448, 320, 512}, 694 - 86, 700 - 30},
    };
    // Each frame piece's source rectangle and the position of its first corner are checked against
    // the expected values.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SlotOf(log[i]), AEcount::kFrameSlot);
        const platform::RectI src = Source(log[i]);
        EXPECT_EQ(src.left, frames[i].src.left) << i;
        EXPECT_EQ(src.top, frames[i].src.top) << i;
        EXPECT_EQ(src.right, frames[i].src.right) << i;
        EXPECT_EQ(src.bottom, frames[i].src.bottom) << i;
        EXPECT_NEAR(log[i].firstQuad.pos[0].x, frames[i].left, 0.01f) << i;
        EXPECT_NEAR(log[i].firstQuad.pos[0].y, frames[i].top, 0.01f) << i;
    }
    // Digit k is centred at 450 + 48k, so the seven centres run from 450 to 738 at height 650.
    // Each cell is 48 by 60 and drawn in plain white.
    for (int k = 0; k < 7; ++k) {
        const auto& d = log[4 + k];
        const platform::Vec2 mid = texttest::DrawProbe::Centre(d);
        EXPECT_NEAR(mid.x, 450.0f + 48.0f * k, 0.01f) << k;
        EXPECT_NEAR(mid.y, 650.0f, 0.01f) << k;
        EXPECT_NEAR(texttest::DrawProbe::Size(d).x, 48.0f, 0.01f);
        EXPECT_NEAR(texttest::DrawProbe::Size(d).y, 60.0f, 0.01f);
        EXPECT_EQ(d.firstQuad.color, 0xFFFFFFFFu);
    }
    // The draw must leave the sprite transform as the identity.
    EXPECT_EQ(probe.Sprite()->GetTransform().m11, 1.0f) << "identity again";
}

} // namespace

} // namespace AEcountTest_file
