#pragma once
// A run around one EnemyL pool on the headless game (so sounds can be counted): the globals of a
// stage in play, the pool's partner routes replaced by recorders, and helpers that pin the drawn
// numbers in their order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/pool/EnemyPoolFixture.h"
#include "core/Random.h"
#include "harness/Draws.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/pool/EnemyPartners.h"
#include "text/TextFixtures.h"

namespace targetstest {

struct Call {
    std::string what;
    int32_t kind;
    float x, y, angle;
    int32_t serial, owner;
    float size;
};
inline std::vector<Call> calls;
// How many more EnemyM objects the fake arena takes (-1: any number).
inline int enemyMRoom = -1;

// Records what the pool hands its partners; the EnemyM "arena" takes `enemyMRoom` more objects.
class TargetsPartners : public EnemyPartners {
  public:
    void AddEnemyShot(TaskEx*, int32_t type, float x, float y, float angle, float, int32_t, float,
                      int32_t) override {
        calls.push_back({"shot", type, x, y, angle, 0, 0, 0});
    }
    void CancelAllShots(TaskEx*) override {}
    void AddMyShot(TaskEx*, int32_t, float, float, float, int32_t, float, float, int32_t) override {}
    void AddLowShot(TaskEx*, int32_t, float, float, float, int32_t, float, float, float, int32_t) override {}
    void AddItem(TaskEx*, int32_t type, float x, float y, float, int32_t value) override {
        calls.push_back({"item", type, x, y, 0, value, 0, 0});
    }
    void AddEnemyH(TaskEx*, int32_t kind, float x, float y, float angle, int32_t serial,
                   int32_t owner) override {
        calls.push_back({"enemyh", kind, x, y, angle, serial, owner, 0});
    }
    void DestroyOwnedEnemyH(TaskEx*, int32_t) override {}
    bool AddEnemyM(float, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
                   float size, int32_t) override {
        if (enemyMRoom == 0) {
            return false;
        }
        if (enemyMRoom > 0) {
            --enemyMRoom;
        }
        calls.push_back({"enemym", kind, x, y, angle, serial, link, size});
        return true;
    }
};

inline int Count(const char* what) {
    int n = 0;
    for (const Call& c : calls) {
        n += c.what == what ? 1 : 0;
    }
    return n;
}

// The first seed whose first n numbers pass the test.
inline uint32_t SeedWhere(int n, const std::function<bool(const std::vector<int32_t>&)>& ok) {
    for (uint32_t seed = 1;; ++seed) {
        if (ok(Draws(seed, n))) {
            return seed;
        }
    }
}

class TargetsTest : public texttest::SoundTest {
  protected:
    void SetUp() override {
        texttest::SoundTest::SetUp();
        runState = 2;
        stageId = 3;
        cameraX = cameraY = 5000.0f;
        worldWidth = worldHeight = 8192.0f;
        viewAngle = 0.0f;
        forwardSpeed = 0.0f;
        fieldLeft = 0.0f;
        fieldRight = 800.0f;
        fieldTop = 0.0f;
        fieldBottom = 768.0f;
        sceneFrame = 1000;
        difficulty = 29;
        gamePhase = 2;
        objectSerial = 10000;
        calls.clear();
        enemyMRoom = -1;
        EnemyPartners::SetOverride(&partners_);
        GameSrand(1);
        pool = CreateTask<EnemyL>(0.4f);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        ReleaseFiller();
        EnemyPartners::SetOverride(nullptr);
    }

    TargetsPartners partners_;

    // Adds an entry at (dx, dy) from the camera with the next serial.
    int32_t Put(int32_t kind, float dx, float dy, int32_t owner = 0, int32_t param = 9999,
                float angle = 0.0f) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        return pool->AddEntry(kind, cameraX + dx, cameraY + dy, angle, s, owner, param);
    }
    void Step(int32_t i, int n = 1) {
        for (int k = 0; k < n; ++k) {
            EnemyLKinds::Step(*pool, i);
        }
    }
    static TaskEx* Partner(int32_t group) {
        TaskEx* t = CreateTask<TaskEx>(0.5f);
        t->groupId = group;
        return t;
    }
    static std::vector<Explosion*> Explosions() {
        std::vector<Explosion*> out;
        for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Explosion); ++n) {
            out.push_back(static_cast<Explosion*>(FindTaskByGroup(TaskGroup::Explosion, n)));
        }
        return out;
    }
    // Takes every block the arena has left, down to the size of one explosion.
    void FillArena() { enemy_test::TakeEveryBlock(filler, sizeof(Explosion)); }
    void ReleaseFiller() {
        for (void* block : filler) {
            ReleaseTask(static_cast<Task*>(block));
        }
        filler.clear();
    }
    uint64_t DrawsMadeBy(const std::function<void()>& run) {
        const uint64_t before = GameRandCount();
        run();
        return GameRandCount() - before;
    }

    EnemyL* pool = nullptr;
    std::vector<void*> filler;
};

} // namespace targetstest
