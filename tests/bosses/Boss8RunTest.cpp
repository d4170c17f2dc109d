// Stage 8 played headless from the stage select through the phased boss: the stage's target ships
// are hit as the player's shots would hit them, the stage runs its reinforcement event and calls its
// boss; the core glides in and sets out its escort ring and guards, each wave falls in turn (the
// escorts to the pool's own destruction, the guards and the core to the player's damage), the core
// burns out and ends the fight, and the plates and pods leave with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "BossRunFixture.h"
#include "bosses/Boss.h"
#include "bosses/Boss8.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/m/EnemyM.h"
#include "harness/GameHarness.h"
#include "harness/StageRuns.h"
#include "stages/Stage8.h"

namespace Boss8RunTest_file {

namespace {

constexpr int32_t kTargetShip = 0; // the large ships that stage 8 counts

// Every target ship still whole, hit past its hit points as the player's shots would hit it: each
// counts itself as it starts to burn. The ships hit.
int DamageTargets() {
    int hit = 0;
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::EnemyM); ++n) {
        auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, n));
        if (m != nullptr && m->kind == kTargetShip && m->hp >= 0.0f) {
            m->Damage(0, m->hp + 1.0f);
            ++hit;
        }
    }
    return hit;
}

// One escort of the ring still in the pool, destroyed by the pool itself; false when none is left.
bool DestroyOneEscort() {
    auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    for (int32_t i = 0; pool != nullptr && i < pool->counter; ++i) {
        if (pool->e.kind[i] == Boss8::kEscortKind) {
            pool->DestroyEntry(0, 9000.0f, EntryIndex(i));
            return true;
        }
    }
    return false;
}

// The player's damage on every open piece of the boss (of `kind` only, unless it is 0).
void Shoot(int32_t kind = 0) {
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        Boss* b = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
        if ((kind == 0 || b->kind == kind) && b->maxHp != Boss::kImmune && b->hp >= 0.0f &&
            b->state == Boss::kInPlay) {
            DamageBoss(b, 8.0f);
        }
    }
}

float Phase() {
    const Boss8* core = static_cast<const Boss8*>(Boss::FindBossByKind(Boss8::kCore));
    return core != nullptr ? core->Phase() : -1.0f;
}

using Boss8RunTest = bossrun::BossRunTest;

TEST_P(Boss8RunTest, FromTheTargetsThroughEveryWaveToTheEndOfTheFight) {
    const int32_t d = GetParam();
    difficulty = d;
    StageSelect* s = Make();
    s->stageId = 8;
    s->StartStage();
    ASSERT_TRUE(WaitFor("the play", 600, [] { return gamePhase == 2 && sceneFrame > 30; }));
    const auto* stage = dynamic_cast<const Stage8*>(FindTaskByGroup(TaskGroup::Stage, 0));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(DamageTargets(), targetsNeeded) << "one ship for each target the stage needs";
    ASSERT_TRUE(Frame());
    EXPECT_EQ(targetsDestroyed, targetsNeeded);

    // The stage's own road to its boss: the reinforcement event, then the warning and the request.
    ASSERT_TRUE(WaitFor("the event's end", 900, [stage] { return stage->counter == Stage8::kEventOver; }));
    EXPECT_EQ(Boss::FindBossByKind(Boss8::kCore), nullptr) << "no boss before the event is over";
    ASSERT_TRUE(WaitFor("the boss warning", 300, [] { return CountTasksOfGroup(TaskGroup::Warning) > 0; }));
    ASSERT_TRUE(WaitFor("the boss", 800, [] { return Boss::FindBossByKind(Boss8::kCore) != nullptr; }));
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

INSTANTIATE_TEST_SUITE_P(Difficulties, Boss8RunTest, ::testing::Values(29, 2, 28), bossrun::DifficultyName);

// The stage-8 fight from one seed: every frame's digest from the start of the run until the fight
// is over, with the same steps at the same frames each time: the targets hit once the play is
// under way, then the escorts to the pool, the open guards and the core to the player's damage.
std::vector<uint64_t> FightDigests(int32_t d) {
    return stageruns::RunDigests(8, d, 6000, [](int) {
        playerHitState = 62;
        if (gamePhase == 30) {
            return false;
        }
        if (gamePhase == 2 && sceneFrame > 30) {
            DamageTargets();
        }
        DestroyOneEscort();
        Shoot();
        return true;
    });
}

TEST(Boss8RunDigest, TheFightFromOneSeedKeepsItsDigestEveryFrameOnEveryDifficulty) {
    if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
        GTEST_SKIP() << "no data tool";
    }
    for (const int32_t d : {29, 2, 28}) {
        SCOPED_TRACE(d);
        const std::vector<uint64_t> first = FightDigests(d);
        EXPECT_EQ(gamePhase, 30) << "the fight was won";
        EXPECT_TRUE(stageruns::SameEveryFrame(first, FightDigests(d)));
    }
}

} // namespace

} // namespace Boss8RunTest_file
