// The second stage's boss: its sixteen objects, the entry, the ring formation, the core's movement
// modes, the wreckage and the end of the fight.
#include <cmath>
#include <map>

#include "BossFixture.h"
#include "bosses/Boss1.h"
#include "effects/Shadow.h"
#include "harness/DigestCoverage.h"

namespace Boss1Test_file {

namespace {

using namespace boss_test;

// Tests drive Boss1 objects one Update at a time on top of BossFixture's arena and recording
// links.
class Boss1Test : public BossFixture {
  protected:
    // A core already in the fight, 300 px ahead of the ship (on the screen at (400, 212)).
    Boss1* Core(float speed = 5.0f) {
        Boss1* core = CreateBoss<Boss1>(0.655f, Boss1::kCore, cameraX, cameraY - 300.0f, 1);
        // In play, at full scale and opacity, the core moves as it would after its entry, with
        // none of the entry's frames run.
        core->state = Boss::kInPlay;
        core->scaleX = core->scaleY = 1.0f;
        core->alpha = 255;
        core->speed = speed;
        return core;
    }
    static Boss1* Find(int32_t kind) { return BossOfKind<Boss1>(kind); }
    static int32_t CountKind(int32_t kind) { return CountBossesOfKind(kind); }
    // Returns the frames the core's entry took; the tests treat 0 as a failed entry.
    int RunEntry() { return RunBossEntry(Boss1::kCore); }
};

TEST_F(Boss1Test, SpawnMakesSixteenObjectsInUpdateOrder) {
    Shadow* shadows = CreateTask<Shadow>(0.5f);
    // The spawn takes serials 100 to 115, one per object.
    objectSerial = 100;
    Boss1::Spawn();
    EXPECT_EQ(objectSerial, 116);
    // Core first, then pods, side cannons, missile arms, base ring, turret disc, cover.
    const int32_t listOrder[] = {10002, 1020, 1021, 1022, 1023, 1010, 1011, 1012,
                                 1013,  1000, 1001, 1002, 1003, 1005, 1006, 9999};
    const int32_t serials[] = {100, 111, 112, 113, 114, 103, 104, 105,
                               106, 107, 108, 109, 110, 101, 102, 115};
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 16);
    for (int32_t n = 0; n < 16; ++n) {
        const Boss1* b = Nth<Boss1>(TaskGroup::Boss, n);
        EXPECT_EQ(b->kind, listOrder[n]) << n;
        EXPECT_EQ(b->serial, serials[n]) << n;
        EXPECT_EQ(b->state, Boss::kEntering) << n;
        EXPECT_EQ(b->alpha, 0) << n;
    }
    // Two spawn positions, read before any update moves the parts onto the ring.
    EXPECT_EQ(Find(1012)->worldY, 60.0f);
    EXPECT_EQ(Find(1001)->worldX, 368.0f);
    // Sixteen objects less the cover and the disc leaves 14 shadows.
    EXPECT_EQ(shadows->usedCount(), 14)
        << "every object but the cover and the turret disc stands on the ground";
}

TEST_F(Boss1Test, ConstructionValuesOnHard) {
    // Code 28 gives the core 1000 hp; see CoreHitPointsByDifficulty.
    difficulty = 28;
    // The game generator and the reference generator share a seed, so the disc's random first
    // count can be predicted.
    GameSrand(77u);
    ReferenceRand ref(77u);
    struct Case {
        int32_t kind;
        int32_t boxes;
        float half, speed, hp;
        float left, top, right, bottom;
        int32_t slot;
        float scale, place, shadow;
        int32_t pattern, timer, award, item;
    };
    // The mount angles are close to pi, pi/2, 3pi/2 and 0, a quarter turn apart; the four cannons
    // share pattern 25 and have their first counts staggered by 60 frames.
    const Case cases[] = {
        {10002, 1, 60, 5.0f, 1000, 0, 0, 0, 0, 13, 1.5f, 0.0f, 0.0f, 0, 0, 15000, 15000},
        {9999, 0, 0, 5.0f, 800, 0, 0, 128, 128, 13, 1.5f, 0.0f, 2.0f, 0, 0, 150000, 1500},
        {1005, 1, 0, 1.5f, 320, 0, 256, 256, 512, 15, 0.5f, 0.0f, 0.0f, 0, 0, 150000, 1500},
        {1000, 5, 16, 1.5f, 150, 96, 256, 256, 320, 13, 0.5f, 3.1415f, 0.0f, 0, 0, 3750, 3000},
        {1001, 5, 16, 1.5f, 200, 96, 256, 256, 320, 13, 0.5f, 1.57075f, 0.0f, 0, 0, 3750, 3000},
        {1002, 5, 16, 1.5f, 250, 96, 256, 256, 320, 13, 0.5f, 4.71225f, 0.0f, 0, 0, 3750, 3000},
        {1003, 5, 16, 1.5f, 320, 96, 256, 256, 320, 13, 0.5f, 0.0f, 0.0f, 0, 0, 3750, 3000},
        {1010, 2, 16, 1.5f, 50, 0, 256, 96, 320, 13, 0.5f, 3.1415f, 0.0f, 25, 60, 2250, 1500},
        {1011, 2, 16, 1.5f, 100, 0, 256, 96, 320, 13, 0.5f, 1.57075f, 0.0f, 25, 120, 2250, 1500},
        {1012, 2, 16, 1.5f, 150, 0, 256, 96, 320, 13, 0.5f, 4.71225f, 0.0f, 25, 180, 2250, 1500},
        {1013, 2, 16, 1.5f, 200, 0, 256, 96, 320, 13, 0.5f, 0.0f, 0.0f, 25, 240, 2250, 1500},
        {1020, 0, 0, 1.5f, 50, 0, 0, 128, 128, 15, 0.5f, 3.1415f, 0.0f, 0, 0, 150000, 1500},
        {1023, 0, 0, 1.5f, 200, 0, 0, 128, 128, 15, 0.5f, 0.0f, 0.0f, 0, 0, 150000, 1500},
    };
    for (const Case& c : cases) {
        const Boss1* b = CreateBoss<Boss1>(0.655f, c.kind, cameraX, cameraY, 5);
        EXPECT_EQ(b->hitBoxCount, c.boxes) << c.kind;
        EXPECT_EQ(b->hitHalfW, c.half) << c.kind;
        EXPECT_EQ(b->hitHalfH, c.half) << c.kind;
        EXPECT_EQ(b->speed, c.speed) << c.kind;
        EXPECT_EQ(b->hp, c.hp) << c.kind;
        EXPECT_EQ(b->maxHp, c.hp) << c.kind;
        EXPECT_EQ(b->srcLeft, c.left) << c.kind;
        EXPECT_EQ(b->srcTop, c.top) << c.kind;
        EXPECT_EQ(b->srcRight, c.right) << c.kind;
        EXPECT_EQ(b->srcBottom, c.bottom) << c.kind;
        EXPECT_EQ(b->textureSlot, c.slot) << c.kind;
        EXPECT_EQ(b->scaleX, c.scale) << c.kind;
        EXPECT_EQ(b->mountAngle, c.place) << c.kind;
        EXPECT_EQ(b->shadowMode, c.shadow) << c.kind;
        EXPECT_EQ(b->attackPattern, c.pattern) << c.kind;
        EXPECT_EQ(b->actionTimer, c.timer) << c.kind;
        EXPECT_EQ(b->scoreAward, c.award) << c.kind;
        EXPECT_EQ(b->itemValue, c.item) << c.kind;
        EXPECT_EQ(b->frame, 0) << c.kind;
    }
    EXPECT_EQ(Find(10002)->moveMode, Boss1::kPatrol);
    // The turret disc alone draws at construction: its first count.
    const Boss1* disc = CreateBoss<Boss1>(0.655f, Boss1::kTurretDisc, cameraX, cameraY, 6);
    // The disc's count is the first draw reduced modulo 100.
    EXPECT_EQ(disc->actionTimer, ref.Next() % 100);
    EXPECT_EQ(disc->attackPattern, Boss1::kPatternFan);
    EXPECT_EQ(disc->shadowMode, 2.0f);
    EXPECT_EQ(disc->srcLeft, 256.0f);
}

TEST_F(Boss1Test, CoreHitPointsByDifficulty) {
    // The codes do not rise with the hp: 29 and 5 both give 800, 2 gives 900, 28 gives 1000.
    const std::pair<int32_t, float> cases[] = {{29, 800.0f}, {2, 900.0f}, {28, 1000.0f}, {5, 800.0f}};
    for (const auto& [code, hp] : cases) {
        difficulty = code;
        EXPECT_EQ(CreateBoss<Boss1>(0.655f, Boss1::kCore, cameraX, cameraY, 1)->hp, hp) << code;
    }
}

TEST_F(Boss1Test, TheEntryShrinksTheCoreIntoPlaceAndNothingCanBeHit) {
    // With the camera at (320, 700), the objects enter at fixed spots in view.
    cameraX = 320.0f;
    cameraY = 700.0f;
    Boss1::Spawn();
    UpdateAllTasks();
    const Boss1* core = Find(Boss1::kCore);
    EXPECT_EQ(core->state, Boss::kEntryGlow);
    // After one update the core has dropped to y 91 and is almost invisible.
    EXPECT_EQ(core->worldY, 91.0f);
    EXPECT_EQ(core->alpha, 4);
    for (int32_t n = 0; n < 16; ++n) {
        const Boss1* b = Nth<Boss1>(TaskGroup::Boss, n);
        EXPECT_EQ(b->state, Boss::kEntryGlow) << b->kind << " copies the core's entry";
        // A test over the whole 800 x 768 screen still finds no box during the entry.
        EXPECT_EQ(HitTestBossBoxes(b, 0, 0.0f, 800.0f, 0.0f, 768.0f), -1) << b->kind;
    }
    const int frames = RunEntry();
    EXPECT_GE(frames, 99);
    EXPECT_LE(frames, 101);
    core = Find(Boss1::kCore);
    EXPECT_EQ(core->scaleX, 1.0f);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    EXPECT_EQ(core->moveMode, Boss1::kPatrol) << "no movement mode runs during the entry";
    EXPECT_EQ(core->counter2, 0);
    // The core comes out of the entry at y 96 and then climbs 5 px a frame; with frames = 100 it
    // ends at 96 - 505 = -409.
    EXPECT_FLOAT_EQ(core->worldY, 96.0f - 5.0f * static_cast<float>(frames + 1));
}

// After the entry, every part sits on the ring at its place plus the ring's turn, at its radius.
TEST_F(Boss1Test, ThePartsFollowTheCoreOnTheTurningRing) {
    cameraX = 320.0f;
    cameraY = 700.0f;
    Boss1::Spawn();
    ASSERT_GT(RunEntry(), 0);
    for (int frame = 0; frame < 30; ++frame) {
        UpdateAllTasks();
        const Boss1* core = Find(Boss1::kCore);
        struct Part {
            int32_t kind;
            float radius, firstBox;
        };
        // Arms sit 128 px from the core, cannons 248 and pods 96; firstBox is the distance of an
        // arm's or cannon's first outer box.
        const Part parts[] = {{1000, 128, 72},  {1002, 128, 72}, {1011, 248, 228},
                              {1013, 248, 228}, {1021, 96, 0},   {1022, 96, 0}};
        for (const Part& p : parts) {
            const Boss1* b = Find(p.kind);
            // A part with mount angle pi and a core angle of 0 sits at core x + 128 for an arm,
            // because the offset is subtracted.
            const float a = core->mountAngle + b->mountAngle;
            EXPECT_FLOAT_EQ(b->angle, a) << p.kind;
            EXPECT_FLOAT_EQ(b->worldX, core->worldX - std::cos(a) * p.radius) << p.kind;
            EXPECT_FLOAT_EQ(b->worldY, core->worldY - std::sin(a) * p.radius) << p.kind;
            if (b->hitBoxCount > 1) {
                // Box 1 lies 32 px further out than firstBox along the same line, so a cannon's
                // box 1 is 260 px from the core.
                EXPECT_FLOAT_EQ(b->boxWorldX[1], core->worldX - std::cos(a) * (p.firstBox + 32.0f)) << p.kind;
            }
            EXPECT_EQ(b->counter2, core->counter2) << p.kind;
            EXPECT_EQ(b->state, core->state) << p.kind;
            EXPECT_EQ(b->speed, core->speed) << p.kind;
        }
        // The ring, the disc and the cover stay centred on the core and do not follow the turning
        // ring.
        for (int32_t kind : {Boss1::kBaseRing, Boss1::kTurretDisc, Boss1::kCover}) {
            const Boss1* b = Find(kind);
            EXPECT_EQ(b->worldX, core->worldX) << kind;
            EXPECT_EQ(b->worldY, core->worldY) << kind;
        }
        EXPECT_EQ(core->boxWorldY[0], core->worldY);
    }
    // The ring turns 0.02 a frame while the core moves fast; the base ring and the disc spin back.
    const Boss1* core = Find(Boss1::kCore);
    const float before = core->mountAngle;
    const float ringBefore = Find(Boss1::kBaseRing)->angle, discBefore = Find(Boss1::kTurretDisc)->angle;
    UpdateAllTasks();
    // In one frame the ring adds 0.02 to its angle, the base ring takes away 0.01 and the disc
    // takes away 0.02.
    EXPECT_FLOAT_EQ(Find(Boss1::kCore)->mountAngle, before + 0.02f);
    EXPECT_FLOAT_EQ(Find(Boss1::kBaseRing)->angle, ringBefore - 0.01f);
    EXPECT_FLOAT_EQ(Find(Boss1::kTurretDisc)->angle, discBefore - 0.02f);
}

TEST_F(Boss1Test, TheRingHoldsWhileACannonChargesAndTheCoreIsSlow) {
    struct Case {
        float speed;
        int32_t cannonCount;
        float start;
        float after;
    };
    // The ring holds only if the core's speed is at most 1.5 and some cannon's count is below 30.
    // The turn wraps to exactly 0: 6.27 + 0.02 passes 2pi (about 6.2832), while 6.262 + 0.02 =
    // 6.282 stays under it.
    const Case cases[] = {
        {1.5f, 29, 1.0f, 1.0f},     // held
        {1.5f, 30, 1.0f, 1.02f},    // no cannon below 30
        {1.6f, 29, 1.0f, 1.02f},    // the core moves too fast to hold it
        {5.0f, 240, 6.27f, 0.0f},   // turns past a full turn: back to 0
        {5.0f, 240, 6.262f, 6.282f} // just under the wrap
    };
    for (const Case& c : cases) {
        // A fresh arena for each case, so only this core and this cannon exist.
        InitTaskArena();
        Boss1* core = Core(c.speed);
        core->moveMode = -1; // no movement mode: only the ring
        core->mountAngle = c.start;
        Boss1* cannon = CreateBoss<Boss1>(0.6551f, 1012, cameraX, cameraY, 2);
        cannon->actionTimer = c.cannonCount;
        cannon->speed = 9.0f; // its own count does not run in this test
        core->Update();
        EXPECT_FLOAT_EQ(core->mountAngle, c.after) << c.speed << " " << c.cannonCount << " " << c.start;
    }
}

// One patrol step at each stretch of the patrol: sideways, slowing, speeding up, back to the start.
TEST_F(Boss1Test, PatrolStepsByItsCounter) {
    struct Case {
        int32_t counter2;
        float speed;
        float dx, speedAfter;
        int32_t counterAfter;
    };
    // Counters 0 to 98 step x by +1, 99 to 298 by -1 and 299 upward by +1 again; from 399 the
    // speed drops 0.05 a frame, from 699 it rises 0.1, and 999 wraps the counter to 0. A speed of
    // 0 stays 0.
    const Case cases[] = {
        {0, 5.0f, 1.0f, 5.0f, 1},      {98, 5.0f, 1.0f, 5.0f, 99},   {99, 5.0f, -1.0f, 5.0f, 100},
        {298, 5.0f, -1.0f, 5.0f, 299}, {299, 5.0f, 1.0f, 5.0f, 300}, {399, 5.0f, 0.0f, 4.95f, 400},
        {698, 2.0f, 0.0f, 1.95f, 699}, {699, 2.0f, 0.0f, 2.1f, 700}, {998, 5.9f, 0.0f, 6.0f, 999},
        {999, 5.0f, 0.0f, 5.0f, 0},    {500, 0.0f, 0.0f, 0.0f, 501},
    };
    for (const Case& c : cases) {
        InitTaskArena();
        AddStandIn(TaskGroup::EnemyShot2);
        Boss1* core = Core(c.speed);
        core->counter2 = c.counter2;
        core->angle = -1.5707964f; // already facing the ship: it does not turn
        const float x = core->worldX, y = core->worldY;
        bossFrame = 0;
        core->Update();
        EXPECT_FLOAT_EQ(core->worldX, x + c.dx) << c.counter2;
        EXPECT_NEAR(core->speed, c.speedAfter, 1e-5f) << c.counter2;
        // The core climbs by the speed as it is after this step's change; at counter 399 it climbs
        // 4.95.
        EXPECT_FLOAT_EQ(core->worldY, y - core->speed) << c.counter2;
        EXPECT_EQ(core->counter2, c.counterAfter) << c.counter2;
        EXPECT_EQ(core->moveMode, Boss1::kPatrol) << c.counter2;
    }
}

TEST_F(Boss1Test, PatrolTurnsSlowlyTowardTheShipsBearing) {
    struct Case {
        float angle, after;
    };
    // The bearing of the core as seen from the ship is -pi/2 (it is straight ahead).
    const Case cases[] = {{0.0f, -0.01f},
                          {-3.0f, -2.99f},
                          {-1.5707964f + 0.049f, -1.5707964f + 0.049f},
                          {-1.5707964f - 0.049f, -1.5707964f - 0.049f},
                          {-1.5707964f + 0.06f, -1.5707964f + 0.05f}};
    for (const Case& c : cases) {
        InitTaskArena();
        Boss1* core = Core();
        core->counter2 = 450; // the slow-down: the core keeps its x
        core->angle = c.angle;
        core->Update();
        EXPECT_FLOAT_EQ(core->angle, c.after) << c.angle;
    }
}

TEST_F(Boss1Test, FarFromTheShipThePatrolBrakesThenPicksApproachOrPatrol) {
    Boss1* core = Core(0.1f);
    // More than 1000 px ahead of the ship, the patrol gives way to braking.
    core->worldY = cameraY - 1001.0f;
    core->counter2 = 10;
    core->Update();
    EXPECT_EQ(core->moveMode, Boss1::kBrake);
    EXPECT_EQ(core->counter2, 11) << "the patrol step still ran in that frame";
    core->Update();
    // Braking takes 0.075 a frame: 0.1 becomes 0.025, and one step later the speed is below zero.
    EXPECT_NEAR(core->speed, 0.025f, 1e-6f);
    core->Update();
    EXPECT_LT(core->speed, 0.0f);
    // With the speed spent, one draw picks the mode: odd approaches, even patrols.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        core->moveMode = Boss1::kBrake;
        core->speed = 0.0f;
        core->counter2 = 33;
        GameSrand(seed);
        ReferenceRand ref(seed);
        const int32_t r = ref.Next();
        // Exactly one random draw is made when the mode is chosen, and counter2 starts over at 0.
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 1u);
        EXPECT_EQ(core->moveMode, r % 2 == 1 ? Boss1::kApproach : Boss1::kPatrol) << seed;
        EXPECT_EQ(core->counter2, 0);
    }
}

TEST_F(Boss1Test, ApproachClosesInAndStopsAt256Pixels) {
    Boss1* core = Core(1.0f);
    core->moveMode = Boss1::kApproach;
    core->worldX = cameraX + 300.0f;
    core->worldY = cameraY + 400.0f;
    core->Update();
    // Approach adds 0.05 to the speed and moves against the offset from the ship. The offset here
    // is (300, 400), 500 long, so the unit step is (0.6, 0.8) times 1.05.
    EXPECT_FLOAT_EQ(core->speed, 1.05f);
    EXPECT_FLOAT_EQ(core->worldX, cameraX + 300.0f - 0.6f * 1.05f);
    EXPECT_FLOAT_EQ(core->worldY, cameraY + 400.0f - 0.8f * 1.05f);
    EXPECT_EQ(core->counter2, 1);
    core->worldX = cameraX + 256.0f;
    core->worldY = cameraY;
    core->Update();
    // At 256 px from the ship the approach switches to braking without moving that frame.
    EXPECT_EQ(core->moveMode, Boss1::kBrake);
    EXPECT_EQ(core->worldX, cameraX + 256.0f) << "it comes no closer";
    // Over 600 steps it brakes even far away.
    core->moveMode = Boss1::kApproach;
    core->worldX = cameraX + 900.0f;
    core->counter2 = 600;
    core->Update();
    EXPECT_EQ(core->moveMode, Boss1::kBrake);
    core->moveMode = Boss1::kApproach;
    core->speed = 4.5f;
    core->Update();
    EXPECT_EQ(core->speed, 4.5f) << "its approach speed tops out at 4.5";
}

TEST_F(Boss1Test, ADestroyedArmOrCannonStaysAsWreckage) {
    AddStandIn(TaskGroup::Item);
    Score* score = AddScore(0u);
    Shadow* shadows = CreateTask<Shadow>(0.5f);
    Core(9.0f);
    struct Case {
        int32_t kind;
        float threshold;
        int32_t item;
        float left, right;
        uint32_t award;
    };
    // On these parts hp -30.5 does nothing and -31 wrecks them; an arm gives item type 2 and 2500
    // points, a cannon type 4 and 1500.
    const Case cases[] = {{1000, -31.0f, 2, 96, 256, 2500u}, {1012, -31.0f, 4, 0, 96, 1500u}};
    uint32_t total = 0;
    for (const Case& c : cases) {
        Boss1* part = CreateBoss<Boss1>(0.6551f, c.kind, cameraX, cameraY, 40 + c.kind);
        part->state = Boss::kInPlay;
        part->hp = c.threshold + 0.5f;
        part->Update();
        EXPECT_EQ(part->wrecked, 0) << "not yet at " << part->hp;
        part->hp = c.threshold;
        part->Update();
        total += c.award;
        EXPECT_EQ(part->wrecked, 1) << c.kind;
        // A wreck becomes immune: hp and maxHp take the immune value and further damage is
        // refused.
        EXPECT_EQ(part->hp, Boss::kImmune);
        EXPECT_EQ(part->maxHp, Boss::kImmune);
        EXPECT_EQ(DamageBoss(part, 5.0f), Boss::kRefused);
        ASSERT_FALSE(links.wreckItems.empty());
        EXPECT_EQ(links.wreckItems.back().type, c.item);
        EXPECT_EQ(score->score, total);
        EXPECT_EQ(part->srcLeft, c.left);
        EXPECT_EQ(part->srcRight, c.right);
        // The wreck's cell keeps the part's column and switches to the wreck rows 128 to 192.
        EXPECT_EQ(part->srcTop, 128.0f);
        EXPECT_EQ(part->srcBottom, 192.0f);
        // The wreck keeps following the core; it flickers between its two wreck cells.
        for (int f = 0; f < 60; ++f) {
            part->Update();
            EXPECT_TRUE(part->srcTop == 128.0f || part->srcTop == 192.0f);
            EXPECT_EQ(part->srcLeft, c.left);
        }
    }
    // One item for each of the two wrecks.
    EXPECT_EQ(links.items.size(), 2u);
    EXPECT_EQ(gamePhase, 13) << "a part's end is not the fight's";
    (void)shadows;
}

// The core's dying sequence takes the parts away at their thresholds; at -(maxHp / 10) - 16 the
// fight ends, and the cover goes in the same frame.
TEST_F(Boss1Test, TheFightEndsInItsOrder) {
    const std::pair<int32_t, float> difficulties[] = {{29, 800.0f}, {28, 1000.0f}};
    for (const auto& [code, maxHp] : difficulties) {
        InitTaskArena();
        difficulty = code;
        gamePhase = 13;
        cameraX = 320.0f;
        cameraY = 700.0f;
        links = RecordingLinks{};
        AddStandIn(TaskGroup::EnemyShot2);
        AddStandIn(TaskGroup::Item);
        Score* score = AddScore(0u);
        Boss1::Spawn();
        ASSERT_GT(RunEntry(), 0);
        Boss1* core = Find(Boss1::kCore);
        // A tenth of maxHp sets every threshold. With 800 hp the parts leave below -75, the ring
        // below -77 and the disc below -78, and the fight ends at -96.
        const float tenth = maxHp / 10.0f;
        // The core starts above every threshold, so all parts are present at first.
        core->hp = 12.0f - tenth;
        const std::map<int32_t, float> leaves = {{1000, 5.0f - tenth},
                                                 {1003, 5.0f - tenth},
                                                 {1010, 5.0f - tenth},
                                                 {1013, 5.0f - tenth},
                                                 {1020, 5.0f - tenth},
                                                 {1023, 5.0f - tenth},
                                                 {Boss1::kBaseRing, 3.0f - tenth},
                                                 {Boss1::kTurretDisc, 2.0f - tenth}};
        float coreHp = core->hp;
        int frames = 0;
        while (gamePhase != 30 && frames < 20000) {
            const float before = coreHp;
            links.cancels = 0;
            UpdateAllTasks();
            ++frames;
            const Boss1* c = Find(Boss1::kCore);
            if (c == nullptr) {
                break;
            }
            // Only one cancel is recorded in any frame, although sixteen objects update.
            EXPECT_EQ(links.cancels, 1) << "only the core cancels the bullets";
            coreHp = c->hp;
            for (const auto& [kind, below] : leaves) {
                const bool present = CountKind(kind) > 0;
                // A part must be gone once the core's hp was below its threshold at the start of
                // the frame; the frame in which the hp crosses it is left unchecked.
                if (before < below) {
                    EXPECT_FALSE(present) << kind << " stayed past " << below;
                } else if (coreHp >= below) {
                    EXPECT_TRUE(present) << kind << " left early, core at " << coreHp;
                }
            }
            // Every frame of the dying sequence holds these two globals at 62 and -1.
            EXPECT_EQ(playerHitState, 62);
            EXPECT_EQ(enemyFireEnabled, -1);
        }
        EXPECT_EQ(gamePhase, 30);
        EXPECT_LE(coreHp, -tenth - 15.0f);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0) << "the cover goes in the same frame as the core";
        // On hard the core is worth 15000 and otherwise 10000, paid as score and as the value of a
        // single item.
        const uint32_t award = code == 28 ? 15000u : 10000u;
        EXPECT_EQ(score->score, award);
        ASSERT_EQ(links.items.size(), 1u);
        EXPECT_EQ(links.items[0].value, static_cast<int32_t>(award));
    }
}

// Inside 5 - M/10 <= core hp < 10 - M/10 a part blows up one box per step: an arm every fifth
// frame, a cannon every second frame, and its counter runs every frame of the window.
TEST_F(Boss1Test, DyingCoreBlowsThePartsUpBoxByBox) {
    struct Case {
        int32_t kind;
        int32_t step;
    };
    // Arm 1001 has five boxes and blasts at counts 0, 5 and 10 within twelve frames; cannon 1011
    // has two boxes and blasts only at counts 0 and 2.
    for (const Case& c : {Case{1001, 5}, Case{1011, 2}}) {
        InitTaskArena();
        Boss1* core = Core(0.0f);
        core->hp = -72.0f; // EASY: the window is -75 <= hp < -70
        Boss1* part = CreateBoss<Boss1>(0.6551f, c.kind, cameraX, cameraY, 9);
        for (int32_t f = 0; f < 12; ++f) {
            const int32_t before = CountTasksOfGroup(TaskGroup::Explosion);
            const int32_t n = part->counter / c.step;
            // A box blasts when the count is a multiple of the step and the box index count / step
            // is still one of the part's boxes.
            const bool blast = part->counter % c.step == 0 && n < part->hitBoxCount;
            part->Update();
            EXPECT_EQ(part->counter, f + 1) << c.kind;
            EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion) - before, blast ? 1 : 0) << c.kind << " " << f;
            if (blast) {
                const TaskEx* e = FindTaskByGroup(TaskGroup::Explosion, before);
                // Each blast appears at the box it belongs to.
                EXPECT_FLOAT_EQ(e->worldX, part->boxWorldX[n]) << c.kind;
                EXPECT_FLOAT_EQ(e->worldY, part->boxWorldY[n]) << c.kind;
            }
        }
        // Blowing up its boxes does not remove the part.
        EXPECT_EQ(CountKind(c.kind), 1);
        core->hp = -69.9f; // outside the window the counter stands
        part->Update();
        EXPECT_EQ(part->counter, 12);
    }
}

TEST_F(Boss1Test, DestroyedExactlyAtItsThreshold) {
    struct Case {
        int32_t code;
        float hp;
        bool destroyed;
    };
    // The end is inclusive: with 800 hp the threshold is -80 - 16 = -96, and with 1000 hp it is
    // -116; 0.1 above it the fight goes on.
    const Case cases[] = {{29, -96.0f, true}, {29, -95.9f, false}, {28, -116.0f, true}, {28, -115.9f, false}};
    for (const Case& c : cases) {
        InitTaskArena();
        difficulty = c.code;
        gamePhase = 13;
        Boss1* core = Core();
        core->hp = c.hp;
        core->Update();
        EXPECT_EQ(gamePhase == 30, c.destroyed) << c.code << " " << c.hp;
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), c.destroyed ? 0 : 1);
    }
}

TEST_F(Boss1Test, TheDyingCoreIsNotTouchingTheShip) {
    TaskEx* ship = AddStandIn(TaskGroup::Player);
    // The core's spot on the screen, so its box lands on the ship.
    ship->screenX = 400.0f;
    ship->screenY = 212.0f;
    ship->hitHalfW = ship->hitHalfH = 8.0f;
    Boss1* core = Core(0.0f);
    core->moveMode = -1;
    core->Update(); // places its box on the ship
    core->Update();
    // The contact is counted on the second update, once the box has been placed on the first.
    EXPECT_EQ(links.contacts, 1);
    core->hp = -1.0f;
    core->Update(); // still in state 2 when tested; dying from here on
    EXPECT_EQ(links.contacts, 2);
    EXPECT_EQ(core->state, Boss::kDying);
    playerHitState = 2;
    core->Update();
    // With the core dying, no further contact is counted, even while playerHitState is 2.
    EXPECT_EQ(links.contacts, 2) << "state 18 is skipped by this boss's contact test";
}

TEST_F(Boss1Test, AccessorCodes) {
    Boss1* b = Core();
    b->mountAngle = 1.25f;
    b->scaleX = 0.75f;
    b->boxWorldY[0] = 33.0f;
    // Code 5 reads mountAngle, 2 reads scaleX and 1 reads the first box's y; an unknown code such
    // as 9 reads 0.
    EXPECT_EQ(b->GetParam(5, 0), 1.25f);
    EXPECT_EQ(b->GetParam(2, 0), 0.75f);
    EXPECT_EQ(b->GetParam(1, 0), 33.0f);
    EXPECT_EQ(b->GetParam(9, 3), 0.0f);
    EXPECT_EQ(b->state, Boss::kInPlay);
    // Code 6 writes its argument into state and returns 0.
    EXPECT_EQ(b->GetParam(6, 43), 0.0f);
    EXPECT_EQ(b->state, 43);
    b->SetState(2);
    EXPECT_EQ(b->state, 2);
}

TEST_F(Boss1Test, DigestCoversItsFields) {
    Boss1* b = Core();
    // Checks the digest against the fields of Boss1 and of its Boss base.
    ExpectDigestCoversFields<Boss1, Boss>(*b);
}

} // namespace

} // namespace Boss1Test_file
