#pragma once
// The calls the enemy placer makes into the pools, the large enemies and the boss classes. The
// built-in members go to the partner's member where it exists and otherwise log one line once and
// answer "nothing made"; tests put a recording fake in with SetOverride.
#include <cstdint>

class TaskEx;

class ControlEnemyPartners {
  public:
    virtual ~ControlEnemyPartners() = default;

    static ControlEnemyPartners& Get();
    // Null puts the game's own members back.
    static void SetOverride(ControlEnemyPartners* fake);

    // The tasks the placer works with, looked up when it needs them (any of them may be missing).
    virtual TaskEx* EnemyHPool();
    virtual TaskEx* EnemyLPool();
    virtual TaskEx* Ship();
    virtual TaskEx* Efect1Pool();
    virtual TaskEx* Efect0Pool();

    // EnemyL::AddEntry(kind, x, y, angle, serial, ownerId, param)
    virtual void AddEnemyL(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t owner, int32_t param);
    // EnemyH::AddEntry(kind, x, y, angle, serial, ownerId)
    virtual void AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t owner);
    // Efect1::AddEntry(type, x, y, scale, angle, param, link, variant)
    virtual void AddEfect1(TaskEx* pool, int32_t type, float x, float y, float scale, float angle,
                           float param, int32_t link, int32_t variant);
    // Efect0::AddEntry(type, x, y, scale, angle, param, variant, linkId)
    virtual void AddEfect0(TaskEx* pool, int32_t type, float x, float y, float scale, float angle,
                           float param, int32_t variant, int32_t linkId);
    // A block for one large enemy at that priority; null when none can be had. The object's serial
    // and position are drawn only once its block is had, so the block comes first.
    virtual void* AllocEnemyM(float priority);
    // EnemyM::EnemyM(kind, x, y, angle, serial, linkIndex, size, mode) on a block from AllocEnemyM.
    virtual void MakeEnemyM(void* block, int32_t kind, float x, float y, float angle, int32_t serial,
                            int32_t linkIndex, float size, int32_t mode);
};
