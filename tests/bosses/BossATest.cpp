// The stage-12 boss: the three objects one boss request makes and the arm roots the core hangs on
// itself, its entrance, the missile timer, the motion cycle, the escort count that brings it down,
// the time-out and the overlays; and a fight with the real parts pool, won by its 80 escorts.
#include <cmath>

#include "LateBossFixture.h"
#include "bosses/BossA.h"
#include "enemies/x/EnemyX.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"

namespace BossATest_file {

namespace {

using namespace boss_test;

// Drives the stage-12 boss through the fixture's task loop. Spawn(12) builds the core and two
// overlays, UpdateAllTasks advances every task once in priority order, and the tests read the
// bosses back by kind or by their place in the boss group. Make builds a single object, Fighting
// skips the entrance by setting the fields the entrance would leave, and Entrance runs the loop
// until the core reports kInPlay. Draws and DrawsMadeBy check the random values, so any test that
// counts draws depends on how many values one update uses. Case loops call TearDown and SetUp
// between cases so the camera, serial counter and pools start over.
class BossATest : public LateBossFixture {
  protected:
    // Finds the core by kind, wherever priority has placed it among the boss tasks.
    static BossA* Core() { return BossOfKind<BossA>(BossA::kCore); }
    // The 77 passed on shows up as the hit layer of every fresh object, which the entrance lowers
    // to 76.
    static BossA* Make(int32_t kind, float priority) { return CreateBoss<BossA>(priority, kind, 77); }
    // A core past its entrance, in the given motion mode.
    static BossA* Fighting(int32_t mode) {
        // Uses the core's own priority, so tests that also build overlays at 0.6551 and 0.65520012
        // keep the spawn's order: one overlay updates before the core and one after.
        BossA* b = Make(BossA::kCore, 0.6552f);
        b->state = Boss::kInPlay;
        b->alpha = 255;
        b->hitLayer = 76;
        b->scaleX = b->scaleY = 1.0f;
        b->moveMode = mode;
        b->speed = 0.0f;
        // The mode countdown and the missile timer start far from zero, so a short test sees no
        // mode change and no shot unless it sets them.
        b->counter = 50;
        b->actionTimer = 1000;
        return b;
    }
    // Runs the boss until its core is in the fight; the updates it took.
    static int Entrance() {
        // 400 is well past the 251 updates the entrance takes; -1 tells the caller the core never
        // got into play.
        for (int u = 1; u <= 400; ++u) {
            UpdateAllTasks();
            if (Core()->state == Boss::kInPlay) {
                return u;
            }
        }
        return -1;
    }
};

TEST_F(BossATest, DigestCoversEveryField) {
    ExpectDigestCoversFields<BossA, Boss>(*Make(BossA::kCore, 0.6552f));
}

TEST_F(BossATest, TheRequestMakesCoreAndOverlaysAndTheCoreHangsFourArms) {
    AddStandIn(TaskGroup::EnemyX);
    // Serials from 500 let the test trace who took which: core 500, arms 501 to 504, overlays 505
    // and 506.
    objectSerial = 500;
    // A leftover kill count must not carry into the fight; the spawn clears it.
    escortKillCount = 33;
    cameraX = 1000.0f;
    cameraY = 3000.0f;
    Spawn(12);
    EXPECT_EQ(gamePhase, 13);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 3);
    // Priority order, not creation order: the core is created first but sorts between the
    // overlays.
    const int32_t order[] = {200, 10013, 201};
    const float priorities[] = {0.6551f, 0.6552f, 0.65520012f};
    for (int32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(Nth<BossA>(TaskGroup::Boss, n)->kind, order[n]) << n;
        EXPECT_EQ(Nth<BossA>(TaskGroup::Boss, n)->priority, priorities[n]) << n;
    }
    EXPECT_EQ(escortKillCount, 0);
    ASSERT_EQ(pools.enemyX.size(), 4u);
    for (int32_t n = 0; n < 4; ++n) {
        const auto& arm = pools.enemyX[n];
        EXPECT_EQ(arm.kind, 2002);
        EXPECT_EQ(arm.x, 1000.0f);
        EXPECT_EQ(arm.y, 3000.0f);
        EXPECT_EQ(arm.angle, 0.0f);
        // The arms take the serials right after the core's, before either overlay is made.
        EXPECT_EQ(arm.serial, 501 + n);
        // Each arm's owner is the core's kind, and param spaces the arms 8 apart: 0, 8, 16, 24.
        EXPECT_EQ(arm.owner, 10013);
        EXPECT_EQ(arm.param, 8 * n);
    }
    EXPECT_EQ(Core()->serial, 500);
    EXPECT_EQ(BossOfKind<BossA>(200)->serial, 505);
    EXPECT_EQ(BossOfKind<BossA>(201)->serial, 506);
    EXPECT_EQ(objectSerial, 507);
}

TEST_F(BossATest, WithoutThePartsPoolNoArms) {
    objectSerial = 500;
    Spawn(12);
    EXPECT_TRUE(pools.enemyX.empty());
    // Three serials only: arms that were never made take none.
    EXPECT_EQ(objectSerial, 503);
}

TEST_F(BossATest, ValuesAtConstruction) {
    struct Case {
        int32_t difficulty, award, item;
    };
    for (const Case& c :
         {Case{kEasy, 30000, 50000}, Case{kNormal, 36000, 60000}, Case{kHard, 45000, 75000}}) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        Spawn(12);
        const BossA* core = Core();
        EXPECT_EQ(core->scoreAward, c.award);
        EXPECT_EQ(core->itemValue, c.item);
        EXPECT_EQ(core->itemDropFlag, 1);
        EXPECT_EQ(core->hitHalfW, 96.0f);
        EXPECT_EQ(core->speed, 5.0f);
        // The core alone carries the missile pattern, with a first delay of 100; the overlays get
        // no pattern and no hit width.
        EXPECT_EQ(core->attackPattern, BossA::kPatternMissile);
        EXPECT_EQ(core->actionTimer, 100);
        EXPECT_EQ(core->moveMode, BossA::kDrift);
        EXPECT_EQ(core->srcRight, 256.0f);
        struct Look {
            int32_t kind;
            float l, t, r, b;
        };
        for (const Look& k :
             {Look{10013, 0, 0, 256, 256}, Look{200, 256, 0, 512, 256}, Look{201, 0, 384, 128, 512}}) {
            const BossA* o = BossOfKind<BossA>(k.kind);
            SCOPED_TRACE(k.kind);
            EXPECT_EQ(o->state, Boss::kEntering);
            // 99999 on all three: the core cannot be shot down and falls only to the escort count
            // or the time-out.
            EXPECT_EQ(o->hp, 99999.0f);
            EXPECT_EQ(o->maxHp, 99999.0f);
            EXPECT_EQ(o->hitLayer, 77);
            EXPECT_EQ(o->alpha, 0);
            EXPECT_EQ(o->scaleX, 1.75f);
            EXPECT_EQ(o->hitBoxCount, 1);
            EXPECT_EQ(o->shadowMode, 99.0f);
            EXPECT_EQ(o->linkId, 0);
            EXPECT_EQ(o->srcLeft, k.l);
            EXPECT_EQ(o->srcTop, k.t);
            EXPECT_EQ(o->srcRight, k.r);
            EXPECT_EQ(o->srcBottom, k.b);
            if (k.kind != 10013) {
                EXPECT_EQ(o->hitHalfW, 0.0f);
                EXPECT_EQ(o->attackPattern, BossA::kNoPattern);
            }
        }
    }
}

TEST_F(BossATest, TheEntranceShrinksFor250UpdatesAndTheFirstMissileComes101UpdatesAfter) {
    AddStandIn(TaskGroup::EnemyH);
    Spawn(12);
    BossA* b = Core();
    // Start height for the rise: 251 updates at speed 5 lift the core 1255.
    const float y0 = b->worldY;
    float last = b->scaleX;
    for (int u = 1; u <= 250; ++u) {
        UpdateAllTasks();
        // Each of the 250 glow updates shrinks the scale from 1.75 and raises alpha by one, so
        // alpha equals the update count.
        ASSERT_EQ(b->state, Boss::kEntryGlow) << u;
        ASSERT_LT(b->scaleX, last) << u;
        last = b->scaleX;
        ASSERT_EQ(b->hitLayer, 77) << u;
        ASSERT_EQ(b->alpha, u) << u;
    }
    // Update 251 ends the entrance: scale snaps to 1, the hit layer drops to 76 and coasting
    // starts with a countdown of 300.
    UpdateAllTasks();
    EXPECT_EQ(b->state, Boss::kInPlay);
    EXPECT_EQ(b->scaleX, 1.0f);
    EXPECT_EQ(b->hitLayer, 76);
    EXPECT_EQ(b->moveMode, BossA::kCoast);
    EXPECT_EQ(b->counter, 300);
    EXPECT_EQ(b->alpha, 251);
    EXPECT_FLOAT_EQ(y0 - b->worldY, 1255.0f);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    EXPECT_EQ(TimesPlayed(35), 1);
    EXPECT_EQ(BossOfKind<BossA>(201)->state, Boss::kInPlay) << "the overlay after the core copies it at once";
    EXPECT_EQ(BossOfKind<BossA>(200)->state, Boss::kEntryGlow) << "the one before it, a frame later";

    // The 100 set at construction only counts down once the core is in play; it reaches 0 on the
    // 100th update here and fires on the next.
    for (int u = 1; u <= 100; ++u) {
        if (u == 100) {
            // On the field from here on (the fire gate reads the last projection).
            cameraX = b->worldX + 50.0f;
            cameraY = b->worldY + 100.0f;
        }
        EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), 0u) << u;
    }
    EXPECT_EQ(b->actionTimer, 0);
    // The two draws of a shot: the first resets the timer to 0 to 59, the second picks the spread.
    const std::vector<int32_t> d = Draws(99u, 2);
    EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), 2u);
    EXPECT_EQ(b->actionTimer, d[0] % 60);
    ASSERT_EQ(pools.enemyH.size(), 1u);
    const auto& m = pools.enemyH[0];
    EXPECT_EQ(m.kind, 209);
    EXPECT_EQ(m.x, b->worldX);
    EXPECT_EQ(m.y, b->worldY);
    const double toShip =
        std::atan2(static_cast<double>(cameraY - b->worldY), static_cast<double>(cameraX - b->worldX));
    // Aim at the camera position plus d[1] % 91 - 45 degrees, from -45 to 45; a draw of 100 gives
    // 100 % 91 - 45 = -36.
    EXPECT_EQ(m.angle, static_cast<float>(toShip + (d[1] % 91 - 45) * 3.1415927 / 180.0));
    EXPECT_EQ(m.serial, 0);
    EXPECT_EQ(m.owner, 0);
    EXPECT_EQ(b->fireFlag, -1);
}

// The gate reads the last projection: the field's top edge is 0 and the margin 128, so a core drawn
// at y -128 still fires and one at -128.5 does not (the anchor is at y 512).
TEST_F(BossATest, ATimerRunOutOffTheFieldOrWithFireHeldLaunchesNothing) {
    struct Case {
        const char* what;
        float dy;
        int32_t fire;
        uint64_t draws;
    };
    // Every case draws once for the timer reset, and only a missile that leaves draws the spread:
    // at dy -640 the drawn y is 512 - 640 = -128, on the margin's edge.
    const Case cases[] = {{"off the field by more than the margin", -640.5f, 1, 1},
                          {"on the margin's edge", -640.0f, 1, 2},
                          {"fire held", 0.0f, -1, 1},
                          {"on the field", 0.0f, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddStandIn(TaskGroup::EnemyH);
        enemyFireEnabled = c.fire;
        BossA* b = Fighting(BossA::kHalt);
        b->worldY = cameraY + c.dy;
        // The drawn position is set too, since the gate reads the projection rather than worldY.
        b->drawY = viewAnchorY + c.dy;
        b->actionTimer = 0;
        EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), c.draws);
        EXPECT_EQ(pools.enemyH.size(), c.draws == 2 ? 1u : 0u);
        EXPECT_EQ(b->fireFlag, -1);
    }
}

TEST_F(BossATest, TheMissileSpreadIsDrawnWithoutThePool) {
    // With no EnemyH pool, both draws still happen, so the random sequence does not depend on
    // whether a missile could be placed.
    BossA* b = Fighting(BossA::kHalt);
    b->actionTimer = 0;
    EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), 2u);
    EXPECT_TRUE(pools.enemyH.empty());
}

// After the entrance: coast and rest, then approach, drift and halt over and over.
TEST_F(BossATest, MotionCycleLengths) {
    Spawn(12);
    // Spans are counted from the end of the entrance, which takes 251 updates.
    ASSERT_EQ(Entrance(), 251);
    BossA* b = Core();
    std::vector<std::pair<int32_t, int>> spans; // mode, updates spent in it
    int32_t mode = b->moveMode;
    int n = 0;
    float angleBefore = b->angle;
    while (spans.size() < 5) {
        UpdateAllTasks();
        ++n;
        // Only a halt that goes on is checked; the update that enters the halt may still turn.
        if (b->moveMode == BossA::kHalt && mode == BossA::kHalt) {
            ASSERT_EQ(b->angle, angleBefore) << "no turn while halted";
        }
        angleBefore = b->angle;
        // A mode change closes the span, and the update that made the change counts in it.
        if (b->moveMode != mode) {
            spans.push_back({mode, n});
            mode = b->moveMode;
            n = 0;
        }
    }
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].first, BossA::kCoast);
    EXPECT_EQ(spans[0].second, 251 + 301);
    EXPECT_EQ(spans[1].first, BossA::kApproach);
    EXPECT_EQ(spans[1].second, 201);
    EXPECT_EQ(spans[2].first, BossA::kDrift);
    EXPECT_EQ(spans[2].second, 201);
    EXPECT_EQ(spans[3].first, BossA::kHalt);
    EXPECT_EQ(spans[3].second, 306);
    EXPECT_EQ(spans[4].first, BossA::kApproach);
    // After a full cycle the heading is still kept between 0 and 2π.
    EXPECT_GE(b->angle, 0.0f);
    EXPECT_LE(b->angle, 6.283f);
}

TEST_F(BossATest, TheApproachClosesInFasterWhileFar) {
    struct Case {
        const char* what;
        float dx, speed, after;
    };
    // More than 400 px ahead the speed rises 0.01 up to 4.0. Within 400 it rises 0.01 when slow,
    // falls 0.025 when fast (1.5 to 1.475), and 1.05 is left alone.
    const Case cases[] = {{"far", 401.0f, 2.0f, 2.01f},
                          {"far, at 4.0", 401.0f, 4.0f, 4.0f},
                          {"near, slow", 400.0f, 0.5f, 0.51f},
                          {"near, fast", 300.0f, 1.5f, 1.475f},
                          {"near, in the band", 300.0f, 1.05f, 1.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        BossA* b = Fighting(BossA::kApproach);
        b->worldX = cameraX + c.dx;
        b->speed = c.speed;
        UpdateAllTasks();
        EXPECT_FLOAT_EQ(b->speed, c.after);
        // The core moves toward the ship by its new speed, not the old one.
        EXPECT_FLOAT_EQ(b->worldX, cameraX + c.dx - c.after);
        EXPECT_EQ(b->patternAngle, 0.0f);
        // The countdown drops by one per update while approaching: 50 to 49.
        EXPECT_EQ(b->counter, 49);
    }
}

TEST_F(BossATest, TheLastEscortBringsTheCoreDownOnTheNextUpdate) {
    AddStandIn(TaskGroup::Item);
    BossA* b = Fighting(BossA::kHalt);
    // The count is checked in the core's own update, so 79 leaves it immune and the 80th takes
    // effect one update after it is set.
    escortKillCount = 79;
    UpdateAllTasks();
    EXPECT_EQ(b->hp, 99999.0f);
    escortKillCount = 80;
    UpdateAllTasks();
    EXPECT_EQ(b->hp, -1.0f);
    EXPECT_EQ(b->state, Boss::kInPlay) << "the burning starts with the next update";
    UpdateAllTasks();
    EXPECT_EQ(b->state, Boss::kDying);
    // Going down sets the player hit state to 62 and turns enemy fire off with -1.
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(enemyFireEnabled, -1);
    const float y = b->worldY;
    // While dying, the hit points act as a countdown that can be set ahead: at -95 the core still
    // sinks 0.05 per update, and at -96 it ends the stage.
    b->hp = -95.0f;
    UpdateAllTasks();
    EXPECT_FLOAT_EQ(b->worldY, y + 0.05f);
    b->hp = -96.0f;
    UpdateAllTasks();
    EXPECT_EQ(gamePhase, 30);
    EXPECT_EQ(CountBossesOfKind(BossA::kCore), 0);
    ASSERT_EQ(pools.items.size(), 1u);
    // The dropped item's value, 50000, matches the kEasy row of ValuesAtConstruction.
    EXPECT_EQ(pools.items[0].value, 50000);
}

TEST_F(BossATest, TimeOutAfter12200WhileImmune) {
    AddScore(20000);
    BossA* b = Fighting(BossA::kHalt);
    // The time-out passes only once bossFrame exceeds 12200.
    bossFrame = 12200;
    UpdateAllTasks();
    EXPECT_EQ(b->hp, 99999.0f);
    bossFrame = 12201;
    UpdateAllTasks();
    EXPECT_LT(b->hp, 0.0f);
    EXPECT_EQ(b->state, Boss::kDying) << "the burning starts in that same update";
    // A core that timed out drops no item and awards no score.
    EXPECT_EQ(b->itemDropFlag, -1);
    EXPECT_EQ(b->scoreAward, 0);
}

TEST_F(BossATest, OverlaysFollowTheCoreAndGoAfterIt) {
    // Priority 0.6551 updates before the core and 0.65520012 after it; the assertions below rest
    // on that order.
    BossA* turning = Make(BossA::kTurningOverlay, 0.6551f);
    BossA* core = Fighting(BossA::kHalt);
    BossA* animated = Make(BossA::kAnimatedOverlay, 0.65520012f);
    core->angle = 2.0f;
    core->worldX = cameraX + 10.0f;
    core->scaleX = 1.25f;
    core->counter = 100000; // halted throughout
    for (int u = 1; u <= 700; ++u) {
        UpdateAllTasks();
    }
    EXPECT_NEAR(turning->angle, -7.0f, 1e-3f) << "turned 700 times, never wrapped";
    EXPECT_EQ(animated->angle, core->angle);
    EXPECT_EQ(turning->worldX, core->worldX);
    EXPECT_EQ(animated->scaleX, 1.25f);
    EXPECT_EQ(turning->alpha, 255);
    EXPECT_EQ(turning->hitLayer, 76);
    // 700 updates, a new cell every 9: 77 steps, cell 1.
    EXPECT_EQ(animated->frame, 77 % 4);
    EXPECT_EQ(animated->srcLeft, 128.0f * (77 % 4));
    EXPECT_EQ(animated->srcTop, 384.0f);
    EXPECT_EQ(turning->srcLeft, 256.0f);

    core->hp = -200.0f; // destroyed in its next update
    UpdateAllTasks();
    EXPECT_EQ(CountBossesOfKind(BossA::kCore), 0);
    EXPECT_EQ(CountBossesOfKind(BossA::kAnimatedOverlay), 0) << "it comes after the core";
    EXPECT_EQ(CountBossesOfKind(BossA::kTurningOverlay), 1);
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
}

// With the real parts pool: 80 escorts on four arms; kills count only while the fight is on, and
// the 80th brings the core down.
TEST_F(BossATest, TheRealArmsCarry80EscortsWhoseFallEndsTheFight) {
    BossLinks::SetRecorder(nullptr);
    // The real parts pool, made before the spawn so the request can hang the arms on it.
    CreateTask<EnemyX>(0.5f);
    AddStandIn(TaskGroup::Player, 0.05f)->state = 45; // out of play: nothing touches it
    Spawn(12);
    auto* parts = static_cast<EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    std::vector<int32_t> escorts;
    // Arm tips are the escorts; the test requires 80 across the arms.
    for (int32_t i = 0; i < EnemyX::kEntries; ++i) {
        if (parts->e.kind[i] == EnemyX::kArmTip) {
            escorts.push_back(i);
        }
    }
    ASSERT_EQ(escorts.size(), 80u);
    ASSERT_EQ(Entrance(), 251);
    // Each shot down in view (an escort out of view falls uncounted).
    auto shootDown = [parts](int32_t i) {
        parts->e.boxX[i] = 400.0f;
        parts->e.boxY[i] = 400.0f;
        parts->DestroyEntry(9999.0f, EntryIndex(i));
    };
    // Phase 9 is not the fight's phase 13, so this kill goes uncounted.
    gamePhase = 9;
    shootDown(escorts[0]);
    EXPECT_EQ(escortKillCount, 0) << "not while the ship is down";
    gamePhase = 13;
    for (size_t n = 1; n < escorts.size(); ++n) {
        shootDown(escorts[n]);
    }
    EXPECT_EQ(escortKillCount, 79);
    BossA* core = Core();
    UpdateAllTasks();
    EXPECT_EQ(core->hp, 99999.0f) << "one escort short: only the time-out ends it now";
    // The 80th is set by hand: escorts[0] was already destroyed without being counted.
    escortKillCount = 80;
    int frames = 0;
    // 3000 is a cap, so a core that never falls fails the assertion instead of looping forever.
    while (gamePhase != 30 && frames < 3000) {
        UpdateAllTasks();
        ++frames;
    }
    ASSERT_EQ(gamePhase, 30);
    // The overlay drawn over the core goes in the core's last update, the one under it a frame later.
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 1);
    EXPECT_EQ(Nth<BossA>(TaskGroup::Boss, 0)->kind, BossA::kTurningOverlay);
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
}

} // namespace

} // namespace BossATest_file
