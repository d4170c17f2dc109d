// The missiles and shots of the small-enemy pool (kinds 200-212): set-up, homing, lifetime, hits,
// the missile alert and the bombardment chain of flare, seeker and impact.
#include "enemies/h/EnemyHMissiles.h"

#include <gtest/gtest.h>
#include <utility>

#include <cmath>
#include <cstring>

#include "enemies/h/EnemyHFixture.h"
#include "player/Player.h"
#include "text/ControlMessage2.h"

namespace EnemyHMissilesTest_file {

using namespace enemyh_test;

namespace {

// Counts the warning lines the log task holds whose text equals kLockOnWarning, skipping entries
// of kind 9999; it returns 0 when no ControlMessage2 task exists, because the null check sits in
// the loop condition.
int32_t WarningLines() {
    const auto* log = static_cast<const ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
    int32_t n = 0;
    for (int32_t i = 0; log != nullptr && i < log->usedCount(); ++i) {
        if (log->l.kind[i] != 9999 && std::strcmp(log->l.text[i], EnemyHMissiles::kLockOnWarning) == 0) {
            n += 1;
        }
    }
    return n;
}

// Adds helpers for the missile cases: a speed source for the reference speed, a homing missile
// already past its grow-in, and the sequence of reported alert levels.
class EnemyHMissilesTest : public EnemyHTestBase {
  public:
    // Creates the KeyGet partner and stores the top speed in maxHp, the value
    // ReferenceSpeedAndWarnings later sees copied into pool->speed when a 200 or 203 is added.
    TaskEx* Keys(float topSpeed) {
        TaskEx* keys = Partner(TaskGroup::KeyGet, 0.1f);
        keys->maxHp = topSpeed;
        return keys;
    }
    // A homing missile already grown in, flying at `speed` along `heading`.
    int32_t Grown(float dx, float dy, float heading, float speed) {
        // Adds a homing missile with serial 1 and owner 0, then overwrites the fields its grow-in
        // would reach: subState 2, layer 76 and scale 0.8. The velocity is rebuilt from heading
        // and speed, so heading 0 at speed 2 gives velX 2 and velY 0.
        const int32_t i = pool->AddEntry(EnemyHMissiles::kHoming, cameraX + dx, cameraY + dy, heading, 1, 0);
        pool->e.subState[i] = 2;
        pool->e.hitLayer[i] = 76;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 0.8f;
        pool->e.speed[i] = speed;
        pool->e.velX[i] = std::cos(heading) * speed;
        pool->e.velY[i] = std::sin(heading) * speed;
        return i;
    }
    // Collects the type of each recorded "alert" call in order, so a single update that reports
    // level 2 yields {2}, and a docked ship yields {-1}.
    std::vector<int32_t> Alerts() {
        std::vector<int32_t> v;
        for (const Call& c : Named("alert")) {
            v.push_back(c.type);
        }
        return v;
    }
};

// --- set-up ---

TEST_F(EnemyHMissilesTest, SetUpByKind) {
    // becomes is the kind after set-up (203 turns into 200); a negative target skips the
    // targetScale check for kinds whose settled scale comes from a draw; cell drives frame,
    // baseFrame and the source rectangle.
    struct Case {
        int32_t kind, owner;
        int32_t becomes, hitLayer, lockCount;
        float hp, scale, target, half;
        int32_t subState, cell, sheet, pattern, score, shadow;
    };
    // The source rectangle is 16 cells of 32 px per row: cell 112 gives left 0 and top 224, cell
    // 255 gives 480 and 480. A 209 whose owner is 9999 starts at a quarter scale and subState 501
    // instead of 43; a 208 whose owner is 40 gets scale 0.4 and half width 2.4.
    const Case cases[] = {
        {200, 0, 200, 75, -1, 1.0f, 0.4f, 0.8f, 6.0f, 43, 255, 2, 999, 1, 2},
        {201, 0, 201, 75, 1, 1.0f, 0.5f, 1.0f, 8.0f, 4, 112, 2, 20, 1, 2},
        {202, 0, 202, 75, 1, 1.0f, 0.5f, 1.0f, 8.0f, 2, 112, 2, 20, 1, 2},
        {203, 0, 200, 75, -1, 1.0f, 0.4f, 0.8f, 6.0f, 43, 255, 2, 999, 1, 2},
        {204, 0, 204, 76, -1, 1.0f, 0.5f, 1.0f, 16.0f, 2, 112, 2, 999, 1, 6},
        {205, 0, 205, 77, -1, 1.0f, 0.5f, 0.5f, 0.0f, 2, 24, 23, 999, 0, 9},
        {206, 0, 206, 77, -1, 1.0f, 3.5f, 1.0f, 16.0f, 2, 32, 23, 21, 0, 0},
        {207, 0, 207, 77, -1, 9999.0f, 3.5f, 1.5f, 0.0f, 2, 48, 23, 999, 0, 0},
        {208, 40, 208, 75, -1, 1.0f, 0.4f, 0.85f, 2.4f, 43, 255, 2, 999, 1, 2},
        {209, 0, 209, 75, -1, 1.0f, 0.5f, 1.5f, 12.0f, 43, 144, 23, 999, 1, 2},
        {209, 9999, 209, 75, -1, 1.0f, 0.25f, 0.75f, 12.0f, 501, 144, 23, 999, 1, 2},
        {210, 0, 210, 75, -1, 1.0f, 0.5f, 2.0f, 12.0f, -1, 168, 23, 999, 1, 0},
        {211, 0, 211, 75, -1, 0.1f, 0.2f, -1.0f, 12.0f, 500, 96, 26, 999, 1, 14},
        {212, 0, 212, 75, 1, 1.0f, 0.25f, 1.0f, 3.0f, -1, 112, 26, 29, 1, -1},
    };
    for (const Case& c : cases) {
        // The pool is not reset between cases, so the entries pile up; the ASSERT catches a pool
        // with no free slot.
        const int32_t i = pool->AddEntry(c.kind, cameraX + 100.0f, cameraY, 0.5f, 7, c.owner);
        ASSERT_GE(i, 0);
        const auto& e = pool->e;
        EXPECT_EQ(e.kind[i], c.becomes) << c.kind;
        EXPECT_EQ(e.hitLayer[i], c.hitLayer) << c.kind;
        EXPECT_EQ(e.lockCount[i], c.lockCount) << c.kind;
        EXPECT_EQ(e.hp[i], c.hp) << c.kind;
        EXPECT_EQ(e.maxHp[i], c.hp) << c.kind;
        EXPECT_FLOAT_EQ(e.scaleX[i], c.scale) << c.kind;
        EXPECT_FLOAT_EQ(e.scaleY[i], c.scale) << c.kind;
        if (c.target >= 0.0f) {
            EXPECT_FLOAT_EQ(e.targetScale[i], c.target) << c.kind;
        }
        EXPECT_FLOAT_EQ(e.hitHalfW[i], c.half) << c.kind;
        EXPECT_EQ(e.subState[i], c.subState) << c.kind;
        EXPECT_EQ(e.frame[i], c.cell) << c.kind;
        EXPECT_EQ(e.baseFrame[i], c.cell) << c.kind;
        EXPECT_EQ(e.srcLeft[i], static_cast<float>(c.cell % 16 * 32)) << c.kind;
        EXPECT_EQ(e.srcTop[i], static_cast<float>(c.cell / 16 * 32)) << c.kind;
        EXPECT_EQ(e.textureSlot[i], c.sheet) << c.kind;
        EXPECT_EQ(e.firePattern[i], c.pattern) << c.kind;
        EXPECT_EQ(e.scoreValue[i], c.score) << c.kind;
        EXPECT_EQ(e.shadowMode[i], c.shadow) << c.kind;
        EXPECT_EQ(e.deathMode[i], -1) << c.kind << " drops no item";
        EXPECT_EQ(e.itemValue[i], -1) << c.kind;
        EXPECT_EQ(e.bank[i], 999) << c.kind;
    }
    // None of these kinds should reach the report for unlisted kinds.
    EXPECT_EQ(Count("unlisted"), 0);
}

// Each block takes its draws from Draws with a fresh seed and then expects every field to follow
// from them in the listed order, so swapping two draws in the set-up breaks the block.
TEST_F(EnemyHMissilesTest, SetUpDrawsInOrder) {
    const auto& e = pool->e;
    // 200: one draw, its speed; it flies along the launch angle.
    std::vector<int32_t> r = Draws(11u, 3);
    int32_t i = pool->AddEntry(200, cameraX, cameraY, 0.5f, 7, 0);
    // The sum is done in double and then cast, as in the set-up, so EXPECT_EQ can compare exactly;
    // a draw with r % 10 == 7 gives speed 1.7.
    float s = static_cast<float>(r[0] % 10 / 10.0 + 1.0);
    EXPECT_EQ(e.speed[i], s);
    EXPECT_EQ(e.maxSpeed[i], s);
    EXPECT_FLOAT_EQ(e.velX[i], std::cos(0.5f) * s);
    EXPECT_EQ(e.cycle[i], 9000);
    // 207: its speed, then its goal x and y around the ship; the angle carries a small number.
    r = Draws(12u, 3);
    // The launch angle of 13.7 is dropped: the seeker starts with angle 0, no velocity, state 4
    // and alpha 0, and each aim offset lies in -128..127.
    i = pool->AddEntry(207, cameraX, cameraY, 13.7f, 7, 0);
    EXPECT_EQ(e.speed[i], static_cast<float>(r[0] % 500 / 100.0 + 1.0));
    EXPECT_EQ(e.aimOffsetX[i], static_cast<float>(r[1] % 256 - 128));
    EXPECT_EQ(e.aimOffsetY[i], static_cast<float>(r[2] % 256 - 128));
    EXPECT_EQ(e.cycle[i], 3);
    EXPECT_EQ(e.angle[i], 0.0f);
    EXPECT_EQ(e.alpha[i], 0);
    EXPECT_EQ(e.state[i], 4);
    EXPECT_EQ(e.velX[i], 0.0f);
    // 208: speed, then top speed; its scale from the owner.
    r = Draws(13u, 2);
    // The owner gives the scale: owner 50 gives 0.5, and the half width is six times that, 3.0,
    // matching 0.4 and 2.4 for owner 40 in the table.
    i = pool->AddEntry(208, cameraX, cameraY, 1.0f, 7, 50);
    s = static_cast<float>(r[0] % 150 / 100.0 + 1.0);
    EXPECT_EQ(e.speed[i], s);
    EXPECT_EQ(e.maxSpeed[i], static_cast<float>(r[1] % 100 / 10.0 + 6.0));
    EXPECT_FLOAT_EQ(e.velY[i], std::sin(1.0f) * s);
    EXPECT_EQ(e.scaleX[i], 0.5f);
    EXPECT_EQ(e.hitHalfW[i], 3.0f);
    // 209: speed; the velocity keeps the launch angle; then a spin angle of its own.
    r = Draws(14u, 2);
    i = pool->AddEntry(209, cameraX, cameraY, 2.0f, 7, 0);
    // The speed lies in 1.0..3.99, and the spin angle r % 618 / 100 lies in 0..6.17.
    s = static_cast<float>(r[0] % 300 / 100.0 + 1.0);
    EXPECT_FLOAT_EQ(e.velX[i], std::cos(2.0f) * s);
    EXPECT_EQ(e.angle[i], static_cast<float>(r[1] % 618 / 100.0));
    EXPECT_EQ(e.alpha[i], 192);
    // 211: its speed reservoir sets how big it swells.
    r = Draws(15u, 1);
    i = pool->AddEntry(211, cameraX, cameraY, 0.0f, 7, -1);
    // The reservoir lies in 300..699 and the settled scale is a two-hundredth of it, so 400 gives
    // 2.0, the pair TimeBombPulsesBrakesBlinksAndBlows sets by hand.
    EXPECT_EQ(e.lifeTimer[i], r[0] % 400 + 300);
    EXPECT_FLOAT_EQ(e.targetScale[i], static_cast<float>((r[0] % 400 + 300) / 200.0));
    // 212: its fuse.
    r = Draws(16u, 1);
    i = pool->AddEntry(212, cameraX, cameraY, 0.0f, 7, 0);
    EXPECT_EQ(e.fireTimer[i], r[0] % 100);
    // 201 and 202 take their homing time from the serial.
    i = pool->AddEntry(201, cameraX, cameraY, 0.0f, 240, 0);
    EXPECT_EQ(e.lifeTimer[i], 240);
    // 209 on stage 12 settles smaller with a smaller box.
    stageId = 12;
    i = pool->AddEntry(209, cameraX, cameraY, 0.0f, 7, 0);
    EXPECT_EQ(e.targetScale[i], 0.8f);
    EXPECT_EQ(e.hitHalfW[i], 10.0f);
}

// The reference speed is pool-wide: it is read from the KeyGet partner on each 200 or 203, and a
// 203 takes 2.0 off it.
TEST_F(EnemyHMissilesTest, ReferenceSpeedAndWarnings) {
    CreateTask<ControlMessage2>(0.9f);
    pool->AddEntry(200, cameraX, cameraY, 0.0f, 1, 0);
    EXPECT_EQ(pool->speed, 0.0f) << "without the ship's controls the reference stays";
    Keys(11.0f);
    pool->AddEntry(200, cameraX, cameraY, 0.0f, 1, 0);
    EXPECT_EQ(pool->speed, 11.0f);
    pool->AddEntry(203, cameraX, cameraY, 0.0f, 1, 0);
    EXPECT_EQ(pool->speed, 9.0f) << "a slow missile sets the reference 2.0 lower, for every missile";
    pool->AddEntry(208, cameraX, cameraY, 0.0f, 1, 100);
    pool->AddEntry(207, cameraX, cameraY, 0.0f, 1, 0);
    pool->AddEntry(204, cameraX, cameraY, 0.0f, 1, 0);
    pool->AddEntry(201, cameraX, cameraY, 0.0f, 1, 0);
    // The two 200s, the 203, the 208 and the 207 give five lines; the 204 and the 201 post none.
    EXPECT_EQ(WarningLines(), 5) << "200, 203, 207 and 208 post the warning each time";
}

// --- homing missile ---

TEST_F(EnemyHMissilesTest, GrowsInThenBecomesHittable) {
    // While it is on layer 75 a main shot covering the whole 800 by 768 screen hits nothing.
    const int32_t i = pool->AddEntry(200, cameraX + 300.0f, cameraY, 0.0f, 1, 0);
    int frames = 0;
    while (pool->e.hitLayer[i] != 76 && frames < 100) {
        EXPECT_EQ(pool->HitTestShot(0.0f, 0.0f, 800.0f, 768.0f, 1.0f, 0), -1) << "layer 75: no main shot";
        pool->Update();
        ++frames;
    }
    // It turns hittable within 0.15 of its 0.8 target while subState still reads 43.
    EXPECT_GT(pool->e.scaleX[i], 0.8f - 0.15f);
    EXPECT_LT(pool->e.scaleX[i], 0.8f);
    EXPECT_EQ(pool->e.subState[i], 43) << "still growing in when it can be hit";
    while (pool->e.subState[i] == 43 && frames < 100) {
        pool->Update();
        ++frames;
    }
    EXPECT_EQ(pool->e.scaleX[i], 0.8f) << "clamped";
    // From 0.4 to 0.8 in steps of 0.01 is 40 updates, plus one or two for the float sum and the
    // clamp that ends subState 43.
    EXPECT_GE(frames, 41); // 40 steps of 0.01 from 0.4, give or take the float sum
    EXPECT_LE(frames, 42);
    // One main shot brings it down.
    const float x = pool->e.boxX[i], y = pool->e.boxY[i];
    // A 4 px box around its box centre with damage 1.0 hits it; its hp of 1 makes that hit free
    // the slot at once.
    EXPECT_EQ(pool->HitTestShot(x - 2.0f, y - 2.0f, x + 2.0f, y + 2.0f, 1.0f, 0), i);
    EXPECT_EQ(pool->e.kind[i], kFreeEntryKind);
}

// On stage 8 one update adds 0.006 instead of 0.01, so 0.4 becomes 0.406.
TEST_F(EnemyHMissilesTest, GrowsSlowerOnStage8) {
    stageId = 8;
    const int32_t i = pool->AddEntry(200, cameraX + 300.0f, cameraY, 0.0f, 1, 0);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], 0.406f);
}

// The turn allowed in a frame grows with the aim point's bearing: straight behind the ship (bearing
// near pi) it turns hard, straight ahead of it (bearing near 0) hardly at all.
TEST_F(EnemyHMissilesTest, TurnLimitFollowsTheAimPointsBearing) {
    // up is pi/2; both missiles fly upward at speed 2, 3000 px either side of the ship, so only
    // the aim point's bearing differs.
    Ship();
    const float up = 1.5707964f;
    // Right of the ship: the aim point lies at a bearing near pi.
    const int32_t a = Grown(3000.0f, 0.0f, up, 2.0f);
    // Left of the ship: the aim point lies at a bearing near 0.
    const int32_t b = Grown(-3000.0f, 0.0f, up, 2.0f);
    pool->Update();
    // The turn is the change of the velocity heading from up after one update.
    const float turnA = std::fabs(std::atan2(pool->e.velY[a], pool->e.velX[a]) - up);
    const float turnB = std::fabs(std::atan2(pool->e.velY[b], pool->e.velX[b]) - up);
    EXPECT_GT(turnA, 0.25f);
    EXPECT_LT(turnB, 0.01f);
    EXPECT_LT(pool->e.velX[a], 0.0f) << "it swings toward the ship";
}

TEST_F(EnemyHMissilesTest, StrikesTheShipOnlyOnceHittable) {
    // The young missile starts on the ship itself, so the only thing keeping it harmless is layer
    // 75.
    Player* ship = Ship();
    // Still growing in (layer 75): it passes over the ship harmlessly.
    const int32_t young = pool->AddEntry(200, cameraX, cameraY, 0.0f, 1, 0);
    pool->Update();
    EXPECT_EQ(pool->e.kind[young], 200);
    EXPECT_EQ(ship->hitThisFrame, 0);
    pool->ResetPool();
    const int32_t i = Grown(0.0f, 0.0f, 0.0f, 0.5f);
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], kFreeEntryKind) << "it struck the ship";
    EXPECT_EQ(ship->hitThisFrame, 1);
    // The fixture ship's shield starts at 1000, and one strike takes 128 from it.
    EXPECT_EQ(ship->shield, 1000.0f - 128.0f);
}

TEST_F(EnemyHMissilesTest, MissileAlertByDistance) {
    Ship();
    // Each case puts a grown missile straight above the ship at 200, 500 or 1000 px and expects
    // exactly one alert of level 1, 2 or 3 from a single update.
    struct Case {
        float dy;
        int32_t level;
    };
    for (const Case& c : {Case{-200.0f, 1}, Case{-500.0f, 2}, Case{-1000.0f, 3}}) {
        Calls().clear();
        pool->ResetPool();
        Grown(0.0f, c.dy, 0.0f, 2.0f);
        pool->Update();
        EXPECT_EQ(Alerts(), std::vector<int32_t>{c.level}) << c.dy;
    }
    // Docked or just launched: no report, the alert goes off, and the missile flies straight on.
    for (int32_t dock : {80, 81}) {
        Calls().clear();
        pool->ResetPool();
        playerDockState = dock;
        const int32_t i = Grown(0.0f, -500.0f, 0.0f, 2.0f);
        pool->Update();
        EXPECT_EQ(Alerts(), std::vector<int32_t>{-1}) << dock;
        EXPECT_EQ(pool->e.velY[i], 0.0f) << dock;
        EXPECT_GT(pool->e.velX[i], 0.0f) << dock;
    }
}

// In the game the warning level lights the ship's blinking aura in its colour.
TEST_F(EnemyHMissilesTest, TheAlertLightsTheShipsAura) {
    // Clearing the override and the reports lets the alert take the game's own route, which the
    // test reads back as auraColour.
    EnemyHHooks::SetOverride(nullptr);
    EnemyHHooks::ResetReports(); // the game's own routes
    Player* ship = Ship();
    for (const auto& [dy, level] : {std::pair{-200.0f, 1}, std::pair{-1000.0f, 3}}) {
        pool->ResetPool();
        Grown(0.0f, dy, 0.0f, 2.0f);
        pool->Update();
        EXPECT_EQ(ship->auraColour, level) << dy;
    }
}

// With no ship there is nothing to home on or warn about; a heading of 0 leaves the stored angle
// at -pi/2.
TEST_F(EnemyHMissilesTest, WithoutTheShipItFliesStraightAndReportsNothing) {
    const int32_t i = Grown(0.0f, -500.0f, 0.0f, 2.0f);
    pool->Update();
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(pool->e.velY[i], 0.0f);
    EXPECT_FLOAT_EQ(pool->e.angle[i], -1.5707963705062866f);
}

// reference sets pool->speed, forward the ship's forwardSpeed; with a reference of 8 the threshold
// is 5. A ship faster than 5 gives +0.025 a frame on layer 76 and +0.05 on layer 75; a ship slower
// than 5 gives +0.025 below 5 and +0.02 above it. The top is 15, and at the top cycle gains 6
// instead of 1.
TEST_F(EnemyHMissilesTest, SpeedUpToItsTop) {
    struct Case {
        float reference, forward, speed;
        int32_t layer;
        float after;
        int32_t cycleGain; // far from its aim point
    };
    const Case cases[] = {
        {8.0f, 10.0f, 5.0f, 76, 5.025f, 1}, // the ship is faster than the reference less 3
        {8.0f, 10.0f, 5.0f, 75, 5.05f, 1},
        {8.0f, 10.0f, 15.0f, 76, 15.0f, 6}, // at the top it burns out sooner
        {8.0f, 0.0f, 4.0f, 76, 4.025f, 1},  // below the reference less 3
        {8.0f, 0.0f, 5.5f, 76, 5.52f, 1},   // above it
        {8.0f, 0.0f, 16.0f, 76, 15.0f, 1},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        pool->speed = c.reference;
        forwardSpeed = c.forward;
        // 3000 px above keeps the aim point far away, so cycle gains only its base amount.
        const int32_t i = Grown(0.0f, -3000.0f, 0.0f, c.speed);
        pool->e.hitLayer[i] = c.layer;
        pool->e.cycle[i] = 9000;
        pool->Update();
        EXPECT_FLOAT_EQ(pool->e.speed[i], c.after) << c.speed << " " << c.forward;
        EXPECT_EQ(pool->e.cycle[i], 9000 + c.cycleGain) << c.speed << " " << c.forward;
    }
}

// far only counts 1 a frame; near sits 30 px from the camera, inside the range where cycle gains
// 5.
TEST_F(EnemyHMissilesTest, LifetimeEndsAt10000AndTheFlameStillFlickers) {
    const int32_t far = Grown(0.0f, -3000.0f, 0.0f, 2.0f);
    const int32_t near = Grown(30.0f, 0.0f, 0.0f, 2.0f);
    pool->e.cycle[far] = 9998;
    pool->e.cycle[near] = 9000;
    pool->Update();
    EXPECT_EQ(pool->e.cycle[far], 9999);
    EXPECT_EQ(pool->e.cycle[near], 9005) << "close to its aim point it burns 5 a frame";
    // auxCounter is set to 7 so the test can see that the freed slot still ran its flame step,
    // which writes 128 or 255.
    pool->e.auxCounter[far] = 7;
    pool->Update();
    EXPECT_EQ(pool->e.kind[far], kFreeEntryKind);
    EXPECT_TRUE(pool->e.auxCounter[far] == 128 || pool->e.auxCounter[far] == 255)
        << "a burnt-out missile goes on to its last steps in that frame";
}

TEST_F(EnemyHMissilesTest, LaunchedMissileDriftsThenHomes) {
    // Owner 60 gives a starting scale of 0.6. One update takes 0.02 off the speed, adds 0.003 to
    // the scale and sets the half width to six times scale plus 0.2.
    const int32_t i = pool->AddEntry(208, cameraX, cameraY - 400.0f, 0.0f, 1, 60);
    pool->e.speed[i] = 0.25f;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.speed[i], 0.23f);
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], 0.603f);
    EXPECT_FLOAT_EQ(pool->e.hitHalfW[i], (0.603f + 0.2f) * 6.0f);
    EXPECT_EQ(pool->e.kind[i], 208);
    // Once the speed has been brought to 0.2 the next update turns it into a 200 with speed 0.02
    // and subState 43, so it grows in again before it homes.
    pool->e.speed[i] = 0.2f;
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 200) << "slowed to 0.2: from now on it homes";
    EXPECT_EQ(pool->e.speed[i], 0.02f);
    EXPECT_EQ(pool->e.subState[i], 43);
    pool->Update();
    EXPECT_EQ(pool->e.cycle[i], 9001) << "the life counter goes on from the launch";
    EXPECT_GT(pool->e.speed[i], 0.02f);
}

// --- aimed shots ---

TEST_F(EnemyHMissilesTest, ExpiringShotsFireTheirLastBulletAfterFiveHundredFrames) {
    // A sceneFrame of 1000 and one of 400 sit on either side of the five-hundred-frame gate; a 201
    // goes when lifeTimer is 0, a 202 only once it reaches -160, and a bullet is fired only when
    // the slot is freed past the gate.
    Ship();
    Partner(TaskGroup::EnemyShot2);
    struct Case {
        int32_t kind, life, scene;
        int32_t bullets;
    };
    const Case cases[] = {{201, 0, 1000, 1}, {201, 0, 400, 0}, {202, -160, 1000, 1}, {202, -159, 1000, 0}};
    for (const Case& c : cases) {
        Calls().clear();
        pool->ResetPool();
        sceneFrame = c.scene;
        const int32_t i = pool->AddEntry(c.kind, cameraX + 200.0f, cameraY - 200.0f, 0.0f, 100, 0);
        pool->e.lifeTimer[i] = c.life;
        pool->Update();
        EXPECT_EQ(pool->e.kind[i] == kFreeEntryKind, c.kind == 201 || c.life == -160)
            << c.kind << " " << c.life;
        EXPECT_EQ(Count("shot"), c.bullets) << c.kind << " " << c.life << " " << c.scene;
    }
}

TEST_F(EnemyHMissilesTest, CurvingShotArcsThenHomesExactly) {
    // The bearing is to the camera point, with no ship created; serial 100 is even, so the first
    // update adds 0.02 to the angle.
    const int32_t i = pool->AddEntry(201, cameraX + 300.0f, cameraY, 1.0f, 100, 0);
    const std::vector<int32_t> r = Draws(21u, 1);
    pool->Update();
    // The first update's speed depends on the parity of the next draw: 9.5 when odd, 10.0 when
    // even.
    const float s = r[0] % 2 == 1 ? 9.5f : 10.0f;
    EXPECT_FLOAT_EQ(pool->e.speed[i], s);
    EXPECT_FLOAT_EQ(pool->e.angle[i], 1.02f) << "an even serial spins one way";
    // Setting the speed to 1.0 ends the arc: the next update moves it to subState 2, adds 0.02 to
    // the speed and points the velocity straight at the target bearing.
    pool->e.speed[i] = 1.0f;
    const float bearing = std::atan2(cameraY - pool->e.worldY[i], cameraX - pool->e.worldX[i]);
    pool->Update();
    EXPECT_EQ(pool->e.subState[i], 2);
    EXPECT_FLOAT_EQ(pool->e.speed[i], 1.02f);
    EXPECT_FLOAT_EQ(std::atan2(pool->e.velY[i], pool->e.velX[i]), bearing) << "straight at the ship";
}

TEST_F(EnemyHMissilesTest, StraightShellLeavesTheScreen) {
    // The shell flies straight at 11 a frame and is freed after exactly four updates from 500 px
    // right of the camera.
    const int32_t i = pool->AddEntry(204, cameraX + 500.0f, cameraY, 0.0f, 1, 0);
    EXPECT_FLOAT_EQ(pool->e.velX[i], 11.0f);
    int frames = 0;
    while (pool->e.kind[i] == 204 && frames < 100) {
        pool->Update();
        ++frames;
    }
    // It leaves once its screen x passes 800 + 128.
    EXPECT_EQ(frames, 4);
}

// --- bombardment ---

TEST_F(EnemyHMissilesTest, FlareAwayFromTheBossFightLeavesNoSeeker) {
    // In gamePhase 12 the flare is freed without creating a 207, so the pool is empty,
    // objectSerial is unchanged and no warning is posted.
    CreateTask<ControlMessage2>(0.9f);
    gamePhase = 12;
    const int32_t i = pool->AddEntry(205, cameraX, cameraY, 0.0f, 1, 0);
    // The fresh pool puts the flare in slot 0, which the later checks read directly.
    ASSERT_EQ(i, 0);
    pool->e.scaleX[i] = pool->e.scaleY[i] = 1.5f;
    // Scale 1.5 and alpha 0 are the point at which the flare hands over in gamePhase 13.
    pool->e.alpha[i] = 0; // it would hand over to a seeker in this very step
    const int32_t serial = objectSerial;
    pool->Update();
    EXPECT_EQ(pool->e.kind[0], kFreeEntryKind);
    EXPECT_EQ(pool->CountKind(207), 0);
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(objectSerial, serial);
    EXPECT_EQ(WarningLines(), 0) << "no seeker was set up and thrown away";
}

// gamePhase 13 lets the flare hand over. Each loop is bounded at 500 updates so a broken chain
// fails instead of hanging.
TEST_F(EnemyHMissilesTest, FlareSeekerImpactChain) {
    CreateTask<ControlMessage2>(0.9f);
    Partner(TaskGroup::EnemyShot2);
    gamePhase = 13;
    const int32_t flare = pool->AddEntry(205, cameraX + 200.0f, cameraY - 200.0f, 0.0f, 1, 0);
    const int32_t serial = objectSerial;
    int frames = 0;
    while (pool->CountKind(207) == 0 && frames < 500) {
        pool->Update();
        ++frames;
    }
    ASSERT_LT(frames, 500);
    // It grows past 1.0 in 25 or 26 frames (a float sum), then fades by 4 a frame from 255.
    EXPECT_GE(frames, 25 + 64);
    EXPECT_LE(frames, 26 + 64);
    EXPECT_EQ(pool->e.kind[flare], kFreeEntryKind);
    // Creating the seeker takes one serial; the seeker itself carries the serial the count had
    // before.
    EXPECT_EQ(objectSerial, serial + 1);
    EXPECT_EQ(WarningLines(), 1);
    int32_t seeker = -1;
    for (int32_t k = 0; k < pool->usedCount(); ++k) {
        seeker = pool->e.kind[k] == 207 ? k : seeker;
    }
    ASSERT_GE(seeker, 0);
    EXPECT_EQ(pool->e.serial[seeker], serial);
    // The goal is the camera point moved by the aim offsets drawn at set-up.
    const float gx = cameraX + pool->e.aimOffsetX[seeker], gy = cameraY + pool->e.aimOffsetY[seeker];
    // The seeker flies unseen to its point near the ship, shows itself, shrinks and leaves an impact.
    frames = 0;
    // State 4 is the unseen flight; it ends with alpha 255 within 40 px of the goal.
    while (pool->e.state[seeker] == 4 && frames < 500) {
        pool->Update();
        ++frames;
    }
    EXPECT_EQ(pool->e.alpha[seeker], 255);
    EXPECT_LT(std::hypot(pool->e.worldX[seeker] - gx, pool->e.worldY[seeker] - gy), 40.0f);
    frames = 0;
    while (pool->CountKind(206) == 0 && frames < 500) {
        pool->Update();
        ++frames;
    }
    // The shrink from 3.5 to 1.5 takes 20 or 21 updates, and then 16 more pass before the 206
    // appears, taking the second serial.
    EXPECT_GE(frames, 20 + 16) << "shrinks from 3.5 to 1.5, then 16 frames";
    EXPECT_LE(frames, 21 + 16);
    EXPECT_EQ(objectSerial, serial + 2);
    frames = 0;
    while (pool->CountKind(206) == 1 && frames < 500) {
        pool->Update();
        ++frames;
    }
    // The impact lasts 26 or 27 updates and ends with one shot of type 32 at speed 0 and one
    // explosion task.
    EXPECT_GE(frames, 26) << "the impact shrinks from 3.5 below 1.0";
    EXPECT_LE(frames, 27);
    const std::vector<Call> shots = Named("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].type, 32);
    EXPECT_EQ(shots[0].speed, 0.0f);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1);
}

// --- shells, bubbles, bombs, rockets ---

TEST_F(EnemyHMissilesTest, SpinnerGrowsAndSpeedsUpWithItsSize) {
    // Each update adds 0.02 to the scale, moves the spinner by its velocity times its scale (2.0 *
    // 0.52) and turns it by 0.05.
    const int32_t i = pool->AddEntry(209, cameraX, cameraY - 200.0f, 0.0f, 2, 0);
    pool->e.velX[i] = 2.0f;
    pool->e.velY[i] = 0.0f;
    const float x = pool->e.worldX[i];
    const float a = pool->e.angle[i];
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], 0.52f);
    EXPECT_FLOAT_EQ(pool->e.worldX[i], x + 2.0f * 0.52f);
    EXPECT_FLOAT_EQ(pool->e.angle[i], a + 0.05f);
    // Once past 1.5 it takes subState 2 and layer 76, and the scale is left at 1.51 with no clamp.
    pool->e.scaleX[i] = pool->e.scaleY[i] = 1.51f;
    pool->Update();
    EXPECT_EQ(pool->e.subState[i], 2);
    EXPECT_EQ(pool->e.hitLayer[i], 76);
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], 1.51f) << "no clamp";
}

TEST_F(EnemyHMissilesTest, BubbleSlowsWithHitsAndPops) {
    // A scale above 2.0 puts the bubble on layer 76 after one update.
    const int32_t i = pool->AddEntry(210, cameraX, cameraY - 200.0f, 0.0f, 2, 0);
    pool->e.scaleX[i] = pool->e.scaleY[i] = 2.1f;
    pool->Update();
    EXPECT_EQ(pool->e.hitLayer[i], 76);
    // A hit of 40 is more than 32, so it pops: speed -1 marks the pop, and the next update sets
    // cell 172, layer 75 and scale 1.25.
    pool->DestroyEntry(0, 40.0f, EntryIndex(i)); // more than 32: it pops
    EXPECT_EQ(pool->e.speed[i], -1.0f);
    pool->Update();
    EXPECT_EQ(pool->e.frame[i], 172);
    EXPECT_EQ(pool->e.hitLayer[i], 75);
    EXPECT_EQ(pool->e.scaleX[i], 1.25f);
    int frames = 0;
    while (pool->e.kind[i] == 210 && frames < 100) {
        pool->Update();
        ++frames;
    }
    // The pop then takes 8 updates to free the slot: four still frames, then one cell a frame up
    // to 176.
    EXPECT_EQ(frames, 8) << "after 4 still frames it steps a cell a frame up to 176";
    EXPECT_EQ(pool->e.srcLeft[i], static_cast<float>(176 % 16 * 32));
}

TEST_F(EnemyHMissilesTest, TimeBombPulsesBrakesBlinksAndBlows) {
    // Owner -1 as in the table; the reservoir of 400 with a settled scale of 2.0 is the pair the
    // set-up would draw for r % 400 == 100.
    const int32_t i = pool->AddEntry(211, cameraX + 200.0f, cameraY - 200.0f, 0.0f, 1, -1);
    pool->e.lifeTimer[i] = 400;
    pool->e.targetScale[i] = 2.0f;
    pool->Update();
    // The speed is a fortieth of 400, which is 10, and lifeTimer drops by that speed to 390.
    EXPECT_FLOAT_EQ(pool->e.speed[i], 10.0f) << "a fortieth of its reservoir";
    EXPECT_EQ(pool->e.lifeTimer[i], 390);
    EXPECT_EQ(pool->e.hitLayer[i], 75) << "not while it first swells";
    int frames = 0;
    // The loop stops at subState 7, where the bomb has braked to 0 and auxCounter lies in
    // 180..379, within 2000 updates.
    while (pool->e.subState[i] != 7 && frames < 2000) {
        pool->Update();
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    EXPECT_EQ(pool->e.speed[i], 0.0f);
    EXPECT_GE(pool->e.auxCounter[i], 180);
    EXPECT_LT(pool->e.auxCounter[i], 380);
    // The blinking quickens: red for 9 of 18 frames, then 6 of 12, 3 of 6, then red for good.
    pool->e.auxCounter[i] = 200;
    // The update takes 1 from auxCounter before it sets the colour, so each check reads the
    // counter one lower than the value written.
    pool->Update(); // 199: 199 % 18 = 1, red
    EXPECT_EQ(pool->e.colorG[i], 0);
    pool->e.auxCounter[i] = 191;
    pool->Update(); // 190: 190 % 18 = 10, white
    EXPECT_EQ(pool->e.colorG[i], 255);
    pool->e.auxCounter[i] = 41;
    pool->Update(); // 40: 40 % 6 = 4, white
    EXPECT_EQ(pool->e.colorB[i], 255);
    // 20 becomes 19, below the last blink range, so the bomb stays red with colorB 0.
    pool->e.auxCounter[i] = 20;
    pool->Update();
    EXPECT_EQ(pool->e.colorB[i], 0);
    // At 1 the next update reaches 0 and frees the slot; animTick going from 0 to 1 shows its last
    // steps still ran in that update.
    pool->e.auxCounter[i] = 1;
    pool->e.animTick[i] = 0;
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], kFreeEntryKind) << "blown up at 0";
    EXPECT_EQ(pool->e.animTick[i], 1) << "the blown-up bomb still runs its last steps in that frame";
}

TEST_F(EnemyHMissilesTest, RocketBurnsItsFuseThenFiresABurst) {
    Ship();
    Partner(TaskGroup::EnemyShot2);
    // A fuse of 2 is set so the burst comes soon after growth. The first update adds 0.05 to the
    // scale, and the half width is twelve times the scale, 3.6.
    const int32_t i = pool->AddEntry(212, cameraX + 200.0f, cameraY - 200.0f, 0.0f, 1, 0);
    pool->e.fireTimer[i] = 2;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], 0.3f);
    EXPECT_FLOAT_EQ(pool->e.hitHalfW[i], 3.6f);
    EXPECT_EQ(pool->e.fireTimer[i], 2) << "the fuse burns only once it is grown";
    int frames = 0;
    while (pool->e.kind[i] == 212 && frames < 100) {
        pool->Update();
        ++frames;
    }
    // From 0.3 to 1.0 in steps of 0.05 is 14 or 15 updates for the float sum, then three more for
    // the fuse before the three aimed bullets.
    EXPECT_GE(frames, 14 + 3) << "grown from 0.3 to 1.0, then three frames of fuse";
    EXPECT_LE(frames, 15 + 3);
    EXPECT_EQ(Count("shot"), 3) << "three aimed bullets";
}

} // namespace

} // namespace EnemyHMissilesTest_file
