/*
 * Forwards the bullet pool's calls into the enemy pools, large enemies, bosses, the lock-on task
 * and the ship's shot pool, so a test can swap them all at once through SetOverride. Get picks the
 * registered fake when one is set and a static built-in instance otherwise. Most members pass
 * their arguments through to a typed pointer; EnemyMBoxCount and BossHitBoxWorld clamp to the
 * fixed array sizes, while the box-position getters trust whatever index they receive.
 */
#include "ShotPartners.h"

#include "bosses/Boss.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "player/LockOn.h"
#include "shots/MyShot2.h"

namespace {

ShotPartners builtIn;
// Not owned; the fake must outlive its use, and nullptr restores builtIn.
ShotPartners* overrideCalls = nullptr;

} // namespace

ShotPartners& ShotPartners::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void ShotPartners::SetOverride(ShotPartners* fake) {
    overrideCalls = fake;
}

void ShotPartners::EnemyLEntryInfo(const EnemyL* pool, EntryIndex index, EntryInfo& record) {
    pool->GetEntryInfo(&record, index);
}

void ShotPartners::EnemyHEntryInfo(const EnemyH* pool, EntryIndex index, EntryInfo& record) {
    pool->GetEntryInfo(&record, index);
}

void ShotPartners::EnemyXEntryInfo(const EnemyX* pool, EntryIndex index, EntryInfo& record) {
    pool->GetEntryInfo(&record, index);
}

int32_t ShotPartners::EnemyHHitTestBullet(EnemyH* pool, float left, float top, float right, float bottom,
                                          float damage, int32_t skip1, int32_t skip2) {
    return pool->HitTestBullet(left, top, right, bottom, damage, skip1, skip2);
}

void ShotPartners::EnemyHDestroyEntry(EnemyH* pool, int32_t code, float damage, EntryIndex index) {
    pool->DestroyEntry(code, damage, index);
}

void ShotPartners::EnemyHReleaseLock(EnemyH* pool, EntryIndex index) {
    pool->ReleaseLock(index);
}

void ShotPartners::EnemyLReleaseLock(EnemyL* pool, EntryIndex index) {
    pool->ReleaseLock(index);
}

void ShotPartners::EnemyXReleaseLock(EnemyX* pool, EntryIndex index) {
    pool->ReleaseLock(index);
}

int32_t ShotPartners::EnemyMBoxCount(const EnemyM* object) {
    // Clamps to kMaxBoxes so loops bounded by this count stay inside the box arrays; a negative
    // boxCount passes through and such a loop runs zero times.
    return object->boxCount < EnemyM::kMaxBoxes ? object->boxCount : EnemyM::kMaxBoxes;
}

void ShotPartners::EnemyMBoxScreen(const EnemyM* object, int32_t box, float& x, float& y) {
    // No range check here: box must be below the value EnemyMBoxCount returns.
    x = object->boxX[box];
    y = object->boxY[box];
}

void ShotPartners::EnemyMBoxWorld(const EnemyM* object, int32_t box, float& x, float& y) {
    x = object->boxWorldX[box];
    y = object->boxWorldY[box];
}

int32_t ShotPartners::EnemyMDamage(EnemyM* object, int32_t shotCode, float damage) {
    return object->Damage(shotCode, damage);
}

int32_t ShotPartners::EnemyMHitTestBullet(EnemyM* object, float left, float top, float right, float bottom) {
    return object->HitTestBullet(left, top, right, bottom);
}

int32_t ShotPartners::EnemyMIsOnScreen(const EnemyM* object, float margin) {
    return object->IsOnScreen(margin);
}

void ShotPartners::EnemyMReleaseLock(EnemyM* object) {
    object->ReleaseLock();
}

bool ShotPartners::BossHitBoxWorld(const Boss* boss, int32_t box, float& x, float& y) {
    // When hitBoxCount exceeds kMaxBoxes, boxes from kMaxBoxes upward are refused instead of read
    // past the arrays.
    const int32_t boxes = boss->hitBoxCount < Boss::kMaxBoxes ? boss->hitBoxCount : Boss::kMaxBoxes;
    if (box < 0 || box >= boxes) {
        return false;
    }
    x = boss->boxWorldX[box];
    y = boss->boxWorldY[box];
    return true;
}

int32_t ShotPartners::LockOnAddMissiles(TaskEx* lockOn, int32_t amount) {
    // The lock-on and shot pool arrive as TaskEx and are cast unchecked, unlike the typed enemy
    // pointers above.
    return static_cast<LockOn*>(lockOn)->AddMissiles(amount);
}

void ShotPartners::MyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                                  float angle, float scale, int32_t variant) {
    static_cast<MyShot2*>(pool)->AddShot(type, x, y, speed, target, angle, scale, variant);
}
