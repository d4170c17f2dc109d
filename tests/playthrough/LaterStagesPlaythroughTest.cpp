// Stages 2, 3, 4 and 6, then stages 7, 9 and 10, each set on one difficulty in one process: from the
// title through the stage select into each stage in turn, each run to its result board and back
// onto the map. The save file the player would have by then (every other stage cleared) opens the
// map's columns. Stage 4 also takes the other road: the ship lost in the boss fight, MISSION FAILED,
// and the commit without a board.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "platform/Input.h"
#include "player/ControlPlayer.h"
#include "player/Player.h"
#include "playthrough/PlaythroughFlow.h"
#include "text/message.h"

namespace LaterStagesPlaythroughTest_file {

namespace {

using namespace playthrough;

class PlaythroughStages2346 : public PlaythroughFlow {};
class PlaythroughStages7910 : public PlaythroughFlow {};
class PlaythroughStage4Loss : public PlaythroughFlow {};

constexpr int32_t kWideShot = 0; // equipment code of WIDE SHOT in the loadout

bool MessageOnScreen(const char* text) {
    const int32_t n = CountTasksOfGroup(TaskGroup::Message);
    for (int32_t i = 0; i < n; ++i) {
        const auto* m = dynamic_cast<const message*>(FindTaskByGroup(TaskGroup::Message, i));
        if (m != nullptr && std::strcmp(m->text, text) == 0) {
            return true;
        }
    }
    return false;
}

TEST_P(PlaythroughStages2346, FromTheTitleThroughEachStageToItsBoardAndBackToTheMap) {
    const int32_t d = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithAllClearedBut({2, 3, 4, 6}, d));
    ASSERT_NO_FATAL_FAILURE(ThroughOpeningAndTitle(d));
    for (const int32_t stage : {2, 3, 4, 6}) {
        ASSERT_NO_FATAL_FAILURE(PlayStage(FactsOf(stage), d));
    }
    EXPECT_EQ(runState, kRunRunning);
}

TEST_P(PlaythroughStages7910, FromTheTitleThroughEachStageToItsBoardAndBackToTheMap) {
    const int32_t d = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithAllClearedBut({7, 9, 10}, d));
    ASSERT_NO_FATAL_FAILURE(ThroughOpeningAndTitle(d));
    for (const int32_t stage : {7, 9, 10}) {
        ASSERT_NO_FATAL_FAILURE(PlayStage(FactsOf(stage), d));
    }
    EXPECT_EQ(runState, kRunRunning);
}

// The ship lost in stage 4's boss fight with ships to spare: the stage takes it, MISSION FAILED,
// the fade-out, the equipment stripped, the commit without a board, and the map again.
TEST_P(PlaythroughStage4Loss, TheLostShipFailsTheMissionAndTheRunGoesBackToTheMap) {
    const int32_t d = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithAllClearedBut({4}, d));
    ASSERT_NO_FATAL_FAILURE(ThroughOpeningAndTitle(d));
    // The ship goes out with WIDE SHOT on, as the garage left it.
    auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    select->loadout[kWideShot] = 1;
    const StageFacts& s = FactsOf(4);
    ASSERT_NO_FATAL_FAILURE(ChooseOnMap(s));
    ASSERT_NO_FATAL_FAILURE(FlyAndMeetGoal(s));
    ASSERT_NO_FATAL_FAILURE(BossSequence(s));
    h.SetKey(platform::kc::Up, false);

    auto* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    auto* lives = static_cast<ControlPlayer*>(FindTaskByGroup(TaskGroup::ControlPlayer, 0));
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(lives, nullptr);
    ASSERT_EQ(lives->ships, 3);
    EXPECT_EQ(ship->loadout[kWideShot], 1);
    // What the clock does when it runs out here: the ship is destroyed outright.
    ship->TakeDamage(1, 99999.0f);
    ASSERT_EQ(ship->state, PlayerState::Destroyed);
    ASSERT_TRUE(WaitFor("the mission lost", 3, [] { return gamePhase == kPhaseMissionFailed; }));
    lives = static_cast<ControlPlayer*>(FindTaskByGroup(TaskGroup::ControlPlayer, 0));
    EXPECT_EQ(lives->ships, 2) << "the stage took the ship";
    EXPECT_EQ(static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))->ships, 2);

    bool boardShown = false;
    const auto watch = [&boardShown](const std::function<bool()>& done) {
        return [&boardShown, done] {
            boardShown = boardShown || gamePhase == kPhaseBoard || MessageOnScreen("STAGE CLEAR");
            return done();
        };
    };
    ASSERT_TRUE(WaitFor("MISSION FAILED", 60, watch([] { return MessageOnScreen("MISSION FAILED"); })));
    ASSERT_TRUE(WaitFor("the fade-out", 300, watch([] { return gamePhase == 32; })));
    EXPECT_GT(CountTasksOfGroup(TaskGroup::Boss), 0) << "the boss is still there as the screen fades";
    ASSERT_TRUE(WaitFor("the map again", 600, watch([] {
                            const TaskEx* map = FindTaskByGroup(TaskGroup::StageSelect, 0);
                            return map != nullptr && map->state == StageSelect::kStateMap &&
                                   FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
                        })));
    EXPECT_FALSE(boardShown) << "a lost mission has no result board";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 0);
    for (int32_t group : {TaskGroup::Player, TaskGroup::Boss, TaskGroup::EnemyH, TaskGroup::KeyGet}) {
        EXPECT_EQ(CountTasksOfGroup(group), 0) << "group " << group << " outlived the run";
    }

    select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    EXPECT_EQ(select->ships, 2) << "the next run starts with the ships left";
    EXPECT_EQ(select->loadout[kWideShot], 0) << "the lost ship's equipment is stripped";
    const int32_t* row = StageSelect::RecordsOf(d)[4];
    EXPECT_EQ(row[StageSelect::kCleared], -1) << "committed, not cleared";
    EXPECT_EQ(row[StageSelect::kLastPoints], 0);
    EXPECT_EQ(row[StageSelect::kGrade], 0);
    EXPECT_EQ(runState, kRunRunning);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, PlaythroughStages2346, ::testing::Values(kEasy, kNormal, kHard),
                         DifficultyName);
INSTANTIATE_TEST_SUITE_P(Difficulties, PlaythroughStages7910, ::testing::Values(kEasy, kNormal, kHard),
                         DifficultyName);
INSTANTIATE_TEST_SUITE_P(Difficulties, PlaythroughStage4Loss, ::testing::Values(kNormal), DifficultyName);

} // namespace

} // namespace LaterStagesPlaythroughTest_file
