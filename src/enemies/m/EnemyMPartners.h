#pragma once
// The calls the large enemies make into other tasks that tests want to see: explosions, bullets,
// missiles, items, sounds and the harm done to the ship. The built-in members go to the real tasks
// (each found as the first task of its group; none makes the call do nothing). Tests put a recording
// fake in place with SetOverride.
#include <cstdint>

class TaskEx;

class EnemyMPartners {
  public:
    virtual ~EnemyMPartners() = default;

    static EnemyMPartners& Get();
    static void SetOverride(EnemyMPartners* fake);

    // A block for an explosion just over its owner (priority given); null when the arena is full.
    virtual void* AllocExplosion(float priority);
    virtual void MakeExplosion(void* block, int32_t kind, float x, float y, float sx, float sy, float vx,
                               float vy);
    virtual bool HasShotPool();
    virtual void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
                         int32_t last);
    virtual bool HasMissilePool();
    virtual void AddMissile(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner);
    // A valued item into the item pool (nothing without one).
    virtual void AddItem(int32_t type, float x, float y, float angle, int32_t value);
    virtual void PlaySound(int32_t id);
    virtual void TakeDamage(TaskEx* player, int32_t kind, float damage);
    // The ship's knock-back, when the key task exists.
    virtual void KnockBack(float x, float y, float limit, int32_t flag);

    // The parts pool (EnemyX::AddEntry): part kind, x, y, angle, serial, owner serial, part index.
    virtual bool HasPartsPool();
    virtual void AddPart(int32_t kind, float x, float y, float angle, int32_t serial, int32_t ownerSerial,
                         int32_t partIndex);
    // One entry into the ground pool (EnemyL::AddEntry); nothing without the pool.
    virtual void AddGroundEntry(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                                int32_t param);
    // Missiles of a kind in flight (EnemyH::CountKind); 0 without the pool.
    virtual int32_t CountMissiles(int32_t kind);
    // A shell of the unit-to-unit pool (LowShot::AddShot), given to the enemy pools' own call.
    virtual bool HasLowShotPool();
    virtual void AddLowShot(int32_t type, float x, float y, float speed, int32_t owner, float angle,
                            float scale, float scale2, int32_t last);
};
