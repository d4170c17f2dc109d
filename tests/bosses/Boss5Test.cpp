// The stage-6 machine: what one boss request builds, its entrance, the core's motion cycle, the
// parts around it, the firing parts' countdowns and patterns, and the two ways the machine ends.
#include <cmath>
#include <vector>

#include "BossFixture.h"
#include "bosses/Boss5.h"
#include "effects/Efect3.h"
#include "effects/Explosion.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/LifeBar.h"
#include "stages/ControlEnemy.h"

namespace Boss5Test_file {

namespace {

using namespace boss_test;

// Difficulty codes for the cases. The extra code 7 in the build test gets EASY's weak-point hp and
// awards but NORMAL's object and turret counts.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// Also watches the EnemyH pool's entries.
class Boss5Links : public RecordingLinks {
  public:
    // One AddEnemyH call's arguments, stored as given, so tests can check the kind, place, angle,
    // serial and owner of each hull piece or turret shot.
    struct Entry {
        int32_t kind;
        float x, y, angle;
        int32_t serial, owner;
    };
    // Keeps the entry and also logs "enemyH" in the shared log, so these calls can be ordered
    // against the other recorded calls.
    void AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) override {
        entries.push_back({kind, x, y, angle, serial, owner});
        log.push_back("enemyH");
    }
    std::vector<Entry> entries;
};

class Boss5Test : public BossFixture {
  protected:
    // Replacing hLinks with a fresh object clears its entries, so the loops that call TearDown and
    // SetUp per case start with nothing recorded.
    void SetUp() override {
        BossFixture::SetUp();
        hLinks = Boss5Links();
        BossLinks::SetRecorder(&hLinks);
        stageId = 6;
    }
    // The boss request of stage 6, with an EnemyH pool to take the hull pieces.
    void Spawn() {
        // Without an EnemyH pool the core adds no hull pieces, as the second test shows, so the
        // pool must exist before the request.
        AddStandIn(TaskGroup::EnemyH);
        ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
        // The request only runs in this phase. The first test expects the phase to read 13
        // afterwards.
        gamePhase = ControlEnemy::kPhaseBossRequested;
        placer->SpawnBoss();
        DeleteTask(placer); // the stage's own placement has no part in these tests
    }
    // Returns the n-th Boss task of the given kind, counting from 0 in list order, or nullptr if
    // there are fewer. Because of the &&, seen only counts matches, so Find(1007, 1) is the second
    // gun.
    static Boss5* Find(int32_t kind, int32_t n = 0) {
        int32_t seen = 0;
        for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::Boss); ++i) {
            auto* b = static_cast<Boss5*>(FindTaskByGroup(TaskGroup::Boss, i));
            if (b->kind == kind && seen++ == n) {
                return b;
            }
        }
        return nullptr;
    }
    // The kinds of every Boss task in list order, which is the order the priorities give for
    // updates and draws.
    static std::vector<int32_t> KindsInListOrder() {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < CountTasksOfGroup(TaskGroup::Boss); ++i) {
            kinds.push_back(FindTaskByGroup(TaskGroup::Boss, i)->kind);
        }
        return kinds;
    }
    // The whole machine through its entrance, in the fight.
    int InFight() {
        Spawn();
        return RunBossEntry(Boss5::kCore);
    }
    // The core standing in the fight without its parts' help, at the camera.
    static void PutCoreInFight(Boss5* core, float scale = 1.0f) {
        core->moveMode = Boss5::kDrift;
        core->state = Boss::kInPlay;
        core->hitLayer = 76;
        core->alpha = 255;
        core->scaleX = core->scaleY = scale;
        core->counter2 = 0;
    }

    Boss5Links hLinks;
};

// ---- What one request builds ----

TEST_F(Boss5Test, OneRequestBuildsTheMachineWithItsHullPiecesInSerialOrderPerDifficulty) {
    // One row per difficulty: the Boss task count, the turret count, the weak point's hp and the
    // arm and core awards.
    struct Case {
        int32_t difficulty;
        int32_t objects, turrets;
        float weakHp;
        int32_t coreAward, armAward;
    };
    const Case cases[] = {{kEasy, 11, 0, 64.0f, 50000, 2500},
                          {kNormal, 16, 5, 100.0f, 60000, 3000},
                          {kHard, 16, 5, 200.0f, 75000, 3750},
                          {7, 16, 5, 64.0f, 50000, 2500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // A fresh fixture per case, so one case's tasks and serials cannot leak into the next.
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        // Serials then start at 1000, so the core takes 1000.
        objectSerial = 1000;
        Spawn();
        EXPECT_EQ(gamePhase, 13);
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::Boss), c.objects);

        // The update and draw order the priorities give.
        std::vector<int32_t> order = {10007, 1000, 1001, 1002, 1003, 1007, 1007, 10008, 1004, 1004, 1005};
        // The turrets come last in the list. EASY has none, so its 11 objects are exactly the
        // listed kinds.
        for (int32_t t = 0; t < c.turrets; ++t) {
            order.push_back(1006);
        }
        EXPECT_EQ(KindsInListOrder(), order);

        // Serials: the core, its 112 pieces, the weak point, the turrets, each arm with its gun,
        // the bars, the pods and the plate.
        const Boss5* core = Find(10007);
        EXPECT_EQ(core->serial, 1000);
        ASSERT_EQ(hLinks.entries.size(), 112u);
        // Seven pieces per row over 16 rows. For n = 8: column 1 gives x = -48 - 32 = -80, and row
        // 1 gives y = 32 - 240 = -208.
        for (int32_t n = 0; n < 112; ++n) {
            const auto& e = hLinks.entries[static_cast<size_t>(n)];
            EXPECT_EQ(e.kind, 30);
            EXPECT_EQ(e.serial, 1001 + n);
            EXPECT_EQ(e.owner, 1000);
            EXPECT_FLOAT_EQ(e.x, -48.0f - 32.0f * static_cast<float>(n % 7)) << n;
            EXPECT_FLOAT_EQ(e.y, 32.0f * static_cast<float>(n / 7) - 240.0f) << n;
            EXPECT_FLOAT_EQ(e.angle, 1.57f);
        }
        // The core took 1000 and the pieces took 1001 to 1112, so the weak point takes 1113.
        int32_t next = 1113;
        EXPECT_EQ(Find(10008)->serial, next++);
        for (int32_t t = 0; t < c.turrets; ++t) {
            EXPECT_EQ(Find(1006, t)->serial, next++);
        }
        EXPECT_EQ(Find(1000)->serial, next++);
        EXPECT_EQ(Find(1007, 0)->serial, next++);
        // Each gun's linkId holds its arm's kind, 1000 or 1001.
        EXPECT_EQ(Find(1007, 0)->linkId, 1000);
        EXPECT_EQ(Find(1001)->serial, next++);
        EXPECT_EQ(Find(1007, 1)->serial, next++);
        EXPECT_EQ(Find(1007, 1)->linkId, 1001);
        EXPECT_EQ(Find(1002)->serial, next++);
        EXPECT_EQ(Find(1003)->serial, next++);
        EXPECT_EQ(Find(1004, 0)->serial, next++);
        EXPECT_EQ(Find(1004, 1)->serial, next++);
        EXPECT_EQ(Find(1005)->serial, next++);
        // No serial is taken beyond those counted. On EASY the plate takes 1122 and objectSerial
        // ends at 1123. The five NORMAL turrets push that to 1128.
        EXPECT_EQ(objectSerial, next);

        EXPECT_EQ(Find(10008)->hp, c.weakHp);
        EXPECT_EQ(core->scoreAward, c.coreAward);
        EXPECT_EQ(Find(1000)->scoreAward, c.armAward);
        // The core itself is never damaged. Layer 77 is its layer before the entrance, and 76 is
        // the one it ends with.
        EXPECT_EQ(core->hp, Boss::kImmune);
        EXPECT_EQ(core->hitLayer, 77);
        EXPECT_FLOAT_EQ(Find(1004, 1)->offsetY, -128.0f);
        if (c.turrets > 0) {
            EXPECT_FLOAT_EQ(Find(1006, 2)->patternAngle, 3.1415f);
        }
    }
}

// The weak point still takes the very next serial, 11, because no pieces were made in between.
TEST_F(Boss5Test, WithoutAnEnemyHPoolTheCoreAddsNoPiecesAndTakesNoSerialsForThem) {
    objectSerial = 10;
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, 320.0f, 96.0f, objectSerial++, 0, 0.0f);
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(hLinks.entries.empty());
    EXPECT_EQ(Find(10008)->serial, 11) << "the weak point takes the serial after the core's";
}

// ---- Entrance ----

TEST_F(Boss5Test, TheMachineShrinksAndFadesInForAbout150FramesUntouchableThenTheBarFollowsTheWeakPoint) {
    Spawn();
    Boss5* core = Find(10007);
    int glowFrom = 0, frames = 0;
    // Stops as soon as the core is in play, with 200 frames as a cap so a stuck entrance fails
    // instead of looping on.
    for (int f = 1; f <= 200 && core->state != Boss::kInPlay; ++f) {
        UpdateAllTasks();
        frames = f;
        // The glow starts on frame 6, with alpha already at 12.
        if (glowFrom == 0 && core->state == Boss::kEntryGlow) {
            glowFrom = f;
            EXPECT_EQ(core->alpha, 12);
        }
        if (core->state != Boss::kInPlay) {
            // During the whole entrance a hit test over the full 800 by 768 span finds no box on
            // the weak point (-1), and no life bar exists yet.
            EXPECT_EQ(Find(10008)->HitTestBoxes(0, 0.0f, 800.0f, 0.0f, 768.0f), -1) << "frame " << f;
            EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 0);
        }
    }
    EXPECT_EQ(glowFrom, 6);
    // The entrance may end anywhere from frame 149 to frame 152.
    EXPECT_GE(frames, 149);
    EXPECT_LE(frames, 152);
    EXPECT_EQ(core->scaleX, 1.0f);
    EXPECT_EQ(core->alpha, 255);
    EXPECT_EQ(core->moveMode, Boss5::kDrift);
    EXPECT_EQ(core->hitLayer, 76);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 1);
    // The parts took the core's layer and state in the same pass.
    EXPECT_EQ(Find(10008)->hitLayer, 76);
    EXPECT_EQ(Find(1000)->state, Boss::kInPlay);
}

// ---- The core's motion ----

TEST_F(Boss5Test, TheDriftEndsAfter150FramesInTheModeTheDrawPicks) {
    // The next mode picked by r % 5: 0 gives 51, 1 gives 50, 2 gives 52, 3 gives 53 and 4 gives
    // 60.
    const int32_t next[5] = {51, 50, 52, 53, 60};
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        TearDown();
        SetUp();
        Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
        PutCoreInFight(core);
        // 150 makes this single update the drift's last one.
        core->counter2 = 150;
        const float y0 = core->worldY;
        const int32_t r = Draws(seed, 1)[0];
        core->Update();
        EXPECT_EQ(core->moveMode, next[r % 5]) << "seed " << seed;
        EXPECT_EQ(core->counter2, 0);
        // The ending update still moves the core 1.5 down.
        EXPECT_FLOAT_EQ(core->worldY, y0 + 1.5f);
    }
}

// Per mode: 50 and 51 run 100 frames with 99 units of x, 52 runs 50 frames with +49 y, and 53 runs
// 150 frames with -149 y. Each turns 0.01 per frame only while its arm remains. Bit 1 of subMode
// is arm 1000 lost and bit 2 is arm 1001 lost, so mode 52 with lost 0 ends at an angle of 0.5.
TEST_F(Boss5Test, EachStraightMoveRunsItsLengthAndTurnsOnlyWhileItsArmIsThere) {
    struct Case {
        int32_t mode, lostArms;
        int frames;
        float dx, dy, turn;
    };
    // Arm 1000 carries the turns of 51 and 52, arm 1001 those of 50 and 53.
    const Case cases[] = {
        {50, 0, 100, -99, 0, -0.01f},  {50, 1, 100, -99, 0, -0.01f},  {50, 2, 100, -99, 0, 0.0f},
        {50, 3, 100, -99, 0, 0.0f},    {51, 0, 100, 99, 0, 0.01f},    {51, 1, 100, 99, 0, 0.0f},
        {51, 2, 100, 99, 0, 0.01f},    {51, 3, 100, 99, 0, 0.0f},     {52, 0, 50, 0, 49, 0.01f},
        {52, 1, 50, 0, 49, 0.0f},      {53, 0, 150, 0, -149, -0.01f}, {53, 2, 150, 0, -149, 0.0f},
        {53, 1, 150, 0, -149, -0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " lost " << c.lostArms);
        TearDown();
        SetUp();
        Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
        PutCoreInFight(core);
        core->moveMode = c.mode;
        core->subMode = c.lostArms;
        const float x0 = core->worldX, y0 = core->worldY;
        int frames = 0;
        // The 400-frame cap makes a mode that never ends fail rather than hang.
        while (core->moveMode == c.mode && frames < 400) {
            core->Update();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        // Every straight move hands over to the sweep.
        EXPECT_EQ(core->moveMode, Boss5::kSweep);
        EXPECT_FLOAT_EQ(core->worldX - x0, c.dx);
        EXPECT_FLOAT_EQ(core->worldY - y0, c.dy);
        EXPECT_NEAR(core->angle, c.turn * static_cast<float>(c.frames), 1e-4f);
    }
}

TEST_F(Boss5Test, TheFirstSweepLasts301FramesAndTheNextLengthIsDrawn) {
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    PutCoreInFight(core);
    core->moveMode = Boss5::kSweep;
    // A new core's sweep length is 300. The mode changes on the 301st update, not the 300th.
    ASSERT_EQ(core->actionTimer, 300);
    for (int f = 0; f < 300; ++f) {
        core->Update();
    }
    EXPECT_EQ(core->moveMode, Boss5::kSweep);
    const int32_t r = Draws(77, 1)[0];
    core->Update();
    EXPECT_EQ(core->moveMode, Boss5::kDrift);
    // The next length is r % 30 + 130, so between 130 and 159.
    EXPECT_EQ(core->actionTimer, r % 30 + 130);
}

TEST_F(Boss5Test, ArmsStepTheLostArmFlagsThroughTheAccessor) {
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    EXPECT_EQ(core->subMode, 0);
    // GetParam(4, n) returns 0 and records flag n in subMode: 1 and then 2 leave 3, as two lost
    // arms do.
    EXPECT_EQ(core->GetParam(4, 1), 0.0f);
    EXPECT_EQ(core->GetParam(4, 2), 0.0f);
    EXPECT_EQ(core->subMode, 3);
    core->pivotX = 5.0f;
    core->pivotY = 6.0f;
    core->boxWorldY[0] = 7.0f;
    // Kind 2 reads pivotX, kind 3 reads pivotY and kind 1 reads boxWorldY at the given index. An
    // index or kind outside these gives 0.
    EXPECT_EQ(core->GetParam(2, 0), 5.0f);
    EXPECT_EQ(core->GetParam(3, 0), 6.0f);
    EXPECT_EQ(core->GetParam(1, 0), 7.0f);
    EXPECT_EQ(core->GetParam(1, 99), 0.0f);
    EXPECT_EQ(core->GetParam(9, 0), 0.0f);
}

// ---- Parts ----

TEST_F(Boss5Test, ArmsAndBarsTrailTheCoreScaleByOneFrameTheOthersUseTheCurrentOne) {
    // One pass so that the arm and bar have copied a scale before the frame under test.
    Spawn();
    UpdateAllTasks();
    Boss5* core = Find(10007);
    const Boss5* arm = Find(1000);
    const Boss5* bar = Find(1002);
    const Boss5* weak = Find(10008);
    const float before = core->scaleX; // what the arm and bar had copied last frame
    UpdateAllTasks();
    const float s = core->scaleX;
    ASSERT_NE(before, s);
    // Positions compared on the wrapping world.
    const auto same = [](float a, float b) {
        float d = a - b;
        d -= 4096.0f * std::round(d / 4096.0f);
        return std::fabs(d) < 0.01f;
    };
    // The arm sits 256 back from the core along the core's angle plus its own patternAngle, and
    // its second box sits 432 back. Both use last frame's scale.
    const float t = core->angle + arm->patternAngle;
    EXPECT_TRUE(same(arm->worldX, core->worldX - std::cos(t) * 256.0f * before));
    EXPECT_TRUE(same(arm->worldY, core->worldY - std::sin(t) * 256.0f * before));
    EXPECT_TRUE(same(arm->boxWorldY[1], core->worldY - std::sin(t) * 432.0f * before));
    EXPECT_FALSE(same(arm->worldY, core->worldY - std::sin(t) * 256.0f * s)) << "not this frame's scale";
    // The arm's own drawn scale is already the current one. Only its placement lags.
    EXPECT_EQ(arm->scaleX, s);
    const float tb = core->angle + bar->patternAngle;
    // The bar sits 288 out, a quarter turn (1.57) off its patternAngle.
    EXPECT_TRUE(same(bar->worldY, core->worldY - std::sin(tb + 1.57f) * 288.0f * before));
    // The weak point with this frame's scale.
    const float tw = core->angle;
    // The weak point's offset is scaled by this frame's scale and then rotated by the core's
    // angle.
    const float p = weak->offsetX * s, q = weak->offsetY * s;
    EXPECT_TRUE(same(weak->worldY, core->worldY - (p * std::sin(tw) + q * std::cos(tw))));
}

TEST_F(Boss5Test, TheWeakPointSlidesBetweenTheEndsAndTurnsBackThere) {
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    PutCoreInFight(core);
    Boss5* weak = Find(10008);
    // 254 is two steps from the end at 256.
    weak->offsetY = 254.0f;
    weak->moveMode = Boss5::kSlideDown;
    const std::vector<int32_t> d = Draws(3, 40);
    // The scripted values never hit the random turn in these frames (one draw per frame on EASY).
    for (int f = 0; f < 4; ++f) {
        ASSERT_NE(d[static_cast<size_t>(f)] % 500, 77);
    }
    std::vector<float> seen;
    for (int f = 0; f < 4; ++f) {
        weak->Update();
        seen.push_back(weak->offsetY);
    }
    // It moves one unit per frame, holds one frame at 256, then reverses and steps back to 255.
    EXPECT_EQ(seen, (std::vector<float>{255.0f, 256.0f, 256.0f, 255.0f}));
    EXPECT_EQ(weak->moveMode, Boss5::kSlideUp);
    // Its place: the core less the offset turned by the core's angle, at the core's scale.
    EXPECT_FLOAT_EQ(weak->worldY, core->worldY - 255.0f);
    EXPECT_FLOAT_EQ(weak->boxWorldX[0], weak->worldX);
}

TEST_F(Boss5Test, FiringPartsCountDownPerKindAndDifficulty) {
    struct Case {
        int32_t kind, difficulty, start, coreCounter2;
        std::vector<int32_t> volleysAt; // the timer values of the volleys within 51 updates
    };
    // Starting from 50, a volley every 10 frames gives timers 40, 30, 20, 10 and 0 within 51
    // updates. EASY guns fire only at 10 and 0, and the EASY weak point never fires.
    const Case cases[] = {
        {1006, kNormal, 50, 0, {40, 30, 20, 10, 0}},
        {1007, kNormal, 50, 0, {40, 30, 20, 10, 0}},
        {1007, kEasy, 50, 0, {10, 0}},
        {1007, kNormal, 50, 60, {}}, // held while the core's mode is past its first 60 frames
        {10008, kNormal, 50, 0, {40, 30, 20, 10, 0}},
        {10008, kEasy, 50, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " difficulty " << c.difficulty);
        TearDown();
        SetUp();
        difficulty = c.difficulty;
        AddStandIn(TaskGroup::EnemyShot2);
        AddStandIn(TaskGroup::EnemyH);
        Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
        // The arm is created so that a gun (1007) exists. It is updated each frame so the gun has
        // a placed arm to follow.
        Boss5* arm = CreateBoss<Boss5>(0.65511f, Boss5::kArmA, 0.0f, 0.0f, 200, 10007, 0.0f);
        PutCoreInFight(core, 0.5f);
        // Drops the hull pieces the core added, so only volley entries are counted.
        hLinks.entries.clear();
        Boss5* part = Find(c.kind);
        ASSERT_NE(part, nullptr);
        part->actionTimer = c.start;
        std::vector<int32_t> at;
        for (int f = 0; f < 51; ++f) {
            core->counter2 = c.coreCounter2 - 1; // the core's step adds one
            core->moveMode = Boss5::kDrift;
            const size_t shots = hLinks.shots.size(), entries = hLinks.entries.size();
            core->Update();
            arm->Update();
            part->Update();
            // A volley is any new shot or EnemyH entry. The timer is read after the firing update.
            if (hLinks.shots.size() > shots || hLinks.entries.size() > entries) {
                at.push_back(part->actionTimer);
            }
        }
        EXPECT_EQ(at, c.volleysAt);
        if (c.kind == 10008 && !at.empty()) {
            // A weak point that fired is left on the aimed pattern.
            EXPECT_EQ(part->attackPattern, Boss5::kPatternAimed);
        }
    }
}

TEST_F(Boss5Test, TheArmGunsSweepEndsOnTheShip) {
    difficulty = kNormal;
    AddStandIn(TaskGroup::EnemyShot2);
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    CreateBoss<Boss5>(0.65511f, Boss5::kArmA, 0.0f, 0.0f, 200, 10007, 0.0f);
    PutCoreInFight(core, 0.5f);
    core->moveMode = Boss5::kSweep;
    // Long timers on the core and gun keep the first placing pass from starting a move or a
    // volley.
    core->actionTimer = 1000;
    Boss5* gun = Find(1007);
    gun->actionTimer = 1000;
    UpdateAllTasks(); // every part in its place and on the field
    // 41 gives five volleys within the next 42 passes.
    gun->actionTimer = 41;
    for (int f = 0; f < 42; ++f) {
        UpdateAllTasks();
    }
    ASSERT_EQ(hLinks.shots.size(), 10u);
    for (size_t v = 0; v < 5; ++v) {
        const auto& flash = hLinks.shots[2 * v];
        const auto& bullet = hLinks.shots[2 * v + 1];
        const float aim = std::atan2(cameraY - flash.y, cameraX - flash.x);
        // Volley v is aimed 4 - v radians short of the ship: 4, 3, 2, 1 and then 0, so the fifth
        // volley is aimed straight at it.
        const float behind = 4.0f - static_cast<float>(v);
        // Each volley is a type-995 flash and then a type-7 bullet on the same angle. Only the
        // bullet has speed 8, a life of 250 and scale 2.
        EXPECT_EQ(flash.type, 995);
        EXPECT_NEAR(flash.angle, aim - behind, 1e-5f) << v;
        EXPECT_EQ(flash.speed, 1.0f);
        EXPECT_EQ(flash.scale, 1.0f);
        EXPECT_EQ(bullet.type, 7);
        EXPECT_EQ(bullet.angle, flash.angle);
        EXPECT_EQ(bullet.speed, 8.0f);
        EXPECT_EQ(bullet.timer, 250);
        EXPECT_EQ(bullet.scale, 2.0f);
    }
}

TEST_F(Boss5Test, ATurretFiresAnEnemyHEntryUpToFifteenDegreesOffTakingASerial) {
    difficulty = kNormal;
    AddStandIn(TaskGroup::EnemyH);
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    PutCoreInFight(core, 0.5f);
    Boss5* turret = Find(1006);
    turret->actionTimer = 1000;
    // A long timer lets this first update only place the turret.
    turret->Update(); // places itself
    turret->actionTimer = 41;
    hLinks.entries.clear();
    // The shot takes the next serial, 900, and leaves objectSerial at 901.
    objectSerial = 900;
    const float x = turret->worldX, y = turret->worldY;
    // Its own draws this update: none before the pattern's spread.
    const int32_t r = Draws(5, 1)[0];
    turret->Update();
    ASSERT_EQ(hLinks.entries.size(), 1u);
    const auto& e = hLinks.entries[0];
    EXPECT_EQ(e.kind, 204);
    // The spread is r % 31 - 15 degrees, so it runs from -15 to +15. For example, r % 31 = 0 gives
    // -15 degrees.
    const float d = static_cast<float>(static_cast<double>(r % 31 - 15) * 3.1415927 / 180.0);
    EXPECT_NEAR(e.angle, std::atan2(cameraY - y, cameraX - x) + d, 1e-5f);
    EXPECT_EQ(e.serial, 900);
    EXPECT_EQ(e.owner, 0);
    EXPECT_EQ(objectSerial, 901);
}

// ---- Burning and destruction ----

TEST_F(Boss5Test, ABurningPartDrawsItsBoxThenTheChanceThenTheScaleEveryFrame) {
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    PutCoreInFight(core);
    Boss5* arm = CreateBoss<Boss5>(0.65511f, Boss5::kArmA, 0.0f, 0.0f, 200, 10007, 0.0f);
    arm->Update();
    arm->hp = -1.0f;
    // A seed whose second value is one of the four that explode.
    uint32_t seed = 1;
    std::vector<int32_t> d;
    for (;; ++seed) {
        d = Draws(seed, 5);
        const int32_t k = d[1] % 15;
        if (k == 7 || k == 10 || k == 1 || k == 3) {
            break;
        }
    }
    const int32_t b = d[0] % 2, k = d[1] % 15;
    // The explosion scale runs from 0.75 up to 0.9975 (d[2] % 100 = 99).
    const float s = static_cast<float>(d[2] % 100) / 400.0f + 0.75f;
    const float dy = static_cast<float>(d[3] % 32), dx = static_cast<float>(d[4] % 32);
    const float bx = arm->boxWorldX[b], by = arm->boxWorldY[b];
    const uint64_t made = DrawsMadeBy([&] { arm->Update(); });
    EXPECT_GE(made, 5u) << "the box, the chance, the scale and the offsets (the explosion draws its own)";
    // A burning part's hp falls by one per update.
    EXPECT_EQ(arm->hp, -2.0f);
    const Explosion* e = Nth<Explosion>(TaskGroup::Explosion, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, 2);
    EXPECT_EQ(e->scaleX, s);
    // k = 1 gives +x and +y, k = 10 gives +x and -y, k = 7 gives -x and +y, and k = 3 gives both
    // negative.
    const float sx = k == 10 || k == 1 ? 1.0f : -1.0f, sy = k == 7 || k == 1 ? 1.0f : -1.0f;
    EXPECT_FLOAT_EQ(e->worldX, bx + sx * dx);
    EXPECT_FLOAT_EQ(e->worldY, by + sy * dy);
    EXPECT_EQ(arm->state, Boss::kInPlay) << "a burning part shows the core's state";
}

TEST_F(Boss5Test, AnArmBlowsUpAtARandomBoxStaysAsAWreckAndTakesItsGunWithIt) {
    auto* score = AddScore(0);
    AddStandIn(TaskGroup::Item);
    Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    PutCoreInFight(core);
    Boss5* arm = CreateBoss<Boss5>(0.65511f, Boss5::kArmA, 0.0f, 0.0f, 200, 10007, 0.0f);
    UpdateAllTasks();
    // Far enough below zero to skip the burning and blow the arm up on the next pass.
    arm->hp = -128.0f;
    hLinks.items.clear();
    const std::vector<int32_t> d = Draws(21, 2);
    // The sound comes before the box draw, and the item draws nothing, so the first draw picks the
    // box.
    const int32_t r = d[0] % 2; // the box, drawn after the sound: the item draws nothing
    const float bx = arm->boxWorldX[r], by = arm->boxWorldY[r];
    UpdateAllTasks();
    // The arm stays as an immune wreck, showing the source rows 320 to 512, and sets bit 1 of the
    // core's subMode.
    EXPECT_EQ(arm->hp, Boss::kImmune);
    EXPECT_EQ(arm->maxHp, Boss::kImmune);
    EXPECT_EQ(arm->srcTop, 320.0f);
    EXPECT_EQ(arm->srcBottom, 512.0f);
    EXPECT_EQ(core->subMode, 1);
    EXPECT_EQ(score->score, 2500u);
    ASSERT_EQ(hLinks.items.size(), 1u);
    const Explosion* first = Nth<Explosion>(TaskGroup::Explosion, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 0);
    EXPECT_FLOAT_EQ(first->worldX, bx);
    EXPECT_FLOAT_EQ(first->worldY, by);
    // Its gun turned into a wreck in the same pass, with one explosion and no award.
    const Boss5* gun = Find(1007);
    EXPECT_EQ(gun->hp, Boss::kImmune);
    EXPECT_EQ(gun->maxHp, 64.0f) << "a gun wreck can still be hit";
    EXPECT_EQ(gun->srcLeft, 480.0f);
    EXPECT_EQ(score->score, 2500u);
    EXPECT_EQ(hLinks.items.size(), 1u);
}

TEST_F(Boss5Test, WithTheCoreGoneEachPartEndsWithItsOwnEffects) {
    struct Case {
        int32_t kind;
        int32_t explosionKind; // -1: none
        int32_t marks;         // Efect3 entries
    };
    // Per kind: the explosion kind left behind (or none) and how many Efect3 marks it makes. Only
    // arm 1000 (8 marks) and the plate 1005 (10 marks) leave marks.
    const Case cases[] = {{1000, 4, 8}, {1002, -1, 0}, {1004, -1, 0}, {1005, 11, 10},
                          {1006, 4, 0}, {1007, 4, 0},  {10008, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        difficulty = kNormal;
        auto* marks = CreateTask<Efect3>(0.8f);
        Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
        PutCoreInFight(core);
        // The core itself builds the turrets and the weak point. The other kinds are made here as
        // its parts.
        Boss5* part = c.kind == 1006 || c.kind == 10008
                          ? Find(c.kind)
                          : CreateBoss<Boss5>(0.6552f, c.kind, 0.0f, 0.0f, 300, 10007, 0.0f);
        if (c.kind == 1007) {
            // A gun needs its arm's kind in linkId.
            part->linkId = 1000;
        }
        ASSERT_NE(part, nullptr);
        part->Update();
        // After one placing update the core is removed, so the part's next update finds it gone
        // and ends.
        ReleaseTask(core);
        const int32_t before = CountTasksOfGroup(TaskGroup::Boss);
        part->Update();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), before - 1) << "the part went";
        const Explosion* e = Nth<Explosion>(TaskGroup::Explosion, 0);
        if (c.explosionKind < 0) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->kind, c.explosionKind);
            EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion), 1);
        }
        EXPECT_EQ(marks->LiveEntryCount(), c.marks);
    }
}

TEST_F(Boss5Test, TheWeakPointsDeathHoldsTheFightAndTheCoresEndTakesEveryPartInOnePass) {
    auto* score = AddScore(0);
    AddStandIn(TaskGroup::EnemyShot2);
    ASSERT_GT(InFight(), 0);
    Boss5* core = Find(10007);
    Boss5* weak = Find(10008);
    weak->hp = -32.0f;
    // The weak point's death pays 2000 at once and leaves the ship's hit state at 2.
    UpdateAllTasks();
    EXPECT_EQ(Find(10008), nullptr) << "the weak point went";
    EXPECT_EQ(score->score, 2000u);
    EXPECT_EQ(core->hp, Boss::kImmune) << "the core learns of it one frame later";
    EXPECT_EQ(playerHitState, 2);
    // On the next pass the core starts burning at hp -1. The hit state becomes 62 and enemy fire
    // is set to -1, while the phase stays 13.
    UpdateAllTasks();
    EXPECT_EQ(core->hp, -1.0f);
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(enemyFireEnabled, -1);
    EXPECT_EQ(gamePhase, 13);
    // Burning: the bullets cancelled every frame, the parts shown in the core's state.
    const int cancels = hLinks.cancels;
    UpdateAllTasks();
    EXPECT_EQ(hLinks.cancels, cancels + 1);
    EXPECT_EQ(core->state, Boss::kDying);
    EXPECT_EQ(Find(1002)->state, Boss::kDying);
    // Far enough below zero to end the core. The pass removes every part, sets phase 30 and adds
    // the core's 50000 to the 2000 already paid.
    core->hp = -100.0f;
    UpdateAllTasks();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0) << "every part ended in the core's last pass";
    EXPECT_EQ(gamePhase, 30);
    EXPECT_EQ(score->score, 52000u);
}

TEST_F(Boss5Test, ATimeOutBurnsTheCoreWithoutAwardAndLeavesTheFightUnheld) {
    struct Case {
        uint32_t score;
        int32_t award;
    };
    // A time-out with a score of 20000 gives no award. At 20001 the award is -10000, which leaves
    // the total at 10001.
    for (const Case& c : {Case{20000u, 0}, Case{20001u, -10000}}) {
        SCOPED_TRACE(c.score);
        TearDown();
        SetUp();
        auto* score = AddScore(c.score);
        AddStandIn(TaskGroup::Item);
        ASSERT_GT(InFight(), 0);
        Boss5* core = Find(10007);
        // One frame past 7200 triggers the time-out on the next pass.
        bossFrame = 7201;
        UpdateAllTasks();
        EXPECT_EQ(core->hp, -1.0f);
        // The item drop is switched off, which is why no item appears at the end.
        EXPECT_EQ(core->itemDropFlag, -1);
        EXPECT_EQ(core->scoreAward, c.award);
        for (int f = 0; f < 5; ++f) {
            UpdateAllTasks();
        }
        EXPECT_EQ(playerHitState, 2) << "the ship can still be hit";
        EXPECT_EQ(enemyFireEnabled, 1) << "the parts may still fire";
        // Unlike a weak-point kill, the weak point is still present after the time-out.
        EXPECT_NE(Find(10008), nullptr);
        core->hp = -100.0f;
        hLinks.items.clear();
        UpdateAllTasks();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Boss), 0);
        EXPECT_EQ(gamePhase, 30);
        EXPECT_TRUE(hLinks.items.empty()) << "no item after a time-out";
        EXPECT_EQ(score->score, c.score + static_cast<uint32_t>(c.award));
    }
}

TEST_F(Boss5Test, DigestCoversTheClasssFields) {
    const Boss5* core = CreateBoss<Boss5>(0.6551f, Boss5::kCore, cameraX, cameraY, 1, 0, 0.0f);
    // Checks that Boss5's digest takes in every field that Boss5 adds on top of Boss.
    ExpectDigestCoversFields<Boss5, Boss>(*core);
}

} // namespace

} // namespace Boss5Test_file
