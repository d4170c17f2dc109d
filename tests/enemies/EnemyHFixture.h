/*
 * Builds the EnemyH small-enemy pool on a fresh arena and swaps its outgoing partner and hook
 * calls for fakes. Some fakes add to a shared call log, some answer from boxes the test has set,
 * and some do nothing. SetUp sets the globals to known values, clears both shared stores and
 * installs the fakes before it creates the pool; TearDown restores the real partners and hooks and
 * then shuts the arena down. Tests read the log through Count and Named, get the generator's
 * values ahead of time through Draws, and place entries relative to the camera with Put and
 * Target.
 */
#pragma once
// The small-enemy pool on a bare arena, with its outgoing calls recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyH.h"
#include "enemies/EnemyHHooks.h"
#include "enemies/EnemyPartners.h"

namespace enemyh_test {

// One logged call; fields that a call has no use for are zero, and a and b hold whichever integer
// arguments its fake puts there.
struct Call {
    std::string what;
    int32_t type;
    float x, y, angle, speed;
    int32_t a, b;
    float scale;
};

// The log is a function-local static, so every test in the binary shares it; SetUp clears it.
inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

inline int Count(const char* what) {
    int n = 0;
    for (const Call& c : Calls()) {
        n += c.what == what ? 1 : 0;
    }
    return n;
}

// Returns copies of the matching calls in the order they were made.
inline std::vector<Call> Named(const char* what) {
    std::vector<Call> out;
    for (const Call& c : Calls()) {
        if (c.what == what) {
            out.push_back(c);
        }
    }
    return out;
}

// The large objects' boxes as the tests set them.
struct ObjectBoxes {
    // count is how many of the eight points FakeObjectBoxes reports; mark starts at -1.
    int32_t count = 0;
    float x[8] = {}, y[8] = {};
    int32_t mark = -1;
};
inline ObjectBoxes& Boxes() {
    static ObjectBoxes b;
    return b;
}

inline void FakeShot(TaskEx*, int32_t type, float x, float y, float angle, float speed, int32_t timer,
                     float scale, int32_t extra) {
    // For enemy shots, a holds the timer and b holds extra.
    Calls().push_back({"shot", type, x, y, angle, speed, timer, extra, scale});
}
inline void FakeCancel(TaskEx*) {
    Calls().push_back({"cancel", 0, 0, 0, 0, 0, 0, 0, 0});
}
inline void FakeMyShot(TaskEx*, int32_t type, float x, float y, float speed, int32_t target, float angle,
                       float scale, int32_t variant) {
    // For player shots, a holds the target and b holds the variant.
    Calls().push_back({"myshot", type, x, y, angle, speed, target, variant, scale});
}
// These fakes accept their calls and log nothing.
inline void FakeLowShot(TaskEx*, int32_t, float, float, float, int32_t, float, float, float, int32_t) {}
inline void FakeItem(TaskEx*, int32_t type, float x, float y, float, int32_t value) {
    Calls().push_back({"item", type, x, y, 0, 0, value, 0, 0});
}
inline void FakeH(TaskEx*, int32_t, float, float, float, int32_t, int32_t) {}
inline void FakeOwned(TaskEx*, int32_t) {}

inline int32_t FakeObjectBoxes(const TaskEx*, float* x, float* y, int32_t max) {
    // The answer is clamped to the caller's max, so count cannot write past the caller's buffer.
    const int32_t n = Boxes().count < max ? Boxes().count : max;
    for (int32_t j = 0; j < n; ++j) {
        x[j] = Boxes().x[j];
        y[j] = Boxes().y[j];
    }
    return n;
}
inline int32_t FakeSideMark(const TaskEx*) {
    return Boxes().mark;
}
// The side mark set by the pool is what FakeSideMark reads back, through Boxes.
inline void FakeSetSideMark(TaskEx*, int32_t mark) {
    Boxes().mark = mark;
}
inline void FakeAlert(TaskEx*, int32_t level) {
    Calls().push_back({"alert", level, 0, 0, 0, 0, 0, 0, 0});
}
inline void FakeUnlisted(int32_t kind) {
    Calls().push_back({"unlisted", kind, 0, 0, 0, 0, 0, 0, 0});
}
inline void FakeFeed(TaskEx*, int32_t amount) {
    Calls().push_back({"feed", amount, 0, 0, 0, 0, 0, 0, 0});
}

// The values the game's generator gives after `seed`, in order; the generator is seeded again.
inline std::vector<int32_t> Draws(uint32_t seed, int n) {
    // Seeding before and after the draws leaves the generator where the code under test will
    // start, so its draws follow r in order.
    GameSrand(seed);
    std::vector<int32_t> r;
    for (int i = 0; i < n; ++i) {
        r.push_back(GameRand());
    }
    GameSrand(seed);
    return r;
}

class EnemyHTestBase : public ::testing::Test {
  public:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        // Fixed stage, difficulty, frame and serial values keep results independent of earlier
        // tests.
        runState = 2;
        stageId = 1;
        cameraX = cameraY = 5000.0f;
        worldWidth = worldHeight = 8192.0f;
        viewAngle = 0.0f;
        sceneFrame = 1000;
        difficulty = 29;
        gamePhase = 2;
        playerHitState = 2;
        objectSerial = 10000;
        hiddenItemCount = 0;
        Calls().clear();
        // Boxes is reset too, since it lasts across tests just like the log.
        Boxes() = ObjectBoxes{};
        enemyPartners = {FakeShot, FakeCancel, FakeMyShot, FakeLowShot, FakeItem, FakeH, FakeOwned};
        enemyHHooks = {FakeObjectBoxes, FakeSideMark, FakeSetSideMark, FakeAlert, FakeUnlisted, FakeFeed};
        pool = CreateTask<EnemyH>(0.675f);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        // Restoring the real tables stops the fakes from carrying into other fixtures.
        ResetEnemyPartners();
        ResetEnemyHHooks();
        ShutdownTaskArena();
    }
    // An entry of `kind` at (dx, dy) from the camera: on the screen at the anchor plus (dx, dy).
    int32_t Put(int32_t kind, float dx, float dy, int32_t owner = -1, int32_t serial = 0) {
        return pool->AddEntry(kind, cameraX + dx, cameraY + dy, 0.0f, serial, owner);
    }
    // A plain hittable entry (an unlisted kind keeps the frame values) with the given hit points.
    int32_t Target(int32_t kind, float dx, float dy, float hp) {
        const int32_t i = Put(kind, dx, dy);
        // hp and maxHp are set equal, so the target starts at full health.
        pool->e.hp[i] = pool->e.maxHp[i] = hp;
        pool->e.hitLayer[i] = 76;
        pool->e.deathMode[i] = -1;
        pool->e.tallyMode[i] = -1;
        return i;
    }
    TaskEx* Partner(int32_t group, float priority = 0.5f) {
        TaskEx* t = CreateTask<TaskEx>(priority);
        t->groupId = group;
        return t;
    }
    EnemyH* pool = nullptr;
};

} // namespace enemyh_test
