// The main weapons into the shot pool, weapon energy, the bomb and its gauge.
#include <cmath>

#include "ShipFixture.h"
#include "core/Random.h"

namespace shiptest {
namespace PlayerWeaponsTest_file {
namespace {

// Degrees to radians in float, matching how the expected angles are built.
constexpr float kDeg = 0.0174532924f;

// Each test gets the partner tasks plus a pool task in the MyShot2 group that receives the ship's
// shots, recorded in partners.shots.
class PlayerWeaponsTest : public ShipTest {
  protected:
    void SetUp() override {
        ShipTest::SetUp();
        Partners();
        CreateTask<PoolStandIn>(0.68f, TaskGroup::MyShot2);
    }
    // A fresh ship already holds the default gun 77, so only other weapons are applied through
    // ApplyEquipment(0, weapon).
    Player* Flying(int32_t weapon) {
        Player* p = Ship();
        p->state = PlayerState::Flying;
        p->scale = 1.0f;
        if (weapon != 77) {
            p->ApplyEquipment(0, weapon);
        }
        return p;
    }
    // One frame of free flight with the main weapon held and the cooldown ready.
    void Fire(Player* p) {
        keyBits = KeyBit::MainWeapon;
        p->fireCooldown = 1000;
        p->Update();
    }
};

// Gives the shots, shot type, sound and energy for one volley per weapon. Guns 77 and 5 cost
// nothing. Every other weapon pays its volley cost plus 0.05, the per-frame drain that the par
// test shows doubling.
TEST_F(PlayerWeaponsTest, EachWeaponFiresItsShotsAndPaysItsEnergy) {
    struct Case {
        int32_t weapon;
        size_t shots;
        int32_t type;
        int sound;
        float energyAfter;
    };
    const Case cases[] = {
        {77, 1, 0, 2, 256.0f},
        {5, 2, 0, 2, 256.0f},
        {0, 1, 1, 55, 256.0f - 1.0f - 0.05f},
        {1, 1, 10, 56, 256.0f - 0.1f - 0.05f},
        {2, 4, 4, 43, 256.0f - 0.2f - 0.05f},
        {3, 5, 5, 32, 256.0f - 1.0f - 0.05f},
        {4, 1, 6, 82, 256.0f - 2.0f - 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        partners.shots.clear();
        h.Audio().ClearCalls();
        Player* p = Flying(c.weapon);
        Fire(p);
        ASSERT_EQ(partners.shots.size(), c.shots);
        for (const auto& s : partners.shots) {
            EXPECT_EQ(s.type, c.type);
            EXPECT_EQ(s.target, 0);
            EXPECT_EQ(s.variant, 0);
        }
        EXPECT_EQ(Played(c.sound), 1);
        EXPECT_NEAR(p->energy, c.energyAfter, 1e-4f);
        EXPECT_EQ(p->fireCooldown, 0u);
        DeleteTask(p);
    }
}

TEST_F(PlayerWeaponsTest, FiringIntervalsInFrames) {
    struct Case {
        int32_t weapon;
        int shotsIn30Frames;
    };
    // Cooldown +16 a frame: 65 and 80 every 5th frame, 85 every 6th, 500 every 32nd, 1 every frame.
    const Case cases[] = {{77, 6}, {0, 6}, {2, 5 * 4}, {4, 0}, {1, 30}};
    // The cooldown starts at 0, so the first shot waits for the count to reach the interval. For
    // 77, 16 × 5 = 80 ≥ 65 at frame 5, then every 5th frame, giving 6 shots. For weapon 2, 16 × 6
    // = 96 ≥ 85, giving 5 volleys of 4.
    for (const Case& c : cases) {
        partners.shots.clear();
        Player* p = Flying(c.weapon);
        p->fireCooldown = 0;
        keyBits = KeyBit::MainWeapon;
        for (int i = 0; i < 30; ++i) {
            p->Update();
        }
        EXPECT_EQ(static_cast<int>(partners.shots.size()), c.shotsIn30Frames) << c.weapon;
        DeleteTask(p);
    }
}

TEST_F(PlayerWeaponsTest, ShotGeometryAndTheRandomDirectionsInOrder) {
    // Every expected angle below subtracts viewAngle 0.5.
    viewAngle = 0.5f;
    forwardSpeed = 2.0f;
    // Default gun: one draw after the flame flicker's 41, D = 86 + 18467 mod 10.
    Player* p = Flying(77);
    GameSrand(1);
    Fire(p);
    ASSERT_EQ(partners.shots.size(), 1u);
    // The second draw 18467 makes D = 86 + 7 = 93°, and the shot starts 8 px back along that angle
    // from the camera.
    const float a = 93.0f * kDeg - 0.5f;
    EXPECT_FLOAT_EQ(partners.shots[0].angle, a);
    EXPECT_FLOAT_EQ(partners.shots[0].speed, -26.0f);
    EXPECT_FLOAT_EQ(partners.shots[0].x, cameraX - 8.0f * std::cos(a));
    EXPECT_FLOAT_EQ(partners.shots[0].y, cameraY - 8.0f * std::sin(a));
    DeleteTask(p);

    // 5WAY: the first straight ahead 16 px out, then four fresh draws in their order.
    partners.shots.clear();
    p = Flying(3);
    GameSrand(1); // 41 the flicker, then 18467, 6334, 26500, 19169
    Fire(p);
    ASSERT_EQ(partners.shots.size(), 5u);
    const float d[5] = {90.0f, 90.0f + 17.0f, 135.0f + 34.0f, 40.0f, 89.0f - 45.0f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(partners.shots[i].angle, d[i] * kDeg - 0.5f) << i;
    }
    EXPECT_FLOAT_EQ(partners.shots[0].x, cameraX - 16.0f * std::cos(90.0f * kDeg - 0.5f));
    // Only the first 5WAY shot is pushed 16 px out; the rest start on the camera point.
    EXPECT_FLOAT_EQ(partners.shots[1].x, cameraX);
    DeleteTask(p);

    // SMART GUN: one draw for both shots; the right one first, both moved 8 px sideways.
    partners.shots.clear();
    p = Flying(5);
    GameSrand(1);
    Fire(p);
    ASSERT_EQ(partners.shots.size(), 2u);
    // The same seed gives the same single draw, so both smart-gun shots reuse angle a, shifted
    // ±1.57075 rad sideways, with the + side first.
    EXPECT_FLOAT_EQ(partners.shots[0].angle, partners.shots[1].angle);
    EXPECT_FLOAT_EQ(partners.shots[0].x, cameraX - 8.0f * std::cos(a + 1.57075f));
    EXPECT_FLOAT_EQ(partners.shots[1].x, cameraX - 8.0f * std::cos(a - 1.57075f));
    EXPECT_EQ(GameRandCount() > 0, true);
    DeleteTask(p);

    // TAIL SHOT: behind, behind turned both ways, ahead; from the camera itself.
    partners.shots.clear();
    p = Flying(2);
    Fire(p);
    ASSERT_EQ(partners.shots.size(), 4u);
    // No reseed precedes this volley, yet the angles are exact: the tail shot's four directions do
    // not use the generator.
    const float tail[4] = {270.0f * kDeg, 270.0f * kDeg + 0.75f, 270.0f * kDeg - 0.75f, 90.0f * kDeg};
    const float speeds[4] = {-26.0f, -22.0f, -22.0f, -26.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(partners.shots[i].angle, tail[i] - 0.5f);
        EXPECT_FLOAT_EQ(partners.shots[i].speed, speeds[i]);
        EXPECT_FLOAT_EQ(partners.shots[i].x, cameraX);
    }
    DeleteTask(p);

    // LASER: its speed is the energy, 267 px out.
    partners.shots.clear();
    // The laser's shot speed is its remaining energy, 100, and it starts 267 px along 90° minus
    // the view angle.
    p = Flying(1);
    p->energy = 100.0f;
    Fire(p);
    ASSERT_EQ(partners.shots.size(), 1u);
    EXPECT_FLOAT_EQ(partners.shots[0].speed, 100.0f);
    EXPECT_FLOAT_EQ(partners.shots[0].y, cameraY - 267.0f * std::sin(90.0f * kDeg - 0.5f));
}

// Without the shot pool, each weapon still consumes its draws: one for the default and smart guns
// and four for 5WAY. The default gun's sound is not played, while the smart gun and 5WAY still
// play theirs.
TEST_F(PlayerWeaponsTest, WithoutAShotPoolTheDrawsAndSoundsStillHappen) {
    DeleteTask(FindTaskByGroup(TaskGroup::MyShot2, 0));
    struct Case {
        int32_t weapon;
        uint64_t draws;
        int sound, played;
    };
    const Case cases[] = {{77, 1, 2, 0}, {5, 1, 2, 1}, {3, 4, 32, 1}};
    for (const Case& c : cases) {
        h.Audio().ClearCalls();
        Player* p = Flying(c.weapon);
        const uint64_t before = GameRandCount();
        Fire(p);
        EXPECT_EQ(GameRandCount() - before, c.draws + 1) << c.weapon; // + the flame flicker
        EXPECT_EQ(Played(c.sound), c.played) << c.weapon;
        DeleteTask(p);
    }
}

// At sceneFrame equal to the par 4824, the idle drain is 0.1, twice 0.05. At twice the par, the
// shot cost 1.0 and the drain are both tripled, to 3.0 and 0.15. Setting loadout[9] to -1 stops
// both.
TEST_F(PlayerWeaponsTest, TheDrainDoublesAtTheParAndEternalStopsIt) {
    Player* p = Flying(0);
    keyBits = 0;
    sceneFrame = 4824;
    p->Update();
    EXPECT_FLOAT_EQ(p->energy, 256.0f - 0.1f);
    sceneFrame = 2 * 4824;
    Fire(p);
    EXPECT_NEAR(p->energy, 256.0f - 0.1f - 3.0f - 0.15f, 1e-4f);
    p->loadout[9] = -1;
    const float e = p->energy;
    Fire(p);
    EXPECT_FLOAT_EQ(p->energy, e);
}

// Energy 0.5 is below weapon 0's shot cost, so the word is cleared and energy refilled to 256 with
// sound 27. The ship falls back to the smart gun (5, interval 80, icon 0) if owned, else the
// default 77 (65, icon 10).
TEST_F(PlayerWeaponsTest, AWeaponRunningDryFallsBackToTheGunOwned) {
    struct Case {
        int32_t smartGun;
        int32_t weapon;
        uint32_t interval;
        int32_t icon;
    };
    for (const Case c : {Case{-1, 5, 80, 0}, Case{0, 77, 65, 10}}) {
        h.Audio().ClearCalls();
        Player* p = Flying(0);
        p->loadout[5] = c.smartGun;
        p->energy = 0.5f;
        Fire(p);
        EXPECT_EQ(p->loadout[0], 0);
        EXPECT_EQ(p->mainWeapon, c.weapon);
        EXPECT_EQ(p->fireInterval, c.interval);
        EXPECT_EQ(Controller()->weaponIcon, c.icon);
        EXPECT_FLOAT_EQ(p->energy, 256.0f);
        EXPECT_EQ(Played(27), 1);
        DeleteTask(p);
    }
    // ETERNAL on: a weapon already dry is still lost.
    Player* p = Flying(4);
    p->loadout[9] = -1;
    p->energy = 0.0f;
    keyBits = 0;
    p->Update();
    EXPECT_EQ(p->loadout[4], 0);
    EXPECT_EQ(p->mainWeapon, 77);
}

// Here hp is the bomb gauge: 130 of 192 at level 2. The bomb hits each enemy pool in creation
// order with a 224 px circle centred on the view anchor. EnemyShot2 gets zero damage, and the
// gauge and level drop to 0.
TEST_F(PlayerWeaponsTest, TheBombHitsThePoolsInItsCircleAndEmptiesTheGauge) {
    for (int32_t group : {TaskGroup::EnemyL, TaskGroup::EnemyH, TaskGroup::EnemyShot2, TaskGroup::EnemyX}) {
        CreateTask<PoolStandIn>(0.5f, group);
    }
    Player* p = Flying(77);
    p->hp = 130.0f;
    p->maxHp = 192.0f;
    p->bombLevel = 2;
    keyBits = KeyBit::SubWeapon;
    p->Update();
    ASSERT_EQ(partners.circles.size(), 4u);
    const char* order[4] = {"EnemyL", "EnemyH", "EnemyShot2", "EnemyX"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(partners.circles[i].pool, order[i]);
        EXPECT_FLOAT_EQ(partners.circles[i].x, viewAnchorX);
        EXPECT_FLOAT_EQ(partners.circles[i].y, viewAnchorY);
        EXPECT_FLOAT_EQ(partners.circles[i].radius, 224.0f);
        EXPECT_FLOAT_EQ(partners.circles[i].damage, i == 2 ? 0.0f : 64.0f);
    }
    EXPECT_FLOAT_EQ(p->hp, 0.0f);
    EXPECT_EQ(p->bombLevel, 0);
    EXPECT_EQ(p->bombKeyLatch, 1);
    EXPECT_EQ(Played(34), 1);
    // Held on: no charge, no buzz.
    for (int i = 0; i < 5; ++i) {
        p->Update();
    }
    EXPECT_FLOAT_EQ(p->hp, 0.0f);
    EXPECT_EQ(Played(25), 0);
    // Released: it charges; pressed again too early: a buzz every frame.
    keyBits = 0;
    p->Update();
    EXPECT_EQ(p->bombKeyLatch, -1);
    EXPECT_FLOAT_EQ(p->hp, 0.2f);
    keyBits = KeyBit::SubWeapon;
    p->Update();
    p->Update();
    EXPECT_EQ(Played(25), 2);
    EXPECT_EQ(partners.circles.size(), 4u);
}

// Levels 1, 2 (above) and 4 give radii of 160, 224 and 352, so the radius grows by 64 a level.
TEST_F(PlayerWeaponsTest, BombRadiusByLevel) {
    CreateTask<PoolStandIn>(0.5f, TaskGroup::EnemyL);
    for (int32_t level : {1, 4}) {
        partners.circles.clear();
        Player* p = Flying(77);
        p->hp = 64.0f;
        p->bombLevel = level;
        keyBits = KeyBit::SubWeapon;
        p->Update();
        ASSERT_EQ(partners.circles.size(), 1u);
        EXPECT_FLOAT_EQ(partners.circles[0].radius, level == 1 ? 160.0f : 352.0f);
        DeleteTask(p);
    }
}

// The gauge gains 0.2 a frame, and each level's full mark is 64 times the level. Landing exactly
// on a mark plays 16, while overshooting is clamped to the mark and plays 26. A new level also
// raises a banner as message kind 7.
TEST_F(PlayerWeaponsTest, TheGaugeClimbsThroughItsLevels) {
    struct Case {
        float hp, maxHp;
        int32_t level, levelAfter;
        float hpAfter;
        int sound;
        const char* banner;
    };
    const Case cases[] = {
        {63.8f, 64.0f, 0, 1, 64.0f, 16, "LV1 COMPLETION"},    // exactly full
        {63.9f, 64.0f, 0, 1, 64.0f, 26, "LV1 COMPLETION"},    // overshoots
        {100.0f, 192.0f, 0, 1, 100.2f, 16, "LV1 COMPLETION"}, // passed 64 on the way
        {128.0f, 192.0f, 1, 2, 128.2f, 16, "LV2 COMPLETION"},
        {192.0f, 256.0f, 2, 3, 192.2f, 16, "LV3 COMPLETION"},
        {255.9f, 256.0f, 3, 4, 256.0f, 26, "LV4 COMPLETION"},
        {50.0f, 64.0f, 0, 0, 50.2f, 0, nullptr},
        // Short of the full mark with its level already reached: full, never over it.
        {63.9f, 64.0f, 1, 1, 64.0f, 0, nullptr},
        {127.9f, 128.0f, 2, 2, 128.0f, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        h.Audio().ClearCalls();
        // Old banners are removed so Texts() holds only this case's banner.
        while (FindTaskByGroup(TaskGroup::Message, 0) != nullptr) {
            DeleteTask(FindTaskByGroup(TaskGroup::Message, 0));
        }
        Player* p = Flying(77);
        p->hp = c.hp;
        p->maxHp = c.maxHp;
        p->bombLevel = c.level;
        keyBits = 0;
        p->Update();
        EXPECT_EQ(p->bombLevel, c.levelAfter);
        EXPECT_NEAR(p->hp, c.hpAfter, 1e-4f);
        if (c.banner != nullptr) {
            EXPECT_EQ(Played(c.sound), 1);
            ASSERT_EQ(Texts().size(), 1u);
            EXPECT_EQ(Texts()[0], c.banner);
            const TaskEx* m = FindTaskByGroup(TaskGroup::Message, 0);
            EXPECT_EQ(m->kind, 7);
        } else {
            EXPECT_TRUE(Texts().empty());
        }
        DeleteTask(p);
    }
}

} // namespace
} // namespace PlayerWeaponsTest_file
} // namespace shiptest

