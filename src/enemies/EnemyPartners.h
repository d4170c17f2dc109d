#pragma once
// The calls the enemy pools make into the shot, bullet, item and EnemyH pools, each routed through
// one replaceable function, so the pools' tests can watch them. The caller looks the partner task
// up by group and passes it; a missing task means the call is skipped by the caller.
#include <cstdint>

class TaskEx;

struct EnemyPartners {
    // EnemyShot2::AddShot(type, x, y, angle, speed, timer, scale, extra)
    void (*addEnemyShot)(TaskEx* pool, int32_t type, float x, float y, float angle, float speed,
                         int32_t timer, float scale, int32_t extra);
    // EnemyShot2::CancelAllShots(unused)
    void (*cancelAllShots)(TaskEx* pool);
    // MyShot2::AddShot(type, x, y, speed, targetId, angle, scale, variant)
    void (*addMyShot)(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t targetId,
                      float angle, float scale, int32_t variant);
    // LowShot::AddShot(type, x, y, speed, ownerId, angle, scale, scale2, extra)
    void (*addLowShot)(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t ownerId,
                       float angle, float scale, float scale2, int32_t extra);
    // Item2::AddItem(type, x, y, param, value)
    void (*addItem)(TaskEx* pool, int32_t type, float x, float y, float param, int32_t value);
    // EnemyH::AddEntry(kind, x, y, angle, serial, ownerId)
    void (*addEnemyH)(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                      int32_t ownerId);
    // EnemyH::DestroyOwnedEntries(ownerId)
    void (*destroyOwnedEnemyH)(TaskEx* pool, int32_t ownerId);
    // A new EnemyM object at `priority` (EnemyM(kind, x, y, angle, serial, linkIndex, size, mode));
    // false when the arena is full, and then the caller takes no serial.
    bool (*addEnemyM)(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                      int32_t linkIndex, float size, int32_t mode);
};

// The routes in use; the game's own at start-up.
extern EnemyPartners enemyPartners;
// Puts the game's own routes back (tests replace single members).
void ResetEnemyPartners();
