/*
 * Shared fixture for the stage tests. SetUp gives each test a fresh task arena and installs a
 * FakePartners as the StagePartners override, and TearDown undoes both in reverse order.
 * FakePartners keeps a PartnerCall for each call except the two queries, stamped with the camera
 * position and the group of the task handed in at that moment. It answers those queries from
 * public fields the test sets beforehand. Tests read the record back by name through Count and
 * Named, and Stand makes plain tasks of a chosen group for a stage to pass along.
 */
#pragma once
// Shared pieces of the stage tests: a game folder made by the data tool as the working directory
// (no start-up: textures are read but not made), a fresh task arena, and a recording stand-in for
// the enemy pools, bullet pool and stage select that a stage calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "platform/HeadlessSystem.h"
#include "stages/StagePartners.h"

namespace stagetest {

// One row for any partner call; mode also carries the call's code, param, ip, remaining ship count
// or game phase, and value carries damage, size or speed.
struct PartnerCall {
    std::string what;
    int32_t kind = 0;
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    int32_t serial = 0, owner = 0, mode = 0;
    float value = 0.0f; // damage, size or speed
    float priority = 0.0f;
    float cameraX = 0.0f, cameraY = 0.0f; // at the call
    int32_t targetGroup = -1;             // the group of the task handed in
};

class FakePartners : public StagePartners {
  public:
    void AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                   int32_t owner) override {
        Record({"AddEnemyH", kind, x, y, angle, serial, owner, 0, 0.0f, 0.0f, 0, 0, -1}, pool);
    }
    // Only the kind set in countedKind gets countAnswer; with the defaults (-1 and 0) every kind
    // counts zero.
    int32_t CountEnemyHKind(TaskEx*, int32_t kind) override { return kind == countedKind ? countAnswer : 0; }
    void ClearEnemyH(TaskEx* pool, int32_t mode) override {
        Record({"ClearEnemyH", 0, 0, 0, 0, 0, 0, mode, 0, 0, 0, 0, -1}, pool);
    }
    void ClearEnemyL(TaskEx* pool, int32_t mode) override {
        Record({"ClearEnemyL", 0, 0, 0, 0, 0, 0, mode, 0, 0, 0, 0, -1}, pool);
    }
    void AddEnemyL(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        Record({"AddEnemyL", kind, x, y, angle, serial, owner, param, 0, 0, 0, 0, -1}, pool);
    }
    int32_t ShipsLeft(TaskEx*) override { return ships; }
    // The count drops before recording, so mode holds the ships left after the loss: from the
    // default 3, the first call records 2 and ShipsLeft then answers 2.
    void LoseShip(TaskEx* controller) override {
        --ships;
        Record({"LoseShip", 0, 0, 0, 0, 0, 0, ships, 0, 0, 0, 0, -1}, controller);
    }
    void ResetEquipmentOnLoss(TaskEx* player) override {
        Record({"ResetEquipmentOnLoss", 0, 0, 0, 0, 0, 0, gamePhase, 0, 0, 0, 0, -1}, player);
    }
    void DamageEnemyM(TaskEx* object, int32_t code, float damage) override {
        Record({"DamageEnemyM", 0, 0, 0, 0, 0, 0, code, damage, 0, 0, 0, -1}, object);
    }
    bool CreateEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                      int32_t link, float size, int32_t mode) override {
        Record({"CreateEnemyM", kind, x, y, angle, serial, link, mode, size, priority, 0, 0, -1}, nullptr);
        return makeObjects;
    }
    void* AllocEnemyM(float priority) override {
        Record({"AllocEnemyM", 0, 0, 0, 0, 0, 0, 0, 0, priority, 0, 0, -1}, nullptr);
        // The same fake-owned 16-byte buffer comes back on every call; ConstructEnemyM here
        // ignores its block, so nothing is built in it.
        return makeObjects ? static_cast<void*>(&blockStandIn) : nullptr;
    }
    void ConstructEnemyM(void*, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
                         float size, int32_t mode) override {
        Record({"ConstructEnemyM", kind, x, y, angle, serial, link, mode, size, 0, 0, 0, -1}, nullptr);
    }
    void AddEnemyX(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        Record({"AddEnemyX", kind, x, y, angle, serial, owner, param, 0, 0, 0, 0, -1}, pool);
    }
    void ClearEnemyX(TaskEx* pool) override {
        Record({"ClearEnemyX", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, pool);
    }
    void CancelAllShots(TaskEx* pool) override {
        Record({"CancelAllShots", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, pool);
    }
    // The last float is not kept; speed lands in value and ip in mode.
    bool CreateSingleShot(float priority, int32_t kind, float x, float y, float angle, float speed,
                          int32_t ip, float) override {
        Record({"CreateSingleShot", kind, x, y, angle, 0, 0, ip, speed, priority, 0, 0, -1}, nullptr);
        return makeObjects;
    }
    void CommitStageResult(TaskEx* select) override {
        Record({"Commit", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, select);
    }

    // Linear scan over every recorded call; zero if the name never appears.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c.what == what ? 1 : 0;
        }
        return n;
    }
    std::vector<PartnerCall> Named(const std::string& what) const {
        std::vector<PartnerCall> out;
        for (const auto& c : calls) {
            if (c.what == what) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<PartnerCall> calls;
    int32_t countedKind = -1, countAnswer = 0;
    int32_t ships = 3; // what the ship controller answers
    bool makeObjects = true;

  private:
    alignas(16) unsigned char blockStandIn[16] = {};
    const TaskEx* pending = nullptr;
    // The camera globals are read here, at the call, so a stage that moves the camera between
    // calls shows each position separately.
    void Record(PartnerCall c, const TaskEx* target) {
        pending = target;
        c.cameraX = cameraX;
        c.cameraY = cameraY;
        // A null target records group -1, as for the CreateEnemyM, AllocEnemyM, ConstructEnemyM
        // and CreateSingleShot calls.
        c.targetGroup = pending != nullptr ? pending->groupId : -1;
        calls.push_back(c);
    }
};

// A plain task standing for a partner of the given group (a pool, a large enemy, the stage select).
inline TaskEx* Stand(int32_t group, float priority = 0.5f) {
    // The task lives in the arena, so ShutdownTaskArena in TearDown ends it with everything else.
    TaskEx* t = CreateTask<TaskEx>(priority);
    t->groupId = group;
    return t;
}

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitTaskArena();
        // Installed after the arena exists; TearDown clears the override before shutting the arena
        // down.
        StagePartners::SetOverride(&fake);
        runState = kRunRunning;
    }
    void TearDown() override {
        StagePartners::SetOverride(nullptr);
        ShutdownTaskArena();
    }
    // The message boxes recorded by the headless system, which tests clear between cases
    // themselves.
    const std::vector<platform::HeadlessSystem::Message>& Boxes() { return h.System().Messages(); }

    GameHarness h{HarnessBackend::Null, true};
    FakePartners fake;
};

} // namespace stagetest
