#pragma once
// The calls the bullet pool makes into tasks whose members are still growing elsewhere (the enemy
// pools, the large enemies, the bosses, the lock-on and the ship's shot pool). Each goes through one
// member here; until the partner offers it, the member says so once on stderr and answers "nothing
// happened". Tests put a recording fake in place with SetOverride.
#include <cstdint>

#include "enemies/pool/EntryIndex.h"
#include "enemies/pool/EntryInfo.h"

class TaskEx;
class EnemyH;
class EnemyL;
class EnemyX;
class EnemyM;
class Boss;

class ShotPartners {
  public:
    virtual ~ShotPartners() = default;

    // The calls in use: the override when one is set, else the built-in ones.
    static ShotPartners& Get();
    static void SetOverride(ShotPartners* fake);

    // An entry's record from each pool (no check of the index: the caller's job).
    virtual void EnemyLEntryInfo(const EnemyL* pool, EntryIndex index, EntryInfo& record);
    virtual void EnemyHEntryInfo(const EnemyH* pool, EntryIndex index, EntryInfo& record);
    virtual void EnemyXEntryInfo(const EnemyX* pool, EntryIndex index, EntryInfo& record);

    // EnemyH: a bullet against its entries (6 on a hit, else 0); an entry destroyed; a lock back.
    virtual int32_t EnemyHHitTestBullet(EnemyH* pool, float left, float top, float right, float bottom,
                                        float damage, int32_t skip1, int32_t skip2);
    virtual void EnemyHDestroyEntry(EnemyH* pool, int32_t code, float damage, EntryIndex index);
    virtual void EnemyHReleaseLock(EnemyH* pool, EntryIndex index);
    virtual void EnemyLReleaseLock(EnemyL* pool, EntryIndex index);
    virtual void EnemyXReleaseLock(EnemyX* pool, EntryIndex index);

    // EnemyM: its hit boxes (screen and world centres), damage, the bullet test, on-screen test
    // and the lock back.
    virtual int32_t EnemyMBoxCount(const EnemyM* object);
    virtual void EnemyMBoxScreen(const EnemyM* object, int32_t box, float& x, float& y);
    virtual void EnemyMBoxWorld(const EnemyM* object, int32_t box, float& x, float& y);
    virtual int32_t EnemyMDamage(EnemyM* object, int32_t shotCode, float damage);
    virtual int32_t EnemyMHitTestBullet(EnemyM* object, float left, float top, float right, float bottom);
    virtual int32_t EnemyMIsOnScreen(const EnemyM* object, float margin);
    virtual void EnemyMReleaseLock(EnemyM* object);

    // A boss's hit box `box` in world px; false when the boss has no such box.
    virtual bool BossHitBoxWorld(const Boss* boss, int32_t box, float& x, float& y);

    // LockOn::AddMissiles on the lock-on task.
    virtual int32_t LockOnAddMissiles(TaskEx* lockOn, int32_t amount);
    // MyShot2::AddShot on the ship's shot pool.
    virtual void MyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                                float angle, float scale, int32_t variant);
};
