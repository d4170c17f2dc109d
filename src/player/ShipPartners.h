#pragma once
// The calls the ship, its lock-on and its pods make into tasks that are still growing elsewhere
// (the shot pools, the enemy pools, the large enemies, the bosses, the mother ship and the stage).
// Each goes through one member here; until the partner offers it, the member says so once on
// stderr and answers "nothing happened". Tests put a recording fake in place with SetOverride.
#include <cstdint>

class TaskEx;

class ShipPartners {
  public:
    virtual ~ShipPartners() = default;

    // The calls in use: the override when one is set, else the built-in ones.
    static ShipPartners& Get();
    static void SetOverride(ShipPartners* fake);

    // The ship's shot pool (group 42).
    virtual void MyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                                float angle, float scale, int32_t variant);

    // The enemy bullet pool (group 8).
    virtual void EnemyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float angle, float speed,
                                   int32_t timer, float scale, int32_t param);
    virtual void EnemyShot2CancelShotsInCircle(TaskEx* pool, float x, float y, float radius);
    virtual void EnemyShot2CancelAllShots(TaskEx* pool);
    // The value of the bullets taken out of the screen rectangle.
    virtual float EnemyShot2ClearShotsInRect(TaskEx* pool, int32_t mode, float left, float top, float right,
                                             float bottom);

    // The enemy pools: EnemyL (group 5), EnemyH (3), EnemyX (4).
    virtual void EnemyLDamageInCircle(TaskEx* pool, float x, float y, float radius, float damage);
    virtual void EnemyHDamageInCircle(TaskEx* pool, float x, float y, float radius, float damage);
    virtual void EnemyXDamageInCircle(TaskEx* pool, float x, float y, float radius, float damage);
    virtual int32_t EnemyLHitTestLockOn(TaskEx* pool, int32_t mode, float left, float top, float right,
                                        float bottom, float value);
    virtual int32_t EnemyHHitTestLockOn(TaskEx* pool, int32_t mode, float left, float top, float right,
                                        float bottom, float value);
    virtual int32_t EnemyXHitTestLockOn(TaskEx* pool, int32_t mode, float left, float top, float right,
                                        float bottom, float value);
    virtual int32_t EnemyLHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                      float damage, int32_t code);
    virtual int32_t EnemyHHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                      float damage, int32_t code);

    // A large enemy (group 1): its boxes, its lock count, its side word and its damage.
    virtual int32_t EnemyMHitTestBoxes(TaskEx* object, int32_t mode, float left, float right, float top,
                                       float bottom);
    virtual int32_t EnemyMBoxCount(TaskEx* object);
    virtual void EnemyMBoxScreen(TaskEx* object, int32_t box, float& x, float& y);
    virtual int32_t EnemyMLockCount(TaskEx* object);
    virtual int32_t* EnemyMModeWord(TaskEx* object);
    virtual int32_t EnemyMDamage(TaskEx* object, int32_t shotCode, float damage);

    // A boss task (group 7).
    virtual int32_t HitTestBossBoxes(TaskEx* boss, int32_t mode, float left, float right, float top,
                                     float bottom);
    virtual int32_t DamageBoss(TaskEx* boss, float damage);

    // A mother-ship part (group 16): 6 when the screen rectangle touches one of its boxes.
    virtual int32_t MotherHitTestRect(TaskEx* part, float left, float top, float right, float bottom);

    // The stage task's tile under a world point; -1 without a stage.
    virtual int32_t StageTileAt(TaskEx* stage, float x, float y);
};
