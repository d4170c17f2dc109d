// Stage 0's own parts: the start clouds, the roaming fighter, and the digest of its fields.
#include "stages/Stage0.h"
#include "StageFixture.h"
#include "core/Random.h"
#include "effects/Efect4.h"
#include "harness/DigestCoverage.h"

namespace Stage0Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

using Stage0Run = StageTest;

TEST_F(Stage0Run, DigestCoversEveryField) {
    Stage0* s = CreateTask<Stage0>(0.2f, 1);
    ExpectDigestCoversFields<Stage0, TaskEx>(*s);
}

TEST_F(Stage0Run, StartCloudsDrawYThenXThenType) {
    CreateTask<Efect4>(0.5f);
    GameSrand(77);
    Stage0* s = CreateTask<Stage0>(0.2f, 1);
    const int32_t y0 = GameRand(), x0 = GameRand(), t0 = GameRand();
    GameSrand(77);
    s->Update();
    const Efect4* clouds = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    int added = 0;
    for (int i = 0; i < Efect4::kEntries; ++i) {
        added += clouds->e.kind[i] != 9999 && clouds->e.kind[i] <= 10 ? 1 : 0;
    }
    EXPECT_EQ(added, 4);
    EXPECT_EQ(clouds->e.kind[0], t0 % 11);
    EXPECT_EQ(clouds->e.worldY[0], 2560.0f - 512.0f - 128.0f + y0 % 600);
    EXPECT_EQ(clouds->e.worldX[0], 960.0f - 400.0f + x0 % 600);
}

TEST_F(Stage0Run, StartCloudsDrawEvenWithoutAPool) {
    GameSrand(5);
    Stage0* s = CreateTask<Stage0>(0.2f, 1);
    const uint64_t before = GameRandCount();
    s->Update();
    EXPECT_EQ(GameRandCount() - before, 12u);
}

// The draws of the roaming fighter, pinned: after the 12 draws of the start clouds and one cloud
// draw a frame from frame 51 on, the frame-600 update draws its cloud, then the x and y offsets.
TEST_F(Stage0Run, RoamingFighterComesAfter400FramesOfFreeFlight) {
    Stand(TaskGroup::EnemyH, 0.675f);
    GameSrand(1234);
    Stage0* s = CreateTask<Stage0>(0.2f, 1);
    playerDockState = 2;
    objectSerial = 10000;
    forwardSpeed = sideSpeed = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        s->Update();
    }
    EXPECT_EQ(fake.Count("AddEnemyH"), 0);
    EXPECT_EQ(s->spawnTimer, 400);
    s->Update();
    ASSERT_EQ(fake.Count("AddEnemyH"), 1);
    GameSrand(1234);
    for (int i = 0; i < 12 + 550; ++i) {
        GameRand();
    }
    auto offset = [] {
        const int32_t d = 200 - GameRand() % 400;
        return static_cast<float>(d >= 0 ? d + 200 : d - 200);
    };
    const float dx = offset();
    const float dy = offset();
    const stagetest::PartnerCall c = fake.Named("AddEnemyH")[0];
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.x, c.cameraX + dx);
    EXPECT_EQ(c.y, c.cameraY + dy);
    EXPECT_EQ(c.angle, 0.0f);
    EXPECT_EQ(c.serial, 10000);
    EXPECT_EQ(c.owner, 99999);
    EXPECT_EQ(objectSerial, 10001);
    EXPECT_EQ(timedSpawnCount, 1);
    EXPECT_EQ(s->spawnTimer, 0);
    EXPECT_GE(std::abs(dx), 200.0f);
    EXPECT_GE(std::abs(dy), 200.0f);
}

TEST_F(Stage0Run, RoamingTimerCountsOnlyFreeFlightAndWaitsForTheLastFighter) {
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage0* s = CreateTask<Stage0>(0.2f, 1);
    fake.countedKind = 0;
    fake.countAnswer = 1; // one still flying
    for (int frame = 0; frame < 300; ++frame) {
        s->Update();
    }
    EXPECT_EQ(s->spawnTimer, 0);
    fake.countAnswer = 0;
    playerDockState = 80; // docked: the timer starts but does not run
    s->Update();
    EXPECT_EQ(s->spawnTimer, 1);
    s->Update();
    EXPECT_EQ(s->spawnTimer, 1);
    playerDockState = 2;
    s->Update();
    EXPECT_EQ(s->spawnTimer, 2);
}

} // namespace

} // namespace Stage0Test_file
