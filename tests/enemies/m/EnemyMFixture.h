/*
 * Gives the large-enemy tests an arena fixture in which a Recorder takes the place of the
 * EnemyMPartners override and logs every outgoing call (explosions, shots, missiles, items,
 * sounds, damage, knockback, parts, ground entries and low shots) as a Call. EnemyMTestBase
 * installs the recorder and seeds the generator with 1 in SetUp. It removes the override in
 * TearDown before the pool fixture tears down, so the recorder never outlives its test. Make and
 * Target place objects relative to the camera and the view anchor, and Alive tells whether an
 * object is still in the group list. Tests read the log by name with Named, or as an ordered list
 * of name and kind with Order.
 */
#pragma once
// Large enemies on a bare arena, with their outgoing calls recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/pool/EnemyPoolFixture.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"

namespace enemym_test {

// One recorded partner call. `what` names the call, and the float and int slots are filled per
// call as each override lists them; `k` is used only by parts (index) and ground entries
// (parameter).
struct Call {
    std::string what;
    int32_t kind;
    float x, y, a, b, c, d;
    int32_t i, j;
    int32_t k = 0;
};

class Recorder : public EnemyMPartners {
  public:
    std::vector<Call> calls;
    // When set, AllocExplosion returns null, so a test can make explosion allocation fail.
    bool arenaFull = false;
    // Answers for the Has…Pool queries, all true by default.
    bool shotPool = true, missilePool = true, partsPool = true, lowShotPool = true;
    // CountMissiles returns [0] for kind 208, [1] for kind 200 and 0 for any other kind.
    int32_t missilesInFlight[2] = {0, 0}; // kinds 208 and 200
    // Non-null storage handed out by AllocExplosion while the arena is not full.
    alignas(8) unsigned char dummy[8] = {};

    void* AllocExplosion(float) override {
        // The attempt is logged before it is known whether it succeeds, so a failed allocation is
        // still recorded.
        calls.push_back({"alloc", 0, 0, 0, 0, 0, 0, 0, 0, 0});
        return arenaFull ? nullptr : dummy;
    }
    void MakeExplosion(void*, int32_t kind, float x, float y, float sx, float sy, float vx,
                       float vy) override {
        calls.push_back({"explosion", kind, x, y, sx, sy, vx, vy, 0, 0});
    }
    bool HasShotPool() override { return shotPool; }
    void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
                 int32_t last) override {
        // The timer goes into `i` and the last flag into `j`, so speed and scale sit in `b` and
        // `c`.
        calls.push_back({"shot", type, x, y, angle, speed, scale, 0, timer, last});
    }
    bool HasMissilePool() override { return missilePool; }
    void AddMissile(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) override {
        calls.push_back({"missile", kind, x, y, angle, 0, 0, 0, serial, owner});
    }
    void AddItem(int32_t type, float x, float y, float angle, int32_t value) override {
        calls.push_back({"item", type, x, y, angle, 0, 0, 0, value, 0});
    }
    void PlaySound(int32_t id) override { calls.push_back({"sound", id, 0, 0, 0, 0, 0, 0, 0, 0}); }
    void TakeDamage(TaskEx*, int32_t kind, float damage) override {
        // The damage amount is kept in the `x` slot.
        calls.push_back({"harm", kind, damage, 0, 0, 0, 0, 0, 0, 0});
    }
    void KnockBack(float x, float y, float limit, int32_t flag) override {
        calls.push_back({"knock", 0, x, y, limit, 0, 0, 0, flag, 0});
    }

    bool HasPartsPool() override { return partsPool; }
    void AddPart(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                 int32_t index) override {
        calls.push_back({"part", kind, x, y, angle, 0, 0, 0, serial, owner, index});
    }
    void AddGroundEntry(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                        int32_t param) override {
        calls.push_back({"ground", kind, x, y, angle, 0, 0, 0, serial, owner, param});
    }
    int32_t CountMissiles(int32_t kind) override {
        return kind == 208 ? missilesInFlight[0] : kind == 200 ? missilesInFlight[1] : 0;
    }
    bool HasLowShotPool() override { return lowShotPool; }
    void AddLowShot(int32_t type, float x, float y, float speed, int32_t owner, float angle, float scale,
                    float scale2, int32_t last) override {
        calls.push_back({"lowshot", type, x, y, angle, speed, scale, scale2, owner, last});
    }

    // The calls of one name, in the order they were made.
    std::vector<Call> Named(const char* what) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.what == what) {
                out.push_back(c);
            }
        }
        return out;
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            // Allocation attempts are left out, so the sequence lists only the calls that did
            // something, e.g. "explosion 3".
            if (c.what != "alloc") {
                out.push_back(c.what + " " + std::to_string(c.kind));
            }
        }
        return out;
    }
};

using enemy_test::SeedWhere;

class EnemyMTestBase : public enemy_test::EnemyPoolTest {
  public:
    Recorder rec;

    void SetUp() override {
        EnemyPoolTest::SetUp();
        targetsDestroyed = 0;
        targetsNeeded = 5;
        EnemyMPartners::SetOverride(&rec);
        // Seed 1 by default, so draws are repeatable unless a test reseeds.
        GameSrand(1);
    }
    void TearDown() override {
        // Cleared before the pool fixture tears down, so no later test reaches this recorder once
        // it is destroyed.
        EnemyMPartners::SetOverride(nullptr);
        EnemyPoolTest::TearDown();
    }
    // An object of `kind` at (dx, dy) from the camera.
    EnemyM* Make(int32_t kind, float dx = 0.0f, float dy = 0.0f, int32_t serial = 1) {
        // Priority 0.662, angle 0, owner 0 and size 0, at the camera plus (dx, dy).
        EnemyM* m = CreateTask<EnemyM>(0.662f, kind, cameraX + dx, cameraY + dy, 0.0f, serial, 0, 0.0f, 0);
        EXPECT_NE(m, nullptr);
        return m;
    }
    // A plain target of a kind without its own behaviour: `boxes` boxes in a row 40 px apart,
    // placed on the screen at the anchor plus (dx, dy).
    EnemyM* Target(int32_t kind, float hp, int32_t boxes = 1, float dx = 0.0f, float dy = 0.0f) {
        EnemyM* m = Make(kind, dx, dy);
        m->hp = m->maxHp = hp;
        // lockCount 1, with fixed 10 px half-sizes, so every box has the same hit area.
        m->lockCount = 1;
        m->hitHalfW = m->hitHalfH = 10.0f;
        m->hitBoxCount = boxes;
        for (int32_t i = 0; i < boxes; ++i) {
            // Box i is 40·i px to the right of the first box on screen and in the world, e.g.
            // three boxes at +0, +40 and +80.
            m->boxScreenX[i] = viewAnchorX + dx + 40.0f * static_cast<float>(i);
            m->boxScreenY[i] = viewAnchorY + dy;
            m->boxWorldX[i] = m->worldX + 40.0f * static_cast<float>(i);
            m->boxWorldY[i] = m->worldY;
        }
        return m;
    }
    static bool Alive(const EnemyM* m) {
        // Alive checks by address against each live group object, so a pointer can be tested after
        // its object has been deleted.
        const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
        for (int32_t k = 0; k < n; ++k) {
            if (FindTaskByGroup(TaskGroup::EnemyM, k) == m) {
                return true;
            }
        }
        return false;
    }
};

} // namespace enemym_test
