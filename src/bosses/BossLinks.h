#pragma once
// The boss objects' calls into tasks of other subsystems, in one place: the enemy bullet pool, the
// item pickups, the ship's damage and knock-back. Each looks its task up when it is called and does
// nothing when it is missing. A recorder set here takes every call instead (tests watch a fight
// through it).
#include <cstdint>

class TaskEx;

namespace BossLinks {

class Recorder {
  public:
    virtual ~Recorder() = default;
    virtual void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
                         int32_t last) = 0;
    virtual void CancelAllShots() = 0;
    virtual void AddItem(int32_t type, float x, float y, float value0, int32_t value) = 0;
    virtual void DropWreckItem(int32_t kind, float x, float y, float angle) = 0;
    virtual void TakeDamage(TaskEx* player, int32_t kind, float damage) = 0;
    virtual void KnockBack(float x, float y, float limit, int32_t flag) = 0;
    // The enemy-pool and object calls; a recorder that does not watch them lets them pass unseen.
    virtual void AddEnemyL(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                           int32_t param) {
        (void)kind, (void)x, (void)y, (void)angle, (void)serial, (void)owner, (void)param;
    }
    virtual void AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) {
        (void)kind, (void)x, (void)y, (void)angle, (void)serial, (void)owner;
    }
    virtual void AddEnemyX(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                           int32_t param) {
        (void)kind, (void)x, (void)y, (void)angle, (void)serial, (void)owner, (void)param;
    }
    virtual void ClearEnemyH(int32_t mode) { (void)mode; }
    // True as if the object had been made.
    virtual bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                           int32_t link, float size, int32_t mode) {
        (void)priority, (void)kind, (void)x, (void)y, (void)angle, (void)serial, (void)link, (void)size,
            (void)mode;
        return true;
    }
};

// Null puts the real partners back.
void SetRecorder(Recorder* recorder);

// One bullet into the enemy bullet pool (group 8), when it exists.
void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
             int32_t last);
// Every enemy bullet in flight vanishes.
void CancelAllShots();
// A valued item into the item pool (group 30), when it exists.
void AddItem(int32_t type, float x, float y, float value0, int32_t value);
// A pickup left by a part turned into wreckage, just over `priority`.
void DropWreckItem(float priority, int32_t kind, float x, float y, float angle);
// The ship's damage and its knock-back from a point of contact.
void TakeDamage(TaskEx* player, int32_t kind, float damage);
void KnockBack(float x, float y, float limit, int32_t flag);
// An entry of the EnemyL pool (group 5); false when there is no pool (the caller then takes no serial).
bool AddEnemyL(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner, int32_t param);
// An entry of the EnemyH pool (group 3); false when there is no pool.
bool AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner);
// An entry of the EnemyX parts pool (group 4); false when there is no pool.
bool AddEnemyX(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner, int32_t param);
// Clears the EnemyH pool's entries of `mode` (EnemyH::ClearByMode), when the pool exists.
void ClearEnemyH(int32_t mode);
// A new EnemyM object at `priority`; false when the arena is full (the caller then takes no serial).
bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
               float size, int32_t mode);
// The enemy bullet pool exists (a pattern that draws only with a pool asks first).
bool HasShotPool();

} // namespace BossLinks
