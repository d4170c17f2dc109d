// The boss's arms against a fake boss: the turn logic, the boss's attack, the tips' fire and
// releases, the freeze without a boss, the end of the frame without a ship, and the death order.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "enemies/x/EnemyXFixture.h"

namespace EnemyXArmTest_file {

namespace {

using xtest::EnemyXTest;

class EnemyXArmTest : public EnemyXTest {
  protected:
    void SetUp() override {
        EnemyXTest::SetUp();
        boss = FakeBoss();
        ship = Ship();
    }
    // One arm of arm number 0 (36 entries from index 0).
    void Arm() { Put(EnemyX::kArmRoot, 0.0f, -300.0f, 10013, 0); }
    // Everything but the listed entries goes (the slots keep their values).
    void KeepOnly(std::initializer_list<int32_t> keep) {
        for (int32_t i = 35; i >= 0; --i) {
            if (std::find(keep.begin(), keep.end(), i) == keep.end()) {
                pool->RemoveEntry(EntryIndex(i));
            }
        }
    }
    // The direction from the root's pivot to the ship, as the root computes it.
    float RootAim() const {
        const float b = boss->angle + 0.785375f;
        const float px = boss->worldX - std::cos(b) * 116.0f;
        const float py = boss->worldY - std::sin(b) * 116.0f;
        float a = std::atan2(cameraY - py, cameraX - px) + 3.1415f;
        if (a > 6.283f) {
            a -= 6.283f;
        }
        return a;
    }
    Boss* boss = nullptr;
    Player* ship = nullptr;
};

TEST_F(EnemyXArmTest, TheRootsTurnLogic) {
    Arm();
    KeepOnly({0});
    const float aim = RootAim();
    ASSERT_GT(aim, 4.0f); // the ship lies below the pivot: the cases below depend on it
    struct Case {
        const char* what;
        int32_t mode;
        float angle, turn;
        int32_t timer;
        int32_t modeAfter;  // -1: decided by the first draw
        float turnChange;   // in swing steps
        int32_t timerAfter; // -1: the first draw's % 1000, -2: the second's
        int draws;
    } cases[] = {
        {"tracking, beyond pi, aim above: grows", 1111, 3.5f, 0.0f, 5, 1111, 1.0f, -1, 1},
        {"tracking, beyond pi, aim behind: shrinks", 1111, 5.0f, 0.0f, 5, 1111, -1.0f, -1, 1},
        {"tracking, below pi, aim more than pi ahead: shrinks", 1111, 1.0f, 0.0f, 5, 1111, -1.0f, -1, 1},
        {"tracking, below pi, aim within pi ahead: grows", 1111, 2.0f, 0.0f, 5, 1111, 1.0f, -1, 1},
        {"tracking at the upper limit turns down", 1111, 3.5f, 0.785f, 5, 3333, 0.0f, -1, 1},
        {"tracking at the lower limit turns up", 1111, 1.0f, -0.785f, 5, 2222, 0.0f, -1, 1},
        {"on target: a random swing", 1111, -100.0f, 0.0f, 5, -1, 0.0f, -2, 3},
        {"swinging up", 2222, 1.0f, 0.1f, 5, 2222, 1.0f, 4, 0},
        {"swinging up at the limit", 2222, 1.0f, 0.785f, 5, 3333, 0.0f, 4, 0},
        {"swinging down, timer out", 3333, 1.0f, 0.1f, 0, 1111, -1.0f, -1000, 0},
        {"swinging down at the limit", 3333, 1.0f, -0.785f, 5, 2222, 0.0f, 4, 0},
        {"the boss's attack holds", 4444, 1.0f, 0.3f, 5, 4444, 0.0f, 5, 0},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> d = Draws(99, 4);
        boss->moveMode = c.mode == 4444 ? 8 : 2;
        pool->e.kind[0] = EnemyX::kArmRoot;
        pool->usedCount() = 1;
        pool->e.subState[0] = c.mode;
        pool->e.angle[0] = c.angle == -100.0f ? aim : c.angle;
        pool->e.turn[0] = c.turn;
        pool->e.swingStep[0] = 0.002f;
        pool->e.swingTimer[0] = c.timer;
        const uint64_t before = GameRandCount();
        pool->Update();
        EXPECT_EQ(GameRandCount() - before, static_cast<uint64_t>(c.draws)) << c.what;
        const int32_t modeAfter = c.modeAfter == -1 ? (d[0] % 10 >= 5 ? 3333 : 2222) : c.modeAfter;
        EXPECT_EQ(pool->e.subState[0], modeAfter) << c.what;
        EXPECT_NEAR(pool->e.turn[0], c.turn + 0.002f * c.turnChange, 1e-6f) << c.what;
        const int32_t timerAfter = c.timerAfter == -1      ? d[0] % 1000
                                   : c.timerAfter == -2    ? d[1] % 1000
                                   : c.timerAfter == -1000 ? -1
                                                           : c.timerAfter;
        EXPECT_EQ(pool->e.swingTimer[0], timerAfter) << c.what;
        if (c.draws == 3) {
            EXPECT_FLOAT_EQ(pool->e.swingStep[0], xtest::SwingStepOf(d[2])) << c.what;
        }
        // The root hangs on the pivot in its direction.
        float a = pool->e.turn[0] + boss->angle + 0.785375f;
        EXPECT_NEAR(pool->e.angle[0], a, 1e-5f) << c.what;
    }
}

TEST_F(EnemyXArmTest, TheBossAttackPutsTheWholeArmIntoItsMode) {
    Arm();
    boss->moveMode = 8;
    const uint64_t before = GameRandCount();
    pool->Update();
    for (int32_t i = 0; i < 36; ++i) {
        EXPECT_EQ(pool->e.subState[i], EnemyX::kBossAttack) << i;
    }
    EXPECT_EQ(GameRandCount(), before); // nothing turns or fires in the attack
    boss->moveMode = 2;
    pool->Update();
    EXPECT_EQ(pool->e.subState[0], EnemyX::kTracking);
    EXPECT_EQ(pool->e.subState[18], EnemyX::kTracking); // the joint follows its parent back
}

TEST_F(EnemyXArmTest, ASegmentFourTipReleasesItsPursuerAndItsBeam) {
    Arm();
    boss->moveMode = 8;
    const int32_t tip = 9; // on segment 4 of the first half, NORMAL: 120
    ASSERT_EQ(pool->e.fireTimer[tip], 120);
    auto releasesOf = [&](int32_t kind) {
        int n = 0;
        for (const auto& c : xtest::Named("enemym")) {
            n += c.b == tip && c.kind == kind ? 1 : 0;
        }
        return n;
    };
    for (int n = 1; n <= 69; ++n) {
        pool->Update();
    }
    EXPECT_EQ(releasesOf(101), 0);
    const int32_t serial = objectSerial + 0;
    pool->Update();
    ASSERT_EQ(releasesOf(101), 1);
    for (const auto& c : xtest::Named("enemym")) {
        if (c.b == tip) {
            EXPECT_FLOAT_EQ(c.speed, 0.68f); // the priority
            EXPECT_FLOAT_EQ(c.scale, 0.5f);
            EXPECT_FLOAT_EQ(c.x, pool->e.worldX[tip]);
            EXPECT_FLOAT_EQ(c.angle, pool->e.angle[tip]);
            EXPECT_GE(c.a, serial);
        }
    }
    for (int n = 71; n <= 120; ++n) {
        pool->Update();
    }
    EXPECT_EQ(releasesOf(102), 0);
    pool->Update();
    EXPECT_EQ(releasesOf(102), 1);
    EXPECT_EQ(pool->e.fireTimer[tip], 10000);
    // Out of the attack, a spent timer returns to its reload value.
    boss->moveMode = 2;
    pool->Update();
    EXPECT_EQ(pool->e.fireTimer[tip], 120);
}

TEST_F(EnemyXArmTest, TheLastReleaseWaitsForRoomInTheArena) {
    Arm();
    boss->moveMode = 8;
    xtest::enemyMRoom = 0;
    const int32_t serial = objectSerial;
    for (int n = 1; n <= 70; ++n) {
        pool->Update();
    }
    EXPECT_TRUE(xtest::Named("enemym").empty());
    EXPECT_EQ(objectSerial, serial); // no object, no serial taken
}

TEST_F(EnemyXArmTest, TipsFireByTheirDifficultysChance) {
    struct Case {
        int32_t difficulty;
        int32_t modulo; // of the deciding draw
        int deciding;   // its place among the draws
    } cases[] = {{2, 150, 0}, {29, 1000, 1}, {28, 100, 1}};
    for (const Case& c : cases) {
        pool->usedCount() = 0;
        for (int32_t i = 0; i < EnemyX::kEntries; ++i) {
            pool->e.kind[i] = kFreeEntryKind;
        }
        difficulty = c.difficulty;
        Arm();
        KeepOnly({2, 3});       // segment 2 and its first tip
        pool->e.alpha[0] = 255; // the removed root's slot still lends its values
        Partner(TaskGroup::EnemyShot2);
        const uint32_t hit = xtest::SeedWhere(
            c.deciding + 3, [&](const std::vector<int32_t>& r) { return r[c.deciding] % c.modulo == 77; });
        const std::vector<int32_t> d = Draws(hit, c.deciding + 3);
        xtest::calls.clear();
        const uint64_t before = GameRandCount();
        pool->Update();
        EXPECT_EQ(GameRandCount() - before, static_cast<uint64_t>(c.deciding + 3)) << c.difficulty;
        const auto shots = xtest::Named("shot");
        ASSERT_EQ(shots.size(), 1u) << c.difficulty;
        const float x = pool->e.worldX[3], y = pool->e.worldY[3];
        const float spread = static_cast<float>(d[c.deciding + 1] % 11 - 5) * 3.1415927f / 180.0f;
        EXPECT_EQ(shots[0].kind, 31);
        EXPECT_NEAR(shots[0].angle, std::atan2(cameraY - y, cameraX - x) + spread, 1e-5f) << c.difficulty;
        EXPECT_FLOAT_EQ(shots[0].speed, static_cast<float>(d[c.deciding + 2] % 2000) / 1000.0f + 2.0f);
        EXPECT_EQ(shots[0].b, -2);
        // Not fully opaque: no draw at all.
        pool->e.alpha[0] = 254;
        const uint64_t quiet = GameRandCount();
        pool->Update();
        EXPECT_EQ(GameRandCount(), quiet) << c.difficulty;
    }
}

TEST_F(EnemyXArmTest, WithoutItsBossTheArmStaysFrozen) {
    boss->kind = 10012;
    Arm();
    const int32_t later = Put(17, 0.0f, 0.0f, 1);
    const float x = pool->e.worldX[0];
    const float a = pool->e.angle[0];
    pool->e.state[later] = 3;
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[0], x);
    EXPECT_FLOAT_EQ(pool->e.angle[0], a);
    EXPECT_EQ(pool->e.animTick[0], 0);
    EXPECT_EQ(pool->e.state[later], 2); // the rest of the pool still ran
}

TEST_F(EnemyXArmTest, WithBossesButNoShipTheFrameEndsAtTheRoot) {
    const int32_t before = Put(17, 0.0f, 0.0f, 1);
    Arm();
    const int32_t after = Put(17, 0.0f, 0.0f, 1);
    DeleteTask(ship);
    pool->e.state[before] = 3;
    pool->e.state[after] = 3;
    pool->Update();
    EXPECT_EQ(pool->e.state[before], 2);
    EXPECT_EQ(pool->e.state[after], 3); // not reached this frame
    // With no group-7 task at all the search does not run, and the frame goes on.
    DeleteTask(boss);
    pool->Update();
    EXPECT_EQ(pool->e.state[after], 2);
}

TEST_F(EnemyXArmTest, TheArmDiesFromTheRootOutward) {
    struct Case {
        int32_t phase;
        size_t items;
    } cases[] = {{13, 16}, {11, 8}};
    for (const Case& c : cases) {
        pool->usedCount() = 0;
        for (int32_t i = 0; i < EnemyX::kEntries; ++i) {
            pool->e.kind[i] = kFreeEntryKind;
        }
        xtest::calls.clear();
        gamePhase = c.phase;
        boss->hp = 5000.0f;
        Partner(TaskGroup::Item);
        Arm();
        pool->Update();
        boss->hp = -1.0f;
        int32_t gone[36];
        for (int32_t i = 0; i < 36; ++i) {
            gone[i] = 0;
        }
        const int explosionsBefore = ExplosionCount();
        for (int32_t n = 1; n <= 90; ++n) {
            pool->Update();
            for (int32_t i = 0; i < 36; ++i) {
                if (gone[i] == 0 && pool->e.kind[i] == kFreeEntryKind) {
                    gone[i] = n;
                }
            }
        }
        EXPECT_EQ(gone[0], 1);
        const int32_t inner[7] = {1, 2, 5, 8, 11, 14, 17};
        const int32_t outer[7] = {19, 20, 23, 26, 29, 32, 35};
        for (int32_t s = 1; s <= 7; ++s) {
            EXPECT_EQ(gone[inner[s - 1]], 5 * s + 1) << "first half " << s;
            EXPECT_EQ(gone[outer[s - 1]], 6 * s + 41) << "second half " << s;
        }
        EXPECT_EQ(gone[18], 41);
        // The tips go with a small explosion as soon as their segment dies.
        EXPECT_EQ(gone[3], 1);
        EXPECT_EQ(gone[33], 1);
        EXPECT_EQ(pool->usedCount(), 0);
        EXPECT_EQ(xtest::Named("item").size(), c.items) << c.phase;
        for (const auto& item : xtest::Named("item")) {
            EXPECT_EQ(item.a, 100);
        }
        EXPECT_EQ(escortKillCount, 0);
        EXPECT_GE(ExplosionCount() - explosionsBefore, 20);
    }
}

TEST_F(EnemyXArmTest, ParentsOutsideThePoolCountAsNotFound) {
    Arm();
    KeepOnly({1, 3});
    for (int32_t owner : {-1, 3000, 99999}) {
        pool->e.ownerId[1] = owner;
        pool->e.ownerId[3] = owner;
        const float x1 = pool->e.worldX[1], x3 = pool->e.worldX[3];
        pool->Update();
        EXPECT_EQ(pool->e.kind[1], EnemyX::kArmSegment) << owner;
        EXPECT_FLOAT_EQ(pool->e.worldX[1], x1) << owner;
        EXPECT_FLOAT_EQ(pool->e.worldX[3], x3) << owner;
    }
}

} // namespace

} // namespace EnemyXArmTest_file
