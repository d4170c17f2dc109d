// The EnemyL entries that ride on bosses: flames, armour parts and lights, each following a stand-in
// boss record of group 7 found by kind or serial.
#include <cmath>

#include "enemies/l/EnemyLTargetsFixture.h"
#include "bosses/Boss.h"
#include "effects/Efect4.h"
#include "player/Player.h"

namespace targetstest {
namespace EnemyLBossPartsTest_file {
namespace {

// Fixture that adds a Boss task of group 7 and then places parts in the pool, each naming its
// owner by a boss kind (10000 and up) or by a boss serial (7001, 7002), so a test can check what a
// part takes from its boss after one step.
class BossPartsTest : public TargetsTest {
  protected:
    // The boss sits at camera + (100, -50) with scale 1.5, state 2, hit layer 75 and 500 hp; the
    // tests then change single fields to set up each case, and serial 7000 is the default.
    Boss* MakeBoss(int32_t kind, int32_t serial = 7000) {
        Boss* b = CreateTask<Boss>(0.6f);
        b->kind = kind;
        b->serial = serial;
        b->worldX = cameraX + 100.0f;
        b->worldY = cameraY - 50.0f;
        b->angle = 0.0f;
        b->alpha = 255;
        b->hp = b->maxHp = 500.0f;
        b->state = 2;
        b->speed = 2.5f;
        b->hitLayer = 75;
        b->scaleX = b->scaleY = 1.5f;
        return b;
    }
    // A part at offset (ox, oy) from its boss; the boss passes its kind (or serial) as the owner.
    int32_t Part(int32_t kind, float ox, float oy, int32_t owner, int32_t param = 9999) {
        // Each part takes the current serial and then advances it, so neighbouring parts get
        // serials one apart; the light's starting frame depends on the serial's parity.
        const int32_t s = objectSerial;
        objectSerial += 1;
        // The offset goes in as the entry's position; the flame setup keeps it as its aim offset.
        return pool->AddEntry(kind, ox, oy, 0.0f, s, owner, param);
    }
};

// Difficulty 2 is set before any part is added, because the armour's score and item values are
// taken at setup.
TEST_F(BossPartsTest, SetUpsOfTheParts) {
    difficulty = 2;
    const int32_t flame = Part(3000, 40.0f, 48.0f, 10004);
    // The last argument, 17, becomes the armour's partner.
    const int32_t armour = Part(3002, 184.0f, -420.0f, 10005, 17);
    const int32_t light = Part(3010, -44.0f, 0.0f, 7001);
    auto& e = pool->e;
    EXPECT_EQ(e.aimOffsetX[flame], 40.0f);
    EXPECT_EQ(e.aimOffsetY[flame], 48.0f);
    EXPECT_EQ(e.state[flame], 63);
    EXPECT_EQ(e.hitLayer[flame], 77);
    EXPECT_EQ(e.hp[flame], 8888.0f);
    EXPECT_EQ(e.alpha[flame], 0);
    EXPECT_EQ(e.textureSlot[flame], 21);
    EXPECT_EQ(e.scaleX[flame], 0.5f);
    EXPECT_EQ(e.state[armour], 2);
    EXPECT_EQ(e.lockCount[armour], 11);
    EXPECT_EQ(e.partner[armour], 17);
    EXPECT_EQ(e.textureSlot[armour], 15);
    EXPECT_EQ(e.srcLeft[armour], 256.0f);
    EXPECT_EQ(e.srcTop[armour], 448.0f);
    EXPECT_EQ(e.scoreValue[armour], 6000) << "NORMAL scales the rewards";
    EXPECT_EQ(e.itemValue[armour], 1200);
    EXPECT_EQ(e.state[light], 45);
    EXPECT_EQ(e.hitLayer[light], 75);
    EXPECT_EQ(e.scaleY[light], 0.7f);
    // An even serial gives frame 96 and an odd one gives 100, and the base frame keeps that start.
    EXPECT_EQ(e.frame[light], 96 + 4 * (e.serial[light] % 2));
    EXPECT_EQ(e.baseFrame[light], e.frame[light]);
    const int32_t other = Part(3010, 44.0f, 0.0f, 7001);
    EXPECT_EQ(e.frame[other], 96 + 4 * (e.serial[other] % 2));
    EXPECT_NE(e.frame[other], e.frame[light]) << "neighbouring serials alternate";
}

// One step of a flame under each boss and stage; the table holds the expected scale, speed, alpha
// and angle turn after that step. On stage 2 under kind 10003 at boss speed 10, the flame ends at
// scale (1.35, 2.85) with speed 1.5.
TEST_F(BossPartsTest, FlamesTakeTheBossScalePlacementAndThenTheirStagesChanges) {
    const struct {
        int32_t stage, bossKind;
        float bossSpeed;
        float angle; // the boss's
        float scaleX, scaleY, speed;
        int32_t alpha;
        float turn; // added to the boss's angle
    } cases[] = {
        {4, 10005, 2.5f, 0.0f, 1.5f, 1.5f, 0.0f, 127, 3.1415f},
        {4, 10005, 2.5f, 1.57079637f, 1.5f, 1.5f, 0.0f, 127, 3.1415f},
        {2, 10003, 10.0f, 0.0f, 1.35f, 2.85f, 1.5f, 85, 0.0f},
        {2, 10001, 2.5f, 0.0f, 1.5f, 1.5f, 0.0f, 85, 0.0f},
        {2, 10001, 10.0f, 1.57079637f, 1.5f, 3.0f, 1.5f, 85, 0.0f},
        {3, 10004, 2.5f, 1.57079637f, 0.5f, 0.5f, 0.0f, 85, 0.0f},
        {1, 10000, 2.5f, 0.0f, 1.5f, 1.5f, 0.0f, 85, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        SCOPED_TRACE(c.angle);
        pool->ResetPool();
        // Old bosses are removed so the search by kind can only find the boss made in this case.
        KillTasksOfGroup(pool, TaskGroup::Boss);
        stageId = c.stage;
        Boss* boss = MakeBoss(c.bossKind);
        boss->speed = c.bossSpeed;
        boss->angle = c.angle;
        const int32_t f = Part(3000, 40.0f, 48.0f, c.bossKind);
        Step(f);
        auto& e = pool->e;
        EXPECT_FLOAT_EQ(e.scaleX[f], c.scaleX);
        EXPECT_FLOAT_EQ(e.scaleY[f], c.scaleY);
        EXPECT_FLOAT_EQ(e.speed[f], c.speed);
        EXPECT_EQ(e.alpha[f], c.alpha);
        EXPECT_FLOAT_EQ(e.angle[f], c.angle + c.turn);
        // Placed with the boss's own scale (1.5), before the stage's changes.
        const float ox = 40.0f * 1.5f, oy = 48.0f * 1.5f;
        const bool turned = c.angle != 0.0f;
        EXPECT_NEAR(e.worldX[f], boss->worldX + (turned ? -oy : ox), 1e-3f);
        EXPECT_NEAR(e.worldY[f], boss->worldY + (turned ? ox : oy), 1e-3f);
        EXPECT_EQ(e.kind[f], 3000);
    }
}

// The flame leaves when the boss is missing, in state 45 or below zero hp. At exactly zero it
// stays. In each case its flicker frame is still drawn on that same step.
TEST_F(BossPartsTest, FlamesLeaveWithTheirBossAndFlickerInThatFrameToo) {
    const struct {
        const char* what;
        bool boss;
        int32_t state;
        float hp;
        bool stays;
    } cases[] = {{"in play", true, 2, 10.0f, true},
                 {"removed", true, 45, 10.0f, false},
                 {"dying", true, 2, -1.0f, false},
                 {"at zero", true, 2, 0.0f, true},
                 {"missing", false, 2, 10.0f, false}};
    stageId = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pool->ResetPool();
        KillTasksOfGroup(pool, TaskGroup::Boss);
        if (c.boss) {
            Boss* b = MakeBoss(10005);
            b->state = c.state;
            b->hp = c.hp;
        }
        const int32_t f = Part(3005, 0.0f, -256.0f, 10005);
        // An animTick of 2 makes this step the one that flickers.
        pool->e.animTick[f] = 2;
        // The first draw of seed 31 feeds the flicker: r % 3 = 2 gives frame 2 and srcLeft 128.
        const std::vector<int32_t> r = Draws(31, 1);
        Step(f);
        EXPECT_EQ(pool->e.kind[f] == 3005, c.stays);
        if (!c.stays) {
            EXPECT_EQ(pool->e.alpha[f], 0);
        }
        EXPECT_EQ(pool->e.frame[f], r[0] % 3);
        EXPECT_EQ(pool->e.srcLeft[f], 64.0f * static_cast<float>(r[0] % 3));
        EXPECT_EQ(pool->e.srcTop[f], 128.0f);
        EXPECT_EQ(pool->e.srcBottom[f], 256.0f);
    }
}

// The ship sits at the view anchor, where the flame's box is set, with a working shield of 100.
// Only the boss's hit layer changes between the two steps.
TEST_F(BossPartsTest, StageFourFlamesBurnTheShipWhileTheBossCanBeHit) {
    const int32_t loadout[20] = {};
    Player* ship = CreateTask<Player>(0.3f, 0, loadout);
    ship->state = 2;
    ship->screenX = viewAnchorX;
    ship->screenY = viewAnchorY;
    ship->hitHalfW = ship->hitHalfH = 4.0f;
    ship->shieldWorking = 1;
    ship->shield = 100.0f;
    playerHitState = 2;
    playerDockState = 2;
    stageId = 4;
    Boss* boss = MakeBoss(10005);
    boss->worldX = cameraX;
    boss->worldY = cameraY;
    const int32_t f = Part(3005, 0.0f, 0.0f, 10005);
    pool->e.boxX[f] = viewAnchorX; // where the pool's projection puts it, on the ship
    pool->e.boxY[f] = viewAnchorY;
    Step(f);
    EXPECT_EQ(ship->shield, 100.0f) << "hit layer 75: no contact";
    // At layer 76 the same step costs the shield 16, taking it from 100 to 84.
    boss->hitLayer = 76;
    Step(f);
    EXPECT_EQ(ship->shield, 84.0f);
}

// Armour takes its offset times 1.5 with no rotation, the boss angle plus 3.1415, and the boss's
// layer. It only rolls for its burst once the boss's hp is below -50.
TEST_F(BossPartsTest, ArmourRidesUnturnedAndBurstsAtRandomOnceTheBossIsDone) {
    stageId = 4;
    Boss* boss = MakeBoss(10005);
    boss->angle = 1.57079637f;
    boss->hitLayer = 76;
    const int32_t a = Part(3002, 184.0f, -420.0f, 10005, 5);
    Step(a);
    auto& e = pool->e;
    // 184 × 1.5 = 276 is added to the boss x, even though the boss is turned by pi/2.
    EXPECT_EQ(e.worldX[a], 184.0f * 1.5f + boss->worldX) << "no rotation";
    EXPECT_EQ(e.worldY[a], -420.0f * 1.5f + boss->worldY);
    EXPECT_EQ(e.angle[a], boss->angle + 3.1415f);
    EXPECT_EQ(e.hitLayer[a], 76);
    EXPECT_EQ(e.alpha[a], 255);

    boss->hp = -40.0f;
    EXPECT_EQ(DrawsMadeBy([&] { Step(a, 5); }), 0u) << "above -50 nothing is drawn";
    EXPECT_EQ(e.kind[a], 3002);

    boss->hp = -60.0f;
    // A first draw whose % 10 is anything but 7 leaves the armour in place.
    GameSrand(SeedWhere(1, [](const std::vector<int32_t>& r) { return r[0] % 10 != 7; }));
    Step(a);
    EXPECT_EQ(e.kind[a], 3002);

    // On screen, the burst: after the 7, y's number and then x's.
    e.spriteX[a] = 400.0f;
    e.spriteY[a] = 300.0f;
    KillTasksOfGroup(pool, TaskGroup::Explosion);
    h.Audio().ClearCalls();
    // A 7 makes it burst, with sound 9 and an explosion of scale 2. The next draws set the
    // explosion's speeds: r % 80 = 25 gives 2.5 - 2 = 0.5.
    const uint32_t seed = SeedWhere(3, [](const std::vector<int32_t>& r) { return r[0] % 10 == 7; });
    const std::vector<int32_t> r = Draws(seed, 3);
    Step(a);
    EXPECT_EQ(e.kind[a], kDeadEntryKind);
    EXPECT_EQ(Played(9), 1);
    const std::vector<Explosion*> all = Explosions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->scaleX, 2.0f);
    EXPECT_EQ(all[0]->velocityY, static_cast<float>(r[1] % 80) / 10.0f - 2.0f);
    EXPECT_EQ(all[0]->velocityX, static_cast<float>(r[2] % 80) / 10.0f - 2.0f);
}

// An owner of 12345 matches no boss, so the armour dies on its first step. It only makes an
// explosion when its sprite lies on screen at x 400, not at x -40.
TEST_F(BossPartsTest, ArmourWithoutItsBossBurstsOnlyNearTheScreen) {
    const struct {
        float spriteX;
        int explosions;
    } cases[] = {{400.0f, 1}, {-40.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spriteX);
        pool->ResetPool();
        KillTasksOfGroup(pool, TaskGroup::Explosion);
        const int32_t a = Part(3002, 0.0f, 0.0f, 12345);
        pool->e.spriteX[a] = c.spriteX;
        pool->e.spriteY[a] = 300.0f;
        Step(a);
        EXPECT_EQ(pool->e.kind[a], kDeadEntryKind);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), c.explosions);
    }
}

// Destroying armour whose partner is 9999 leaves it in state 45 and still kind 3002. With animTick
// 4, one step draws the frame first and then the smoke roll, and on a 5 it adds a kind 11 puff.
TEST_F(BossPartsTest, BrokenArmourFlickersAndSmokesInItsOrder) {
    auto* smoke = CreateTask<Efect4>(0.6f);
    ASSERT_NE(smoke, nullptr);
    MakeBoss(10005);
    const int32_t a = Part(3002, 0.0f, 0.0f, 10005, 9999);
    pool->DestroyEntry(EntryIndex(a), 256.0f);
    ASSERT_EQ(pool->e.state[a], 45);
    ASSERT_EQ(pool->e.kind[a], 3002) << "partner 9999 stays broken";
    pool->e.animTick[a] = 4;
    const int32_t before = smoke->usedCount();
    // frame, smoke test (5), scale, y, x
    const uint32_t seed = SeedWhere(2, [](const std::vector<int32_t>& r) { return r[1] % 10 == 5; });
    const std::vector<int32_t> r = Draws(seed, 5);
    Step(a);
    EXPECT_EQ(pool->e.frame[a], r[0] % 3);
    // The frame picks a 64-wide cell from 320: frame 1 gives 384..448.
    EXPECT_EQ(pool->e.srcLeft[a], static_cast<float>(320 + 64 * (r[0] % 3)));
    EXPECT_EQ(pool->e.srcRight[a], static_cast<float>(384 + 64 * (r[0] % 3)));
    ASSERT_EQ(smoke->usedCount(), before + 1);
    // The new puff takes the first unused smoke index, which is the count before the step.
    const int32_t s = before;
    EXPECT_EQ(smoke->e.kind[s], 11);
    EXPECT_EQ(smoke->e.worldY[s], pool->e.worldY[a] - 16.0f + static_cast<float>(r[3] % 32));
    EXPECT_EQ(smoke->e.worldX[s], pool->e.worldX[a] - 16.0f + static_cast<float>(r[4] % 32));
}

// The decoy has the same kind but a different serial, so only serial 7002 moves the light.
TEST_F(BossPartsTest, LightsFollowTheirBossBySerialAndLeaveAnImmuneOne) {
    Boss* decoy = MakeBoss(2000, 7001); // the same kind on another segment
    Boss* boss = MakeBoss(2000, 7002);
    boss->worldX = cameraX - 300.0f;
    boss->angle = 1.57079637f;
    boss->scaleX = 0.8f;
    boss->scaleY = 0.6f;
    boss->alpha = 201;
    boss->hitLayer = 76;
    const int32_t l = Part(3010, -44.0f, 0.0f, 7002);
    Step(l);
    auto& e = pool->e;
    // Both light scales take the boss's scaleX of 0.8. The offset -44 × 0.8 = -35.2, turned by
    // pi/2, lands on y.
    EXPECT_EQ(e.scaleX[l], 0.8f);
    EXPECT_FLOAT_EQ(e.scaleY[l], 0.8f);
    EXPECT_NEAR(e.worldX[l], boss->worldX, 1e-3f);
    EXPECT_NEAR(e.worldY[l], boss->worldY - 44.0f * 0.8f, 1e-3f);
    EXPECT_EQ(e.alpha[l], 100);
    EXPECT_EQ(e.angle[l], boss->angle);
    EXPECT_EQ(e.hitLayer[l], 75) << "a light in state 45 keeps its layer";
    (void)decoy;

    // The glow steps every nine frames, in the frame of removal as well.
    e.animTick[l] = 8;
    const int32_t frame = e.frame[l];
    // An immune boss removes the light, but with animTick 8 the glow still steps: frame 17 would
    // give src (32, 32).
    boss->maxHp = Boss::kImmune;
    Step(l);
    EXPECT_EQ(e.kind[l], kDeadEntryKind);
    EXPECT_EQ(e.frame[l], frame + 1);
    EXPECT_EQ(e.srcLeft[l], static_cast<float>(((frame + 1) % 16) * 32));
    EXPECT_EQ(e.srcTop[l], static_cast<float>(((frame + 1) / 16) * 32));

    // Serial 9876 matches no boss, so this light dies at once.
    const int32_t lost = Part(3010, 44.0f, 0.0f, 9876);
    Step(lost);
    EXPECT_EQ(e.kind[lost], kDeadEntryKind);
}

// Each armour's partner is the index of the flame added just before it, and the count covers only
// live armour. Destroying one of them takes it out at once and drops the count from 6 to 5, unlike
// partner 9999, which stays as broken armour.
TEST_F(BossPartsTest, FortressRidersCountTheArmourStillOn) {
    stageId = 4;
    MakeBoss(10005);
    for (float x : {88.0f, 0.0f, -88.0f}) {
        Part(3005, x, -224.0f, 10005);
    }
    const float pairs[6][2] = {{184, -480},  {272, -480},  {384, -270},
                               {-184, -480}, {-272, -480}, {-384, -270}};
    int32_t armour = -1;
    for (const auto& p : pairs) {
        const int32_t f = Part(3000, p[0], p[1], 10005);
        armour = Part(3002, p[0], p[1] + 60.0f, 10005, f);
        EXPECT_EQ(pool->e.partner[armour], f);
    }
    EXPECT_EQ(pool->CountLiveKind3002(), 6);
    pool->DestroyEntry(EntryIndex(armour), 256.0f);
    EXPECT_EQ(pool->CountLiveKind3002(), 5);
    EXPECT_EQ(pool->e.kind[armour], kDeadEntryKind) << "a rider with a partner goes at once";
}

} // namespace
} // namespace EnemyLBossPartsTest_file
} // namespace targetstest

