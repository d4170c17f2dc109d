#include "enemies/h/EnemyHVessel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/TaskArena.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyHFixture.h"
#include "player/Player.h"

namespace EnemyHVesselTest_file {

namespace {

using namespace enemyh_test;

class EnemyHVesselTest : public EnemyHTestBase {
  public:
    int32_t IndexOf(int32_t kind) const {
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            if (pool->e.kind[i] == kind) {
                return i;
            }
        }
        return -1;
    }
    Player* Ship() {
        int32_t loadout[20] = {};
        Player* ship = CreateTask<Player>(0.3f, 0, loadout);
        runState = 2;
        ship->state = 2;
        ship->worldX = cameraX;
        ship->worldY = cameraY;
        return ship;
    }
};

// The parts slide along the core's axis with its speed. The core's slot is taken by an inert
// occupant of a fixed speed, which the parts follow like their core.
TEST_F(EnemyHVesselTest, PartsSlideWithTheCoresSpeed) {
    const struct {
        int32_t kind;
        float dx, dy; // offset at speed 1 per unit radius: the direction the part lies in
        float radius[4];
    } cases[] = {
        {1003, 0, -1, {20.0f, 14.0f, 8.0f, -4.0f}},     {1004, 0, -1, {-40.0f, -24.0f, -8.0f, 24.0f}},
        {1005, 0, -1, {-64.0f, -42.0f, -20.0f, 24.0f}}, {1006, 1, 0, {-44.0f, -34.0f, -24.0f, -4.0f}},
        {1007, -1, 0, {-44.0f, -34.0f, -24.0f, -4.0f}}, {1008, 0, 1, {-20.0f, -26.0f, -32.0f, -44.0f}},
        {1010, 1, 0, {-20.0f, -20.0f, -20.0f, -20.0f}}, {1011, 1, 0, {20.0f, 20.0f, 20.0f, 20.0f}},
    };
    const float speeds[4] = {-8.0f, -4.0f, 0.0f, 8.0f};
    for (int32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(speeds[n]);
        pool->ResetPool();
        const int32_t core = Put(1002, 300, 0);
        pool->e.kind[core] = 40; // the slot's next occupant: no step of its own
        pool->e.speed[core] = speeds[n];
        pool->e.angle[core] = 0.0f;
        pool->Update();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.kind);
            const int32_t p = IndexOf(c.kind);
            ASSERT_GE(p, 0);
            EXPECT_FLOAT_EQ(pool->e.radius[p], c.radius[n]);
            EXPECT_NEAR(pool->e.worldX[p] - pool->e.worldX[core], c.dx * c.radius[n], 5e-3);
            EXPECT_NEAR(pool->e.worldY[p] - pool->e.worldY[core], c.dy * c.radius[n], 5e-3);
        }
        // The sprites by speed: the flame column of 1003 and the side columns of 1010 and 1011.
        const int32_t flame = IndexOf(1003);
        const float flameLeft[4] = {0.0f, 0.0f, 64.0f, 96.0f};
        EXPECT_EQ(pool->e.srcLeft[flame], flameLeft[n]);
        const float leftSide[4] = {256.0f, 288.0f, 352.0f, 352.0f};
        EXPECT_EQ(pool->e.srcLeft[IndexOf(1010)], leftSide[n]);
        const float rightSide[4] = {482.0f, 450.0f, 386.0f, 386.0f};
        EXPECT_EQ(pool->e.srcLeft[IndexOf(1011)], rightSide[n]);
    }
}

TEST_F(EnemyHVesselTest, PartsDieAfterTheCoreAndTheExhaustGoesSilently) {
    Partner(TaskGroup::Item);
    const int32_t core = Put(1002, 300, 0);
    // Even with a dropping death the exhaust must leave nothing: it is removed, not destroyed.
    pool->e.deathMode[IndexOf(1008)] = 76;
    pool->DestroyEntry(0, 9999.0f, EntryIndex(core));
    EXPECT_EQ(pool->e.kind[core], kFreeEntryKind);
    for (const int32_t k : EnemyHVessel::kParts) {
        EXPECT_NE(IndexOf(k), -1) << k << " waits for its own update";
    }
    Calls().clear();
    pool->Update();
    for (const int32_t k : EnemyHVessel::kParts) {
        EXPECT_EQ(IndexOf(k), -1) << k;
    }
    EXPECT_EQ(Count("item"), 4) << "the four guns drop their items; the others keep the slot's no-item death";
    for (const Call& c : Named("item")) {
        EXPECT_EQ(c.a, 200);
    }
}

TEST_F(EnemyHVesselTest, CoreFiresOnlyWhileReversingAndDrawsEveryFrameBelowTwenty) {
    const int32_t core = Put(1002, 300, 0);
    // Backing hard with its goal far away: the steering brakes; fire timer 20 goes to 19 and draws.
    pool->e.speed[core] = -5.0f;
    pool->e.fireTimer[core] = 20;
    pool->e.auxCounter[core] = 100;
    pool->e.aimOffsetX[core] = -2000.0f;
    const uint64_t before = GameRandCount();
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[core], 19);
    EXPECT_EQ(GameRandCount() - before, 4u)
        << "the core's draw, one each for the side guns, the exhaust's flicker";
    // Timer 0 wraps to 50 and still draws.
    pool->e.speed[core] = -5.0f;
    pool->e.fireTimer[core] = 0;
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[core], 50);
    // At -2.0 and above the timer rests at 30 and nothing is drawn.
    pool->e.speed[core] = -1.5f;
    const uint64_t calm = GameRandCount();
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[core], 30);
    EXPECT_EQ(GameRandCount() - calm, 1u) << "only the exhaust's flicker";
}

TEST_F(EnemyHVesselTest, SentryFiresFourShotsOnceAndRearmsOnlyAfterAHit) {
    Ship();
    Partner(TaskGroup::EnemyShot2);
    stageId = 10;
    const int32_t i = Put(1001, 0, -200);
    // Face the ship exactly (the angle at which the sprite looks at it) and start armed.
    const float b = std::atan2(200.0f, 0.0f) - 1.5707963705062866f;
    pool->e.angle[i] = b - 0.01f;
    pool->e.fireTimer[i] = 99999;
    pool->Update(); // the projection puts it in the field; it arms this frame
    std::vector<int32_t> fired;
    for (int f = 0; f < 60; ++f) {
        Calls().clear();
        pool->e.angle[i] = b - 0.01f; // hold it facing the ship
        pool->Update();
        if (Count("shot") > 0) {
            fired.push_back(pool->e.fireTimer[i]);
        }
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{16, 11, 6, 1}));
    EXPECT_EQ(pool->e.state[i], 1) << "disarmed after its volley";
    EXPECT_EQ(pool->e.fireTimer[i], 99999);
    pool->DestroyEntry(0, 1.0f, EntryIndex(i));
    pool->e.angle[i] = b - 0.01f;
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[i], 49) << "a hit arms it again";
}

TEST_F(EnemyHVesselTest, SentryOnTheLastStageFiresByItsTimerAndSmokesWhenLow) {
    Ship();
    stageId = 13;
    const int32_t i = Put(1001, 0, -200);
    EXPECT_EQ(pool->e.hp[i], 128.0f);
    EXPECT_EQ(pool->e.textureSlot[i], 13);
    EXPECT_EQ(pool->e.srcTop[i], 448.0f);
    pool->e.fireTimer[i] = 17;
    pool->Update();
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[i], 15);
    // Low on hit points: a puff costs one point and a hit's flash, which re-arms an idle sentry.
    pool->e.hp[i] = 20.0f;
    int32_t puffs = 0;
    for (int f = 0; f < 30; ++f) {
        const float hp = pool->e.hp[i];
        pool->Update();
        puffs += pool->e.hp[i] < hp ? 1 : 0;
    }
    EXPECT_GT(puffs, 0);
    EXPECT_EQ(pool->e.hp[i], 20.0f - static_cast<float>(puffs));
}

// Below 32 hit points the sentry puffs on a draw of 1 in 3: the chance, then the explosion's velocity,
// y drawn before x; the puff costs one hit point and shrinks it.
TEST_F(EnemyHVesselTest, SentrySmokeDrawsItsChanceThenVelocityYThenX) {
    const struct {
        float hp;
        int32_t chance; // the first draw % 3
        bool puff;
    } cases[] = {
        {31.0f, 1, true}, {32.0f, 1, false}, {33.0f, 1, false}, {31.0f, 0, false}, {31.0f, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << ", chance " << c.chance);
        pool->ResetPool();
        while (TaskEx* old = FindTaskByGroup(TaskGroup::Explosion, 0)) {
            DeleteTask(old);
        }
        const int32_t i = Put(1001, 0, -200);
        pool->e.hp[i] = c.hp;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 1.0f;
        // The two velocity draws differ, so swapped draws would show.
        const uint32_t seed = enemy_test::SeedWhere(
            [&](const std::vector<int32_t>& r) { return r[0] % 3 == c.chance && r[1] % 1000 != r[2] % 1000; },
            3);
        const std::vector<int32_t> r = Draws(seed, 3);
        const uint64_t before = GameRandCount();
        EnemyHVessel::Step(*pool, i, nullptr);
        auto* puff = static_cast<Explosion*>(FindTaskByGroup(TaskGroup::Explosion, 0));
        if (!c.puff) {
            EXPECT_EQ(puff, nullptr);
            EXPECT_EQ(pool->e.hp[i], c.hp);
            EXPECT_EQ(GameRandCount() - before, c.hp < 32.0f ? 1u : 0u) << "only the chance is drawn";
            continue;
        }
        ASSERT_NE(puff, nullptr);
        EXPECT_EQ(puff->kind, 0);
        EXPECT_EQ(puff->worldX, pool->e.worldX[i]);
        EXPECT_EQ(puff->worldY, pool->e.worldY[i]);
        EXPECT_EQ(puff->scaleX, 0.5f);
        EXPECT_EQ(puff->scaleY, 0.5f);
        EXPECT_EQ(puff->velocityY, static_cast<float>(r[1] % 1000 / 100.0 - 5.0)) << "the second draw";
        EXPECT_EQ(puff->velocityX, static_cast<float>(r[2] % 1000 / 100.0 - 5.0)) << "the third draw";
        EXPECT_EQ(pool->e.hp[i], c.hp - 1.0f);
        EXPECT_FLOAT_EQ(pool->e.scaleX[i], 0.995f);
    }
}

} // namespace

namespace {

using namespace enemyh_test;

class EnemyHSentryArmingTest : public EnemyHVesselTest {};

// Off the last stage the sentry's angle is never wrapped: once it has turned past the ship's
// direction it never arms again.
TEST_F(EnemyHSentryArmingTest, ASentryPastTheShipsDirectionNeverArms) {
    Ship();
    stageId = 10;
    const int32_t i = Put(1001, 0, -200);
    const float b = std::atan2(200.0f, 0.0f) - 1.5707963705062866f;
    pool->e.angle[i] = b + 0.1f;
    pool->e.fireTimer[i] = 99999;
    for (int f = 0; f < 700; ++f) {
        pool->Update();
        ASSERT_EQ(pool->e.fireTimer[i], 99999) << f;
    }
    EXPECT_GT(pool->e.angle[i], b + 7.0f) << "spun more than a full turn without wrapping";
}

} // namespace

} // namespace EnemyHVesselTest_file
