#pragma once
// The calls the enemy pools make into the shot, bullet, item, EnemyH and EnemyM pools. The caller
// looks the partner task up by group and passes it; a missing task means the call is skipped by the
// caller. The built-in members go to the real pools; tests put a recording fake in with SetOverride.
#include <cstdint>

class TaskEx;

class EnemyPartners {
  public:
    virtual ~EnemyPartners() = default;

    static EnemyPartners& Get();
    // Null puts the game's own members back.
    static void SetOverride(EnemyPartners* fake);

    // EnemyShot2::AddShot(type, x, y, angle, speed, timer, scale, extra)
    virtual void AddEnemyShot(TaskEx* pool, int32_t type, float x, float y, float angle, float speed,
                              int32_t timer, float scale, int32_t extra);
    // EnemyShot2::CancelAllShots(unused)
    virtual void CancelAllShots(TaskEx* pool);
    // MyShot2::AddShot(type, x, y, speed, targetId, angle, scale, variant)
    virtual void AddMyShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t targetId,
                           float angle, float scale, int32_t variant);
    // LowShot::AddShot(type, x, y, speed, target, angle, scale, depth, variant)
    virtual void AddLowShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                            float angle, float scale, float depth, int32_t variant);
    // Item2::AddItem(type, x, y, param, value)
    virtual void AddItem(TaskEx* pool, int32_t type, float x, float y, float param, int32_t value);
    // EnemyH::AddEntry(kind, x, y, angle, serial, ownerId)
    virtual void AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t ownerId);
    // EnemyH::DestroyOwnedEntries(ownerId)
    virtual void DestroyOwnedEnemyH(TaskEx* pool, int32_t ownerId);
    // A new EnemyM object at `priority` (EnemyM(kind, x, y, angle, serial, linkIndex, size, mode));
    // false when the arena is full, and then the caller takes no serial.
    virtual bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t linkIndex, float size, int32_t mode);
};
