/*
 * Tests the creature, turret and interceptor kinds of the H pool, from creation, where spawn spots
 * are drawn or kept and start values are taken from the shared generator, through their behaviour
 * in Update. Helpers build a flat stage, a ship at the camera, a fed core boss and hand-placed
 * positions, so that contact and distance rules can be hit exactly. Many checks replay the
 * generator with Draws and a seed and compare stored timers, scales and angles with those draws,
 * so each creation has to take its draws in the order shown. Difficulty codes 29, 2 and 28 are the
 * EASY, NORMAL and HARD of the comments below.
 */
#include "enemies/h/EnemyHCreatures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/h/EnemyHFixture.h"
#include "bosses/Boss.h"
#include "player/Player.h"
#include "stages/StageBase.h"

namespace EnemyHCreaturesTest_file {

namespace {

using namespace enemyh_test;

// A stage whose every tile answers the same value (stage 13 reads anything but 7 as open ground).
class FlatStage : public StageBase {
  public:
    int32_t TileAt(float, float) override { return tile; }
    // Left at 0, every spot reads as open ground on stage 13.
    int32_t tile = 0;
};

class EnemyHCreaturesTest : public EnemyHTestBase {
  public:
    // The ship sits exactly at the camera, on screen at the view anchor, with runState and its own
    // state at 2 and a 4 px half box.
    Player* Ship() {
        int32_t loadout[20] = {};
        Player* ship = CreateTask<Player>(0.3f, 0, loadout);
        runState = 2;
        ship->state = 2;
        ship->screenX = viewAnchorX;
        ship->screenY = viewAnchorY;
        ship->worldX = cameraX;
        ship->worldY = cameraY;
        ship->hitHalfW = ship->hitHalfH = 4.0f;
        return ship;
    }
    Boss* Core(float dx, float dy) {
        // A Boss task of kind kFedCoreKind with 100 hp, placed at (dx, dy) from the camera, serves
        // as a feeder's core.
        Boss* core = CreateTask<Boss>(0.6f);
        core->groupId = TaskGroup::Boss;
        core->kind = EnemyHCreatures::kFedCoreKind;
        core->worldX = cameraX + dx;
        core->worldY = cameraY + dy;
        core->hp = 100.0f;
        return core;
    }
    // A creature moved by hand to (dx, dy) from the camera, projected as the update would.
    void Place(int32_t i, float dx, float dy) {
        pool->e.worldX[i] = cameraX + dx;
        pool->e.worldY[i] = cameraY + dy;
        pool->e.boxX[i] = pool->e.spriteX[i] = viewAnchorX + dx;
        pool->e.boxY[i] = pool->e.spriteY[i] = viewAnchorY + dy;
    }
    // A seed whose first draw % 10 is (or is not) 5.
    static uint32_t SeedWhoseFirstTenthIs(bool five) {
        // The search starts at seed 1 and returns the first seed that matches, so every run uses
        // the same seed.
        for (uint32_t s = 1;; ++s) {
            if ((Draws(s, 1)[0] % 10 == 5) == five) {
                return s;
            }
        }
    }
};

TEST_F(EnemyHCreaturesTest, CarrierOnAFarSpotDrawsNoPositionAndBecomesACarrier) {
    // At 900 px from the camera the spot is kept, so creation draws no position: four draws go to
    // the creature's own values and three to its companion's.
    const std::vector<int32_t> r = Draws(3, 7);
    const uint64_t before = GameRandCount();
    const int32_t i = pool->AddEntry(14, cameraX + 900.0f, cameraY, 0.0f, 77, 1);
    EXPECT_EQ(GameRandCount() - before, 7u) << "four values and the companion's three";
    EXPECT_EQ(pool->e.worldX[i], cameraX + 900.0f);
    // The entry reads kind 8 afterwards. The companion, kind 5001, takes the next slot and carries
    // the serial 77 passed as AddEntry's fifth argument.
    EXPECT_EQ(pool->e.kind[i], 8);
    EXPECT_EQ(pool->e.textureSlot[i], 23);
    // Worked ranges: fire timer 200 to 299, scaleX 1.0 to 1.199, cycle 0 to 359, life 1000 to
    // 1199.
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 100 + 200);
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], static_cast<float>(1.0 + (r[1] % 200) / 1000.0));
    EXPECT_EQ(pool->e.cycle[i], r[2] % 360);
    EXPECT_EQ(pool->e.lifeTimer[i], r[3] % 200 + 1000);
    EXPECT_EQ(pool->e.kind[i + 1], 5001);
    EXPECT_EQ(pool->e.ownerId[i + 1], 77) << "the companion names the carrier's serial";
}

TEST_F(EnemyHCreaturesTest, CarrierNearTheCameraMovesIntoItsRegionXFirst) {
    // The last argument picks the region. Owner 1 takes x in 32 px steps from 16 over 100 columns
    // and y over 40 rows from 1600; owner 0 takes x over 22 columns from 800 and y over 100 rows
    // from 16.
    for (const int32_t owner : {1, 0}) {
        SCOPED_TRACE(owner);
        pool->ResetPool();
        cameraX = 1600.0f;
        cameraY = owner == 1 ? 2200.0f : 1600.0f;
        const std::vector<int32_t> r = Draws(11, 2);
        const int32_t i = pool->AddEntry(14, cameraX, cameraY, 0.0f, 0, owner);
        // The first pair is kept only if it lies 800 px away; either way the spot is in the region.
        const float x = pool->e.worldX[i];
        const float y = pool->e.worldY[i];
        EXPECT_GE(std::hypot(x - cameraX, y - cameraY), 800.0f);
        if (owner == 1) {
            EXPECT_EQ(std::fmod(x - 16.0f, 32.0f), 0.0f);
            EXPECT_GE(y, 1600.0f);
            EXPECT_LE(y, 1600.0f + 39 * 32.0f);
        } else {
            EXPECT_GE(x, 800.0f);
            EXPECT_LE(x, 800.0f + 21 * 32.0f);
        }
        // Worked: for owner 1, r[0] % 100 = 3 and r[1] % 40 = 0 give (112, 1600), about 1604 px
        // from the camera at (1600, 2200), so that first pair would be kept.
        const float firstX = owner == 1 ? (r[0] % 100) * 32 + 16 : (r[0] % 22) * 32 + 800;
        const float firstY = owner == 1 ? (r[1] % 40) * 32 + 1600 : (r[1] % 100) * 32 + 16;
        if (std::hypot(firstX - cameraX, firstY - cameraY) >= 800.0f) {
            EXPECT_EQ(x, firstX);
            EXPECT_EQ(y, firstY);
        }
    }
}

TEST_F(EnemyHCreaturesTest, CrawlerOnOpenGroundFarAwayDrawsNoPosition) {
    // On stage 13 a flat stage of open ground accepts the spot 600 px out, so only four draws
    // follow: cycle, fire timer, scale and aim angle.
    stageId = 13;
    CreateTask<FlatStage>(0.2f);
    const std::vector<int32_t> r = Draws(5, 4);
    const int32_t i = pool->AddEntry(17, cameraX + 600.0f, cameraY, 0.0f, 0, -1);
    EXPECT_EQ(pool->e.worldX[i], cameraX + 600.0f);
    EXPECT_EQ(pool->e.cycle[i], r[0] % 20);
    EXPECT_EQ(pool->e.fireTimer[i], r[1] % 150);
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], static_cast<float>(1.0 + (r[2] % 250) / 1000.0));
    // The angle is (r % 314) % 100, a whole number of radians from 0 to 99; aimOffsetX is its
    // cosine times 4.
    const float a = static_cast<float>((r[3] % 314) % 100);
    EXPECT_FLOAT_EQ(pool->e.aimOffsetX[i], std::cos(a) * 4.0f);
    EXPECT_EQ(pool->e.subState[i], 42);
    EXPECT_EQ(pool->e.moveMode[i], -1);
    EXPECT_EQ(pool->e.textureSlot[i], 26);
}

TEST_F(EnemyHCreaturesTest, CrawlerSearchIsBoundedAndAnEmptyWorldIsNotSearched) {
    // No stage: the terrain never answers 1, so the search gives up and keeps its last spot.
    std::vector<int32_t> r = Draws(9, 132);
    uint64_t before = GameRandCount();
    int32_t i = pool->AddEntry(18, cameraX, cameraY, 0.0f, 0, -1);
    EXPECT_EQ(GameRandCount() - before, 128u + 4u);
    // (the creation then wraps the spot to the copy nearest the camera)
    EXPECT_EQ(std::fmod(pool->e.worldX[i] + 8192.0f, 8192.0f), static_cast<float>(r[126] % 8192));
    EXPECT_EQ(std::fmod(pool->e.worldY[i] + 8192.0f, 8192.0f), static_cast<float>(r[127] % 8192));
    EXPECT_EQ(pool->e.cycle[i], r[128] % 20);

    // With worldWidth at 0 no search is made: creation takes only its four draws and keeps the
    // given spot.
    worldWidth = 0.0f;
    before = GameRandCount();
    i = pool->AddEntry(17, cameraX, cameraY, 0.0f, 0, -1);
    EXPECT_EQ(GameRandCount() - before, 4u);
    EXPECT_EQ(pool->e.worldX[i], cameraX);
}

TEST_F(EnemyHCreaturesTest, ReturnBandsBelongToTheUpperBand) {
    const struct {
        int32_t kind;
        float d, speed;
    } cases[] = {{17, 0.0f, 1},    {17, 1499.9f, 1}, {17, 1500.0f, 2}, {17, 2000.0f, 3}, {17, 2999.0f, 4},
                 {17, 3000.0f, 5}, {18, 1499.0f, 2}, {18, 1500.0f, 3}, {18, 3000.0f, 6}, {20, 2500.0f, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(EnemyHCreatures::ReturnSpeed(c.kind, c.d), c.speed);
    }
    // Through a frame: the boss is placed, the creature turns and takes its band's speed.
    stageId = 13;
    CreateTask<FlatStage>(0.2f);
    // gamePhase 13 turns both creatures home on the next frame: 17 becomes 19 and 18 becomes 20.
    // Each takes its band's speed, 2 for both here, with subState 5, deathMode -1 and score 1.
    gamePhase = 13;
    const int32_t i = pool->AddEntry(17, cameraX + 1500.0f, cameraY, 0.0f, 0, -1);
    const int32_t j = pool->AddEntry(18, cameraX + 1499.0f, cameraY, 0.0f, 0, -1);
    pool->Update();
    EXPECT_EQ(pool->e.kind[i], 19);
    EXPECT_EQ(pool->e.kind[j], 20);
    EXPECT_EQ(pool->e.speed[i], 2.0f);
    EXPECT_EQ(pool->e.speed[j], 2.0f);
    EXPECT_EQ(pool->e.subState[i], 5);
    EXPECT_EQ(pool->e.deathMode[i], -1);
    EXPECT_EQ(pool->e.scoreValue[i], 1);
}

TEST_F(EnemyHCreaturesTest, CrawlerClingsToTheShipAndLetsGoWhenItIsGone) {
    Ship();
    const int32_t near = pool->AddEntry(17, cameraX + 5.0f, cameraY, 0.0f, 0, -1);
    const int32_t close = pool->AddEntry(17, cameraX + 10.0f, cameraY, 0.0f, 0, -1);
    // Creation looked for a far spot, so Place puts the two creatures back 5 and 10 px from the
    // ship at the camera.
    Place(near, 5.0f, 0.0f); // the set-up looked for a far spot
    Place(close, 10.0f, 0.0f);
    pool->Update();
    EXPECT_EQ(pool->e.moveMode[near], 1);
    EXPECT_EQ(pool->e.hitLayer[near], 77);
    // Worked: the near one, 5 px off, is within 8 px and lands on the camera. The other moves 6 px
    // from 10 to 4 with velX -6, and both cling in moveMode 1 on hit layer 77.
    EXPECT_EQ(pool->e.worldX[near], cameraX) << "within 8 px it takes the camera's place";
    EXPECT_NEAR(pool->e.worldX[close], cameraX + 4.0f, 1e-3) << "steps 6 px toward the camera";
    EXPECT_NEAR(pool->e.velX[close], -6.0f, 1e-4);
    // Shaken off: the first frame without contact lets go.
    Place(close, 300.0f, 0.0f);
    pool->Update();
    EXPECT_EQ(pool->e.moveMode[close], -1);
    EXPECT_EQ(pool->e.hitLayer[close], 76);
}

// A creature that dies on the ship (its death cells play on) keeps holding on and is carried toward
// the camera; a dying feeder clings rather than going back to its core. Only a live one hurts.
TEST_F(EnemyHCreaturesTest, ADyingCreatureStillClingsButHurtsNoMore) {
    Player* ship = Ship();
    // With shieldWorking at 1 and dock state 2, a live contact takes the shield from 1000 to 998,
    // which is what tells a live creature from a dying one.
    ship->shieldWorking = 1;
    playerDockState = 2;
    // The core lies 300 px below the camera, so a feeder heading home would step down; worldY
    // staying at cameraY shows it clung instead.
    Core(0.0f, 300.0f);
    const struct {
        int32_t kind;
        bool dying;
        int32_t deathCell;
    } cases[] = {{17, true, 8},  {18, true, 24}, {19, true, 8},
                 {20, true, 24}, {17, false, 0}, {19, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.dying ? " dying" : " alive"));
        pool->ResetPool();
        ship->shield = 1000.0f;
        // The shield and hitThisFrame are reset for each row, so each row's hurt is measured on
        // its own.
        ship->hitThisFrame = -1;
        const int32_t i = pool->AddEntry(c.kind, cameraX + 10.0f, cameraY, 0.0f, 0, -1);
        auto& e = pool->e;
        e.hitHalfW[i] = e.hitHalfH[i] = 8.0f;
        e.hp[i] = e.maxHp[i] = 8.0f;
        e.subState[i] = c.kind >= 19 ? 5 : 42; // a feeder on its way back to the core
        e.speed[i] = 4.0f;
        Place(i, 10.0f, 0.0f);
        if (c.dying) {
            pool->DestroyEntry(0, 99.0f, EntryIndex(i));
            ASSERT_EQ(e.kind[i], c.kind) << "left in the pool for its death cells";
            ASSERT_EQ(e.frame[i], c.deathCell);
        }
        pool->Update();
        EXPECT_EQ(e.moveMode[i], 1) << "clinging";
        EXPECT_NEAR(e.worldX[i], cameraX + 4.0f, 1e-3) << "a 6 px step toward the camera";
        EXPECT_EQ(e.worldY[i], cameraY) << "not a step toward the core below";
        if (!c.dying) {
            EXPECT_EQ(ship->shield, 998.0f) << "a live creature hurts";
            continue;
        }
        // The loop follows a dying creature until its slot is free, capped at 60 frames, and
        // requires it to cling on every frame; the slot must free within 40.
        int frames = 1;
        while (e.kind[i] == c.kind && frames < 60) {
            EXPECT_EQ(e.moveMode[i], 1) << "frame " << frames;
            pool->Update();
            ++frames;
        }
        EXPECT_EQ(e.kind[i], kFreeEntryKind) << "removed at the last death cell";
        EXPECT_LE(frames, 40);
        EXPECT_EQ(ship->shield, 1000.0f) << "a dying creature hurts nobody";
        EXPECT_NE(ship->hitThisFrame, 1);
    }
}

TEST_F(EnemyHCreaturesTest, PulsesRunOppositeWaysForCreaturesAndTurrets) {
    const int32_t crawler = pool->AddEntry(17, cameraX + 600.0f, cameraY, 0.0f, 0, -1);
    Place(crawler, 600.0f, 0.0f);
    const int32_t turret = Put(28, 300, 0);
    // The crawler's scale falls 0.02 in the frame (scaleX 1.5 to 1.48), which takes a scaleY of
    // 1.01 under 1.0. The turret grows 0.004 (scaleY 0.5 to 0.504), which takes a scaleX of 1.248
    // over 1.25.
    pool->e.scaleX[crawler] = 1.5f; // scaleY alone decides the creature's turn
    pool->e.scaleY[crawler] = 1.01f;
    pool->e.scaleX[turret] = 1.248f;
    pool->e.scaleY[turret] = 0.5f; // scaleX alone decides the turret's
    pool->Update();
    EXPECT_EQ(pool->e.subState[crawler], 41) << "shrank below 1.0 in phase 42";
    EXPECT_NEAR(pool->e.scaleX[crawler], 1.48f, 1e-5);
    EXPECT_EQ(pool->e.subState[turret], 41) << "grew over 1.25 in phase 42";
    EXPECT_NEAR(pool->e.scaleY[turret], 0.504f, 1e-5);
}

TEST_F(EnemyHCreaturesTest, FeederCirclesFromSixtyFourPixelsAndFeedsItsCore) {
    Core(0.0f, 300.0f);
    // Speed 1 puts both feeders 64 and 64.5 px right of the core. Only the one at exactly 64 px
    // starts circling (subState 8, radius 64), so 64 itself counts as inside.
    const int32_t at64 = pool->AddEntry(19, cameraX + 64.0f, cameraY + 300.0f, 0.0f, 0, -1);
    const int32_t beyond = pool->AddEntry(19, cameraX + 64.5f, cameraY + 300.0f, 0.0f, 0, -1);
    pool->e.subState[at64] = pool->e.subState[beyond] = 5;
    pool->e.speed[at64] = pool->e.speed[beyond] = 1.0f;
    pool->Update();
    EXPECT_EQ(pool->e.subState[at64], 8);
    EXPECT_EQ(pool->e.radius[at64], 64.0f);
    EXPECT_EQ(pool->e.subState[beyond], 5) << "still spiralling in";
    // Circling keeps the radius; after 200 frames it goes in to feed.
    for (int f = 0; f < 201; ++f) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.subState[at64], 7);
    EXPECT_NEAR(std::hypot(pool->e.worldX[at64] - cameraX, pool->e.worldY[at64] - cameraY - 300.0f), 64.0f,
                1e-2);

    for (const int32_t k : {19, 20}) {
        SCOPED_TRACE(k);
        Calls().clear();
        // A feeder 4 px from its core, in subState 7 with scale 0.02, is fed in. Its slot frees
        // and exactly one feed call is logged, of type 2 for kind 19 and 4 for kind 20.
        const int32_t i = pool->AddEntry(k, cameraX + 4.0f, cameraY + 300.0f, 0.0f, 0, -1);
        pool->e.subState[i] = 7;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 0.02f;
        pool->Update();
        EXPECT_EQ(pool->e.kind[i], kFreeEntryKind);
        ASSERT_EQ(Count("feed"), 1);
        EXPECT_EQ(Named("feed")[0].type, k == 19 ? 2 : 4);
    }
}

TEST_F(EnemyHCreaturesTest, FeederDiesWithItsCoreOnItsDraw) {
    Boss* core = Core(0.0f, 300.0f);
    // With the core's hp at -1, the feeder dies when the first draw % 10 is 5: hp -1, death cell
    // 24 and hit layer 77. Otherwise it keeps its 8 hp and layer 76.
    core->hp = -1.0f;
    for (const bool five : {true, false}) {
        SCOPED_TRACE(five);
        pool->ResetPool();
        const int32_t i = pool->AddEntry(20, cameraX + 600.0f, cameraY + 300.0f, 0.0f, 0, -1);
        pool->e.subState[i] = 5;
        pool->e.hp[i] = 8.0f;
        // Seeding just before Update makes the feeder's draw the seed's first.
        GameSrand(SeedWhoseFirstTenthIs(five));
        pool->Update();
        EXPECT_EQ(pool->e.hp[i], five ? -1.0f : 8.0f);
        EXPECT_EQ(pool->e.frame[i], five ? 24 : pool->e.frame[i]);
        EXPECT_EQ(pool->e.hitLayer[i], five ? 77 : 76);
    }
}

TEST_F(EnemyHCreaturesTest, TurretSnapsAndFiresWithinItsWindowAndTurnsOtherwise) {
    Ship();
    // The snap window is under 0.05 rad. At 0.049 off, the turret snaps onto facing, goes to
    // moveMode 8 and sets a fire timer of at least 99; at 0.05 it turns 0.025 toward facing and
    // stays in moveMode 2.
    for (const float off : {0.049f, 0.05f}) {
        SCOPED_TRACE(off);
        pool->ResetPool();
        // The ship straight along the world's x axis: the sprite faces it at 6.283 - pi/2.
        const int32_t i = pool->AddEntry(28, cameraX - 300.0f, cameraY, 0.0f, 0, 0);
        // 1.5707963705062866 is pi/2 as a float, and adding 6.283, about one full turn, keeps the
        // facing positive.
        const float facing = 0.0f - 1.5707963705062866f + 6.283f;
        pool->e.angle[i] = facing + off;
        pool->Update();
        if (off < 0.05f) {
            EXPECT_NEAR(pool->e.angle[i], facing, 1e-5);
            EXPECT_EQ(pool->e.moveMode[i], 8);
            EXPECT_GE(pool->e.fireTimer[i], 99);
        } else {
            EXPECT_NEAR(pool->e.angle[i], facing + off - 0.025f, 1e-5);
            EXPECT_EQ(pool->e.moveMode[i], 2);
        }
    }
}

TEST_F(EnemyHCreaturesTest, BurstTurretFiresEverySixthFrameOfItsWait) {
    Partner(TaskGroup::EnemyShot2);
    // On HARD, a burst turret in moveMode 8 with its wait at 139 fires every sixth frame: 138, 132
    // and down to 0, which is 138 / 6 + 1 = 24 shots. The loop ends early if the turret leaves
    // moveMode 8.
    difficulty = 28;
    const int32_t i = Put(31, 300, 0);
    pool->e.moveMode[i] = 8;
    pool->e.fireTimer[i] = 139;
    std::vector<int32_t> fired;
    for (int f = 0; f < 160 && pool->e.moveMode[i] == 8; ++f) {
        Calls().clear();
        pool->Update();
        if (Count("shot") > 0) {
            fired.push_back(pool->e.fireTimer[i]);
        }
    }
    ASSERT_EQ(fired.size(), 24u);
    EXPECT_EQ(fired.front(), 138);
    EXPECT_EQ(fired[1], 132);
    EXPECT_EQ(fired.back(), 0);
}

TEST_F(EnemyHCreaturesTest, FloaterComesInFadesOutAndDriftsOntoTheShip) {
    const int32_t i = Put(32, 300, 0);
    // A lifeTimer of 10000 keeps the floater alive through the 80 frames it takes to reach full
    // scale, layer 76, three locks and full alpha.
    pool->e.lifeTimer[i] = 10000;
    for (int f = 0; f < 80; ++f) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.scaleX[i], 1.0f);
    EXPECT_EQ(pool->e.hitLayer[i], 76);
    EXPECT_EQ(pool->e.lockCount[i], 3);
    EXPECT_EQ(pool->e.alpha[i], 255);
    // Near the ship it drifts 1 px a frame onto it.
    pool->e.worldX[i] = cameraX + 31.0f;
    pool->e.worldY[i] = cameraY;
    // Placed 31 px from the camera in subState 50, one frame moves it 1 px, to 30.
    pool->e.cycle[i] = 0; // no sway sideways this frame
    pool->e.subState[i] = 50;
    pool->Update();
    EXPECT_NEAR(pool->e.worldX[i], cameraX + 30.0f, 1e-3);
    // End of life: it grows and fades, then goes and clears the bundle counter.
    pool->e.worldX[i] = cameraX + 300.0f;
    pool->e.lifeTimer[i] = 0;
    // At lifeTimer 0 it takes 64 frames to grow, fade and free its slot, and the bundle counter,
    // set to 3, must read 0 afterwards.
    pool->bundleCount() = 3;
    int frames = 0;
    while (pool->e.kind[i] == 32 && frames < 100) {
        pool->Update();
        ++frames;
    }
    EXPECT_EQ(pool->e.kind[i], kFreeEntryKind);
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(pool->bundleCount(), 0);
}

TEST_F(EnemyHCreaturesTest, MapTurretWaitsByDifficulty) {
    // A map turret whose wait has reached 0 redraws it as r % divisor: 300 on EASY, 60 on NORMAL
    // and 30 on HARD.
    const struct { int32_t difficulty, divisor; } cases[] = {{29, 300}, {2, 60}, {28, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        const int32_t i = Put(100, 300, 0);
        pool->e.fireTimer[i] = 0;
        const std::vector<int32_t> r = Draws(21, 1);
        pool->Update();
        EXPECT_EQ(pool->e.fireTimer[i], r[0] % c.divisor);
    }
}

// The gun on a drifting body reloads with r % 70 on EASY, 60 on NORMAL, 50 on HARD and 60 on any other
// code, and asks to fire each time. The draw tells each divisor from its neighbours.
TEST_F(EnemyHCreaturesTest, BodyGunReloadsByDifficulty) {
    // SeedWhere finds a seed whose first draw leaves different remainders for 50, 60 and 70 and
    // for the divisors on either side. So a timer of r % 60 cannot be mistaken for r % 59 or r %
    // 61.
    const uint32_t seed = enemy_test::SeedWhere(
        [](const std::vector<int32_t>& r) {
            for (const int32_t d : {50, 60, 70}) {
                if (r[0] % d == r[0] % (d - 1) || r[0] % d == r[0] % (d + 1)) {
                    return false;
                }
            }
            return true;
        },
        1);
    const struct { int32_t difficulty, divisor; } cases[] = {{29, 70}, {2, 60}, {28, 50}, {7, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        pool->ResetPool();
        difficulty = c.difficulty;
        const int32_t body = Put(40, 300, 0);
        const int32_t gun =
            pool->AddEntry(EnemyHCreatures::kBodyGun, cameraX + 300.0f, cameraY, 0.0f, 0, body);
        pool->e.fireTimer[gun] = 0;
        pool->e.fireRequest[gun] = 0;
        const std::vector<int32_t> r = Draws(seed, 1);
        // Step runs on the gun alone with a null third argument, so the draw it takes is the
        // seed's first.
        EnemyHCreatures::Step(*pool, gun, nullptr);
        EXPECT_EQ(pool->e.fireTimer[gun], r[0] % c.divisor);
        EXPECT_EQ(pool->e.fireRequest[gun], 1);
    }
}

} // namespace

namespace {

using namespace enemyh_test;

class EnemyHPlacedInterceptorTest : public EnemyHTestBase {};

TEST_F(EnemyHPlacedInterceptorTest, TakesItsValuesByStageAndBecomesAnInterceptor) {
    // Stage 8 gives item 1000 and layer 0. Stages 9 and 11 share speed 10.5, frame 128, score
    // 2000, item 100 and layer 5, and stage 12 matches them but tallies -1. Stage 2 gets target
    // scale 0.75 with stage 8's speed, frame and score.
    const struct {
        int32_t stage;
        float targetScale, speed;
        int32_t baseFrame, score, item, layer, tally;
    } cases[] = {{8, 1.0f, 10.0f, 120, 1500, 1000, 0, 1},
                 {9, 1.0f, 10.5f, 128, 2000, 100, 5, 1},
                 {11, 1.0f, 10.5f, 128, 2000, 100, 5, 1},
                 {12, 1.0f, 10.5f, 128, 2000, 100, 5, -1},
                 {2, 0.75f, 10.0f, 120, 1500, 100, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        pool->ResetPool();
        stageId = c.stage;
        const uint64_t before = GameRandCount();
        const int32_t i = Put(16, -64, -32, -1);
        // Creation takes no draws. Kind 16 reads as kind 1 afterwards, and every stage shares
        // frame 122, hp 80, subState 43, flame mode 14, turn divisor 300 and texture slot 23.
        EXPECT_EQ(GameRandCount() - before, 0u);
        EXPECT_EQ(pool->e.kind[i], 1);
        EXPECT_EQ(pool->e.targetScale[i], c.targetScale);
        EXPECT_EQ(pool->e.speed[i], c.speed);
        EXPECT_EQ(pool->e.maxSpeed[i], c.speed);
        EXPECT_EQ(pool->e.baseFrame[i], c.baseFrame);
        EXPECT_EQ(pool->e.frame[i], 122);
        EXPECT_EQ(pool->e.scoreValue[i], c.score);
        EXPECT_EQ(pool->e.itemValue[i], c.item);
        EXPECT_EQ(pool->e.drawLayer[i], c.layer);
        EXPECT_EQ(pool->e.tallyMode[i], c.tally);
        EXPECT_EQ(pool->e.hp[i], 80.0f);
        EXPECT_EQ(pool->e.subState[i], 43);
        EXPECT_EQ(pool->e.flameMode[i], 14);
        EXPECT_EQ(pool->e.turnDivisor[i], 300);
        EXPECT_EQ(pool->e.textureSlot[i], 23);
    }
}

} // namespace

} // namespace EnemyHCreaturesTest_file
