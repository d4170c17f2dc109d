// The units' shot pool: adding by type, the pool limit, the five updates before a tracer's first
// test, dead and immune targets, the fade, the wrap, the large enemies' boxes, the homing missile's
// settling, trace and end, the homing turn and the draw.
#include "shots/LowShot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/RecordedSounds.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/pool/EnemyPoolFixture.h"
#include "harness/DigestCoverage.h"
#include "platform/HeadlessAudio.h"
#include "platform/Platform.h"

namespace LowShotTest_file {

namespace {

class LowShotTest : public enemy_test::EnemyPoolTest {
  protected:
    void SetUp() override {
        EnemyPoolTest::SetUp();
        stageId = 8;
        ASSERT_TRUE(sounds.Install("lowshot", {3, 14}));
        low = CreateTask<LowShot>(LowShot::kPriority);
        ASSERT_NE(low, nullptr);
    }
    void TearDown() override {
        sounds.Uninstall();
        EnemyPoolTest::TearDown();
    }
    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const auto& c : audio.CallsNamed("PlayEffect")) {
            ids.push_back(c.id);
        }
        return ids;
    }
    // An EnemyL pool with one plain entry at world (x, y) (its box projected), `hp` hit points.
    EnemyL* PoolWithEntry(float x, float y, float hp) {
        EnemyL* pool = CreateTask<EnemyL>(0.40f);
        const int32_t j = pool->AddEntry(999, x, y, 0.0f, 1, -1, 0);
        EXPECT_EQ(j, 0);
        pool->e.hp[j] = pool->e.maxHp[j] = hp;
        pool->e.lockCount[j] = 1;
        return pool;
    }
    // A large enemy with one box centred on screen point (bx, by).
    EnemyM* Object(int32_t kind, int32_t serial, float bx, float by, float priority = 0.3f) {
        EnemyM* m = CreateTask<EnemyM>(priority);
        m->kind = kind;
        m->serial = serial;
        m->hitHalfW = m->hitHalfH = 16.0f;
        m->boxCount = 1;
        m->boxX[0] = bx;
        m->boxY[0] = by;
        m->hp = m->maxHp = 1000.0f;
        m->scale = 1.0f;
        m->state = 2;
        return m;
    }
    static int32_t Explosions() { return CountTasksOfGroup(TaskGroup::Explosion); }
    void UpdateN(int n) {
        for (int k = 0; k < n; ++k) {
            low->Update();
        }
    }

    LowShot* low = nullptr;
    audiotest::RecordedSounds sounds;
    platform::HeadlessAudio& audio = sounds.audio;
};

TEST_F(LowShotTest, DigestCoversEveryField) {
    ExpectDigestCoversFields(*low);
}

// Each type's sheet, cell, damage, hit size and timer; one draw per add (seed 1 draws 41 first).
TEST_F(LowShotTest, AddSetsUpEachType) {
    struct Case {
        int32_t type, difficulty, variant;
        float scale;
        int32_t slot;
        float cell[4];
        float damage, halfW, halfH;
        int32_t life, armed;
    };
    const Case cases[] = {
        {100, 2, 0, 0.5f, 1, {0, 0, 8, 24}, 8.0f, 1.0f, 5.0f, 91, 1},
        {101, 2, 0, 1.0f, 1, {8, 0, 16, 24}, 8.0f, 2.0f, 10.0f, 91, 1},
        {102, 29, 0, 1.0f, 1, {0, 0, 8, 24}, 12.0f, 2.0f, 10.0f, 91, 1},
        {102, 2, 0, 1.0f, 1, {0, 0, 8, 24}, 12.0f, 2.0f, 10.0f, 91, 1},
        {102, 28, 0, 2.0f, 1, {0, 0, 8, 24}, 26.0f, 4.0f, 20.0f, 91, 1},
        {24, 2, 0, 0.3f, 26, {480, 448, 512, 512}, 32.0f, 4.0f, 8.0f, 41, -1},
        {24, 2, 1, 0.3f, 26, {448, 448, 480, 512}, 32.0f, 4.0f, 8.0f, 41, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " difficulty " << c.difficulty);
        difficulty = c.difficulty;
        GameSrand(1);
        const uint64_t before = GameRandCount();
        const float angle = 0.5f;
        low->AddShot(c.type, 5100.0f, 5000.0f, 10.0f, 3, angle, c.scale, 0.8f, c.variant);
        EXPECT_EQ(GameRandCount() - before, 1u);
        const int32_t i = low->usedCount() - 1;
        EXPECT_EQ(low->e.shotType[i], c.type);
        EXPECT_EQ(low->e.textureSlot[i], c.slot);
        EXPECT_EQ(low->e.srcLeft[i], c.cell[0]);
        EXPECT_EQ(low->e.srcTop[i], c.cell[1]);
        EXPECT_EQ(low->e.srcRight[i], c.cell[2]);
        EXPECT_EQ(low->e.srcBottom[i], c.cell[3]);
        EXPECT_EQ(low->e.damage[i], c.damage);
        EXPECT_FLOAT_EQ(low->e.hitHalfW[i], c.halfW);
        EXPECT_FLOAT_EQ(low->e.hitHalfH[i], c.halfH);
        EXPECT_EQ(low->e.lifeTimer[i], c.life);
        EXPECT_EQ(low->e.armed[i], c.armed);
        EXPECT_EQ(low->e.shotState[i], LowShotState::New);
        EXPECT_FLOAT_EQ(low->e.velX[i], std::cos(angle) * 10.0f);
        EXPECT_FLOAT_EQ(low->e.velY[i], std::sin(angle) * 10.0f);
        EXPECT_FLOAT_EQ(low->e.drawAngle[i], c.type == 24 ? angle : angle - 1.5707963705062866f);
        EXPECT_EQ(low->e.depth[i], 0.8f);
        // Drawn in the frame it was added: the plain projection, no depth or scale factor.
        EXPECT_FLOAT_EQ(low->e.screenX[i], viewAnchorX + 100.0f);
        EXPECT_FLOAT_EQ(low->e.screenY[i], viewAnchorY);
    }
}

TEST_F(LowShotTest, TheFiveHundredAndFirstShotIsDropped) {
    for (int k = 0; k < LowShot::kEntries; ++k) {
        low->AddShot(100, 5000.0f + k, 5000.0f, 1.0f, 0, 0.0f, 1.0f, 1.0f, 0);
    }
    EXPECT_EQ(low->usedCount(), 500);
    EXPECT_EQ(low->LiveEntryCount(), 500);
    const LowShot::Entries before = low->e;
    const uint64_t draws = GameRandCount();
    low->AddShot(101, 1.0f, 2.0f, 3.0f, 4, 0.5f, 1.0f, 1.0f, 0);
    EXPECT_EQ(GameRandCount(), draws) << "no draw for a dropped shot";
    EXPECT_EQ(low->usedCount(), 500);
    EXPECT_EQ(std::memcmp(&before, &low->e, sizeof before), 0);
    // A freed entry is taken again, the lowest first.
    low->FreeEntry(7);
    low->AddShot(101, 1.0f, 2.0f, 3.0f, 4, 0.5f, 1.0f, 1.0f, 0);
    EXPECT_EQ(low->e.shotType[7], 101);
}

// A tracer fired from inside its target's box: no test in its first five updates, a hit on the
// sixth; the target loses 8 hit points and the shot is gone.
TEST_F(LowShotTest, ATracerFirstTestsOnItsSixthUpdate) {
    EnemyL* pool = PoolWithEntry(5000.0f, 5000.0f, 50.0f);
    low->AddShot(100, 5000.0f, 5000.0f, 0.0f, 0, 0.0f, 1.0f, 1.0f, 0);
    for (int k = 1; k <= 5; ++k) {
        low->Update();
        EXPECT_EQ(low->e.shotType[0], 100) << "update " << k;
        EXPECT_EQ(pool->e.hp[0], 50.0f) << "update " << k;
        EXPECT_EQ(low->e.spawnCount[0], k);
    }
    EXPECT_EQ(low->e.shotState[0], LowShotState::Flying);
    low->Update();
    EXPECT_EQ(low->e.shotType[0], LowShotType::Free);
    EXPECT_EQ(pool->e.hp[0], 42.0f);
    EXPECT_EQ(low->usedCount(), 0);
}

// What a tracer meets at its target: a hit, an immune entry that stops it unhurt, a dead entry it
// passes through, a target index that names no entry of the pool.
TEST_F(LowShotTest, TracerTargets) {
    struct Case {
        const char* what;
        int32_t type, target;
        float hp;
        int32_t subState, kind;
        bool stopped;
        float hpAfter;
    };
    const Case cases[] = {
        {"hit", 100, 0, 50.0f, -1, 999, true, 42.0f},
        {"hostile hit", 101, 0, 50.0f, -1, 999, true, 42.0f},
        {"immune hit points", 100, 0, 9999.0f, -1, 999, true, 9999.0f},
        {"immune state", 101, 0, 50.0f, 62, 999, true, 50.0f},
        {"dead entry", 100, 0, 50.0f, -1, 99989, false, 50.0f},
        {"other entry", 100, 1, 50.0f, -1, 999, false, 50.0f},
        {"index past the pool", 100, 650, 50.0f, -1, 999, false, 50.0f},
        {"negative index", 101, -1, 50.0f, -1, 999, false, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShutdownTaskArena();
        InitTaskArena();
        low = CreateTask<LowShot>(LowShot::kPriority);
        EnemyL* pool = PoolWithEntry(5000.0f, 5000.0f, c.hp);
        pool->e.subState[0] = c.subState;
        pool->e.kind[0] = c.kind;
        low->AddShot(c.type, 5000.0f, 5000.0f, 0.0f, c.target, 0.0f, 1.0f, 1.0f, 0);
        UpdateN(6);
        EXPECT_EQ(low->e.shotType[0] == LowShotType::Free, c.stopped);
        EXPECT_EQ(pool->e.hp[0], c.hpAfter);
    }
}

// Past a dead target the tracer flies its timer out (91 with seed 1) and fades by 8 a frame for 32
// frames; it is freed on the 123rd update.
TEST_F(LowShotTest, ATracerPastADeadTargetFadesOut) {
    EnemyL* pool = PoolWithEntry(5000.0f, 5000.0f, 50.0f);
    pool->e.kind[0] = 99989;
    GameSrand(1);
    low->AddShot(100, 5000.0f, 5000.0f, 2.0f, 0, 0.0f, 1.0f, 1.0f, 0);
    ASSERT_EQ(low->e.lifeTimer[0], 91);
    UpdateN(91);
    EXPECT_EQ(low->e.alpha[0], 255);
    EXPECT_FLOAT_EQ(low->e.worldX[0], 5000.0f + 2.0f * 91);
    low->Update();
    EXPECT_EQ(low->e.alpha[0], 247);
    UpdateN(30);
    EXPECT_EQ(low->e.alpha[0], 7);
    EXPECT_EQ(low->e.shotType[0], 100);
    low->Update();
    EXPECT_EQ(low->e.shotType[0], LowShotType::Free);
    EXPECT_EQ(low->e.alpha[0], 0);
}

// A shot more than half a world away from the camera moves by one world; far off the screen it
// stays in flight. The ship's own task is never looked at.
TEST_F(LowShotTest, ShotsWrapAndLiveOffScreen) {
    TaskEx* ship = Partner(TaskGroup::Player);
    ship->hp = 100.0f;
    ship->state = 2;
    ship->worldX = cameraX;
    ship->worldY = cameraY;
    low->AddShot(100, 5000.0f + 4100.0f, 5000.0f - 4200.0f, 0.0f, 5, 0.0f, 1.0f, 1.0f, 0);
    low->AddShot(101, 5000.0f, 5000.0f, 0.0f, 5, 0.0f, 1.0f, 1.0f, 0);
    EXPECT_FLOAT_EQ(low->e.worldX[0], 9100.0f - 8192.0f) << "wrapped when added";
    low->e.worldX[0] = 9100.0f;
    UpdateN(8);
    EXPECT_FLOAT_EQ(low->e.worldX[0], 9100.0f - 8192.0f);
    EXPECT_FLOAT_EQ(low->e.worldY[0], 800.0f + 8192.0f);
    EXPECT_EQ(low->e.shotType[0], 100);
    EXPECT_EQ(low->e.shotType[1], 101);
    EXPECT_EQ(ship->hp, 100.0f);
    EXPECT_EQ(ship->state, 2);
}

// The fan's test against the n-th large enemy: a damaging hit leaves a spark, an immune object
// sounds 14 and leaves none; either way the shot is gone. An ordinal with no object, or a
// negative one, is a miss.
TEST_F(LowShotTest, FanShotsAgainstTheLargeEnemies) {
    struct Case {
        const char* what;
        int32_t target;
        float maxHp;
        bool stopped;
        int32_t sparks;
        std::vector<int> sounds;
        float hpAfter;
    };
    const Case cases[] = {
        {"damage", 1, 1000.0f, true, 1, {}, 988.0f},
        {"immune", 1, 99999.0f, true, 0, {14}, 1000.0f},
        {"no such ordinal", 2, 1000.0f, false, 0, {}, 1000.0f},
        {"negative ordinal", -1, 1000.0f, false, 0, {}, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShutdownTaskArena();
        InitTaskArena();
        audio.ClearCalls();
        low = CreateTask<LowShot>(LowShot::kPriority);
        Efect2* sparks = CreateTask<Efect2>(0.6f);
        Object(0, 1, 0.0f, 0.0f);                                    // ordinal 0: far from the shot
        EnemyM* m = Object(0, 2, viewAnchorX + 100.0f, viewAnchorY); // ordinal 1
        m->maxHp = c.maxHp;
        low->AddShot(102, 5100.0f, 5000.0f, 0.0f, c.target, 0.0f, 1.0f, 1.0f, 0);
        const uint32_t tests = hitTestCount;
        UpdateN(6);
        EXPECT_EQ(low->e.shotType[0] == LowShotType::Free, c.stopped);
        EXPECT_EQ(sparks->LiveEntryCount(), c.sparks);
        EXPECT_EQ(Played(), c.sounds);
        EXPECT_EQ(m->hp, c.hpAfter);
        if (c.target == 1) {
            EXPECT_EQ(hitTestCount - tests, 2u) << "one by the pool, one by the object's own test";
        }
    }
}

// From its first update on, a fan shot's screen distance is scaled by its scale and a missile's by
// its depth.
TEST_F(LowShotTest, DistanceFactorsFromTheFirstUpdate) {
    low->AddShot(102, 5100.0f, 5000.0f, 0.0f, 9, 0.0f, 0.5f, 1.0f, 0);
    low->AddShot(24, 5000.0f, 5200.0f, 0.0f, 12345, 0.0f, 0.3f, 0.5f, 0);
    low->AddShot(100, 4900.0f, 5000.0f, 0.0f, 9, 0.0f, 0.5f, 0.5f, 0);
    EXPECT_FLOAT_EQ(low->e.screenX[0], viewAnchorX + 100.0f);
    EXPECT_FLOAT_EQ(low->e.screenY[1], viewAnchorY + 200.0f);
    low->Update();
    EXPECT_FLOAT_EQ(low->e.screenX[0], viewAnchorX + 50.0f);
    EXPECT_NEAR(low->e.screenY[1], viewAnchorY + 100.0f, 0.01f);
    EXPECT_FLOAT_EQ(low->e.screenX[2], viewAnchorX - 100.0f);
}

// The missile's trace on its way to a target straight ahead: it settles to a quarter of the
// target's scale (then it is armed), its depth climbs toward the target's, it speeds up by 0.025 a
// frame, and every frame on the screen draws the homing chance, the self-destruct chance and the
// exhaust chance, in that order.
TEST_F(LowShotTest, AMissileTraceToATargetStraightAhead) {
    Efect1* exhaust = CreateTask<Efect1>(0.5f);
    EnemyM* target = Object(0, 77, -5000.0f, -5000.0f);
    target->boxCount = 0; // nothing to hit
    target->worldX = 8000.0f;
    target->worldY = 5000.0f;
    const int kUpdates = 120;
    // The draws of the trace, in order: the add's timer, then per update the homing chance, the
    // self-destruct chance and the exhaust chance; an exhaust puff draws its frame.
    size_t next = 1;
    int puffs = 0;
    const auto schedule = [&](const std::vector<int32_t>& r) {
        next = 1;
        puffs = 0;
        for (int k = 0; k < kUpdates; ++k) {
            ++next; // homing
            if (r[next++] % 2000 == 777) {
                return false; // a self-destruct: not this trace
            }
            if (r[next++] % 2 == 1) {
                ++puffs;
                ++next;
            }
        }
        return true;
    };
    const uint32_t seed = enemy_test::SeedWhere(schedule, 1 + 4 * kUpdates);
    const std::vector<int32_t> r = Draws(seed, 1 + 4 * kUpdates);
    ASSERT_TRUE(schedule(r));
    const uint64_t drawsBefore = GameRandCount();
    low->AddShot(24, 4700.0f, 5000.0f, 4.0f, 77, 0.0f, 0.3f, 0.8f, 0);
    EXPECT_EQ(low->e.lifeTimer[0], r[0] % 100);
    int armedAt = -1;
    float x = 4700.0f;
    float speed = 4.0f;
    for (int k = 1; k <= kUpdates; ++k) {
        low->Update();
        speed += 0.025f;
        x += speed;
        ASSERT_EQ(low->e.shotState[0], LowShotState::Flying) << "update " << k;
        if (armedAt < 0 && low->e.armed[0] == 1) {
            armedAt = k;
            EXPECT_EQ(low->e.scale[0], 0.25f) << "exactly a quarter once armed";
        }
        if (armedAt < 0) {
            EXPECT_NEAR(low->e.scale[0], 0.3f - 0.001f * k, 1e-5f) << "update " << k;
        }
        EXPECT_NEAR(low->e.depth[0], 0.8f + 0.001f * k, 1e-5f) << "update " << k;
        EXPECT_NEAR(low->e.speed[0], speed, 1e-3f);
        EXPECT_NEAR(low->e.worldX[0], x, 0.05f) << "update " << k;
        EXPECT_FLOAT_EQ(low->e.worldY[0], 5000.0f);
        EXPECT_NEAR(low->e.screenX[0], viewAnchorX + (low->e.worldX[0] - cameraX) * low->e.depth[0], 1e-2f);
        EXPECT_FLOAT_EQ(low->e.drawAngle[0], 1.5707963705062866f);
    }
    EXPECT_GE(armedAt, 40);
    EXPECT_LE(armedAt, 42);
    EXPECT_EQ(exhaust->LiveEntryCount(), puffs) << "one exhaust puff for each odd third draw";
    EXPECT_EQ(GameRandCount() - drawsBefore, next);
}

// The missile is not tested until armed; an armed one strikes the first box overlapping it, hurts
// with 32 (a kind-0 target takes 2), sounds 3 and leaves an explosion just above its target; the
// kinds and states that are passed over take nothing.
TEST_F(LowShotTest, MissileStrikesOnlyWhenArmed) {
    struct Case {
        const char* what;
        int32_t kind, state, armed;
        float hpAfter;
        bool struck;
    };
    const Case cases[] = {
        {"armed", 3, 2, 1, 968.0f, true},
        {"armed, the fleet", 0, 2, 1, 998.0f, true},
        {"not armed", 3, 2, -1, 1000.0f, false},
        {"passed over kind", 205, 2, 1, 1000.0f, false},
        {"passed over state", 3, 43, 1, 1000.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShutdownTaskArena();
        InitTaskArena();
        audio.ClearCalls();
        low = CreateTask<LowShot>(LowShot::kPriority);
        EnemyM* m = Object(c.kind, 50, viewAnchorX + 100.0f, viewAnchorY, 0.3f);
        m->worldX = 5100.0f;
        m->worldY = 5000.0f;
        m->scale = 1.2f;
        m->state = c.state;
        low->AddShot(24, 5100.0f, 5000.0f, 0.0f, 50, 0.0f, 0.3f, 1.0f, 0);
        low->e.armed[0] = c.armed;
        low->Update();
        EXPECT_EQ(m->hp, c.hpAfter);
        EXPECT_EQ(low->e.shotState[0] == LowShotState::Spent, c.struck);
        EXPECT_EQ(Played(), c.struck ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_EQ(Explosions(), c.struck ? 1 : 0);
        if (c.struck) {
            EXPECT_FLOAT_EQ(FindTaskByGroup(TaskGroup::Explosion, 0)->priority, 0.301f);
            EXPECT_FLOAT_EQ(low->e.worldX[0], 5100.0f) << "a struck missile does not move";
            low->Update();
            EXPECT_EQ(low->e.shotType[0], LowShotType::Free) << "freed at the next update";
        }
    }
}

// A rotating target struck by a missile turns toward the struck half.
TEST_F(LowShotTest, AMissileSetsTheRotatingTargetsModeWord) {
    for (int32_t box : {0, 3}) {
        ShutdownTaskArena();
        InitTaskArena();
        low = CreateTask<LowShot>(LowShot::kPriority);
        EnemyM* m = Object(200, 60, -1000.0f, -1000.0f);
        m->boxCount = 4;
        for (int32_t b = 0; b < 4; ++b) {
            m->boxX[b] = m->boxY[b] = -1000.0f;
        }
        m->boxX[box] = viewAnchorX;
        m->boxY[box] = viewAnchorY;
        m->modeWord = -1;
        low->AddShot(24, 5000.0f, 5000.0f, 0.0f, 60, 0.0f, 0.3f, 1.0f, 0);
        low->e.armed[0] = 1;
        low->Update();
        EXPECT_EQ(m->modeWord, box < 2 ? 503 : 502);
    }
}

// More boxes claimed than an object holds: only its own 50 are read (the words past them belong to
// other fields and would strike here).
TEST_F(LowShotTest, AMissileReadsNoMoreBoxesThanTheObjectHolds) {
    EnemyM* m = Object(3, 70, -1000.0f, -1000.0f);
    m->boxCount = 60;
    for (int32_t b = 0; b < EnemyM::kMaxBoxes; ++b) {
        m->boxX[b] = -1000.0f;
        m->boxY[b] = -1000.0f;
        m->boxWorldX[b] = -1000.0f;
    }
    m->boxY[0] = viewAnchorX;      // would be read as the x of box 50
    m->boxWorldX[0] = viewAnchorY; // and this as its y
    low->AddShot(24, 5000.0f, 5000.0f, 0.0f, 70, 0.0f, 0.3f, 1.0f, 0);
    low->e.armed[0] = 1;
    const uint32_t tests = hitTestCount;
    low->Update();
    EXPECT_EQ(m->hp, 1000.0f);
    EXPECT_EQ(hitTestCount - tests, 1u + EnemyM::kMaxBoxes);
}

// A missile fired at speed 0 gathers speed without a division by zero.
TEST_F(LowShotTest, AMissileAtSpeedZeroStaysANumber) {
    low->AddShot(24, 5000.0f, 5000.0f, 0.0f, 4242, 0.0f, 0.3f, 1.0f, 0);
    low->Update();
    EXPECT_FALSE(std::isnan(low->e.velX[0]));
    EXPECT_FALSE(std::isnan(low->e.velY[0]));
    EXPECT_FALSE(std::isnan(low->e.worldX[0]));
    EXPECT_FLOAT_EQ(low->e.speed[0], 0.025f);
}

// A missile whose target is gone flies straight for its timer and then ends: with a sound and an
// explosion only when it is within 64 px of the play field.
TEST_F(LowShotTest, AMissileWithoutTargetEndsWhenItsTimerRunsOut) {
    struct Case {
        const char* what;
        float x;
        bool seen;
    };
    for (const Case& c : {Case{"on screen", 5100.0f, true}, Case{"far off", 5000.0f + 600.0f, false}}) {
        SCOPED_TRACE(c.what);
        ShutdownTaskArena();
        InitTaskArena();
        audio.ClearCalls();
        low = CreateTask<LowShot>(LowShot::kPriority);
        const uint32_t seed = enemy_test::SeedWhere(
            [](const std::vector<int32_t>& r) {
                if (r[0] % 100 != 3) {
                    return false;
                }
                for (size_t k = 1; k < r.size(); ++k) {
                    if (r[k] % 2000 == 777) {
                        return false;
                    }
                }
                return true;
            },
            16);
        GameSrand(seed);
        low->AddShot(24, c.x, 5000.0f, 0.0f, 999, 0.0f, 0.3f, 1.0f, 0);
        ASSERT_EQ(low->e.lifeTimer[0], 3);
        UpdateN(3);
        EXPECT_EQ(low->e.shotState[0], LowShotState::Flying);
        low->Update();
        EXPECT_EQ(low->e.shotState[0], LowShotState::Spent);
        EXPECT_EQ(Played(), c.seen ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_EQ(Explosions(), c.seen ? 1 : 0);
        if (c.seen) {
            EXPECT_FLOAT_EQ(FindTaskByGroup(TaskGroup::Explosion, 0)->priority, LowShot::kPriority + 0.001f);
        }
        low->Update();
        EXPECT_EQ(low->LiveEntryCount(), 0);
    }
}

// The homing turn: straight at the target it takes the desired velocity; otherwise it turns 0.01
// toward the side with the larger dot product (the positive side on a tie), by the plain world
// difference even across the wrap seam.
TEST_F(LowShotTest, SteerHomingTurnsByOneStep) {
    const float c = std::cos(0.01f);
    const float s = std::sin(0.01f);
    struct Case {
        const char* what;
        float tx, ty;
        float vx, vy; // expected velocity
    };
    const Case cases[] = {
        {"straight ahead", 6000.0f, 5000.0f, 5.0f, 0.0f},
        {"half a step off", 6000.0f, 5000.0f + 1000.0f * std::tan(0.004f), 5.0f * std::cos(0.004f),
         5.0f * std::sin(0.004f)},
        {"to the positive side", 5000.0f, 6000.0f, 5.0f * c, 5.0f * s},
        {"to the negative side", 5000.0f, 4000.0f, 5.0f * c, -5.0f * s},
        {"straight behind: a tie", 4000.0f, 5000.0f, 5.0f * c, 5.0f * s},
        {"on the missile: a tie", 5000.0f, 5000.0f, 5.0f * c, 5.0f * s},
        {"across the seam, the long way", 5000.0f - 8000.0f, 4990.0f, 5.0f * c, -5.0f * s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        low->AddShot(24, 5000.0f, 5000.0f, 5.0f, 0, 0.0f, 0.3f, 1.0f, 0);
        const int32_t i = low->usedCount() - 1;
        low->SteerHoming(i, k.tx, k.ty);
        EXPECT_NEAR(low->e.velX[i], k.vx, 1e-4f);
        EXPECT_NEAR(low->e.velY[i], k.vy, 1e-4f);
        EXPECT_FLOAT_EQ(low->e.worldX[i], 5000.0f + low->e.velX[i]);
        EXPECT_FLOAT_EQ(low->e.worldY[i], 5000.0f + low->e.velY[i]);
    }
}

// Only new and flying shots within 32 px of the field are drawn; a shot of scale 0 is not.
TEST_F(LowShotTest, WhatIsDrawn) {
    struct Case {
        const char* what;
        float x, scale;
        int32_t state;
        int drawn;
    };
    const Case cases[] = {
        {"new", 5100.0f, 1.0f, LowShotState::New, 1},
        {"flying", 5100.0f, 1.0f, LowShotState::Flying, 1},
        {"spent", 5100.0f, 1.0f, LowShotState::Spent, 0},
        {"just inside the margin", 5000.0f - viewAnchorX - 31.0f, 1.0f, LowShotState::Flying, 1},
        {"on the margin", 5000.0f - viewAnchorX - 32.0f, 1.0f, LowShotState::Flying, 0},
        {"scale 0", 5100.0f, 0.0f, LowShotState::Flying, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        low->FreeEntry(0);
        low->AddShot(100, c.x, 5000.0f, 0.0f, 0, 0.0f, c.scale, 1.0f, 0);
        low->e.shotState[0] = c.state;
        const int32_t before = drawCount;
        low->Draw(nullptr);
        EXPECT_EQ(drawCount - before, c.drawn);
    }
}

} // namespace

} // namespace LowShotTest_file
