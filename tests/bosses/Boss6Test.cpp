// The stage-7 fortress: what one boss request builds, its arrival and landing, the walk with its
// legs and feet, the hatches, side guns and cannon, the patterns, and how it burns and stays as a
// wreck.
#include <cmath>
#include <vector>

#include "BossFixture.h"
#include "bosses/Boss6.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "effects/Shadow.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/LifeBar.h"
#include "stages/ControlEnemy.h"

namespace Boss6Test_file {

namespace {

using namespace boss_test;

// Difficulty values as the game stores them; the tests assign one of these to `difficulty` and
// expect the core's hit points and the score awards to follow it.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// Links that keep every AddEnemyH launch and every ClearEnemyH mode, in call order, next to the
// shots and cancels the base recorder already keeps.
class Boss6Links : public RecordingLinks {
  public:
    struct Entry {
        int32_t kind;
        float x, y, angle;
        int32_t serial, owner;
    };
    // Appended in call order, so a test can read the serials and angles of one volley by index.
    void AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) override {
        entries.push_back({kind, x, y, angle, serial, owner});
    }
    // One entry per call, so a burning core that clears each frame leaves one mode per frame.
    void ClearEnemyH(int32_t mode) override { clears.push_back(mode); }
    std::vector<Entry> entries;
    std::vector<int32_t> clears;
};

// A task that counts its updates, standing for the ship, the shot pools and the explosions between
// the fortress's two places in the list.
class CountingTask : public TaskEx {
  public:
    // Lets the arrival test prove that each task ran exactly once per frame while the fortress
    // moved to new places in the list.
    void Update() override { updates += 1; }
    int32_t updates = 0;
};

class Boss6Test : public BossFixture {
  protected:
    // Tests that loop over cases call TearDown and SetUp between cases, so everything set here
    // must return to the same start each time.
    void SetUp() override {
        BossFixture::SetUp();
        // A fresh recorder drops the launches and clears of the previous case before it is
        // registered again.
        hLinks = Boss6Links();
        BossLinks::SetRecorder(&hLinks);
        stageId = 7;
        worldWidth = worldHeight = 8192.0f;
    }
    // The phase is set to boss-requested before SpawnBoss runs, and the placer is deleted straight
    // after, so it never runs in a later UpdateAllTasks.
    void Spawn() {
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
        DeleteTask(placer); // the stage's own placement has no part in these tests
    }
    static Boss6* Find(int32_t kind) { return BossOfKind<Boss6>(kind); }
    // Indexing the Boss group from 0 gives list order, which is the order the tests compare
    // against.
    static std::vector<int32_t> BossKindsInListOrder() {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::Boss); ++i) {
            kinds.push_back(FindTaskByGroup(TaskGroup::Boss, i)->kind);
        }
        return kinds;
    }
    // The fortress spawned with the camera over its landing place, run until it has landed.
    int Land() {
        // With the core starting at y 3360 and falling 6 px a frame for 199 frames, it ends at
        // 2166; the camera sits 200 px above that, at 1966.
        cameraX = 192.0f;
        cameraY = 3360.0f - 6.0f * 199.0f - 200.0f;
        Spawn();
        // The result is the first frame on which the core's moveMode leaves kArrival, or -1 if
        // that has not happened by frame 400; callers assert that it is positive.
        for (int f = 1; f <= 400; ++f) {
            UpdateAllTasks();
            if (Find(Boss6::kCore)->moveMode != Boss6::kArrival) {
                return f;
            }
        }
        return -1;
    }
    // A core alone, in battle at scale 1.0, its timer far from firing.
    static Boss6* BattleCore(float x, float y) {
        // A timer of 10000 keeps every pattern from firing, and a counter of 0 starts a walk cycle
        // at its beginning; 76 is the hit layer every object holds after landing.
        Boss6* core = CreateBoss<Boss6>(0.574551f, Boss6::kCore, x, y, 1, 0);
        core->moveMode = Boss6::kBattle;
        core->state = Boss::kInPlay;
        core->hitLayer = 76;
        core->alpha = 255;
        core->scaleX = core->scaleY = 1.0f;
        core->actionTimer = 10000;
        core->counter = 0;
        return core;
    }
    static Boss6* Part(int32_t kind, float priority = 0.6f) {
        // Each part gets serial 50 + kind and 10007 as its last argument, the same value the
        // cannon 1050 keeps after a real spawn.
        return CreateBoss<Boss6>(priority, kind, 320.0f, 96.0f, 50 + kind, 10007);
    }

    Boss6Links hLinks;
};

// ---- What one request builds ----

TEST_F(Boss6Test, OneRequestBuildsEighteenObjectsInTheirOrderWithoutGroundShadows) {
    struct Case {
        int32_t difficulty;
        float coreHp;
        int32_t coreAward, gunAward;
    };
    for (const Case& c : {Case{kEasy, 900.0f, 50000, 1000}, Case{kNormal, 1200.0f, 60000, 1200},
                          Case{kHard, 1500.0f, 75000, 1500}}) {
        SCOPED_TRACE(c.difficulty);
        // A fresh fixture for each difficulty, so neither the serials nor the list carries over
        // from the previous case.
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        // The shadow task exists before the spawn so the test can show that the spawn adds no
        // entries to it.
        auto* shadows = CreateTask<Shadow>(0.45f);
        // Serials count up from 100: the core takes 100, kind 99999 takes 101 and the cannon 1050
        // takes 117, the eighteenth.
        objectSerial = 100;
        Spawn();
        EXPECT_EQ(gamePhase, 13);
        EXPECT_EQ(BossKindsInListOrder(),
                  (std::vector<int32_t>{10009, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1009, 1010,
                                        1011, 1012, 1008, 99999, 1050, 100, 101}));
        EXPECT_EQ(Find(10009)->serial, 100);
        EXPECT_EQ(Find(99999)->serial, 101);
        EXPECT_EQ(Find(1050)->serial, 117);
        int escorts = 0;
        // Only kind 500 in the EnemyM group counts as an escort.
        for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::EnemyM); ++i) {
            escorts += FindTaskByGroup(TaskGroup::EnemyM, i)->kind == 500 ? 1 : 0;
        }
        EXPECT_EQ(escorts, 9) << "the nine escorts that follow the core";
        EXPECT_EQ(shadows->LiveEntryCount(), 0);
        const Boss6* core = Find(10009);
        EXPECT_EQ(core->hp, c.coreHp);
        EXPECT_EQ(core->scoreAward, c.coreAward);
        EXPECT_EQ(Find(1011)->scoreAward, c.gunAward);
        EXPECT_EQ(core->worldY, 3360.0f);
        // The feet hang on their legs; every other part keeps what the spawner passed.
        for (int32_t foot = 1004; foot <= 1007; ++foot) {
            // Feet 1004 to 1007 link to legs 1000 to 1003, the leg four kinds below each foot.
            EXPECT_EQ(Find(foot)->linkId, foot - 4) << foot;
        }
        EXPECT_EQ(Find(1050)->linkId, 10007);
        EXPECT_EQ(Find(1002)->spin, -121.5f);
    }
}

// ---- Arrival and landing ----

TEST_F(Boss6Test, ItDescendsFor199FramesThenApproachesInTheGlowAndLandsBelowTheShip) {
    cameraX = 192.0f;
    cameraY = 2000.0f;
    Spawn();
    Boss6* core = Find(Boss6::kCore);
    std::vector<CountingTask*> between;
    // These priorities cover the span the fortress's objects cross when they move at landing, so a
    // task skipped or run twice during the reordering breaks the count check below.
    for (float p : {0.6f, 0.67f, 0.676f, 0.7745511f, 0.77456f}) {
        between.push_back(CreateTask<CountingTask>(p));
    }
    for (int f = 1; f <= 199; ++f) {
        UpdateAllTasks();
        ASSERT_EQ(core->state, Boss::kEntering) << "frame " << f;
    }
    EXPECT_EQ(core->alpha, 255);
    // The core falls 6 px on each of the 199 frames: 3360 - 1194 = 2166.
    EXPECT_FLOAT_EQ(core->worldY, 3360.0f - 6.0f * 199.0f);
    EXPECT_NEAR(core->scaleX, 2.102f, 1e-3f);
    UpdateAllTasks();
    EXPECT_EQ(core->state, Boss::kEntryGlow);
    EXPECT_EQ(Find(1000)->state, Boss::kEntryGlow) << "the parts show the core's state";
    int landing = 0;
    // The loop runs to frame 400 at most and stops on the first frame that reaches kTouchdown.
    for (int f = 201; f <= 400 && landing == 0; ++f) {
        Boss6* cannon = Find(Boss6::kCannon);
        const int32_t cannonTicks = cannon->animTimer;
        UpdateAllTasks();
        if (core->moveMode == Boss6::kTouchdown) {
            landing = f;
            // Every task between the old and new places ran once, the cannon too.
            EXPECT_EQ(cannon->animTimer, cannonTicks + 1 > 6 ? 0 : cannonTicks + 1);
        }
        for (const CountingTask* t : between) {
            ASSERT_EQ(t->updates, f) << "frame " << f << ", the task at " << t->priority;
        }
    }
    // Landing falls between frames 261 and 289.
    ASSERT_GT(landing, 260);
    EXPECT_LT(landing, 290);
    EXPECT_EQ(core->state, Boss::kInPlay);
    EXPECT_EQ(core->hitLayer, 76);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    // Every object took its landed priority in the landing pass, in the same relative order
    // (the hatches now with the top plate).
    for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::Boss); ++i) {
        const Boss* b = Nth<Boss>(TaskGroup::Boss, i);
        // Each kind has one landed priority from LandedPriority, and every object ends on hit
        // layer 76.
        EXPECT_EQ(b->priority, Boss6::LandedPriority(b->kind)) << b->kind;
        EXPECT_EQ(b->hitLayer, 76) << b->kind;
    }
    // Compared with the spawn order, kinds 100 and 101 now come before the cannon 1050.
    EXPECT_EQ(BossKindsInListOrder(),
              (std::vector<int32_t>{10009, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1009, 1010, 1011,
                                    1012, 1008, 99999, 100, 101, 1050}));
    // The legs unfolded in the approach (from -144 and -121.5; the first steps follow at once).
    EXPECT_GT(Find(1000)->spin, -8.0f);
    EXPECT_GT(Find(1003)->spin, 15.0f);
}

TEST_F(Boss6Test, TouchdownSettlesFor41FramesThenTheBattleBegins) {
    Boss6* core = BattleCore(cameraX, cameraY);
    core->moveMode = Boss6::kTouchdown;
    core->counter2 = 0;
    const float y0 = core->worldY;
    int frames = 0;
    // The 100-frame cap keeps the test from looping forever if touchdown never ends.
    while (core->moveMode == Boss6::kTouchdown && frames < 100) {
        core->Update();
        ++frames;
        // No walk step happens during touchdown; the counter holds kNoWalk the whole time.
        EXPECT_EQ(core->counter, Boss6::kNoWalk);
    }
    EXPECT_EQ(frames, 41);
    // 2 px for 19 frames, 1 px for 20, none for the last two.
    EXPECT_FLOAT_EQ(core->worldY, y0 - 58.0f);
    core->Update();
    // spin counts finished walk cycles, so the first cycle after touchdown sets it to 1.
    EXPECT_EQ(core->counter, 0) << "the jump from 9999 ends a cycle";
    EXPECT_EQ(core->spin, 1.0f);
}

// ---- The walk ----

TEST_F(Boss6Test, ACycleWalks232PxInTwoStrokesAndAfterFiveCyclesThePauseIsDrawn) {
    Boss6* core = BattleCore(cameraX, cameraY);
    const float y0 = core->worldY;
    // One cycle from counter 0 takes 261 updates and moves the core 232 px up, and the first
    // cycle's pause is 100.
    for (int f = 0; f < 261; ++f) {
        core->Update();
    }
    EXPECT_EQ(core->counter, 0);
    EXPECT_EQ(core->spin, 1.0f);
    EXPECT_FLOAT_EQ(core->worldY, y0 - 232.0f);
    EXPECT_EQ(core->phaseStartFrame, 100);
    // Setting spin to 5 makes the next cycle end the fifth one, the point at which the pause
    // length is drawn rather than fixed.
    core->spin = 5.0f;
    // 260 updates here plus the single update below make the same 261-update cycle.
    for (int f = 0; f < 260; ++f) {
        core->Update();
    }
    // This is the draw the cycle-ending update makes; the pause is that draw mod 50, so a draw of
    // 1234 gives 34.
    const int32_t r = Draws(8, 1)[0];
    core->Update();
    EXPECT_EQ(core->spin, 6.0f);
    EXPECT_EQ(core->phaseStartFrame, r % 50);
}

TEST_F(Boss6Test, FeetHangOnTheirLegsAndLiftThroughTheirCellsInTheirStroke) {
    ASSERT_GT(Land(), 0);
    Boss6* core = Find(Boss6::kCore);
    for (int f = 0; f < 10; ++f) {
        UpdateAllTasks(); // touchdown: the feet stand still
    }
    for (int32_t footKind = 1004; footKind <= 1007; ++footKind) {
        const Boss6* foot = Find(footKind);
        const Boss6* leg = Find(footKind - 4);
        // Each foot hangs from its leg at distance (48 + spin) × scale, in the direction of the
        // leg angle plus the foot's own angle plus 1.57075; its first box sits 40 px further along
        // the same line.
        const float m = leg->angle + foot->patternAngle + 1.57075f;
        const float r = (48.0f + foot->spin) * foot->scaleX;
        EXPECT_NEAR(foot->worldX, leg->worldX - std::cos(m) * r, 0.05f) << footKind;
        EXPECT_NEAR(foot->worldY, leg->worldY - std::sin(m) * r, 0.05f) << footKind;
        EXPECT_NEAR(foot->boxWorldY[0], leg->worldY - std::sin(m) * (r + 40.0f), 0.05f) << footKind;
    }
    struct Case {
        int32_t foot, n;
        float top;
        int32_t k;
    };
    const int32_t p = core->phaseStartFrame;
    // Foot 1004 at counter 7, 14, 21 and 28 shows cells 320, 384, 448 and 256, with scale boosts
    // of 7, 14, 9 and 2 three-hundredths. Foot 1006 lifts in the same stroke. Feet 1005 and 1007
    // lift in the second stroke: p + 37 matches 1004 at 7 and p + 58 matches 1004 at 28, so that
    // stroke starts 30 frames after the pause p.
    const Case cases[] = {{1004, 7, 320, 7},     {1004, 14, 384, 14}, {1004, 21, 448, 9},
                          {1004, 28, 256, 2},    {1006, 7, 320, 7},   {1005, p + 37, 320, 7},
                          {1007, p + 58, 256, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.foot << " at " << c.n);
        Boss6* foot = Find(c.foot);
        core->counter = c.n;
        foot->Update();
        EXPECT_EQ(foot->srcTop, c.top);
        EXPECT_EQ(foot->srcBottom, c.top + 64.0f);
        // For example, at counter 14 the scale is the core's scale + 14/300.
        EXPECT_FLOAT_EQ(foot->scaleX, core->scaleX + static_cast<float>(c.k) / 300.0f);
    }
    // A foot outside its lifting stroke keeps the core's scale.
    core->counter = 7;
    Find(1005)->Update();
    EXPECT_EQ(Find(1005)->scaleX, core->scaleX);
}

// ---- Hatches, side guns, cannon ----

TEST_F(Boss6Test, TheHatchesOpenBeforeTheVolleysAndCloseAfter) {
    Boss6* core = BattleCore(cameraX, cameraY);
    // From 141 the core's timer reaches 101, 96 and 0 within the 141 updates of the loop.
    core->actionTimer = 141;
    Boss6* hatch = Part(Boss6::kHatchA);
    std::vector<int32_t> frameAt;
    for (int f = 0; f < 141; ++f) {
        core->Update();
        hatch->Update();
        if (core->actionTimer == 101 || core->actionTimer == 96 || core->actionTimer == 0) {
            frameAt.push_back(hatch->frame);
        }
    }
    // The hatch is fully open (frame 4) at 101, still open at 96 when the first volley falls, and
    // closed (frame 0) when the timer reaches 0.
    EXPECT_EQ(frameAt, (std::vector<int32_t>{4, 4, 0}));
    EXPECT_EQ(hatch->srcTop, 0.0f);
    // Opening and closing change only the frame; the source cell stays at (256, 0).
    EXPECT_EQ(hatch->srcLeft, 256.0f);
}

TEST_F(Boss6Test, TheSideGunsSweepOppositeWays) {
    BattleCore(cameraX, cameraY);
    Boss6* left = Part(Boss6::kSideGunA);
    Boss6* right = Part(Boss6::kSideGunB);
    left->actionTimer = right->actionTimer = 10000;
    struct Mark {
        int frames;
        float turns; // in steps of 0.004
    };
    int done = 0;
    // Each mark is a total number of updates. The left gun turns +0.004 a frame from -0.25 for 29
    // frames, then down for 60 frames to -31 steps, then up for 30 frames to -1, and it holds
    // there on frame 120, when its counter is back at 0. The right gun mirrors this about +0.25.
    for (const Mark& m : {Mark{29, 29}, Mark{89, -31}, Mark{119, -1}, Mark{120, -1}}) {
        for (; done < m.frames; ++done) {
            left->Update();
            right->Update();
        }
        EXPECT_NEAR(left->angle, -0.25f + 0.004f * m.turns, 1e-4f) << m.frames;
        EXPECT_NEAR(right->angle, 0.25f - 0.004f * m.turns, 1e-4f) << m.frames;
    }
    EXPECT_EQ(left->counter, 0);
}

TEST_F(Boss6Test, TheCannonTurnsUntilItsMuzzlePointsAtTheShip) {
    Boss6* core = BattleCore(cameraX + 100.0f, cameraY - 300.0f);
    core->scaleX = core->scaleY = 1.2f; // too large to walk: the cannon turns toward a fixed ship
    Boss6* cannon = Part(Boss6::kCannon);
    cannon->actionTimer = 10000;
    for (int f = 0; f < 700; ++f) {
        core->Update();
        cannon->Update();
    }
    // The muzzle points along angle - π/2. Comparing cosines and sines keeps a wrap at ±π from
    // failing the test.
    const float b = cannon->angle - 1.5707963f;
    const float toShip = std::atan2(cameraY - cannon->worldY, cameraX - cannon->worldX);
    EXPECT_NEAR(std::cos(b), std::cos(toShip), 0.02f);
    EXPECT_NEAR(std::sin(b), std::sin(toShip), 0.02f);
}

// ---- Patterns ----

TEST_F(Boss6Test, TheCoreLaunchesPairsWithOneAngleAndConsecutiveSerialsEvenOffTheField) {
    // Gives the EnemyH group a member before the core launches into it.
    AddStandIn(TaskGroup::EnemyH);
    auto* flashes = CreateTask<Efect4>(0.8f);
    Boss6* core = BattleCore(cameraX, cameraY + 2000.0f); // far below the field
    // The first update takes the timer to 96, the first volley.
    core->actionTimer = 97;
    objectSerial = 40;
    // The first muzzle effect makes its own draws before the angle is drawn.
    auto* probe = CreateTask<Efect4>(0.9f);
    // The number of draws one muzzle effect makes tells where the launch angle's draw falls in the
    // seed-9 sequence.
    const uint64_t effectDraws = DrawsMadeBy([&] { probe->AddEntry(11, 0.0f, 0.0f, 2.0f, 0.0f, 0); });
    DeleteTask(probe);
    const int32_t r = Draws(9, static_cast<int>(effectDraws) + 1)[effectDraws];
    core->Update();
    ASSERT_EQ(hLinks.entries.size(), 2u);
    // The angle is the draw mod 31415 over 10000, so between 0 and 3.1414; for example, a draw of
    // 50000 gives 18585 and an angle of 1.8585.
    const float h = static_cast<float>(r % 31415) / 10000.0f;
    // Both launch points lie 96 px from the core, at these two fixed angles.
    const float points[2] = {-0.70004636f, 3.8415463f};
    for (size_t n = 0; n < 2; ++n) {
        const auto& e = hLinks.entries[n];
        EXPECT_EQ(e.kind, 205);
        EXPECT_EQ(e.angle, h);
        EXPECT_EQ(e.serial, 40 + static_cast<int32_t>(n));
        EXPECT_EQ(e.owner, 0);
        EXPECT_FLOAT_EQ(e.x, core->worldX + std::cos(points[n]) * 96.0f);
        EXPECT_FLOAT_EQ(e.y, core->worldY + std::sin(points[n]) * 96.0f);
    }
    EXPECT_EQ(flashes->LiveEntryCount(), 2);
    // Each launch takes one serial, so two launches move the serial from 40 to 42.
    EXPECT_EQ(objectSerial, 42);
    // The volleys fall at 96, 84, 72, 60 and 48 only.
    std::vector<int32_t> at;
    for (int f = 0; f < 100; ++f) {
        const size_t before = hLinks.entries.size();
        core->Update();
        if (hLinks.entries.size() > before) {
            at.push_back(core->actionTimer);
        }
    }
    // The first volley at 96 fell before this loop began; later volleys come every 12 frames.
    EXPECT_EQ(at, (std::vector<int32_t>{84, 72, 60, 48}));
}

TEST_F(Boss6Test, ASideGunFiresAFlashAndABulletFromItsBarrelEnd) {
    AddStandIn(TaskGroup::EnemyShot2);
    BattleCore(cameraX, cameraY - 100.0f);
    Boss6* gun = Part(Boss6::kSideGunA);
    gun->actionTimer = 10000;
    // This first update places the gun and its boxes before the pattern is set.
    gun->Update();
    gun->fireFlag = 1;
    gun->attackPattern = Boss6::kPatternGun;
    // Draws of the update before the pattern: the sweep and the timer draw nothing here.
    const std::vector<int32_t> d = Draws(10, 2);
    gun->counter = 200; // keeps the sweep out of the frame's numbers
    const float x = gun->worldX, y = gun->worldY;
    gun->Update();
    const float bx = gun->boxWorldX[2], by = gun->boxWorldY[2]; // placed before the pattern fired
    ASSERT_EQ(hLinks.shots.size(), 2u);
    // The spread is d[0] mod 31 - 15 degrees, between -15 and +15; for example, 47 gives 16 - 15 =
    // 1 degree.
    const float spread = static_cast<float>(static_cast<double>(d[0] % 31 - 15) * 3.1415927 / 180.0);
    // The aim uses the gun's position from before the update, the one the pattern reads.
    const float aim = std::atan2(cameraY - y, cameraX - x);
    EXPECT_EQ(hLinks.shots[0].type, 995);
    EXPECT_NEAR(hLinks.shots[0].angle, aim + spread, 1e-5f);
    EXPECT_EQ(hLinks.shots[0].scale, 0.5f);
    EXPECT_EQ(hLinks.shots[1].type, 3);
    EXPECT_FLOAT_EQ(hLinks.shots[1].x, bx);
    EXPECT_FLOAT_EQ(hLinks.shots[1].y, by);
    // The speed is between 8.0 and 8.9 in steps of 0.1.
    EXPECT_EQ(hLinks.shots[1].speed, static_cast<float>(d[1] % 10) / 10.0f + 8.0f);
}

TEST_F(Boss6Test, TheCannonFiresThreeBeamsPerCycleAlongItsBarrel) {
    AddStandIn(TaskGroup::EnemyShot2);
    BattleCore(cameraX, cameraY - 100.0f);
    Boss6* cannon = Part(Boss6::kCannon);
    cannon->actionTimer = 81;
    // This takes the timer to 80, so the loop's 40 updates cover timers 79 down to 40.
    cannon->Update();
    std::vector<int32_t> at;
    for (int f = 0; f < 40; ++f) {
        const size_t before = hLinks.shots.size();
        cannon->Update();
        if (hLinks.shots.size() == before) {
            continue;
        }
        at.push_back(cannon->actionTimer);
        const auto& s = hLinks.shots.back();
        EXPECT_EQ(s.type, 15);
        EXPECT_EQ(s.speed, -12.0f);
        EXPECT_EQ(s.timer, 0);
        // A beam's angle is the muzzle's angle turned by π, and its speed is negative, so it
        // travels out along the muzzle from a point 160 px down the barrel.
        EXPECT_FLOAT_EQ(s.angle, cannon->angle + 1.5707963f);
        const float b = cannon->angle - 1.5707963f;
        EXPECT_FLOAT_EQ(s.x, cannon->worldX + std::cos(b) * 160.0f);
        EXPECT_FLOAT_EQ(s.y, cannon->worldY + std::sin(b) * 160.0f);
    }
    // One beam every 12 frames, three per cycle.
    EXPECT_EQ(at, (std::vector<int32_t>{72, 60, 48}));
}

TEST_F(Boss6Test, AWreckedCannonLaunchesOneFrameInNByDifficultyAndNeverOnEasy) {
    struct Case {
        int32_t difficulty, n;
    };
    for (const Case& c : {Case{kNormal, 30}, Case{kHard, 20}, Case{kEasy, 1}}) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        AddStandIn(TaskGroup::EnemyH);
        BattleCore(cameraX, cameraY - 100.0f);
        Boss6* cannon = Part(Boss6::kCannon);
        // Hit points and maximum set to kImmune mark the cannon as a wreck.
        cannon->hp = cannon->maxHp = Boss::kImmune;
        cannon->Update();
        int launches = 0, expected = 0;
        // For each frame, the test reads the draws the game will make for that seed, and counts a
        // launch wherever d[0] mod n is 7.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            const std::vector<int32_t> d = Draws(seed, 2);
            // On Easy n is 1, so the remainder is always 0 and never 7, which is why Easy never
            // launches.
            const bool fires = d[0] % c.n == 7;
            expected += fires ? 1 : 0;
            const size_t before = hLinks.entries.size();
            cannon->Update();
            if (hLinks.entries.size() > before) {
                ++launches;
                const auto& e = hLinks.entries.back();
                EXPECT_EQ(e.kind, 210);
                EXPECT_EQ(e.serial, 0);
                // The launch angle is d[1] mod 6283 over 1000, between 0 and 6.282.
                EXPECT_FLOAT_EQ(e.angle, static_cast<float>(d[1] % 6283) / 1000.0f);
            }
        }
        EXPECT_EQ(launches, expected);
        if (c.difficulty == kEasy) {
            EXPECT_EQ(launches, 0);
        } else {
            EXPECT_GT(launches, 0);
        }
    }
}

// ---- Burning, wrecks and the core's hit points ----

TEST_F(Boss6Test, TheBurningCoreClearsBulletsAndEnemyHEveryFrameButLeavesTheFireFlagAlone) {
    AddStandIn(TaskGroup::EnemyShot2);
    AddStandIn(TaskGroup::EnemyH);
    Boss6* core = BattleCore(cameraX, cameraY);
    // Any hit points below zero put the core into kDying on its next update.
    core->hp = -1.0f;
    for (int f = 0; f < 3; ++f) {
        core->Update();
    }
    EXPECT_EQ(hLinks.cancels, 3);
    // Each of the three frames clears the EnemyH group with mode 2 and cancels shots once.
    EXPECT_EQ(hLinks.clears, (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(playerHitState, 62);
    // Burning leaves enemy fire switched on.
    EXPECT_EQ(enemyFireEnabled, 1);
    EXPECT_EQ(core->state, Boss::kDying);
    EXPECT_EQ(core->counter, Boss6::kNoWalk);
}

// Makes DyingStep public so a single burning step can be run on its own.
class BurnProbe : public Boss6 {
  public:
    using Boss6::Boss6;
    using Boss6::DyingStep;
};

// A burning object: one chance draw in 15; on 7, 10, 1 or 3 a box, then the y and the x offsets, and a
// small explosion that lands left of and below the box (x - rx % 32, y + ry % 32), whichever the
// chance; the hit point goes with it.
TEST_F(Boss6Test, BurningExplosionsLandLeftOfAndBelowARandomBox) {
    struct Case {
        int32_t chance;
        bool burns;
    };
    const Case cases[] = {{7, true}, {10, true}, {1, true}, {3, true}, {0, false}, {14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        TearDown();
        SetUp();
        // Boxes far apart, with their x and y far apart too, so a wrong box or a swapped axis
        // gives clearly wrong numbers.
        BurnProbe* b = CreateBoss<BurnProbe>(0.6f, Boss6::kHull, 320.0f, 96.0f, 9, 10009);
        b->hp = -5.0f;
        b->hitBoxCount = 3;
        const float bx[3] = {1000.0f, 1200.0f, 1400.0f}, by[3] = {3000.0f, 3300.0f, 3600.0f};
        for (int i = 0; i < 3; ++i) {
            b->boxWorldX[i] = bx[i];
            b->boxWorldY[i] = by[i];
        }
        // The chance, then offsets that tell x from y and either sign from the other.
        uint32_t seed = 0;
        for (uint32_t s = 1; s < 200000 && seed == 0; ++s) {
            ReferenceRand r(s);
            const int32_t chance = r.Next() % 15;
            r.Next();
            const int32_t ry = r.Next() % 32, rx = r.Next() % 32;
            if (chance == c.chance && ry != 0 && rx != 0 && ry != rx) {
                seed = s;
            }
        }
        ASSERT_NE(seed, 0u);
        const std::vector<int32_t> v = Draws(seed, 4);
        b->DyingStep();
        EXPECT_EQ(b->state, Boss::kDying);
        if (!c.burns) {
            EXPECT_EQ(b->hp, -5.0f);
            EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 0);
            continue;
        }
        EXPECT_EQ(b->hp, -6.0f);
        // The second draw chooses one of the three boxes.
        const int32_t box = v[1] % 3;
        const auto* e = Nth<Explosion>(TaskGroup::Explosion, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, 2);
        EXPECT_EQ(e->worldX, bx[box] - static_cast<float>(v[3] % 32));
        EXPECT_EQ(e->worldY, by[box] + static_cast<float>(v[2] % 32));
        EXPECT_EQ(e->scaleX, 0.75f);
        // The explosion sorts 0.001 over the burning object's priority of 0.6.
        EXPECT_FLOAT_EQ(e->priority, 0.601f);
    }
}

TEST_F(Boss6Test, ADestroyedGunOrCannonStaysAsAWreckAndCostsTheCoreTenWhileItHasMoreThan64) {
    struct Case {
        int32_t kind;
        float coreHp, coreAfter;
    };
    const Case cases[] = {
        {1011, 100.0f, 90.0f}, {1011, 64.0f, 64.0f}, {1050, 65.0f, 55.0f}, {1050, 30.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " core " << c.coreHp);
        TearDown();
        SetUp();
        AddScore(0);
        Boss6* core = BattleCore(cameraX, cameraY - 100.0f);
        core->hp = c.coreHp;
        Boss6* part = Part(c.kind);
        part->actionTimer = 10000;
        // Places the part and sets its angle before it is destroyed, so the cannon's quarter turn
        // can be measured from it.
        part->Update();
        const float angle = part->angle;
        part->hp = -80.0f;
        part->Update();
        EXPECT_EQ(core->hp, c.coreAfter);
        // A destroyed gun or cannon turns immune instead of being removed.
        EXPECT_EQ(part->hp, Boss::kImmune);
        EXPECT_EQ(part->maxHp, Boss::kImmune);
        if (c.kind == 1011) {
            EXPECT_EQ(part->srcLeft, 0.0f);
            EXPECT_EQ(part->srcTop, 288.0f);
            EXPECT_EQ(part->hitBoxCount, 1);
        } else {
            EXPECT_EQ(part->srcTop, 320.0f);
            EXPECT_FLOAT_EQ(part->angle, angle + 1.57075f);
        }
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 2) << "nothing was deleted";
    }
}

TEST_F(Boss6Test, TheCoresEndLeavesTheWholeFortressAsADarkWreckToTheStagesEnd) {
    auto* score = AddScore(0);
    ASSERT_GT(Land(), 0);
    Boss6* core = Find(Boss6::kCore);
    Boss6* gun = Find(Boss6::kSideGunA);
    core->hp = -1.0f;
    UpdateAllTasks();
    // When the core dies, a side gun that is still alive is set to -50 and burns with it.
    EXPECT_EQ(gun->hp, -50.0f) << "a live gun burns with the core";
    int frames = 1;
    // The 3000-frame cap keeps the test from looping forever if the core never burns out.
    while (core->state != Boss::kRemoved && frames < 3000) {
        UpdateAllTasks();
        ++frames;
    }
    ASSERT_EQ(core->state, Boss::kRemoved) << "the core burnt out";
    EXPECT_GT(frames, 200);
    EXPECT_EQ(gamePhase, 30);
    EXPECT_EQ(core->state, Boss::kRemoved);
    EXPECT_EQ(core->textureSlot, 24);
    EXPECT_EQ(core->hp, Boss::kImmune);
    EXPECT_EQ(core->hitBoxCount, 0);
    EXPECT_EQ(core->scaleX, 0.95f);
    // 50000 is the lowest award the core has at any of the three difficulties.
    EXPECT_GE(score->score, 50000u);
    bool bigBlast = false;
    for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::Explosion); ++i) {
        const Explosion* e = Nth<Explosion>(TaskGroup::Explosion, i);
        // The core's kind-11 explosion sorts 1.101 above the core.
        bigBlast = bigBlast || (e->kind == 11 && e->priority == core->priority + 1.101f);
    }
    EXPECT_TRUE(bigBlast) << "the core's big explosion sorts over the panel";
    for (int f = 0; f < 600; ++f) {
        UpdateAllTasks();
    }
    // 600 frames after the core burnt out, all 18 objects are still in the list as a dark wreck.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 18);
    EXPECT_EQ(Find(1009)->srcLeft, 128.0f);
    EXPECT_EQ(Find(1009)->textureSlot, 16);
    EXPECT_EQ(Find(1000)->tint, 128);
    EXPECT_EQ(Find(1000)->textureSlot, 24);
    EXPECT_EQ(Find(1000)->state, Boss::kRemoved);
    EXPECT_EQ(Find(1050)->hitBoxCount, 0);
    EXPECT_EQ(gun->maxHp, Boss::kImmune) << "the burning gun was destroyed in its own right";
}

TEST_F(Boss6Test, DigestCoversTheClasssFields) {
    const Boss6* core = CreateBoss<Boss6>(0.6f, Boss6::kCore, cameraX, cameraY, 1, 0);
    ExpectDigestCoversFields<Boss6, Boss>(*core);
}

} // namespace

} // namespace Boss6Test_file
