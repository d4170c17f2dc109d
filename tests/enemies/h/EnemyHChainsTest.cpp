/*
 * Tests the chains that one head entry of the H pool builds. Creation lays the head, its body
 * links, a tail and, for two of the three kinds, a waypoint in consecutive slots. The first tests
 * check that order, each link's values, how many random draws creation takes and how a short pool
 * cuts the chain. Later tests drive Update frame by frame to follow several behaviours: a head
 * riding an entry of the other pool, death waves running down the chain, tail bursts, waypoint
 * wandering, the third chain stretching, and links stopping missiles. Each case resets the pool
 * first, and many set difficulty or a seed, because creation and update take draws in a fixed
 * order.
 */
#include "enemies/h/EnemyHChains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/h/EnemyHFixture.h"
#include "bosses/Boss.h"
#include "enemies/l/EnemyL.h"
#include "shots/MyShot2.h"

namespace EnemyHChainsTest_file {

namespace {

using namespace enemyh_test;

class EnemyHChainsTest : public EnemyHTestBase {
  public:
    // The ridden entry of the other pool, placed by hand where its own kind would stand.
    EnemyL* Riders(int32_t index, float dx, float dy) {
        auto* riders = CreateTask<EnemyL>(0.6f);
        riders->e.kind[index] = 410;
        riders->e.state[index] = 2;
        riders->e.hp[index] = 50.0f;
        riders->e.worldX[index] = cameraX + dx;
        riders->e.worldY[index] = cameraY + dy;
        riders->e.scaleX[index] = riders->e.scaleY[index] = 1.0f;
        // usedCount has to cover the hand-placed slot, index + 1, for the pool to reach that
        // entry.
        riders->usedCount() = index + 1;
        return riders;
    }
    int32_t CountOf(int32_t kind) const { return pool->CountKind(kind); }
};

TEST_F(EnemyHChainsTest, EachHeadMakesItsWholeChainInOrder) {
    // Each row gives the kinds laid out after the head, the link count, the first link's speed,
    // the per-link step, the tail's speed and the draws creation takes. The tail sits one step
    // past the last link: the first chain's tenth link gets 0.01 + 9 × 0.005 = 0.055, then the
    // tail 0.06; the third chain's fiftieth gets 0.005 + 49 × 0.0001 = 0.0099, then 0.01.
    const struct {
        int32_t head, body, tail, waypoint, links;
        float firstRate, step, tailRate;
        uint64_t draws;
    } chains[] = {{21, 22, 23, 9000, 10, 0.01f, 0.005f, 0.06f, 23},
                  {33, 34, 35, 9001, 6, 0.01f, 0.005f, 0.04f, 15},
                  {37, 38, 39, 0, 50, 0.005f, 0.0001f, 0.01f, 1}};
    for (const auto& c : chains) {
        SCOPED_TRACE(c.head);
        // Without the reset, the kind counts below would add up across rows.
        pool->ResetPool();
        // Creation then takes these same values in order, which the head-21 checks match by index.
        const std::vector<int32_t> r = Draws(13, static_cast<int>(c.draws));
        const uint64_t before = GameRandCount();
        const int32_t h = Put(c.head, 300, 0, 0);
        EXPECT_EQ(GameRandCount() - before, c.draws);
        EXPECT_EQ(CountOf(c.body), c.links);
        EXPECT_EQ(CountOf(c.tail), 1);
        // Slots run head, links, tail, then the waypoint if there is one: a head at h with ten
        // links and a waypoint leaves usedCount at h + 13.
        EXPECT_EQ(pool->usedCount(), h + 1 + c.links + 1 + (c.waypoint != 0 ? 1 : 0));
        float rate = c.firstRate;
        for (int32_t k = 1; k <= c.links; ++k) {
            SCOPED_TRACE(k);
            const int32_t b = h + k;
            ASSERT_EQ(pool->e.kind[b], c.body);
            EXPECT_EQ(pool->e.ownerId[b], b - 1) << "names the previous link";
            EXPECT_NEAR(pool->e.speed[b], rate, 1e-6);
            rate += c.step;
        }
        const int32_t t = h + c.links + 1;
        EXPECT_EQ(pool->e.kind[t], c.tail);
        EXPECT_NEAR(pool->e.speed[t], c.tailRate, 1e-5);
        EXPECT_EQ(pool->e.worldX[t], pool->e.worldX[t - 1]) << "the tail sits on its parent";
        if (c.waypoint != 0) {
            EXPECT_EQ(pool->e.kind[t + 1], c.waypoint);
            EXPECT_EQ(pool->e.ownerId[t + 1], h);
        }
        // In the first chain the head and each link take two draws (cycle % 20, fire timer % 150)
        // and the tail takes one. So the tenth link uses r[20] and r[21] and the tail r[22], the
        // 23 draws counted above.
        if (c.head == 21) {
            EXPECT_EQ(pool->e.cycle[h], r[0] % 20);
            EXPECT_EQ(pool->e.fireTimer[h], r[1] % 150);
            EXPECT_EQ(pool->e.cycle[h + 10], r[20] % 20);
            EXPECT_EQ(pool->e.fireTimer[h + 10], r[21] % 150);
            EXPECT_EQ(pool->e.cycle[t], r[22] % 20);
            // Scale grows from the head toward the tail: link k of n gets 1 - (n + 1 - k) / 80, so
            // the first of ten is 1 - 10/80 = 0.875 with radius 16 × 0.875 = 14, and the last is 1
            // - 1/80.
            EXPECT_FLOAT_EQ(pool->e.scaleX[h + 1], 1.0f - 10.0f / 80.0f);
            EXPECT_FLOAT_EQ(pool->e.scaleX[h + 10], 1.0f - 1.0f / 80.0f);
            EXPECT_FLOAT_EQ(pool->e.radius[h + 1], 16.0f * 0.875f);
        }
    }
}

TEST_F(EnemyHChainsTest, SecondChainsWeakPointIsTheBodyMadeWithThreeToCome) {
    // Codes 29, 2 and 28 give the weak point 4, 8 and 12 hp; code 5 leaves it at the 9999 every
    // other link carries.
    const struct {
        int32_t difficulty;
        float hp;
    } cases[] = {{29, 4.0f}, {2, 8.0f}, {28, 12.0f}, {5, 9999.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        pool->ResetPool();
        difficulty = c.difficulty;
        const int32_t h = Put(33, 300, 0, 0);
        for (int32_t k = 1; k <= 6; ++k) {
            // Only the fourth of six links is weak: lock count 9876, green 0 and an 8 px half box
            // instead of 12 before scaling. For it s = 1 - 3/80 = 0.9625, so the half box is 7.7.
            const bool weak = k == 4;
            EXPECT_EQ(pool->e.hp[h + k], weak ? c.hp : 9999.0f) << k;
            EXPECT_EQ(pool->e.lockCount[h + k], weak ? 9876 : -1) << k;
            EXPECT_EQ(pool->e.colorG[h + k], weak ? 0 : 255) << k;
            const float s = 1.0f - static_cast<float>(7 - k) / 80.0f;
            EXPECT_FLOAT_EQ(pool->e.hitHalfW[h + k], (weak ? 8.0f : 12.0f) * s) << k;
            EXPECT_EQ(pool->e.cycle[h + k], 12) << k;
        }
    }
}

// The links of the second and third chains stop the lock-on missiles sent at them while they are
// immune, and the weak point once its locks are used up; a missile clear of the chain, or one sent
// at the other pool, flies on.
TEST_F(EnemyHChainsTest, ImmuneLinksAndASpentWeakPointStopTheMissilesSentAtThem) {
    struct Case {
        const char* what;
        int32_t head, body;
        bool weakPoint;
        int32_t locks; // the weak point's lock count
        int32_t type;
        float dy; // the missile's offset from the link's box
        bool stopped;
    };
    const Case cases[] = {
        {"an immune link of the second chain", 33, 34, false, 0, ShotType::MissileH, 0.0f, true},
        {"the weak point with locks left", 33, 34, true, 9876, ShotType::MissileH, 0.0f, false},
        {"the weak point with its locks used up", 33, 34, true, -1, ShotType::MissileH, 0.0f, true},
        {"clear of the chain", 33, 34, false, 0, ShotType::MissileH, 150.0f, false},
        {"a missile sent at the other pool", 33, 34, false, 0, ShotType::MissileL, 0.0f, false},
        {"a link of the third chain", 37, 38, false, 0, ShotType::MissileH, 0.0f, true},
    };
    auto* shots = CreateTask<MyShot2>(0.68f);
    ASSERT_NE(shots, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->ResetPool();
        Put(c.head, 300, 0, 0);
        // This update also sets boxX and boxY, which the missile is placed on below.
        pool->Update(); // the links find their places
        int32_t link = -1;
        // Each slot that fails the match sets link back to -1, so the loop stops at the first
        // match and a miss leaves link negative.
        for (int32_t i = 0; i < pool->usedCount() && link < 0; ++i) {
            const bool weak = pool->e.hp[i] != EnemyH::kImmuneHp;
            link = pool->e.kind[i] == c.body && weak == c.weakPoint ? i : -1;
        }
        ASSERT_GE(link, 0);
        if (c.weakPoint) {
            // Only the weak point takes the case's lock count; immune links keep theirs.
            pool->e.lockCount[link] = c.locks;
        }
        // Slot 0 of the shot pool becomes a flying missile with a 2 px half box, centred on the
        // link's box or dy below it.
        shots->e.shotType[0] = c.type;
        shots->e.shotState[0] = ShotState::Flying;
        shots->e.screenX[0] = pool->e.boxX[link];
        shots->e.screenY[0] = pool->e.boxY[link] + c.dy;
        shots->e.hitHalfW[0] = shots->e.hitHalfH[0] = 2.0f;
        shots->counter = 1;
        pool->Update();
        // Spent after the pool's update means a link stopped the missile.
        EXPECT_EQ(shots->e.shotState[0] == ShotState::Spent, c.stopped);
    }
    // Without a shot pool the links fly on as before.
    DeleteTask(shots);
    // After the shot pool is deleted, two updates must still run and leave all six links of kind
    // 34.
    pool->ResetPool();
    Put(33, 300, 0, 0);
    pool->Update();
    pool->Update();
    EXPECT_EQ(CountOf(34), 6);
}

TEST_F(EnemyHChainsTest, AShortPoolCutsTheFirstChain) {
    // Filling all but four slots puts the head at kEntries - 4, which leaves room for three links
    // and no tail or waypoint.
    for (int32_t n = 0; n < EnemyH::kEntries - 4; ++n) {
        Put(40, 300, 0);
    }
    const int32_t h = Put(21, 300, 0, 0);
    EXPECT_EQ(h, EnemyH::kEntries - 4);
    EXPECT_EQ(CountOf(22), 3);
    EXPECT_EQ(CountOf(23), 0);
    EXPECT_EQ(CountOf(9000), 0);
    pool->Update(); // a cut chain still runs
    EXPECT_EQ(CountOf(22), 3);
}

TEST_F(EnemyHChainsTest, HeadRidesItsEntryAndItsDeathRunsDownTheChainEveryFiveFrames) {
    // The rider is slot 3 of the other pool, and Put's last argument ties the head to that slot.
    EnemyL* riders = Riders(3, 200.0f, 100.0f);
    const int32_t h = Put(21, 0, 0, 3);
    pool->Update();
    EXPECT_EQ(pool->e.worldX[h], cameraX + 200.0f);
    EXPECT_EQ(pool->e.worldY[h], cameraY + 100.0f);
    // State 45 on the rider kills it. From the next frame the head and its waypoint go at once,
    // and each further slot, links then tail, goes five frames after the one before.
    riders->e.state[3] = 45;
    // goneAt records the first frame each slot reads as free: the head (0), the ten links and the
    // tail (1 to 11) and the waypoint (12).
    std::vector<int32_t> goneAt(13, -1);
    for (int32_t f = 0; f < 80; ++f) {
        pool->Update();
        for (int32_t k = 0; k <= 11; ++k) {
            if (goneAt[k] < 0 && pool->e.kind[h + k] == kFreeEntryKind) {
                goneAt[k] = f;
            }
        }
        if (goneAt[12] < 0 && pool->e.kind[h + 12] == kFreeEntryKind) {
            goneAt[12] = f;
        }
    }
    EXPECT_EQ(goneAt[0], 0) << "the head dies with its entry";
    EXPECT_EQ(goneAt[12], 0) << "the waypoint goes with its head";
    for (int32_t k = 1; k <= 11; ++k) {
        EXPECT_EQ(goneAt[k], 5 * k) << k;
    }
}

TEST_F(EnemyHChainsTest, EasyWeakPointDiesAtFourDamageAndTakesTheHeadAndTheRider) {
    EnemyL* riders = Riders(3, 200.0f, 0.0f);
    // The weak point has 4 hp here: 3 damage leaves it alive in state 3, and 1 more kills it.
    const int32_t h = Put(33, 0, 0, 3);
    const int32_t weak = h + 4;
    pool->DestroyEntry(0, 3.0f, EntryIndex(weak));
    EXPECT_EQ(pool->e.state[weak], 3);
    EXPECT_EQ(pool->e.kind[h], 33);
    pool->DestroyEntry(0, 1.0f, EntryIndex(weak));
    // Its death frees the head and zeroes the rider's hp. Links 1 to 4, the weak point and those
    // before it, turn to state 45 at once, while link 5 and later ones stay in state 2.
    EXPECT_EQ(pool->e.kind[h], kFreeEntryKind);
    EXPECT_EQ(riders->e.hp[3], 0.0f) << "the rider is destroyed";
    for (int32_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(pool->e.state[h + k], 45) << k;
        EXPECT_EQ(pool->e.kind[h + k], 34) << k;
    }
    EXPECT_EQ(pool->e.state[h + 5], 2) << "the links behind wait for the wave";
    // The links left dying count down 12 and go 13 frames later.
    for (int f = 0; f < 12; ++f) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.kind[weak], 34);
    pool->Update();
    EXPECT_EQ(pool->e.kind[weak], kFreeEntryKind);
    EXPECT_EQ(pool->e.kind[h + 1], kFreeEntryKind);
}

TEST_F(EnemyHChainsTest, TailBurstsFireOnTheirDivisorsCount) {
    // A partner task of the enemy-shot group is set up for the tails' shots to be counted.
    Partner(TaskGroup::EnemyShot2);
    const struct {
        int32_t tail, difficulty;
        std::vector<int32_t> firesAt;
    } cases[] = {{23, 2, {46, 31, 16, 1}}, {23, 29, {1}},     {23, 28, {49, 37, 25, 13, 1}},
                 {35, 2, {40, 20, 0}},     {35, 29, {40, 0}}, {39, 28, {45, 30, 15, 0}},
                 {39, 7, {45, 30, 15, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        SCOPED_TRACE(c.difficulty);
        pool->ResetPool();
        difficulty = c.difficulty;
        const int32_t parent = Put(40, 300, 0);
        // The tail is added on its own, with parent as its owner, so no head or links take part.
        const int32_t t = pool->AddEntry(c.tail, 0.0f, 0.06f, 0.0f, 0, parent);
        pool->e.fireTimer[t] = 59;
        std::vector<int32_t> fired;
        for (int f = 0; f < 70; ++f) {
            // Clearing the log each frame makes Count("shot") report only that frame's shots.
            Calls().clear();
            pool->Update();
            if (Count("shot") > 0) {
                fired.push_back(pool->e.fireTimer[t]);
            }
        }
        EXPECT_EQ(fired, c.firesAt);
    }
    // A burst that starts at 0 does not fire.
    pool->ResetPool();
    const int32_t parent = Put(40, 300, 0);
    // The timer is left at the 0 that AddEntry gives it, and it must stay there for ten frames
    // with no shot.
    const int32_t t = pool->AddEntry(23, 0.0f, 0.06f, 0.0f, 0, parent);
    Calls().clear();
    for (int f = 0; f < 10; ++f) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.fireTimer[t], 0);
    EXPECT_EQ(Count("shot"), 0);
}

TEST_F(EnemyHChainsTest, WaypointWandersNearItsHeadAndLeadsIt) {
    const int32_t h = Put(21, 300, 0, -1);
    const int32_t w = h + 12;
    ASSERT_EQ(pool->e.kind[w], 9000);
    pool->e.worldX[w] = pool->e.worldX[h] + 300.5f; // one frame from the bound
    // The update clamps the waypoint to head + 300, sets velX to -1 and draws a new heading and
    // speed, the first two draws after seed 17.
    const std::vector<int32_t> r = Draws(17, 2);
    pool->Update();
    EXPECT_EQ(pool->e.worldX[w], pool->e.worldX[h] + 300.0f);
    EXPECT_EQ(pool->e.velX[w], -1.0f);
    // r[0] % 62800 / 10000 gives an angle in [0, 6.28), and r[1] % 40000 / 10000 + 4 gives a speed
    // in [4, 8).
    EXPECT_FLOAT_EQ(pool->e.angle[w], static_cast<float>((r[0] % 62800) / 10000.0));
    EXPECT_FLOAT_EQ(pool->e.speed[w], static_cast<float>((r[1] % 40000) / 10000.0 + 4.0));
    // The head's aim offsets take the waypoint's world position.
    EXPECT_EQ(pool->e.aimOffsetX[h], pool->e.worldX[w]);
    EXPECT_EQ(pool->e.aimOffsetY[h], pool->e.worldY[w]);
}

TEST_F(EnemyHChainsTest, ThirdChainStretchesOutLinkByLinkAndPullsInWhereTheShipTouches) {
    // The head's owner argument is the boss kind 10099, and the spin of 1 it is given is checked
    // to be kept.
    Boss* boss = CreateTask<Boss>(0.6f);
    boss->groupId = TaskGroup::Boss;
    boss->kind = 10099;
    boss->worldX = cameraX + 300.0f;
    boss->worldY = cameraY;
    const int32_t h = pool->AddEntry(37, cameraX + 300.0f, cameraY, 1.0f, 0, 10099);
    EXPECT_EQ(pool->e.spin[h], 1.0f);
    // After six frames the first link has stretched to radius 24 in state 41. The seventh frame
    // sets it to 2 and starts the second link at radius 4, with the third still at 0.
    for (int f = 0; f < 6; ++f) {
        pool->Update();
    }
    EXPECT_EQ(pool->e.radius[h + 1], 24.0f);
    EXPECT_EQ(pool->e.state[h + 1], 41);
    pool->Update();
    EXPECT_EQ(pool->e.state[h + 1], 2) << "stretched";
    EXPECT_EQ(pool->e.radius[h + 2], 4.0f) << "the next link starts out behind it";
    EXPECT_EQ(pool->e.radius[h + 3], 0.0f);
    // The ship touches the second link: it folds and its parent starts pulling in.
    pool->e.worldX[h + 2] = cameraX + 10.0f;
    pool->e.worldY[h + 2] = cameraY;
    pool->Update();
    EXPECT_EQ(pool->e.radius[h + 2], 0.0f);
    EXPECT_EQ(pool->e.state[h + 1], 42);
}

} // namespace

namespace {

using namespace enemyh_test;

class EnemyHWaypointTest : public EnemyHTestBase {};

// The first chain's waypoint leaves only on its owner's 63; the second's also when the slot is free.
TEST_F(EnemyHWaypointTest, LeavesWithItsOwnerByItsOwnRule) {
    const struct {
        int32_t kind;
        bool freeOwner;
        int32_t ownerState;
        bool stays;
    } cases[] = {{9000, true, 2, true},
                 {9001, true, 2, false},
                 {9000, false, 63, false},
                 {9001, false, 63, false},
                 {9000, false, 45, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        pool->ResetPool();
        const int32_t owner = Put(40, 300, 0);
        const int32_t w = pool->AddEntry(c.kind, cameraX + 300.0f, cameraY, 0.0f, 0, owner);
        pool->e.state[owner] = c.ownerState;
        if (c.freeOwner) {
            // The owner's state is set before the slot is freed, so the free-owner rows test a
            // free slot and not a state.
            pool->RemoveEntry(EntryIndex(owner));
        }
        pool->Update();
        EXPECT_EQ(pool->e.kind[w] == c.kind, c.stays);
        if (c.kind == 9001) {
            // Kind 9001 keeps alpha 0 in both rows, whether it stays or leaves.
            EXPECT_EQ(pool->e.alpha[w], 0) << "never shown, also after leaving";
        }
    }
}

} // namespace

} // namespace EnemyHChainsTest_file
