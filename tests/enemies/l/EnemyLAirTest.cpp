// The air battle's kinds of the smaller-enemy pool: the fighters' setups and bands, the pursuit
// steering, the partner timer, firing runs, the crippled rule, the markers, the aces' hunt, climb,
// dogfight and escort, and the smoking fighters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/l/EnemyLTargetsFixture.h"
#include "enemies/m/EnemyM.h"

namespace EnemyLAirTest_file {

namespace {

using namespace EnemyLKinds::Air::Kinds;

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.57079637f;

struct LowCall {
    int32_t type, target;
    float x, y, speed, angle, scale, depth;
};

class AirPartners : public targetstest::TargetsPartners {
  public:
    void AddLowShot(TaskEx*, int32_t type, float x, float y, float speed, int32_t target, float angle,
                    float scale, float depth, int32_t) override {
        low.push_back({type, target, x, y, speed, angle, scale, depth});
    }
    std::vector<LowCall> low;
};

class EnemyLAirTest : public targetstest::TargetsTest {
  protected:
    void SetUp() override {
        TargetsTest::SetUp();
        stageId = 8;
        EnemyPartners::SetOverride(&air);
    }
    // A plain entry that does nothing of its own (kind 999) at (dx, dy) from the camera.
    int32_t Dummy(float dx, float dy, int32_t kind = 999) {
        const int32_t j = Put(kind, dx, dy);
        pool->e.lockCount[j] = 1; // no lock blink, so no draw
        return j;
    }
    // A fighter of `kind` at (x, 0) on a run at a plain target `distance` px straight ahead on +x, at
    // its own height, with no aim offset; its fighter index, and the target's in `target`.
    int32_t OnARun(int32_t kind, float x, float distance, int32_t& target) {
        const int32_t f = Put(kind, x, 0.0f);
        target = Dummy(x + distance, 0.0f);
        auto& e = pool->e;
        e.partner[f] = target;
        e.aimOffsetX[f] = e.aimOffsetY[f] = 0.0f;
        e.lifeTimer[f] = 100000;
        e.velX[f] = e.maxSpeed[f];
        e.velY[f] = 0.0f;
        e.angle[f] = -kHalfPi;
        e.scaleX[f] = e.scaleY[f] = e.scaleX[target];
        return f;
    }
    EnemyM* Object(int32_t kind, float x, float y, float scale) {
        EnemyM* m = CreateTask<EnemyM>(0.3f);
        m->kind = kind;
        m->worldX = x;
        m->worldY = y;
        m->scale = scale;
        return m;
    }
    AirPartners air;
};

// Seed 1 on an empty pool: the named fighter's scale, model, speed, timer and partner, its marker
// (the serial not advanced), the enemy fighter's; and the same from two more seeds.
TEST_F(EnemyLAirTest, FighterSetupsDrawInTheirOrder) {
    GameSrand(1);
    objectSerial = 500;
    const int32_t f = pool->AddEntry(kNamed, 5000.0f, 5000.0f, 0.3f, 499, -1, 9999);
    ASSERT_EQ(f, 0);
    const auto& e = pool->e;
    EXPECT_FLOAT_EQ(e.scaleX[0], 0.4041f);
    EXPECT_FLOAT_EQ(e.targetScale[0], 0.4041f);
    EXPECT_EQ(e.deathMode[0], 2);
    EXPECT_FLOAT_EQ(e.maxSpeed[0], 9.34f * 0.4041f);
    EXPECT_EQ(e.speed[0], e.maxSpeed[0]);
    EXPECT_EQ(e.lifeTimer[0], 1000);
    EXPECT_EQ(e.partner[0], 329);
    EXPECT_EQ(e.turnDivisor[0], 340);
    EXPECT_EQ(e.hp[0], 80.0f);
    EXPECT_EQ(e.maxHp[0], 50.0f);
    EXPECT_EQ(e.baseFrame[0], 72);
    EXPECT_EQ(e.frame[0], 75);
    EXPECT_EQ(e.lockCount[0], 0);
    EXPECT_EQ(e.killReport[0], -1);
    EXPECT_STREQ(e.callSign[0], EnemyL::CallSign(0));
    EXPECT_EQ(pool->callSignNext(), 1);
    // Its marker, added last.
    EXPECT_EQ(e.kind[1], kMarker);
    EXPECT_EQ(e.ownerId[1], 0);
    EXPECT_EQ(e.serial[1], 500);
    EXPECT_EQ(objectSerial, 500);
    EXPECT_EQ(e.deathMode[1], 2);
    EXPECT_EQ(e.textureSlot[1], 17);
    EXPECT_EQ(e.srcLeft[1], 192.0f);
    EXPECT_EQ(e.srcTop[1], 128.0f);
    EXPECT_EQ(e.srcRight[1], 256.0f);
    EXPECT_EQ(e.srcBottom[1], 192.0f);
    EXPECT_EQ(e.state[1], 45);
    EXPECT_EQ(e.hitLayer[1], 77);
    EXPECT_FLOAT_EQ(e.angle[1], 0.3f);

    GameSrand(1);
    const int32_t g = pool->AddEntry(kEnemy, 5000.0f, 5000.0f, 0.0f, 501, -1, 9999);
    ASSERT_EQ(g, 2);
    EXPECT_FLOAT_EQ(e.scaleX[g], 0.4041f);
    EXPECT_FLOAT_EQ(e.maxSpeed[g], 9.67f * 0.4041f);
    EXPECT_EQ(e.partner[g], 94);
    EXPECT_EQ(e.lockCount[g], 2);
    EXPECT_EQ(e.killReport[g], 1);
    EXPECT_EQ(e.deathMode[g], 40);
    EXPECT_EQ(e.frame[g], 122);
    EXPECT_EQ(e.lifeTimer[g], 0);

    const int32_t divisors[3] = {250, 280, 340};
    const float bases[3] = {8.0f, 7.0f, 9.0f};
    for (uint32_t seed : {7u, 12345u}) {
        SCOPED_TRACE(seed);
        pool->ResetPool();
        const std::vector<int32_t> r = Draws(seed, 5);
        const float s = 0.4f + static_cast<float>(r[0] % 3000) / 10000.0f;
        const int32_t m = r[1] % 3;
        pool->AddEntry(kNamed, 5000.0f, 5000.0f, 0.0f, 1, -1, 9999);
        EXPECT_FLOAT_EQ(e.scaleX[0], s);
        EXPECT_EQ(e.deathMode[0], m);
        EXPECT_EQ(e.turnDivisor[0], divisors[m]);
        EXPECT_FLOAT_EQ(e.maxSpeed[0], (bases[m] + static_cast<float>(r[2] % 300) / 100.0f) * s);
        EXPECT_EQ(e.lifeTimer[0], 500 + r[3] % 1000);
        EXPECT_EQ(e.partner[0], 240 + r[4] % 120);
        EXPECT_EQ(e.deathMode[1], m);
        GameSrand(seed);
        const int32_t k = pool->AddEntry(kEnemy, 5000.0f, 5000.0f, 0.0f, 2, -1, 9999);
        EXPECT_FLOAT_EQ(e.scaleX[k], s);
        EXPECT_FLOAT_EQ(e.maxSpeed[k], (8.0f + static_cast<float>(r[1] % 300) / 100.0f) * s);
        const int32_t p = r[2] % 240;
        EXPECT_EQ(e.partner[k], p == 1 ? 2 : p) << "entry 1 holds the marker";
    }
}

// The placement's 120 named fighters then 120 enemy fighters: fighter and marker pairs in 0..239
// with the call-signs in order, the enemies in 240..359.
TEST_F(EnemyLAirTest, TheBattleFillsItsBands) {
    for (int n = 0; n < 120; ++n) {
        pool->AddEntry(kNamed, 5000.0f + n, 5000.0f, 0.0f, n, -1, 9999);
    }
    for (int n = 0; n < 120; ++n) {
        pool->AddEntry(kEnemy, 6000.0f + n, 5000.0f, 0.0f, n, -1, 9999);
    }
    const auto& e = pool->e;
    for (int j = 0; j < 240; j += 2) {
        ASSERT_EQ(e.kind[j], kNamed) << j;
        ASSERT_EQ(e.kind[j + 1], kMarker) << j;
        ASSERT_EQ(e.ownerId[j + 1], j);
        ASSERT_STREQ(e.callSign[j], EnemyL::CallSign(j / 2));
    }
    for (int j = 240; j < 360; ++j) {
        ASSERT_EQ(e.kind[j], kEnemy) << j;
        ASSERT_TRUE(e.partner[j] < 240 && e.kind[e.partner[j]] == kNamed) << j;
    }
    EXPECT_EQ(pool->usedCount(), 360);
    EXPECT_EQ(pool->callSignNext(), 120);
    EXPECT_STRNE(e.callSign[0], e.callSign[2]);
}

// The steering, by where the aim point lies: due east the step is 0 (the heading stays, the speed
// sinks toward maxSpeed / 1.4 and the bank climbs to 12); due west it is pi squared / divisor; a
// target within the step snaps the heading and speeds up.
TEST_F(EnemyLAirTest, PursuitSteering) {
    struct Case {
        const char* what;
        float px, py; // aim point from the fighter
        float vx, vy; // heading before
        int32_t divisor;
        int frames;
        float speedAfter; // from 10 with maxSpeed 10 (or 9 for the snap)
        int32_t bankAfter;
        float turn; // heading change per frame (radians)
    };
    const float west = kPi * kPi / 250.0f;
    const Case cases[] = {
        {"due east", 1000.0f, 0.0f, 0.0f, 10.0f, 250, 20, 10.0f - 20 * 0.01f, 12, 0.0f},
        {"due east, long", 1000.0f, 0.0f, 0.0f, 10.0f, 250, 400, 10.0f / 1.4f, 12, 0.0f},
        {"due west", -1000.0f, 0.0f, 0.0f, 10.0f, 250, 1, 9.99f, 1, west},
        {"aligned", 0.0f, 1000.0f, 0.0f, 10.0f, 250, 1, 9.02f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->ResetPool();
        const int32_t i = Dummy(0.0f, 0.0f);
        auto& e = pool->e;
        e.turnDivisor[i] = c.divisor;
        e.maxSpeed[i] = 10.0f;
        e.speed[i] = std::string(c.what) == "aligned" ? 9.0f : 10.0f;
        e.velX[i] = c.vx;
        e.velY[i] = c.vy;
        e.bank[i] = 0;
        const float x0 = e.worldX[i];
        const float y0 = e.worldY[i];
        float d = 0.0f;
        for (int k = 0; k < c.frames; ++k) {
            // The aim point keeps its place relative to the fighter: the bearing stays the same.
            d = EnemyLKinds::Air::Pursue(e, i, e.worldX[i] + c.px, e.worldY[i] + c.py);
        }
        EXPECT_NEAR(e.speed[i], c.speedAfter, 0.011f);
        EXPECT_EQ(e.bank[i], c.bankAfter);
        const float heading = std::atan2(e.velY[i], e.velX[i]) - std::atan2(c.vy, c.vx);
        EXPECT_NEAR(heading, c.turn * c.frames, 1e-4f);
        EXPECT_NEAR(std::hypot(e.velX[i], e.velY[i]), 10.0f, 1e-3f);
        if (c.frames == 1) {
            EXPECT_NEAR(d, std::hypot(c.px, c.py), 1e-3f);
            EXPECT_FLOAT_EQ(e.worldX[i], x0 + e.speed[i] / 10.0f * e.velX[i]);
            EXPECT_FLOAT_EQ(e.worldY[i], y0 + e.speed[i] / 10.0f * e.velY[i]);
        }
    }
}

// The partner timer: r % 10, the timer, the partner (the search draws only with two or more
// candidates; its fallback draws once more), then the offsets.
TEST_F(EnemyLAirTest, PartnerTimerDrawsInOrder) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t candidates; // of the wanted kind in the wanted band
        bool close;
    };
    const Case cases[] = {
        {"named, close, one candidate", kNamed, 1, true}, {"named, wide, none", kNamed, 0, false},
        {"named, close, three", kNamed, 3, true},         {"enemy, wide, one", kEnemy, 1, false},
        {"enemy, close, none", kEnemy, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->ResetPool();
        const bool enemy = c.kind == kEnemy;
        // The bands: 0..239 and 240..359, filled with plain entries.
        for (int32_t j = 0; j < 360; ++j) {
            Dummy(0.0f, 0.0f);
        }
        const int32_t wanted = enemy ? kNamed : kEnemy;
        const int32_t first = enemy ? 10 : 250;
        for (int32_t n = 0; n < c.candidates; ++n) {
            pool->e.kind[first + 20 * n] = wanted;
        }
        const int32_t i = 400;
        pool->e.kind[i] = c.kind;
        pool->e.lifeTimer[i] = 0;
        const uint32_t seed = targetstest::SeedWhere(
            6, [&](const std::vector<int32_t>& r) { return (r[0] % 10 < 5) == c.close; });
        const std::vector<int32_t> r = Draws(seed, 6);
        const uint64_t drawsBefore = GameRandCount();
        EnemyLKinds::Air::PartnerTimer(*pool, i);
        const auto& e = pool->e;
        EXPECT_EQ(e.lifeTimer[i], 1500 + r[1] % (c.close ? 1500 : 500));
        int next = 2;
        int32_t partner = 0;
        if (c.candidates == 1) {
            partner = first;
        } else if (c.candidates > 1) {
            partner = first + 20 * (r[next++] % c.candidates);
        } else {
            partner = enemy ? r[next] % 240 : 240 + r[next] % 120;
            ++next;
        }
        EXPECT_EQ(e.partner[i], partner);
        const int32_t span = c.close ? 200 : 20000;
        EXPECT_EQ(e.aimOffsetX[i], static_cast<float>(r[next] % span - span / 2));
        EXPECT_EQ(e.aimOffsetY[i], static_cast<float>(r[next + 1] % span - span / 2));
        EXPECT_EQ(GameRandCount() - drawsBefore, static_cast<uint64_t>(next + 2));
    }
}

// An enemy fighter whose random partner falls on a marker takes the next entry, the named fighter.
TEST_F(EnemyLAirTest, AFallbackPartnerOnAMarkerMovesToItsFighter) {
    for (int n = 0; n < 120; ++n) {
        pool->AddEntry(kNamed, 5000.0f, 5000.0f, 0.0f, n, -1, 9999);
    }
    const uint32_t seed =
        targetstest::SeedWhere(3, [](const std::vector<int32_t>& r) { return r[2] % 240 % 2 == 1; });
    const std::vector<int32_t> r = Draws(seed, 3);
    const int32_t k = pool->AddEntry(kEnemy, 6000.0f, 5000.0f, 0.0f, 1, -1, 9999);
    EXPECT_EQ(pool->e.partner[k], r[2] % 240 + 1);
    EXPECT_EQ(pool->e.kind[pool->e.partner[k]], kNamed);
}

// A named fighter lined up on its partner within range starts a run at r % 100 and may fire on each
// frame below 20 with chance 1 in 6, the run ending at -1 (the draw is still made there).
TEST_F(EnemyLAirTest, AFiringRunFiresOnThePinnedDraws) {
    Partner(TaskGroup::Player);
    Partner(TaskGroup::LowShot);
    int32_t target = -1;
    const int32_t f = OnARun(kNamed, 1000.0f, 1500.0f, target);
    auto& e = pool->e;
    const uint32_t seed =
        targetstest::SeedWhere(21, [](const std::vector<int32_t>& r) { return r[0] % 100 == 19; });
    const std::vector<int32_t> r = Draws(seed, 21);
    std::vector<int> expected;
    for (int k = 1; k <= 20; ++k) {
        if (r[k] % 6 == 2) {
            expected.push_back(k);
        }
    }
    std::vector<int> fired;
    for (int k = 1; k <= 20; ++k) {
        const size_t before = air.low.size();
        pool->Update();
        if (air.low.size() > before) {
            fired.push_back(k);
            const LowCall& c = air.low.back();
            EXPECT_EQ(c.type, 100);
            EXPECT_EQ(c.target, target);
            EXPECT_EQ(c.speed, 28.0f);
            EXPECT_EQ(c.depth, e.targetScale[f]);
        }
        EXPECT_EQ(e.fireTimer[f], k < 20 ? 19 - k : 99999) << "frame " << k;
    }
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(expected.empty());
}

// A run starts only while the aim point lies nearer than 2000 px, for a named and an enemy fighter
// alike: lined up on its quarry, it starts at r % 100 and counts the first frame down at once.
TEST_F(EnemyLAirTest, AFiringRunStartsOnlyWithin2000Px) {
    Partner(TaskGroup::Player);
    Partner(TaskGroup::LowShot);
    const struct {
        int32_t kind;
        float distance;
        bool starts;
    } cases[] = {{kNamed, 1999.0f, true}, {kNamed, 2000.0f, false}, {kNamed, 2001.0f, false},
                 {kEnemy, 1999.0f, true}, {kEnemy, 2000.0f, false}, {kEnemy, 2001.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.distance);
        pool->ResetPool();
        int32_t target = -1;
        const int32_t f = OnARun(c.kind, -1000.0f, c.distance, target);
        auto& e = pool->e;
        e.fireTimer[f] = 99999;
        const uint32_t seed =
            targetstest::SeedWhere(1, [](const std::vector<int32_t>& r) { return r[0] % 100 == 50; });
        GameSrand(seed);
        pool->Update();
        EXPECT_EQ(e.fireTimer[f], c.starts ? 49 : 99999);
    }
}

// Below 17 hit points a fighter smokes and loses a point on the frames whose draw % 4 is 2; with the
// arena full the smoke is skipped but the point is still lost. Its scale sinks to 0.5.
TEST_F(EnemyLAirTest, ACrippledFighterBurnsOut) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full arena" : "room");
        pool->ResetPool();
        const int32_t f = Put(kEnemy, 1000.0f, 0.0f);
        auto& e = pool->e;
        e.hp[f] = 16.0f;
        e.scaleX[f] = e.scaleY[f] = 0.52f;
        e.velX[f] = 2.0f;
        e.velY[f] = 2.0f;
        // Each frame's chance is scripted: a seed whose first draw gives the wanted remainder.
        const bool pattern[8] = {true, false, true, true, false, false, true, false};
        const uint32_t hitSeed =
            targetstest::SeedWhere(1, [](const std::vector<int32_t>& r) { return r[0] % 4 == 2; });
        const uint32_t missSeed =
            targetstest::SeedWhere(1, [](const std::vector<int32_t>& r) { return r[0] % 4 != 2; });
        if (full) {
            FillArena();
        }
        int lost = 0;
        for (int k = 0; k < 8 && e.kind[f] == kEnemy; ++k) {
            const int32_t explosions = CountTasksOfGroup(TaskGroup::Explosion);
            const bool hit = pattern[k];
            GameSrand(hit ? hitSeed : missSeed);
            EnemyLKinds::Air::Crippled(*pool, f);
            lost += hit ? 1 : 0;
            EXPECT_EQ(e.hp[f], 16.0f - lost);
            EXPECT_EQ(CountTasksOfGroup(TaskGroup::Explosion) - explosions, hit && !full ? 1 : 0);
            if (hit) {
                EXPECT_FLOAT_EQ(e.velX[f], 2.0f / std::pow(1.02f, static_cast<float>(lost)));
            }
        }
        ASSERT_EQ(lost, 4);
        EXPECT_NEAR(e.scaleX[f], 0.5f, 1e-5f);
        ReleaseFiller();
    }
    // A fighter at 16 burns out on its sixteenth puff.
    pool->ResetPool();
    const int32_t f = Put(kEnemy, 1000.0f, 0.0f);
    pool->e.hp[f] = 16.0f;
    int frames = 0;
    while (pool->e.kind[f] == kEnemy && frames < 1000) {
        EnemyLKinds::Air::Crippled(*pool, f);
        ++frames;
    }
    EXPECT_EQ(pool->e.kind[f], kDeadEntryKind);
    EXPECT_GT(frames, 16);
}

// The marker rides its owner a little larger, or as large for an ace's (variant 3/4, which becomes 5
// once the ace stops hunting); it dies with its owner, or at once when its owner is no entry.
TEST_F(EnemyLAirTest, MarkersRideTheirOwners) {
    auto& e = pool->e;
    const int32_t f = Put(kNamed, 1000.0f, 0.0f);
    const int32_t m = f + 1;
    e.worldX[f] += 37.0f;
    e.scaleX[f] = 0.5f;
    e.scaleY[f] = 0.6f;
    EnemyLKinds::Step(*pool, m);
    EXPECT_EQ(e.worldX[m], e.worldX[f]);
    EXPECT_EQ(e.worldY[m], e.worldY[f]);
    EXPECT_FLOAT_EQ(e.scaleX[m], 0.6f);
    EXPECT_FLOAT_EQ(e.scaleY[m], 0.7f);
    EXPECT_EQ(e.angle[m], 0.0f);

    const int32_t ace = Put(kAceHunting, 0.0f, 0.0f);
    const int32_t am = ace + 1;
    ASSERT_EQ(e.kind[am], kMarker);
    ASSERT_EQ(e.deathMode[am], 4);
    EnemyLKinds::Step(*pool, am);
    EXPECT_EQ(e.scaleX[am], e.scaleX[ace]);
    EXPECT_EQ(e.deathMode[am], 4);
    e.kind[ace] = kAceDogfight;
    EnemyLKinds::Step(*pool, am);
    EXPECT_EQ(e.deathMode[am], 5);
    EXPECT_EQ(e.scaleX[am], e.scaleX[ace]);

    e.kind[f] = kFreeEntryKind;
    EnemyLKinds::Step(*pool, m);
    EXPECT_EQ(e.kind[m], kDeadEntryKind);

    for (int32_t owner : {-1, 650, 100000}) {
        const int32_t lone = Put(kMarker, 0.0f, 0.0f, owner, 0);
        EnemyLKinds::Step(*pool, lone);
        EXPECT_EQ(e.kind[lone], kDeadEntryKind) << owner;
    }
}

// The lead ace alone (no large enemy left) hunts nothing: it is kind 10 after one update with scale
// 1.0, and finishes its arrival as kind 10 at 2 alpha a frame.
TEST_F(EnemyLAirTest, TheLeadAceAloneTurnsToEscort) {
    Partner(TaskGroup::Player);
    const int32_t a = Put(kLeadAdded, 500.0f, 0.0f);
    auto& e = pool->e;
    EXPECT_EQ(e.kind[a], kLeadHunting);
    EXPECT_EQ(e.deathMode[a], 2);
    EXPECT_EQ(e.deathMode[a + 1], 3);
    EXPECT_STREQ(e.callSign[a], "VUVER ZEVIVO");
    EXPECT_EQ(e.partner[a], -1);
    pool->Update();
    EXPECT_EQ(e.kind[a], kLeadEscort);
    EXPECT_EQ(e.scaleX[a], 1.0f);
    EXPECT_EQ(e.firePattern[a], 26);
    EXPECT_EQ(e.alpha[a], 2);
    int frames = 1;
    while (e.alpha[a] != 255 && frames < 400) {
        pool->Update();
        ++frames;
    }
    EXPECT_GE(frames, 126);
    EXPECT_LE(frames, 129);
    EXPECT_EQ(e.lockCount[a], 9999 / 32);
    EXPECT_EQ(e.kind[a], kLeadEscort);
    EXPECT_EQ(e.deathMode[a + 1], 5) << "its marker follows it as a plain one";
}

// An ace with nothing to hunt climbs 0.004 a frame from 0.75 and becomes kind 9 at 1.0 (63 steps).
TEST_F(EnemyLAirTest, AnAceClimbsOutOfTheHunt) {
    const int32_t a = Put(kAceHunting, 500.0f, 0.0f);
    auto& e = pool->e;
    EXPECT_STREQ(e.callSign[a], "VELKA ORMONDE");
    e.alpha[a] = 255;
    e.targetScale[a] = 0.75f;
    e.scaleX[a] = e.scaleY[a] = 0.75f;
    e.lifeTimer[a] = 100000;
    int frames = 0;
    while (e.kind[a] == kAceHunting && frames < 200) {
        EnemyLKinds::Step(*pool, a);
        ++frames;
    }
    EXPECT_EQ(frames, 64) << "63 climb steps, then the change";
    EXPECT_EQ(e.kind[a], kAceDogfight);
    EXPECT_EQ(e.scaleX[a], 1.0f);
    EXPECT_EQ(e.firePattern[a], 21);
    EXPECT_EQ(e.lifeTimer[a], 0);
}

// An ace hunting a large enemy 0.06 above or below it never fires while it closes the height at
// 0.001 a frame, its speed changing by 0.005 a frame; at the same height it fires.
TEST_F(EnemyLAirTest, AnAceFiresOnlyAtItsQuarrysHeight) {
    for (float off : {0.06f, -0.06f}) {
        SCOPED_TRACE(off);
        ShutdownTaskArena();
        InitTaskArena();
        pool = CreateTask<EnemyL>(0.4f);
        Partner(TaskGroup::LowShot);
        EnemyM* quarry = Object(0, 5000.0f + 1500.0f, 5000.0f, 0.6f);
        (void)quarry;
        const int32_t a = Put(kAceHunting, 0.0f, 0.0f);
        auto& e = pool->e;
        ASSERT_EQ(e.partner[a], 0);
        e.alpha[a] = 255;
        e.lifeTimer[a] = 100000;
        e.aimOffsetX[a] = e.aimOffsetY[a] = 0.0f;
        e.scaleX[a] = e.scaleY[a] = 0.6f + off;
        e.velX[a] = e.maxSpeed[a];
        e.velY[a] = 0.0f;
        e.angle[a] = -kHalfPi; // lined up on the quarry
        const float speed0 = e.maxSpeed[a];
        for (int k = 1; k <= 10; ++k) {
            EnemyLKinds::Step(*pool, a);
            ASSERT_EQ(e.fireTimer[a], 99999) << "frame " << k;
            EXPECT_NEAR(e.scaleX[a], 0.6f + off - (off > 0 ? 0.001f : -0.001f) * k, 1e-5f);
            EXPECT_NEAR(e.maxSpeed[a], speed0 - (off > 0 ? 0.005f : -0.005f) * k, 1e-4f);
        }
        e.scaleX[a] = e.scaleY[a] = 0.6f;
        e.angle[a] = -kHalfPi;
        EnemyLKinds::Step(*pool, a);
        EXPECT_LE(e.fireTimer[a], 100) << "a run starts at the quarry's height";
    }
}

// The lead ace after the hunt: at the boss core while there is one (a run slows it by 0.02 a frame),
// else escorting the ship's point (camera + 32), never firing.
TEST_F(EnemyLAirTest, TheLeadAceAttacksTheCoreOrEscorts) {
    Partner(TaskGroup::Player);
    for (bool core : {true, false}) {
        SCOPED_TRACE(core ? "attack" : "escort");
        pool->ResetPool();
        for (int32_t n = CountTasksOfGroup(TaskGroup::Boss); n > 0; --n) {
            ReleaseTask(FindTaskByGroup(TaskGroup::Boss, 0));
        }
        if (core) {
            TaskEx* other = Partner(TaskGroup::Boss);
            other->kind = 10012;
            other->worldX = cameraX - 1500.0f;
            TaskEx* c = Partner(TaskGroup::Boss);
            c->kind = 10011;
            c->worldX = cameraX + 1500.0f;
            c->worldY = cameraY;
        }
        const int32_t a = Put(kLeadAdded, 0.0f, 0.0f);
        auto& e = pool->e;
        e.kind[a] = kLeadEscort;
        e.alpha[a] = 255;
        e.scaleX[a] = e.scaleY[a] = e.targetScale[a] = 1.0f;
        e.lifeTimer[a] = 100000;
        e.aimOffsetX[a] = e.aimOffsetY[a] = 0.0f;
        e.velX[a] = e.maxSpeed[a];
        e.velY[a] = 0.0f;
        e.angle[a] = -kHalfPi;
        const float x0 = e.worldX[a];
        const float speed0 = e.speed[a];
        EnemyLKinds::Step(*pool, a);
        if (core) {
            EXPECT_LE(e.fireTimer[a], 100);
            EXPECT_NEAR(e.speed[a], speed0 - 0.02f, 1e-4f) << "at top speed: the run slows it";
            EXPECT_GT(e.worldX[a], x0);
            for (int k = 0; k < 5; ++k) {
                e.angle[a] = -kHalfPi;
                EnemyLKinds::Step(*pool, a);
            }
            EXPECT_LT(e.speed[a], speed0);
        } else {
            EXPECT_EQ(e.fireTimer[a], 99999);
            for (int k = 0; k < 50; ++k) {
                // Each step is the pursuit of the point by the ship, nothing more.
                auto copy = std::make_unique<EnemyLKinds::Table>(pool->e);
                EnemyLKinds::Air::Pursue(*copy, a, cameraX + 32.0f, cameraY + 32.0f);
                EnemyLKinds::Step(*pool, a);
                ASSERT_EQ(e.worldX[a], copy->worldX[a]) << k;
                ASSERT_EQ(e.worldY[a], copy->worldY[a]) << k;
                EXPECT_EQ(e.fireTimer[a], 99999);
            }
        }
    }
}

// The smoking fighter: seed 1 gives model 2 and hp 0.013445 after six draws; off screen it does
// nothing; on screen the chance and the discarded draw are made with or without the smoke pool, the
// puff's own values (angle, y, x, type) only with it.
TEST_F(EnemyLAirTest, SmokingFighters) {
    GameSrand(1);
    const uint64_t before = GameRandCount();
    const int32_t s = Put(kSmoking, 0.0f, 0.0f);
    auto& e = pool->e;
    EXPECT_EQ(GameRandCount() - before, 6u);
    EXPECT_EQ(e.deathMode[s], 2);
    EXPECT_EQ(e.frame[s], 232);
    EXPECT_EQ(e.maxHp[s], 50.0f);
    EXPECT_NEAR(e.hp[s], 0.013445f, 1e-7f);
    EXPECT_EQ(e.state[s], 63);
    EXPECT_EQ(e.hitLayer[s], 75);
    EXPECT_EQ(pool->callSignNext(), 1);

    // Off screen: no draw, no frame step.
    e.spriteX[s] = fieldRight + 129.0f;
    const int32_t frame = e.frame[s];
    const uint64_t off = GameRandCount();
    for (int k = 0; k < 20; ++k) {
        EnemyLKinds::Step(*pool, s);
    }
    EXPECT_EQ(GameRandCount(), off);
    EXPECT_EQ(e.frame[s], frame);

    e.spriteX[s] = 400.0f;
    e.spriteY[s] = 300.0f;
    const uint32_t seed =
        targetstest::SeedWhere(6, [](const std::vector<int32_t>& r) { return r[0] % 20 == 3; });
    const std::vector<int32_t> r = Draws(seed, 6);
    const uint64_t without = GameRandCount();
    EnemyLKinds::Step(*pool, s);
    EXPECT_EQ(GameRandCount() - without, 2u) << "chance and discarded draw only";

    Efect4* smoke = CreateTask<Efect4>(0.5f);
    GameSrand(seed);
    const uint64_t with = GameRandCount();
    EnemyLKinds::Step(*pool, s);
    EXPECT_EQ(GameRandCount() - with, 7u) << "six here, one for the puff's own frame";
    ASSERT_EQ(smoke->LiveEntryCount(), 1);
    const int32_t type = 11 + r[5] % 2;
    EXPECT_EQ(smoke->e.kind[0], type);
    EXPECT_FLOAT_EQ(smoke->e.worldX[0], e.worldX[s] - 16.0f + static_cast<float>(r[4] % 32) * 1.2f);
    EXPECT_FLOAT_EQ(smoke->e.worldY[0], e.worldY[s] - 16.0f + static_cast<float>(r[3] % 32) * 1.2f);
    EXPECT_FLOAT_EQ(smoke->e.angle[0], static_cast<float>((r[2] % 314) / 100));
}

} // namespace

} // namespace EnemyLAirTest_file
