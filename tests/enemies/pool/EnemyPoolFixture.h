#pragma once
// The world every enemy-pool test starts from: a fresh task arena, an 8192 px square world with the
// camera at (5000, 5000), a running stage on a mid difficulty, and a recorder in place of the calls
// the pools make into each other and into the shot and item pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "harness/Draws.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/pool/EnemyPartners.h"

namespace enemy_test {

// One outgoing call. a and b: timer and extra of a bullet, target and variant of a shot, owner and
// extra of a low shot, value of an item, serial and owner of an EnemyH entry, owner of a clean-up.
struct Call {
    std::string what;
    int32_t type;
    float x, y, angle, speed;
    int32_t a, b;
    float scale;
};

inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

// How many calls of `what` (of that type, unless -1) were made.
inline int Count(const char* what, int32_t type = -1) {
    int n = 0;
    for (const Call& c : Calls()) {
        n += c.what == what && (type < 0 || c.type == type) ? 1 : 0;
    }
    return n;
}

inline std::vector<Call> Named(const char* what) {
    std::vector<Call> out;
    for (const Call& c : Calls()) {
        if (c.what == what) {
            out.push_back(c);
        }
    }
    return out;
}

class RecordingEnemyPartners : public EnemyPartners {
  public:
    void AddEnemyShot(TaskEx*, int32_t type, float x, float y, float angle, float speed, int32_t timer,
                      float scale, int32_t extra) override {
        Calls().push_back({"shot", type, x, y, angle, speed, timer, extra, scale});
    }
    void CancelAllShots(TaskEx*) override { Calls().push_back({"cancel", 0, 0, 0, 0, 0, 0, 0, 0}); }
    void AddMyShot(TaskEx*, int32_t type, float x, float y, float speed, int32_t target, float angle,
                   float scale, int32_t variant) override {
        Calls().push_back({"myshot", type, x, y, angle, speed, target, variant, scale});
    }
    void AddLowShot(TaskEx*, int32_t type, float x, float y, float speed, int32_t owner, float angle,
                    float scale, float, int32_t extra) override {
        Calls().push_back({"lowshot", type, x, y, angle, speed, owner, extra, scale});
    }
    void AddItem(TaskEx*, int32_t type, float x, float y, float, int32_t value) override {
        Calls().push_back({"item", type, x, y, 0, 0, value, 0, 0});
    }
    void AddEnemyH(TaskEx*, int32_t kind, float x, float y, float angle, int32_t serial,
                   int32_t owner) override {
        Calls().push_back({"enemyh", kind, x, y, angle, 0, serial, owner, 0});
    }
    void DestroyOwnedEnemyH(TaskEx*, int32_t owner) override {
        Calls().push_back({"owned", 0, 0, 0, 0, 0, owner, 0, 0});
    }
};

// Takes every block the arena has left, down to `smallest` bytes; the blocks go into `taken`.
inline void TakeEveryBlock(std::vector<void*>& taken, uint32_t smallest) {
    for (uint32_t size = 1024u * 1024u; size >= smallest; size = size / 2 > smallest ? size / 2 : smallest) {
        while (void* block = AllocTask(size, 0.9f)) {
            taken.push_back(block);
        }
        if (size == smallest) {
            break;
        }
    }
}

// The first seed whose first draws meet `ok` (searched, so the test states the property it needs).
template <class Pred> uint32_t SeedWhere(Pred ok, int n) {
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        if (ok(Draws(seed, n))) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

class EnemyPoolTest : public ::testing::Test {
  public:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        runState = 2;
        stageId = 1;
        cameraX = cameraY = 5000.0f;
        worldWidth = worldHeight = 8192.0f;
        viewAngle = 0.0f;
        sceneFrame = 1000;
        difficulty = 29;
        gamePhase = 2;
        objectSerial = 10000;
        Calls().clear();
        EnemyPartners::SetOverride(&partners);
    }
    void TearDown() override {
        EnemyPartners::SetOverride(nullptr);
        ShutdownTaskArena();
    }
    // A bare task standing in for another subsystem's task of `group`.
    TaskEx* Partner(int32_t group, float priority = 0.5f) {
        TaskEx* t = CreateTask<TaskEx>(priority);
        t->groupId = group;
        return t;
    }
    RecordingEnemyPartners partners;
};

} // namespace enemy_test
