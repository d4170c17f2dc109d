// The ship's run is reproducible: the same seed and keys give the same state digest frame by frame,
// draws included (the aura's alpha and the flame flicker come from the game's generator).
#include "ShipFixture.h"
#include "core/Random.h"
#include "core/StateDigest.h"

namespace shiptest {
namespace ShipReplayTest_file {
namespace {

class ShipReplayTest : public ShipTest {
  protected:
    // A short run: the ship with two pods and a lock-on, steering, firing, rolling, a bomb and the
    // lock-on key, drawn every frame. Returns the digest of every frame.
    std::vector<uint64_t> Run(uint32_t seed, std::vector<StateField>* last = nullptr) {
        while (taskListHead != nullptr) {
            DeleteTask(taskListHead);
        }
        CompactTaskArena();
        cameraX = cameraY = 1000.0f;
        viewAngle = 0.0f;
        playerDockState = 2;
        GameSrand(seed);
        Partners(12);
        int32_t loadout[20] = {};
        loadout[6] = 2;
        loadout[7] = 1;
        loadout[3] = 1;
        Player* p = Ship(loadout);
        DeleteTask(FindTaskByGroup(TaskGroup::KeyGet, 0)); // the keys come from the script here
        CreateTask<PoolStandIn>(0.68f, TaskGroup::MyShot2);
        CreateTask<PoolStandIn>(0.799f, TaskGroup::EnemyShot2);
        CreateTask<PoolStandIn>(0.5f, TaskGroup::EnemyL);
        p->auraColour = 1;
        partners.lockable = 1000;
        std::vector<uint64_t> digests;
        for (int frame = 0; frame < 240; ++frame) {
            uint32_t keys = KeyBit::MainWeapon;
            if (frame % 40 < 20) {
                keys |= KeyBit::Right;
            }
            if (frame == 60 || frame == 64) {
                keys |= KeyBit::Up;
            }
            if (frame > 150) {
                keys |= KeyBit::LockOnMode;
            }
            if (frame == 120) {
                keys |= KeyBit::SubWeapon;
            }
            keyBits = keys;
            forwardSpeed = 2.0f;
            cameraY -= forwardSpeed;
            UpdateAllTasks();
            DrawAllTasks();
            digests.push_back(StateDigest());
        }
        if (last != nullptr) {
            *last = CollectState();
        }
        return digests;
    }
};

TEST_F(ShipReplayTest, TheSameSeedAndKeysGiveTheSameDigestEveryFrame) {
    std::vector<StateField> a, b;
    const std::vector<uint64_t> first = Run(77, &a);
    const std::vector<uint64_t> second = Run(77, &b);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "frame " << i;
    }
    EXPECT_EQ(FirstDifference(a, b), "");
    // The run did what it should: shots, a roll, locks and a bomb.
    EXPECT_FALSE(partners.shots.empty());
    EXPECT_FALSE(partners.markers.empty() && partners.lockTests.empty());
}

TEST_F(ShipReplayTest, AnotherSeedTakesAnotherCourse) {
    const std::vector<uint64_t> first = Run(77);
    const std::vector<uint64_t> other = Run(78);
    EXPECT_NE(first.back(), other.back());
}

} // namespace
} // namespace ShipReplayTest_file
} // namespace shiptest

