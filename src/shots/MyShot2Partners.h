#pragma once
// The calls the ship's shot pool makes into the enemy pools, the large enemies, the bosses and the
// enemy bullet pool. Each goes through one member here, so tests can put a recording fake in place
// with SetOverride.
#include <cstdint>

#include "enemies/pool/EntryIndex.h"

class TaskEx;

// What the shots read of one entry of an enemy pool.
struct ShotTargetEntry {
    int32_t kind;
    float worldX, worldY;
    float scale;
    int32_t hitLayer;
    int32_t state;
    float hp;
    float hitHalfH;
};

class MyShot2Partners {
  public:
    virtual ~MyShot2Partners() = default;

    // The calls in use: the override when one is set, else the built-in ones.
    static MyShot2Partners& Get();
    static void SetOverride(MyShot2Partners* fake);

    // EnemyH pool (group 3). Indices are checked by the caller.
    virtual int32_t EnemyHHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                      float damage, int32_t code);
    virtual int32_t EnemyHHitTestTarget(TaskEx* pool, EntryIndex index, float left, float top, float right,
                                        float bottom, float damage);
    virtual int32_t EnemyHHitTestShotOnScreen(TaskEx* pool, int32_t mode, float left, float top, float right,
                                              float bottom, float damage);
    virtual ShotTargetEntry EnemyHEntry(TaskEx* pool, EntryIndex index);
    virtual void EnemyHDestroyEntry(TaskEx* pool, int32_t code, float damage, EntryIndex index);
    virtual void EnemyHReleaseLock(TaskEx* pool, EntryIndex index);

    // EnemyL pool (group 5).
    virtual int32_t EnemyLHitTestShotSubBoxes(TaskEx* pool, float left, float top, float right, float bottom,
                                              float damage, int32_t code, int32_t* subBox);
    // `index` -2 tests every entry on the screen.
    virtual int32_t EnemyLHitTestTarget(TaskEx* pool, float left, float top, float right, float bottom,
                                        float damage, EntryIndex index);
    virtual int32_t EnemyLDamageInRect(TaskEx* pool, float left, float top, float right, float bottom,
                                       float damage);
    virtual ShotTargetEntry EnemyLEntry(TaskEx* pool, EntryIndex index);
    // World position of one sub-box of an entry; false when the entry has no such sub-box.
    virtual bool EnemyLSubBoxWorld(TaskEx* pool, EntryIndex index, int32_t subBox, float& x, float& y);
    virtual void EnemyLDestroyEntry(TaskEx* pool, EntryIndex index, float damage);
    virtual void EnemyLReleaseLock(TaskEx* pool, EntryIndex index);

    // EnemyX parts pool (group 4).
    virtual int32_t EnemyXHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                      float damage, int32_t code);
    virtual int32_t EnemyXHitTestShotCircle(TaskEx* pool, float x, float y, float radius, float damage,
                                            int32_t code);
    virtual int32_t EnemyXHitTestShotOnScreen(TaskEx* pool, float left, float top, float right, float bottom,
                                              float damage);
    virtual ShotTargetEntry EnemyXEntry(TaskEx* pool, EntryIndex index);
    virtual void EnemyXDestroyEntry(TaskEx* pool, float damage, EntryIndex index);

    // A large enemy (group 1): its hit boxes (screen and world centres), side word (null when it has
    // none), scale, damage and the lock back.
    virtual int32_t EnemyMBoxCount(TaskEx* object);
    virtual void EnemyMBoxScreen(TaskEx* object, int32_t box, float& x, float& y);
    virtual void EnemyMBoxWorld(TaskEx* object, int32_t box, float& x, float& y);
    virtual int32_t* EnemyMModeWord(TaskEx* object);
    virtual float EnemyMScale(TaskEx* object);
    virtual int32_t EnemyMDamage(TaskEx* object, int32_t shotCode, float damage);
    virtual void EnemyMReleaseLock(TaskEx* object);

    // A boss task (group 7).
    virtual int32_t HitTestBossBoxes(TaskEx* boss, int32_t mode, float left, float right, float top,
                                     float bottom);
    virtual int32_t DamageBoss(TaskEx* boss, float damage);
    // World position of one hit box; false when the boss has no such box.
    virtual bool BossBoxWorld(TaskEx* boss, int32_t box, float& x, float& y);

    // The enemy bullet pool (group 8).
    virtual void EnemyShot2ClearShotsInRect(TaskEx* pool, int32_t mode, float left, float top, float right,
                                            float bottom);
};
