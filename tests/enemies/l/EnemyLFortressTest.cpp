/*
 * Tests the rotor fortress and its two counter-turning rings. The tests cover their placement in
 * the slots after the fortress, their random timers, and fire requests on screen. They also cover
 * idling off screen, rings breaking with the fortress yet still following its angle, the
 * over-break wreck window, and rings whose owner lies outside the pool. The Fortress helper adds
 * one fortress and updates once so its screen box exists before any single step. Draws replays the
 * random numbers a step will take, so the tests can predict timers and explosion velocities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/Explosion.h"
#include "enemies/l/EnemyLKindsFinalStage.h"
#include "enemies/l/EnemyLTargetsFixture.h"
#include "player/Player.h"

namespace fortress_test {
namespace EnemyLFortressTest_file {
namespace {

using namespace EnemyLKinds::FinalStage;

class RotorFortressTest : public targetstest::TargetsTest {
  protected:
    void SetUp() override {
        TargetsTest::SetUp();
        stageId = 13;
    }
    // Angle argument 0.7 and a fresh serial; the one update places the box on the screen before
    // tests read or step it.
    int32_t Fortress(float dx, float dy) {
        const int32_t f = pool->AddEntry(kFortress, cameraX + dx, cameraY + dy, 0.7f, objectSerial, 0, 0);
        pool->Update(); // placed on the screen
        return f;
    }
};

TEST_F(RotorFortressTest, TheFortressTakesItsTwoRingsInTheNextSlotsWithTheirDrawsInOrder) {
    // Draws are taken in this order: the fortress timer, the outer ring's fire and cycle, then the
    // inner ring's fire and cycle.
    const std::vector<int32_t> r = Draws(21, 5);
    const int32_t first = objectSerial;
    const int32_t f = pool->AddEntry(kFortress, cameraX, cameraY, 0.7f, 77, 0, 0);
    EXPECT_EQ(pool->e.fireTimer[f], r[0] % 100);
    EXPECT_EQ(pool->e.angle[f], 0.0f);
    EXPECT_EQ(pool->e.hp[f], 256.0f);
    EXPECT_EQ(pool->e.maxHp[f], 128.0f) << "the over-break budget";
    EXPECT_EQ(pool->e.lockCount[f], 11);
    EXPECT_EQ(pool->e.firePattern[f], 25);
    struct Ring {
        int32_t kind;
        float scale;
        int32_t drawLayer, score, fireDraw, cycleDraw;
    } rings[] = {{kOuterRing, 1.0f, 2, 3000, 1, 2}, {kInnerRing, 0.75f, 1, 5000, 3, 4}};
    // The rings take serials from objectSerial, whatever serial the fortress itself was given (77
    // here).
    for (int n = 0; n < 2; ++n) {
        const int32_t k = f + 1 + n;
        const Ring& g = rings[n];
        ASSERT_EQ(pool->e.kind[k], g.kind);
        EXPECT_EQ(pool->e.ownerId[k], f);
        EXPECT_EQ(pool->e.serial[k], first + n);
        EXPECT_EQ(pool->e.angle[k], 1.57075f);
        EXPECT_EQ(pool->e.scaleX[k], g.scale);
        EXPECT_EQ(pool->e.hitLayer[k], 75);
        EXPECT_EQ(pool->e.hitHalfW[k], 0.0f) << "no box of its own";
        EXPECT_EQ(pool->e.drawLayer[k], g.drawLayer);
        EXPECT_EQ(pool->e.subState[k], 2);
        EXPECT_EQ(pool->e.fireTimer[k], r[g.fireDraw] % 50);
        EXPECT_EQ(pool->e.cycle[k], r[g.cycleDraw] % 1000);
        EXPECT_EQ(pool->e.textureSlot[k], 14);
    }
}

TEST_F(RotorFortressTest, OnScreenItCountsDownAndAsksToFireOnlyBeyond96Px) {
    struct Case {
        int32_t difficulty, base;
        float dx;
        bool request;
    } cases[] = {
        {29, 60, 200.0f, true},
        {2, 40, 200.0f, true},
        {28, 20, 200.0f, true},
        {2, 40, 50.0f, false}, // too near the ship
        {2, 40, 95.0f, false},
        {2, 40, 96.0f, false}, // not beyond 96 px
        {2, 40, 97.0f, true},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        difficulty = c.difficulty;
        const int32_t f = Fortress(c.dx, 0.0f);
        // With the timer at 1, the first step only counts down to 0. The second reloads it as r %
        // 100 plus a difficulty base (29 gives 60, 2 gives 40, 28 gives 20) and requests fire only
        // when dx is strictly beyond 96.
        pool->e.fireTimer[f] = 1;
        EnemyLKinds::Step(*pool, f);
        EXPECT_EQ(pool->e.fireTimer[f], 0);
        EXPECT_NE(pool->e.fireRequest[f], 1);
        // Replays the single draw the reload takes.
        const std::vector<int32_t> r = Draws(22, 1);
        EnemyLKinds::Step(*pool, f);
        EXPECT_EQ(pool->e.fireTimer[f], r[0] % 100 + c.base) << c.difficulty;
        EXPECT_EQ(pool->e.fireRequest[f] == 1, c.request) << c.dx;
    }
}

TEST_F(RotorFortressTest, OffScreenItNeitherCountsNorTouches) {
    const int32_t loadout[20] = {};
    Player* ship = CreateTask<Player>(0.3f, 0, loadout);
    ship->state = PlayerState::Flying;
    ship->hitHalfW = ship->hitHalfH = 4.0f;
    ship->shieldWorking = 1;
    ship->shield = 100.0f;
    playerHitState = 2;
    playerDockState = 2;
    struct Case {
        float dx;
        bool runs;
    } cases[] = {{0.0f, true}, {400.0f + 63.0f, true}, {400.0f + 65.0f, false}, {3000.0f, false}};
    for (const Case& c : cases) {
        pool->ResetPool();
        const int32_t f = Fortress(c.dx, 0.0f);
        pool->e.fireTimer[f] = 50;
        // The ship sits on the fortress box, so any contact check would lower its shield.
        ship->screenX = pool->e.boxX[f];
        ship->screenY = pool->e.boxY[f];
        ship->shield = 100.0f;
        ship->hitThisFrame = 0;
        // The draw count must not change, so a step that runs still takes no random numbers while
        // the timer is above zero.
        const uint64_t draws = GameRandCount();
        EnemyLKinds::Step(*pool, f);
        EXPECT_EQ(pool->e.fireTimer[f], c.runs ? 49 : 50) << c.dx;
        EXPECT_EQ(ship->shield < 100.0f, c.runs) << c.dx;
        EXPECT_EQ(GameRandCount(), draws);
    }
}

TEST_F(RotorFortressTest, ItsRingsBreakWithItAndKeepTheirAngleToIt) {
    const int32_t f = Fortress(0.0f, 300.0f);
    for (int n = 0; n < 20; ++n) {
        pool->Update();
    }
    const float turned = pool->e.angle[f + 1];
    // The helper's update plus 20 more makes 21 turns of 0.01 from the starting quarter turn.
    EXPECT_NEAR(turned, 1.57075f + 21 * 0.01f, 1e-4f) << "the outer ring turns one way";
    EXPECT_NEAR(pool->e.angle[f + 2], 1.57075f - 21 * 0.01f, 1e-4f) << "the inner the other";
    // Explosions are cleared both before and after the fortress breaks, so only the ring's own
    // explosion is counted below.
    KillTasksOfGroup(pool, TaskGroup::Explosion);
    pool->DestroyEntry(EntryIndex(f), 300.0f); // broken
    ASSERT_EQ(pool->e.state[f], 45);
    KillTasksOfGroup(pool, TaskGroup::Explosion);
    // The outer ring breaks first, in slot order: its explosion's draws come first.
    const std::vector<int32_t> r = Draws(23, 2);
    EnemyLKinds::Step(*pool, f + 1);
    EXPECT_EQ(pool->e.subState[f + 1], -1);
    EXPECT_EQ(pool->e.srcTop[f + 1], 384.0f);
    EXPECT_EQ(pool->e.srcRight[f + 1], 128.0f);
    const std::vector<Explosion*> all = Explosions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->kind, 2);
    EXPECT_EQ(all[0]->scaleX, 1.75f);
    EXPECT_EQ(all[0]->velocityY, static_cast<float>(r[0] % 80) / 10.0f - 4.0f) << "y is drawn first";
    EXPECT_EQ(all[0]->velocityX, static_cast<float>(r[1] % 80) / 10.0f - 4.0f);
    EnemyLKinds::Step(*pool, f + 2);
    EXPECT_EQ(pool->e.subState[f + 2], -1);
    // Broken rings no longer spin, but they keep their offset to the fortress, as the 0.4 turn
    // below shows.
    const float outer = pool->e.angle[f + 1], inner = pool->e.angle[f + 2];
    for (int n = 0; n < 10; ++n) {
        pool->Update();
    }
    EXPECT_FLOAT_EQ(pool->e.angle[f + 1], outer) << "stopped turning";
    EXPECT_FLOAT_EQ(pool->e.angle[f + 2], inner);
    pool->e.angle[f] += 0.4f;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.angle[f + 1], outer + 0.4f) << "turned with the fortress";
    EXPECT_FLOAT_EQ(pool->e.angle[f + 2], inner + 0.4f);
}

TEST_F(RotorFortressTest, AnOverBreakWithinAHundredFramesLeavesAWreckAfterThemNothingReachesIt) {
    struct Case {
        int framesBroken;
        bool wreck;
    } cases[] = {{10, true}, {99, true}, {100, false}};
    for (const Case& c : cases) {
        pool->ResetPool();
        // Placed 200 px below the camera so it stays on screen while the frames pass.
        const int32_t f = Fortress(0.0f, 200.0f);
        pool->DestroyEntry(EntryIndex(f), 300.0f);
        ASSERT_EQ(pool->e.state[f], 45);
        for (int n = 0; n < c.framesBroken; ++n) {
            pool->Update();
        }
        // The fortress hit box is zeroed exactly at 100 frames after breaking, so after that the
        // damage rectangle cannot reach it.
        EXPECT_EQ(pool->e.hitHalfW[f] == 0.0f, c.framesBroken >= 100) << c.framesBroken;
        const float x = pool->e.boxX[f], y = pool->e.boxY[f];
        pool->DamageInRect(x - 8.0f, y - 8.0f, x + 8.0f, y + 8.0f, 40.0f);
        pool->DamageInRect(x - 8.0f, y - 8.0f, x + 8.0f, y + 8.0f, 40.0f); // 80 in all: over 64
        EXPECT_EQ(pool->e.state[f] == 63, c.wreck) << c.framesBroken;
        pool->Update();
        if (c.wreck) {
            EXPECT_EQ(pool->e.srcLeft[f], 128.0f) << "the wreck's cell";
            EXPECT_EQ(pool->e.srcLeft[f + 1], 128.0f) << "the rings show theirs";
            EXPECT_EQ(pool->e.kind[f + 1], kOuterRing) << "and stay";
        } else {
            EXPECT_EQ(pool->e.srcLeft[f], 0.0f) << "the broken cell";
        }
    }
}

TEST_F(RotorFortressTest, ARingWhoseOwnerLiesOutsideThePoolTurnsOnAlone) {
    // Owners below zero, past the pool and far past it all leave the ring turning on its own at
    // 0.01 per update: 0.03 after three updates.
    for (int32_t owner : {-5, 650, 9999}) {
        pool->ResetPool();
        const int32_t k = pool->AddEntry(kOuterRing, cameraX, cameraY, 0.0f, 1, owner, 9999);
        for (int n = 0; n < 3; ++n) {
            pool->Update();
        }
        EXPECT_NEAR(pool->e.angle[k], 1.57075f + 0.03f, 1e-4f) << owner;
        EXPECT_EQ(pool->e.subState[k], 2) << owner;
    }
}

} // namespace
} // namespace EnemyLFortressTest_file
} // namespace fortress_test

