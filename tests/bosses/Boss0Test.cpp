// The first stage's boss: its eleven objects, their behaviour, its three patterns and its end.
#include <cmath>
#include <map>

#include "BossFixture.h"
#include "bosses/Boss0.h"
#include "effects/Shadow.h"
#include "harness/DigestCoverage.h"

namespace Boss0Test_file {

namespace {

using namespace boss_test;

// Degrees to radians with a single-precision pi, matching the float arithmetic the boss uses for
// its shot angles.
constexpr float kDeg = 3.1415927f / 180.0f;

// Make places a Boss0 300 px above the camera, and the last argument is its param. The satellite
// test made with param 90 starts its counter at 90. Find and CountKind look objects up by kind, so
// pointers stay valid only until tasks move.
class Boss0Test : public BossFixture {
  protected:
    Boss0* Make(int32_t kind, int32_t param = 0, float priority = 0.655f) {
        return CreateBoss<Boss0>(priority, kind, cameraX, cameraY - 300.0f, 1, param);
    }
    static Boss0* Find(int32_t kind) { return BossOfKind<Boss0>(kind); }
    static int32_t CountKind(int32_t kind) { return CountBossesOfKind(kind); }
    int RunEntry() { return RunBossEntry(Boss0::kCore); }
};

TEST_F(Boss0Test, SpawnMakesElevenObjectsInTheirOrder) {
    Shadow* shadows = CreateTask<Shadow>(0.5f);
    // Starting the serial at 100 makes Spawn's eleven objects take serials 100 to 110, and the
    // counter ends at 111.
    objectSerial = 100;
    Boss0::Spawn();
    EXPECT_EQ(objectSerial, 111);
    // The task list order is not the creation order. The serials give the creation order: core
    // 100, 99999 at 101, the arms 102 and 103, then 1004, 1005, 1006 and the four satellites.
    const int32_t listOrder[] = {10001, 1005, 1006, 1004, 99999, 1000, 1001, 1010, 1010, 1010, 1010};
    const int32_t serials[] = {100, 105, 106, 104, 101, 102, 103, 107, 108, 109, 110};
    // The four satellites start a quarter turn apart, in list order.
    const int32_t startAngles[] = {0, 90, 180, 270};
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 11);
    for (int32_t n = 0; n < 11; ++n) {
        const Boss0* b = Nth<Boss0>(TaskGroup::Boss, n);
        EXPECT_EQ(b->kind, listOrder[n]) << n;
        EXPECT_EQ(b->serial, serials[n]) << n;
        EXPECT_EQ(b->size, Boss::kObjectSize);
        EXPECT_EQ(b->worldX, 320.0f);
        if (n >= 7) {
            EXPECT_EQ(b->counter, startAngles[n - 7]);
        }
    }
    // Six shadow entries: the two arms and the four satellites.
    EXPECT_EQ(shadows->usedCount(), 6) << "the arms and the satellites stand on the ground";
}

TEST_F(Boss0Test, ConstructionValuesOnNormal) {
    difficulty = 2;
    // The game generator and ReferenceRand share a seed. Only the arms' rows draw from ref, so the
    // test assumes no other kind draws a number while it is built.
    GameSrand(99u);
    ReferenceRand ref(99u);
    struct Case {
        int32_t kind;
        int32_t boxes;
        float half, speed, hp;
        float left, top, right, bottom;
        int32_t slot;
        float scale, shadow;
        int32_t state, alpha, award, item;
    };
    // Columns follow Case: kind, box count, half size, speed, hp, source rectangle, texture slot,
    // scale, shadow mode, state, alpha, score award, item value.
    const Case cases[] = {
        {10001, 1, 24.0f, 5.0f, 600.0f, 0, 0, 0, 0, 13, 1.5f, 1.0f, 42, 0, 12000, 12000},
        {99999, 0, 0.0f, 5.0f, 99999.0f, 192, 96, 256, 160, 13, 0.0f, 1.0f, 2, 0, 1200, 1200},
        {1000, 7, 16.0f, 1.5f, 200.0f, 0, 192, 64, 512, 13, 0.5f, 0.0f, 42, 0, 2400, 2400},
        {1001, 7, 16.0f, 1.5f, 250.0f, 0, 192, 64, 512, 13, 0.5f, 0.0f, 42, 0, 2400, 2400},
        {1004, 15, 8.0f, 1.5f, 99999.0f, 192, 0, 480, 96, 13, 0.5f, 1.0f, 42, 0, 3000, 1200},
        {1005, 1, 0.0f, 1.5f, 320.0f, 0, 0, 192, 192, 13, 0.5f, 1.0f, 42, 0, 0, 1200},
        {1010, 1, 12.0f, 0.0f, 64.0f, 0, 32, 32, 64, 23, 0.0f, 0.0f, 2, 255, 1200, 1200},
    };
    for (const Case& c : cases) {
        const Boss0* b = Make(c.kind, 90);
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
        EXPECT_EQ(b->shadowMode, c.shadow) << c.kind;
        EXPECT_EQ(b->state, c.state) << c.kind;
        EXPECT_EQ(b->alpha, c.alpha) << c.kind;
        EXPECT_EQ(b->scoreAward, c.award) << c.kind;
        EXPECT_EQ(b->itemValue, c.item) << c.kind;
        if (c.kind == 1000 || c.kind == 1001) {
            // Each arm draws its first volley delay at birth, in the range 200 to 299.
            EXPECT_EQ(b->actionTimer, ref.Next() % 100 + 200) << "the arm's first volley is drawn at birth";
            EXPECT_EQ(b->attackPattern, 25);
            EXPECT_EQ(b->subMode, 505);
            EXPECT_EQ(b->mountAngle, c.kind == 1001 ? 3.1415f : 0.0f);
        }
    }
    const Boss0* core = Find(10001);
    EXPECT_EQ(core->moveMode, 551);
    const Boss0* satellite = Find(1010);
    EXPECT_EQ(satellite->counter, 90);
    EXPECT_EQ(satellite->counter2, 0);
    EXPECT_EQ(satellite->subMode, 41);
    EXPECT_EQ(satellite->hitLayer, 77);
    EXPECT_EQ(satellite->linkId, 10001);
    EXPECT_EQ(satellite->frame, 18);
    // Other difficulty codes change only the core's hp: 28 gives 700, while 29 and 7 give 512,
    // against 600 on difficulty 2.
    for (const int32_t code : {29, 28, 7}) {
        difficulty = code;
        EXPECT_EQ(Make(10001)->hp, code == 28 ? 700.0f : 512.0f) << code;
    }
}

TEST_F(Boss0Test, TheEntryFadesEverythingInAndNothingCanBeHitOrFire) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss0::Spawn();
    int frames = 0;
    bool anyHit = false;
    for (frames = 1; frames <= 400; ++frames) {
        UpdateAllTasks();
        if (Find(Boss0::kCore)->state == Boss::kInPlay) {
            break;
        }
        // Each box is probed with a huge rectangle in all three modes, so any index of 0 or more
        // means something was hittable during the entry.
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
            const Boss* b = Nth<Boss>(TaskGroup::Boss, n);
            for (int32_t mode = 0; mode < 3; ++mode) {
                anyHit = anyHit || HitTestBossBoxes(b, mode, -5000.0f, 5000.0f, -5000.0f, 5000.0f) >= 0;
            }
        }
        EXPECT_EQ(Find(Boss0::kArm)->state, Boss::kEntryGlow) << "parts take the core's state";
        EXPECT_EQ(Find(Boss0::kSatellite)->alpha, Find(Boss0::kCore)->alpha);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 0);
    }
    // Steps of 0.005 from 1.5 in single precision, then one frame that settles at 1.0.
    int steps = 0;
    // This repeats the boss's float subtraction. Rounding makes the count come out not exactly
    // 100, hence the check that there are at least 100 steps plus one settling frame.
    for (float scale = 1.5f; scale > 1.0f; scale -= 0.005f) {
        ++steps;
    }
    EXPECT_EQ(frames, steps + 1);
    EXPECT_GE(steps, 100);
    EXPECT_FALSE(anyHit);
    EXPECT_TRUE(links.shots.empty());
    EXPECT_EQ(Find(Boss0::kCore)->scaleX, 1.0f);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    EXPECT_EQ(Find(Boss0::kCore)->alpha, 255);
    // Parts copy the core's state one frame later, when the satellites also drop from hit layer 77
    // to 76.
    UpdateAllTasks();
    EXPECT_EQ(Find(Boss0::kArm)->state, Boss::kInPlay);
    EXPECT_EQ(Find(Boss0::kSatellite)->hitLayer, 76);
    const Boss0* core = Find(Boss0::kCore);
    // Box 0 of the core must answer a 2 px probe at its draw point, even with the hub lying over
    // it.
    EXPECT_EQ(HitTestBossBoxes(core, 0, core->drawX - 1.0f, core->drawX + 1.0f, core->drawY - 1.0f,
                               core->drawY + 1.0f),
              0)
        << "the core's box is not hidden by the hub";
}

TEST_F(Boss0Test, TheCoreAimsSingleShotsThenFiresTurningRings) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss0* core = Make(Boss0::kCore);
    core->state = Boss::kInPlay;
    core->alpha = 255;
    core->scaleX = core->scaleY = 1.0f;
    core->speed = 1.0f;
    core->moveMode = 552; // slowing down near the ship: stays slow
    cameraY = core->worldY + 300.0f;
    // A boss frame below 5001 keeps the core in its aimed-shot phase.
    bossFrame = 100;
    GameSrand(2024u);
    ReferenceRand ref(2024u);
    size_t volleys = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const size_t before = links.shots.size();
        core->Update();
        // Each frame the core draws one number and fires when it is 7 modulo 20. A firing frame
        // draws a second number for the spread: for example 0 mod 31 gives -15 degrees, and 30
        // gives +15.
        const bool fires = ref.Next() % 20 == 7;
        if (!fires) {
            EXPECT_EQ(links.shots.size(), before) << frame;
            continue;
        }
        ASSERT_EQ(links.shots.size(), before + 1) << frame;
        const RecordingLinks::Shot& s = links.shots.back();
        const float spread = static_cast<float>(ref.Next() % 31 - 15) * kDeg;
        EXPECT_EQ(s.type, 6);
        EXPECT_EQ(s.speed, 3.0f);
        EXPECT_EQ(s.scale, 1.0f);
        // Shots aim at the camera point plus the spread, which only holds while the core stays
        // slow.
        EXPECT_NEAR(s.angle, std::atan2(cameraY - s.y, cameraX - s.x) + spread, 1e-4) << frame;
        volleys += 1;
    }
    EXPECT_GT(volleys, 10u);

    // From frame 5001 on: a ring of eight every eighth frame, each turned 8 degrees on, and no draws.
    links.shots.clear();
    core->ringAngleDeg = 0;
    uint32_t expectedStart = 0;
    for (bossFrame = 5001; bossFrame < 5001 + 8 * 50; ++bossFrame) {
        const size_t before = links.shots.size();
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 0u);
        // Rings fall on boss frames 5001, 5009 and so on, where the frame modulo 8 is 1.
        if (bossFrame % 8 != 1) {
            EXPECT_EQ(links.shots.size(), before);
            continue;
        }
        ASSERT_EQ(links.shots.size(), before + 8);
        // Trace: the start angle climbs by 8, from 8 to 360 by the 45th ring. The 46th ring would
        // reach 368, which is over 360, so it goes to 0, and rings 47 to 50 bring it to 32.
        expectedStart += 8;
        if (expectedStart > 360) {
            expectedStart = 0;
        }
        EXPECT_EQ(core->ringAngleDeg, expectedStart);
        for (int i = 0; i < 8; ++i) {
            const RecordingLinks::Shot& s = links.shots[before + i];
            EXPECT_EQ(s.type, 6);
            EXPECT_EQ(s.speed, 5.0f);
            // The eight shots of a ring are 45 degrees apart, starting at the ring's angle.
            EXPECT_NEAR(s.angle, static_cast<float>(expectedStart + 45 * i) * kDeg, 1e-5);
        }
    }
    EXPECT_EQ(core->ringAngleDeg, 8u * 50u - 368u) << "360 is kept, 368 starts over at 0";
}

TEST_F(Boss0Test, ASlowCoreHoldsItsFireWhenFast) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss0* core = Make(Boss0::kCore);
    core->state = Boss::kInPlay;
    core->speed = 1.5f;
    core->moveMode = 9999; // no movement
    bossFrame = 5001;
    // At speed 1.5 the ring phase neither fires nor draws a random number.
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 0u);
    EXPECT_TRUE(links.shots.empty());
}

TEST_F(Boss0Test, AnArmFiresFromBothTips) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss0* core = Make(Boss0::kCore);
    Boss0* hub = Make(Boss0::kHub);
    Boss0* arm = Make(Boss0::kArm);
    core->speed = 1.0f;
    core->scaleX = core->scaleY = 1.0f;
    hub->angle = 0.3f;
    arm->state = core->state = Boss::kInPlay;
    // The timer falls to 50 in this update, the frame on which the arm checks whether to fire.
    arm->actionTimer = 51;
    uint32_t seed = 1;
    // Seeds are searched for one whose first draw is 2 modulo 10, the outcome on which the arm
    // must fire four shots.
    while (ReferenceRand(seed).Next() % 10 != 2) {
        ++seed;
    }
    GameSrand(seed);
    arm->Update();
    ASSERT_EQ(links.shots.size(), 4u);
    EXPECT_EQ(arm->actionTimer, 50);
    // The arm swings 1/128 rad per step from the hub's angle plus 0.5.
    const float a = hub->angle + 0.5f - 1.0f / 128.0f; // the arm swung one step
    EXPECT_NEAR(arm->angle, a, 1e-6);
    // Placed from the hub before it takes the core's scale: its own 0.5 of the last frame.
    const float reach = (1.0f * 0.0625f + 128.0f) * 0.5f;
    EXPECT_NEAR(arm->worldX, hub->worldX - std::cos(0.3f) * reach, 1e-3);
    const float tipX = std::cos(a + 1.57f) * 152.0f, tipY = std::sin(a + 1.57f) * 152.0f;
    // Each tip first places a still type-995 shot at scale 1.5, then a type-3 shot at speed 5. The
    // -1 tip comes first.
    const struct {
        int32_t type;
        float sign, speed, scale, turn;
    } expected[] = {{995, -1.0f, 0.0f, 1.5f, -1.57f},
                    {3, -1.0f, 5.0f, 1.0f, -1.57f},
                    {995, 1.0f, 0.0f, 1.5f, 1.57f},
                    {3, 1.0f, 5.0f, 1.0f, 1.57f}};
    for (int i = 0; i < 4; ++i) {
        const RecordingLinks::Shot& s = links.shots[i];
        EXPECT_EQ(s.type, expected[i].type) << i;
        EXPECT_NEAR(s.x, arm->worldX + expected[i].sign * tipX, 1e-3) << i;
        EXPECT_NEAR(s.y, arm->worldY + expected[i].sign * tipY, 1e-3) << i;
        EXPECT_NEAR(s.angle, a + expected[i].turn, 1e-6) << i;
        EXPECT_EQ(s.speed, expected[i].speed) << i;
        EXPECT_EQ(s.scale, expected[i].scale) << i;
        EXPECT_EQ(s.timer, 0);
        EXPECT_EQ(s.last, 0);
    }
}

TEST_F(Boss0Test, ADestroyedArmStaysAsAWreck) {
    Shadow* shadows = CreateTask<Shadow>(0.5f);
    AddStandIn(TaskGroup::Item);
    Score* score = AddScore(0u);
    Boss0* core = Make(Boss0::kCore);
    Make(Boss0::kHub);
    Boss0* arm = Make(Boss0::kArm);
    core->state = arm->state = Boss::kInPlay;
    core->speed = 1.0f;
    arm->hp = -96.0f;
    arm->Update();
    EXPECT_EQ(arm->alive, 1);
    EXPECT_EQ(arm->wrecked, 1);
    // A wreck takes 99999 hp so it does not die again. Its source rectangle moves to the 256 to
    // 320 column, and it pays 2000 points with a single item.
    EXPECT_EQ(arm->hp, 99999.0f);
    EXPECT_EQ(arm->maxHp, 99999.0f);
    EXPECT_EQ(arm->state, Boss::kInPlay);
    EXPECT_EQ(arm->srcLeft, 256.0f);
    EXPECT_EQ(arm->srcRight, 320.0f);
    EXPECT_EQ(score->score, 2000u);
    ASSERT_EQ(links.wreckItems.size(), 1u);
    EXPECT_EQ(links.wreckItems[0].type, 3);
    ASSERT_EQ(links.items.size(), 1u);
    EXPECT_EQ(links.items[0].value, 2000);
    EXPECT_EQ(shadows->e.srcLeft[0], 256.0f) << "its shadow shows the wreck";
    EXPECT_EQ(shadows->e.srcBottom[0], 512.0f);
    EXPECT_EQ(DamageBoss(arm, 5.0f), 62);
    // After 200 updates the timer must still be 10, because a wreck neither counts down nor fires.
    arm->actionTimer = 10;
    for (int i = 0; i < 200; ++i) {
        arm->Update();
    }
    EXPECT_EQ(arm->actionTimer, 10) << "a wreck no longer fires";
    EXPECT_TRUE(links.shots.empty());
}

TEST_F(Boss0Test, SatellitesOrbitAndBreathe) {
    Boss0* core = Make(Boss0::kCore);
    core->speed = 5.0f; // too fast for the satellites to fire: no draws
    core->state = Boss::kInPlay;
    core->scaleX = core->scaleY = 1.0f;
    Boss0* sat = Make(Boss0::kSatellite, 0);
    for (int i = 0; i < 96; ++i) {
        sat->Update();
    }
    EXPECT_EQ(sat->counter2, 96);
    EXPECT_EQ(sat->subMode, 41);
    // The counter falls by 4 a frame, wrapping at 360: 96 * 4 = 384, 384 % 360 = 24, and 360 - 24
    // = 336.
    EXPECT_EQ(sat->counter, 360 - (96 * 4) % 360);
    EXPECT_EQ(sat->scaleX, 1.25f);
    EXPECT_EQ(sat->hitLayer, 76);
    sat->Update();
    // On the 97th update the satellite switches to submode 42. Then counter2 falls by one a frame,
    // from 96 to 32 after 64 frames, and the next update returns it to 41.
    EXPECT_EQ(sat->subMode, 42);
    for (int i = 0; i < 64; ++i) {
        sat->Update();
    }
    EXPECT_EQ(sat->counter2, 32);
    sat->Update();
    EXPECT_EQ(sat->subMode, 41);
    // The satellite is placed at a radius of 32 around the core using the counter before this
    // frame's step of -4, hence counter + 4.
    const float a = static_cast<float>(sat->counter + 4) * 3.1415927f / 180.0f; // placed before the step
    EXPECT_NEAR(sat->worldX, core->worldX + std::cos(a) * 32.0f, 1e-3);
}

TEST_F(Boss0Test, ASatelliteStepsItsCellsFromEighteen) {
    Boss0* sat = Make(Boss0::kSatellite, 0);
    const int expected[] = {19, 20, 21, 22, 23, 0, 1, 2};
    // The cell advances every eighth update from 18 and wraps after 23 to 0. The source
    // rectangle's left edge is 32 px per cell.
    for (int step = 0; step < 8; ++step) {
        for (int i = 0; i < 8; ++i) {
            sat->Update();
        }
        EXPECT_EQ(sat->frame, expected[step]);
        EXPECT_EQ(sat->srcLeft, 32.0f * static_cast<float>(expected[step]));
    }
}

TEST_F(Boss0Test, TheCoverAnimatesAndGoesWithTheCore) {
    Boss0* core = Make(Boss0::kCore);
    Boss0* cover = Make(Boss0::kCover);
    core->angle = 0.4f;
    for (int i = 0; i < 11; ++i) {
        cover->Update();
    }
    // Each cell lasts 11 updates, so the 11th update shows cell 1, and the 44th wraps from 3 back
    // to 0.
    EXPECT_EQ(cover->frame, 1);
    EXPECT_EQ(cover->srcLeft, 256.0f);
    // The cover copies the core's angle and keeps a scale of 1.5.
    EXPECT_EQ(cover->angle, 0.4f);
    EXPECT_EQ(cover->scaleX, 1.5f);
    for (int i = 0; i < 33; ++i) {
        cover->Update();
    }
    EXPECT_EQ(cover->frame, 0) << "after 3 comes 0";
    DeleteTask(core);
    // Once the core is gone, the cover removes itself on its next update.
    cover->Update();
    EXPECT_EQ(cover->alive, 0);
}

TEST_F(Boss0Test, TheHubParksItsMiddleBoxes) {
    Boss0* core = Make(Boss0::kCore);
    Boss0* hub = Make(Boss0::kHub);
    core->scaleX = core->scaleY = 1.0f;
    hub->turnTimer = 1000;
    hub->moveMode = 8;
    hub->Update();
    for (int i = 0; i < 15; ++i) {
        if (i >= 6 && i <= 8) {
            // Boxes 6 to 8, the middle three, are parked far off screen so that they cannot be
            // hit.
            EXPECT_LT(hub->boxScreenX[i], -10000.0f) << i;
            continue;
        }
        // The other boxes are spaced 16 px apart and centred on index 7 at the core's x.
        EXPECT_NEAR(hub->boxWorldX[i], core->worldX - static_cast<float>(i - 7) * 16.0f, 1e-3) << i;
    }
}

TEST_F(Boss0Test, TheFightEndsInItsOrder) {
    AddStandIn(TaskGroup::EnemyShot2);
    AddStandIn(TaskGroup::Item);
    Score* score = AddScore(0u);
    Boss0::Spawn();
    ASSERT_GT(RunEntry(), 100);
    Boss0* core = Find(Boss0::kCore);
    core->hp = -80.0f;
    // The core's hp below which each kind leaves.
    std::map<int32_t, float> leaves = {{Boss0::kSatellite, 0.0f}, {Boss0::kRingOpposite, -90.0f},
                                       {Boss0::kArm, -91.0f},     {Boss0::kArmOpposite, -91.0f},
                                       {Boss0::kHub, -92.0f},     {Boss0::kRing, -93.0f}};
    float coreHp = core->hp;
    int frames = 0;
    while (gamePhase != 30 && frames < 20000) {
        const float before = coreHp;
        links.cancels = 0;
        UpdateAllTasks();
        ++frames;
        const Boss0* c = Find(Boss0::kCore);
        if (c == nullptr) {
            // The frame that destroys the core ends before the dying step, so the per-frame checks
            // stop here.
            break; // destroyed: that frame ends before the dying step
        }
        EXPECT_EQ(links.cancels, 1) << "the bullets are cancelled every dying frame";
        coreHp = c->hp;
        for (auto& [kind, below] : leaves) {
            const bool present = CountKind(kind) > 0;
            // The check is only firm on frames that started below the threshold (kind gone) or
            // ended at or above it (kind present). The frame that crosses the threshold is left
            // unchecked.
            if (before < below) {
                EXPECT_FALSE(present) << kind << " stayed past " << below;
            } else if (coreHp >= below) {
                EXPECT_TRUE(present) << kind << " left early, core at " << coreHp;
            }
        }
        EXPECT_EQ(playerHitState, 62);
        // Every dying frame must hold the player's hit state at 62 and enemy fire at -1.
        EXPECT_EQ(enemyFireEnabled, -1);
    }
    EXPECT_EQ(gamePhase, 30);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0) << "the cover goes in the same frame as the core";
    // The core's end pays 10000 points, as a single item of that value.
    EXPECT_EQ(score->score, 10000u);
    ASSERT_EQ(links.items.size(), 1u);
    EXPECT_EQ(links.items[0].value, 10000);
}

TEST_F(Boss0Test, DigestCoversItsFields) {
    Boss0* b = Make(Boss0::kArm);
    // Digest coverage is checked on an arm, against the fields of both Boss0 and Boss.
    ExpectDigestCoversFields<Boss0, Boss>(*b);
}

} // namespace

} // namespace Boss0Test_file
