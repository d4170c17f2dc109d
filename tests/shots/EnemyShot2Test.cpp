/*
 * Drives the EnemyShot2 bullet pool through the ShotTest base: each test adds shots at screen
 * points with AddAt, runs Update, HitTestPlayer, a clear or cancel call, or Draw, and then reads
 * the per-slot arrays in pool->e or what the partner recorders collected. The tests assert that an
 * add takes the lowest free slot and that usedCount() is the bound just past the highest slot in
 * use. That is why many cases empty the pool by calling RemoveShot on every index below that bound
 * before they add fresh shots. Random picks are predicted by reseeding GameSrand and replaying
 * GameRand. Camera, stage, difficulty and run state set on the base carry from one case of a loop
 * to the next.
 */
#include "shots/EnemyShot2.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ShotFixture.h"
#include "bosses/Boss.h"
#include "core/Random.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "harness/DigestCoverage.h"
#include "stages/StageBase.h"

namespace EnemyShot2Test_file {

namespace {

using shottest::ShotTest;
// Converts degrees to radians as a float. Bearings in the cases are written in degrees and
// multiplied by this before they are compared with atan2 results.
constexpr float kDeg = 0.0174532924f;
// This is the shotType value of an empty slot. Every scan and every "was it removed" check
// compares against it.
constexpr int32_t kFree = BulletType::Free;

// A running stage whose every map cell is `cell`.
class FixedGroundStage : public StageBase {
  public:
    // The position is ignored, so every ground lookup made during an update sees the one cell
    // number the current case stores.
    int32_t TileAt(float, float) override { return cell; }
    // Each case sets this before Update, and the test reads shadowState to see how the pool
    // reacted to that ground.
    int32_t cell = 0;
};

// The pool is created fresh for each test, and the helpers translate screen points into world adds
// and read slots back.
class EnemyShot2Test : public ShotTest {
  protected:
    // The base setup has to run first, because CreateTask needs it. The assertion ends the test
    // before any helper dereferences a null pool.
    void SetUp() override {
        ShotTest::SetUp();
        pool = CreateTask<EnemyShot2>(EnemyShot2::kRunPriority);
        ASSERT_NE(pool, nullptr);
    }
    // Adds at a screen point; answers the slot it took.
    int32_t AddAt(int32_t type, float sx, float sy, float angle = 0.0f, float speed = 0.0f, int32_t timer = 0,
                  float scale = 1.0f, int32_t param = 0) {
        // The first free slot is read before the add, so the returned index is the slot the shot
        // went into. On a full pool this is -1 and AddShot drops the request.
        const int32_t before = FirstFree();
        pool->AddShot(type, WorldX(sx), WorldY(sy), angle, speed, timer, scale, param);
        return before;
    }
    // Scans all kSlots rather than stopping at usedCount, so it also finds the slot at the bound
    // when every slot below it is taken.
    int32_t FirstFree() const {
        for (int32_t i = 0; i < EnemyShot2::kSlots; ++i) {
            if (pool->e.shotType[i] == kFree) {
                return i;
            }
        }
        return -1;
    }
    // Types are collected in slot order below the bound and free holes are skipped. The shell test
    // compares this ordered vector directly.
    std::vector<int32_t> LiveTypes() const {
        std::vector<int32_t> types;
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            if (pool->e.shotType[i] != kFree) {
                types.push_back(pool->e.shotType[i]);
            }
        }
        return types;
    }
    EnemyShot2* pool = nullptr;
};

// A new pool must sit in the EnemyShot2 task group and hold no live entries before anything is
// added.
TEST_F(EnemyShot2Test, DigestTakesEverySlotField) {
    ExpectDigestCoversFields(*pool);
    EXPECT_EQ(pool->groupId, TaskGroup::EnemyShot2);
    EXPECT_EQ(pool->LiveEntryCount(), 0);
}

// After all 700 slots are filled, one more request has to leave every slot array unchanged, byte
// for byte, and leave the bound at 700.
TEST_F(EnemyShot2Test, AFullPoolDropsTheRequestAndRemovalTrimsToTheNextSlotInUse) {
    for (int32_t n = 0; n < EnemyShot2::kSlots; ++n) {
        AddAt(BulletType::Orb, 400, 100);
    }
    ASSERT_EQ(pool->usedCount(), 700);
    // The whole Slots block is copied to the heap so that memcmp can compare every field of every
    // slot in one call.
    auto before = std::make_unique<EnemyShot2::Slots>(pool->e);
    pool->AddShot(BulletType::Pellet, WorldX(10), WorldY(10), 1.0f, 3.0f, 5, 2.0f, 7);
    EXPECT_EQ(std::memcmp(before.get(), &pool->e, sizeof pool->e), 0);
    EXPECT_EQ(pool->usedCount(), 700);

    // Removing slot 699 lowers the bound by one because slot 698 is still in use. Removing slot 3
    // from the middle leaves the bound where it is.
    pool->RemoveShot(699);
    EXPECT_EQ(pool->usedCount(), 699);
    pool->RemoveShot(3);
    EXPECT_EQ(pool->usedCount(), 699);
    // The next add fills the hole at slot 3 instead of going past the bound, and slotIndex records
    // the slot's own index.
    AddAt(BulletType::Pellet, 300, 300);
    EXPECT_EQ(pool->e.shotType[3], BulletType::Pellet);
    EXPECT_EQ(pool->e.slotIndex[3], 3);
    EXPECT_EQ(pool->e.shotType[699], kFree);
    EXPECT_EQ(pool->LiveEntryCount(), 699);
    // LiveEntryCount counts occupied slots, not the bound. With a new hole at 10 it drops to 698
    // while usedCount stays at 699.
    pool->RemoveShot(10);
    EXPECT_EQ(pool->LiveEntryCount(), 698) << "slots in use, not the bound";
}

// With slots 1 to 3 already free, removing slot 4 drops the bound from 5 straight to 1, which is
// one past slot 0, the highest slot still used. Removing slot 0 then gives 0.
TEST_F(EnemyShot2Test, RemovingTheHighestSlotLowersTheCountPastEveryFreeSlotBelow) {
    for (int32_t n = 0; n < 5; ++n) {
        AddAt(BulletType::Orb, 400, 100);
    }
    pool->RemoveShot(1);
    pool->RemoveShot(2);
    pool->RemoveShot(3);
    EXPECT_EQ(pool->usedCount(), 5);
    pool->RemoveShot(4);
    EXPECT_EQ(pool->usedCount(), 1);
    pool->RemoveShot(0);
    EXPECT_EQ(pool->usedCount(), 0);
}

// World coordinates wrap every 4096. A bullet at (4000,4050) seen from a camera at (100,50) is
// stored at (4000-4096, 4050-4096) = (-96,-46). Near the far edge, (100,60) becomes (4196,4156). A
// bullet near the camera is stored unchanged.
TEST_F(EnemyShot2Test, ABulletFiredAcrossTheSeamIsKeptOnTheCopyNearTheCamera) {
    struct Case {
        float camX, camY, x, y;
        float wantX, wantY;
    } cases[] = {
        {100.0f, 50.0f, 4000.0f, 4050.0f, -96.0f, -46.0f},
        {4000.0f, 3990.0f, 100.0f, 60.0f, 4196.0f, 4156.0f},
        {2048.0f, 2048.0f, 2100.0f, 2000.0f, 2100.0f, 2000.0f},
    };
    for (const Case& c : cases) {
        // Slot 0 is freed each round so the add lands there. The position goes to AddShot directly
        // as world coordinates, not through WorldX.
        pool->RemoveShot(0);
        cameraX = c.camX;
        cameraY = c.camY;
        pool->AddShot(BulletType::Orb, c.x, c.y, 0.0f, 0.0f, 0, 1.0f, 0);
        EXPECT_FLOAT_EQ(pool->e.worldX[0], c.wantX) << c.x;
        EXPECT_FLOAT_EQ(pool->e.worldY[0], c.wantY) << c.y;
        // Screen position is the view anchor plus the offset from the camera, measured from the
        // wrapped copy. drawX starts out equal to screenX.
        EXPECT_NEAR(pool->e.screenX[0], viewAnchorX + (c.wantX - c.camX), 1e-3);
        EXPECT_NEAR(pool->e.screenY[0], viewAnchorY + (c.wantY - c.camY), 1e-3);
        EXPECT_EQ(pool->e.drawX[0], pool->e.screenX[0]);
    }
}

// With the camera at 20, a bullet at x 10 shows at 390, which puts the anchor at 400. After the
// camera moves to 4090, the update moves the bullet to 10+4096 = 4106, so its screen x becomes
// 400+16 = 416.
TEST_F(EnemyShot2Test, TheUpdateFollowsTheCameraAcrossTheSeam) {
    cameraX = 20.0f;
    pool->AddShot(BulletType::Orb, 10.0f, 2048.0f, 0.0f, 0.0f, 0, 1.0f, 0);
    EXPECT_NEAR(pool->e.screenX[0], 390.0f, 1e-3);
    cameraX = 4090.0f; // the camera went round the seam
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[0], 4106.0f);
    EXPECT_NEAR(pool->e.screenX[0], 416.0f, 1e-3);
    EXPECT_EQ(pool->e.shotType[0], BulletType::Orb);
}

// Each row gives the requested type and scale, then the stored type, texture slot, source cell,
// hit half-sizes, damage, alpha and hit state. Type 33 is stored as 32 and type 500 is stored as
// 99999. Type 3 gets hit state 18 at scales 0.5 and 1.2 but 8 at 1.0.
TEST_F(EnemyShot2Test, SpawnSettingsOfTheTypes) {
    struct Case {
        int32_t type;
        float scale;
        int32_t storedType, slot;
        float left, top, right, bottom;
        float halfW, halfH, damage;
        int32_t alpha, hitState;
    } cases[] = {
        {0, 1.0f, 0, 3, 0, 16, 8, 32, 2, 2, 16, 255, 8},
        {1, 1.0f, 1, 3, 32, 0, 40, 16, 2, 2, 16, 255, 8},
        {2, 1.0f, 2, 7, 0, 16, 16, 32, 4, 4, 64, 255, 8},
        {3, 1.0f, 3, 3, 0, 0, 8, 16, 2, 2, 16, 255, 8},
        {3, 0.5f, 3, 3, 0, 0, 8, 16, 2, 2, 16, 255, 18},
        {3, 1.2f, 3, 3, 0, 0, 8, 16, 2, 2, 16, 255, 18},
        {7, 1.0f, 7, 7, 32, 50, 40, 59, 2, 2, 128, 224, 8},
        {8, 2.0f, 8, 7, 64, 48, 80, 64, 8, 8, 64, 255, 8},
        {10, 1.0f, 10, 7, 0, 64, 16, 80, 4, 4, 254, 0, 8},
        {11, 1.0f, 11, 7, 32, 50, 40, 59, 2, 2, 9999, 0, 8},
        {14, 1.0f, 14, 3, 56, 56, 64, 64, 1, 1, 64, 255, 8},
        {15, 1.0f, 15, 17, 384, 224, 416, 288, 12, 12, 99999, 192, 8},
        {30, 1.0f, 30, 17, 384, 288, 416, 320, 12, 12, 254, 255, 8},
        {31, 2.0f, 31, 7, 64, 64, 80, 80, 6, 6, 64, 255, 8},
        {32, 3.0f, 32, 17, 128, 192, 256, 320, 48, 48, 64, 128, 8},
        {33, 3.0f, 32, 17, 128, 192, 256, 320, 48, 48, 99999, 128, 8},
        {38, 1.0f, 38, 3, 0, 56, 8, 64, 4, 4, 64, 255, 8},
        {39, 1.0f, 39, 7, 0, 64, 16, 80, 4, 4, 254, 192, 8},
        {991, 1.0f, 991, 7, 0, 64, 16, 80, 0, 0, 0, 0, 20},
        {997, 1.0f, 997, 7, 32, 50, 40, 59, 2, 4, 64, 255, 20},
        {500, 1.0f, 99999, 3, 0, 0, 8, 16, 2, 4, 64, 255, 8},
    };
    for (const Case& c : cases) {
        // Every row is added at screen (400,300) with angle 0.5, speed 2 and timer 0, so only the
        // type and the scale differ between rows.
        const int32_t i = AddAt(c.type, 400, 300, 0.5f, 2.0f, 0, c.scale, 0);
        EXPECT_EQ(pool->e.shotType[i], c.storedType) << "type " << c.type;
        EXPECT_EQ(pool->e.textureSlot[i], c.slot) << "type " << c.type;
        EXPECT_EQ(pool->e.srcLeft[i], c.left) << "type " << c.type;
        EXPECT_EQ(pool->e.srcTop[i], c.top) << "type " << c.type;
        EXPECT_EQ(pool->e.srcRight[i], c.right) << "type " << c.type;
        EXPECT_EQ(pool->e.srcBottom[i], c.bottom) << "type " << c.type;
        EXPECT_FLOAT_EQ(pool->e.hitHalfW[i], c.halfW) << "type " << c.type;
        EXPECT_FLOAT_EQ(pool->e.hitHalfH[i], c.halfH) << "type " << c.type;
        EXPECT_FLOAT_EQ(pool->e.damage[i], c.damage) << "type " << c.type;
        EXPECT_EQ(pool->e.alpha[i], c.alpha) << "type " << c.type;
        EXPECT_EQ(pool->e.hitState[i], c.hitState) << "type " << c.type;
    }
    // The ring from a dying enemy is a plain ring at scale 1 that kills.
    const int32_t ring = AddAt(33, 400, 300, 0.0f, 0.0f, 0, 2.5f, 0);
    // Type 33 ignores the 2.5 scale it was given and sets both axes to 1.
    EXPECT_EQ(pool->e.scaleX[ring], 1.0f);
    EXPECT_EQ(pool->e.scaleY[ring], 1.0f);
}

// For a lock-on marker the timer argument 321 becomes the target and the angle 39.7 becomes mode
// 39. The marker's own timer starts at 25 and it is never hit-tested.
TEST_F(EnemyShot2Test, MarkersTakeTheirTargetFromTheTimerAndTheirSideFromTheAngle) {
    const int32_t m = AddAt(BulletType::MarkerL, 400, 300, 39.7f, 0.0f, 321, 1.0f, 4);
    EXPECT_EQ(pool->e.target[m], 321);
    EXPECT_EQ(pool->e.mode[m], 39);
    EXPECT_EQ(pool->e.timer[m], 25);
    EXPECT_EQ(pool->e.scaleX[m], 2.0f);
    EXPECT_EQ(pool->e.alpha[m], 255);
    EXPECT_EQ(pool->e.hitState[m], BulletHit::Never);
    // For the boss marker the whole part of the scale, 3 from 3.9, goes into link, and the marker
    // starts invisible.
    const int32_t box = AddAt(BulletType::MarkerBoss, 400, 300, 1.0f, 0.0f, 77, 3.9f, 0);
    EXPECT_EQ(pool->e.link[box], 3);
    EXPECT_EQ(pool->e.alpha[box], 0);
    EXPECT_EQ(pool->e.target[box], 77);
    const int32_t bomb = AddAt(BulletType::BombMarkerL, 400, 300, 1.0f, 0.0f, 8, 1.0f, 0);
    // A bomb marker gets mode 2 and ignores the given angle for drawing.
    EXPECT_EQ(pool->e.mode[bomb], 2);
    EXPECT_EQ(pool->e.drawAngle[bomb], 0.0f);
}

// Replaying seed 1234 predicts the two draws AddShot makes. The first picks the cell row: below 50
// out of 100 gives top 384, otherwise 448. The second sets the spin: the draw mod 1000 divided by
// 10000, so at most 0.0999.
TEST_F(EnemyShot2Test, ASmokeCloudDrawsItsCellThenItsSpin) {
    GameSrand(1234);
    const int32_t pick = GameRand();
    const int32_t spin = GameRand();
    GameSrand(1234);
    const int32_t i = AddAt(BulletType::Smoke, 400, 300, 0.25f, 1.0f, 0, 0.3f, 0);
    EXPECT_EQ(pool->e.srcTop[i], pick % 100 < 50 ? 384.0f : 448.0f);
    EXPECT_FLOAT_EQ(pool->e.spin[i], static_cast<float>(spin % 1000) / 10000.0f);
    // The draw angle starts four spins ahead of the angle passed in. For example, a spin of 0.05
    // gives 0.25+0.2 = 0.45.
    EXPECT_FLOAT_EQ(pool->e.drawAngle[i], 0.25f + 4.0f * pool->e.spin[i]);
    EXPECT_EQ(pool->e.textureSlot[i], 4);
}

TEST_F(EnemyShot2Test, AGrowingSettlingBulletIsHarmlessUntilItSettles) {
    Ship();
    Score* score = Tally();
    const int32_t i = AddAt(BulletType::Settling, 400, 512, 0.0f, 0.0f, 0, 0.5f, 0);
    for (int n = 1; n <= 10; ++n) {
        pool->Update();
        ASSERT_EQ(pool->e.shotType[i], BulletType::Settling) << "update " << n;
        EXPECT_EQ(pool->e.hitState[i], BulletHit::CancelOnly) << "update " << n;
    }
    EXPECT_EQ(DamageTaken(score), 0.0f);
    pool->Update(); // the eleventh settles it, and it hits at once
    EXPECT_EQ(pool->e.shotType[i], kFree);
    EXPECT_EQ(DamageTaken(score), 0.25f);

    // At full scale it is harmful from the moment it spawns, reaches the settled state in one
    // update, and keeps scale 1.
    const int32_t whole = AddAt(BulletType::Settling, 100, 100, 0.0f, 0.0f, 0, 1.0f, 0);
    EXPECT_EQ(pool->e.hitState[whole], BulletHit::Harmful);
    pool->Update();
    EXPECT_EQ(pool->e.hitState[whole], BulletHit::Settled);
    EXPECT_EQ(pool->e.scaleX[whole], 1.0f);
}

// At 60 and above a hit counts 1.0 in the tally, below 60 it counts 0.25, and only damage above 60
// knocks the ship back. So 60 counts heavy but does not push, while 59.9 is light.
TEST_F(EnemyShot2Test, HeavyBulletsKnockTheShipBackOnlyAboveSixty) {
    Player* ship = Ship();
    Score* score = Tally();
    KeyGet* steering = Steering();
    struct Case {
        float damage;
        bool knockBack;
        float tally; // 1.0 a heavy hit, 0.25 a light one
    } cases[] = {{60.0f, false, 1.0f}, {64.0f, true, 1.0f}, {16.0f, false, 0.25f}, {59.9f, false, 0.25f}};
    for (const Case& c : cases) {
        // Each round resets the motion state, the ship's per-frame hit marker and the tally, so
        // exactly one hit is measured per round.
        steering->motionState = KeyGet::kMotionNormal;
        ship->hitThisFrame = -1;
        score->damageTaken = 0.0f;
        const int32_t i = AddAt(BulletType::Orb, 402, 510);
        // The damage is overwritten after spawning so that the same Orb can stand for each weight.
        // The bullet is freed whatever its damage.
        pool->e.damage[i] = c.damage;
        pool->HitTestPlayer();
        EXPECT_EQ(pool->e.shotType[i], kFree) << c.damage;
        EXPECT_EQ(steering->motionState == KeyGet::kMotionKnockedBack, c.knockBack) << c.damage;
        EXPECT_EQ(DamageTaken(score), c.tally) << c.damage;
    }
}

// Each listed pair of ship state and player hit state leaves an Orb on the ship's spot alive
// through an update. The slot is freed after each case so the next one starts at the same slot.
TEST_F(EnemyShot2Test, BulletsPassThroughAShipThatCannotBeHit) {
    Player* ship = Ship();
    struct Case {
        int32_t shipState, hitState;
    } cases[] = {{45, 2}, {46, 2}, {47, 2}, {2, 62}};
    for (const Case& c : cases) {
        ship->state = c.shipState;
        playerHitState = c.hitState;
        const int32_t i = AddAt(BulletType::Orb, 400, 512);
        pool->Update();
        EXPECT_EQ(pool->e.shotType[i], BulletType::Orb) << c.shipState << "/" << c.hitState;
        pool->RemoveShot(i);
    }
}

// The ring is not freed when it hits. It scores 1.0, and once the ship's hit marker is reset to -1
// the next update scores again, giving 2.0.
TEST_F(EnemyShot2Test, ARingThatTouchesTheShipStaysAndHitsAgain) {
    Player* ship = Ship();
    Score* score = Tally();
    const int32_t i = AddAt(BulletType::Ring, 420, 512);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[i], BulletType::Ring);
    EXPECT_EQ(DamageTaken(score), 1.0f);
    ship->hitThisFrame = -1;
    pool->Update();
    EXPECT_EQ(DamageTaken(score), 2.0f);
}

// The large shell and the fatal ring carry more than any shield takes: the ship goes down with its
// shield untouched. The shell, like any other bullet that hits, is gone from the pool in the same
// frame, so nothing is left near the wreck; the ring stays.
TEST_F(EnemyShot2Test, AShellNoShieldStopsDestroysTheShipAndLeavesNothingBehind) {
    // left holds the bullet types still in the pool after the one update, in slot order.
    struct Case {
        const char* name;
        int32_t type;
        int32_t stateAfter;
        std::vector<int32_t> left;
    } cases[] = {
        {"large shell", BulletType::Large, PlayerState::Destroyed, {}},
        {"fatal ring", BulletType::RingFatal, PlayerState::Destroyed, {BulletType::Ring}},
        {"homing bullet, absorbed", BulletType::Homing, PlayerState::Flying, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every other task is cleared and a new ship is made, so each case starts from the same
        // full shield.
        KillOtherTasks(pool);
        Player* ship = Ship();
        const float shield = ship->shield;
        AddAt(c.type, 400, 512);
        pool->Update();
        EXPECT_EQ(ship->state, c.stateAfter);
        // The homing bullet is absorbed for 64 of shield. Both destroying types leave the shield
        // value exactly where it was.
        EXPECT_EQ(ship->shield, c.stateAfter == PlayerState::Destroyed ? shield : shield - 64.0f);
        EXPECT_EQ(LiveTypes(), c.left);
        // Whatever remains is removed so that the next case's add starts again at slot 0.
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            if (pool->e.shotType[i] != kFree) {
                pool->RemoveShot(i);
            }
        }
    }
}

// Who may touch a slot, by its hit state: the ship's test, the rectangle clear, the full cancel,
// the bomb's circle.
TEST_F(EnemyShot2Test, TheHitStateDecidesWhichTestsAndCancelsTouchASlot) {
    // Columns: freed by HitTestPlayer, freed by a mode 3 rectangle clear, turned into a Puff by
    // CancelAllShots, turned into a Puff by the circle cancel.
    Ship();
    struct Case {
        int32_t hitState;
        bool ship, rect, all, circle;
    } cases[] = {
        {BulletHit::Harmful, true, true, true, true},
        {BulletHit::Settled, true, true, true, true},
        {BulletHit::CancelOnly, false, false, true, true},
        {BulletHit::Never, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Frees every slot below the bound, adds one Orb on the ship's spot and forces its hit
        // state, so each of the four calls sees that bullet alone.
        auto fresh = [&] {
            for (int32_t k = 0; k < pool->usedCount(); ++k) {
                pool->RemoveShot(k);
            }
            const int32_t i = AddAt(BulletType::Orb, 400, 512);
            pool->e.hitState[i] = c.hitState;
            return i;
        };
        int32_t i = fresh();
        pool->HitTestPlayer();
        EXPECT_EQ(pool->e.shotType[i] == kFree, c.ship) << c.hitState;
        i = fresh();
        // The box from 300 to 500 across and 400 to 600 down covers the bullet at screen
        // (400,512).
        pool->ClearShotsInRect(3, 300, 400, 500, 600);
        EXPECT_EQ(pool->e.shotType[i] == kFree, c.rect) << c.hitState;
        i = fresh();
        pool->CancelAllShots(0);
        EXPECT_EQ(pool->e.shotType[i] == BulletType::Puff, c.all) << c.hitState;
        i = fresh();
        // The bullet at (400,512) is 12 from the centre (400,500), inside radius 20.
        pool->CancelShotsInCircle(400, 500, 20);
        EXPECT_EQ(pool->e.shotType[i] == BulletType::Puff, c.circle) << c.hitState;
    }
}

// The Homing at 300 and the Pellet at 310 lie inside the 250 to 350 box, and the Homing at 600
// lies outside. In modes 0 and 2 the 80 returned is the two bullets' damage together. Mode 0 also
// starts two explosions, mode 1 turns slot 0 into a Puff that is never hit, and mode 5 leaves it
// untouched.
TEST_F(EnemyShot2Test, ClearingARectangleByModeAnswersTheDamageTaken) {
    struct Case {
        int32_t mode;
        float sum;
        int32_t leftType; // what stays in slot 0
        int32_t blasts;
    } cases[] = {{0, 80.0f, kFree, 2},
                 {2, 80.0f, kFree, 0},
                 {3, 0.0f, kFree, 0},
                 {1, 0.0f, BulletType::Puff, 0},
                 {5, 0.0f, BulletType::Homing, 0}};
    for (const Case& c : cases) {
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        // Explosions left by the previous case are removed so that the count below reflects this
        // case alone.
        KillTasksOfGroup(pool, TaskGroup::Explosion);
        AddAt(BulletType::Homing, 300, 300, 0.0f, 4.0f);
        AddAt(BulletType::Pellet, 310, 300);
        AddAt(BulletType::Homing, 600, 300); // outside
        const float sum = pool->ClearShotsInRect(c.mode, 250, 250, 350, 350);
        EXPECT_EQ(sum, c.sum) << "mode " << c.mode;
        EXPECT_EQ(pool->e.shotType[0], c.leftType) << "mode " << c.mode;
        EXPECT_EQ(pool->e.shotType[2], BulletType::Homing) << "mode " << c.mode;
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), c.blasts) << "mode " << c.mode;
        if (c.mode == 1) {
            EXPECT_EQ(pool->e.hitState[0], BulletHit::Never);
        }
    }
}

// Six enemy entries are exposed and four of them are given kinds. After the cancel, only the
// entries at 1 and 2 (kinds 200 and 203) are reported destroyed. The seeker glow keeps its type
// while the Orb becomes a Puff.
TEST_F(EnemyShot2Test, CancellingEverythingTakesTheEnemyMissilesWithoutScore) {
    auto* enemies = CreateTask<EnemyH>(0.6f);
    enemies->usedCount() = 6;
    enemies->e.kind[1] = 200;
    enemies->e.kind[2] = 203;
    enemies->e.kind[3] = 204;
    enemies->e.kind[5] = 199;
    const int32_t glow = AddAt(BulletType::GlowSeeker, 300, 300);
    const int32_t bullet = AddAt(BulletType::Orb, 300, 300);
    pool->CancelAllShots(7);
    EXPECT_EQ(pool->e.shotType[glow], BulletType::GlowSeeker);
    EXPECT_EQ(pool->e.shotType[bullet], BulletType::Puff);
    EXPECT_EQ(partners.destroyedH, (std::vector<int32_t>{1, 2}));
}

// The 40 cap stops the loop if the puff never ends. A puff from a moving Orb lasts exactly 16
// updates and then frees its slot.
TEST_F(EnemyShot2Test, AVanishPuffDriftsGrowsAndFadesWithinSixteenFrames) {
    const int32_t i = AddAt(BulletType::Orb, 300, 300, 0.0f, 2.0f);
    pool->CancelAllShots(0);
    int n = 0;
    while (pool->e.shotType[i] == BulletType::Puff && n < 40) {
        pool->Update();
        ++n;
    }
    EXPECT_EQ(n, 16);
    EXPECT_EQ(pool->e.shotType[i], kFree);
}

// Slot 0 takes the marker and slot 1 the bullet. The marker ends in the first update and the rest
// of that pass is skipped, so the bullet neither moves nor is tested against the ship.
TEST_F(EnemyShot2Test, WhenAMarkerEndsTheRestOfThePassIsDropped) {
    Player* ship = Ship();
    Score* score = Tally();
    // No EnemyL pool: the marker in slot 0 ends at once.
    AddAt(BulletType::MarkerL, 400, 300, 0.0f, 0.0f, 3, 1.0f, 0);
    const int32_t bullet = AddAt(BulletType::Orb, 400, 512, 0.0f, 3.0f);
    const float x = pool->e.worldX[bullet];
    pool->Update();
    EXPECT_EQ(pool->e.shotType[0], kFree);
    EXPECT_EQ(pool->e.worldX[bullet], x) << "slots after the marker do not move";
    EXPECT_EQ(pool->e.shotType[bullet], BulletType::Orb) << "and the ship is not tested";
    EXPECT_EQ(DamageTaken(score), 0.0f);

    // A marker after the bullet: the bullet moves, but still no hit test.
    const int32_t filler = AddAt(BulletType::Orb, 100, 100); // takes slot 0
    const int32_t marker = AddAt(BulletType::MarkerL, 400, 300, 0.0f, 0.0f, 3, 1.0f, 0);
    ASSERT_EQ(filler, 0);
    ASSERT_EQ(marker, 2);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[marker], kFree);
    EXPECT_FLOAT_EQ(pool->e.worldX[bullet], x + 3.0f);
    EXPECT_EQ(pool->e.shotType[bullet], BulletType::Orb);
    EXPECT_EQ(DamageTaken(score), 0.0f);

    // With no marker the same bullet moves and hits.
    ship->hitThisFrame = -1;
    pool->Update();
    EXPECT_EQ(pool->e.shotType[bullet], kFree);
    EXPECT_EQ(DamageTaken(score), 1.0f);
}

// Enemy H entry 5 stands at screen (300,200), and three markers target it with timer 5. For 25
// updates no missile leaves and the markers sit on the target. Then each update launches exactly
// one missile, because a launch ends the pass.
TEST_F(EnemyShot2Test, MarkersLaunchInTheirTwentySixthUpdateAndFanOut) {
    Ship();
    auto* enemies = CreateTask<EnemyH>(0.6f);
    enemies->e.kind[5] = 30;
    enemies->e.worldX[5] = WorldX(300);
    enemies->e.worldY[5] = WorldY(200);
    Stand(TaskGroup::MyShot2);
    struct Case {
        int32_t side;
        float bearings[3];
    } cases[] = {{0, {210.0f, 130.0f, 130.0f}}, {39, {330.0f, 410.0f, 410.0f}}};
    for (const Case& c : cases) {
        partners.missiles.clear();
        // The fan counter belongs to the pool, not to a marker. Resetting it to 8 each case makes
        // both sides start the fan from the same count.
        pool->fanCounter() = 8; // as the lock-on leaves it
        for (int k = 0; k < 3; ++k) {
            AddAt(BulletType::MarkerH, 400, 300, static_cast<float>(c.side), 0.0f, 5, 1.0f, 0);
        }
        for (int n = 1; n <= 25; ++n) {
            pool->Update();
        }
        EXPECT_TRUE(partners.missiles.empty());
        EXPECT_FLOAT_EQ(pool->e.worldX[0], WorldX(300)) << "the marker sits on its target";
        for (int n = 0; n < 3; ++n) {
            pool->Update(); // one launch per frame: each ends the pass
            ASSERT_EQ(partners.missiles.size(), static_cast<size_t>(n + 1));
        }
        for (int k = 0; k < 3; ++k) {
            const auto& m = partners.missiles[k];
            EXPECT_EQ(m.type, 22);
            EXPECT_EQ(m.target, 5);
            EXPECT_EQ(m.speed, 12.0f);
            EXPECT_EQ(m.variant, 0);
            // Bearings in degrees per side: side 0 gives 210, 130, 130 and side 39 gives 330, 410,
            // 410. 410 degrees equals 50 degrees, but it is compared after conversion, not
            // wrapped.
            EXPECT_FLOAT_EQ(m.angle, c.bearings[k] * kDeg) << "missile " << k;
            // The launch point is two pixels out from cameraX along the missile's bearing.
            EXPECT_FLOAT_EQ(m.x, cameraX + 2.0f * std::cos(m.angle));
        }
        // After all three launches every marker has ended, so the bound is back at 0.
        EXPECT_EQ(pool->usedCount(), 0);
    }
}

// Each target index lies outside its enemy pool: 650, -1, 600 or 3000. One update frees the marker
// and refunds exactly one lock.
TEST_F(EnemyShot2Test, MarkerTargetsOutsideThePoolAreRefundedAndEnd) {
    Stand(TaskGroup::LockOn);
    CreateTask<EnemyL>(0.6f);
    struct Case {
        int32_t type, target;
    } cases[] = {{BulletType::MarkerL, 650},
                 {BulletType::MarkerL, -1},
                 {BulletType::MarkerH, 600},
                 {BulletType::MarkerX, 3000}};
    auto* h = CreateTask<EnemyH>(0.6f);
    (void)h;
    CreateTask<EnemyX>(0.6f);
    for (const Case& c : cases) {
        partners.refunds = 0;
        const int32_t i = AddAt(c.type, 400, 300, 0.0f, 0.0f, c.target, 1.0f, 0);
        pool->Update();
        EXPECT_EQ(pool->e.shotType[i], kFree) << c.type << "/" << c.target;
        EXPECT_EQ(partners.refunds, 1) << c.type << "/" << c.target;
    }
}

// The object stands at (250,150) and exposes two boxes, one of them at (260,160). A marker scaled
// 7 names a box the object does not have and follows the centre, while scale 1 takes the box.
TEST_F(EnemyShot2Test, ABoxTheObjectDoesNotHaveMeansItsCentre) {
    auto* object = CreateTask<EnemyM>(0.5f);
    object->serial = 4321;
    object->kind = 60;
    object->worldX = WorldX(250);
    object->worldY = WorldY(150);
    partners.boxCount = 2;
    partners.boxX = WorldX(260);
    partners.boxY = WorldY(160);
    const int32_t outside = AddAt(BulletType::MarkerM, 400, 300, 0.0f, 0.0f, 4321, 7.0f, 0);
    const int32_t inside = AddAt(BulletType::MarkerM, 400, 300, 0.0f, 0.0f, 4321, 1.0f, 0);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[outside], WorldX(250));
    EXPECT_FLOAT_EQ(pool->e.worldX[inside], WorldX(260));
    // 188 after one update: the marker shows at 192 in that update and then fades by 4.
    EXPECT_EQ(pool->e.alpha[inside], 188); // shown at 192 in its first update, then fading
    EXPECT_EQ(partners.refunds, 0);

    // The object gone: refunded and ended.
    DeleteTask(object);
    Stand(TaskGroup::LockOn);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[outside], kFree);
    EXPECT_EQ(partners.refunds, 1);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[inside], kFree);
    EXPECT_EQ(partners.refunds, 2);
}

// The part exposes two hit boxes, and box 1 sits at (220,230). A marker scaled 1 follows that box,
// while scale 5, beyond the count, and scale -3 both fall back to the part's centre at x 200.
TEST_F(EnemyShot2Test, ABossMarkerFollowsItsHitBoxOrTheBossCentre) {
    auto* part = CreateTask<Boss>(0.5f);
    part->serial = 9001;
    part->worldX = WorldX(200);
    part->worldY = WorldY(200);
    part->hitBoxCount = 2;
    part->boxWorldX[1] = WorldX(220);
    part->boxWorldY[1] = WorldY(230);
    const int32_t box = AddAt(BulletType::MarkerBoss, 400, 300, 0.0f, 0.0f, 9001, 1.0f, 0);
    const int32_t none = AddAt(BulletType::MarkerBoss, 400, 300, 0.0f, 0.0f, 9001, 5.0f, 0);
    const int32_t negative = AddAt(BulletType::MarkerBoss, 400, 300, 0.0f, 0.0f, 9001, -3.0f, 0);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[box], WorldX(220));
    EXPECT_FLOAT_EQ(pool->e.worldY[box], WorldY(230));
    EXPECT_FLOAT_EQ(pool->e.worldX[none], WorldX(200));
    EXPECT_FLOAT_EQ(pool->e.worldX[negative], WorldX(200));
    EXPECT_EQ(pool->e.alpha[box], 188);
}

// With the ship destroyed, the lock-on marker releases EnemyL entry 12 and is refunded. The bomb
// marker in slot 1 waits until the next update and is freed there without a refund.
TEST_F(EnemyShot2Test, WhenTheShipIsDestroyedMarkersGiveTheirLocksBack) {
    Player* ship = Ship();
    Stand(TaskGroup::LockOn);
    CreateTask<EnemyL>(0.6f);
    AddAt(BulletType::MarkerL, 400, 300, 0.0f, 0.0f, 12, 1.0f, 0);
    AddAt(BulletType::BombMarkerL, 400, 300, 0.0f, 0.0f, 13, 1.0f, 0);
    ship->state = PlayerState::Destroyed;
    pool->Update();
    EXPECT_EQ(partners.refunds, 1);
    EXPECT_EQ(partners.releasedL, std::vector<int32_t>{12});
    EXPECT_EQ(pool->e.shotType[1], BulletType::BombMarkerL) << "the pass ended at the first marker";
    pool->Update();
    EXPECT_EQ(pool->e.shotType[1], kFree);
    EXPECT_EQ(partners.refunds, 1) << "a bomb marker is not refunded";
}

// In its first update the bomb marker launches one missile (type 30, speed -2, target 9, variant
// 1), sets the pool state to 1, drops alpha to 251 and plays sound 31. Sound 46 follows in the
// second update, and the slot frees in the 25th.
TEST_F(EnemyShot2Test, ABombMarkerDropsItsBombInItsFirstUpdateAndEndsInItsTwentyFifth) {
    Ship();
    Stand(TaskGroup::MyShot2);
    const int32_t i = AddAt(BulletType::BombMarkerLockOn, 400, 300, 0.0f, 47.5f, 9, 1.0f, 0);
    pool->Update();
    ASSERT_EQ(partners.missiles.size(), 1u);
    EXPECT_EQ(partners.missiles[0].type, 30);
    EXPECT_FLOAT_EQ(partners.missiles[0].speed, -2.0f);
    EXPECT_EQ(partners.missiles[0].target, 9);
    EXPECT_EQ(partners.missiles[0].variant, 1);
    EXPECT_EQ(pool->state, 1);
    EXPECT_EQ(pool->e.alpha[i], 251);
    EXPECT_EQ(Played(31), 1);
    pool->Update();
    EXPECT_EQ(Played(46), 1);
    int n = 2;
    while (pool->e.shotType[i] != kFree && n < 40) {
        pool->Update();
        ++n;
    }
    EXPECT_EQ(n, 25);
}

// Timer 1 on a Homing bullet and timer 0 on an Aimed one leave the velocity untouched. Timer 10
// turns the Homing bullet toward the ship below, so velY rises above 0.
TEST_F(EnemyShot2Test, TimersOfTheAimedAndTurningBullets) {
    // The ship straight below (screen), the bullets flying right.
    const int32_t once = AddAt(BulletType::Homing, 100, 200, 0.0f, 3.0f, 1);
    const int32_t never = AddAt(BulletType::Aimed, 100, 250, 0.0f, 3.0f, 0);
    const int32_t turns = AddAt(BulletType::Homing, 100, 300, 0.0f, 3.0f, 10);
    const int32_t aims = AddAt(BulletType::Aimed, 100, 350, 0.0f, 3.0f, 2);
    for (int n = 0; n < 3; ++n) {
        pool->Update();
    }
    EXPECT_FLOAT_EQ(pool->e.velX[once], 3.0f);
    EXPECT_FLOAT_EQ(pool->e.velY[once], 0.0f);
    EXPECT_FLOAT_EQ(pool->e.velX[never], 3.0f);
    EXPECT_FLOAT_EQ(pool->e.velY[never], 0.0f);
    EXPECT_GT(pool->e.velY[turns], 0.0f) << "turned toward the ship";
    // Aimed for two frames, then straight on.
    EXPECT_EQ(pool->e.timer[aims], 0);
    EXPECT_NEAR(std::hypot(pool->e.velX[aims], pool->e.velY[aims]), 3.0f, 1e-4);
    EXPECT_GT(pool->e.velY[aims], 0.0f);
}

// Twirls are placed in slots 0 to 5. In one update, even slot 4 turns by +0.2 and odd slot 5 turns
// by -0.4.
TEST_F(EnemyShot2Test, ATwirlTurnsOneWayInEvenSlotsAndTheOtherInOdd) {
    for (int k = 0; k < 6; ++k) {
        AddAt(BulletType::Twirl, 300, 300);
    }
    const float even = pool->e.drawAngle[4], odd = pool->e.drawAngle[5];
    pool->Update();
    EXPECT_NEAR(pool->e.drawAngle[4] - even, 0.2f, 1e-6);
    EXPECT_NEAR(pool->e.drawAngle[5] - odd, -0.4f, 1e-6);
}

TEST_F(EnemyShot2Test, ABurstSplitsIntoEightAsTheDrawSays) {
    // Find a seed whose draw on the burst's 21st update gives 7, and one that gives 2.
    for (int32_t want : {7, 2}) {
        uint32_t seed = 1;
        for (;; ++seed) {
            GameSrand(seed);
            if (GameRand() % 20 == want) {
                break;
            }
        }
        // Leftovers from the previous want are removed, so the burst and its spinners are the only
        // shots.
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        const int32_t i = AddAt(BulletType::Burst, 300, 300);
        for (int n = 0; n < 20; ++n) {
            pool->Update();
        }
        // Reseeding just before the 21st update makes that update's first draw the value found
        // above, whatever the earlier updates drew.
        GameSrand(seed);
        pool->Update();
        // The burst slot may be freed or reused by one of its own spinners, since an add takes the
        // lowest free slot.
        EXPECT_EQ(pool->e.shotType[i] == kFree || pool->e.shotType[i] == BulletType::Spinner, true);
        std::vector<float> angles;
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            if (pool->e.shotType[k] == BulletType::Spinner) {
                angles.push_back(std::atan2(pool->e.velY[k], pool->e.velX[k]));
                EXPECT_NEAR(std::hypot(pool->e.velX[k], pool->e.velY[k]), want == 7 ? 4.0f : 3.0f, 1e-4);
            }
        }
        ASSERT_EQ(angles.size(), 8u) << want;
        // A draw of 7 gives eight spinners at speed 4 with the first at 0. A draw of 2 gives speed
        // 3 with the first turned back 22.5 degrees.
        const float first = want == 7 ? 0.0f : -22.5f * kDeg;
        EXPECT_NEAR(angles[0], first, 1e-5) << want;
    }
}

// Without a part of kind 10007, the glow's x after one update is its own 16 plus the radius 16,
// giving 32. With a part at 300 and angle 0.5, it is the part's x plus 16 cos 0.5.
TEST_F(EnemyShot2Test, AGlowWithoutItsBossPartFiresWithoutATurn) {
    cameraX = 100.0f; // the glow's x is also its orbit radius: keep it on the screen
    struct Case {
        bool owner;
        float ownerAngle;
    } cases[] = {{false, 0.0f}, {true, 0.5f}};
    for (const Case& c : cases) {
        // Any Boss from the previous case is removed, so the ownerless case really has no part.
        KillTasksOfGroup(pool, TaskGroup::Boss);
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        if (c.owner) {
            auto* part = CreateTask<Boss>(0.5f);
            part->kind = 10007;
            part->angle = c.ownerAngle;
            part->worldX = WorldX(300);
            part->worldY = WorldY(300);
        }
        // x is the orbit radius; the owner part's kind goes in the timer.
        pool->AddShot(BulletType::GlowOrbit, 16.0f, WorldY(300), 0.0f, 2.5f, 10007, 1.0f, 0);
        pool->Update();
        if (c.owner) {
            EXPECT_FLOAT_EQ(pool->e.worldX[0], WorldX(300) + 16.0f * std::cos(c.ownerAngle));
        } else {
            EXPECT_FLOAT_EQ(pool->e.worldX[0], 32.0f) << "its own place plus the radius";
        }
        int n = 0;
        while (pool->e.shotType[0] == BulletType::GlowOrbit && n < 30) {
            // Once the scale reaches 3, reseeding before each update makes the firing update draw
            // from seed 99, which is replayed below to get r.
            if (pool->e.scaleX[0] >= 3.0f) {
                GameSrand(99);
            }
            pool->Update();
            ++n;
        }
        GameSrand(99);
        const int32_t r = GameRand() % 3;
        std::vector<float> angles;
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            if (pool->e.shotType[k] == BulletType::Homing) {
                angles.push_back(std::atan2(pool->e.velY[k], pool->e.velX[k]));
                EXPECT_NEAR(std::hypot(pool->e.velX[k], pool->e.velY[k]), 2.5f, 1e-4);
            }
        }
        ASSERT_EQ(angles.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            // Three Homing bullets at (45+45k+30r-30) degrees past the part's angle. For example,
            // with r = 1 and k = 2 that is 135 degrees. The atan2 of sin and cos brings it into
            // atan2's range for comparison.
            const float want = static_cast<float>(45 + 45 * k + 30 * r - 30) * kDeg + c.ownerAngle;
            EXPECT_NEAR(angles[k], std::atan2(std::sin(want), std::cos(want)), 1e-5) << k;
        }
    }
}

// Both glows name EnemyL entry 3 as owner through param. After the first update the entry dies, so
// the glow still bound to it is freed. The other glow is moved to the live entry 4, and it ends in
// its 40th update with sound 92 and one Lance.
TEST_F(EnemyShot2Test, AnEntryGlowVanishesWithItsOwnerAndOtherwiseFiresALance) {
    auto* enemies = CreateTask<EnemyL>(0.6f);
    enemies->e.kind[3] = 30;
    const int32_t freed = AddAt(BulletType::GlowEntry, 300, 300, 0.0f, 0.0f, TaskGroup::EnemyL, 1.0f, 3);
    const int32_t kept = AddAt(BulletType::GlowEntry, 350, 300, 0.3f, 0.0f, TaskGroup::EnemyL, 1.0f, 3);
    pool->Update();
    // The owner's kind is set to the free value, as though the enemy had died before the glow
    // shrank.
    enemies->e.kind[3] = kFree; // the owner dies before the glow has shrunk
    pool->e.param[kept] = 4;
    enemies->e.kind[4] = 31;
    pool->Update();
    EXPECT_EQ(pool->e.shotType[freed], kFree);
    int n = 2;
    while (pool->e.shotType[kept] == BulletType::GlowEntry && n < 80) {
        pool->Update();
        ++n;
    }
    EXPECT_EQ(n, 40);
    EXPECT_EQ(Played(92), 1);
    int lances = 0;
    for (int32_t k = 0; k < pool->usedCount(); ++k) {
        if (pool->e.shotType[k] == BulletType::Lance) {
            ++lances;
            EXPECT_FLOAT_EQ(pool->e.speed[k], 24.0f);
            EXPECT_FLOAT_EQ(pool->e.scaleY[k], 2.68f);
        }
    }
    EXPECT_EQ(lances, 1);
}

// On stage 13 the lance's first trail in slot 1 is a harmful LanceTrail with blue 0. On stage 1 it
// is a plain Trail with blue 255 that is never hit. In both cases the trail is already at alpha
// 212, which shows it moved in the same pass.
TEST_F(EnemyShot2Test, ALanceLeavesHarmfulYellowTrailsOnlyOnTheFinalStage) {
    struct Case {
        int32_t stage, trailType, hitState, blue;
    } cases[] = {{13, BulletType::LanceTrail, BulletHit::Harmful, 0},
                 {1, BulletType::Trail, BulletHit::Never, 255}};
    for (const Case& c : cases) {
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        stageId = c.stage;
        AddAt(BulletType::Lance, 300, 300, 0.0f, 24.0f, 250, 2.68f);
        pool->Update();
        ASSERT_GE(pool->usedCount(), 2);
        EXPECT_EQ(pool->e.shotType[1], c.trailType) << c.stage;
        EXPECT_EQ(pool->e.hitState[1], c.hitState) << c.stage;
        EXPECT_EQ(pool->e.blue[1], c.blue) << c.stage;
        EXPECT_EQ(pool->e.alpha[1], 212) << "moved in the same pass";
    }
}

// Stationary Orbs at screen x 927.5 and 928.5 survive an update, while the one at 929.5 is
// removed. The zigzag at x 2000, far past that line, keeps its slot.
TEST_F(EnemyShot2Test, BulletsGoAtTheFieldMarginButMostMarkersStay) {
    const int32_t bullet = AddAt(BulletType::Orb, 927.5f, 300);
    const int32_t inside = AddAt(BulletType::Orb, 928.5f, 300);
    const int32_t beyond = AddAt(BulletType::Orb, 929.5f, 300);
    const int32_t zigzag = AddAt(BulletType::ZigZag, 2000, 300);
    pool->Update();
    EXPECT_EQ(pool->e.shotType[bullet], BulletType::Orb);
    EXPECT_EQ(pool->e.shotType[inside], BulletType::Orb);
    EXPECT_EQ(pool->e.shotType[beyond], kFree);
    EXPECT_EQ(pool->e.shotType[zigzag], BulletType::ZigZag);
}

// While paused, the update changes animDelay to 6 but leaves the position at its spawn point even
// at speed 5.
TEST_F(EnemyShot2Test, NothingMovesWhilePaused) {
    const int32_t i = AddAt(BulletType::Orb, 300, 300, 0.0f, 5.0f);
    runState = kRunPaused;
    pool->Update();
    EXPECT_EQ(pool->e.animDelay[i], 6);
    EXPECT_FLOAT_EQ(pool->e.worldX[i], WorldX(300));
}

// The streak starts at scale 0, so Draw issues nothing and drawCount does not change. One update
// at speed 8 grows it to 8/34, and then it draws once.
TEST_F(EnemyShot2Test, AStreakAtScaleZeroIsNotDrawn) {
    texttest::DrawProbe probe;
    probe.GiveSlot(17, 512, 512);
    AddAt(BulletType::Streak, 300, 300, 0.0f, 8.0f);
    const int32_t before = drawCount;
    pool->Draw(probe.Sprite());
    EXPECT_TRUE(probe.Log().empty());
    EXPECT_EQ(drawCount, before);
    pool->Update(); // grows by speed / 34
    pool->Draw(probe.Sprite());
    EXPECT_EQ(probe.Log().size(), 1u);
}

// The upright pellet's shadow is drawn first, offset right by 64 on stage 1, 16 on stage 6 and 8
// on stages 7 and 13. Stage 4 draws the bullet alone. The shadow is 0.4 times the 8-pixel cell
// wide and tinted 0x55000000.
TEST_F(EnemyShot2Test, GroundShadowsLieAlongTheViewByStage) {
    texttest::DrawProbe probe;
    probe.GiveSlot(3, 64, 64);
    struct Case {
        int32_t stage;
        int draws;
        float offset;
    } cases[] = {{1, 2, 64.0f}, {6, 2, 16.0f}, {7, 2, 8.0f}, {13, 2, 8.0f}, {4, 1, 0.0f}};
    for (const Case& c : cases) {
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        probe.Clear();
        stageId = c.stage;
        AddAt(BulletType::Pellet, 300, 300, 1.57079637f); // drawn upright
        pool->Draw(probe.Sprite());
        ASSERT_EQ(static_cast<int>(probe.Log().size()), c.draws) << "stage " << c.stage;
        // The last logged draw is the bullet itself, and it stays on its screen x of 300.
        const platform::Vec2 bullet = texttest::DrawProbe::Centre(probe.Log().back());
        EXPECT_NEAR(bullet.x, 300.0f, 0.01f);
        if (c.draws == 2) {
            const auto& shadow = probe.Log().front();
            EXPECT_NEAR(texttest::DrawProbe::Centre(shadow).x, 300.0f + c.offset, 0.01f)
                << "stage " << c.stage;
            EXPECT_NEAR(texttest::DrawProbe::Size(shadow).x, 8.0f * 0.4f, 0.01f);
            EXPECT_EQ(shadow.firstQuad.color, 0x55000000u);
        }
    }
}

// The box the partners report sits at raw (300,300), and the object's half-size is 10, so an Orb
// at screen 305 touches it. Rows give the stage and the object's kind and max hp, then whether the
// Orb is freed, the damage passed on (negative means no hit reported) and the spark kind, -1
// meaning none.
TEST_F(EnemyShot2Test, LargeObjectsTakeBulletsOrSwallowThemByKind) {
    auto* sparks = CreateTask<Efect2>(0.5f);
    partners.boxCount = 1;
    partners.boxX = 300.0f;
    partners.boxY = 300.0f;
    struct Case {
        int32_t stage, objectKind;
        float maxHp;
        bool removed;
        float damage; // < 0: no damage dealt
        int32_t sparkKind;
    } cases[] = {
        {6, 620, 100.0f, true, 64.0f, 2},    {6, 650, 100.0f, true, 1.0f, 2},
        {6, 622, 100.0f, true, -1.0f, -1},   {6, 620, 99999.0f, true, -1.0f, -1},
        {6, 700, 100.0f, false, -1.0f, -1},  {10, 720, 100.0f, true, -1.0f, 7},
        {10, 620, 100.0f, false, -1.0f, -1}, {10, 612, 100.0f, true, -1.0f, 7},
        {7, 612, 100.0f, true, 64.0f, 2},    {13, 651, 100.0f, true, -1.0f, 7},
        {1, 620, 100.0f, false, -1.0f, -1},
    };
    // Each case starts with no EnemyM tasks, an empty spark pool, no recorded hits and no shots,
    // and then creates one object.
    for (const Case& c : cases) {
        KillTasksOfGroup(pool, TaskGroup::EnemyM);
        sparks->ResetPool();
        partners.objectHits.clear();
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        stageId = c.stage;
        auto* object = CreateTask<EnemyM>(0.5f);
        object->kind = c.objectKind;
        object->maxHp = c.maxHp;
        object->hitHalfW = object->hitHalfH = 10.0f;
        const int32_t i = AddAt(BulletType::Orb, 305, 300);
        pool->Update();
        const std::string what = std::to_string(c.stage) + "/" + std::to_string(c.objectKind);
        EXPECT_EQ(pool->e.shotType[i] == kFree, c.removed) << what;
        if (c.damage < 0.0f) {
            EXPECT_TRUE(partners.objectHits.empty()) << what;
        } else {
            ASSERT_EQ(partners.objectHits.size(), 1u) << what;
            EXPECT_EQ(partners.objectHits[0].shotCode, BulletType::Orb) << what;
            EXPECT_EQ(partners.objectHits[0].damage, c.damage) << what;
        }
        EXPECT_EQ(sparks->usedCount(), c.sparkKind < 0 ? 0 : 1) << what;
        if (c.sparkKind >= 0 && sparks->usedCount() > 0) {
            EXPECT_EQ(sparks->e.kind[0], c.sparkKind) << what;
        }
    }
}

// The timer argument 17 goes to link as the owners, and the whole part of scale 42.9 becomes the
// timer 42. The bullet survives five updates, settles and hits in the sixth, and reports the skips
// as 42 then 17.
TEST_F(EnemyShot2Test, ATurncoatBulletHitsEnemiesOnceSettledButNeverItsOwn) {
    CreateTask<EnemyH>(0.6f);
    partners.enemyHAnswer = 6;
    // Its owners go in the timer; its timer is the scale's whole part.
    const int32_t i = AddAt(BulletType::Turncoat, 300, 300, 0.0f, 1.0f, 17, 42.9f);
    EXPECT_EQ(pool->e.link[i], 17);
    EXPECT_EQ(pool->e.timer[i], 42);
    for (int n = 1; n <= 5; ++n) {
        pool->Update();
        EXPECT_EQ(pool->e.shotType[i], BulletType::Turncoat) << n;
    }
    EXPECT_TRUE(partners.enemyHSkips.empty());
    pool->Update(); // settles in its sixth update
    EXPECT_EQ(pool->e.shotType[i], kFree);
    EXPECT_EQ(partners.enemyHSkips, (std::vector<int32_t>{42, 17}));
}

// Above the ship (y 300) a SquareTurn takes mode 51 and turns by -1.57075, below it (y 700) it
// takes mode 50 and +1.57075, and the mirror form swaps the two. The hidden form stays in mode 2
// and neither turns nor plays sound 28.
TEST_F(EnemyShot2Test, SquareTurnersTurnWhenTheShipIsBesideThem) {
    // Screen angles at view angle 0 are world angles: the ship straight below is +pi/2.
    struct Case {
        int32_t type;
        float sx, sy;
        int32_t mode;
        float turn;
    } cases[] = {
        {BulletType::SquareTurn, 400, 300, 51, -1.57075f},
        {BulletType::SquareTurn, 400, 700, 50, 1.57075f},
        {BulletType::SquareTurnMirror, 400, 300, 50, 1.57075f},
        {BulletType::SquareTurnMirror, 400, 700, 51, -1.57075f},
        {BulletType::HiddenSquareTurn, 300, 300, 2, 0.0f},
    };
    for (const Case& c : cases) {
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        const int32_t i = AddAt(c.type, c.sx, c.sy, 0.0f, 1.0f);
        const float before = pool->e.drawAngle[i];
        const int soundsBefore = Played(28);
        pool->Update();
        EXPECT_EQ(pool->e.mode[i], c.mode) << c.type << " at " << c.sy;
        EXPECT_FLOAT_EQ(pool->e.drawAngle[i] - before, c.turn) << c.type << " at " << c.sy;
        EXPECT_EQ(Played(28) - soundsBefore, c.mode == 2 ? 0 : 1);
        if (c.mode != 2) {
            // The speed rises from the 1.0 it was added with to 1.05 in the same update as the
            // turn.
            EXPECT_FLOAT_EQ(pool->e.speed[i], 1.05f) << "accelerates from the turning frame on";
        }
    }
}

// Difficulty code 29 gives 4 legs, 2 gives 5 and 28 gives 6. Legs are counted both by plays of
// sound 28 and by the final param. The loop runs while mode is 2, capped at 2000 updates.
TEST_F(EnemyShot2Test, AZigZagTakesMoreLegsOnHarderDifficulties) {
    struct Case {
        int32_t difficultyCode, legs;
    } cases[] = {{29, 4}, {2, 5}, {28, 6}};
    for (const Case& c : cases) {
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        difficulty = c.difficultyCode;
        const int32_t i = AddAt(BulletType::ZigZag, 400, 300, 0.0f, 1.0f);
        int stops = Played(28);
        int n = 0;
        while (pool->e.mode[i] == 2 && n < 2000) {
            pool->Update();
            ++n;
            // Keep it on the screen: only its legs matter here.
            pool->e.worldX[i] = WorldX(400);
            pool->e.worldY[i] = WorldY(300);
        }
        EXPECT_EQ(Played(28) - stops, c.legs) << c.difficultyCode;
        EXPECT_EQ(pool->e.param[i], c.legs) << c.difficultyCode;
    }
}

// Over 64 updates the streak fades in to mode 1 without consuming a single random draw. Once faded
// in, a first draw of 5 out of 10 spawns one puff in the Efect1 pool, and the update makes at
// least two draws.
TEST_F(EnemyShot2Test, AStreakDrawsForAPuffOnlyAfterItsFadeIn) {
    auto* puffs = CreateTask<Efect1>(0.5f);
    const int32_t i = AddAt(BulletType::Streak, 300, 300, 0.0f, 0.0f);
    const uint64_t quiet = GameRandCount();
    for (int n = 0; n < 64; ++n) { // 4 a frame up to 255
        pool->Update();
    }
    EXPECT_EQ(pool->e.mode[i], 1);
    EXPECT_EQ(GameRandCount(), quiet) << "no draws while fading in";
    // Find a seed whose first draw gives 5: a puff, sized by the second draw.
    uint32_t seed = 1;
    for (;; ++seed) {
        GameSrand(seed);
        if (GameRand() % 10 == 5) {
            break;
        }
    }
    GameSrand(seed);
    const uint64_t before = GameRandCount();
    pool->Update();
    EXPECT_GE(GameRandCount() - before, 2u);
    EXPECT_EQ(puffs->usedCount(), 1);
}

// The part of kind 10003 at (300,300) with angle 0.25 carries the glow 176 px out along
// 0.25+1.5754. The glow's draw angle matches the part's. When it fires, it adds five Homing
// bullets at scale 1.5.
TEST_F(EnemyShot2Test, AFanGlowRidesItsBossPartAndFiresFive) {
    auto* part = CreateTask<Boss>(0.5f);
    part->kind = 10003;
    part->angle = 0.25f;
    part->worldX = WorldX(300);
    part->worldY = WorldY(300);
    const int32_t i = AddAt(BulletType::GlowFan, 100, 100, 0.0f, 0.0f, 0, 1.0f, 10003);
    pool->Update();
    // The long arm: 176 px out along the part's angle + 1.5754.
    EXPECT_FLOAT_EQ(pool->e.drawAngle[i], 0.25f);
    EXPECT_NEAR(pool->e.worldX[i], WorldX(300) + 176.0f * std::cos(0.25f + 1.5754f), 1e-3);
    EXPECT_NEAR(pool->e.worldY[i], WorldY(300) + 176.0f * std::sin(0.25f + 1.5754f), 1e-3);
    int n = 1;
    while (pool->e.shotType[i] == BulletType::GlowFan && n < 30) {
        if (pool->e.scaleX[i] >= 3.0f) {
            GameSrand(4242);
        }
        pool->Update();
        ++n;
    }
    GameSrand(4242);
    const int32_t r = GameRand() % 3;
    std::vector<float> angles;
    for (int32_t k = 0; k < pool->usedCount(); ++k) {
        if (pool->e.shotType[k] == BulletType::Homing) {
            angles.push_back(std::atan2(pool->e.velY[k], pool->e.velX[k]));
            EXPECT_FLOAT_EQ(pool->e.scaleX[k], 1.5f);
        }
    }
    ASSERT_EQ(angles.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // Five bearings at 0.25 plus (55+20k+10r-10) degrees. For example, with r = 0 and k = 0
        // that is 45 degrees, and with r = 2 and k = 4 it is 145 degrees.
        const float want = 0.25f + static_cast<float>(55 + 20 * k + 10 * r - 10) * kDeg;
        EXPECT_NEAR(angles[k], std::atan2(std::sin(want), std::cos(want)), 1e-5) << k;
    }
}

// With no part of its kind, the seeker glow's arm starts from its own place, so it moves 176 to
// the right in every update.
TEST_F(EnemyShot2Test, ASeekerGlowWithoutItsBossPartMovesItsArmLengthEveryFrame) {
    const int32_t i = AddAt(BulletType::GlowSeeker, 300, 300, 0.0f, 0.0f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[i], WorldX(300) + 176.0f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[i], WorldX(300) + 352.0f);
}

// The glow is carried to 176 right of the part and fires in its 20th update with sound 23. It
// leaves one Seeker at speed 8, which adds a trail in the same pass and another in the next.
TEST_F(EnemyShot2Test, ASeekerGlowShrinksAndFiresASeekerThatLeavesATrail) {
    auto* part = CreateTask<Boss>(0.5f);
    part->kind = 10003;
    part->worldX = WorldX(300);
    part->worldY = WorldY(300);
    const int32_t i = AddAt(BulletType::GlowSeeker, 100, 100, 0.0f, 0.0f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[i], WorldX(300) + 176.0f) << "at the end of the part's arm";
    EXPECT_FLOAT_EQ(pool->e.worldY[i], WorldY(300));
    int n = 1;
    while (pool->e.shotType[i] == BulletType::GlowSeeker && n < 40) {
        pool->Update();
        ++n;
    }
    EXPECT_EQ(n, 20); // 10 down to 0.5 by halves, then it fires
    EXPECT_EQ(Played(23), 1);
    int seekers = 0;
    for (int32_t k = 0; k < pool->usedCount(); ++k) {
        if (pool->e.shotType[k] == BulletType::Seeker) {
            ++seekers;
            EXPECT_FLOAT_EQ(pool->e.speed[k], 8.0f);
        }
    }
    ASSERT_EQ(seekers, 1);
    // Added above the glow, the seeker moved in the same pass and left its first trail.
    auto trails = [&] {
        int count = 0;
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            count += pool->e.shotType[k] == BulletType::Trail ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(trails(), 1);
    pool->Update();
    EXPECT_EQ(trails(), 2);
}

// Rows give stage, ground cell and the expected shadowState for the pellet and the settling
// bullet. Stage 3 over cell 63 gives 64 and over cell 5 gives 1, stage 9 over cell 0 gives 0, and
// the other rows give 1. The blue pellet always reads 1.
TEST_F(EnemyShot2Test, ShadowsHideOverTheGroundsThatHaveNone) {
    auto* stage = CreateTask<FixedGroundStage>(0.2f);
    struct Case {
        int32_t stage, cell, shadow;
    } cases[] = {{3, 63, 64}, {3, 5, 1}, {9, 0, 0}, {9, 4, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        for (int32_t k = 0; k < pool->usedCount(); ++k) {
            pool->RemoveShot(k);
        }
        stageId = c.stage;
        stage->cell = c.cell;
        const int32_t pellet = AddAt(BulletType::Pellet, 300, 300);
        const int32_t settling = AddAt(BulletType::Settling, 320, 300);
        const int32_t blue = AddAt(BulletType::PelletBlue, 340, 300);
        pool->Update();
        EXPECT_EQ(pool->e.shadowState[pellet], c.shadow) << c.stage << "/" << c.cell;
        EXPECT_EQ(pool->e.shadowState[settling], c.shadow) << c.stage << "/" << c.cell;
        EXPECT_EQ(pool->e.shadowState[blue], 1) << "the ground is looked at for types 0 and 3 only";
    }
}

} // namespace

} // namespace EnemyShot2Test_file
