#pragma once
// The calls a stage makes into the enemy pools, large enemies, bullet pools and the stage select,
// gathered in one place: each goes to its partner's member where that exists, and otherwise
// logs one line (once) and answers "nothing happened". Tests put a recording fake in its place.
#include <cstdint>

class TaskEx;

class StagePartners {
  public:
    virtual ~StagePartners() = default;

    // The calls in use: the override when one is set, else the built-in ones.
    static StagePartners& Get();
    static void SetOverride(StagePartners* fake);

    // EnemyH pool (group 3).
    virtual void AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t owner);
    virtual int32_t CountEnemyHKind(TaskEx* pool, int32_t kind);
    virtual void ClearEnemyH(TaskEx* pool, int32_t mode);
    // EnemyL pool (group 5).
    virtual void ClearEnemyL(TaskEx* pool, int32_t mode);
    virtual void AddEnemyL(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t owner, int32_t param);
    // Large enemies (group 1).
    virtual void DamageEnemyM(TaskEx* object, int32_t shotCode, float damage);
    // A new large enemy; false when none was made.
    virtual bool CreateEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                              int32_t linkIndex, float size, int32_t mode);
    // The surprise attack's large enemy: its block first (null when the arena is full), then,
    // once the caller has drawn its position, the enemy in it.
    virtual void* AllocEnemyM(float priority);
    virtual void ConstructEnemyM(void* block, int32_t kind, float x, float y, float angle, int32_t serial,
                                 int32_t linkIndex, float size, int32_t mode);
    // EnemyX parts pool (group 4): a ground object placed from the object layer, and the removal
    // of every entry (each placed cell is given back first).
    virtual void AddEnemyX(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t owner, int32_t param);
    virtual void ClearEnemyX(TaskEx* pool);
    // Enemy bullet pool (group 8).
    virtual void CancelAllShots(TaskEx* pool);
    // A single-shot task (group 44 or 18 by kind); false when none was made.
    virtual bool CreateSingleShot(float priority, int32_t kind, float x, float y, float angle, float speed,
                                  int32_t intParam, float floatParam);
    // The ship controller (group 10): ships left, the one in play included, and the loss of one.
    virtual int32_t ShipsLeft(TaskEx* controller);
    virtual void LoseShip(TaskEx* controller);
    // The player (group 0) loses its equipment after a lost mission.
    virtual void ResetEquipmentOnLoss(TaskEx* player);
    // The stage select (group 51) takes the finished run.
    virtual void CommitStageResult(TaskEx* stageSelect);
};
