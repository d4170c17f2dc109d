// The stage-11 boss: the six objects one boss request makes and their draws, the core's entry,
// feeding and accessor, its births, the feeders it calls in (never near the ship, and a world with
// no such spot), its chase, the layers that follow it, the time-out and the dying core.
#include <cmath>

#include "LateBossFixture.h"
#include "bosses/BossB.h"
#include "enemies/h/EnemyHHooks.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"

namespace BossBTest_file {

namespace {

using namespace boss_test;

// Drives the stage-11 boss through the fixture's task loop. Spawn(11) creates a core and five
// layers, and UpdateAllTasks runs them in priority order with the core last, so each layer shows
// the core as it was in the frame before. Feeding raises a wounded core's hit points by n and its
// birth timer by 2n; the tests reach it through GetParam code 9, Feed and the EnemyHHooks FeedCore
// hook. Setting gamePhase to 14 keeps reinforcement rolls out of an update, so a test can predict
// the draws of the part under test alone.
class BossBTest : public LateBossFixture {
  protected:
    static BossB* Core() { return BossOfKind<BossB>(BossB::kCore); }
    // The 77 passed on reappears as the owner of each birth the core makes.
    static BossB* Make(int32_t kind, float priority = 0.6552f) {
        return CreateBoss<BossB>(priority, kind, 77);
    }
    // A core in the fight: past its entry, with its hit points, resting on the ship's left.
    static BossB* Fighting(float hp = 900.0f) {
        BossB* b = Make(BossB::kCore);
        b->state = Boss::kInPlay;
        b->hp = hp;
        // maxHp stays 900 whatever hp is passed, so feeding and birth cases can start wounded, at
        // 0 or dying against the same cap.
        b->maxHp = 900.0f;
        b->alpha = 255;
        b->scaleX = b->scaleY = 1.0f;
        b->speed = 0.0f;
        return b;
    }
};

TEST_F(BossBTest, DigestCoversEveryField) {
    ExpectDigestCoversFields<BossB, Boss>(*Make(BossB::kCore));
}

TEST_F(BossBTest, TheRequestMakesSixObjectsInPriorityOrderAndEachLayerDrawsOnce) {
    // Serials from 500 show creation order: the core takes 500 and the layers 501 to 505, leaving
    // 506.
    objectSerial = 500;
    cameraX = 1000.0f;
    cameraY = 3000.0f;
    // The five values the layers' start timers take, one per layer in creation order, as d[n-1] %
    // 50 (0 to 49).
    const std::vector<int32_t> d = Draws(777u, 5);
    Spawn(11);
    EXPECT_EQ(gamePhase, 13);
    EXPECT_EQ(objectSerial, 506);
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), 6);
    // Priority order puts the core last, so every layer updates before it.
    const int32_t order[] = {1003, 1004, 1002, 1001, 1000, 10014};
    for (int32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(Nth<BossB>(TaskGroup::Boss, n)->kind, order[n]) << n;
    }
    // Serials and draws in creation order: core, 1000, 1001, 1002, 1003, 1004.
    const int32_t made[] = {10014, 1000, 1001, 1002, 1003, 1004};
    for (int32_t n = 0; n < 6; ++n) {
        const BossB* b = BossOfKind<BossB>(made[n]);
        SCOPED_TRACE(made[n]);
        EXPECT_EQ(b->serial, 500 + n);
        EXPECT_EQ(b->worldX, 1000.0f);
        EXPECT_EQ(b->worldY, 3000.0f);
        EXPECT_EQ(b->drawX, viewAnchorX);
        EXPECT_EQ(b->alpha, 0);
        EXPECT_EQ(b->hp, 99999.0f);
        EXPECT_EQ(b->maxHp, 99999.0f);
        EXPECT_EQ(b->textureSlot, 13);
        EXPECT_EQ(b->shadowMode, 99.0f);
        // Layers start in play at scale 1 with no hit boxes; only the core enters and can be hit.
        if (n > 0) {
            EXPECT_EQ(b->actionTimer, d[n - 1] % 50);
            EXPECT_EQ(b->state, Boss::kInPlay);
            EXPECT_EQ(b->scaleX, 1.0f);
            EXPECT_EQ(b->hitBoxCount, 0);
            EXPECT_EQ(b->hitHalfW, 0.0f);
        }
    }
    struct Cell {
        int32_t kind;
        float l, t, r, b;
    };
    // 1001 shares 1000's cell and 1004 shares 1003's.
    const Cell cells[] = {{10014, 0, 0, 64, 64},   {1000, 0, 384, 128, 512},  {1001, 0, 384, 128, 512},
                          {1002, 0, 64, 256, 320}, {1003, 256, 64, 512, 320}, {1004, 256, 64, 512, 320}};
    for (const Cell& c : cells) {
        const BossB* b = BossOfKind<BossB>(c.kind);
        EXPECT_EQ(b->srcLeft, c.l) << c.kind;
        EXPECT_EQ(b->srcTop, c.t) << c.kind;
        EXPECT_EQ(b->srcRight, c.r) << c.kind;
        EXPECT_EQ(b->srcBottom, c.b) << c.kind;
    }
    const BossB* core = Core();
    EXPECT_EQ(core->state, Boss::kEntering);
    EXPECT_EQ(core->scaleX, 1.75f);
    EXPECT_EQ(core->hitBoxCount, 1);
    EXPECT_EQ(core->hitHalfW, 24.0f);
    EXPECT_EQ(core->hitHalfH, 24.0f);
    EXPECT_EQ(core->speed, 5.0f);
    EXPECT_EQ(core->actionTimer, 100);
    EXPECT_EQ(core->fireFlag, -1);
}

TEST_F(BossBTest, AwardItemAndFightingHitPointsByDifficulty) {
    struct Case {
        int32_t difficulty;
        int32_t award, item;
        float hp;
    };
    // Difficulty 5 is none of the three: it gets the easy award and item but stays at the immune
    // 99999 after its entry.
    const Case cases[] = {{kEasy, 30000, 50000, 900.0f},
                          {kNormal, 36000, 60000, 1200.0f},
                          {kHard, 45000, 75000, 1500.0f},
                          {5, 30000, 50000, 99999.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        // Set both before and after Spawn, because Spawn sets phase 13; the second assignment
        // undoes that before any update runs.
        gamePhase = 14; // no reinforcements: the entry alone
        Spawn(11);
        gamePhase = 14;
        EXPECT_EQ(Core()->scoreAward, c.award);
        EXPECT_EQ(Core()->itemValue, c.item);
        // The fighting hit points are set only when the entry ends, after 152 updates.
        EXPECT_EQ(RunBossEntry(BossB::kCore), 152);
        EXPECT_EQ(Core()->hp, c.hp);
        EXPECT_EQ(Core()->maxHp, c.hp);
    }
}

TEST_F(BossBTest, TheEntryLasts152UpdatesAndSlowsAsItGoes) {
    difficulty = kHard;
    Spawn(11);
    gamePhase = 14;
    BossB* b = Core();
    const float y0 = b->worldY;
    for (int u = 1; u <= 151; ++u) {
        UpdateAllTasks();
        ASSERT_EQ(b->state, Boss::kEntryGlow) << u;
        // Alpha rises 4 per update and holds at 255 from update 64, since 4 x 64 = 256 would pass
        // it.
        EXPECT_EQ(b->alpha, u < 64 ? 4 * u : 255) << u;
    }
    EXPECT_NEAR(b->scaleX, 0.995f, 1e-4f) << "the last shrinking update";
    const float lastShrink = b->scaleX;
    UpdateAllTasks();
    EXPECT_EQ(b->state, Boss::kInPlay);
    EXPECT_EQ(b->scaleX, 1.0f);
    EXPECT_EQ(b->counter, 0);
    EXPECT_EQ(b->hp, 1500.0f);
    // The rise slows as it goes, so only its total is checked: about 415, within 5.
    EXPECT_NEAR(y0 - b->worldY, 415.0f, 5.0f);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    EXPECT_EQ(TimesPlayed(35), 1);
    // Every layer copies the core's state and scale plus its own offset; updating before the core,
    // it shows the core of the frame before.
    const BossB* ring = BossOfKind<BossB>(BossB::kRingOuter);
    // The ring adds 0.5 to the scale it copied, and it copied the core before the core's last
    // update, so it still shows 0.995 + 0.5.
    EXPECT_EQ(ring->scaleX, lastShrink + 0.5f);
    EXPECT_EQ(ring->state, Boss::kEntryGlow);
    UpdateAllTasks();
    EXPECT_EQ(ring->scaleX, 1.0f + 0.5f);
    EXPECT_EQ(ring->state, Boss::kInPlay);
}

TEST_F(BossBTest, FeedTable) {
    struct Case {
        const char* what;
        float hp, maxHp;
        int32_t n;
        float hpAfter;
    };
    // Hit points gain n only when 0 < hp < maxHp, with no cap: 899 + 4 = 903. The timer gains 2n
    // and sound 99 plays in every case: immune, full, at 0 or dying.
    const Case cases[] = {
        {"immune", 99999.0f, 99999.0f, 2, 99999.0f},
        {"full", 900.0f, 900.0f, 4, 900.0f},
        {"one below, not capped", 899.0f, 900.0f, 4, 903.0f},
        {"wounded", 500.0f, 900.0f, 2, 502.0f},
        {"at 0", 0.0f, 900.0f, 2, 0.0f},
        {"dying", -5.0f, 900.0f, 4, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        BossB* b = Fighting();
        b->hp = c.hp;
        b->maxHp = c.maxHp;
        b->actionTimer = 10;
        // Code 9 feeds and answers 0.
        EXPECT_EQ(b->GetParam(9, c.n), 0.0f);
        EXPECT_EQ(b->hp, c.hpAfter);
        EXPECT_EQ(b->actionTimer, 10 + 2 * c.n);
        EXPECT_EQ(TimesPlayed(99), 1);
    }
}

TEST_F(BossBTest, AccessorCodes) {
    BossB* b = Fighting();
    b->boxWorldY[0] = 12.0f;
    b->boxWorldY[3] = 34.0f;
    b->scaleX = 1.25f;
    b->scaleY = 1.5f;
    b->auxValue = 7.5f;
    b->moveAngle = 0.25f;
    struct Case {
        int32_t code, n;
        float answer;
        int32_t link;
    };
    // Code 1 reads box y n, and an n out of range such as 99 answers 0. Codes 7 and 8 answer 0 but
    // set linkMode to 500 and 501, and 11 answers 0 and leaves linkMode alone.
    const Case cases[] = {{1, 0, 12.0f, -1}, {1, 3, 34.0f, -1}, {2, 0, 1.25f, -1}, {3, 0, 1.5f, -1},
                          {4, 0, 24.0f, -1}, {5, 0, 7.5f, -1},  {6, 0, 0.25f, -1}, {7, 0, 0.0f, 500},
                          {8, 0, 0.0f, 501}, {11, 0, 0.0f, -1}, {1, 99, 0.0f, -1}};
    for (const Case& c : cases) {
        // Reset each case so a code that leaves linkMode untouched shows -1.
        b->linkMode = -1;
        EXPECT_EQ(b->GetParam(c.code, c.n), c.answer) << c.code << " " << c.n;
        EXPECT_EQ(b->linkMode, c.link) << c.code;
    }
    // No code but 9 plays the feed sound.
    EXPECT_EQ(TimesPlayed(99), 0);
    EXPECT_EQ(b->AuxValue(), 7.5f);
    EXPECT_EQ(b->MoveAngle(), 0.25f);
}

TEST_F(BossBTest, TheSmallPoolsFeederFeedsTheCoreThroughItsHook) {
    BossB* b = Fighting(500.0f);
    b->actionTimer = 0;
    // The hook feeds the same way: 500 + 4 hit points, and a timer of 0 + 2 x 4 = 8.
    EnemyHHooks::Get().FeedCore(b, 4);
    EXPECT_EQ(b->hp, 504.0f);
    EXPECT_EQ(b->actionTimer, 8);
    // Another class's object under the same kind takes nothing.
    ProbeBoss* other =
        CreateBoss<ProbeBoss>(0.6552f, BossClass::Boss9, BossB::kCore, cameraX, cameraY, nullptr);
    EnemyHHooks::Get().FeedCore(other, 4);
    EXPECT_EQ(other->hp, 100.0f);
    EXPECT_EQ(other->actionTimer, 0);
}

TEST_F(BossBTest, BirthsPast120ChargeAndOnlyWithHitPoints) {
    struct Case {
        const char* what;
        int32_t timer;
        float hp;
        bool pool;
        bool born;
        int32_t timerAfter;
    };
    const Case cases[] = {
        {"120", 120, 900.0f, true, false, 120},         {"121", 121, 900.0f, true, true, 0},
        {"121, no pool", 121, 900.0f, false, false, 0}, {"121 at 0 hp", 121, 0.0f, true, false, 121},
        {"121 dying", 121, -3.0f, true, false, 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        gamePhase = 14; // no reinforcements
        if (c.pool) {
            AddStandIn(TaskGroup::EnemyH);
        }
        BossB* b = Fighting(c.hp);
        b->actionTimer = c.timer;
        b->angle = 0.0f;
        UpdateAllTasks();
        // The timer does not count up by itself: 120 stays 120. A birth resets it to 0 even with
        // no pool to take the birth, and without hit points it is left alone.
        EXPECT_EQ(b->actionTimer, c.timerAfter);
        ASSERT_EQ(pools.enemyH.size(), c.born ? 1u : 0u);
        if (c.born) {
            EXPECT_EQ(pools.enemyH[0].kind, 2131);
            EXPECT_EQ(pools.enemyH[0].x, b->worldX);
            EXPECT_EQ(pools.enemyH[0].y, b->worldY);
            EXPECT_EQ(pools.enemyH[0].angle, 0.0f);
            EXPECT_EQ(pools.enemyH[0].serial, 0);
            EXPECT_EQ(pools.enemyH[0].owner, 77);
        }
    }
}

TEST_F(BossBTest, AFeedFrom118To122GivesABirthOnTheNextUpdate) {
    gamePhase = 14;
    AddStandIn(TaskGroup::EnemyH);
    BossB* b = Fighting(500.0f);
    b->actionTimer = 118;
    // 118 + 2 x 2 = 122, past 120, so the next update gives a birth and resets the timer.
    b->Feed(2);
    EXPECT_EQ(b->actionTimer, 122);
    UpdateAllTasks();
    EXPECT_EQ(pools.enemyH.size(), 1u);
    EXPECT_EQ(b->actionTimer, 0);
}

// The first draw says whether a feeder comes; the spot is drawn again while it lies within 1000 px.
TEST_F(BossBTest, AReinforcementLandsAtLeast1000PxFromTheShip) {
    AddStandIn(TaskGroup::EnemyH);
    // A seed that calls one in and whose first spot is too near, so the search redraws.
    uint32_t seed = 1;
    for (;; ++seed) {
        const std::vector<int32_t> d = Draws(seed, 3);
        // Spots run 0 to 4095 each way, measured from 2048, 2048, the point the test treats as the
        // ship.
        const float dx = static_cast<float>(d[1] % 4096) - 2048.0f,
                    dy = static_cast<float>(d[2] % 4096) - 2048.0f;
        // d[0] % 10 == 8 calls a feeder in; the first spot must fall inside 1000 px so at least
        // one redraw happens.
        if (d[0] % 10 == 8 && std::sqrt(dx * dx + dy * dy) < 1000.0f) {
            break;
        }
    }
    const std::vector<int32_t> d = Draws(seed, 200);
    size_t i = 1;
    float x = 0.0f, y = 0.0f;
    int tries = 0;
    // Replays the search: each try takes two draws, x then y, until a spot lies 1000 px or more
    // away.
    for (;; i += 2) {
        x = static_cast<float>(d[i] % 4096);
        y = static_cast<float>(d[i + 1] % 4096);
        ++tries;
        if (std::sqrt((x - 2048.0f) * (x - 2048.0f) + (y - 2048.0f) * (y - 2048.0f)) >= 1000.0f) {
            break;
        }
    }
    // The draw after the accepted spot picks the feeder: under 7 gives kind 17, and 7 to 9 give
    // kind 18.
    const int32_t k = d[i + 2] % 10;
    ASSERT_GE(tries, 2);
    objectSerial = 900;
    BossB* b = Fighting();
    b->worldX = cameraX - 300.0f; // near the ship and at rest: no draws of the chase
    b->counter = 50;
    // One draw for the call-in roll, two per try and one for the kind: 2 x tries + 2.
    EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), static_cast<uint64_t>(2 * tries + 2));
    ASSERT_EQ(pools.enemyH.size(), 1u);
    EXPECT_EQ(pools.enemyH[0].kind, k < 7 ? 17 : 18);
    EXPECT_EQ(pools.enemyH[0].x, x);
    EXPECT_EQ(pools.enemyH[0].y, y);
    EXPECT_EQ(pools.enemyH[0].angle, 0.0f);
    EXPECT_EQ(pools.enemyH[0].serial, 900);
    // A feeder has no owner (-1) and takes the next serial, 900, unlike a birth, whose serial is
    // 0.
    EXPECT_EQ(pools.enemyH[0].owner, -1);
    EXPECT_EQ(objectSerial, 901);
}

// A world with no spot 1000 px from the ship gives up after 64 tries; one with no width draws none.
TEST_F(BossBTest, TheSpotSearchEndsInASmallWorldAndAWorldOfNoWidth) {
    struct Case {
        const char* what;
        float w, h;
        uint64_t draws;
    };
    // In a 640 x 640 world with the ship at 320, 320, no point is 1000 px away (the far corner is
    // about 453), so all 64 tries run: 1 + 128 draws. With no width, or a height of 0.5, nothing
    // is drawn after the call-in roll.
    const Case cases[] = {{"20 x 20 cells", 640.0f, 640.0f, 1 + 2 * 64},
                          {"no width", 0.0f, 4096.0f, 1},
                          {"no height", 4096.0f, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddStandIn(TaskGroup::EnemyH);
        worldWidth = c.w;
        worldHeight = c.h;
        cameraX = cameraY = 320.0f;
        uint32_t seed = 1;
        // A seed whose first draw calls a feeder in, so the search is sure to start.
        while (Draws(seed, 1)[0] % 10 != 8) {
            ++seed;
        }
        objectSerial = 900;
        BossB* b = Fighting();
        b->counter = 50;
        EXPECT_EQ(DrawsMadeBy([] { UpdateAllTasks(); }), c.draws);
        EXPECT_TRUE(pools.enemyH.empty());
        // Nothing was placed, so no serial is used.
        EXPECT_EQ(objectSerial, 900);
    }
}

TEST_F(BossBTest, TheChaseSpeedsUpFarAwayAndBrakesNearTheShip) {
    struct Case {
        const char* what;
        float dx, speed;
        int32_t counter;
        float speedAfter;
        int32_t counterAfter; // -1: drawn
    };
    // Beyond 400 px the speed gains 0.02 up to 2.0; at exactly 400 it gains 0.02 when slow and
    // loses 0.02 when fast. Nearer in, 1.2 holds and the countdown ticks from 5 to 4; once the
    // countdown has run out, the core brakes to 0.1 and draws a new countdown of 100 to 599.
    const Case cases[] = {
        {"far, below 2.0", 401.0f, 1.0f, 5, 1.02f, 5},   {"far, at 2.0", 401.0f, 2.0f, 5, 2.0f, 5},
        {"at 400, slow", 400.0f, 0.5f, 5, 0.52f, 5},     {"at 400, fast", 400.0f, 1.6f, 5, 1.58f, 5},
        {"near, in the band", 300.0f, 1.2f, 5, 1.2f, 4}, {"near, countdown out", 300.0f, 1.2f, 0, 0.1f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        gamePhase = 14;
        BossB* b = Fighting();
        b->worldX = cameraX + c.dx;
        b->speed = c.speed;
        b->counter = c.counter;
        // The one value drawn when the countdown runs out: d[0] % 500 + 100.
        const std::vector<int32_t> d = Draws(4242u, 1);
        UpdateAllTasks();
        EXPECT_FLOAT_EQ(b->speed, c.speedAfter);
        EXPECT_EQ(b->counter, c.counterAfter == -1 ? d[0] % 500 + 100 : c.counterAfter);
        EXPECT_FLOAT_EQ(b->worldX, cameraX + c.dx - c.speedAfter) << "straight at the ship";
        EXPECT_FLOAT_EQ(b->moveAngle, 0.0f);
    }
}

TEST_F(BossBTest, LayersSpinFollowTheCoreAndGoWithIt) {
    struct Case {
        int32_t kind;
        float spin, offset;
    };
    // Spin per update and the offset added to the core's scale, for each layer kind.
    const Case cases[] = {{1000, -0.05f, 0.5f},
                          {1001, 0.025f, 0.2f},
                          {1002, -0.005f, 0.2f},
                          {1003, 0.002f, 0.1f},
                          {1004, -0.002f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        gamePhase = 14;
        // Priority 0.6551 is below the core's, so the layer updates first and copies the core's
        // fields exactly as set here.
        BossB* layer = Make(c.kind, 0.6551f);
        BossB* core = Fighting();
        core->worldX = cameraX + 50.0f;
        core->alpha = 77;
        core->hitLayer = 76;
        core->scaleX = 1.25f;
        core->scaleY = 1.5f;
        // The flash state is set before the update, so the layer copies it whatever the core then
        // does in its own update.
        core->state = Boss::kHitFlash;
        UpdateAllTasks();
        EXPECT_FLOAT_EQ(layer->angle, c.spin);
        EXPECT_EQ(layer->worldX, cameraX + 50.0f) << "where the core was before its own update";
        EXPECT_EQ(layer->alpha, 77);
        EXPECT_EQ(layer->state, Boss::kHitFlash) << "the core's flash of the previous frame";
        EXPECT_EQ(layer->hitLayer, 76);
        EXPECT_FLOAT_EQ(layer->scaleX, 1.25f + c.offset);
        EXPECT_FLOAT_EQ(layer->scaleY, 1.5f + c.offset);
    }
}

TEST_F(BossBTest, RingsTurnTheirFourCellsEveryFiveUpdates) {
    gamePhase = 14;
    BossB* ring = Make(BossB::kRingInner, 0.655f);
    // The core must exist, or the ring leaves on its first update.
    Fighting();
    std::vector<float> lefts;
    for (int u = 1; u <= 20; ++u) {
        UpdateAllTasks();
        lefts.push_back(ring->srcLeft);
    }
    // The cell steps every 5 updates: lefts[u-1] holds srcLeft after update u, so updates 5, 10,
    // 15 and 20 show 128, 256, 384 and then 0 again.
    EXPECT_EQ(lefts[3], 0.0f);
    EXPECT_EQ(lefts[4], 128.0f);
    EXPECT_EQ(lefts[9], 256.0f);
    EXPECT_EQ(lefts[14], 384.0f);
    EXPECT_EQ(lefts[19], 0.0f);
    EXPECT_EQ(ring->srcTop, 384.0f);
    EXPECT_EQ(ring->srcRight, ring->srcLeft + 128.0f);
}

TEST_F(BossBTest, WithoutTheCoreALayerGoesOnItsNextUpdateWithNothingMore) {
    // No core exists, so the layer's first update removes it.
    BossB* layer = Make(BossB::kPlate, 0.6549f);
    layer->drawX = 123.0f;
    const uint64_t n = DrawsMadeBy([] { UpdateAllTasks(); });
    // It leaves without drawing a single random value.
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
}

} // namespace

} // namespace BossBTest_file
