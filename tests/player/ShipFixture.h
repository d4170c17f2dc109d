/*
 * Before each test the fixture sets the game globals to a flying ship at camera position (1000,
 * 1000) in a 4096-square world, and points ShipPartners at its own FakeShipPartners. TearDown
 * removes that routing again. The fake appends every shot, marker, circle, lock test, clear
 * rectangle and ram call to public vectors that a test reads afterwards. Its answers come from
 * public fields that a test sets beforehand. Partners() creates the key, lock-on and controller
 * tasks. The static finders read tasks back from the task list by group and index, and stop at the
 * first index that yields no task.
 */
#pragma once
// What the ship's tests share: the game started headless with its sounds and no task left, a fake
// for the calls into the shot and enemy pools, and the partner tasks equipment needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/ControlPlayer.h"
#include "player/LockOn.h"
#include "player/Player.h"
#include "player/ShipPartners.h"
#include "player/option.h"
#include "text/TextFixtures.h"
#include "text/message.h"

namespace shiptest {

// Records the calls into partner pools and answers what the test sets.
class FakeShipPartners : public ShipPartners {
  public:
    struct Shot {
        int32_t type;
        float x, y, speed;
        int32_t target;
        float angle, scale;
        int32_t variant;
    };
    // Note that EnemyShot2AddShot passes the angle before the speed, and its last integer argument
    // is not recorded.
    struct Marker {
        int32_t type;
        float x, y, angle, speed;
        int32_t timer;
        float scale;
    };
    // pool names which of the four circle calls made the record; damage stays 0 for the cancel
    // circle.
    struct Circle {
        std::string pool;
        float x, y, radius, damage;
    };
    // Shared by lock tests and clear rectangles; value is always 0 in a clear-rectangle record.
    struct LockTest {
        std::string pool;
        int32_t mode;
        float left, top, right, bottom, value;
    };

    void MyShot2AddShot(TaskEx*, int32_t type, float x, float y, float speed, int32_t target, float angle,
                        float scale, int32_t variant) override {
        shots.push_back({type, x, y, speed, target, angle, scale, variant});
    }
    void EnemyShot2AddShot(TaskEx*, int32_t type, float x, float y, float angle, float speed, int32_t timer,
                           float scale, int32_t) override {
        markers.push_back({type, x, y, angle, speed, timer, scale});
    }
    void EnemyShot2CancelShotsInCircle(TaskEx*, float x, float y, float radius) override {
        circles.push_back({"EnemyShot2", x, y, radius, 0.0f});
    }
    void EnemyShot2CancelAllShots(TaskEx*) override { ++cancelAll; }
    float EnemyShot2ClearShotsInRect(TaskEx*, int32_t mode, float left, float top, float right,
                                     float bottom) override {
        clearRects.push_back({"EnemyShot2", mode, left, top, right, bottom, 0.0f});
        // bulletValue is paid out once and then zeroed, so only the first clear after a test sets
        // it returns the value; later clears return 0.
        const float v = bulletValue;
        bulletValue = 0.0f;
        return v;
    }
    void EnemyLDamageInCircle(TaskEx*, float x, float y, float r, float d) override {
        circles.push_back({"EnemyL", x, y, r, d});
    }
    void EnemyHDamageInCircle(TaskEx*, float x, float y, float r, float d) override {
        circles.push_back({"EnemyH", x, y, r, d});
    }
    void EnemyXDamageInCircle(TaskEx*, float x, float y, float r, float d) override {
        circles.push_back({"EnemyX", x, y, r, d});
    }
    // Every lock test is logged. While lockable is positive, a test on lockPool answers 6 and uses
    // one up; every other test answers -1. With lockable = 2, for example, the first two EnemyL
    // tests answer 6 and the third answers -1.
    int32_t Lock(const char* pool, int32_t mode, float l, float t, float r, float b, float v) {
        lockTests.push_back({pool, mode, l, t, r, b, v});
        // pool is a std::string, so this compares text, not the pointer passed in.
        if (lockable > 0 && pool == lockPool) {
            --lockable;
            return 6;
        }
        return -1;
    }
    int32_t EnemyLHitTestLockOn(TaskEx*, int32_t m, float l, float t, float r, float b, float v) override {
        return Lock("EnemyL", m, l, t, r, b, v);
    }
    int32_t EnemyHHitTestLockOn(TaskEx*, int32_t m, float l, float t, float r, float b, float v) override {
        return Lock("EnemyH", m, l, t, r, b, v);
    }
    int32_t EnemyXHitTestLockOn(TaskEx*, int32_t m, float l, float t, float r, float b, float v) override {
        return Lock("EnemyX", m, l, t, r, b, v);
    }
    // Only the damage is kept; every ram test answers ramAnswer, -1 unless the test sets it.
    int32_t EnemyHHitTestShot(TaskEx*, float, float, float, float, float damage, int32_t) override {
        rams.push_back(damage);
        return ramAnswer;
    }
    int32_t HitTestBossBoxes(TaskEx*, int32_t, float, float, float, float) override { return bossBox; }
    int32_t EnemyMBoxCount(TaskEx*) override { return boxCount; }
    void EnemyMBoxScreen(TaskEx*, int32_t box, float& x, float& y) override {
        boxesRead.push_back(box);
        // Only the box equal to hitBox gets the test's screen position; every other box reads as
        // (-9000, -9000). Each box index read is logged in boxesRead.
        x = box == hitBox ? hitBoxX : -9000.0f;
        y = box == hitBox ? hitBoxY : -9000.0f;
    }
    int32_t EnemyMLockCount(TaskEx*) override { return 1; }
    // The caller gets modeWord's address, so code under test can write into it and the test can
    // read the result.
    int32_t* EnemyMModeWord(TaskEx*) override { return &modeWord; }
    int32_t MotherHitTestRect(TaskEx*, float, float, float, float) override { return overMother ? 6 : 1; }
    int32_t StageTileAt(TaskEx*, float, float) override { return tile; }

    std::vector<Shot> shots;
    std::vector<Marker> markers;
    std::vector<Circle> circles;
    std::vector<LockTest> lockTests;
    std::vector<LockTest> clearRects;
    std::vector<float> rams;
    // Counts EnemyShot2CancelAllShots calls.
    int cancelAll = 0;
    float bulletValue = 0.0f;
    std::string lockPool = "EnemyL";
    int32_t lockable = 0;
    int32_t ramAnswer = -1;
    int32_t bossBox = -1;
    bool overMother = false;
    int32_t tile = -1;
    int32_t boxCount = 0, hitBox = -1, modeWord = -1;
    float hitBoxX = 0.0f, hitBoxY = 0.0f;
    std::vector<int32_t> boxesRead;
};

// A stand-in pool task: only its group matters to the ship.
class PoolStandIn : public TaskEx {
  public:
    // Only groupId is set, so FindTaskByGroup finds this task under the group passed in.
    explicit PoolStandIn(int32_t group) { groupId = group; }
};

class ShipTest : public texttest::SoundTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first, so the globals below are set on top of whatever it leaves.
        texttest::SoundTest::SetUp();
        gamePhase = 2;
        playerDockState = 2;
        playerHitState = 2;
        stageId = 0;
        sceneFrame = 0;
        difficulty = 2;
        gradeTotalEasy = gradeTotalNormal = gradeTotalHard = 0;
        cameraX = 1000.0f;
        cameraY = 1000.0f;
        viewAngle = 0.0f;
        forwardSpeed = sideSpeed = 0.0f;
        worldWidth = 4096.0f;
        worldHeight = 4096.0f;
        keyBits = 0;
        h.System().ClearMessages();
        // The fake is a member, so TearDown clears this before the base TearDown; the routing then
        // never points at a destroyed fixture.
        ShipPartners::SetOverride(&partners);
    }
    void TearDown() override {
        ShipPartners::SetOverride(nullptr);
        texttest::SoundTest::TearDown();
    }
    // The tasks equipment needs: the ship control, the lock-on (50 missiles) and the controller.
    void Partners(int32_t missiles = 50) {
        // A script of 20 zero words. Each ASSERT_NE returns from Partners only, not from the
        // calling test, so callers that must stop need ASSERT_NO_FATAL_FAILURE.
        const int32_t empty[20] = {};
        ASSERT_NE(CreateTask<KeyGet>(KeyGet::kPriority, empty, KeyGet::kModeRecord, 3, missiles, 0), nullptr);
        ASSERT_NE(CreateTask<LockOn>(0.79f, 0, missiles, 0, 512.0f, 556.0f, 0, 0), nullptr);
        ASSERT_NE(CreateTask<ControlPlayer>(0.86f, nullptr, ControlPlayer::kModeInactive, 0, 0), nullptr);
    }
    static Player* Ship(const int32_t* loadout = nullptr, int32_t kind = PlayerKind::Run) {
        // A null loadout is replaced by kLoadoutWords zeros; the ship starts at (512, 428).
        const int32_t empty[Player::kLoadoutWords] = {};
        return CreateTask<Player>(0.67f, 512.0f, 428.0f, 4.0f, kind, Player::kDefaultGun,
                                  loadout != nullptr ? loadout : empty, 4824);
    }
    // The cast is unchecked; with no lock-on task this returns null.
    static LockOn* Lock() { return static_cast<LockOn*>(FindTaskByGroup(TaskGroup::LockOn, 0)); }
    static ControlPlayer* Controller() {
        return static_cast<ControlPlayer*>(FindTaskByGroup(TaskGroup::ControlPlayer, 0));
    }
    static int Pods() {
        int n = 0;
        // Indices are walked until FindTaskByGroup returns null; only options of kind kPod are
        // counted.
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Option, i); ++i) {
            n += t->kind == option::kPod ? 1 : 0;
        }
        return n;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (int32_t n = 0;
             const auto* m = static_cast<const message*>(FindTaskByGroup(TaskGroup::Message, n)); ++n) {
            texts.emplace_back(m->text);
        }
        return texts;
    }
    std::vector<int> Sounds() {
        std::vector<int> ids;
        // PlayEffect ids, in call order since the audio started.
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            ids.push_back(call.id);
        }
        return ids;
    }
    FakeShipPartners partners;
};

} // namespace shiptest
