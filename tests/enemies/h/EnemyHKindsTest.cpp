// The first family of kinds: set-up draws in their order, steering, firing windows, leaving and
// expiry, and the frame steps that drive them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/h/EnemyHFixture.h"
#include "bosses/Boss.h"
#include "stages/StageBase.h"

namespace EnemyHKindsTest_file {

using namespace enemyh_test;

namespace {

// pi/2 as a float. The angle check in the turning test subtracts it from the heading.
constexpr float kHalfPi = 1.5707963705062866f;

// A map whose layer-1 cell is 7 (a wall) within `radius` of a point and 0 elsewhere.
class WallStage : public StageBase {
  public:
    WallStage(float x, float y, float r) : cx(x), cy(y), radius(r) {}
    // Returns 7 inside the square of half-side radius around (cx, cy), and 0 outside it. A radius
    // of 0 makes every cell open, because fabs(...) < 0 never holds.
    int32_t TileAt(float x, float y) override {
        return std::fabs(x - cx) < radius && std::fabs(y - cy) < radius ? 7 : 0;
    }
    float cx, cy, radius;
};

class EnemyHKindsTest : public EnemyHTestBase {
  public:
    void SetUp() override {
        EnemyHTestBase::SetUp();
        // The ship sits at the camera anchor, so offsets given to Put are also offsets from the
        // ship.
        ship = Partner(TaskGroup::Player, 0.3f);
        ship->worldX = cameraX;
        ship->worldY = cameraY;
        Partner(TaskGroup::EnemyShot2);
    }
    // Runs frames and notes the fire timer of each frame in which the entry fired.
    std::vector<int32_t> FireTimersOfShots(int32_t i, int frames) {
        std::vector<int32_t> at;
        for (int n = 0; n < frames; ++n) {
            const size_t before = Calls().size();
            pool->Update();
            if (Calls().size() != before) {
                at.push_back(pool->e.fireTimer[i]);
            }
        }
        return at;
    }
    TaskEx* ship = nullptr;
};

// --- kind 0 ---

TEST_F(EnemyHKindsTest, Kind0SpawnsLargeAndTransparentWithItsDrawsInOrder) {
    // r holds the draws the spawn consumes, in this order: fire timer, x offset, y offset.
    const std::vector<int32_t> r = Draws(11, 3);
    const int32_t i = Put(0, 100, 0);
    // The fire timer falls in 20..69, and each aim offset in -32..31.
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 50 + 20);
    EXPECT_EQ(pool->e.aimOffsetX[i], static_cast<float>(r[1] % 64 - 32));
    EXPECT_EQ(pool->e.aimOffsetY[i], static_cast<float>(r[2] % 64 - 32));
    // These values describe the spawn-in state: large, transparent and not yet hittable. The tests
    // below override them to reach the settled state.
    EXPECT_EQ(pool->e.hitLayer[i], 77);
    EXPECT_EQ(pool->e.subState[i], 43);
    EXPECT_EQ(pool->e.alpha[i], 0);
    EXPECT_EQ(pool->e.scaleX[i], 2.5f);
    EXPECT_EQ(pool->e.targetScale[i], 1.0f);
    EXPECT_EQ(pool->e.lifeTimer[i], 1500);
    EXPECT_EQ(pool->e.hp[i], 16.0f);
    EXPECT_EQ(pool->e.deathMode[i], 41);
    EXPECT_FLOAT_EQ(pool->e.velX[i], std::cos(1.5f) * 2.25f);
}

// Starting from a timer of 51, difficulty 2 fires every 6 frames and difficulty 29 every 10.
// Difficulty 28 fires every 3. Each run ends at timer 1.
TEST_F(EnemyHKindsTest, Kind0FiresAimedBurstsByDifficulty) {
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> at;
    } cases[] = {
        {2, {49, 43, 37, 31, 25, 19, 13, 7, 1}},
        {29, {41, 31, 21, 11, 1}},
        {28, {49, 46, 43, 40, 37, 34, 31, 28, 25, 22, 19, 16, 13, 10, 7, 4, 1}},
    };
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        pool->ResetPool();
        Calls().clear();
        const int32_t i = Put(0, 300, -100);
        // This overrides the spawn-in values from the spawn test, so firing is measured apart from
        // the appearance.
        pool->e.hitLayer[i] = 76;
        pool->e.subState[i] = 2;
        pool->e.alpha[i] = 255;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 1.0f;
        pool->e.aimOffsetX[i] = 300.0f;
        pool->e.aimOffsetY[i] = 250.0f;
        pool->e.fireTimer[i] = 51;
        EXPECT_EQ(FireTimersOfShots(i, 51), c.at) << c.difficulty;
        for (const Call& shot : Calls()) {
            // Every recorded shot has type 3.
            EXPECT_EQ(shot.type, 3);
        }
    }
}

// The aim offset equals the spawn offset, so the entry already stands on its goal. One update
// moves it to state 5 and draws a new goal.
TEST_F(EnemyHKindsTest, Kind0PicksANewGoalPushedOutWhenItArrives) {
    const int32_t i = Put(0, 10, 10);
    pool->e.aimOffsetX[i] = 10.0f;
    pool->e.aimOffsetY[i] = 10.0f;
    pool->e.hitLayer[i] = 76;
    pool->e.fireTimer[i] = 500;
    const std::vector<int32_t> r = Draws(3, 2);
    pool->Update();
    EXPECT_EQ(pool->e.state[i], 5);
    // Each draw is cut to -150..149 and then pushed 200 further from zero. For example, r = 40
    // gives -110 and then -310.
    const int32_t gx = r[0] % 300 - 150;
    const int32_t gy = r[1] % 300 - 150;
    EXPECT_EQ(pool->e.aimOffsetX[i], static_cast<float>(gx >= 0 ? gx + 200 : gx - 200));
    EXPECT_EQ(pool->e.aimOffsetY[i], static_cast<float>(gy >= 0 ? gy + 200 : gy - 200));
}

// Once lifeTimer is 0, the entry becomes unhittable (77) and its lock count becomes -1. It grows
// (2.525 after one frame) while its alpha falls from 8 to 4. The next frame frees the slot, which
// shows as kind 9999.
TEST_F(EnemyHKindsTest, Kind0ExpiresByFadingOutAfterItsTime) {
    const int32_t i = Put(0, 300, 0);
    pool->e.lifeTimer[i] = 0;
    pool->e.alpha[i] = 8;
    pool->e.hitLayer[i] = 76;
    pool->Update();
    EXPECT_EQ(pool->e.alpha[i], 4);
    EXPECT_EQ(pool->e.hitLayer[i], 77);
    EXPECT_EQ(pool->e.lockCount[i], -1);
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], 2.525f);
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999);
}

// --- kinds 1, 10 and 12 ---

TEST_F(EnemyHKindsTest, Kind10BecomesAHeavierInterceptor) {
    struct Case {
        int32_t stage;
        float settled;
    } cases[] = {{3, 0.75f}, {8, 1.0f}};
    for (const Case& c : cases) {
        stageId = c.stage;
        const int32_t i = Put(10, 0, 300);
        EXPECT_EQ(pool->e.kind[i], 1);
        EXPECT_EQ(pool->e.hp[i], 80.0f);
        EXPECT_EQ(pool->e.maxSpeed[i], 10.0f);
        EXPECT_EQ(pool->e.lockCount[i], 3);
        EXPECT_EQ(pool->e.turnDivisor[i], 320);
        EXPECT_EQ(pool->e.flameMode[i], 14);
        EXPECT_EQ(pool->e.targetScale[i], c.settled);
        pool->ResetPool();
    }
    const std::vector<int32_t> r = Draws(4, 1);
    const int32_t j = Put(1, 0, 300);
    // A plain kind 1 draws its speed as r % 700 / 100 + 3. For example, r = 1234 gives 5.34 + 3 =
    // 8.34.
    EXPECT_FLOAT_EQ(pool->e.speed[j], static_cast<float>((r[0] % 700) / 100.0 + 3.0));
    EXPECT_EQ(pool->e.turnDivisor[j], 360);
}

// The volley only runs once the timer is under 20, with one shot every 5 frames: 16, 11, 6 and 1.
// The timer is then parked at 99999, so no second volley comes.
TEST_F(EnemyHKindsTest, Kind1VolleyFiresBelowTwentyOnNormal) {
    difficulty = 2;
    const int32_t i = Put(1, -300, -200);
    pool->e.hitLayer[i] = 76;
    pool->e.subState[i] = 2;
    pool->e.alpha[i] = 255;
    pool->e.scaleX[i] = pool->e.scaleY[i] = 0.75f;
    pool->e.aimOffsetX[i] = 300.0f;
    pool->e.aimOffsetY[i] = -200.0f;
    pool->e.fireTimer[i] = 50;
    EXPECT_EQ(FireTimersOfShots(i, 51), (std::vector<int32_t>{16, 11, 6, 1}));
    EXPECT_EQ(pool->e.fireTimer[i], 99999);
    EXPECT_EQ(Calls()[0].type, 3);
}

// The goal is far below while the entry moves right. One frame turns it only partly, sets a bank
// and does not raise its speed. Its angle is the heading minus pi/2.
TEST_F(EnemyHKindsTest, Kind1TurnsTowardItsGoalAndBanks) {
    const int32_t i = Put(1, 0, -200);
    pool->e.hitLayer[i] = 76;
    pool->e.velX[i] = 10.0f;
    pool->e.velY[i] = 0.0f;
    pool->e.aimOffsetX[i] = 0.0f;
    pool->e.aimOffsetY[i] = 300.0f; // far below: more than one step of turn away
    const float speed = pool->e.speed[i];
    pool->Update();
    EXPECT_NE(pool->e.bank[i], 0);
    EXPECT_LT(pool->e.speed[i], speed + 0.001f);
    EXPECT_FLOAT_EQ(pool->e.angle[i], std::atan2(pool->e.velY[i], pool->e.velX[i]) - kHalfPi);
}

// A hit flag of 3 drops to 2, and the entry goes to state 2. Its goal is redrawn from two draws,
// each in -400..399.
TEST_F(EnemyHKindsTest, AHitInterceptorPicksAFarGoalFirst) {
    const int32_t i = Put(1, 0, -300);
    pool->e.hitLayer[i] = 76;
    pool->e.hitFlag[i] = 3;
    const std::vector<int32_t> r = Draws(8, 2);
    pool->Update();
    EXPECT_EQ(pool->e.hitFlag[i], 2);
    EXPECT_EQ(pool->e.state[i], 2);
    EXPECT_EQ(pool->e.aimOffsetX[i], static_cast<float>(r[0] % 800 - 400));
    EXPECT_EQ(pool->e.aimOffsetY[i], static_cast<float>(r[1] % 800 - 400));
}

TEST_F(EnemyHKindsTest, WithoutTheShipInterceptorsDriftUpAndHoldFire) {
    // With the ship out of its group, the entry climbs 3 px a frame and its fire timer does not
    // count down.
    ship->groupId = TaskGroup::None;
    const int32_t i = Put(12, 0, -300);
    const float y = pool->e.worldY[i];
    pool->e.fireTimer[i] = 5;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldY[i], y - 3.0f);
    EXPECT_EQ(pool->e.fireTimer[i], 5);
}

// ClearByMode(7) switches the entry to move mode 7. It then fades, and the slot is freed one frame
// after alpha reaches 0, not in the same frame.
TEST_F(EnemyHKindsTest, ToldToLeaveAnInterceptorFadesOut) {
    const int32_t i = Put(1, 0, -300);
    pool->e.hitLayer[i] = 76;
    pool->e.alpha[i] = 4;
    pool->ClearByMode(7);
    EXPECT_EQ(pool->e.moveMode[i], 7);
    pool->Update();
    EXPECT_EQ(pool->e.alpha[i], 2);
    pool->Update();
    EXPECT_EQ(pool->e.alpha[i], 0);
    EXPECT_EQ(pool->e.kind[i], 1);
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999);
}

// Seeds are tried from 1 upward until one burning seed and one sparing seed have been found. The
// loop ends only because both outcomes occur among small seeds.
TEST_F(EnemyHKindsTest, ACrippledFighterBurnsOutByItsOwnDamage) {
    // A seed whose first draw picks the burn (r % 4 == 2) and one whose first draw does not.
    uint32_t burn = 0, spare = 0;
    for (uint32_t s = 1; burn == 0 || spare == 0; ++s) {
        const bool burns = Draws(s, 1)[0] % 4 == 2;
        if (burns && burn == 0) {
            burn = s;
        } else if (!burns && spare == 0) {
            spare = s;
        }
    }
    const int32_t i = Put(12, 0, -300);
    pool->e.hitLayer[i] = 76;
    pool->e.state[i] = 2;
    pool->e.lifeTimer[i] = 0;
    pool->e.fireTimer[i] = 99999;
    pool->e.hp[i] = 10.0f;
    const float sx = pool->e.scaleX[i];
    // The sparing seed leaves hp unchanged. The burning seed then costs 1 hp, takes 0.01 off the
    // scale and sets state 3.
    GameSrand(spare);
    pool->Update();
    EXPECT_EQ(pool->e.hp[i], 10.0f);
    GameSrand(burn);
    pool->Update();
    EXPECT_EQ(pool->e.hp[i], 9.0f);
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], sx - 0.01f);
    EXPECT_EQ(pool->e.state[i], 3);
}

TEST_F(EnemyHKindsTest, Kind12SpawnsWithItsNamedValues) {
    const std::vector<int32_t> r = Draws(21, 1);
    const int32_t i = Put(12, 0, 300);
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 20 + 20);
    EXPECT_EQ(pool->e.hp[i], 160.0f);
    EXPECT_EQ(pool->e.speed[i], 6.0f);
    EXPECT_EQ(pool->e.maxSpeed[i], 11.0f);
    EXPECT_EQ(pool->e.turnDivisor[i], 240);
    EXPECT_EQ(pool->e.scoreValue[i], 10000);
    EXPECT_EQ(pool->e.subState[i], 2);
}

// --- kind 2 ---

TEST_F(EnemyHKindsTest, Kind2FiresRingsInItsWindow) {
    struct Case {
        int32_t difficulty;
        std::vector<int32_t> at;
    } cases[] = {{2, {20, 10, 0}}, {29, {10, 0}}, {28, {30, 20, 10, 0}}};
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        pool->ResetPool();
        Calls().clear();
        const int32_t i = Put(2, 0, -300);
        pool->e.hitLayer[i] = 76;
        pool->e.subState[i] = 50;
        pool->e.fireTimer[i] = 41;
        EXPECT_EQ(FireTimersOfShots(i, 41), c.at) << c.difficulty;
        EXPECT_EQ(Calls().size(), 16u * c.at.size()) << "16 bullets a ring";
    }
}

// The entry counts as appeared once hitLayer reaches 76. Scale falls from 4.5 to 1.5 by 0.05 a
// frame, which takes 3 / 0.05 = 60 frames.
TEST_F(EnemyHKindsTest, Kind2AppearsThenSways) {
    const int32_t i = Put(2, 0, -300);
    int n = 0;
    while (pool->e.hitLayer[i] != 76 && n < 200) {
        pool->Update();
        ++n;
    }
    EXPECT_NEAR(n, 60, 1) << "from 4.5 to 1.5 by 0.05";
    EXPECT_EQ(pool->e.subState[i], 50);
    EXPECT_EQ(pool->e.lockCount[i], 3) << "96 / 32";
    const float x = pool->e.worldX[i];
    // At cycle 90 the sway moves x by -1.5 in one frame.
    pool->e.cycle[i] = 90;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[i], x - 1.5f);
}

// --- kinds 3, 5, 6 and 9 ---

TEST_F(EnemyHKindsTest, Kind3SpawnDrawsCycleTimerAndDrift) {
    // The draws are used in this order: cycle (0..19), fire timer (0..149), then the drift angle.
    const std::vector<int32_t> r = Draws(31, 3);
    const int32_t i = Put(3, 0, 200, 4242);
    EXPECT_EQ(pool->e.cycle[i], r[0] % 20);
    EXPECT_EQ(pool->e.fireTimer[i], r[1] % 150);
    // The angle is (r % 314) % 100, used as whole radians. The drift is 4 px along it.
    const float a = static_cast<float>((r[2] % 314) % 100);
    EXPECT_FLOAT_EQ(pool->e.aimOffsetX[i], std::cos(a) * 4.0f);
    EXPECT_FLOAT_EQ(pool->e.aimOffsetY[i], std::sin(a) * 4.0f);
    EXPECT_EQ(pool->e.hitLayer[i], 75);
    EXPECT_EQ(pool->e.scaleX[i], 0.5f);
    EXPECT_EQ(pool->e.bank[i], 9999);
}

// The refire time is r0 % 50 - frame / 150 + 100, and a result under 50 is redrawn as r1 % 10 +
// 40. At frame 0 it falls in 100..149. At frame 15000 the subtraction is 100, so the first value
// is always under 50 and the second draw decides.
TEST_F(EnemyHKindsTest, Kind3FiresSoonerAsTheSceneGoesOn) {
    struct Case {
        int32_t frame;
        bool second;
    } cases[] = {{0, false}, {15000, true}};
    for (const Case& c : cases) {
        sceneFrame = c.frame;
        pool->ResetPool();
        const int32_t i = Put(3, 0, 200);
        pool->e.subState[i] = 2;
        pool->e.state[i] = 2;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 1.0f;
        pool->e.fireTimer[i] = 0;
        const std::vector<int32_t> r = Draws(40 + c.frame, 2);
        pool->Update();
        const int32_t first = r[0] % 50 - c.frame / 150 + 100;
        const int32_t want = first < 50 ? r[1] % 10 + 40 : first;
        EXPECT_EQ(pool->e.fireTimer[i], want) << c.frame;
        if (c.second) {
            EXPECT_GE(want, 40);
            EXPECT_LT(want, 50);
        } else {
            EXPECT_GE(want, 100);
            EXPECT_LT(want, 150);
        }
    }
}

// Growing from 0.5 to 1.0 by 0.004 takes 125 frames, plus one frame to settle. That same frame
// makes the entry hittable and already takes the first 0.005 off for the pulse.
TEST_F(EnemyHKindsTest, Kind3RisesToFullSizeThenPulses) {
    const int32_t i = Put(3, 0, 200);
    int n = 0;
    while (pool->e.subState[i] == 43 && n < 200) {
        pool->Update();
        ++n;
    }
    EXPECT_NEAR(n, 126, 1) << "0.5 to 1.0 by 0.004, then one frame to settle";
    EXPECT_EQ(pool->e.hitLayer[i], 76);
    EXPECT_EQ(pool->e.lockCount[i], 1);
    EXPECT_EQ(pool->e.scaleX[i], 1.0f - 0.005f) << "the pulse starts in the same frame";
}

// The spawn point is stored as the circle's centre. The radius is the lifeTimer read before this
// frame's increment. At cycle 90 a radius of 50 puts the entry at (cx, cy + 50), and lifeTimer
// becomes 51.
TEST_F(EnemyHKindsTest, TurretsCircleTheirSpawnPoint) {
    const int32_t i = Put(5, 0, 200, 1);
    const float cx = cameraX;
    const float cy = cameraY + 200.0f;
    EXPECT_EQ(pool->e.aimOffsetX[i], cx);
    EXPECT_EQ(pool->e.aimOffsetY[i], cy);
    pool->e.cycle[i] = 90;
    pool->e.lifeTimer[i] = 50;
    pool->Update();
    EXPECT_NEAR(pool->e.worldX[i], cx, 1e-3);
    EXPECT_NEAR(pool->e.worldY[i], cy + 50.0f, 1e-3);
    EXPECT_EQ(pool->e.lifeTimer[i], 51);
    // At full scale, kind 5 gets lock count 9999, while kind 6 gets 1.
    pool->e.scaleX[i] = 1.0f;
    pool->Update();
    EXPECT_EQ(pool->e.lockCount[i], 9999) << "the immune turret";
    const int32_t j = Put(6, 0, 200, 1);
    pool->e.scaleX[j] = 1.0f;
    pool->Update();
    EXPECT_EQ(pool->e.lockCount[j], 1) << "32 x 1/32";
}

// The escort starts 300 px right of the ship. Its centre moves about 2.5 px toward the ship each
// frame.
TEST_F(EnemyHKindsTest, EscortsCloseInAndEscapingClearsTheBundleCount) {
    const int32_t i = Put(9, 300, 0, 77777);
    EXPECT_EQ(pool->e.auxCounter[i], 1200);
    const float gx = pool->e.aimOffsetX[i];
    pool->Update();
    EXPECT_NEAR(pool->e.aimOffsetX[i], gx - 2.5f, 0.05f) << "the centre moves toward the ship";
    EXPECT_EQ(pool->e.lifeTimer[i], 4);
    // Once auxCounter is 0 and alpha is low, the escort leaves. Leaving frees the slot and clears
    // the pool's bundle count, whatever its value was.
    pool->bundleCount() = 3;
    pool->e.auxCounter[i] = 0;
    pool->e.alpha[i] = 4;
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999);
    EXPECT_EQ(pool->bundleCount(), 0);
}

// --- kinds 7 and 8 ---

TEST_F(EnemyHKindsTest, Kind7SpawnDrawsAndSwaySide) {
    // The draws are used in this order: fire timer (100..199), cycle (0..359), lifeTimer
    // (1000..1199), and sway side (an odd draw gives 50, an even one 51).
    const std::vector<int32_t> r = Draws(51, 4);
    const int32_t i = Put(7, 0, 200, 77777);
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 100 + 100);
    EXPECT_EQ(pool->e.cycle[i], r[1] % 360);
    EXPECT_EQ(pool->e.lifeTimer[i], r[2] % 200 + 1000);
    EXPECT_EQ(pool->e.subState[i], r[3] % 2 == 1 ? 50 : 51);
    EXPECT_EQ(pool->e.hitHalfW[i], 10.0f);
}

TEST_F(EnemyHKindsTest, Kind7ShrinksIntoPlaceFiresRingsAndItsEscapeSpoilsTheBundle) {
    difficulty = 28;
    const int32_t i = Put(7, 0, 200, 77777);
    // The fire timer is held at 1000 each frame, so the 70 frames of shrinking pass without a
    // shot.
    for (int n = 0; n < 70; ++n) {
        pool->e.fireTimer[i] = 1000;
        pool->Update();
    }
    EXPECT_EQ(pool->e.hitLayer[i], 76);
    EXPECT_EQ(pool->e.scaleX[i], 1.0f);
    EXPECT_EQ(pool->e.alpha[i], 255);
    pool->e.fireTimer[i] = 0;
    Calls().clear();
    const std::vector<int32_t> r = Draws(61, 2);
    pool->Update();
    // A shot redraws the timer as r % 100 + 80. On difficulty 28 a shot is a ring of 8.
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 100 + 80);
    EXPECT_EQ(Calls().size(), 8u);
    pool->bundleCount() = 2;
    pool->e.lifeTimer[i] = 0;
    pool->e.alpha[i] = 3;
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999);
    EXPECT_EQ(pool->bundleCount(), 0);
}

TEST_F(EnemyHKindsTest, Kind8AppearsAwayFromTheShipWithItsCompanionAbove) {
    // A candidate spot is x in -16..8175 and y in 16..8207. It is used, after wrapping to the
    // camera, only when it lies at least 256 px from the camera. Either way the entry ends up at
    // least 256 px away.
    const std::vector<int32_t> r = Draws(71, 2);
    const int32_t i = Put(8, 10, 10, -1, 555);
    float x = static_cast<float>(r[0] % 8192 - 16);
    float y = static_cast<float>(r[1] % 8192 + 16);
    if (std::hypot(x - cameraX, y - cameraY) >= 256.0f) {
        EntryCore::WrapToCamera(x, y, false);
        EXPECT_EQ(pool->e.worldX[i], x);
        EXPECT_EQ(pool->e.worldY[i], y);
    }
    EXPECT_GE(pool->DistanceToCamera(EntryIndex(i)), 256.0f);
    // The companion, kind 5001, is added after the entry, so it has a higher index. It takes the
    // spawn's serial 555 as its ownerId.
    int32_t companion = -1;
    for (int32_t k = 0; k < pool->usedCount(); ++k) {
        if (pool->e.kind[k] == 5001) {
            companion = k;
        }
    }
    ASSERT_GT(companion, i);
    EXPECT_EQ(pool->e.ownerId[companion], 555);
    EXPECT_EQ(pool->e.tallyMode[i], 1);
}

// A zero-sized world draws no spot at all. In a 300x300 world with the camera at its centre, no
// spot can be farther than about 212 px, so every candidate fails.
TEST_F(EnemyHKindsTest, TheSearchForASpotIsBoundedAndAnEmptyWorldIsNotSearched) {
    worldWidth = worldHeight = 0.0f;
    const int32_t i = Put(8, 10, 10);
    EXPECT_EQ(pool->e.worldX[i], cameraX + 10.0f) << "no spot drawn, no division";
    worldWidth = worldHeight = 300.0f; // every spot lies near the ship
    cameraX = cameraY = 150.0f;
    uint64_t before = GameRandCount();
    // This spawn is about 283 px away, so no spot is drawn. The draws it does consume are the
    // baseline.
    Put(8, 200, 200); // far enough: no spot drawn
    const uint64_t settled = GameRandCount() - before;
    before = GameRandCount();
    // This spawn sits on the camera. It costs the baseline plus 64 candidates of two draws each,
    // after which it keeps the last candidate.
    Put(8, 0, 0);
    EXPECT_EQ(GameRandCount() - before, settled + 64u * 2u)
        << "64 spots of two draws, then it keeps the last";
}

// The animation frames run 12, then 14, then 8 or 9. The source rectangle stays at its spawn value
// of 320 throughout.
TEST_F(EnemyHKindsTest, Kind8FlickersWithoutChangingItsRectangle) {
    const int32_t i = Put(8, 0, 300);
    const float left = pool->e.srcLeft[i];
    pool->e.fireTimer[i] = 1000;
    std::vector<int32_t> frames;
    for (int n = 0; n < 4; ++n) {
        pool->Update();
        frames.push_back(pool->e.frame[i]);
    }
    EXPECT_EQ(frames[0], 12);
    EXPECT_EQ(frames[1], 14);
    EXPECT_TRUE(frames[2] == 8 || frames[2] == 9);
    EXPECT_EQ(pool->e.srcLeft[i], left);
    EXPECT_EQ(left, 320.0f) << "cell 10";
}

// --- kind 11 ---

TEST_F(EnemyHKindsTest, Kind11KeepsOpenGroundAndOtherwiseMovesWellAwayFromTheShip) {
    // On stage 7 the wall covers the square of half-side 200 around the camera. A spawn 500 px out
    // is on open ground and keeps its place.
    stageId = 7;
    CreateTask<WallStage>(0.2f, cameraX, cameraY, 200.0f);
    const int32_t open = pool->AddEntry(11, cameraX + 500.0f, cameraY, 0.0f, 0, 0);
    EXPECT_EQ(pool->e.worldX[open], cameraX + 500.0f);
    EXPECT_EQ(pool->e.textureSlot[open], 23);
    for (int n = 0; n < 10; ++n) {
        // A spawn on the wall is moved 224..416 px away along x and at least 224 px along y.
        const int32_t k = pool->AddEntry(11, cameraX, cameraY, 0.0f, 0, 0);
        EXPECT_GE(std::fabs(pool->e.worldX[k] - cameraX), 224.0f);
        EXPECT_GE(std::fabs(pool->e.worldY[k] - cameraY), 224.0f);
        EXPECT_LE(std::fabs(pool->e.worldX[k] - cameraX), 416.0f);
    }
}

TEST_F(EnemyHKindsTest, Kind11BacksOffFromLargeObjectsAndWearsOut) {
    stageId = 7;
    CreateTask<WallStage>(0.2f, 0.0f, 0.0f, 0.0f); // open ground everywhere
    const int32_t i = Put(11, 0, 200);
    ASSERT_EQ(pool->e.worldY[i], cameraY + 200.0f);
    pool->e.hitLayer[i] = 76;
    pool->e.subState[i] = 2;
    pool->e.speed[i] = 2.0f;
    pool->e.velX[i] = 1.0f;
    pool->e.velY[i] = 0.0f;
    TaskEx* object = Partner(TaskGroup::EnemyM);
    object->kind = 300;
    object->hitHalfW = object->hitHalfH = 8.0f;
    // The large object's box is placed on the entry's own box. One frame then sets subState 5 and
    // counts one collision in auxCounter. The entry steps back 1 px and moves by its reversed
    // velocity of -1, so x drops by 2.
    Boxes().count = 1;
    Boxes().x[0] = pool->e.boxX[i];
    Boxes().y[0] = pool->e.boxY[i];
    const float x = pool->e.worldX[i];
    pool->Update();
    EXPECT_EQ(pool->e.subState[i], 5);
    EXPECT_EQ(pool->e.auxCounter[i], 1);
    EXPECT_FLOAT_EQ(pool->e.worldX[i], x - 1.0f - 1.0f) << "stepped back, then the reversed velocity";
    // A count of 60 collisions sets lifeTimer to 0. Fading then frees the slot.
    pool->e.auxCounter[i] = 60;
    Boxes().count = 0;
    pool->Update();
    EXPECT_EQ(pool->e.lifeTimer[i], 0) << "60 collisions end its time";
    pool->e.auxCounter[i] = 0;
    pool->e.alpha[i] = 5;
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999) << "faded out";
}

// --- kind 13 ---

TEST_F(EnemyHKindsTest, Kind13RidesTheBossCoreAndFadesWhenItFinishes) {
    Boss* core = CreateTask<Boss>(0.6f);
    core->kind = 10009;
    core->worldX = cameraX + 400.0f;
    core->worldY = cameraY;
    // For kind 13 the given coordinates are kept in velX and velY as an offset from the core. Each
    // frame places the entry at the core plus (30, -20).
    const int32_t i = pool->AddEntry(13, 30.0f, -20.0f, 0.0f, 0, 0);
    EXPECT_EQ(pool->e.velX[i], 30.0f);
    EXPECT_EQ(pool->e.velY[i], -20.0f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[i], cameraX + 430.0f);
    EXPECT_FLOAT_EQ(pool->e.worldY[i], cameraY - 20.0f);
    // With the core's counter2 at 186, the entry reaches state -1 within 400 frames. It then fades
    // and is freed.
    core->counter2 = 186;
    for (int n = 0; n < 400 && pool->e.state[i] != -1; ++n) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.state[i], -1);
    pool->e.alpha[i] = 3;
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999);
}

TEST_F(EnemyHKindsTest, WithoutACoreTheRiderStaysAndTheOtherEntriesStillRun) {
    const int32_t rider = pool->AddEntry(13, cameraX + 300.0f, cameraY, 0.0f, 0, 0);
    const float x = pool->e.worldX[rider];
    // A boss that is not kind 10009 gives no core, so the rider keeps its place. The kind 7 entry
    // still counts its lifeTimer down.
    Partner(TaskGroup::Boss); // a boss that is not the core
    const int32_t other = Put(7, 0, 200);
    const int32_t life = pool->e.lifeTimer[other];
    pool->Update();
    EXPECT_EQ(pool->e.worldX[rider], x);
    EXPECT_EQ(pool->e.lifeTimer[other], life - 1);
}

// --- the frame ---

TEST_F(EnemyHKindsTest, AnEntryFreedByItsStepAddsNothingIntoItsSlot) {
    // The entry is freed in the same update that holds a fire request with pattern 7. Nothing of
    // kind 200 is added into the freed slot.
    const int32_t i = Put(0, 300, 0);
    pool->e.lifeTimer[i] = 0;
    pool->e.alpha[i] = 4;
    pool->e.firePattern[i] = 7;
    pool->e.fireRequest[i] = 1;
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 9999);
    EXPECT_EQ(pool->CountKind(200), 0);
}

// No shot is fired before scene frame 500, nor when the entry is under 96 px from the camera.
// Pattern 20 fires even that close, as one call of type 9.
TEST_F(EnemyHKindsTest, NoFireBeforeFrame500OrCloserThan96) {
    const int32_t i = Put(40, 300, 0);
    Calls().clear();
    pool->e.firePattern[i] = 3;
    sceneFrame = 499;
    pool->e.fireRequest[i] = 1;
    pool->Update();
    EXPECT_EQ(Calls().size(), 0u);
    sceneFrame = 500;
    pool->e.fireRequest[i] = 1;
    pool->Update();
    EXPECT_EQ(Calls().size(), 1u);
    pool->e.worldX[i] = cameraX + 95.9f;
    pool->e.fireRequest[i] = 1;
    pool->Update();
    EXPECT_EQ(Calls().size(), 1u);
    pool->e.firePattern[i] = 20;
    pool->e.fireRequest[i] = 1;
    pool->Update();
    EXPECT_EQ(Calls().size(), 2u) << "pattern 20 fires close too";
    EXPECT_EQ(Calls()[1].type, 9);
    // Once handled, the request is left at -1.
    EXPECT_EQ(pool->e.fireRequest[i], -1);
}

// Pattern 1 fires 16 bullets 22.5 degrees apart at speed 6, starting from r % 360 degrees. For
// example, a start of 10 puts the second bullet at 32.5 degrees.
TEST_F(EnemyHKindsTest, TheFireTableSpreadsRingsEvenly) {
    const int32_t i = Put(40, 300, 0);
    Calls().clear();
    pool->e.firePattern[i] = 1;
    pool->e.fireRequest[i] = 1;
    const std::vector<int32_t> r = Draws(9, 1);
    pool->Update();
    ASSERT_EQ(Calls().size(), 16u);
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(Calls()[k].angle, static_cast<float>((r[0] % 360 + 22.5 * k) * 3.1415927 / 180.0));
        EXPECT_EQ(Calls()[k].speed, 6.0f);
    }
}

TEST_F(EnemyHKindsTest, PausedPoolDoesNothing) {
    const int32_t i = Put(7, 0, 200);
    const int32_t life = pool->e.lifeTimer[i];
    // With runState at 59, Update changes nothing, not even the lifeTimer countdown.
    runState = 59;
    pool->Update();
    EXPECT_EQ(pool->e.lifeTimer[i], life);
}

} // namespace

namespace {

TEST_F(EnemyHKindsTest, Kind11OnAWallEverywhereGivesUpTheSearch) {
    stageId = 7;
    // The wall's radius covers every point, so each candidate spot lands on a wall.
    CreateTask<WallStage>(0.2f, cameraX, cameraY, 1.0e9f);
    const uint64_t before = GameRandCount();
    const int32_t i = pool->AddEntry(11, cameraX, cameraY, 0.0f, 0, 0);
    // 64 spots of two draws, then the fire timer and the goal.
    EXPECT_EQ(GameRandCount() - before, 64u * 2u + 3u);
    EXPECT_EQ(pool->e.kind[i], 11);
}

} // namespace

} // namespace EnemyHKindsTest_file
