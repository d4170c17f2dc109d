// Stage 12: its start, the objects strewn at construction, the music at frame 50 in any state, the
// reinforcement with serial 0, the tiles that keep their brightness and its ranking sum; then the
// board rows of the three generated stages.
#include <cstring>
#include <vector>

#include "StageFixture.h"
#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "core/Random.h"
#include "effects/Efect1.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "stages/Stage12.h"
#include "text/ControlMessage2.h"

namespace Stage12Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

// Makes the protected RankingSum callable, so the ranking test can feed it a score task and a
// ScoreInfo of its own.
struct Stage12Probe : Stage12 {
    explicit Stage12Probe(int32_t mode) : Stage12(mode) {}
    using Stage12::RankingSum;
};

class Stage12Run : public StageTest {
  protected:
    // Each test starts with the harness started, only one empty task left, the run marked running,
    // difficulty code 2 and the serial at 900; the reinforcement test relies on that 900 to show
    // the serial is left alone.
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(h.Start()); // textures are made and the music plays (silently)
        // Every task but a fresh empty one is removed, so each test builds only the tasks it
        // names.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        runState = kRunRunning;
        difficulty = 2;
        objectSerial = 900;
    }
};

TEST_F(Stage12Run, DigestCoversEveryField) {
    Stage12* s = CreateTask<Stage12>(0.2f, 1);
    ExpectDigestCoversFields<Stage12, TaskEx>(*s);
}

TEST_F(Stage12Run, StartValuesAndTextures) {
    Stage12* s = CreateTask<Stage12>(0.2f, 1);
    EXPECT_EQ(stageId, 12);
    EXPECT_EQ(cameraX, 2464.0f);
    EXPECT_EQ(cameraY, 1920.0f);
    EXPECT_EQ(s->windowRow, 36);
    EXPECT_EQ(s->windowCol, 53);
    EXPECT_EQ(worldWidth, 4000.0f);
    EXPECT_TRUE(std::signbit(viewAngle)) << "the heading is stored as -0.0";
    const StageParams& p = s->Params();
    // These are the slots in the order of the stage's texture table; each must hold a texture once
    // the stage is built.
    const int32_t slots[] = {5, 6, 11, 8, 13, 16, 14};
    ASSERT_EQ(p.textureCount, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.textures[i].slot, slots[i]) << i;
        EXPECT_NE(textureSlots[slots[i]], nullptr) << p.textures[i].file;
    }
    EXPECT_EQ(p.titleFrame, 4);
    EXPECT_EQ(p.dimFloor, 255);
}

// With a fade task the construction ends with its tail: 50 far objects, then 100 scattered ones
// (positions y then x), all with the pool; without the pool only the 50 depth draws.
TEST_F(Stage12Run, ConstructionStrewsItsObjects) {
    // Without a fade the construction stops before its tail.
    GameSrand(12);
    // `before` is reused by each pass of the loop below.
    uint64_t before = GameRandCount();
    DeleteTask(CreateTask<Stage12>(0.2f, 1));
    const uint64_t withoutTail = GameRandCount() - before;
    // A lower bound only; the exact count without the tail is kept as the base the pool-less pass
    // is measured against.
    EXPECT_GE(withoutTail, 15625u);
    // One pass without the effects pool and one with it; each clears the tasks again and adds the
    // fade task that lets the construction run its tail.
    for (const bool pool : {false, true}) {
        SCOPED_TRACE(pool);
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        CreateTask<FadeInOut>(0.85f, 56);
        Efect1* effects = pool ? CreateTask<Efect1>(0.3f) : nullptr;
        // The same seed as the first construction, so the pool-less pass differs from it only by
        // the tail's 50 depth draws.
        GameSrand(12);
        before = GameRandCount();
        CreateTask<Stage12>(0.2f, 1);
        if (!pool) {
            EXPECT_EQ(GameRandCount() - before, withoutTail + 50u) << "only the depth draws";
            continue;
        }
        // Kind 8 entries are the far objects; scattered ones must lie within 2000 of the camera on
        // x.
        int far = 0, scattered = 0;
        for (int i = 0; i < Efect1::kEntries; ++i) {
            far += effects->e.kind[i] == 8 ? 1 : 0;
            if (effects->e.kind[i] == Stage12::kScatteredType) {
                ++scattered;
                EXPECT_GE(effects->e.worldX[i], cameraX - 2000.0f);
                EXPECT_LT(effects->e.worldX[i], cameraX + 2000.0f);
            }
        }
        EXPECT_EQ(far, 50);
        EXPECT_EQ(scattered, 100);
    }
}

// Ending the targets phase at once puts the stage in its boss state early, so the music's start is
// seen to follow the frame count and not the state.
TEST_F(Stage12Run, MusicStartsAtFrameFiftyInAnyState) {
    auto* music = CreateTask<Ogg_music>(0.999992f);
    Stage12* s = CreateTask<Stage12>(0.2f, 1);
    forwardSpeed = sideSpeed = 0.0f;
    ASSERT_EQ(music->channel, 46);
    targetsDestroyed = targetsNeeded; // the targets phase ends at once
    // Updates 1 to 50 leave the music silent; the 51st, at scene frame 50, starts it.
    for (int n = 0; n < 50; ++n) {
        s->Update();
        EXPECT_FALSE(music->stagePlayer.IsPlaying()) << n;
    }
    EXPECT_EQ(s->state, StageBase::kStateBoss);
    EXPECT_EQ(sceneFrame, 50);
    s->Update();
    EXPECT_TRUE(music->stagePlayer.IsPlaying());
}

// The reinforcement takes serial 0 and leaves the running serial alone; each has its line.
TEST_F(Stage12Run, ReinforcementWithSerialZero) {
    // The EnemyH pool stands, so the reinforcement can be added; the fake records the call.
    Stand(TaskGroup::EnemyH, 0.675f);
    auto* log = CreateTask<ControlMessage2>(0.951f);
    Stage12* s = CreateTask<Stage12>(0.2f, 1);
    forwardSpeed = sideSpeed = 0.0f;
    targetsNeeded = 10;
    // Within 501 frames exactly one reinforcement must arrive.
    for (int n = 0; n < 501; ++n) {
        s->Update();
    }
    const auto calls = fake.Named("AddEnemyH");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, 16);
    EXPECT_EQ(calls[0].serial, 0);
    EXPECT_EQ(calls[0].owner, -1);
    // The reinforcement took serial 0, so the running serial stays at the fixture's 900.
    EXPECT_EQ(objectSerial, 900);
    bool logged = false;
    // The line may sit in any of the log's slots, so every slot is compared.
    for (int i = 0; i < ControlMessage2::kLines; ++i) {
        logged = logged || std::strcmp(log->l.text[i], "Enemy Reinforcements Approaching") == 0;
    }
    EXPECT_TRUE(logged);
    // Without the pool the timer stands still.
    DeleteTask(FindTaskByGroup(TaskGroup::EnemyH, 0));
    // With the pool gone the spawn timer must not advance on the next update.
    const int32_t held = s->spawnTimer;
    s->Update();
    EXPECT_EQ(s->spawnTimer, held);
}

// 120 frames with the targets already met bring the boss state; the tiles' brightness must still
// be 255 then.
TEST_F(Stage12Run, TheTilesKeepTheirBrightnessThroughTheBossSequence) {
    Stage12* s = CreateTask<Stage12>(0.2f, 1);
    forwardSpeed = sideSpeed = 0.0f;
    targetsDestroyed = targetsNeeded;
    for (int n = 0; n < 120; ++n) {
        s->Update();
    }
    EXPECT_EQ(s->state, StageBase::kStateBoss);
    EXPECT_EQ(s->brightness, 255);
}

TEST_F(Stage12Run, RankingSum) {
    Stage12Probe* s = CreateTask<Stage12Probe>(0.2f, 1);
    // RankingSum reads the points from this score task.
    Score* score = CreateTask<Score>(0.995f, 2, 0);
    const struct {
        int32_t code, destroyed, needed;
        uint32_t points;
        int32_t expected;
    } cases[] = {
        {2, 10, 10, 0, 0 - 50 + 150},              // at least 100
        {29, 10, 10, 0, 0 - 50 + 200},             // 150 on EASY
        {2, 12, 10, 399999, 100 + 199 - 50 + 150}, // just below the bound
        {2, 10, 10, 400000, 150 + 150},
        {2, 8, 10, 20000, 0 + 10 - 50 + 150},
    };
    // Each case sets difficulty, targets and score, then resets rankingPoints so the sum starts
    // from 0.
    for (const auto& c : cases) {
        difficulty = c.code;
        targetsDestroyed = c.destroyed;
        targetsNeeded = c.needed;
        score->score = c.points;
        rankingPoints = 0;
        // An empty ScoreInfo leaves only the score, target and difficulty terms.
        s->RankingSum(score, ScoreInfo{});
        EXPECT_EQ(rankingPoints, c.expected) << c.points;
    }
}

// The ladders of the three boards, each at its edges, with the multipliers and targets.
TEST(GeneratedStageRows, BoardLaddersAndTargets) {
    // One row per generated stage: the targets for EASY, NORMAL and HARD, the two multipliers, and
    // sample points on each ladder paired with the points Lookup must return.
    const struct {
        int32_t stage;
        int32_t easy, normal, hard;
        int32_t destruction, items;
        std::vector<std::pair<float, int32_t>> ratio, time, damage;
    } rows[] = {
        {8,
         14,
         20,
         25,
         100,
         500,
         {{0.0f, 30}, {0.1f, 40}, {0.64f, 75}, {0.65f, 85}, {0.8f, 100}},
         {{0.0f, 70}, {1.0f, 90}, {3999.0f, 155}, {6000.0f, 180}},
         {{9.9f, 160}, {44.9f, 110}, {45.0f, 90}, {50.0f, 70}}},
        {11,
         7,
         10,
         10,
         100,
         100,
         {{0.0f, 80}, {0.3f, 120}, {0.89f, 155}, {0.9f, 160}},
         {{0.0f, 60}, {1.0f, 80}, {5999.0f, 135}, {6000.0f, 140}},
         {{9.9f, 150}, {54.9f, 110}, {55.0f, 100}, {75.0f, 70}}},
        {12,
         7,
         10,
         10,
         100,
         100,
         {{0.0f, 50}, {0.3f, 70}, {0.74f, 110}, {0.95f, 145}},
         {{0.0f, 60}, {2499.0f, 100}, {2500.0f, 110}, {8000.0f, 145}},
         {{9.9f, 140}, {19.9f, 135}, {69.9f, 90}, {70.0f, 70}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stage);
        // Each of stages 8, 11 and 12 must have a parameter table.
        const StageParams* p = StageParamsFor(r.stage);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->stageId, r.stage);
        EXPECT_EQ(p->targetsEasy, r.easy);
        EXPECT_EQ(p->targetsNormal, r.normal);
        EXPECT_EQ(p->targetsHard, r.hard);
        EXPECT_EQ(p->destructionMultiplier, r.destruction);
        EXPECT_EQ(p->itemMultiplier, r.items);
        // All three rows share the scroll scale of 0.25, the BelowOne no-damage rule and its 50
        // points.
        EXPECT_EQ(p->scrollScale, 0.25f);
        EXPECT_EQ(p->noDamageRule, NoDamageRule::BelowOne);
        EXPECT_EQ(p->noDamagePoints, 50);
        // The samples sit on both sides of a step; for stage 8, a ratio of 0.64 gives 75 and 0.65
        // gives 85, so the step lies between them.
        for (const auto& [v, points] : r.ratio) {
            EXPECT_EQ(StageBase::Lookup(p->ratioTable, v), points) << "ratio " << v;
        }
        for (const auto& [v, points] : r.time) {
            EXPECT_EQ(StageBase::Lookup(p->timeTable, v), points) << "time " << v;
        }
        for (const auto& [v, points] : r.damage) {
            EXPECT_EQ(StageBase::Lookup(p->damageTable, v), points) << "damage " << v;
        }
    }
}

} // namespace

} // namespace Stage12Test_file
