// Stages 9, 11 and 12 played headless into their bosses: the stage's targets are counted as done,
// the boss comes with its pool entries (the wall, the arms and their escorts), enters, and is
// brought down the way the fight allows (shots on the stage-9 and stage-11 cores, every escort of
// the stage-12 arms); stage 9 goes on to its board and the commit of its result.
#include <gtest/gtest.h>

#include "BossRunFixture.h"
#include "bosses/Boss.h"
#include "bosses/Boss9.h"
#include "bosses/BossA.h"
#include "bosses/BossB.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/x/EnemyX.h"

namespace LateBossRunTest_file {

namespace {

class LateBossRunTest : public bossrun::BossRunTest {
  protected:
    // Starts the stage and plays until its boss is placed: the targets are counted as done once
    // the stage is under way.
    ::testing::AssertionResult ToTheBoss(int32_t stage) {
        StageSelect* s = Make();
        s->stageId = stage;
        s->StartStage();
        if (auto r = WaitFor("the stage under way", 900, [] { return gamePhase == 2; }); !r) {
            return r;
        }
        targetsDestroyed = targetsNeeded;
        for (int n = 0; n < 900 && gamePhase == 2; ++n) {
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended before the boss";
            }
        }
        if (gamePhase == 2) {
            gamePhase = 12; // a stage that stands in for one not built yet never asks: the test does
        }
        return WaitFor("the boss", 1500,
                       [] { return gamePhase == 13 && CountTasksOfGroup(TaskGroup::Boss) > 0; });
    }
    // Shots on the core whenever it can take them, until the fight is over.
    ::testing::AssertionResult ShootDown(int32_t coreKind) {
        for (int n = 0; n < 20000; ++n) {
            if (Boss* core = Boss::FindBossByKind(coreKind); core != nullptr && core->hp >= 0.0f) {
                if (core->maxHp != Boss::kImmune &&
                    (core->state == Boss::kInPlay || core->state == Boss::kHitFlash)) {
                    DamageBoss(core, 8.0f);
                }
            }
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended in the fight";
            }
            if (gamePhase == 30 || gamePhase == 31) {
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "the boss never fell";
    }
    static int LiveKind(int32_t group, int32_t kind) {
        const TaskEx* t = FindTaskByGroup(group, 0);
        if (t == nullptr) {
            return 0;
        }
        int n = 0;
        if (group == TaskGroup::EnemyH) {
            const auto* p = static_cast<const EnemyH*>(t);
            for (int32_t i = 0; i < EnemyH::kEntries; ++i) {
                n += p->e.kind[i] == kind ? 1 : 0;
            }
        } else {
            const auto* p = static_cast<const EnemyX*>(t);
            for (int32_t i = 0; i < EnemyX::kEntries; ++i) {
                n += p->e.kind[i] == kind ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_P(LateBossRunTest, StageNineEndsThroughItsWalledBoss) {
    difficulty = GetParam();
    ASSERT_TRUE(ToTheBoss(9));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 1);
    EXPECT_EQ(LiveKind(TaskGroup::EnemyH, Boss9::kBlockKind), 224);
    ASSERT_TRUE(WaitFor("the core in the fight", 400, [] {
        const Boss* b = Boss::FindBossByKind(Boss9::kCore);
        return b != nullptr && b->state == Boss::kInPlay && b->maxHp != Boss::kImmune;
    }));
    ASSERT_TRUE(WaitFor("the core turning", 600, [] {
        const Boss* b = Boss::FindBossByKind(Boss9::kCore);
        return b != nullptr && b->linkMode == Boss9::kTurnForward;
    }));
    ASSERT_TRUE(ShootDown(Boss9::kCore));
    EXPECT_EQ(Boss::FindBossByKind(Boss9::kCore), nullptr);
    ASSERT_TRUE(
        WaitFor("the wall gone", 200, [] { return LiveKind(TaskGroup::EnemyH, Boss9::kBlockKind) == 0; }));
    ASSERT_TRUE(WaitFor("the result board", 200, [] { return gamePhase == 31; }));
    ASSERT_TRUE(WaitFor("the stage select again", 4000, [] {
        const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return select != nullptr && select->state == StageSelect::kStateMap &&
               FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
    }));
    EXPECT_GT(StageSelect::RecordsOf(GetParam())[9][StageSelect::kBestScore], 0);
}

TEST_P(LateBossRunTest, StageElevenEndsThroughItsFedCore) {
    difficulty = GetParam();
    ASSERT_TRUE(ToTheBoss(11));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 6);
    ASSERT_TRUE(WaitFor("the core in the fight", 400, [] {
        const Boss* b = Boss::FindBossByKind(BossB::kCore);
        return b != nullptr && b->state == Boss::kInPlay && b->maxHp != Boss::kImmune;
    }));
    ASSERT_TRUE(ShootDown(BossB::kCore));
    EXPECT_EQ(Boss::FindBossByKind(BossB::kCore), nullptr);
    ASSERT_TRUE(WaitFor("the layers gone", 5, [] { return CountTasksOfGroup(TaskGroup::Boss) == 0; }));
}

TEST_P(LateBossRunTest, StageTwelveEndsWhenTheLastEscortFalls) {
    difficulty = GetParam();
    ASSERT_TRUE(ToTheBoss(12));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 3);
    EXPECT_EQ(LiveKind(TaskGroup::EnemyX, EnemyX::kArmTip), BossA::kEscorts);
    ASSERT_TRUE(WaitFor("the core in the fight", 400, [] {
        const Boss* b = Boss::FindBossByKind(BossA::kCore);
        return b != nullptr && b->state == Boss::kInPlay;
    }));
    // Every escort shot down in view, one a frame, by the parts pool's own destruction.
    auto* parts = static_cast<EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    ASSERT_NE(parts, nullptr);
    for (int32_t i = 0; i < EnemyX::kEntries; ++i) {
        if (parts->e.kind[i] == EnemyX::kArmTip) {
            parts->e.boxX[i] = 400.0f;
            parts->e.boxY[i] = 400.0f;
            parts->DestroyEntry(99999.0f, EntryIndex(i));
            ASSERT_TRUE(Frame());
            ASSERT_EQ(gamePhase, 13) << "the fight ended early";
        }
    }
    EXPECT_EQ(escortKillCount, BossA::kEscorts);
    ASSERT_TRUE(WaitFor("the end of the fight", 3000, [] { return gamePhase == 30 || gamePhase == 31; }));
    EXPECT_EQ(Boss::FindBossByKind(BossA::kCore), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, LateBossRunTest, ::testing::Values(29, 2, 28),
                         bossrun::DifficultyName);

} // namespace

} // namespace LateBossRunTest_file
