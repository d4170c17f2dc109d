/*
 * Every partner call that MyShot2 makes goes to a FakePartners object, because SetUp installs it
 * through MyShot2Partners::SetOverride before the pool task is created, and TearDown removes it
 * again. The fake records each hit test, damage, destroy and lock release as a Call and returns
 * whatever answer the test set beforehand. Geometry queries such as box counts, box positions,
 * mode words, scales and sub-box or boss box world points are answered but not recorded. The
 * fixture helpers register tasks with the fake so those answers exist, and AddAt finds the new
 * shot by reversing the view-angle-0 projection.
 */
#pragma once
// A run for the ship's shot pool tests: the game started headless with its sounds and an empty task
// list, a 4096 px square world with the camera in its middle and the view unturned, the pool at its
// run priority, and a recording fake for every partner the shots call. Pools, large enemies and
// bosses are stand-in tasks that carry only their group; the fake answers for them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "shots/MyShot2.h"
#include "shots/MyShot2Partners.h"
#include "text/TextFixtures.h"

namespace myshottest {

// One call into a partner: its name, the task it went to, its numbers in argument order.
struct Call {
    std::string name;
    TaskEx* task;
    // Integer arguments such as codes, indexes and modes are stored converted to float, so tests
    // compare them as floats.
    std::vector<float> args;
};

// Overrides that report hits or damage call Rec first, so the order in calls is the order MyShot2
// made the calls. Pure geometry queries never appear in calls.
class FakePartners : public MyShot2Partners {
  public:
    // Looked up by task pointer in objects; the four vectors run in parallel, one element per box,
    // and the box count is the size of boxX.
    struct Object {
        std::vector<float> boxX, boxY, worldX, worldY; // screen and world centres of the boxes
        int32_t modeWord = -1;
        // While false, EnemyMModeWord returns nullptr instead of a pointer to modeWord.
        bool hasModeWord = false;
        float scale = 1.0f;
        int32_t damageAnswer = 3;
    };
    struct BossFake {
        // HitTestBossBoxes returns the slot for the mode it is given; any mode outside 0 to 2
        // gives -1.
        int32_t boxAnswer[3] = {-1, -1, -1}; // by mode
        int32_t damageAnswer = 3;
        float boxWorldX = 0.0f, boxWorldY = 0.0f;
    };

    std::vector<Call> calls;
    // Answers.
    int32_t hShot = -1, hTarget = -1, hOnScreen = -1;
    // lSubBox is written through the caller's subBox pointer only when lSubBoxes is not -1; lSubX
    // and lSubY are returned by EnemyLSubBoxWorld.
    int32_t lSubBoxes = -1, lSubBox = 0, lTarget = -1, lRect = -1;
    float lSubX = 0.0f, lSubY = 0.0f;
    // EnemyXHitTestShot returns xPierce when the code is 7 and xShot for every other code.
    int32_t xShot = -1, xPierce = -1, xCircle = -1, xOnScreen = -1;
    // Looked up by entry index through Entry; an index with no map entry yields a default entry of
    // kind 9999.
    std::map<int32_t, ShotTargetEntry> hEntries, lEntries, xEntries;
    // Both maps are read with operator[], which inserts a default value for an unregistered task.
    // Such an object has no boxes, scale 1 and damage answer 3, and such a boss answers -1 for
    // every box test.
    std::map<TaskEx*, Object> objects;
    std::map<TaskEx*, BossFake> bosses;

    int Count(const std::string& name) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.name == name ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> v;
        for (const Call& c : calls) {
            v.push_back(c.name);
        }
        return v;
    }
    // Returns the first call with that name. The pointer points into calls and is invalidated once
    // calls grows.
    const Call* Find(const std::string& name) const {
        for (const Call& c : calls) {
            if (c.name == name) {
                return &c;
            }
        }
        return nullptr;
    }

    void Rec(const char* name, TaskEx* t, std::vector<float> args) {
        calls.push_back({name, t, std::move(args)});
    }
    // For example, with hEntries holding only index 2, asking for index 5 gives a
    // value-initialized entry whose kind is 9999.
    static ShotTargetEntry Entry(const std::map<int32_t, ShotTargetEntry>& m, int32_t i) {
        const auto it = m.find(i);
        if (it != m.end()) {
            return it->second;
        }
        ShotTargetEntry free{};
        free.kind = 9999;
        return free;
    }

    int32_t EnemyHHitTestShot(TaskEx* pool, float l, float t, float r, float b, float damage,
                              int32_t code) override {
        Rec("H.HitTestShot", pool, {l, t, r, b, damage, float(code)});
        return hShot;
    }
    int32_t EnemyHHitTestTarget(TaskEx* pool, EntryIndex index, float l, float t, float r, float b,
                                float damage) override {
        Rec("H.HitTestTarget", pool, {float(index.value), l, t, r, b, damage});
        return hTarget;
    }
    int32_t EnemyHHitTestShotOnScreen(TaskEx* pool, int32_t mode, float l, float t, float r, float b,
                                      float damage) override {
        Rec("H.HitTestShotOnScreen", pool, {float(mode), l, t, r, b, damage});
        return hOnScreen;
    }
    ShotTargetEntry EnemyHEntry(TaskEx* pool, EntryIndex index) override {
        Rec("H.Entry", pool, {float(index.value)});
        return Entry(hEntries, index.value);
    }
    void EnemyHDestroyEntry(TaskEx* pool, int32_t code, float damage, EntryIndex index) override {
        Rec("H.DestroyEntry", pool, {float(code), damage, float(index.value)});
    }
    void EnemyHReleaseLock(TaskEx* pool, EntryIndex index) override {
        Rec("H.ReleaseLock", pool, {float(index.value)});
    }
    int32_t EnemyLHitTestShotSubBoxes(TaskEx* pool, float l, float t, float r, float b, float damage,
                                      int32_t code, int32_t* subBox) override {
        Rec("L.HitTestShotSubBoxes", pool, {l, t, r, b, damage, float(code)});
        if (lSubBoxes != -1) {
            *subBox = lSubBox;
        }
        return lSubBoxes;
    }
    int32_t EnemyLHitTestTarget(TaskEx* pool, float l, float t, float r, float b, float damage,
                                EntryIndex index) override {
        Rec("L.HitTestTarget", pool, {l, t, r, b, damage, float(index.value)});
        return lTarget;
    }
    int32_t EnemyLDamageInRect(TaskEx* pool, float l, float t, float r, float b, float damage) override {
        Rec("L.DamageInRect", pool, {l, t, r, b, damage});
        return lRect;
    }
    ShotTargetEntry EnemyLEntry(TaskEx* pool, EntryIndex index) override {
        Rec("L.Entry", pool, {float(index.value)});
        return Entry(lEntries, index.value);
    }
    // x and y are always overwritten, even for a sub-box outside 0 to 15, which makes the call
    // return false.
    bool EnemyLSubBoxWorld(TaskEx*, EntryIndex, int32_t subBox, float& x, float& y) override {
        x = lSubX;
        y = lSubY;
        return subBox >= 0 && subBox < 16;
    }
    void EnemyLDestroyEntry(TaskEx* pool, EntryIndex index, float damage) override {
        Rec("L.DestroyEntry", pool, {float(index.value), damage});
    }
    void EnemyLReleaseLock(TaskEx* pool, EntryIndex index) override {
        Rec("L.ReleaseLock", pool, {float(index.value)});
    }
    int32_t EnemyXHitTestShot(TaskEx* pool, float l, float t, float r, float b, float damage,
                              int32_t code) override {
        Rec("X.HitTestShot", pool, {l, t, r, b, damage, float(code)});
        return code == 7 ? xPierce : xShot;
    }
    int32_t EnemyXHitTestShotCircle(TaskEx* pool, float x, float y, float radius, float damage,
                                    int32_t code) override {
        Rec("X.HitTestShotCircle", pool, {x, y, radius, damage, float(code)});
        return xCircle;
    }
    int32_t EnemyXHitTestShotOnScreen(TaskEx* pool, float l, float t, float r, float b,
                                      float damage) override {
        Rec("X.HitTestShotOnScreen", pool, {l, t, r, b, damage});
        return xOnScreen;
    }
    ShotTargetEntry EnemyXEntry(TaskEx* pool, EntryIndex index) override {
        Rec("X.Entry", pool, {float(index.value)});
        return Entry(xEntries, index.value);
    }
    void EnemyXDestroyEntry(TaskEx* pool, float damage, EntryIndex index) override {
        Rec("X.DestroyEntry", pool, {damage, float(index.value)});
    }
    int32_t EnemyMBoxCount(TaskEx* object) override {
        // EnemyMBoxScreen and EnemyMBoxWorld use at(), so a box index at or past this count throws
        // std::out_of_range.
        return static_cast<int32_t>(objects[object].boxX.size());
    }
    void EnemyMBoxScreen(TaskEx* object, int32_t box, float& x, float& y) override {
        x = objects[object].boxX.at(box);
        y = objects[object].boxY.at(box);
    }
    void EnemyMBoxWorld(TaskEx* object, int32_t box, float& x, float& y) override {
        x = objects[object].worldX.at(box);
        y = objects[object].worldY.at(box);
    }
    int32_t* EnemyMModeWord(TaskEx* object) override {
        Object& o = objects[object];
        return o.hasModeWord ? &o.modeWord : nullptr;
    }
    float EnemyMScale(TaskEx* object) override { return objects[object].scale; }
    int32_t EnemyMDamage(TaskEx* object, int32_t code, float damage) override {
        Rec("M.Damage", object, {float(code), damage});
        return objects[object].damageAnswer;
    }
    void EnemyMReleaseLock(TaskEx* object) override { Rec("M.ReleaseLock", object, {}); }
    // The rectangle is recorded in left, right, top, bottom order, unlike the other hit tests,
    // which record left, top, right, bottom.
    int32_t HitTestBossBoxes(TaskEx* boss, int32_t mode, float l, float r, float t, float b) override {
        Rec("B.HitTestBossBoxes", boss, {float(mode), l, r, t, b});
        return mode >= 0 && mode < 3 ? bosses[boss].boxAnswer[mode] : -1;
    }
    int32_t DamageBoss(TaskEx* boss, float damage) override {
        Rec("B.DamageBoss", boss, {damage});
        return bosses[boss].damageAnswer;
    }
    // Any box index of 0 or more succeeds with the boss's single world point; a negative one
    // returns false.
    bool BossBoxWorld(TaskEx* boss, int32_t box, float& x, float& y) override {
        x = bosses[boss].boxWorldX;
        y = bosses[boss].boxWorldY;
        return box >= 0;
    }
    void EnemyShot2ClearShotsInRect(TaskEx* pool, int32_t mode, float l, float t, float r, float b) override {
        Rec("S.ClearShotsInRect", pool, {float(mode), l, t, r, b});
    }
};

class MyShot2Test : public texttest::SoundTest {
  protected:
    // The world, camera and field globals and the seed are set before the pool is created, and the
    // override is installed before it, so the pool's construction and every later partner call see
    // this state and reach the fake.
    void SetUp() override {
        texttest::SoundTest::SetUp();
        runState = kRunRunning;
        stageId = 1;
        gamePhase = 2;
        worldWidth = worldHeight = 4096.0f;
        cameraX = cameraY = 2048.0f;
        viewAngle = 0.0f;
        forwardSpeed = sideSpeed = 0.0f;
        fieldLeft = 0.0f;
        fieldRight = 800.0f;
        fieldTop = 0.0f;
        fieldBottom = 768.0f;
        GameSrand(1);
        MyShot2Partners::SetOverride(&fake);
        pool = CreateTask<MyShot2>(MyShot2::kPriority);
        ASSERT_NE(pool, nullptr);
    }
    // Clears the override so that no later code keeps a pointer to this fixture's fake after it is
    // destroyed.
    void TearDown() override { MyShot2Partners::SetOverride(nullptr); }

    // A task that stands for a pool, an object or a boss only by its group.
    static TaskEx* Stand(int32_t group, float priority = 0.5f) {
        TaskEx* t = CreateTask<TaskEx>(priority);
        t->groupId = group;
        return t;
    }
    // A large enemy with one box centred on the screen point (sx, sy), half size 16.
    TaskEx* Object(float sx, float sy, int32_t serial = 500, float priority = 0.4f) {
        // For example, screen point (viewAnchorX + 100, viewAnchorY) gives box world centre (2148,
        // 2048) with the camera at 2048.
        TaskEx* o = Stand(TaskGroup::EnemyM, priority);
        o->serial = serial;
        o->hitHalfW = o->hitHalfH = 16.0f;
        o->state = 2;
        FakePartners::Object& f = fake.objects[o];
        f.boxX = {sx};
        f.boxY = {sy};
        f.worldX = {WorldX(sx)};
        f.worldY = {WorldY(sy)};
        return o;
    }
    TaskEx* BossStand(int32_t serial, float priority = 0.3f) {
        TaskEx* b = Stand(TaskGroup::Boss, priority);
        b->serial = serial;
        // Inserts a default BossFake, so the boss answers -1 to every box test and 3 to damage
        // until the test changes its entry.
        fake.bosses[b];
        return b;
    }
    // A world point that projects onto the given screen point (view angle 0).
    static float WorldX(float screenX) { return cameraX + (screenX - viewAnchorX); }
    static float WorldY(float screenY) { return cameraY + (screenY - viewAnchorY); }
    // Adds a shot whose screen position is (sx, sy); answers its entry.
    int32_t AddAt(int32_t type, float sx, float sy, float speed = 0.0f, int32_t target = 0,
                  float angle = 0.0f, float scale = 1.0f, int32_t variant = 0) {
        const int32_t before = pool->usedCount();
        pool->AddShot(type, WorldX(sx), WorldY(sy), speed, target, angle, scale, variant);
        (void)before;
        // Searches from the last used entry downward for the type and the exact world position
        // just passed in; returns -1 when no entry matches.
        for (int32_t i = pool->usedCount() - 1; i >= 0; --i) {
            if (pool->e.shotType[i] == type && pool->e.worldX[i] == WorldX(sx) &&
                pool->e.worldY[i] == WorldY(sy)) {
                return i;
            }
        }
        return -1;
    }
    int CountGroup(int32_t group) const { return CountTasksOfGroup(group); }

    FakePartners fake;
    MyShot2* pool = nullptr;
};

} // namespace myshottest
