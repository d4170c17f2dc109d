#pragma once
// The small-enemy pool on a bare arena, with its outgoing calls recorded.
#include <gtest/gtest.h>

#include "enemies/pool/EnemyPoolFixture.h"
#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHHooks.h"
#include "player/Player.h"

namespace enemyh_test {

using enemy_test::Call;
using enemy_test::Calls;
using enemy_test::Count;
using enemy_test::Named;

// The large objects' boxes as the tests set them.
struct ObjectBoxes {
    int32_t count = 0;
    float x[8] = {}, y[8] = {};
    int32_t mark = -1;
};
inline ObjectBoxes& Boxes() {
    static ObjectBoxes b;
    return b;
}

// The ship and large-object words as the tests set them.
class FakeEnemyHHooks : public EnemyHHooks {
  public:
    int32_t ObjectBoxes(const TaskEx*, float* x, float* y, int32_t max) override {
        const int32_t n = Boxes().count < max ? Boxes().count : max;
        for (int32_t j = 0; j < n; ++j) {
            x[j] = Boxes().x[j];
            y[j] = Boxes().y[j];
        }
        return n;
    }
    int32_t ObjectSideMark(const TaskEx*) override { return Boxes().mark; }
    void SetObjectSideMark(TaskEx*, int32_t mark) override { Boxes().mark = mark; }
    void SetMissileAlert(TaskEx*, int32_t level) override {
        Calls().push_back({"alert", level, 0, 0, 0, 0, 0, 0, 0});
    }
    void ReportUnlistedKind(int32_t kind) override {
        Calls().push_back({"unlisted", kind, 0, 0, 0, 0, 0, 0, 0});
    }
    void FeedCore(TaskEx*, int32_t amount) override {
        Calls().push_back({"feed", amount, 0, 0, 0, 0, 0, 0, 0});
    }
};

class EnemyHTestBase : public enemy_test::EnemyPoolTest {
  public:
    void SetUp() override {
        EnemyPoolTest::SetUp();
        playerHitState = 2;
        hiddenItemCount = 0;
        Boxes() = ObjectBoxes{};
        EnemyHHooks::SetOverride(&hooks);
        pool = CreateTask<EnemyH>(0.675f);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        EnemyHHooks::SetOverride(nullptr);
        EnemyPoolTest::TearDown();
    }
    // An entry of `kind` at (dx, dy) from the camera: on the screen at the anchor plus (dx, dy).
    int32_t Put(int32_t kind, float dx, float dy, int32_t owner = -1, int32_t serial = 0) {
        return pool->AddEntry(kind, cameraX + dx, cameraY + dy, 0.0f, serial, owner);
    }
    // A plain hittable entry (an unlisted kind keeps the frame values) with the given hit points.
    int32_t Target(int32_t kind, float dx, float dy, float hp) {
        const int32_t i = Put(kind, dx, dy);
        pool->e.hp[i] = pool->e.maxHp[i] = hp;
        pool->e.hitLayer[i] = 76;
        pool->e.deathMode[i] = -1;
        pool->e.tallyMode[i] = -1;
        return i;
    }
    // A run ship at the view anchor that can be hurt (its sheets are not loaded here).
    Player* Ship() {
        int32_t loadout[20] = {};
        for (int32_t& w : loadout) {
            w = 99;
        }
        Player* ship = CreateTask<Player>(0.3f, 0, loadout);
        runState = 2;
        ship->state = 2;
        ship->screenX = 400.0f;
        ship->screenY = 512.0f;
        ship->worldX = cameraX;
        ship->worldY = cameraY;
        ship->hitHalfW = ship->hitHalfH = 4.0f;
        ship->shieldWorking = 1;
        ship->shield = 1000.0f;
        ship->hitThisFrame = 0;
        playerDockState = 2;
        return ship;
    }
    FakeEnemyHHooks hooks;
    EnemyH* pool = nullptr;
};

} // namespace enemyh_test
