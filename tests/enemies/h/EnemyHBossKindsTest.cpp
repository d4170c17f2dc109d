/*
 * Checks the boss riders kept in an entry pool: each kind is added with AddEntry and advanced one
 * frame at a time by pool->Update, which finds the owning boss or part through the key passed last
 * and takes its place, scale, layer or opacity. The fixture reroutes the pool's hooks so the part
 * opacity word can be set, records every large enemy a launcher asks for, and records sounds 98,
 * 100 and 105. Bare puts a boss task near the camera, and Fresh rebuilds the whole fixture when a
 * table row needs a clean arena. Random rolls are steered with seeds from SeedWhere or read ahead
 * with Draws.
 */
#include "enemies/h/EnemyHBossKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/h/EnemyHFixture.h"
#include "audio/RecordedSounds.h"
#include "bosses/Boss.h"
#include "effects/Explosion.h"
#include "enemies/x/EnemyX.h"
#include "player/Player.h"
#include "shots/MyShot2.h"

namespace EnemyHBossKindsTest_file {

namespace {

using namespace enemyh_test;
using namespace EnemyHBossKinds;

// Records the large enemies a launcher lets go; the arena takes `room` more (-1: any number).
class LaunchPartners : public enemy_test::RecordingEnemyPartners {
  public:
    // Records each request, refused ones included, with the priority in the record's speed field,
    // the serial in `a`, the link in `b` and the size in `scale`; a room of 0 refuses, a positive
    // room counts down and a negative room never runs out.
    bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
                   float size, int32_t mode) override {
        Calls().push_back({"enemym", kind, x, y, angle, priority, serial, link, size});
        (void)mode;
        if (room == 0) {
            return false;
        }
        room -= room > 0 ? 1 : 0;
        return true;
    }
    int room = -1;
};

// The part pool's opacity word as the tests set it.
class PartHooks : public FakeEnemyHHooks {
  public:
    // Only code 2 is answered from partAlpha; every other code goes to the EnemyHHooks base.
    int32_t PartParamInt(const TaskEx* parts, int32_t index, int32_t code) override {
        return code == 2 ? partAlpha : EnemyHHooks::PartParamInt(parts, index, code);
    }
    int32_t partAlpha = 200;
};

class EnemyHBossKindsTest : public EnemyHTestBase {
  public:
    // The base SetUp comes first so the overrides are installed over a fresh pool; sound ids 98,
    // 100 and 105 are the ones the orbs and creatures are expected to play.
    void SetUp() override {
        EnemyHTestBase::SetUp();
        EnemyHHooks::SetOverride(&partHooks);
        EnemyPartners::SetOverride(&launches);
        enemyFireEnabled = 1;
        ASSERT_TRUE(sounds.Install("enemyh_boss", {98, 100, 105}));
    }
    void TearDown() override {
        // Sounds are uninstalled before the base TearDown, the reverse of SetUp.
        sounds.Uninstall();
        EnemyHTestBase::TearDown();
    }
    // A bare boss record standing in for a boss class: its kind, serial, place and the words the
    // riders read.
    Boss* Bare(int32_t kind, int32_t serial, float dx = 0.0f, float dy = 0.0f) {
        // State 2, hp 100, opacity 255 and layer 76 are the in-play values the riders copy or
        // check; tests change single fields from here.
        Boss* b = CreateTask<Boss>(0.6f);
        b->kind = kind;
        b->serial = serial;
        b->worldX = cameraX + dx;
        b->worldY = cameraY + dy;
        b->scaleX = b->scaleY = 1.0f;
        b->alpha = 255;
        b->hitLayer = 76;
        b->hp = 100.0f;
        b->state = 2;
        b->angle = 0.0f;
        b->actionTimer = 0;
        return b;
    }
    // A fresh arena and pool for the next row of a table.
    void Fresh() {
        // Runs the fixture's own TearDown and SetUp again, so the hook, partner and sound
        // overrides are reinstalled along with the arena.
        TearDown();
        SetUp();
    }
    // A slot whose kind is kFreeEntryKind is unused.
    bool Live(int32_t i) const { return pool->e.kind[i] != kFreeEntryKind; }
    int32_t Kinds(int32_t kind) const { return pool->CountKind(kind); }

    PartHooks partHooks;
    LaunchPartners launches;
    audiotest::RecordedSounds sounds;
};

// --- owners ---

struct KeyCase {
    // The kind whose owner lookup is tested.
    int32_t kind;
    int32_t ownerId;    // what the creator passes
    int32_t bossKind;   // the owner that fits
    // The serial the fitting boss carries; the miss case adds one to it and to bossKind.
    int32_t bossSerial; //
    bool goneWithoutOwner;
};

TEST_F(EnemyHBossKindsTest, EachKindFindsItsOwnerByItsKeyAndOnlySomeGoWithoutOne) {
    const KeyCase cases[] = {
        {kGuard, 10020, 10020, 1, false},
        {kRingSatellite, 10011, 10011, 1, true},
        {kWallBlock, 5, kWallCoreKind, 1, true},
        {kPlate, 777, 10015, 777, true},
        {kGunPod, 10040, 10040, 1, true},
        {kShotHatch, 10041, 10041, 1, true},
        {kSlowHatch, 10042, 10042, 1, true},
        {kRingOrb, 778, 10011, 778, false},
        {kChargedOrb, 779, kChargingCoreKind, 1, true},
        {kFlash, 10050, 10050, 1, false},
        {kPartOrb, 780, 10051, 780, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.kind);
        for (int fits = 0; fits < 2; ++fits) {
            // Each half runs in a fresh fixture so a boss from the other half cannot be found.
            Fresh();
            // A boss that fits, or one whose kind and serial both miss by one.
            Boss* b = fits == 1 ? Bare(c.bossKind, c.bossSerial, 40.0f, 30.0f)
                                : Bare(c.bossKind + 1, c.bossSerial + 1, 40.0f, 30.0f);
            b->scaleX = b->scaleY = 1.5f;
            const int32_t i = pool->AddEntry(c.kind, cameraX + 200.0f, cameraY, 0.0f, 0, c.ownerId);
            ASSERT_GE(i, 0);
            pool->Update();
            if (fits == 1) {
                EXPECT_TRUE(Live(i));
            } else {
                // Without a fitting owner, guards, ring orbs, flashes and part orbs stay; every
                // other kind here is removed in its first frame.
                EXPECT_EQ(Live(i), !c.goneWithoutOwner);
            }
        }
    }
}

TEST_F(EnemyHBossKindsTest, RidersTakeTheirOwnersScaleAndPlace) {
    Boss* b = Bare(10011, 321, 50.0f, -20.0f);
    b->scaleX = 1.5f;
    b->scaleY = 1.25f;
    const int32_t ring = pool->AddEntry(kRingSatellite, cameraX, cameraY, 0.0f, 0, 10011);
    const int32_t pod = pool->AddEntry(kGunPod, 10.0f, -8.0f, 0.0f, 0, 10011);
    pool->Update();
    // A ring satellite's scale is its boss's plus 0.5: 1.5 gives 2.0 and 1.25 gives 1.75.
    EXPECT_FLOAT_EQ(pool->e.scaleX[ring], 2.0f);
    EXPECT_FLOAT_EQ(pool->e.scaleY[ring], 1.75f);
    // A pod's stored offset (10, -8) is scaled by the boss's 1.5 and 1.25, giving (15, -10) from
    // the boss.
    EXPECT_FLOAT_EQ(pool->e.worldX[pod], b->worldX + 15.0f);
    EXPECT_FLOAT_EQ(pool->e.worldY[pod], b->worldY - 10.0f);
}

// --- the guard ---

TEST_F(EnemyHBossKindsTest, TheGuardWidensItsCircleAroundTheBossFourDegreesAFrame) {
    // The angle passed in, 90, becomes the integer cycle; each frame takes 4 degrees off it and
    // widens the radius by one, so the second frame puts the guard 1 px from the boss at 86
    // degrees.
    Boss* b = Bare(10020, 1, 100.0f, 0.0f);
    const int32_t i = pool->AddEntry(kGuard, cameraX, cameraY, 90.0f, 0, 10020);
    EXPECT_EQ(pool->e.cycle[i], 90);
    pool->Update();
    EXPECT_EQ(pool->e.worldX[i], b->worldX); // radius 0 in the first frame
    EXPECT_EQ(pool->e.lifeTimer[i], 1);
    EXPECT_EQ(pool->e.cycle[i], 86);
    EXPECT_EQ(pool->e.lockCount[i], 0); // 64 hit points, armed with 64 % 32 locks
    pool->Update();
    EXPECT_NEAR(pool->e.worldX[i], b->worldX + std::cos(86.0 * 3.1415927 / 180.0), 1e-3);
    EXPECT_NEAR(pool->e.worldY[i], b->worldY + std::sin(86.0 * 3.1415927 / 180.0), 1e-3);
}

// --- the ring satellites ---

TEST_F(EnemyHBossKindsTest, ARingSatelliteWidensTo600AndNarrowsBackToTheBoss) {
    // The radius widens by 2 a frame in mode 500, so 300 frames reach 600; the frame at 600 only
    // flips to mode 501, and 300 more frames bring it back to 0.
    Bare(10011, 1);
    const int32_t i = pool->AddEntry(kRingSatellite, cameraX, cameraY, 0.0f, 0, 10011);
    pool->e.fireTimer[i] = 100000; // no shots in this test
    for (int n = 0; n < 300; ++n) {
        pool->Update();
    }
    EXPECT_FLOAT_EQ(pool->e.radius[i], 600.0f);
    EXPECT_EQ(pool->e.moveMode[i], 500);
    pool->Update(); // at 600 it turns back
    EXPECT_FLOAT_EQ(pool->e.radius[i], 600.0f);
    EXPECT_EQ(pool->e.moveMode[i], 501);
    for (int n = 0; n < 300; ++n) {
        pool->Update();
    }
    EXPECT_FLOAT_EQ(pool->e.radius[i], 0.0f);
    pool->Update();
    EXPECT_EQ(pool->e.moveMode[i], 500);
    EXPECT_NEAR(pool->e.aimOffsetX[i], 602 * 0.002, 1e-3);
}

TEST_F(EnemyHBossKindsTest, ARingSatelliteDropsItsMineUnlessItIsRemovedInThatFrame) {
    Boss* b = Bare(10011, 1, 200.0f, 0.0f);
    const int32_t i = pool->AddEntry(kRingSatellite, cameraX + 200.0f, cameraY, 0.0f, 0, 10011);
    // A fire timer of 0 drops one mine, a pool entry of kind 209, in this frame.
    pool->e.fireTimer[i] = 0;
    pool->Update();
    EXPECT_EQ(Kinds(209), 1);
    b->hp = 0.0f; // no hit points left: the ring goes
    pool->e.fireTimer[i] = 0;
    // With the boss out of hit points the ring is removed in the same frame, before it can drop a
    // second mine.
    pool->Update();
    EXPECT_FALSE(Live(i));
    EXPECT_EQ(Kinds(209), 1);
}

// --- the wall ---

TEST_F(EnemyHBossKindsTest, TheWallStandsAs224BlocksInA15By15SquareAroundItsCore) {
    Boss* core = Bare(kWallCoreKind, 1, 0.0f, 0.0f);
    int32_t place = 0;
    // Places run from 1 to 225 row by row over a 15 × 15 square; the centre, place 113, is the
    // core and gets no block, leaving 224.
    for (int32_t j = -7; j <= 7; ++j) {
        for (int32_t i = -7; i <= 7; ++i) {
            place += 1;
            if (i == 0 && j == 0) {
                continue;
            }
            pool->AddEntry(kWallBlock, 32.0f * i, 32.0f * j, std::atan2(32.0f * j, 32.0f * i), 0, place);
        }
    }
    pool->Update();
    ASSERT_EQ(Kinds(kWallBlock), 224);
    for (int32_t n = 0; n < 224; ++n) {
        const int32_t p = pool->e.ownerId[n];
        // Turns a place back into its column and row from -7 to 7, e.g. place 1 is (-7, -7) and
        // place 114 is (1, 0).
        const int32_t col = (p - 1) % 15 - 7;
        const int32_t row = (p - 1) / 15 - 7;
        EXPECT_NEAR(pool->e.worldX[n], core->worldX + 32.0f * col, 1e-2) << p;
        EXPECT_NEAR(pool->e.worldY[n], core->worldY + 32.0f * row, 1e-2) << p;
    }
    EXPECT_EQ(pool->e.baseFrame[0], 32);   // a corner
    EXPECT_EQ(pool->e.baseFrame[1], 80);   // the top row
    // Entries fill in order from 0, so index 112 holds place 114, since place 113 was skipped.
    EXPECT_EQ(pool->e.baseFrame[112], 16); // an inner block (place 114)
}

TEST_F(EnemyHBossKindsTest, ABlocksSpeedComesFromItsDistanceBandAndItsCellFromItsPlace) {
    const struct {
        float d, speed;
    } bands[] = {{0.0f, 0.25f},   {63.9f, 0.25f},   {64.0f, 0.625f},  {95.9f, 0.625f},
                 {96.0f, 0.875f}, {224.0f, 1.875f}, {288.0f, 2.375f}, {319.9f, 2.375f}};
    for (const auto& b : bands) {
        EXPECT_EQ(WallSpeed(b.d), b.speed) << b.d;
    }
    const struct {
        int32_t place, cell;
    } cells[] = {{1, 32},   {15, 40}, {211, 64}, {225, 72}, {16, 48},  {196, 48}, {30, 56},
                 {210, 56}, {2, 80},  {14, 80},  {212, 88}, {224, 88}, {17, 16},  {114, 16}};
    for (const auto& c : cells) {
        EXPECT_EQ(WallCell(c.place), c.cell) << c.place;
    }
    const int32_t i = pool->AddEntry(kWallBlock, 64.0f, 0.0f, 0.0f, 0, 20);
    EXPECT_EQ(pool->e.speed[i], 0.625f);
    EXPECT_EQ(pool->e.maxSpeed[i], 320.0f);
    EXPECT_EQ(pool->e.frame[i], 17);
}

TEST_F(EnemyHBossKindsTest, BlockOneTellsTheCoreWhenTheWallSwellsAndShrinks) {
    Boss* core = Bare(kWallCoreKind, 1);
    // Only place 1 reports to the core; place 2 is there to show that a second block does not
    // disturb the signal.
    const int32_t first = pool->AddEntry(kWallBlock, 32.0f, 0.0f, 0.0f, 0, 1);
    pool->AddEntry(kWallBlock, 0.0f, 32.0f, 1.57f, 0, 2);
    for (int n = 1; n < 60; ++n) {
        pool->Update();
    }
    EXPECT_EQ(core->linkMode, -1);
    pool->Update(); // rest frame 60
    EXPECT_EQ(core->linkMode, 500);
    EXPECT_EQ(pool->e.moveMode[first], 8);
    pool->Update(); // frame 61: the swell starts
    EXPECT_EQ(pool->e.moveMode[first], 500);
    core->linkMode = -1;
    int frames = 0;
    // The frame caps end the loops if a mode never changes; throughout the swell the core must
    // keep the -1 set above.
    while (pool->e.moveMode[first] == 500 && frames < 2000) {
        EXPECT_EQ(core->linkMode, -1);
        pool->Update();
        frames += 1;
    }
    EXPECT_EQ(pool->e.moveMode[first], 501);
    EXPECT_EQ(core->linkMode, 501);
    EXPECT_GT(pool->e.aimOffsetY[first], 128.0f);
    while (pool->e.moveMode[first] == 501 && frames < 4000) {
        pool->Update();
        frames += 1;
    }
    EXPECT_EQ(pool->e.moveMode[first], 8);
    EXPECT_EQ(pool->e.aimOffsetY[first], 0.0f);
    EXPECT_EQ(core->linkMode, 500);
}

TEST_F(EnemyHBossKindsTest, FifteenSwellsSpeedUpAndTheSixteenthDoesNot) {
    const struct {
        int32_t difficulty;
        float factor;
    } cases[] = {{29, 1.05f}, {2, 1.15f}, {28, 1.25f}, {7, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Fresh();
        difficulty = c.difficulty;
        Bare(kWallCoreKind, 1);
        const int32_t i = pool->AddEntry(kWallBlock, 100.0f, 0.0f, 0.0f, 0, 5);
        float expected = pool->e.speed[i];
        for (int swell = 1; swell <= 16; ++swell) {
            // Forcing mode 8 with the cycle at 60 makes every Update start a swell, so each pass
            // counts one swell in lifeTimer.
            pool->e.moveMode[i] = 8;
            pool->e.cycle[i] = 60;
            pool->Update();
            ASSERT_EQ(pool->e.moveMode[i], 500);
            if (swell <= 15) {
                // The speed is multiplied for swells 1 to 15 only, by 1.05, 1.15, 1.25 or 1.0
                // according to the difficulty.
                expected *= c.factor;
            }
            EXPECT_EQ(pool->e.speed[i], expected) << swell;
            EXPECT_EQ(pool->e.lifeTimer[i], swell);
        }
        EXPECT_EQ(pool->e.maxSpeed[i], 512.0f * 0.875f);
    }
}

TEST_F(EnemyHBossKindsTest, ABlockWithoutItsCoreLeavesItsItemAndACrumblingOneAsksTheCore) {
    Partner(TaskGroup::Item);
    difficulty = 2;
    // No core exists, so the block is removed at once and leaves one item of type 100 with value
    // 600 on difficulty 2.
    const int32_t alone = pool->AddEntry(kWallBlock, cameraX, cameraY, 0.0f, 0, 5);
    pool->Update();
    EXPECT_FALSE(Live(alone));
    ASSERT_EQ(Count("item"), 1);
    EXPECT_EQ(Named("item")[0].type, 100);
    EXPECT_EQ(Named("item")[0].a, 600); // 500 on NORMAL

    const uint32_t seven =
        enemy_test::SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 15 == 7; }, 1);
    for (const int32_t flag : {1, -1}) {
        SCOPED_TRACE(flag);
        Calls().clear();
        Boss* core = Bare(kWallCoreKind, 1);
        core->hp = -1.0f;
        core->itemDropFlag = flag;
        const int32_t i = pool->AddEntry(kWallBlock, cameraX + 300.0f, cameraY, 0.0f, 0, 5);
        // A roll of 7 mod 15 makes the block crumble while the core is out of hit points; it
        // leaves an item only when the core's drop flag is 1.
        GameSrand(seven);
        pool->Update();
        EXPECT_FALSE(Live(i));
        EXPECT_EQ(Count("item"), flag == 1 ? 1 : 0);
        DeleteTask(core);
    }
}

TEST_F(EnemyHBossKindsTest, OnlyARestingBlockDestroysTheShipAndAMovingOneHurtsIt) {
    const uint32_t stays =
        enemy_test::SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 15 != 7; }, 1);
    enum Outcome { kNone, kHurt, kDestroyed };
    const struct {
        int32_t coreState;
        float coreHp;
        int32_t mode;
        Outcome outcome;
    } cases[] = {{2, 100.0f, 8, kDestroyed}, {2, 100.0f, 500, kHurt}, {2, 100.0f, 501, kHurt},
                 {42, 100.0f, 8, kNone},     {43, 100.0f, 8, kNone},  {2, -1.0f, 8, kNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coreState * 1000 + c.mode);
        Fresh();
        Player* ship = Ship();
        Boss* core = Bare(kWallCoreKind, 1);
        core->state = c.coreState;
        core->hp = c.coreHp;
        const int32_t i = pool->AddEntry(kWallBlock, 0.0f, 0.0f, 0.0f, 0, 5);
        pool->e.moveMode[i] = c.mode;
        pool->e.aimOffsetY[i] = 10.0f;
        // Puts the block's box on the view anchor, where the ship's box lies.
        pool->e.boxX[i] = viewAnchorX;
        pool->e.boxY[i] = viewAnchorY;
        GameSrand(stays);
        pool->Update();
        EXPECT_EQ(ship->state == PlayerState::Destroyed, c.outcome == kDestroyed);
        if (c.outcome != kDestroyed) {
            // A moving block costs 16 of the 1000 shield; a core in state 42 or 43, or out of hit
            // points, disarms the block.
            EXPECT_EQ(ship->shield, c.outcome == kHurt ? 1000.0f - 16.0f : 1000.0f);
        }
    }
}

// --- the launcher ---

class LauncherTest : public EnemyHBossKindsTest {
  public:
    void SetUp() override {
        EnemyHBossKindsTest::SetUp();
        // Part entry 7 is filled in as a live part in state 2 near the camera; launchers pass 7 as
        // their key.
        parts = CreateTask<EnemyX>(0.6f);
        ASSERT_NE(parts, nullptr);
        auto& p = parts->e;
        p.kind[kPart] = 1;
        p.worldX[kPart] = cameraX + 100.0f;
        p.worldY[kPart] = cameraY + 50.0f;
        p.angle[kPart] = 0.0f;
        p.scaleX[kPart] = 1.5f;
        p.scaleY[kPart] = 1.25f;
        p.state[kPart] = 2;
        p.subState[kPart] = 2;
        p.hitLayer[kPart] = 76;
    }
    static constexpr int32_t kPart = 7;
    EnemyX* parts = nullptr;
};

TEST_F(LauncherTest, ItsReleaseDelayAndSideComeFromTheAngleAndTheDifficulty) {
    const struct {
        int32_t difficulty;
        float angle;
        int32_t delay, mode;
    } cases[] = {{29, 2.9f, 100, 503}, {2, 2.9f, 90, 503}, {28, -2.9f, 80, 502}, {7, 1.0f, 0, 503}};
    for (const auto& c : cases) {
        difficulty = c.difficulty;
        const int32_t i = pool->AddEntry(kLauncher, cameraX, cameraY, c.angle, 0, kPart);
        EXPECT_EQ(pool->e.fireTimer[i], c.delay) << c.difficulty;
        EXPECT_EQ(pool->e.auxCounter[i], c.delay);
        EXPECT_EQ(pool->e.moveMode[i], c.mode);
        // Removed by hand so the next row starts with a free slot.
        pool->RemoveEntry(EntryIndex(i));
    }
}

TEST_F(LauncherTest, ItRidesItsPartAndLetsTwoEnemiesGoOnTheSignal) {
    difficulty = 2;
    partHooks.partAlpha = 180;
    const int32_t i = pool->AddEntry(kLauncher, cameraX, cameraY, 0.0f, 0, kPart);
    pool->Update();
    EXPECT_EQ(pool->e.scaleX[i], 1.5f);
    EXPECT_EQ(pool->e.scaleY[i], 1.25f);
    // The launcher sits 32 px from its part along -4.71225 rad, takes the part's scale and layer,
    // and takes its opacity from the part opacity word.
    EXPECT_NEAR(pool->e.worldX[i], cameraX + 100.0f + std::cos(-4.71225f) * 32.0f, 1e-3);
    EXPECT_NEAR(pool->e.worldY[i], cameraY + 50.0f + std::sin(-4.71225f) * 32.0f, 1e-3);
    EXPECT_FLOAT_EQ(pool->e.angle[i], 3.1415f);
    EXPECT_EQ(pool->e.alpha[i], 180);
    EXPECT_EQ(pool->e.hitLayer[i], 76);

    parts->e.subState[kPart] = kReleaseSignal;
    // At 51 with the release signal, this frame lets the first enemy go.
    pool->e.fireTimer[i] = 51;
    objectSerial = 500;
    pool->Update();
    ASSERT_EQ(Count("enemym"), 1);
    const auto first = Named("enemym")[0];
    EXPECT_EQ(first.type, 101);
    // The release takes the current object serial and advances it by one; the link is the
    // launcher's own index.
    EXPECT_EQ(first.a, 500);
    EXPECT_EQ(first.b, i);
    EXPECT_EQ(first.scale, 0.5f);
    EXPECT_FLOAT_EQ(first.speed, 0.68f); // the priority
    EXPECT_EQ(objectSerial, 501);
    for (int n = 0; n < 51; ++n) {
        pool->Update();
    }
    ASSERT_EQ(Count("enemym"), 2);
    EXPECT_EQ(Named("enemym")[1].type, 102);
    // After the second release the timer is parked at 10000 until the signal ends, then rearmed at
    // 60.
    EXPECT_EQ(pool->e.fireTimer[i], 10000);
    parts->e.subState[kPart] = 2; // the signal is over: armed again
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[i], 60);
}

TEST_F(LauncherTest, AFullArenaTakesNoSerial) {
    launches.room = 0;
    const int32_t i = pool->AddEntry(kLauncher, cameraX, cameraY, 0.0f, 0, kPart);
    parts->e.subState[kPart] = kReleaseSignal;
    pool->e.fireTimer[i] = 51;
    objectSerial = 500;
    pool->Update();
    // The refused request is still recorded, but the serial is not used up.
    EXPECT_EQ(Count("enemym"), 1);
    EXPECT_EQ(objectSerial, 500);
}

TEST_F(LauncherTest, ADyingPartTakesTheLauncherAndAPartOutsideThePoolRemovesIt) {
    const int32_t a = pool->AddEntry(kLauncher, cameraX, cameraY, 0.0f, 0, kPart);
    // Keys equal to the pool size or negative lie outside the part pool; those launchers are
    // removed like the one whose part is in state 45, each with one explosion.
    const int32_t b = pool->AddEntry(kLauncher, cameraX, cameraY, 0.0f, 0, EnemyX::kEntries);
    const int32_t c = pool->AddEntry(kLauncher, cameraX, cameraY, 0.0f, 0, -1);
    parts->e.state[kPart] = 45;
    pool->Update();
    EXPECT_FALSE(Live(a));
    EXPECT_FALSE(Live(b));
    EXPECT_FALSE(Live(c));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 3);
}

TEST_F(LauncherTest, WithoutThePartPoolOnlyTheLauncherWaitsAFrame) {
    DeleteTask(parts);
    const int32_t launcher = pool->AddEntry(kLauncher, cameraX, cameraY, 0.0f, 0, kPart);
    const int32_t after = pool->AddEntry(kWallBlock, cameraX + 64.0f, cameraY, 0.0f, 0, 5);
    Bare(kWallCoreKind, 1);
    // A marker value, so any projection of the launcher this frame would overwrite it.
    pool->e.spriteX[launcher] = -5000.0f;
    pool->Update();
    EXPECT_TRUE(Live(launcher));
    EXPECT_EQ(pool->e.spriteX[launcher], -5000.0f); // its turn ended before the projection
    // The block after the launcher still ran this frame; a cycle of 1 shows one update.
    EXPECT_EQ(pool->e.cycle[after], 1);             // the entries after it still ran
}

// --- the armour plates ---

TEST_F(EnemyHBossKindsTest, APlateKeepsItsOffsetInTheBosssTurningAndScalingFrame) {
    Boss* b = Bare(10015, 4242, 100.0f, 0.0f);
    b->angle = 1.5707963f;
    b->scaleX = b->scaleY = 2.0f;
    b->state = 5;
    b->alpha = 201;
    // The offset (-48, -240) is doubled by the boss's scale to (-96, -480) and then turned a
    // quarter.
    const int32_t i = pool->AddEntry(kPlate, -48.0f, -240.0f, 0.0f, 0, 4242);
    pool->Update();
    // (-96, -480) turned a quarter: (480, -96).
    EXPECT_NEAR(pool->e.worldX[i], b->worldX + 480.0f, 1e-2);
    EXPECT_NEAR(pool->e.worldY[i], b->worldY - 96.0f, 1e-2);
    EXPECT_EQ(pool->e.alpha[i], 100); // half the boss's while it is not in play
    EXPECT_FLOAT_EQ(pool->e.angle[i], b->angle + 1.57f);
}

TEST_F(EnemyHBossKindsTest, APlateBrightensOpensForOneHitAtHundredAndIsImmuneAgainBelowZero) {
    Partner(TaskGroup::EnemyShot2);
    Bare(10015, 4242);
    const int32_t i = pool->AddEntry(kPlate, 200.0f, 0.0f, 0.0f, 0, 4242);
    // From 150 the timer counts down; each frame above 100 the blue falls by 5 and the opacity
    // rises by 3 while the plate stays immune at 9999.
    pool->e.fireTimer[i] = 150;
    pool->e.alpha[i] = 128;
    for (int v = 149; v >= 101; --v) {
        pool->Update();
        ASSERT_EQ(pool->e.fireTimer[i], v);
        EXPECT_EQ(pool->e.colorB[i], 255 - 5 * (150 - v));
        EXPECT_EQ(pool->e.hp[i], 9999.0f);
    }
    EXPECT_EQ(pool->e.alpha[i], 255); // 128 + 3 x 49, held at 255
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[i], 100);
    // At 100 the plate opens with 1 hit point and fires one shot of type 9.
    EXPECT_EQ(pool->e.hp[i], 1.0f);
    EXPECT_EQ(Count("shot", 9), 1); // the plate's shot
    for (int v = 99; v >= 0; --v) {
        pool->Update();
        EXPECT_EQ(pool->e.hp[i], 1.0f) << v;
    }
    // r holds the draw the closing frame uses for its new timer.
    const std::vector<int32_t> r = Draws(77, 1);
    pool->Update();
    EXPECT_EQ(pool->e.hp[i], 9999.0f);
    // After 0 the plate closes: immune again, a timer of 500 to 749, and opacity and blue back at
    // 128 and 255.
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 250 + 500);
    EXPECT_EQ(pool->e.alpha[i], 128);
    EXPECT_EQ(pool->e.colorB[i], 255);
}

TEST_F(EnemyHBossKindsTest, PlatesFallOffOneInAHundredFramesOnceTheBossIsDown) {
    const uint32_t seven =
        enemy_test::SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 100 == 7; }, 1);
    const uint32_t other =
        enemy_test::SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 100 != 7; }, 1);
    for (const uint32_t seed : {seven, other}) {
        Boss* b = Bare(10015, 4242);
        b->hp = -1.0f;
        // Off the screen, so only the fall-off roll draws; a roll of 7 mod 100 takes the plate
        // off, and the slot and boss are cleared before the next seed.
        const int32_t i = pool->AddEntry(kPlate, 2000.0f, 0.0f, 0.0f, 0, 4242); // off the screen
        pool->e.fireTimer[i] = 300;
        GameSrand(seed);
        pool->Update();
        EXPECT_EQ(Live(i), seed != seven);
        pool->RemoveEntry(EntryIndex(i));
        DeleteTask(b);
    }
}

// --- the last boss's creatures ---

TEST_F(EnemyHBossKindsTest, ACreatureFiresAtFifteenOnlyWhenTheShipIsBeyond128) {
    // The timer is set to 16 so this frame lands on 15, the firing value; the ship at 200 px is
    // past 128 and gets a shot of type 38, at 100 px it does not.
    Ship();
    Partner(TaskGroup::EnemyShot2);
    for (const float dx : {200.0f, 100.0f}) {
        Calls().clear();
        const int32_t i = pool->AddEntry(kLastCreature, cameraX + dx, cameraY, 0.0f, 0, 0);
        pool->e.subState[i] = 2;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 0.75f;
        pool->e.fireTimer[i] = 16;
        pool->Update();
        EXPECT_EQ(pool->e.fireTimer[i], 15);
        EXPECT_EQ(Count("shot", 38), dx > 128.0f ? 1 : 0) << dx;
        pool->RemoveEntry(EntryIndex(i));
    }
}

TEST_F(EnemyHBossKindsTest, ACreatureFarFromTheShipVanishesAndReappearsNearItXThenY) {
    const int32_t i = pool->AddEntry(kLastCreature, cameraX + 800.5f, cameraY, 0.0f, 0, 0);
    pool->e.subState[i] = 2;
    pool->e.scaleX[i] = pool->e.scaleY[i] = 0.75f;
    pool->e.fireTimer[i] = 100;
    // r holds the vanish timer's draw and the new x and y, in that order.
    const std::vector<int32_t> r = Draws(31, 3);
    pool->Update();
    EXPECT_EQ(pool->e.subState[i], 4);
    EXPECT_EQ(sounds.Played(), std::vector<int>{105}) << "it goes with its sound";
    EXPECT_EQ(pool->e.fireTimer[i], r[0] % 15 + 30);
    int frames = 0;
    while (pool->e.subState[i] == 4 && frames < 20) {
        pool->Update();
        frames += 1;
        EXPECT_EQ(pool->e.hitLayer[i], 77);
    }
    EXPECT_EQ(frames, 8); // from 0.745 down by 0.1 to below 0
    EXPECT_EQ(pool->e.subState[i], 5);
    // It reappears within 512 px of the camera point, x from the second draw and y from the third.
    EXPECT_EQ(pool->e.worldX[i], cameraX - 512.0f + static_cast<float>(r[1] % 1024));
    EXPECT_EQ(pool->e.worldY[i], cameraY - 512.0f + static_cast<float>(r[2] % 1024));
    for (int n = 0; n < 9; ++n) {
        pool->Update();
    }
    // Nine frames in state 5, then back in play at full opacity on layer 76.
    EXPECT_EQ(pool->e.subState[i], 2);
    EXPECT_EQ(pool->e.alpha[i], 255);
    EXPECT_EQ(pool->e.hitLayer[i], 76);
}

TEST_F(EnemyHBossKindsTest, CreaturesDieOneInThirtyFramesOnceTheBossIsDestroyed) {
    // A fire switch of -1 is what lets the mod-30 roll apply; a roll of 7 removes the creature.
    enemyFireEnabled = -1;
    const uint32_t seven =
        enemy_test::SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 30 == 7; }, 1);
    const uint32_t other =
        enemy_test::SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 30 != 7; }, 1);
    for (const uint32_t seed : {seven, other}) {
        const int32_t i = pool->AddEntry(kLastCreature, cameraX + 300.0f, cameraY, 0.0f, 0, 0);
        pool->e.scaleX[i] = pool->e.scaleY[i] = 0.1f; // still drifting in: no other draw
        GameSrand(seed);
        pool->Update();
        EXPECT_EQ(Live(i), seed != seven);
        pool->RemoveEntry(EntryIndex(i));
    }
}

TEST_F(EnemyHBossKindsTest, ACreatureDrawsItsSpeedCycleTimerAndDriftInOrder) {
    const std::vector<int32_t> r = Draws(5, 4);
    const int32_t i = pool->AddEntry(kLastCreature, cameraX, cameraY, 0.0f, 0, 0);
    // Draw order: speed 6 plus up to 9.999, then cycle mod 20, then timer mod 150, then a drift
    // angle of (r mod 314) mod 100 radians times the speed.
    const float speed = static_cast<float>(6.0 + (r[0] % 10000) / 1000.0);
    EXPECT_EQ(pool->e.speed[i], speed);
    EXPECT_EQ(pool->e.cycle[i], r[1] % 20);
    EXPECT_EQ(pool->e.fireTimer[i], r[2] % 150);
    const float a = static_cast<float>((r[3] % 314) % 100);
    EXPECT_EQ(pool->e.aimOffsetX[i], std::cos(a) * speed);
    EXPECT_EQ(pool->e.aimOffsetY[i], std::sin(a) * speed);
}

// --- the pods ---

TEST_F(EnemyHBossKindsTest, APodDrawsItsCycleThenItsTimer) {
    // Seed 1 fixes the two draws, cycle first and timer second; a lock count of -9999 means the
    // pod is not armed yet.
    GameSrand(1);
    const int32_t i = pool->AddEntry(kGunPod, 0.0f, 0.0f, 0.0f, 0, 10040);
    EXPECT_EQ(pool->e.cycle[i], 1);
    EXPECT_EQ(pool->e.fireTimer[i], 17);
    EXPECT_EQ(pool->e.lockCount[i], -9999);
    EXPECT_EQ(pool->e.srcLeft[i], 256.0f);
    EXPECT_EQ(pool->e.srcBottom[i], 352.0f);
}

TEST_F(EnemyHBossKindsTest, APodIsArmedOnlyAboveOpacity200AndThenTakesShotsInTheMiddleBand) {
    const struct { int32_t kind, lockCount; } pods[] = {{kGunPod, 3}, {kShotHatch, 8}, {kSlowHatch, 8}};
    for (const auto& p : pods) {
        SCOPED_TRACE(p.kind);
        Boss* part = Bare(10040, 1);
        part->alpha = 200;
        part->scaleX = part->scaleY = 1.0f;
        const int32_t i = pool->AddEntry(p.kind, 0.0f, 0.0f, 0.0f, 0, 10040);
        pool->Update();
        // Opacity 200 is not enough; 201 arms the gun pod with 3 locks and the hatches with 8, on
        // layer 75.
        EXPECT_EQ(pool->e.lockCount[i], -9999);
        part->alpha = 201;
        pool->Update();
        EXPECT_EQ(pool->e.lockCount[i], p.lockCount);
        EXPECT_EQ(pool->e.hitLayer[i], 75);
        // The band by the part's scale; its edges keep the layer of the frame before.
        const struct {
            float scale;
            int32_t layer;
        } band[] = {{1.5f, 76}, {1.25f, 76}, {1.0f, 75}, {1.25f, 75}, {1.75f, 75}, {2.0f, 77}, {1.75f, 77}};
        for (const auto& b : band) {
            part->scaleX = part->scaleY = b.scale;
            part->hitLayer = 80; // the hatches copy the part's layer before the band
            pool->Update();
            // On the edges the hatches show the copied 80, while the gun pod keeps its own last
            // layer.
            const int32_t expect = (b.scale == 1.25f || b.scale == 1.75f) && p.kind != kGunPod ? 80 : b.layer;
            EXPECT_EQ(pool->e.hitLayer[i], expect) << b.scale;
        }
        pool->RemoveEntry(EntryIndex(i));
        DeleteTask(part);
    }
}

TEST_F(EnemyHBossKindsTest, AGunPodFiresInItsBurstOnTheDifficultysFrames) {
    const struct {
        int32_t difficulty;
        std::vector<int32_t> frames;
    } cases[] = {{2, {15, 10, 5, 0}}, {29, {11, 0}}, {28, {18, 15, 12, 9, 6, 3, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Fresh();
        difficulty = c.difficulty;
        Ship();
        Partner(TaskGroup::EnemyShot2);
        Boss* part = Bare(10040, 1, 200.0f, 0.0f);
        part->scaleX = part->scaleY = 1.5f;
        const int32_t i = pool->AddEntry(kGunPod, 0.0f, 0.0f, 0.0f, 0, 10040);
        pool->e.lockCount[i] = 3;
        pool->e.fireTimer[i] = 20;
        std::vector<int32_t> fired;
        for (int n = 0; n < 20; ++n) {
            const int before = Count("shot", 3);
            pool->Update();
            if (Count("shot", 3) == before + 2) {
                fired.push_back(pool->e.fireTimer[i]);
            }
        }
        EXPECT_EQ(fired, c.frames);
    }
}

TEST_F(EnemyHBossKindsTest, AGunPodTurnsTowardTheShipLedByItsSpeed) {
    Ship();
    forwardSpeed = 2.0f;
    Boss* part = Bare(10040, 1, 0.0f, -300.0f);
    part->scaleX = part->scaleY = 1.0f;
    const int32_t i = pool->AddEntry(kGunPod, 0.0f, 0.0f, 0.0f, 0, 10040);
    pool->e.fireTimer[i] = 100;
    pool->e.angle[i] = 1.0f;
    pool->Update();
    // The target: straight down the screen to a point 64 px ahead of the ship: 0 after the quarter.
    EXPECT_FLOAT_EQ(pool->e.angle[i], 0.99f);
    pool->e.angle[i] = 0.04f; // within 0.05 of the target: no turn
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.angle[i], 0.04f);
}

TEST_F(EnemyHBossKindsTest, HatchesFireOnlyInsideTheirWindows) {
    difficulty = 2;
    Ship();
    Partner(TaskGroup::EnemyShot2);
    const struct {
        int32_t kind, value;
        bool fires;
    } cases[] = {{kShotHatch, 150, false}, {kShotHatch, 155, true},  {kShotHatch, 175, true},
                 {kShotHatch, 180, false}, {kSlowHatch, 150, false}, {kSlowHatch, 190, true},
                 {kSlowHatch, 200, false}};
    Boss* part = Bare(10041, 1, 200.0f, 0.0f);
    part->scaleX = part->scaleY = 1.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Calls().clear();
        const int32_t i = pool->AddEntry(c.kind, 0.0f, 0.0f, 0.0f, 0, 10041);
        pool->e.lockCount[i] = 8;
        // Set one above so the frame's countdown lands on the tested value; the shot hatch's shot
        // is a pool entry of kind 201, the slow hatch's a shot of type 6.
        pool->e.fireTimer[i] = c.value + 1;
        const int32_t shotsBefore = Kinds(201);
        pool->Update();
        ASSERT_EQ(pool->e.hitLayer[i], 76);
        const bool fired = c.kind == kShotHatch ? Kinds(201) > shotsBefore : Count("shot", 6) > 0;
        EXPECT_EQ(fired, c.fires);
        pool->RemoveEntry(EntryIndex(i));
    }
}

TEST_F(EnemyHBossKindsTest, ASlowHatchStaysShutWhileItsPartMovesFast) {
    difficulty = 2;
    Ship();
    Partner(TaskGroup::EnemyShot2);
    Boss* part = Bare(10042, 1, 200.0f, 0.0f);
    part->scaleX = part->scaleY = 1.5f;
    part->speed = 3.0f;
    const int32_t i = pool->AddEntry(kSlowHatch, 0.0f, 0.0f, 0.0f, 0, 10042);
    pool->e.lockCount[i] = 8;
    pool->e.fireTimer[i] = 191;
    pool->Update();
    // At a part speed of 3.0 the timer does not count down; at 2.9 it does, and it fires at 190.
    EXPECT_EQ(pool->e.fireTimer[i], 191);
    part->speed = 2.9f;
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[i], 190);
    EXPECT_EQ(Count("shot", 6), 1);
}

TEST_F(EnemyHBossKindsTest, ABleedingPodDrawsItsBlastOnlyWhenTheBlastHasABlock) {
    const uint32_t seed =
        enemy_test::SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 5 == 1; }, 1);
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        Boss* part = Bare(10040, 1, 3000.0f, 0.0f); // off the screen: no smoke draws
        const int32_t i = pool->AddEntry(kGunPod, 0.0f, 0.0f, 0.0f, 0, 10040);
        pool->e.hp[i] = 20.0f;
        pool->e.fireTimer[i] = 100;
        std::vector<void*> taken;
        if (full) {
            // Taking every explosion-sized block makes the blast's allocation fail.
            enemy_test::TakeEveryBlock(taken, sizeof(Explosion));
        }
        const int32_t blasts = CountTasksOfGroup(TaskGroup::Explosion);
        GameSrand(seed);
        const uint64_t before = GameRandCount();
        pool->Update();
        // The roll; with a block: its four draws and the blast's own two (its turn and its row).
        EXPECT_EQ(GameRandCount() - before, full ? 1u : 7u);
        // A pod at 20 hit points loses one a frame, whether the blast comes or not.
        EXPECT_EQ(pool->e.hp[i], 19.0f);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion) - blasts, full ? 0 : 1);
        for (void* block : taken) {
            ReleaseTask(static_cast<Task*>(block));
        }
        pool->RemoveEntry(EntryIndex(i));
        DeleteTask(part);
    }
}

TEST_F(EnemyHBossKindsTest, ADestroyedPodStaysAsAWreckThatShowsItsOtherLook) {
    Boss* part = Bare(10040, 1, 200.0f, 0.0f);
    part->scaleX = part->scaleY = 1.5f;
    const int32_t i = pool->AddEntry(kGunPod, 0.0f, 0.0f, 0.0f, 0, 10040);
    // The destroyed pod stays in its slot, reset to 9999 hit points.
    pool->DestroyEntry(0, 500.0f, EntryIndex(i));
    ASSERT_TRUE(Live(i));
    EXPECT_EQ(pool->e.hp[i], 9999.0f);
    pool->Update();
    EXPECT_GE(pool->e.srcLeft[i], 384.0f);
    EXPECT_EQ(pool->e.srcTop[i], 288.0f);
}

// --- the orbs and the flash ---

TEST_F(EnemyHBossKindsTest, TheChargedOrbGrowsWithTheChargeAndLeaves31FramesAfterFullSize) {
    Boss* core = Bare(kChargingCoreKind, 1);
    const int32_t i = pool->AddEntry(kChargedOrb, cameraX, cameraY, 0.0f, 0, 0);
    core->actionTimer = 50;
    pool->Update();
    // The orb's scale follows the core's action timer: 50 gives 1.5 and 100 gives 3.0.
    EXPECT_FLOAT_EQ(pool->e.scaleX[i], 1.5f);
    EXPECT_EQ(pool->e.fireTimer[i], 50);
    EXPECT_NEAR(std::hypot(pool->e.worldX[i] - core->worldX, pool->e.worldY[i] - core->worldY), 144.0f, 1e-2);
    core->actionTimer = 100;
    pool->Update();
    EXPECT_EQ(pool->e.scaleX[i], 3.0f);
    for (int n = 1; n <= 30; ++n) {
        pool->Update();
        // At full size it waits 30 frames in state -1, counting them in cycle and playing sound
        // 100 once on the tenth, then sets off on the 31st.
        ASSERT_EQ(pool->e.subState[i], -1) << n;
        EXPECT_EQ(pool->e.cycle[i], n);
        // Its sound once, on the tenth frame at full size.
        EXPECT_EQ(sounds.Played(), n < 10 ? std::vector<int>{} : std::vector<int>{100}) << n;
    }
    pool->Update();
    EXPECT_EQ(pool->e.subState[i], 2);
    EXPECT_EQ(pool->e.cycle[i], 0);
    core->hp = -1.0f;
    DeleteTask(core); // a flying orb needs no core
    pool->Update();
    EXPECT_TRUE(Live(i));
    // The orb outlives its core, but a fire switch of -1 removes it.
    enemyFireEnabled = -1;
    pool->Update();
    EXPECT_FALSE(Live(i));
}

TEST_F(EnemyHBossKindsTest, EachOrbMovesItsOwnWay) {
    const struct {
        int32_t kind;
        float dx; // along angle 0, in one frame, at speed 6.0 and scale 2.0
    } cases[] = {{kRingOrb, 6.01f * 2.0f}, {kChargedOrb, 6.0f - 6.0f / 25.0f}, {kPartOrb, -6.01f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t i = pool->AddEntry(c.kind, cameraX + 300.0f, cameraY, 0.0f, 0, 0);
        pool->e.subState[i] = 2;
        pool->e.speed[i] = 6.0f;
        pool->e.angle[i] = 0.0f;
        pool->e.scaleX[i] = pool->e.scaleY[i] = 2.0f;
        pool->Update();
        EXPECT_NEAR(pool->e.worldX[i] - (cameraX + 300.0f), c.dx, 1e-3);
        pool->RemoveEntry(EntryIndex(i));
    }
}

TEST_F(EnemyHBossKindsTest, AnOrbOnTheShipCostsIt128EveryFrameAndFliesOn) {
    Player* ship = Ship();
    const int32_t i = pool->AddEntry(kRingOrb, cameraX, cameraY, 0.0f, 0, 0);
    pool->e.subState[i] = 2;
    pool->e.boxX[i] = viewAnchorX;
    pool->e.boxY[i] = viewAnchorY;
    pool->Update();
    EXPECT_EQ(ship->shield, 1000.0f - 128.0f);
    // Clearing the hit flag lets the orb cost another 128 in the next frame.
    ship->hitThisFrame = 0;
    pool->Update();
    EXPECT_EQ(ship->shield, 1000.0f - 256.0f);
    EXPECT_TRUE(Live(i));
}

TEST_F(EnemyHBossKindsTest, TheRingOrbGrowsOnItsBossThenSetsOffAtTheShip) {
    Boss* b = Bare(10011, 606, 100.0f, 0.0f);
    const int32_t i = pool->AddEntry(kRingOrb, cameraX, cameraY, 1.0f, 0, 606);
    int growth = 0; // 0.25 up by 0.01 to full size, as the float sums fall
    // Counts the frames with the same float steps as the growth, so rounding matches.
    for (float s = 0.25f; s < 1.0f; s += 0.01f) {
        growth += 1;
    }
    for (int n = 0; n < growth; ++n) {
        pool->Update();
        ASSERT_EQ(pool->e.subState[i], -1) << n;
        EXPECT_EQ(pool->e.worldX[i], b->worldX);
    }
    EXPECT_TRUE(sounds.Played().empty()) << "no sound while it grows";
    DeleteTask(b); // an orb whose boss is gone grows on where it is
    pool->Update();
    EXPECT_EQ(pool->e.subState[i], 2);
    EXPECT_EQ(sounds.Played(), std::vector<int>{98}) << "it sets off with its sound";
    // Setting off plays sound 98, sets the scale to 1 + spin + 0.005 and turns the orb back toward
    // the camera.
    EXPECT_EQ(pool->e.scaleX[i], 1.0f + pool->e.spin[i] + 0.005f);
    EXPECT_FLOAT_EQ(pool->e.angle[i], 3.1415927f); // back toward the camera
}

TEST_F(EnemyHBossKindsTest, TheFlashLives33UpdatesAndDetonatesTheBossMissilesInItsBox) {
    auto* shots = CreateTask<MyShot2>(0.68f);
    ASSERT_NE(shots, nullptr);
    for (int s = 0; s < 2; ++s) {
        shots->e.shotType[s] = ShotType::MissileBoss;
        shots->e.shotState[s] = ShotState::Flying;
        // Only the missile 40 px from the anchor lies in the flash's box; the one at 60 px keeps
        // flying.
        shots->e.screenX[s] = viewAnchorX + (s == 0 ? 40.0f : 60.0f);
        shots->e.screenY[s] = viewAnchorY;
        shots->e.hitHalfW[s] = shots->e.hitHalfH[s] = 2.0f;
    }
    shots->counter = 2;
    const int32_t i = pool->AddEntry(kFlash, cameraX, cameraY, 0.0f, -1, 10050);
    pool->Update();
    EXPECT_EQ(shots->e.shotState[0], ShotState::Spent);
    EXPECT_EQ(shots->e.shotState[1], ShotState::Flying);
    for (int n = 2; n <= 32; ++n) {
        pool->Update();
        ASSERT_TRUE(Live(i)) << n;
    }
    // Alive through 32 updates; the 33rd removes it.
    pool->Update();
    EXPECT_FALSE(Live(i));
}

} // namespace

} // namespace EnemyHBossKindsTest_file
