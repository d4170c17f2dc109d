// The fifth stage played headless from its start through the fortress to the result board: the
// boss is requested and built with its riders, the riders fall to the pools' own destruction until
// the kills open the weak point, and the weak point falls to the player's damage; the centre burns
// out, the stage shows its board and the result is committed.
#include <gtest/gtest.h>

#include "BossRunFixture.h"
#include "bosses/Boss.h"
#include "bosses/Boss4.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"

namespace Boss4RunTest_file {

namespace {

class Boss4RunTest : public bossrun::BossRunTest {
  protected:
    // A rider of the fortress still in the pool, destroyed by the pool itself; false when none is left.
    static bool DestroyOneRider() {
        auto* h = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
        for (int32_t i = 0; h != nullptr && i < h->counter; ++i) {
            const int32_t k = h->e.kind[i];
            if (k >= Boss4::kRiderGun && k <= Boss4::kRiderBay && h->e.hp[i] < 9999.0f) {
                h->DestroyEntry(0, 9000.0f, EntryIndex(i));
                return true;
            }
        }
        auto* l = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        for (int32_t i = 0; l != nullptr && i < l->counter; ++i) {
            if (l->e.kind[i] == Boss4::kThruster && l->e.state[i] != 45) {
                l->DestroyEntry(EntryIndex(i), 9000.0f);
                return true;
            }
        }
        return false;
    }
};

TEST_P(Boss4RunTest, FromTheStartThroughTheFortressToTheBoardAndTheCommit) {
    const int32_t d = GetParam();
    difficulty = d;
    StageSelect* s = Make();
    s->stageId = 4;
    s->StartStage();
    ASSERT_TRUE(WaitFor("the fortress", 600,
                        [] { return gamePhase == 13 && CountTasksOfGroup(TaskGroup::Boss) > 0; }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 35);
    EXPECT_EQ(bossFrame, 0);
    const auto* lPool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(lPool, nullptr);
    EXPECT_EQ(lPool->CountLiveKind3002(), 6);

    // The kills count until the weak point opens.
    int kills = 0;
    while (bossFrame <= 45) {
        ASSERT_TRUE(DestroyOneRider()) << "out of riders at " << bossFrame;
        ++kills;
        ASSERT_TRUE(Frame());
        ASSERT_EQ(gamePhase, 13) << "the fight ended early";
    }
    EXPECT_EQ(kills, bossFrame);
    ASSERT_TRUE(WaitFor("the weak point in the fight", 2000, [] {
        const Boss* w = Boss::FindBossByKind(Boss4::kWeakPoint);
        return w != nullptr && w->maxHp == 512.0f && w->hitLayer == 76 &&
               (w->state == Boss::kInPlay || w->state == Boss::kHitFlash);
    }));
    const TaskEx* clock = FindTaskByGroup(TaskGroup::TimeCount, 0);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->state, 2) << "the clock runs until the weak point breaks";

    // The player's shots on the weak point until the fight is over.
    bool down = false;
    for (int n = 0; n < 3000 && !down; ++n) {
        if (Boss* w = Boss::FindBossByKind(Boss4::kWeakPoint); w != nullptr && w->hp > -60.0f) {
            if (w->state == Boss::kInPlay || w->state == Boss::kHitFlash) {
                DamageBoss(w, 8.0f);
            }
        }
        ASSERT_TRUE(Frame());
        down = gamePhase == 30 || gamePhase == 31;
        ASSERT_TRUE(gamePhase == 13 || down) << "phase " << gamePhase;
    }
    ASSERT_TRUE(down) << "the fortress never fell";
    EXPECT_EQ(FindTaskByGroup(TaskGroup::TimeCount, 0)->state, 8) << "the weak point stopped the clock";
    EXPECT_EQ(Boss::FindBossByKind(Boss4::kCentre), nullptr);

    ASSERT_TRUE(WaitFor("the result board", 100, [] { return gamePhase == 31; }));
    ASSERT_TRUE(WaitFor("the stage select again", 4000, [] {
        const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return select != nullptr && select->state == StageSelect::kStateMap &&
               FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
    }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
    const int32_t* row = StageSelect::RecordsOf(d)[4];
    EXPECT_GT(row[StageSelect::kBestScore], 0);
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read(ReplayFile::SlotPath(4), keys.data(), xs.data(), ys.data()),
              ReplayFile::ReadResult::Ok);
    const ReplayTrailer t = ReplayTrailer::FromKeys(keys.data());
    EXPECT_EQ(t.stageId, 4);
    EXPECT_EQ(t.difficulty, d);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Boss4RunTest, ::testing::Values(29, 2, 28), bossrun::DifficultyName);

} // namespace

} // namespace Boss4RunTest_file
