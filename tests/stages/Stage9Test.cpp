// Stages 9 and 10: stage 9's first frame, trickle, reinforcement and the parts pool's move before
// the boss; stage 10's skipped cells, start clouds and boss clock.
#include <cmath>
#include <vector>

#include "StageFixture.h"
#include "core/Random.h"
#include "effects/Efect1.h"
#include "effects/Efect4.h"
#include "harness/DigestCoverage.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "stages/Stage10.h"
#include "stages/Stage9.h"
#include "text/ControlMessage.h"
#include "text/TextFixtures.h"

namespace Stage9Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

struct Stage9Probe : Stage9 {
    explicit Stage9Probe(int32_t mode) : Stage9(mode) {}
    using Stage9::RankingSum;
};

class Stage9Run : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        difficulty = 2;
        objectSerial = 300;
    }
    // The draws that fifteen type-5 effects make from the seed (measured on a pool of their own).
    static uint64_t EffectDraws(uint32_t seed) {
        auto* probe = CreateTask<Efect1>(0.5f);
        GameSrand(seed);
        const uint64_t before = GameRandCount();
        for (int i = 0; i < Stage9::kStartEffects; ++i) {
            probe->AddEntry(Stage9::kStartEffectType, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, -1, 0);
        }
        const uint64_t n = GameRandCount() - before;
        DeleteTask(probe);
        return n;
    }
};

TEST_F(Stage9Run, DigestCoversEveryField) {
    Stage9* s = CreateTask<Stage9>(0.31f, 1);
    ExpectDigestCoversFields<Stage9, TaskEx>(*s);
}

// Frame 0: the fifteen effects, then the start message, then on NORMAL and HARD a wanderer with
// its serial taken first and y drawn before x; on EASY none.
TEST_F(Stage9Run, FirstFrameEffectsMessageThenTrickle) {
    for (const int32_t code : {2, 28, 29}) {
        SCOPED_TRACE(code);
        ShutdownTaskArena();
        InitTaskArena();
        fake.calls.clear();
        difficulty = code;
        objectSerial = 300;
        const uint32_t seed = 99;
        const uint64_t effectDraws = EffectDraws(seed);
        ASSERT_GT(effectDraws, 0u);
        GameSrand(seed);
        for (uint64_t i = 0; i < effectDraws; ++i) {
            GameRand();
        }
        const int32_t y = GameRand() % 10000;
        const int32_t x = GameRand() % 10000;

        auto* effects = CreateTask<Efect1>(0.5f);
        Stand(TaskGroup::EnemyH, 0.675f);
        auto* window = CreateTask<ControlMessage>(0.95f);
        window->messageNumber = -1;
        Stage9* s = CreateTask<Stage9>(0.31f, 1);
        forwardSpeed = 0.0f;
        objectSerial = 300; // after the mother ship's own serials
        GameSrand(seed);
        const uint64_t before = GameRandCount();
        s->Update();
        int live = 0;
        for (int i = 0; i < Efect1::kEntries; ++i) {
            live += effects->e.kind[i] == Stage9::kStartEffectType ? 1 : 0;
        }
        EXPECT_EQ(live, 15);
        EXPECT_EQ(window->messageNumber, 6);
        const auto wanderers = fake.Named("AddEnemyH");
        if (code == 29) {
            EXPECT_TRUE(wanderers.empty());
            EXPECT_EQ(GameRandCount() - before, effectDraws);
            EXPECT_EQ(objectSerial, 300);
            continue;
        }
        ASSERT_EQ(wanderers.size(), 1u);
        EXPECT_EQ(wanderers[0].kind, Stage9::kWandererKind);
        EXPECT_EQ(wanderers[0].x, static_cast<float>(x));
        EXPECT_EQ(wanderers[0].y, static_cast<float>(y));
        EXPECT_EQ(wanderers[0].serial, 300);
        EXPECT_EQ(wanderers[0].owner, 0);
        EXPECT_EQ(wanderers[0].angle, 0.0f);
        EXPECT_EQ(objectSerial, 301);
        EXPECT_EQ(GameRandCount() - before, effectDraws + 2);
    }
}

// Every 1500 frames while fewer than three wanderers are about.
TEST_F(Stage9Run, TrickleEvery1500FramesWhileFewerThanThree) {
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage9* s = CreateTask<Stage9>(0.31f, 1);
    fake.countedKind = Stage9::kWandererKind;
    forwardSpeed = 0.0f;
    const struct {
        int32_t frame, wanderers;
        bool comes;
    } cases[] = {{1499, 0, false}, {1500, 2, true}, {1500, 3, false}, {3000, 0, true}, {3001, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        fake.calls.clear();
        fake.countAnswer = c.wanderers;
        sceneFrame = c.frame;
        s->Update();
        EXPECT_EQ(fake.Count("AddEnemyH"), c.comes ? 1 : 0);
    }
}

// The reinforcement: kind 10 beside the ship once the timer passes 500 with fewer than 3 guards.
TEST_F(Stage9Run, ReinforcementOfKind10) {
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage9* s = CreateTask<Stage9>(0.31f, 1);
    difficulty = 29;
    forwardSpeed = 0.0f;
    sceneFrame = 20;
    s->spawnTimer = 500;
    s->Update();
    const auto added = fake.Named("AddEnemyH");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].kind, 10);
    EXPECT_EQ(added[0].x, added[0].cameraX - 64.0f);
    EXPECT_EQ(added[0].y, added[0].cameraY - 32.0f);
    EXPECT_EQ(added[0].owner, -1);
    EXPECT_EQ(s->spawnTimer, 0);
}

// At clear counter 700 the parts pool moves to 0.66 before the boss is requested; without one the
// boss still comes.
TEST_F(Stage9Run, PartsPoolMovesBeforeTheBoss) {
    for (const bool withParts : {true, false}) {
        SCOPED_TRACE(withParts);
        ShutdownTaskArena();
        InitTaskArena();
        TaskEx* parts = withParts ? Stand(TaskGroup::EnemyX, 0.4f) : nullptr;
        Stage9* s = CreateTask<Stage9>(0.31f, 1);
        s->state = StageBase::kStateBoss;
        gamePhase = 11;
        s->clearCounter = 699;
        s->Update();
        if (parts != nullptr) {
            EXPECT_EQ(parts->priority, 0.4f);
        }
        EXPECT_EQ(gamePhase, 11);
        ASSERT_EQ(s->clearCounter, 700);
        s->Update();
        if (parts != nullptr) {
            EXPECT_EQ(parts->priority, Stage9::kPartsPriority);
        }
        EXPECT_EQ(gamePhase, 12);
    }
}

// Clear-out: the big enemies take 98789, the EnemyL pool mode 1 even when the clock ran out.
TEST_F(Stage9Run, ClearOut) {
    Stand(TaskGroup::EnemyL, 0.4f);
    Stand(TaskGroup::EnemyM, 0.66f);
    Stage9* s = CreateTask<Stage9>(0.31f, 1);
    targetsDestroyed = 3;
    gamePhase = 11; // the clock ran out
    s->Update();
    ASSERT_EQ(fake.Count("ClearEnemyL"), 1);
    EXPECT_EQ(fake.Named("ClearEnemyL")[0].mode, 1);
    ASSERT_EQ(fake.Count("DamageEnemyM"), 1);
    EXPECT_EQ(fake.Named("DamageEnemyM")[0].value, 98789.0f);
}

TEST_F(Stage9Run, StartsFacingNegativeZero) {
    CreateTask<Stage9>(0.31f, 1);
    EXPECT_TRUE(std::signbit(viewAngle));
    EXPECT_EQ(viewAngle, 0.0f);
    EXPECT_EQ(forwardSpeed, 0.0f);
}

// Cells of 0 let the overlay show: not drawn and not counted.
TEST_F(Stage9Run, EmptyCellsAreNotDrawn) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    Stage9* s = CreateTask<Stage9>(0.31f, 1);
    for (int32_t& c : s->cells) {
        c = 0;
    }
    s->cells[(s->windowRow + 20) * Stage9::kCapacity + (s->windowCol + 20 + Stage9::kCapacity) % 160] = 9;
    drawCount = 0;
    s->Draw(probe.Sprite());
    EXPECT_EQ(probe.Log().size(), 1u);
    EXPECT_EQ(drawCount, 1);
}

// The score's part (score / 2500 + 10 below 350000, else 150), the stage's 150 and EASY's 30, on
// points that start at 0 however negative they were.
TEST_F(Stage9Run, RankingSum) {
    Stage9Probe* s = CreateTask<Stage9Probe>(0.31f, 1);
    Score* score = CreateTask<Score>(0.995f, 2, 0);
    const struct {
        int32_t code, before;
        uint32_t points;
        int32_t expected;
    } cases[] = {
        {2, 0, 0, 10 + 150},
        {2, -40, 2500, 1 + 10 + 150}, // a negative sum starts again from 0
        {2, 7, 349999, 7 + 139 + 10 + 150},
        {2, 0, 350000, 150 + 150},
        {28, 0, 2000000, 150 + 150},
        {29, 0, 350000, 150 + 150 + 30},
        {29, 3, 5000, 3 + 2 + 10 + 150 + 30},
    };
    for (const auto& c : cases) {
        difficulty = c.code;
        rankingPoints = c.before;
        score->score = c.points;
        s->RankingSum(score, ScoreInfo{});
        EXPECT_EQ(rankingPoints, c.expected) << c.code << " " << c.points;
    }
    difficulty = 29;
    rankingPoints = 0;
    s->RankingSum(nullptr, ScoreInfo{});
    EXPECT_EQ(rankingPoints, 150 + 30) << "no score task: no score part";
}

using Stage10Run = StageTest;

TEST_F(Stage10Run, DigestCoversEveryField) {
    Stage10* s = CreateTask<Stage10>(0.2f, 1);
    ExpectDigestCoversFields<Stage10, TaskEx>(*s);
}

// 32 and 33 are not drawn but every visited cell counts.
TEST_F(Stage10Run, SkippedCellsStillCount) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    Stage10* s = CreateTask<Stage10>(0.2f, 1);
    viewAngle = 0.0f; // sector 0: rows 2..39, columns 6..39
    const int32_t visited = 38 * 34;
    const struct {
        int32_t value;
        size_t drawn;
    } cases[] = {{32, 0}, {33, 0}, {31, static_cast<size_t>(visited)}, {34, static_cast<size_t>(visited)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (int32_t& v : s->cells) {
            v = c.value;
        }
        probe.Clear();
        drawCount = 0;
        s->Draw(probe.Sprite());
        EXPECT_EQ(probe.Log().size(), c.drawn);
        EXPECT_EQ(drawCount, visited);
    }
}

// Start clouds only with a cloud pool (y, x, then type); without one nothing is drawn.
TEST_F(Stage10Run, StartCloudsOnlyWithAPool) {
    Stage10* s = CreateTask<Stage10>(0.2f, 1);
    forwardSpeed = 0.0f;
    uint64_t before = GameRandCount();
    s->Update();
    EXPECT_EQ(GameRandCount() - before, 0u);

    ShutdownTaskArena();
    InitTaskArena();
    auto* clouds = CreateTask<Efect4>(0.798f);
    s = CreateTask<Stage10>(0.2f, 1);
    forwardSpeed = 0.0f;
    GameSrand(8);
    const int32_t ry = GameRand(), rx = GameRand(), type = GameRand();
    GameSrand(8);
    s->Update(); // each cloud then makes draws of its own
    EXPECT_EQ(clouds->e.kind[0], type % 11);
    EXPECT_EQ(clouds->e.worldY[0], 2720.0f - 512.0f - 128.0f + ry % 600);
    EXPECT_EQ(clouds->e.worldX[0], 864.0f - 400.0f + rx % 600);
}

// The boss clock stops at 9999.
TEST_F(Stage10Run, BossClockStopsAt9999) {
    Stage10* s = CreateTask<Stage10>(0.2f, 1);
    s->state = StageBase::kStateBoss;
    gamePhase = 13;
    s->clearCounter = 9998;
    bossFrame = 100;
    s->Update();
    EXPECT_EQ(s->clearCounter, 9999);
    EXPECT_EQ(bossFrame, 101);
    s->Update();
    EXPECT_EQ(s->clearCounter, 9999);
    EXPECT_EQ(bossFrame, 101);
}

} // namespace

} // namespace Stage9Test_file
