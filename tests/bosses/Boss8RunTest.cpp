// Stage 8 played headless from the boss request through the phased boss: the core glides in and
// sets out its escort ring and guards, each wave falls in turn (the escorts to the pool's own
// destruction, the guards and the core to the player's damage), the core burns out and ends the
// fight, and the plates and pods leave with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "bosses/Boss.h"
#include "bosses/Boss8.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyH.h"
#include "frontend/StageSelectFixture.h"
#include "harness/GameHarness.h"

namespace {

class Boss8RunTest : public selecttest::StageSelectTest, public ::testing::WithParamInterface<int32_t> {
  protected:
    // One frame; the ship is kept out of harm so the run turns on the fight alone.
    bool Frame() {
        playerHitState = 62;
        return h.Step();
    }
    ::testing::AssertionResult WaitFor(const char* what, int limit, bool (*done)()) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }
    // One escort of the ring still in the pool, destroyed by the pool itself; false when none is left.
    static bool DestroyOneEscort() {
        auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
        for (int32_t i = 0; pool != nullptr && i < pool->counter; ++i) {
            if (pool->e.kind[i] == Boss8::kEscortKind) {
                pool->DestroyEntry(0, 9000.0f, EntryIndex(i));
                return true;
            }
        }
        return false;
    }
    // The player's damage on every open piece of `kind`.
    static void Shoot(int32_t kind) {
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            Boss* b = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
            if (b->kind == kind && b->maxHp != Boss::kImmune && b->hp >= 0.0f && b->state == Boss::kInPlay) {
                DamageBoss(b, 8.0f);
            }
        }
    }
    static float Phase() {
        const Boss8* core = static_cast<const Boss8*>(Boss::FindBossByKind(Boss8::kCore));
        return core != nullptr ? core->Phase() : -1.0f;
    }
};

TEST_P(Boss8RunTest, FromTheRequestThroughEveryWaveToTheEndOfTheFight) {
    const int32_t d = GetParam();
    difficulty = d;
    StageSelect* s = Make();
    s->stageId = 8;
    s->StartStage();
    ASSERT_TRUE(WaitFor("the run", 300, [] { return FindTaskByGroup(TaskGroup::Stage, 0) != nullptr; }));
    ASSERT_TRUE(WaitFor("a few frames of play", 60, [] { return sceneFrame > 30; }));
    gamePhase = 12; // the stage asks for its boss
    ASSERT_TRUE(WaitFor("the boss", 10, [] { return Boss::FindBossByKind(Boss8::kCore) != nullptr; }));
    EXPECT_EQ(gamePhase, 13);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 11);
    ASSERT_TRUE(WaitFor("the end of the entry", 200, [] {
        const Boss* c = Boss::FindBossByKind(Boss8::kCore);
        return c != nullptr && c->state == Boss::kInPlay;
    }));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 23);
    const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountKind(Boss8::kEscortKind), 16);

    // Phase 0: the escorts.
    while (DestroyOneEscort()) {
        ASSERT_TRUE(Frame());
        if (pool->CountKind(Boss8::kEscortKind) > 0) {
            ASSERT_EQ(Phase(), 0.0f) << "the core opened a wave early";
        }
    }
    ASSERT_TRUE(WaitFor("phase 1", 3, [] { return Phase() == 1.0f; }));
    // Phases 1 and 2: the small guards, then the large ones.
    for (const float phase : {1.0f, 2.0f}) {
        const int32_t kind = phase == 1.0f ? Boss8::kSmallGuard : Boss8::kLargeGuard;
        for (int n = 0; n < 4000 && Phase() == phase; ++n) {
            Shoot(kind);
            ASSERT_TRUE(Frame());
            ASSERT_EQ(gamePhase, 13);
        }
        ASSERT_EQ(Boss::FindBossByKind(kind), nullptr) << "phase " << phase;
    }
    ASSERT_TRUE(WaitFor("phase 3", 3, [] { return Phase() == 3.0f; }));
    const Boss* core = Boss::FindBossByKind(Boss8::kCore);
    EXPECT_FLOAT_EQ(core->maxHp, d == 29 ? 1600.0f : d == 28 ? 2400.0f : 2000.0f);

    // Phase 3: the core until the fight is over.
    bool down = false;
    for (int n = 0; n < 6000 && !down; ++n) {
        Shoot(Boss8::kCore);
        ASSERT_TRUE(Frame());
        down = gamePhase == 30 || gamePhase == 31;
        ASSERT_TRUE(gamePhase == 13 || down) << "phase " << gamePhase;
    }
    ASSERT_TRUE(down) << "the core never fell";
    EXPECT_EQ(FindTaskByGroup(TaskGroup::TimeCount, 0)->state, 8) << "the burning core stopped the clock";
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Boss::FindBossByKind(Boss8::kLowerPlate), nullptr);
    EXPECT_EQ(Boss::FindBossByKind(Boss8::kInnerPod), nullptr);
    EXPECT_EQ(Boss::FindBossByKind(Boss8::kOuterPod), nullptr);
}

int64_t FixedClock() {
    return 1700000000;
}

// The stage-8 fight from one seed: every frame's digest from the start of the run until the
// fight is over, with the same steps at the same frames each time.
std::vector<uint64_t> FightDigests(int32_t d) {
    std::vector<uint64_t> digests;
    GameHarness h{HarnessBackend::Null, true};
    if (!h.Start()) {
        return digests;
    }
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    difficulty = d;
    runState = kRunRunning;
    int64_t (*const clock)() = StageSelect::wallClock;
    StageSelect::wallClock = FixedClock;
    StageSelect* s = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
    s->stageId = 8;
    s->StartStage();
    for (int frame = 0; frame < 6000 && gamePhase != 30; ++frame) {
        playerHitState = 62;
        if (frame == 60) {
            gamePhase = 12; // the stage asks for its boss
        }
        // The escorts to the pool, then the open guards and the core to the player's damage.
        if (auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0)); pool != nullptr) {
            for (int32_t i = 0; i < pool->counter; ++i) {
                if (pool->e.kind[i] == Boss8::kEscortKind) {
                    pool->DestroyEntry(0, 9000.0f, EntryIndex(i));
                    break;
                }
            }
        }
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            Boss* b = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
            if (b->maxHp != Boss::kImmune && b->hp >= 0.0f && b->state == Boss::kInPlay) {
                DamageBoss(b, 8.0f);
            }
        }
        if (!h.Step()) {
            break;
        }
        digests.push_back(h.Digest());
    }
    StageSelect::wallClock = clock;
    return digests;
}

TEST(Boss8RunDigest, TheFightFromOneSeedKeepsItsDigestEveryFrameOnEveryDifficulty) {
    if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
        GTEST_SKIP() << "no data tool";
    }
    for (const int32_t d : {29, 2, 28}) {
        SCOPED_TRACE(d);
        const std::vector<uint64_t> first = FightDigests(d);
        EXPECT_EQ(gamePhase, 30) << "the fight was won";
        const std::vector<uint64_t> second = FightDigests(d);
        ASSERT_EQ(first.size(), second.size());
        for (size_t f = 0; f < first.size(); ++f) {
            ASSERT_EQ(first[f], second[f]) << "first difference at frame " << f;
        }
    }
}

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info) {
    return info.param == 29 ? "Easy" : info.param == 28 ? "Hard" : "Normal";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Boss8RunTest, ::testing::Values(29, 2, 28), DifficultyName);

} // namespace
