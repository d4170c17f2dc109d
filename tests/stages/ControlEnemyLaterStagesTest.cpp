// The starting populations of stages 2, 3 and 6 to 12, recorded through a fake of the placer's
// partners: what is asked of each pool in which order, the serials, and the draws in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/Random.h"
#include "harness/Draws.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/Player.h"
#include "stages/ControlEnemy.h"
#include "stages/ControlEnemyPartners.h"

namespace ControlEnemyLaterStagesTest_file {

namespace {

struct Call {
    std::string pool; // "L", "H", "fx0", "M"
    int32_t kind;
    float x, y, angle;
    int32_t serial, owner, param; // fx0: owner and param are the two int parameters
    float size = 0.0f, priority = 0.0f, scale = 0.0f, fparam = 0.0f;
    uint64_t drawsBefore = 0; // draws made before the call
};

// Records every call; the large-object blocks are had or refused as `refuse` says, in order.
class Recorder : public ControlEnemyPartners {
  public:
    void AddEnemyL(TaskEx*, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        calls.push_back({"L", kind, x, y, angle, serial, owner, param});
        calls.back().drawsBefore = GameRandCount() - base;
    }
    void AddEnemyH(TaskEx*, int32_t kind, float x, float y, float angle, int32_t serial,
                   int32_t owner) override {
        calls.push_back({"H", kind, x, y, angle, serial, owner, 0});
        calls.back().drawsBefore = GameRandCount() - base;
    }
    void AddEfect0(TaskEx*, int32_t type, float x, float y, float scale, float angle, float param,
                   int32_t variant, int32_t linkId) override {
        Call c{"fx0", type, x, y, angle, -999, variant, linkId};
        c.scale = scale;
        c.fparam = param;
        c.drawsBefore = GameRandCount() - base;
        calls.push_back(c);
    }
    void* AllocEnemyM(float priority) override {
        const size_t n = allocs++;
        lastPriority = priority;
        priorities.push_back(priority);
        drawsAtAlloc.push_back(GameRandCount() - base);
        const bool refused = n < refuse.size() && refuse[n];
        return refused ? nullptr : &block;
    }
    void MakeEnemyM(void* b, int32_t kind, float x, float y, float angle, int32_t serial, int32_t linkIndex,
                    float size, int32_t mode) override {
        EXPECT_EQ(b, &block);
        Call c{"M", kind, x, y, angle, serial, linkIndex, mode};
        c.size = size;
        c.priority = lastPriority;
        c.drawsBefore = GameRandCount() - base;
        calls.push_back(c);
    }

    std::vector<Call> Of(const std::string& pool) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.pool == pool) {
                out.push_back(c);
            }
        }
        return out;
    }
    int Count(const std::string& pool, int32_t kind) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.pool == pool && c.kind == kind ? 1 : 0;
        }
        return n;
    }

    std::vector<Call> calls;
    std::vector<bool> refuse;
    std::vector<float> priorities;
    std::vector<uint64_t> drawsAtAlloc;
    size_t allocs = 0;
    uint64_t base = 0; // the draw count when the placement began
    float lastPriority = 0.0f;
    char block = 0;
};

float F(double v) {
    return static_cast<float>(v);
}

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

class LaterStagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        runState = 2;
        sceneFrame = 0;
        gamePhase = 2;
        difficulty = kNormal;
        objectSerial = 500;
        // Far off the map: every random point keeps away at its first draw.
        cameraX = cameraY = -100000.0f;
        viewAngle = 0.0f;
        worldWidth = worldHeight = 6400.0f;
        ControlEnemyPartners::SetOverride(&rec);
    }
    void TearDown() override {
        ControlEnemyPartners::SetOverride(nullptr);
        ShutdownTaskArena();
    }
    void Partner(int32_t group) {
        TaskEx* t = CreateTask<TaskEx>(0.5f);
        t->groupId = group;
    }
    void Ship(bool locked) {
        int32_t loadout[20] = {};
        for (int32_t& w : loadout) {
            w = locked ? 99 : 0;
        }
        CreateTask<Player>(0.3f, 0, loadout);
        runState = 2;
    }
    void Pools(bool enemyL = true, bool enemyH = true, bool efect0 = true) {
        if (enemyL) {
            Partner(TaskGroup::EnemyL);
        }
        if (enemyH) {
            Partner(TaskGroup::EnemyH);
        }
        if (efect0) {
            Partner(TaskGroup::Efect0);
        }
        Partner(TaskGroup::Efect1);
    }
    // Places `stage` at scene frame 1 and answers the draws the placement made.
    uint64_t Place(int32_t stage) {
        stageId = stage;
        ControlEnemy* c = CreateTask<ControlEnemy>(0.9f);
        EXPECT_NE(c, nullptr);
        sceneFrame = 1;
        const uint64_t before = GameRandCount();
        rec.base = before;
        c->Update();
        return GameRandCount() - before;
    }
    void Fresh() {
        TearDown();
        rec = Recorder();
        SetUp();
    }
    Recorder rec;
};

// Every set by difficulty: the entries asked of each pool, the targets among them (as many as the
// stage needs), the serials and the draws the set makes itself.
TEST_F(LaterStagesTest, EachSetByDifficulty) {
    struct Case {
        int32_t stage, difficulty;
        int l, h, fx0, m;
        const char* targetPool;
        int32_t targetKind;
        int targets, serials;
        int64_t draws; // -1: depends on the redraws near the camera
    };
    const Case cases[] = {
        {2, kEasy, 19, 3, 0, 0, "L", 301, 7, 22, 42},
        {2, kNormal, 35, 3, 0, 0, "L", 301, 10, 38, 81},
        {2, kHard, 35, 3, 0, 0, "L", 301, 10, 38, 81},
        {3, kEasy, 7, 7, 200, 0, "L", 400, 7, 14, 428},
        {3, kNormal, 10, 10, 200, 0, "L", 400, 10, 20, 440},
        {3, kHard, 10, 10, 200, 0, "L", 400, 10, 20, 440},
        {6, kEasy, 101, 1, 0, 0, "L", 401, 7, 102, 0},
        {6, kNormal, 104, 1, 0, 0, "L", 401, 10, 105, 0},
        {6, kHard, 104, 1, 0, 0, "L", 401, 10, 105, 0},
        {7, kEasy, 61, 1, 0, 0, "L", 405, 7, 61, 75},
        {7, kNormal, 89, 1, 0, 0, "L", 405, 10, 89, 150},
        {7, kHard, 89, 1, 0, 0, "L", 405, 10, 89, 150},
        {8, kEasy, 240, 0, 0, 26, "M", 0, 14, 266, -1},
        {8, kNormal, 240, 0, 0, 32, "M", 0, 20, 272, -1},
        {8, kHard, 240, 0, 0, 37, "M", 0, 25, 277, -1},
        {8, 7, 240, 0, 0, 32, "M", 0, 20, 272, -1},
        {9, kEasy, 10, 0, 0, 6, "M", 200, 6, 16, 20},
        {9, kNormal, 20, 1, 0, 9, "M", 200, 9, 30, 42},
        {9, kHard, 20, 1, 0, 9, "M", 200, 9, 30, 42},
        {10, kEasy, 7, 24, 0, 0, "L", 304, 7, 31, 48},
        {10, kNormal, 10, 33, 0, 0, "L", 304, 10, 43, 48},
        {10, kHard, 10, 33, 0, 0, "L", 304, 10, 43, 48},
        {11, kEasy, 7, 200, 0, 0, "L", 410, 7, 207, 400},
        {11, kNormal, 10, 200, 0, 0, "L", 410, 10, 210, 400},
        {11, kHard, 10, 200, 0, 0, "L", 410, 10, 210, 400},
        {12, kEasy, 0, 320, 0, 7, "M", 205, 7, 327, 658},
        {12, kNormal, 0, 320, 0, 10, "M", 205, 10, 330, 664},
        {12, kHard, 0, 320, 0, 10, "M", 205, 10, 330, 664},
    };
    for (const Case& k : cases) {
        Fresh();
        SCOPED_TRACE(testing::Message() << "stage " << k.stage << " difficulty " << k.difficulty);
        difficulty = k.difficulty;
        if (k.stage == 8) {
            worldWidth = worldHeight = 19200.0f;
            cameraX = cameraY = 1600.0f;
        }
        Ship(true);
        Pools();
        const uint64_t draws = Place(k.stage);
        EXPECT_EQ(rec.Of("L").size(), static_cast<size_t>(k.l));
        EXPECT_EQ(rec.Of("H").size(), static_cast<size_t>(k.h));
        EXPECT_EQ(rec.Of("fx0").size(), static_cast<size_t>(k.fx0));
        EXPECT_EQ(rec.Of("M").size(), static_cast<size_t>(k.m));
        EXPECT_EQ(rec.Count(k.targetPool, k.targetKind), k.targets) << "the stage's targets";
        EXPECT_EQ(objectSerial, 500 + k.serials);
        if (k.draws >= 0) {
            EXPECT_EQ(draws, static_cast<uint64_t>(k.draws));
        }
        // Serials run up in call order (the carrier of stage 7 passes 0 and takes none).
        int32_t next = 500;
        for (const Call& c : rec.calls) {
            if (c.pool == "fx0" || (c.pool == "H" && c.kind == 9990)) {
                continue;
            }
            EXPECT_EQ(c.serial, next) << c.pool << " kind " << c.kind;
            next = c.serial + 1;
        }
    }
}

// The kinds of the fixed rows with their headings, owners and params.
TEST_F(LaterStagesTest, FixedRowsCarryTheirKindsAndArguments) {
    Ship(false);
    Pools();
    Place(6);
    std::map<int32_t, int> kinds;
    int turned = 0;
    for (const Call& c : rec.Of("L")) {
        kinds[c.kind] += 1;
        turned += c.angle == 1.57075f ? 1 : 0;
        EXPECT_TRUE(c.angle == 0.0f || c.angle == 1.57075f);
        EXPECT_EQ(c.param, 9999);
    }
    EXPECT_EQ(kinds, (std::map<int32_t, int>{{401, 10}, {600, 56}, {605, 18}, {610, 10}, {615, 10}}));
    EXPECT_EQ(turned, 16);
    const std::vector<Call> l = rec.Of("L");
    EXPECT_EQ(l[0].x, 2736.0f);
    EXPECT_EQ(l[0].y, 1904.0f);
    EXPECT_EQ(l[9].x, 3696.0f) << "the last of the not-EASY targets";
    int owned = 0;
    for (const Call& c : l) {
        if (c.owner == 62) {
            ++owned;
            EXPECT_EQ(c.kind, 600);
            EXPECT_EQ(c.x, 3712.0f);
            EXPECT_EQ(c.y, 1120.0f);
        } else {
            EXPECT_EQ(c.owner, 0);
        }
    }
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(l.back().x, 2080.0f);
    EXPECT_EQ(l.back().y, 3328.0f);
    EXPECT_TRUE(rec.Of("H").empty()) << "the napalm shot is owned";

    Fresh();
    Ship(false);
    Pools();
    Place(10);
    struct Platform {
        float x, y;
        int32_t param;
    };
    const Platform want[] = {{2016, 1728, 0}, {2800, 1712, 0}, {2784, 2704, 2}, {2016, 2720, 2},
                             {3680, 1376, 0}, {448, 576, 3},   {448, 192, 3},   {1408, 320, 1},
                             {1408, 640, 1},  {1408, 960, 1}};
    const std::vector<Call> p = rec.Of("L");
    ASSERT_EQ(p.size(), 10u);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].kind, 304);
        EXPECT_EQ(p[i].x, want[i].x);
        EXPECT_EQ(p[i].y, want[i].y);
        EXPECT_EQ(p[i].param, want[i].param);
        EXPECT_EQ(p[i].angle, 0.0f);
    }
    const std::vector<Call> h = rec.Of("H");
    EXPECT_EQ(h[0].kind, 1001);
    EXPECT_EQ(h[8].x, 4000.0f);
    EXPECT_EQ(h[8].y, 5000.0f);

    Fresh();
    difficulty = kEasy;
    Pools();
    Place(11);
    const std::vector<Call> t = rec.Of("L");
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].x, 0.0f);
    EXPECT_EQ(t[0].y, 2624.0f);
    EXPECT_EQ(t[6].x, 4960.0f);
    EXPECT_EQ(t[0].param, 0);
}

// Stage 2: EASY leaves rows 1, 3 and 5 out, so its first draw is the first entry of row 2; each
// hull draws heading, y, x; the three flyers draw y, then x.
TEST_F(LaterStagesTest, StageTwoDrawsHeadingThenYThenX) {
    difficulty = kEasy;
    Pools();
    const std::vector<int32_t> r = Draws(1, 42);
    Place(2);
    const std::vector<Call> l = rec.Of("L");
    ASSERT_EQ(l.size(), 19u);
    EXPECT_EQ(l[0].kind, 200);
    EXPECT_EQ(l[0].x, 4272.0f);
    EXPECT_EQ(l[0].y, 2128.0f);
    EXPECT_EQ(l[0].angle, 0.41f);
    for (int n = 0; n < 12; ++n) {
        const float d = n < 5 ? -16.0f : 16.0f;
        EXPECT_EQ(l[n].kind, n < 5 ? 200 : 500);
        EXPECT_EQ(l[n].angle, F((r[3 * n] % 628) / 100.0));
        EXPECT_EQ(l[n].y, F(32.0 * (r[3 * n + 1] % 200) + d));
        EXPECT_EQ(l[n].x, F(32.0 * (r[3 * n + 2] % 200) + d));
        EXPECT_EQ(l[n].drawsBefore, static_cast<uint64_t>(3 * n + 3));
    }
    EXPECT_EQ(l[12].kind, 301);
    EXPECT_EQ(l[12].x, 5584.0f);
    EXPECT_EQ(l[12].y, 7696.0f);
    const std::vector<Call> h = rec.Of("H");
    ASSERT_EQ(h.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(h[n].kind, 1);
        EXPECT_EQ(h[n].y, F(2400.0 - r[36 + 2 * n] % 200));
        EXPECT_EQ(h[n].x, F(2400.0 - r[37 + 2 * n] % 200));
        EXPECT_EQ(h[n].serial, 500 + 19 + n);
    }
}

// Stage 3's clouds draw y, then x, take no serial, and the cloud pool's own draws follow in turn;
// the targets and flyers keep away from the start.
TEST_F(LaterStagesTest, StageThreeCloudsThenTargetsAwayFromTheStart) {
    worldWidth = worldHeight = 3840.0f;
    cameraX = 32.0f;
    cameraY = 2880.0f;
    Pools();
    const std::vector<int32_t> r = Draws(1, 400);
    Place(3);
    const std::vector<Call> fx = rec.Of("fx0");
    ASSERT_EQ(fx.size(), 200u);
    EXPECT_EQ(fx[0].y, 41.0f);
    EXPECT_EQ(fx[0].x, 2467.0f);
    for (int n = 0; n < 200; ++n) {
        EXPECT_EQ(fx[n].y, static_cast<float>(r[2 * n] % 3200));
        EXPECT_EQ(fx[n].x, static_cast<float>(r[2 * n + 1] % 3200));
    }
    EXPECT_EQ(fx[0].kind, 0);
    EXPECT_EQ(fx[0].scale, 1.0f);
    EXPECT_EQ(fx[0].fparam, 1.0f);
    EXPECT_EQ(fx[0].angle, 0.0f);
    EXPECT_EQ(fx[0].owner, -1);
    EXPECT_EQ(fx[0].param, -1);
    for (const Call& c : rec.calls) {
        if (c.pool == "L" || c.pool == "H") {
            const float dx = 32.0f - c.x, dy = 2880.0f - c.y;
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), c.pool == "L" ? 256.0f : 800.0f);
            EXPECT_EQ(c.owner, -1);
            EXPECT_EQ(c.kind, c.pool == "L" ? 400 : 10);
        }
    }
}

// The exclusion draw: pairs x, y drawn again while nearer than R; a distance of exactly R is kept;
// a pair that never gets away stops after 10,000 tries with the last one; a world of size 0 gives 0
// without dividing by it.
TEST_F(LaterStagesTest, ExclusionDrawKeepsTheFirstPairFarEnough) {
    struct Case {
        float world, camX, camY;
        uint64_t drawsPerTarget;
        float x, y;
    };
    const Case cases[] = {
        {1.0f, 256.0f, 0.0f, 2, 0.0f, 0.0f},     // d = R: kept
        {1.0f, 255.0f, 0.0f, 20000, 0.0f, 0.0f}, // never far enough: 10,000 pairs
        {0.0f, 0.0f, 256.0f, 2, 0.0f, 0.0f},     // no world: coordinate 0
        {0.0f, 100.0f, 100.0f, 20000, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        Fresh();
        worldWidth = worldHeight = k.world;
        cameraX = k.camX;
        cameraY = k.camY;
        Pools(true, false, false);
        SCOPED_TRACE(testing::Message() << "camera " << k.camX << "," << k.camY);
        EXPECT_EQ(Place(3), 10 * k.drawsPerTarget);
        const std::vector<Call> l = rec.Of("L");
        ASSERT_EQ(l.size(), 10u);
        EXPECT_EQ(l[9].x, k.x);
        EXPECT_EQ(l[9].y, k.y);
        EXPECT_EQ(objectSerial, 510);
    }
    // A world where most pairs fall near the camera: each kept pair is the first one far enough.
    Fresh();
    worldWidth = worldHeight = 1000.0f;
    cameraX = cameraY = 500.0f;
    Pools(true, false, false);
    const std::vector<int32_t> r = Draws(3, 4000);
    const uint64_t draws = Place(3);
    ASSERT_LT(draws, 4000u);
    size_t at = 0;
    for (const Call& c : rec.Of("L")) {
        float x = 0, y = 0;
        for (;;) {
            x = static_cast<float>(r[at] % 1000);
            y = static_cast<float>(r[at + 1] % 1000);
            at += 2;
            const float dx = 500.0f - x, dy = 500.0f - y;
            if (std::sqrt(dx * dx + dy * dy) >= 256.0f) {
                break;
            }
        }
        EXPECT_EQ(c.x, x);
        EXPECT_EQ(c.y, y);
    }
    EXPECT_EQ(at, draws);
    EXPECT_GT(draws, 20u) << "some pairs were drawn again";
}

// Stage 10's bands of kind-14 flyers: y first, then x; row 7 with owner 1, row 8 with owner 0; the
// set ends after the platforms without an EnemyH pool.
TEST_F(LaterStagesTest, StageTenBandsDrawYThenX) {
    Pools();
    const std::vector<int32_t> r = Draws(1, 48);
    Place(10);
    const std::vector<Call> h = rec.Of("H");
    ASSERT_EQ(h.size(), 33u);
    EXPECT_EQ(h[9].kind, 14);
    EXPECT_EQ(h[9].x, 2160.0f);
    EXPECT_EQ(h[9].y, 1632.0f);
    EXPECT_EQ(h[9].owner, 1);
    for (int n = 0; n < 24; ++n) {
        const Call& c = h[9 + n];
        const int a = r[2 * n], b = r[2 * n + 1];
        EXPECT_EQ(c.y, n < 12 ? F(32.0 * (a % 40) + 1600.0) : F(32.0 * (a % 100) + 16.0));
        EXPECT_EQ(c.x, n < 12 ? F(32.0 * (b % 100) + 16.0) : F(32.0 * (b % 22) + 800.0));
        EXPECT_EQ(c.owner, n < 12 ? 1 : 0);
        EXPECT_EQ(c.serial, 500 + 10 + 9 + n);
    }

    Fresh();
    Pools(true, false, true);
    EXPECT_EQ(Place(10), 0u);
    EXPECT_EQ(rec.calls.size(), 10u);
    EXPECT_EQ(objectSerial, 510);
}

// Stage 7: EASY's first draw belongs to row 11; the carrier of the tail shot passes serial 0, so the
// scattered entries get the same serials with or without it.
TEST_F(LaterStagesTest, StageSevenScatterAndTheCarrierWithoutASerial) {
    for (bool locked : {true, false}) {
        Fresh();
        SCOPED_TRACE(locked);
        difficulty = kEasy;
        Ship(locked);
        Pools();
        const std::vector<int32_t> r = Draws(1, 75);
        Place(7);
        const std::vector<Call> h = rec.Of("H");
        ASSERT_EQ(h.size(), locked ? 1u : 0u);
        if (locked) {
            EXPECT_EQ(h[0].kind, 9990);
            EXPECT_EQ(h[0].serial, 0);
            EXPECT_EQ(h[0].x, 3088.0f);
            EXPECT_EQ(h[0].y, 1520.0f);
        }
        std::vector<Call> s;
        for (const Call& c : rec.Of("L")) {
            if (c.kind == 506) {
                s.push_back(c);
            }
        }
        ASSERT_EQ(s.size(), 25u);
        EXPECT_EQ(s[0].x, 1104.0f);
        EXPECT_EQ(s[0].y, 2128.0f);
        EXPECT_EQ(s[0].angle, 0.41f);
        EXPECT_EQ(s[0].serial, 500 + 36);
        EXPECT_EQ(s[24].angle, F((r[72] % 628) / 100.0));
        EXPECT_EQ(s[24].y, F(32.0 * (r[73] % 100) - 16.0));
        EXPECT_EQ(s[24].x, F(32.0 * (r[74] % 100) + 16.0));
        EXPECT_EQ(objectSerial, 500 + 61);
    }
}

// Which rows a missing pool takes with it.
TEST_F(LaterStagesTest, MissingPoolsTakeTheirRows) {
    struct Case {
        int32_t stage;
        bool enemyL, enemyH;
        int l, h, m, serials;
    };
    const Case cases[] = {
        {6, false, true, 0, 1, 0, 1}, // the napalm carrier does not need EnemyL
        {6, true, false, 104, 0, 0, 104},
        {7, false, true, 0, 0, 0, 0}, // nothing at all, the carrier
                                      // included
        {8, false, true, 0, 0, 0, 0}, // the large objects too
        {9, false, false, 0, 0, 9, 9},
        {9, false, true, 0, 1, 9, 10},
        {11, false, true, 0, 200, 0, 200},
        {11, true, false, 10, 0, 0, 10},
        {12, false, false, 0, 0, 10, 10},
        {2, false, true, 0, 3, 0, 3},
        {3, false, false, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        Fresh();
        SCOPED_TRACE(testing::Message() << "stage " << k.stage << " L " << k.enemyL << " H " << k.enemyH);
        Ship(true);
        Pools(k.enemyL, k.enemyH, true);
        Place(k.stage);
        EXPECT_EQ(rec.Of("L").size(), static_cast<size_t>(k.l));
        EXPECT_EQ(rec.Of("H").size(), static_cast<size_t>(k.h));
        EXPECT_EQ(rec.Of("M").size(), static_cast<size_t>(k.m));
        EXPECT_EQ(objectSerial, 500 + k.serials);
    }
    // Without a ship nothing counts as locked: no carrier.
    Fresh();
    Pools();
    Place(6);
    EXPECT_TRUE(rec.Of("H").empty());
}

// Stage 12's grid: x then y before each block; the cells (2, 1) and (2, 2) draw and stay empty; a
// refused block takes no serial but its draws were made.
TEST_F(LaterStagesTest, StageTwelveGridWithEmptyCellsAndARefusedBlock) {
    for (int32_t d : {kNormal, kEasy}) {
        Fresh();
        SCOPED_TRACE(d);
        difficulty = d;
        rec.refuse = {false, true}; // the second cell's block is refused
        Pools(false, false, false);
        const std::vector<int32_t> r = Draws(1, 24);
        const int columns = d == kEasy ? 3 : 4;
        EXPECT_EQ(Place(12), static_cast<uint64_t>(6 * columns));
        const std::vector<Call> m = rec.Of("M");
        EXPECT_EQ(m.size(), static_cast<size_t>(3 * columns - 2 - 1));
        EXPECT_EQ(m[0].x, -159.0f);
        EXPECT_EQ(m[0].y, -133.0f);
        size_t next = 0;
        int32_t serial = 500;
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < 3; ++j) {
                const int cell = 3 * i + j;
                if ((i == 2 && j >= 1) || cell == 1) {
                    continue;
                }
                ASSERT_LT(next, m.size());
                EXPECT_EQ(m[next].x, F(1000.0 * i + r[2 * cell] % 400 - 200.0));
                EXPECT_EQ(m[next].y, F(1300.0 * j + r[2 * cell + 1] % 400 - 200.0));
                EXPECT_EQ(m[next].kind, 205);
                EXPECT_EQ(m[next].serial, serial++);
                EXPECT_EQ(m[next].angle, 0.0f);
                EXPECT_EQ(m[next].size, 0.0f);
                EXPECT_EQ(m[next].priority, 0.66f);
                ++next;
            }
        }
        EXPECT_EQ(objectSerial, serial);
        EXPECT_EQ(rec.allocs, static_cast<size_t>(3 * columns - 2));
    }
}

// Stage 8's targets: the far-quarter point (kept at its first draw from the start camera) and the
// size before the block, the heading after it; a refused block takes neither serial nor heading
// and still counts as a pass.
TEST_F(LaterStagesTest, StageEightTargetsDrawAroundTheirBlock) {
    worldWidth = worldHeight = 19200.0f;
    cameraX = cameraY = 1600.0f;
    difficulty = kEasy;
    rec.refuse = {false, true, false};
    Pools();
    const std::vector<int32_t> r = Draws(1, 12);
    Place(8);
    const std::vector<Call> m = rec.Of("M");
    ASSERT_GE(m.size(), 13u + 12u);
    // Target 1: x, y, s, [block], heading. Target 2: x, y, s, [refused]. Target 3: x, y, s, [block], heading.
    const float s0 = F((r[2] % 1000) / 4000.0);
    EXPECT_EQ(m[0].kind, 0);
    EXPECT_EQ(m[0].x, F(9600.0 + r[0] % 9600));
    EXPECT_EQ(m[0].y, F(9600.0 + r[1] % 9600));
    EXPECT_EQ(m[0].size, s0);
    EXPECT_EQ(m[0].priority, s0 / 10.0f + 0.35f);
    EXPECT_EQ(m[0].angle, F((r[3] % 2000) / 10000.0 + double(1.47075f)));
    EXPECT_EQ(m[0].serial, 500);
    EXPECT_EQ(m[0].owner, 0) << "linkIndex";
    EXPECT_EQ(rec.drawsAtAlloc[0], 3u);
    EXPECT_EQ(rec.drawsAtAlloc[1], 7u) << "three draws before the refused block";
    EXPECT_EQ(rec.drawsAtAlloc[2], 10u) << "and no heading after it";
    EXPECT_EQ(m[1].x, F(9600.0 + r[7] % 9600));
    EXPECT_EQ(m[1].angle, F((r[10] % 2000) / 10000.0 + double(1.47075f)));
    EXPECT_EQ(m[1].serial, 501) << "the refused block took no serial";
    int targets = 0;
    for (const Call& c : m) {
        targets += c.kind == 0 ? 1 : 0;
    }
    EXPECT_EQ(targets, 13) << "14 passes, one refused";
}

// Stage 8's twelve large objects and its fighters: the first three at fixed offsets from the camera,
// the rest near it; every heading, size and point is the draw at its place in the sequence.
TEST_F(LaterStagesTest, StageEightObjectsAndFightersAroundTheStart) {
    worldWidth = worldHeight = 19200.0f;
    cameraX = cameraY = 1600.0f;
    viewAngle = 0.7f;
    Pools();
    const std::vector<int32_t> r = Draws(8, 200000);
    const uint64_t draws = Place(8);
    ASSERT_LT(draws, 200000u);
    const std::vector<Call> m = rec.Of("M");
    ASSERT_EQ(m.size(), 32u);
    struct Near {
        float x, y, size, priority;
    };
    const Near fixed[] = {{888, 1728, 0.5f, 0.4f}, {1856, 1856, 0.4f, 0.39f}, {1280, 2112, 0.3f, 0.38f}};
    for (int i = 0; i < 12; ++i) {
        const Call& c = m[20 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.kind, 1);
        EXPECT_EQ(c.serial, 520 + i);
        EXPECT_EQ(c.angle, F((r[c.drawsBefore - 1] % 2000) / 10000.0 + double(-2.47075f)));
        if (i < 3) {
            EXPECT_EQ(c.x, fixed[i].x);
            EXPECT_EQ(c.y, fixed[i].y);
            EXPECT_EQ(c.size, fixed[i].size);
            EXPECT_EQ(c.priority, fixed[i].priority);
            EXPECT_EQ(rec.drawsAtAlloc[20 + i] + 1, c.drawsBefore) << "no draw before the block";
        } else {
            const uint64_t at = rec.drawsAtAlloc[20 + i];
            EXPECT_EQ(c.size, F((r[at - 1] % 1000) / 4000.0));
            EXPECT_EQ(c.priority, c.size / 10.0f + 0.35f);
            EXPECT_EQ(c.y, static_cast<float>(r[at - 2] % 9600));
            EXPECT_EQ(c.x, static_cast<float>(r[at - 3] % 9600));
            const float dx = 1600.0f - c.x, dy = 1600.0f - c.y;
            EXPECT_LE(std::sqrt(dx * dx + dy * dy), 3000.0f);
        }
    }
    const std::vector<Call> l = rec.Of("L");
    ASSERT_EQ(l.size(), 240u);
    for (int k = 0; k < 240; ++k) {
        const Call& c = l[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(c.serial, 532 + k);
        EXPECT_EQ(c.owner, -1);
        EXPECT_EQ(c.param, 9999);
        const float dx = 1600.0f - c.x, dy = 1600.0f - c.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (k < 120) {
            EXPECT_EQ(c.kind, 0);
            EXPECT_EQ(c.angle, -0.7f);
            EXPECT_EQ(c.x, static_cast<float>(r[c.drawsBefore - 2] % 9600));
            EXPECT_EQ(c.y, static_cast<float>(r[c.drawsBefore - 1] % 9600));
            EXPECT_LE(d, k <= 20 ? 2000.0f : 5000.0f);
        } else {
            EXPECT_EQ(c.kind, 25);
            EXPECT_EQ(c.angle, 0.0f);
            EXPECT_EQ(c.x, F(9600.0 + r[c.drawsBefore - 2] % 9600));
            EXPECT_EQ(c.y, F(9600.0 + r[c.drawsBefore - 1] % 9600));
            EXPECT_GE(d, 1000.0f);
        }
    }
    // Some of the first 21 needed more than one pair to come within 2000 px.
    EXPECT_GT(l[20].drawsBefore - m[31].drawsBefore, 42u);
}

// With the worlds and start cameras of the stages, the redraw loops always find a pair long before
// their bound: a bound reached would cost 20,000 draws in one placement.
TEST_F(LaterStagesTest, RedrawsEndWellInsideTheirBoundOnTheStagesWorlds) {
    struct World {
        int32_t stage;
        float size, camX, camY;
    };
    const World worlds[] = {
        {3, 3840, 32, 2880},    {8, 19200, 1600, 1600}, {9, 5120, 0, 1920},
        {11, 6400, 1920, 4160}, {12, 4000, 2464, 1920},
    };
    for (const World& w : worlds) {
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            Fresh();
            worldWidth = worldHeight = w.size;
            cameraX = w.camX;
            cameraY = w.camY;
            difficulty = seed % 3 == 0 ? kEasy : kNormal;
            Pools(true, true, false);
            GameSrand(seed);
            const uint64_t draws = Place(w.stage);
            ASSERT_LT(draws, 20000u) << "stage " << w.stage << " seed " << seed;
        }
    }
}

} // namespace

} // namespace ControlEnemyLaterStagesTest_file
