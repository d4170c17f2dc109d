// The game-over screen: its text, its 500-frame timeline, the accepted buttons and their latch, and
// the title that follows.
#include <gtest/gtest.h>

#include <cstring>

#include "TitleFixture.h"
#include "frontend/GameOver.h"
#include "frontend/StageSelect.h"
#include "harness/DigestCoverage.h"
#include "hud/Score.h"
#include "text/message.h"

namespace GameOverTest_file {

namespace {

using titletest::TitleTest;
namespace kc = platform::kc;

// Each test starts outside a playback on stage 2 unless it changes them.
class GameOverTest : public TitleTest {
  protected:
    void SetUp() override {
        TitleTest::SetUp();
        replayPlayback = -1;
        stageId = 2;
    }
    static const message* Banner() {
        return static_cast<const message*>(FindTaskByGroup(TaskGroup::Message, 0));
    }
    static GameOver* Screen() { return static_cast<GameOver*>(FindTaskByGroup(TaskGroup::GameOver, 0)); }
    // Calls the screen's own Update directly rather than a whole frame. It looks the screen up
    // again before each call and stops once it has gone.
    void Frames(int n) {
        for (int i = 0; i < n && Screen() != nullptr; ++i) {
            Screen()->Update();
        }
    }
};

TEST_F(GameOverTest, TheTextSitsByTheStage) {
    struct Case {
        int32_t stage;
        float x, y, scale;
    } cases[] = {{2, 400.0f, 288.0f, 1.25f}, {9997, 512.0f, 356.0f, 1.0f}};
    for (const Case& c : cases) {
        stageId = c.stage;
        // Creating the screen sets gamePhase to 9 and the button latch to 1, and it puts up a
        // kind-2 "GAME OVER" message. The message's scale depends on the stage: 1.25 for stage 2
        // and 1.0 for 9997.
        GameOver* g = CreateTask<GameOver>(1.0f);
        EXPECT_EQ(gamePhase, 9);
        EXPECT_EQ(g->buttonLatch, 1);
        const message* m = Banner();
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->text, "GAME OVER");
        EXPECT_EQ(m->kind, 2);
        EXPECT_FLOAT_EQ(m->scaleX, c.scale) << c.stage;
        // Clears every other task, the screen and its text included, before the next case.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
}

TEST_F(GameOverTest, AfterFiveHundredFramesTheTitleFollows) {
    struct Case {
        int32_t stage, titleState;
    } cases[] = {{2, Title::kIntro}, {100, Title::kIntro}, {101, Title::kFresh}, {9997, Title::kFresh}};
    for (const Case& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        stageId = c.stage;
        CreateTask<GameOver>(1.0f);
        // After 499 updates the screen stands and no title exists yet. The 500th removes the
        // screen and its text and makes the title. Of these cases, stages 2 and 100 give kIntro,
        // while 101 and 9997 give kFresh.
        Frames(499);
        ASSERT_NE(Screen(), nullptr) << c.stage;
        EXPECT_EQ(TheTitle(), nullptr);
        Frames(1);
        EXPECT_EQ(Screen(), nullptr) << c.stage;
        ASSERT_NE(TheTitle(), nullptr) << c.stage;
        EXPECT_EQ(TheTitle()->state, c.titleState) << c.stage;
        EXPECT_EQ(Banner(), nullptr) << "the text goes with the rest";
    }
}

TEST_F(GameOverTest, ButtonsCountFromTheHundredAndFirstFrameOnceReleased) {
    CreateTask<GameOver>(1.0f);
    // X is held from the first update, so the latch of 1 stays set and 150 updates pass without a
    // skip. One released update clears it, and C on the next update skips to the title's intro.
    Hold(kc::X, true);
    Frames(150);
    ASSERT_NE(Screen(), nullptr) << "held from the game over: never skips";
    ReleaseAll();
    Frames(1);
    Hold(kc::C, true);
    Frames(1);
    EXPECT_EQ(Screen(), nullptr);
    ASSERT_NE(TheTitle(), nullptr);
    EXPECT_EQ(TheTitle()->state, Title::kIntro);
}

TEST_F(GameOverTest, EarlyPressesAreIgnored) {
    GameOver* g = CreateTask<GameOver>(1.0f);
    ReleaseAll();
    Frames(1);
    // A single update with nothing held already clears the latch.
    ASSERT_EQ(g->buttonLatch, 0);
    // X toggles on alternate frames up to counter 100 and never skips, so presses before then are
    // ignored even with the latch clear. After one released frame, V skips on the next.
    while (Screen() != nullptr && Screen()->counter < 100) {
        Hold(kc::X, Screen()->counter % 2 == 0);
        Frames(1);
    }
    ASSERT_NE(Screen(), nullptr);
    ReleaseAll();
    Frames(1);
    Hold(kc::V, true);
    Frames(1);
    EXPECT_EQ(Screen(), nullptr) << "frame 102 with SUB WEAPON";
}

TEST_F(GameOverTest, OnlyTheThreeWeaponKeysAndButtonsSkip) {
    struct Case {
        int key;
        bool skips;
    } cases[] = {{kc::X, true},  {kc::C, true},  {kc::V, true},   {kc::Z, false},    {kc::A, false},
                 {kc::Q, false}, {kc::G, false}, {kc::Up, false}, {kc::Space, false}};
    for (const Case& c : cases) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        GameOver* g = CreateTask<GameOver>(1.0f);
        // counter 200 and latch 0 place the screen past its early frames with nothing latched, so
        // a single update decides each key.
        g->counter = 200;
        g->buttonLatch = 0;
        Hold(c.key, true);
        Frames(1);
        ReleaseAll();
        EXPECT_EQ(Screen() == nullptr, c.skips) << c.key;
    }
    // The first controller's buttons of the same functions.
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    ASSERT_TRUE(h.Input().PlugController(1));
    for (int button = 0; button < 10; ++button) {
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        GameOver* g = CreateTask<GameOver>(1.0f);
        g->counter = 200;
        g->buttonLatch = 0;
        h.Input().SetControllerButton(1, button, true);
        Frames(1);
        h.Input().SetControllerButton(1, button, false);
        // Of controller buttons 0 to 9, only 0, 1 and 2 skip.
        EXPECT_EQ(Screen() == nullptr, button <= 2) << "button " << button;
    }
}

TEST_F(GameOverTest, TheScoreGoesBeforeEverythingElse) {
    // The score hands its ITEM points to the stage select as it goes, which it can only do while the
    // stage select (earlier in the list) is still there.
    StageSelect* select = CreateTask<StageSelect>(0.5f);
    // The score was created with 777 points and the select with none. After the skip both tasks
    // are gone, and the points the select reads match the score's.
    select->itemPoints = 0;
    CreateTask<Score>(0.995f, 2, 777);
    GameOver* g = CreateTask<GameOver>(1.0f);
    g->counter = 200;
    g->buttonLatch = 0;
    Hold(kc::X, true);
    Frames(1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Score), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::StageSelect), 0);
    EXPECT_EQ(select->itemPoints, 777) << "read from the released block, which stays until compaction";
}

TEST_F(GameOverTest, DuringAPlaybackItStandsStill) {
    replayPlayback = 1;
    GameOver* g = CreateTask<GameOver>(1.0f);
    g->buttonLatch = 0;
    Hold(kc::X, true);
    // With replayPlayback at 1, 600 updates with X held leave the same screen in place with its
    // counter still at 0.
    Frames(600);
    EXPECT_EQ(Screen(), g);
    EXPECT_EQ(g->counter, 0);
}

TEST_F(GameOverTest, DigestCoversEveryField) {
    // Fails unless the screen's digest reflects each of its fields.
    GameOver* g = CreateTask<GameOver>(1.0f);
    ExpectDigestCoversFields(*g);
}

} // namespace

} // namespace GameOverTest_file
