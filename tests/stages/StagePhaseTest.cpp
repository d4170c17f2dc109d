// The stage's run from the start message to the commit, with stand-ins for the pools, large
// enemies, bullet pool and stage select; the fade, message window, score and clock are the game's.
#include <cmath>
#include <cstring>
#include <string>

#include "StageFixture.h"
#include "core/FadeInOut.h"
#include "core/KeyGet.h"
#include "hud/Score.h"
#include "hud/TimeCount.h"
#include "stages/Stage0.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace StagePhaseTest_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

// Each test starts from the fixture's arena with difficulty code 2 and replayPlayback -1;
// PlaybackAndAttractRunNeverCommit shows that only this setting, in play mode, reaches the commit.
class StagePhases : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        difficulty = 2;
        replayPlayback = -1;
    }
    // The run's tasks around a stage, as the stage start makes them (those a test leaves out are
    // named by the flags).
    void MakeRun(int32_t mode, bool window = true, bool fade = true) {
        // Tasks in the groups the stage acts on at the clear-out and the commit; EnemyM gets two,
        // which is why DamageEnemyM is recorded twice in FromTheStartMessageToTheCommit.
        Stand(TaskGroup::StageSelect, 0.05f);
        Stand(TaskGroup::EnemyH, 0.675f);
        Stand(TaskGroup::EnemyL, 0.6f);
        Stand(TaskGroup::EnemyM, 0.66f);
        Stand(TaskGroup::EnemyM, 0.66f);
        Stand(TaskGroup::EnemyShot2, 0.799f);
        if (fade) {
            // The fade starts clear, so ConstructionSetsTheRunUp can see that building a play run
            // turns it to fading in, while an attract run leaves it clear.
            CreateTask<FadeInOut>(0.99f, FadeInOut::kClear);
        }
        if (window) {
            CreateTask<ControlMessage>(0.95f);
        }
        CreateTask<Score>(0.93f, Score::kModeRun, 0);
        // The stage is built after the fade, window and score it looks for, and before the clock,
        // so its constructor runs with no TimeCount task in the arena.
        ASSERT_NE(CreateTask<Stage0>(0.2f, mode), nullptr);
        CreateTask<TimeCount>(0.9f, TimeCount::kStageLimit, 2, 0, 0);
    }
    // Null once the stage has deleted itself after the commit, which the commit tests check
    // through this.
    static StageBase* S() { return static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0)); }
    static ControlMessage* Window() {
        return static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    }
    // One frame is one UpdateAllTasks call; the phase counts in the tests are all in these
    // updates.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            UpdateAllTasks();
        }
    }
    // Walks the Message group by index until the lookup returns null and compares each line's text
    // exactly, so a line must match its padding to count.
    static bool LineShown(const char* text) {
        for (int i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return true;
            }
        }
        return false;
    }
    // Counts the message boxes with this exact caption and text; the tests read each rise as one
    // failed attempt to reach a music task.
    int MusicBoxes() {
        int n = 0;
        for (const auto& m : Boxes()) {
            n += m.caption == "サウンド再生できません" && m.text == "oggタスクの取得に失敗しました" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(StagePhases, ConstructionSetsTheRunUp) {
    // Both are set nonzero first so that the zeros checked below prove the constructor resets
    // them.
    targetsDestroyed = 4;
    timedSpawnCount = 3;
    MakeRun(StageBase::kModePlay);
    StageBase* s = S();
    EXPECT_EQ(stageId, 0);
    EXPECT_EQ(gamePhase, 2);
    EXPECT_EQ(s->state, StageBase::kStatePlay);
    EXPECT_EQ(s->kind, 1);
    EXPECT_EQ(playerHitState, 2);
    EXPECT_EQ(playerDockState, 80);
    EXPECT_EQ(targetsNeeded, 10);
    EXPECT_EQ(targetsDestroyed, 0);
    EXPECT_EQ(timedSpawnCount, 0);
    EXPECT_EQ(enemyFireEnabled, 1);
    EXPECT_EQ(cameraX, 960.0f);
    EXPECT_EQ(cameraY, 2560.0f);
    EXPECT_EQ(viewAngle, 0.6f);
    EXPECT_EQ(s->windowRow, 56);
    EXPECT_EQ(s->windowCol, 6);
    EXPECT_EQ(s->brightness, 128);
    EXPECT_EQ(s->mapCols, 100);
    EXPECT_EQ(s->mapRows, 100);
    EXPECT_EQ(worldWidth, 3200.0f);
    EXPECT_EQ(runState, kRunRunning);
    // The mother ship 128 px straight up the screen from the ship.
    const TaskEx* m = FindTaskByGroup(TaskGroup::Mother, 0);
    ASSERT_NE(m, nullptr);
    // The ship sits at (960, 2560) with view angle 0.6, so the mother ship is at about (960 - 128
    // × 0.565, 2560 - 128 × 0.825) = (887.7, 2454.4).
    EXPECT_FLOAT_EQ(m->worldX, static_cast<float>(960.0 - 128.0 * std::sin(0.6f)));
    EXPECT_FLOAT_EQ(m->worldY, static_cast<float>(2560.0 - 128.0 * std::cos(0.6f)));
    EXPECT_FLOAT_EQ(m->angle, -0.6f);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::FadeInOut, 0)->state, FadeInOut::kFadingIn);
    EXPECT_EQ(MusicBoxes(), 1); // no music task in this run

    // Only code 29 lowers the goal, from 10 to 7; each extra stage overwrites the shared
    // targetsNeeded and is deleted again before the next code.
    for (int difficultyCode : {29, 2, 28, 5}) {
        difficulty = difficultyCode;
        Stage0* other = CreateTask<Stage0>(0.2f, 1);
        EXPECT_EQ(targetsNeeded, difficultyCode == 29 ? 7 : 10) << difficultyCode;
        DeleteTask(other);
    }
}

// The ship placement comes after the fade: without a fade task a run's constructor stops short of
// it, the attract run (which has no fade) places the ship all the same.
TEST_F(StagePhases, ShipPlacementFollowsTheFade) {
    // Forward speed is 1.0 when the ship is placed and stays 0.1 when a play run finds no fade;
    // the attract run gets 1.0 without one.
    const struct {
        int32_t mode;
        bool fade;
        float forward;
    } cases[] = {{StageBase::kModePlay, true, 1.0f},
                 {StageBase::kModePlay, false, 0.1f},
                 {StageBase::kModeAttract, false, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.fade ? " with a fade" : " without"));
        // Every case starts from an empty arena that holds only a KeyGet task in record mode
        // before the run's tasks are made.
        ShutdownTaskArena();
        InitTaskArena();
        const int32_t loadout[KeyGet::kLoadoutWords] = {};
        ASSERT_NE(CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeRecord, 3, 100, 0), nullptr);
        MakeRun(c.mode, true, c.fade);
        EXPECT_EQ(forwardSpeed, c.forward);
    }
}

TEST_F(StagePhases, FromTheStartMessageToTheCommit) {
    MakeRun(StageBase::kModePlay);
    Frames(1);
    // A single update is enough to open the start message (number 6); "STAGE 1-A" is up by the
    // 101st.
    EXPECT_EQ(Window()->messageNumber, 6);
    Frames(100);
    EXPECT_TRUE(LineShown("STAGE 1-A"));
    // sceneFrame rises by one each update, 101 after 1 + 100 frames.
    EXPECT_EQ(sceneFrame, 101);

    targetsDestroyed = 10;
    Frames(1); // the tenth kill is seen: the clear-out in the same update
    EXPECT_EQ(gamePhase, 11);
    EXPECT_EQ(S()->state, StageBase::kStateBoss);
    ASSERT_EQ(fake.Count("ClearEnemyH"), 1);
    // The recorded calls show what the clear-out asked of each group: mode 2 for EnemyH, mode 1
    // for EnemyL once the goal was met.
    EXPECT_EQ(fake.Named("ClearEnemyH")[0].mode, 2);
    EXPECT_EQ(fake.Named("ClearEnemyH")[0].targetGroup, TaskGroup::EnemyH);
    ASSERT_EQ(fake.Count("ClearEnemyL"), 1);
    EXPECT_EQ(fake.Named("ClearEnemyL")[0].mode, 1); // the targets were met
    ASSERT_EQ(fake.Count("DamageEnemyM"), 2);
    for (const auto& c : fake.Named("DamageEnemyM")) {
        // Each of the two EnemyM tasks is hit with mode -1 and a value of 98765.
        EXPECT_EQ(c.mode, -1);
        EXPECT_EQ(c.value, 98765.0f);
        EXPECT_EQ(c.targetGroup, TaskGroup::EnemyM);
    }
    EXPECT_EQ(fake.Count("CancelAllShots"), 1);

    // The warning appears on exactly the 50th update after the clear-out, together with the second
    // failed music lookup.
    Frames(49);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Warning), 0);
    EXPECT_EQ(MusicBoxes(), 1);
    Frames(1); // the 50th update after the clear-out
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Warning), 1);
    EXPECT_EQ(MusicBoxes(), 2); // the music fade finds no music task
    // The boss message (number 12) opens 150 updates after the clear-out, and phase 12 comes 700
    // updates after it.
    Frames(99);
    EXPECT_NE(Window()->messageNumber, 12);
    Frames(1);
    EXPECT_EQ(Window()->messageNumber, 12);
    Frames(549);
    EXPECT_EQ(gamePhase, 11);
    Frames(1);
    EXPECT_EQ(gamePhase, 12);
    EXPECT_EQ(bossFrame, 1);
    EXPECT_EQ(MusicBoxes(), 3);
    EXPECT_EQ(S()->brightness, 128); // below the floor already

    gamePhase = 13; // the placer has put the boss
    // Twenty updates in phase 13 change nothing the test checks before the boss is marked down.
    Frames(20);
    gamePhase = 30; // the boss is down
    Frames(1);
    EXPECT_EQ(gamePhase, 31);
    // The board starts counting at 0 on the update that enters phase 31.
    EXPECT_EQ(S()->resultCounter, 0);
    Frames(299);
    EXPECT_TRUE(LineShown("STAGE CLEAR"));
    EXPECT_TRUE(LineShown("DESTRUCTION BONUS"));
    EXPECT_TRUE(LineShown("TOTAL RANK"));
    // After 300 board updates the rows are shown; phase 32 comes on the 700th, when the brightness
    // has dimmed from 128 to 96.
    Frames(400);
    EXPECT_EQ(gamePhase, 31);
    EXPECT_EQ(S()->brightness, 96);
    Frames(1);
    EXPECT_EQ(gamePhase, 32);
    EXPECT_EQ(fake.Count("Commit"), 0);
    // Phase 32 waits on the fade; the guard caps the wait at 200 updates so a fade that never ends
    // fails the test instead of hanging it.
    int guard = 0;
    while (gamePhase == 32 && guard++ < 200) {
        Frames(1);
    }
    EXPECT_EQ(gamePhase, 33);
    Frames(1);
    // Phase 34 is reached with the stage still alive; the commit to StageSelect and the stage's
    // own deletion come one update later.
    EXPECT_EQ(gamePhase, 34);
    ASSERT_NE(S(), nullptr);
    Frames(1);
    ASSERT_EQ(fake.Count("Commit"), 1);
    EXPECT_EQ(fake.Named("Commit")[0].targetGroup, TaskGroup::StageSelect);
    EXPECT_EQ(S(), nullptr);
}

TEST_F(StagePhases, PlaybackAndAttractRunNeverCommit) {
    const struct {
        int32_t mode, playback;
        int commits;
        int32_t hitState;
    } cases[] = {
        {StageBase::kModePlay, -1, 1, 2},       {StageBase::kModeReplay, 1, 0, 9998},
        {StageBase::kModePlay, 1, 0, 2},        {StageBase::kModeAttract, 1, 0, 9998},
        {StageBase::kModeAttract, -1, 0, 9998},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ShutdownTaskArena();
        InitTaskArena();
        fake.calls.clear();
        replayPlayback = c.playback;
        MakeRun(c.mode);
        EXPECT_EQ(playerHitState, c.hitState);
        // Starting at phase 33, two updates pass through 34 to the commit step, and the stage is
        // deleted whether or not it commits.
        gamePhase = 33;
        Frames(2);
        EXPECT_EQ(fake.Count("Commit"), c.commits);
        EXPECT_EQ(S(), nullptr); // gone either way
    }
}

TEST_F(StagePhases, AttractRunHasNoScriptButScrollsAndCounts) {
    MakeRun(StageBase::kModeAttract);
    // An attract run neither starts the fade nor tries to reach music, so no message box is
    // recorded.
    EXPECT_EQ(FindTaskByGroup(TaskGroup::FadeInOut, 0)->state, FadeInOut::kClear); // no fade
    EXPECT_EQ(MusicBoxes(), 0);                                                    // no music
    // With the goal met and a forward speed of 2, the phase still stays at 2 and no start message
    // opens, yet the scene clock counts and the camera moves.
    targetsDestroyed = targetsNeeded;
    forwardSpeed = 2.0f;
    const float startY = cameraY;
    Frames(150);
    EXPECT_EQ(gamePhase, 2);
    EXPECT_EQ(S()->state, StageBase::kStatePlay);
    EXPECT_NE(Window()->messageNumber, 6);
    EXPECT_FALSE(LineShown("STAGE 1-A"));
    EXPECT_EQ(sceneFrame, 150);
    EXPECT_NE(cameraY, startY);
}

TEST_F(StagePhases, OnlyAnExactCountEndsTheTargets) {
    MakeRun(StageBase::kModePlay);
    // At 11 of 10 the equality test never fires, so only phase 11 set by hand starts the
    // clear-out, and EnemyL is then cleared with mode 0.
    targetsDestroyed = 11; // jumped past the goal: kept as it always was
    Frames(100);
    EXPECT_EQ(gamePhase, 2);
    gamePhase = 11; // the clock ran out
    Frames(1);
    EXPECT_EQ(S()->state, StageBase::kStateBoss);
    ASSERT_EQ(fake.Count("ClearEnemyL"), 1);
    EXPECT_EQ(fake.Named("ClearEnemyL")[0].mode, 0);
}

TEST_F(StagePhases, ADestroyedShipHoldsThePhase) {
    MakeRun(StageBase::kModePlay);
    TaskEx* ship = Stand(TaskGroup::Player, 0.67f);
    // While the ship task's state is 45, the met goal does not move phase 2 on; state 2 lets it
    // move on the next update.
    ship->state = 45;
    targetsDestroyed = targetsNeeded;
    Frames(5);
    EXPECT_EQ(gamePhase, 2);
    static_cast<TaskEx*>(FindTaskByGroup(TaskGroup::Player, 0))->state = 2;
    Frames(1);
    EXPECT_EQ(gamePhase, 11);
}

TEST_F(StagePhases, MissingWindowAndFadeNeverFreezeTheStage) {
    MakeRun(StageBase::kModePlay, false, false);
    gamePhase = 11;
    // With no window and no fade, phase 11 still turns to 12 on the 701st update, and the board's
    // last step goes straight through 32 and 33 to the commit.
    Frames(700);
    EXPECT_EQ(gamePhase, 11);
    Frames(1);
    EXPECT_EQ(gamePhase, 12); // the boss message was left out, the boss still comes
    gamePhase = 31;
    // At 699 the next board step reaches 700, the step that ends the board.
    S()->resultCounter = 699;
    Frames(1);
    EXPECT_EQ(gamePhase, 32);
    Frames(1);
    EXPECT_EQ(gamePhase, 33); // nothing to fade: on to the commit
    Frames(2);
    EXPECT_EQ(fake.Count("Commit"), 1);
    EXPECT_EQ(S(), nullptr);
}

TEST_F(StagePhases, OnePhaseStepPerFrame) {
    MakeRun(StageBase::kModePlay);
    // After 80 updates the fade-in is over, so the steps below do not have to wait on it.
    Frames(80); // the fade-in is over
    gamePhase = 30;
    // Each update advances at most one step: 30 turns to 31 with the counter at 0, the counter
    // moves by one per update, and 33 turns to 34 without committing.
    Frames(1);
    EXPECT_EQ(gamePhase, 31);
    EXPECT_EQ(S()->resultCounter, 0);
    Frames(1);
    EXPECT_EQ(S()->resultCounter, 1);
    gamePhase = 33;
    Frames(1);
    EXPECT_EQ(gamePhase, 34);
    EXPECT_EQ(fake.Count("Commit"), 0);
}

TEST_F(StagePhases, TheBoardWaitsForOpeningEnemies) {
    MakeRun(StageBase::kModePlay);
    gamePhase = 31;
    // A live Enemy task holds the board's counter at 0, yet the dimming goes on, one step per
    // update: 128 - 30 = 98 after 30 updates.
    Stand(TaskGroup::Enemy, 0.7f);
    Frames(30);
    EXPECT_EQ(S()->resultCounter, 0);
    EXPECT_EQ(S()->brightness, 98); // the dimming goes on
    DeleteTask(FindTaskByGroup(TaskGroup::Enemy, 0));
    // Once that enemy is gone, the counter moves on the very next update.
    Frames(1);
    EXPECT_EQ(S()->resultCounter, 1);
}

} // namespace

} // namespace StagePhaseTest_file
