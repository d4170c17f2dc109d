// The confirmation box: opening, the cursor rules, the held-key latches, the answers and its picture.
#include <gtest/gtest.h>

#include "TitleFixture.h"
#include "frontend/StageSelect.h"
#include "frontend/YesNo.h"
#include "harness/DigestCoverage.h"
#include "text/TextFixtures.h"

namespace YesNoTest_file {

namespace {

using titletest::TitleTest;
namespace kc = platform::kc;

class YesNoTest : public TitleTest {
  protected:
    // Every test that uses this helper starts from a shown box with nothing highlighted, one that
    // takes the next key as a fresh press, because the release and the single update run before
    // the box is handed back.
    YesNo* Open(int32_t column = 0, int32_t row = 0) {
        YesNo* box = CreateTask<YesNo>(0.5f);
        box->OpenAtCell(column, row);
        ReleaseAll();
        box->Update(); // the latches clear once nothing is held
        return box;
    }
};

// A hidden box overwrites yesNoResult with 64 at every update, so the 1 set here is lost and the
// held X neither opens nor answers anything.
TEST_F(YesNoTest, AHiddenBoxKeepsTheAnswerPending) {
    YesNo* box = CreateTask<YesNo>(0.5f);
    EXPECT_EQ(box->state, YesNo::kHidden);
    EXPECT_EQ(box->groupId, TaskGroup::YesNo);
    yesNoResult = 1;
    Hold(kc::X, true);
    box->Update();
    EXPECT_EQ(yesNoResult, 64);
    EXPECT_EQ(box->state, YesNo::kHidden);
}

// Opening arms both latches, so keys already down are not taken as presses, and it resets the
// answer to 64 and plays sound 66 once.
TEST_F(YesNoTest, OpeningShowsTheBoxWithNoAnswerHighlighted) {
    YesNo* box = CreateTask<YesNo>(0.5f);
    yesNoResult = -1;
    box->OpenAtCell(4, 2);
    EXPECT_EQ(box->state, YesNo::kShown);
    EXPECT_EQ(box->Cursor(), YesNo::kNone);
    EXPECT_EQ(box->Column(), 4);
    EXPECT_EQ(box->row, 2);
    EXPECT_EQ(box->buttonLatch, 1);
    EXPECT_EQ(box->directionLatch, 1);
    EXPECT_EQ(yesNoResult, 64);
    EXPECT_EQ(Played(66), 1);
}

// The three updates show the latches hold for as long as the keys stay down, whatever their
// number; one update with nothing held then frees them, and a single Down moves from no answer to
// Yes.
TEST_F(YesNoTest, KeysHeldWhileTheBoxOpensAreIgnoredUntilReleased) {
    YesNo* box = CreateTask<YesNo>(0.5f);
    Hold(kc::X, true);
    Hold(kc::Down, true);
    box->OpenAtCell(0, 0);
    for (int n = 0; n < 3; ++n) {
        box->Update();
    }
    EXPECT_EQ(box->Cursor(), 0);
    EXPECT_EQ(box->state, YesNo::kShown);
    ReleaseAll();
    box->Update();
    Tap(box, kc::Down);
    EXPECT_EQ(box->Cursor(), YesNo::kYes);
}

// Down walks 0 to 1 to 2 and stops at 2; Up goes 2 to 1 but stops at 1, so once an answer is
// highlighted it cannot go back to none, and from 0 Up stays at 0. Sound 22 plays only when the
// cursor actually moves.
TEST_F(YesNoTest, TheCursorRules) {
    struct Case {
        int32_t from;
        int key;
        int32_t to;
    } cases[] = {{0, kc::Down, 1}, {1, kc::Down, 2}, {2, kc::Down, 2},
                 {2, kc::Up, 1},   {1, kc::Up, 1},   {0, kc::Up, 0}};
    for (const Case& c : cases) {
        YesNo* box = Open();
        // The cursor is set straight into counter2, so each case starts from its own position
        // without any key presses.
        box->counter2 = c.from;
        h.Audio().ClearCalls();
        Tap(box, c.key);
        EXPECT_EQ(box->Cursor(), c.to) << c.from << " " << c.key;
        EXPECT_EQ(Played(22), c.to != c.from ? 1 : 0) << c.from << " " << c.key;
        DeleteTask(box);
    }
}

// With the cursor on 2, holding both keys lands on 1, the same as Up alone.
TEST_F(YesNoTest, UpAndDownTogetherActAsUp) {
    YesNo* box = Open();
    box->counter2 = 2;
    Hold(kc::Up, true);
    Hold(kc::Down, true);
    box->Update();
    EXPECT_EQ(box->Cursor(), 1);
}

// C confirms as X does; on Yes the box sets the answer to 1 and hides without sound 54.
TEST_F(YesNoTest, ConfirmOnYesAnswersYesAndHides) {
    YesNo* box = Open();
    Tap(box, kc::Down);
    h.Audio().ClearCalls();
    Hold(kc::C, true);
    box->Update();
    EXPECT_EQ(yesNoResult, 1);
    EXPECT_EQ(box->state, YesNo::kHidden);
    EXPECT_EQ(Played(54), 0) << "the stage select plays its own sound";
    box->Update();
    EXPECT_EQ(yesNoResult, 64) << "a hidden box resets the answer at its next update";
}

// Two Downs from nothing reach No; confirming there answers -1 and plays sound 54 once.
TEST_F(YesNoTest, ConfirmOnNoAnswersNoWithItsSound) {
    YesNo* box = Open();
    Tap(box, kc::Down);
    Tap(box, kc::Down);
    h.Audio().ClearCalls();
    Hold(kc::X, true);
    box->Update();
    EXPECT_EQ(yesNoResult, -1);
    EXPECT_EQ(box->state, YesNo::kHidden);
    EXPECT_EQ(Played(54), 1);
}

// A press with nothing highlighted only arms the button latch. Putting the cursor on Yes directly
// then gives no answer, because X is still held.
TEST_F(YesNoTest, ConfirmWithNothingHighlightedOnlySetsTheLatch) {
    YesNo* box = Open();
    Hold(kc::X, true);
    box->Update();
    EXPECT_EQ(box->state, YesNo::kShown);
    EXPECT_EQ(yesNoResult, 64);
    EXPECT_EQ(box->buttonLatch, 1);
    box->counter2 = YesNo::kYes;
    box->Update();
    EXPECT_EQ(yesNoResult, 64) << "the held button must be released first";
}

// The answer comes from the cursor as it stood before the move: it is 1 for Yes, although Down in
// the same frame leaves the cursor on No.
TEST_F(YesNoTest, ConfirmAndADirectionInOneFrame) {
    YesNo* box = Open();
    box->counter2 = YesNo::kYes;
    Hold(kc::X, true);
    Hold(kc::Down, true);
    box->Update();
    EXPECT_EQ(yesNoResult, 1);
    EXPECT_EQ(box->state, YesNo::kHidden);
    EXPECT_EQ(box->Cursor(), YesNo::kNo) << "the direction still moves the cursor";
}

TEST_F(YesNoTest, NothingHappensWhilePaused) {
    YesNo* box = Open();
    box->counter2 = YesNo::kYes;
    // runState is shared state, and it is set back after the check so it does not stay paused.
    runState = kRunPaused;
    Hold(kc::X, true);
    box->Update();
    EXPECT_EQ(box->state, YesNo::kShown);
    runState = kRunRunning;
}

// The backdrop centre follows the cell: x = 784 + 80 * row and y = 608 - 80 * column, so column 2,
// row 1 gives (864, 448). The pointer, a sixth sprite drawn only when an answer is highlighted,
// sits 45 left and at y - 20 + 20 * cursor, so it is at y for Yes and y + 20 for No.
TEST_F(YesNoTest, TheBoxSitsOnItsCellAndMarksTheAnswer) {
    texttest::DrawProbe probe;
    for (int slot : {0, 17, 27}) {
        // Slots 0, 17 and 27 get 512 by 512 images so that the box's sprites can be drawn and
        // logged.
        probe.GiveSlot(slot, 512, 512);
    }
    YesNo* box = CreateTask<YesNo>(0.5f);
    box->Draw(probe.Sprite());
    EXPECT_TRUE(probe.Log().empty()) << "hidden";
    struct Case {
        int32_t column, row, cursor;
        float x, y;
        size_t sprites;
    } cases[] = {{0, 0, 0, 784.0f, 608.0f, 5}, {2, 1, 1, 864.0f, 448.0f, 6}, {6, 0, 2, 784.0f, 128.0f, 6}};
    for (const Case& c : cases) {
        box->OpenAtCell(c.column, c.row);
        box->counter2 = c.cursor;
        probe.Clear();
        box->Draw(probe.Sprite());
        const auto& log = probe.Log();
        ASSERT_EQ(log.size(), c.sprites) << c.column;
        const platform::Vec2 backdrop = texttest::DrawProbe::Centre(log[0]);
        EXPECT_NEAR(backdrop.x, c.x, 0.01f) << c.column;
        EXPECT_NEAR(backdrop.y, c.y, 0.01f) << c.column;
        EXPECT_EQ(log[0].firstQuad.color, 0xC4003C50u);
        EXPECT_EQ(log[3].firstQuad.color, c.cursor == 1 ? 0xFFFF0000u : 0xFFFFFFFFu) << "yes";
        EXPECT_EQ(log[4].firstQuad.color, c.cursor == 2 ? 0xFFFF0000u : 0xFFFFFFFFu) << "no";
        if (c.sprites == 6) {
            const platform::Vec2 pointer = texttest::DrawProbe::Centre(log[5]);
            EXPECT_NEAR(pointer.x, c.x - 45.0f, 0.01f);
            EXPECT_NEAR(pointer.y, c.y - 20.0f + 20.0f * static_cast<float>(c.cursor), 0.01f);
        }
    }
}

// Clearing the select's latches lets the held X count as a press on the map. The select's next
// update then reads the answer 1, enters its confirmed state and creates exactly one fade task.
TEST_F(YesNoTest, AStageIsConfirmedFromTheMap) {
    difficulty = 2;
    StageSelect* select = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
    YesNo* box = CreateTask<YesNo>(0.5f);
    select->introLevel = 255;
    select->buttonLatch = 0;
    select->directionLatch = 0;
    select->counter = 0; // stage 0's cell
    Hold(kc::X, true);
    select->Update();
    ASSERT_EQ(box->state, YesNo::kShown) << "the map opened the box";
    EXPECT_EQ(box->Column(), 0);
    ReleaseAll();
    box->Update();
    Tap(box, kc::Down);
    Hold(kc::X, true);
    box->Update();
    EXPECT_EQ(yesNoResult, 1);
    select->Update();
    EXPECT_EQ(select->state, StageSelect::kStateConfirmed);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 1);
}

// The digest has to take in every field of a freshly created box.
TEST_F(YesNoTest, DigestCoversEveryField) {
    YesNo* box = CreateTask<YesNo>(0.5f);
    ExpectDigestCoversFields(*box);
}

} // namespace

} // namespace YesNoTest_file
