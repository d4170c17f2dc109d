// What the second stage's boss fires: the core's three patterns and their triggers, the turret
// disc's fans, the side cannons' charged shots and the missile arms' launch cycles.
#include <cmath>
#include <vector>

#include "BossFixture.h"
#include "bosses/Boss1.h"
#include "enemies/h/EnemyH.h"

namespace Boss1WeaponsTest_file {

namespace {

using namespace boss_test;

constexpr double kPiD = 3.1415927410125732;

float Turned(float base, int32_t degrees) {
    return static_cast<float>(static_cast<double>(base) + static_cast<double>(degrees) * kPiD / 180.0);
}

// A Boss1 whose pattern switch can be called directly.
class PatternProbe : public Boss1 {
  public:
    using Boss1::Boss1;
    using Boss1::FirePattern;
};

class Boss1WeaponsTest : public BossFixture {
  protected:
    // A core in the fight, 300 px ahead of the ship, held still (no movement mode).
    Boss1* Core(float speed, int32_t counter2 = 0) {
        Boss1* core = CreateBoss<Boss1>(0.655f, Boss1::kCore, cameraX, cameraY - 300.0f, 1);
        core->state = Boss::kInPlay;
        core->scaleX = core->scaleY = 1.0f;
        core->alpha = 255;
        core->speed = speed;
        core->counter2 = counter2;
        core->moveMode = -1;
        return core;
    }
    Boss1* Part(int32_t kind, float priority = 0.6551f) {
        Boss1* p = CreateBoss<Boss1>(priority, kind, cameraX, cameraY, 20);
        p->state = Boss::kInPlay;
        return p;
    }
    // The seed of the first generator whose first draw satisfies `want`.
    template <class Want> static uint32_t SeedWhere(Want want) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            ReferenceRand r(seed);
            if (want(r)) {
                return seed;
            }
        }
        return 0;
    }
};

struct ShotRow {
    int32_t type;
    float dx, dy; // from the firing object
    float angle, speed, scale;
};

void ExpectShots(const std::vector<RecordingLinks::Shot>& got, const std::vector<ShotRow>& want, float x,
                 float y, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].type, want[k].type) << what << " " << k;
        EXPECT_FLOAT_EQ(got[k].x, x + want[k].dx) << what << " " << k;
        EXPECT_FLOAT_EQ(got[k].y, y + want[k].dy) << what << " " << k;
        EXPECT_FLOAT_EQ(got[k].angle, want[k].angle) << what << " " << k;
        EXPECT_FLOAT_EQ(got[k].speed, want[k].speed) << what << " " << k;
        EXPECT_FLOAT_EQ(got[k].scale, want[k].scale) << what << " " << k;
        EXPECT_EQ(got[k].timer, 0) << what << " " << k;
        EXPECT_EQ(got[k].last, 0) << what << " " << k;
    }
}

// Every pattern of the switch, with the values it draws pinned in their order.
TEST_F(Boss1WeaponsTest, EveryPatternByTable) {
    AddStandIn(TaskGroup::EnemyShot2);
    AddStandIn(TaskGroup::Player);
    const float x = cameraX + 100.0f, y = cameraY - 200.0f;
    PatternProbe* b = CreateBoss<PatternProbe>(0.655f, Boss1::kCore, x, y, 1);
    b->angle = 0.5f;
    const float aim = std::atan2(cameraY - y, cameraX - x);
    const uint32_t seed = 4242u;

    struct Case {
        int32_t pattern;
        uint64_t draws;
        std::vector<ShotRow> (*expect)(ReferenceRand& r, float aim, float x, float y, float angle);
    };
    const Case cases[] = {
        {Boss1::kPatternAimedShell, 2,
         [](ReferenceRand& r, float a, float, float, float) {
             const float s = Turned(a, r.Next() % 31 - 15);
             const float speed = 6.0f + static_cast<float>(r.Next() % 3);
             return std::vector<ShotRow>{{995, 0, 0, s, 1.0f, 0.5f}, {3, 0, 0, s, speed, 2.5f}};
         }},
        {Boss1::kPatternFan, 0,
         [](ReferenceRand&, float a, float, float, float) {
             std::vector<ShotRow> v;
             for (int32_t k = -2; k <= 2; ++k) {
                 v.push_back({1, 0, 0, Turned(a, 10 * k), 4.0f, 1.0f});
             }
             return v;
         }},
        {Boss1::kPatternTwinMuzzles, 4,
         [](ReferenceRand& r, float, float x0, float y0, float) {
             std::vector<ShotRow> v;
             for (float side : {-64.0f, 64.0f}) {
                 const float speed = 4.0f + static_cast<float>(r.Next() % 3); // the later argument first
                 const int32_t spread = r.Next() % 31 - 15;
                 const float mx = x0 + side, my = y0 + 16.0f;
                 v.push_back(
                     {12, side, 16.0f, Turned(std::atan2(cameraY - my, cameraX - mx), spread), speed, 1.0f});
             }
             return v;
         }},
        {Boss1::kPatternSlowScatter, 2,
         [](ReferenceRand& r, float a, float, float, float) {
             const float speed = 1.25f + static_cast<float>(r.Next() % 3);
             return std::vector<ShotRow>{{5, 0, 0, Turned(a, r.Next() % 180 - 90), speed, 1.0f}};
         }},
        {Boss1::kPatternCannon, 0,
         [](ReferenceRand&, float, float, float, float angle) {
             return std::vector<ShotRow>{{11, 0, 0, static_cast<float>(angle + kPiD), 6.0f, 1.5f}};
         }},
        {7, 0, [](ReferenceRand&, float, float, float, float) { return std::vector<ShotRow>{}; }},
    };
    for (const Case& c : cases) {
        links.shots.clear();
        GameSrand(seed);
        ReferenceRand ref(seed);
        const std::vector<ShotRow> want = c.expect(ref, aim, x, y, b->angle);
        EXPECT_EQ(DrawsMadeBy([&] { EXPECT_TRUE(b->FirePattern(c.pattern)); }), c.draws) << c.pattern;
        ExpectShots(links.shots, want, x, y, std::to_string(c.pattern).c_str());
    }
}

TEST_F(Boss1WeaponsTest, PatternsWithoutTheirPartners) {
    PatternProbe* b = CreateBoss<PatternProbe>(0.655f, Boss1::kCore, cameraX, cameraY - 200.0f, 1);
    // No bullet pool: nothing is added, but the draws still happen.
    EXPECT_EQ(DrawsMadeBy([&] { b->FirePattern(Boss1::kPatternAimedShell); }), 2u);
    EXPECT_EQ(DrawsMadeBy([&] { b->FirePattern(Boss1::kPatternTwinMuzzles); }), 4u);
    EXPECT_TRUE(links.shots.empty());
    // No ship: the fan fires nothing at all.
    AddStandIn(TaskGroup::EnemyShot2);
    b->FirePattern(Boss1::kPatternFan);
    EXPECT_TRUE(links.shots.empty());
}

// The core's triggers in its patrol: the chance of a shell while slow, of the twin muzzles at top
// speed, and the slow scatter every frame of steps 721-799 in place of anything chosen before.
TEST_F(Boss1WeaponsTest, TheCoreFiresByItsPatrolStep) {
    AddStandIn(TaskGroup::EnemyShot2);
    struct Case {
        int32_t counter2;
        float speed;
        int32_t bossFrameNow;
        bool (*first)(ReferenceRand&); // the seed's draws that make it fire
        int32_t pattern;               // 0: nothing fired
        uint64_t behaviourDraws;
    };
    const Case cases[] = {
        {450, 0.5f, 0, [](ReferenceRand& r) { return r.Next() % 20 == 7; }, Boss1::kPatternAimedShell, 1},
        {450, 0.5f, 0, [](ReferenceRand& r) { return r.Next() % 20 != 7; }, 0, 1},
        {450, 0.5f, 6000,
         [](ReferenceRand& r) {
             const bool miss = r.Next() % 20 != 7;
             return miss && r.Next() % 5 == 2;
         },
         Boss1::kPatternAimedShell, 2},
        {450, 1.2f, 0, [](ReferenceRand& r) { return r.Next() % 20 == 7; }, 0, 0},
        {800, 6.0f, 0, [](ReferenceRand& r) { return r.Next() % 20 == 7; }, Boss1::kPatternTwinMuzzles, 1},
        {800, 5.5f, 0, [](ReferenceRand& r) { return r.Next() % 20 == 7; }, 0, 0},
        {730, 6.0f, 0, [](ReferenceRand& r) { return r.Next() % 20 == 7; }, Boss1::kPatternSlowScatter, 1},
        {720, 3.0f, 0, [](ReferenceRand&) { return true; }, Boss1::kPatternSlowScatter, 0},
        {799, 3.0f, 0, [](ReferenceRand&) { return true; }, 0, 0},
    };
    for (const Case& c : cases) {
        InitTaskArena();
        links.shots.clear();
        AddStandIn(TaskGroup::EnemyShot2);
        Boss1* core = Core(c.speed, c.counter2);
        core->moveMode = Boss1::kPatrol;
        core->angle = -1.5707964f;
        bossFrame = c.bossFrameNow;
        const uint32_t seed = SeedWhere(c.first);
        ASSERT_NE(seed, 0u);
        GameSrand(seed);
        const uint64_t patternDraws = c.pattern == Boss1::kPatternAimedShell    ? 2
                                      : c.pattern == Boss1::kPatternTwinMuzzles ? 4
                                      : c.pattern == Boss1::kPatternSlowScatter ? 2
                                                                                : 0;
        EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), c.behaviourDraws + patternDraws) << c.counter2;
        if (c.pattern == 0) {
            EXPECT_TRUE(links.shots.empty()) << c.counter2 << " " << c.speed;
            continue;
        }
        ASSERT_FALSE(links.shots.empty()) << c.counter2;
        const int32_t firstType = c.pattern == Boss1::kPatternAimedShell    ? 995
                                  : c.pattern == Boss1::kPatternTwinMuzzles ? 12
                                                                            : 5;
        EXPECT_EQ(links.shots[0].type, firstType) << c.counter2;
        EXPECT_EQ(core->fireFlag, -1) << "cleared after the volley";
    }
}

TEST_F(Boss1WeaponsTest, SlowScatterForSteps721To799OnlyOnThePlayField) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss1* core = Core(3.0f, 700);
    core->moveMode = Boss1::kPatrol;
    core->angle = -1.5707964f;
    int scatter = 0;
    for (int f = 0; f < 120; ++f) {
        core->worldY = cameraY - 300.0f; // stays on the play field
        core->speed = 3.0f;              // below the twin muzzles' top speed
        links.shots.clear();
        core->Update();
        scatter += !links.shots.empty() && links.shots[0].type == 5 ? 1 : 0;
    }
    EXPECT_EQ(scatter, 79);
    // Off the play field the dispatch holds it back.
    core->counter2 = 750;
    core->worldY = cameraY - 700.0f;
    core->Update();
    links.shots.clear();
    core->worldY = cameraY - 700.0f;
    core->Update();
    EXPECT_TRUE(links.shots.empty());
}

TEST_F(Boss1WeaponsTest, ApproachFiresShellsLateInTheFight) {
    AddStandIn(TaskGroup::EnemyShot2);
    Boss1* core = Core(1.0f);
    core->moveMode = Boss1::kApproach;
    bossFrame = 5001;
    const uint32_t seed = SeedWhere([](ReferenceRand& r) { return r.Next() % 5 == 2; });
    GameSrand(seed);
    core->Update();
    ASSERT_EQ(links.shots.size(), 2u);
    EXPECT_EQ(links.shots[1].type, 3);
    bossFrame = 5000;
    links.shots.clear();
    EXPECT_EQ(DrawsMadeBy([&] { core->Update(); }), 0u);
    EXPECT_TRUE(links.shots.empty());
}

// The disc counts down while the core is slow, in steps 101-349 and near the ship, and fires a fan
// at every multiple of 10 below 100.
TEST_F(Boss1WeaponsTest, TurretDiscFiresFansUnderItsConditions) {
    struct Case {
        float speed;
        int32_t counter2;
        float dy; // the core's distance ahead of the ship
        int32_t state;
        bool counts;
    };
    const Case cases[] = {
        {1.9f, 200, -300.0f, 2, true},   {2.0f, 200, -300.0f, 2, false}, {1.0f, 100, -300.0f, 2, false},
        {1.0f, 101, -300.0f, 2, true},   {1.0f, 349, -300.0f, 2, true},  {1.0f, 350, -300.0f, 2, false},
        {1.0f, 200, -499.0f, 2, true},   {1.0f, 200, -500.0f, 2, false}, {1.0f, 200, 0.0f, 2, false},
        {1.0f, 200, -300.0f, 43, false},
    };
    for (const Case& c : cases) {
        InitTaskArena();
        Boss1* core = Core(c.speed, c.counter2);
        core->worldY = cameraY + c.dy;
        core->state = c.state;
        Boss1* disc = Part(Boss1::kTurretDisc, 0.65522f);
        disc->actionTimer = 150;
        disc->Update();
        EXPECT_EQ(disc->actionTimer, c.counts ? 149 : 150) << c.speed << " " << c.counter2 << " " << c.dy;
    }
    InitTaskArena();
    links.shots.clear();
    AddStandIn(TaskGroup::EnemyShot2);
    AddStandIn(TaskGroup::Player);
    Core(1.0f, 200);
    Boss1* disc = Part(Boss1::kTurretDisc, 0.65522f);
    disc->actionTimer = 12;
    std::vector<int32_t> volleys;
    for (int f = 0; f < 120; ++f) {
        const size_t before = links.shots.size();
        disc->Update();
        if (links.shots.size() > before) {
            EXPECT_EQ(links.shots.size() - before, 5u);
            volleys.push_back(disc->actionTimer);
        }
    }
    // 10 and 0 fire; below 0 the count starts again at 100, so 90 and 80 come next.
    ASSERT_GE(volleys.size(), 4u);
    EXPECT_EQ(volleys[0], 10);
    EXPECT_EQ(volleys[1], 0);
    EXPECT_EQ(volleys[2], 90);
    EXPECT_EQ(volleys[3], 80);
}

// A cannon on the screen: its charged shot at count 30, its pattern-25 bullet at 15; off the screen
// the charged shot still leaves and the bullet is held back.
TEST_F(Boss1WeaponsTest, SideCannonChargesThenFires) {
    for (bool onScreen : {true, false}) {
        InitTaskArena();
        links.shots.clear();
        AddStandIn(TaskGroup::EnemyShot2);
        Boss1* core = Core(1.0f);
        if (!onScreen) {
            core->worldY = cameraY - 900.0f;
        }
        Boss1* cannon = Part(1013);
        cannon->actionTimer = 31;
        cannon->Update(); // places it on the ring and projects it
        ASSERT_EQ(links.shots.size(), 1u);
        const RecordingLinks::Shot charge = links.shots[0];
        EXPECT_EQ(charge.type, 1000);
        EXPECT_FLOAT_EQ(charge.x, cannon->worldX);
        EXPECT_FLOAT_EQ(charge.angle, cannon->angle + 3.1415927f);
        EXPECT_EQ(charge.speed, 6.0f);
        EXPECT_EQ(charge.timer, 1013) << "the charged shot knows its cannon";
        EXPECT_EQ(charge.scale, 3.5f);
        EXPECT_EQ(cannon->srcTop, 448.0f) << "the charging cell";
        for (int f = 0; f < 15; ++f) {
            cannon->Update();
        }
        EXPECT_EQ(cannon->actionTimer, 15);
        EXPECT_EQ(cannon->srcTop, 448.0f) << "the cell stays below 30";
        if (onScreen) {
            ASSERT_EQ(links.shots.size(), 2u);
            EXPECT_EQ(links.shots[1].type, 11);
            EXPECT_FLOAT_EQ(links.shots[1].angle, static_cast<float>(cannon->angle + kPiD));
            EXPECT_EQ(links.shots[1].speed, 6.0f);
            EXPECT_EQ(links.shots[1].scale, 1.5f);
        } else {
            EXPECT_EQ(links.shots.size(), 1u);
        }
        EXPECT_EQ(cannon->fireFlag, -1);
    }
}

TEST_F(Boss1WeaponsTest, SideCannonCountsOnlyWhileTheCoreIsSlowAndWrapsTo240) {
    Boss1* core = Core(1.5f);
    Boss1* cannon = Part(1010);
    cannon->actionTimer = 100;
    cannon->Update();
    EXPECT_EQ(cannon->actionTimer, 100) << "the core moves at 1.5: no count";
    core->speed = 1.49f;
    cannon->Update();
    EXPECT_EQ(cannon->actionTimer, 99);
    cannon->actionTimer = 0;
    cannon->Update();
    EXPECT_EQ(cannon->actionTimer, 240);
    // A wreck keeps counting (it can hold the ring) but never fires.
    cannon->hp = cannon->maxHp = Boss::kImmune;
    cannon->actionTimer = 31;
    AddStandIn(TaskGroup::EnemyShot2);
    for (int f = 0; f < 20; ++f) {
        cannon->Update();
    }
    EXPECT_EQ(cannon->actionTimer, 11);
    EXPECT_TRUE(links.shots.empty());
}

// A missile arm arms in steps 401-599 between 200 and 400 px from the ship; its first arming only
// draws a count; from then on it launches three missiles per cycle at counts 58, 50 and 42.
TEST_F(Boss1WeaponsTest, MissileArmLaunchCycle) {
    EnemyH* pool = CreateTask<EnemyH>(0.675f);
    Boss1* core = Core(0.5f, 450);
    Boss1* arm = Part(1003); // its place on the ring is 0: it hangs 128 px to the core's left
    objectSerial = 500;
    GameSrand(5u);
    ReferenceRand ref(5u);
    arm->Update();
    EXPECT_EQ(arm->fireFlag, -1) << "the count ran out at once";
    EXPECT_EQ(arm->actionTimer, ref.Next() % 100 + 100);
    const int32_t count = arm->actionTimer;
    int32_t launched = 0;
    std::vector<int32_t> at;
    for (int f = 0; f < count + 1; ++f) {
        arm->Update();
        EXPECT_EQ(arm->fireFlag == Boss1::kLaunching, f < count);
        const int32_t now = pool->CountKind(200);
        if (now > launched) {
            at.push_back(arm->actionTimer);
            launched = now;
        }
        if (arm->actionTimer == 40) {
            EXPECT_EQ(arm->frame, 3) << "the hatch is open";
            EXPECT_EQ(arm->srcTop, 256.0f + 192.0f);
        }
    }
    EXPECT_EQ(at, (std::vector<int32_t>{58, 50, 42}));
    EXPECT_EQ(arm->frame, 0) << "and closed again";
    EXPECT_EQ(objectSerial, 503);
    // The missiles leave 48 px ahead of the arm, backwards, each with its own serial.
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(pool->e.kind[k], 200);
        EXPECT_EQ(pool->e.serial[k], 500 + k);
        EXPECT_EQ(pool->e.ownerId[k], 0);
    }
    EXPECT_FLOAT_EQ(pool->e.angle[0], arm->angle + 3.1415f);
    EXPECT_FLOAT_EQ(pool->e.worldX[0], arm->worldX + std::cos(arm->angle) * 48.0f);
    // Out of range (too close to the ship) it never arms.
    arm->fireFlag = -1;
    core->worldY = cameraY - 100.0f;
    core->worldX = cameraX + 128.0f;
    arm->Update();
    EXPECT_EQ(arm->fireFlag, -1);
}

TEST_F(Boss1WeaponsTest, MissileArmArmingConditions) {
    struct Case {
        int32_t counter2;
        float dy;
        bool wreck;
        bool arms;
    };
    // In its first frame the arm hangs 64 px (128 at its own scale 0.5) to the left of the core: its
    // distance to the ship is hypot(64, dy).
    const Case cases[] = {{450, -300, false, true}, {400, -300, false, false}, {600, -300, false, false},
                          {401, -300, false, true}, {599, -300, false, true},  {450, -100, false, false},
                          {450, -380, false, true}, {450, -396, false, false}, {450, -300, true, false}};
    for (const Case& c : cases) {
        InitTaskArena();
        Boss1* core = Core(0.5f, c.counter2);
        core->worldY = cameraY + c.dy;
        Boss1* arm = Part(1003);
        arm->actionTimer = 150;
        if (c.wreck) {
            arm->hp = arm->maxHp = Boss::kImmune;
        }
        arm->Update();
        EXPECT_EQ(arm->fireFlag == Boss1::kLaunching, c.arms) << c.counter2 << " " << c.dy;
        EXPECT_EQ(arm->actionTimer, c.arms ? 149 : 150);
    }
}

} // namespace

} // namespace Boss1WeaponsTest_file
