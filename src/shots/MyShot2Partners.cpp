/*
 * Forwards each call the ship's shot pool makes into other tasks: every member casts the opaque
 * TaskEx pointer to the concrete pool, enemy, boss or bullet type and calls that object's member
 * or reads its fields. Get returns the fake registered with SetOverride while one is set, and a
 * static built-in instance otherwise, so a reference taken from Get before SetOverride keeps
 * pointing at the previous instance. The Entry methods merge the pool's EntryInfo record with the
 * hp and hit half-height read straight from the pool's per-entry arrays. The box-position helpers
 * range-check only the box number and then copy two floats out.
 */
#include "MyShot2Partners.h"

#include "bosses/Boss.h"
#include "enemies/pool/EnemyEntryTable.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "enemies/pool/EntryInfo.h"
#include "shots/EnemyShot2.h"

namespace {

// Default instance with static storage, handed out whenever no override is set; it keeps no state
// of its own.
MyShot2Partners builtIn;
// Not owned: SetOverride only stores the pointer, so the fake must outlive every call made through
// Get, and passing nullptr switches back to builtIn.
MyShot2Partners* overrideCalls = nullptr;

// Copies only the fields EntryInfo carries; the value-initialisation leaves hp and hitHalfH at
// zero until the caller fills them from the pool's own arrays.
ShotTargetEntry FromRecord(const EntryInfo& r) {
    ShotTargetEntry t{};
    t.kind = r.kind;
    t.worldX = r.worldX;
    t.worldY = r.worldY;
    t.scale = r.scale;
    t.hitLayer = r.hitLayer;
    t.state = r.state;
    return t;
}

} // namespace

MyShot2Partners& MyShot2Partners::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void MyShot2Partners::SetOverride(MyShot2Partners* fake) {
    overrideCalls = fake;
}

// ---- EnemyH ----

int32_t MyShot2Partners::EnemyHHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                           float damage, int32_t code) {
    // The downcast is unchecked, so pool must really point at an EnemyH; the same holds for every
    // cast in this file.
    return static_cast<EnemyH*>(pool)->HitTestShot(left, top, right, bottom, damage, code);
}

int32_t MyShot2Partners::EnemyHHitTestTarget(TaskEx* pool, EntryIndex index, float left, float top,
                                             float right, float bottom, float damage) {
    return static_cast<EnemyH*>(pool)->HitTestTarget(index, left, top, right, bottom, damage);
}

int32_t MyShot2Partners::EnemyHHitTestShotOnScreen(TaskEx* pool, int32_t mode, float left, float top,
                                                   float right, float bottom, float damage) {
    return static_cast<EnemyH*>(pool)->HitTestShotOnScreen(mode, left, top, right, bottom, damage);
}

ShotTargetEntry MyShot2Partners::EnemyHEntry(TaskEx* pool, EntryIndex index) {
    const EnemyH* h = static_cast<const EnemyH*>(pool);
    EntryInfo record{};
    h->GetEntryInfo(&record, index);
    ShotTargetEntry t = FromRecord(record);
    // index.value indexes the pool arrays without a bounds check; the header leaves that check to
    // the caller.
    t.hp = h->e.hp[index.value];
    t.hitHalfH = h->e.hitHalfH[index.value];
    return t;
}

void MyShot2Partners::EnemyHDestroyEntry(TaskEx* pool, int32_t code, float damage, EntryIndex index) {
    static_cast<EnemyH*>(pool)->DestroyEntry(code, damage, index);
}

void MyShot2Partners::EnemyHReleaseLock(TaskEx* pool, EntryIndex index) {
    static_cast<EnemyH*>(pool)->ReleaseLock(index);
}

// ---- EnemyL ----

int32_t MyShot2Partners::EnemyLHitTestShotSubBoxes(TaskEx* pool, float left, float top, float right,
                                                   float bottom, float damage, int32_t code,
                                                   int32_t* subBox) {
    return static_cast<EnemyL*>(pool)->HitTestShotSubBoxes(left, top, right, bottom, damage, code, subBox);
}

int32_t MyShot2Partners::EnemyLHitTestTarget(TaskEx* pool, float left, float top, float right, float bottom,
                                             float damage, EntryIndex index) {
    return static_cast<EnemyL*>(pool)->HitTestTarget(left, top, right, bottom, damage, index);
}

int32_t MyShot2Partners::EnemyLDamageInRect(TaskEx* pool, float left, float top, float right, float bottom,
                                            float damage) {
    return static_cast<EnemyL*>(pool)->DamageInRect(left, top, right, bottom, damage);
}

ShotTargetEntry MyShot2Partners::EnemyLEntry(TaskEx* pool, EntryIndex index) {
    const EnemyL* l = static_cast<const EnemyL*>(pool);
    EntryInfo record{};
    l->GetEntryInfo(&record, index);
    ShotTargetEntry t = FromRecord(record);
    t.hp = l->e.hp[index.value];
    t.hitHalfH = l->e.hitHalfH[index.value];
    return t;
}

bool MyShot2Partners::EnemyLSubBoxWorld(TaskEx* pool, EntryIndex index, int32_t subBox, float& x, float& y) {
    const EnemyL* l = static_cast<const EnemyL*>(pool);
    // Only subBox is range-checked; index.value still indexes the per-entry arrays as given, and a
    // rejected subBox leaves x and y untouched.
    if (subBox < 0 || subBox >= kSubBoxes) {
        return false;
    }
    x = l->e.subWorldX[index.value][subBox];
    y = l->e.subWorldY[index.value][subBox];
    return true;
}

void MyShot2Partners::EnemyLDestroyEntry(TaskEx* pool, EntryIndex index, float damage) {
    static_cast<EnemyL*>(pool)->DestroyEntry(index, damage);
}

void MyShot2Partners::EnemyLReleaseLock(TaskEx* pool, EntryIndex index) {
    static_cast<EnemyL*>(pool)->ReleaseLock(index);
}

// ---- EnemyX ----

int32_t MyShot2Partners::EnemyXHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                           float damage, int32_t code) {
    return static_cast<EnemyX*>(pool)->HitTestShot(left, top, right, bottom, damage, code);
}

int32_t MyShot2Partners::EnemyXHitTestShotCircle(TaskEx* pool, float x, float y, float radius, float damage,
                                                 int32_t code) {
    return static_cast<EnemyX*>(pool)->HitTestShotCircle(x, y, radius, damage, code);
}

int32_t MyShot2Partners::EnemyXHitTestShotOnScreen(TaskEx* pool, float left, float top, float right,
                                                   float bottom, float damage) {
    return static_cast<EnemyX*>(pool)->HitTestShotOnScreen(left, top, right, bottom, damage);
}

ShotTargetEntry MyShot2Partners::EnemyXEntry(TaskEx* pool, EntryIndex index) {
    const auto* parts = static_cast<const EnemyX*>(pool);
    EntryInfo record{};
    parts->GetEntryInfo(&record, index);
    ShotTargetEntry t = FromRecord(record);
    // Unlike the H and L versions, an index outside 0..kEntries-1 still returns the record fields
    // but with hp and hitHalfH set to 0 rather than reading past the arrays; for example index -1
    // gives hp 0.
    const bool inPool = index.value >= 0 && index.value < EnemyX::kEntries;
    t.hp = inPool ? parts->e.hp[index.value] : 0.0f;
    t.hitHalfH = inPool ? parts->e.hitHalfH[index.value] : 0.0f;
    return t;
}

void MyShot2Partners::EnemyXDestroyEntry(TaskEx* pool, float damage, EntryIndex index) {
    static_cast<EnemyX*>(pool)->DestroyEntry(damage, index);
}

// ---- EnemyM ----

int32_t MyShot2Partners::EnemyMBoxCount(TaskEx* object) {
    // Returns boxCount as stored, without clamping it to kMaxBoxes, so a caller looping to this
    // count relies on the range check inside EnemyMBoxScreen and EnemyMBoxWorld.
    return static_cast<const EnemyM*>(object)->boxCount;
}

void MyShot2Partners::EnemyMBoxScreen(TaskEx* object, int32_t box, float& x, float& y) {
    const EnemyM* m = static_cast<const EnemyM*>(object);
    // An out-of-range box returns silently with x and y unchanged and no failure signal, so
    // callers should give them a starting value.
    if (box < 0 || box >= EnemyM::kMaxBoxes) {
        return;
    }
    x = m->boxX[box];
    y = m->boxY[box];
}

void MyShot2Partners::EnemyMBoxWorld(TaskEx* object, int32_t box, float& x, float& y) {
    const EnemyM* m = static_cast<const EnemyM*>(object);
    if (box < 0 || box >= EnemyM::kMaxBoxes) {
        return;
    }
    x = m->boxWorldX[box];
    y = m->boxWorldY[box];
}

int32_t* MyShot2Partners::EnemyMModeWord(TaskEx* object) {
    // The address of the object's own modeWord, so the caller can write it directly and it stays
    // valid only while the EnemyM lives.
    return &static_cast<EnemyM*>(object)->modeWord;
}

float MyShot2Partners::EnemyMScale(TaskEx* object) {
    return static_cast<const EnemyM*>(object)->scale;
}

int32_t MyShot2Partners::EnemyMDamage(TaskEx* object, int32_t shotCode, float damage) {
    return static_cast<EnemyM*>(object)->Damage(shotCode, damage);
}

void MyShot2Partners::EnemyMReleaseLock(TaskEx* object) {
    static_cast<EnemyM*>(object)->ReleaseLock();
}

// ---- Bosses ----

int32_t MyShot2Partners::HitTestBossBoxes(TaskEx* boss, int32_t mode, float left, float right, float top,
                                          float bottom) {
    // Argument order here is left, right, top, bottom, not the left, top, right, bottom of the
    // other hit tests; it passes straight through to the free function, which the :: qualifier
    // picks over this member of the same name.
    return ::HitTestBossBoxes(static_cast<const Boss*>(boss), mode, left, right, top, bottom);
}

int32_t MyShot2Partners::DamageBoss(TaskEx* boss, float damage) {
    return ::DamageBoss(static_cast<Boss*>(boss), damage);
}

bool MyShot2Partners::BossBoxWorld(TaskEx* boss, int32_t box, float& x, float& y) {
    const Boss* b = static_cast<const Boss*>(boss);
    // A box is valid only below both the array size and the boss's current hitBoxCount; with
    // hitBoxCount 3, box 3 returns false and leaves x and y untouched.
    if (box < 0 || box >= Boss::kMaxBoxes || box >= b->hitBoxCount) {
        return false;
    }
    x = b->boxWorldX[box];
    y = b->boxWorldY[box];
    return true;
}

// ---- Enemy bullets ----

void MyShot2Partners::EnemyShot2ClearShotsInRect(TaskEx* pool, int32_t mode, float left, float top,
                                                 float right, float bottom) {
    // mode and the rectangle pass through unchanged; the bullet pool decides what each mode
    // clears.
    static_cast<EnemyShot2*>(pool)->ClearShotsInRect(mode, left, top, right, bottom);
}
