/*
 * Routes each ShipPartners member to the concrete task it names. The TaskEx pointer is cast with
 * static_cast and no type check, and the matching member or free function of that task is called
 * with the arguments in the same order. Callers must therefore pass a task of the group the member
 * is meant for. Get and SetOverride share one file-local pointer: while it is set, every caller of
 * Get reaches the installed object, and setting it back to nullptr brings back the built-in
 * instance.
 */
#include "ShipPartners.h"

#include "bosses/Boss.h"
#include "core/Task.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "mother.h"
#include "shots/EnemyShot2.h"
#include "shots/MyShot2.h"
#include "stages/StageBase.h"

namespace {

// This is the default instance; its members are the plain forwards defined below.
ShipPartners builtIn;
// Not owned; the installed object must outlive every use made of it through Get.
ShipPartners* overrideCalls = nullptr;

} // namespace

ShipPartners& ShipPartners::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void ShipPartners::SetOverride(ShipPartners* fake) {
    overrideCalls = fake;
}

void ShipPartners::MyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                                  float angle, float scale, int32_t variant) {
    // Arguments pass straight through; this pool takes speed before angle, while the enemy bullet
    // pool below takes angle before speed.
    static_cast<MyShot2*>(pool)->AddShot(type, x, y, speed, target, angle, scale, variant);
}

void ShipPartners::EnemyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float angle, float speed,
                                     int32_t timer, float scale, int32_t param) {
    static_cast<EnemyShot2*>(pool)->AddShot(type, x, y, angle, speed, timer, scale, param);
}

void ShipPartners::EnemyShot2CancelShotsInCircle(TaskEx* pool, float x, float y, float radius) {
    static_cast<EnemyShot2*>(pool)->CancelShotsInCircle(x, y, radius);
}

void ShipPartners::EnemyShot2CancelAllShots(TaskEx* pool) {
    // Always passes 0 as the pool's own argument; callers have no way to choose another value.
    static_cast<EnemyShot2*>(pool)->CancelAllShots(0);
}

float ShipPartners::EnemyShot2ClearShotsInRect(TaskEx* pool, int32_t mode, float left, float top, float right,
                                               float bottom) {
    // The value the pool reports for what it removed is handed back unchanged.
    return static_cast<EnemyShot2*>(pool)->ClearShotsInRect(mode, left, top, right, bottom);
}

void ShipPartners::EnemyLDamageInCircle(TaskEx* pool, float x, float y, float radius, float damage) {
    static_cast<EnemyL*>(pool)->DamageInCircle(x, y, radius, damage);
}

void ShipPartners::EnemyHDamageInCircle(TaskEx* pool, float x, float y, float radius, float damage) {
    static_cast<EnemyH*>(pool)->DamageInCircle(x, y, radius, damage);
}

void ShipPartners::EnemyXDamageInCircle(TaskEx* pool, float x, float y, float radius, float damage) {
    static_cast<EnemyX*>(pool)->DamageInCircle(x, y, radius, damage);
}

int32_t ShipPartners::EnemyLHitTestLockOn(TaskEx* pool, int32_t mode, float left, float top, float right,
                                          float bottom, float value) {
    return static_cast<EnemyL*>(pool)->HitTestLockOn(mode, left, top, right, bottom, value);
}

int32_t ShipPartners::EnemyHHitTestLockOn(TaskEx* pool, int32_t mode, float left, float top, float right,
                                          float bottom, float value) {
    return static_cast<EnemyH*>(pool)->HitTestLockOn(mode, left, top, right, bottom, value);
}

int32_t ShipPartners::EnemyXHitTestLockOn(TaskEx* pool, int32_t mode, float left, float top, float right,
                                          float bottom, float value) {
    return static_cast<EnemyX*>(pool)->HitTestLockOn(mode, left, top, right, bottom, value);
}

int32_t ShipPartners::EnemyLHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                        float damage, int32_t code) {
    return static_cast<EnemyL*>(pool)->HitTestShot(left, top, right, bottom, damage, code);
}

int32_t ShipPartners::EnemyHHitTestShot(TaskEx* pool, float left, float top, float right, float bottom,
                                        float damage, int32_t code) {
    return static_cast<EnemyH*>(pool)->HitTestShot(left, top, right, bottom, damage, code);
}

// The large-enemy and boss box tests take left, right, top, bottom, whereas the pools take left,
// top, right, bottom; each caller must keep the matching order.
int32_t ShipPartners::EnemyMHitTestBoxes(TaskEx* object, int32_t mode, float left, float right, float top,
                                         float bottom) {
    return static_cast<EnemyM*>(object)->HitTestBoxes(mode, left, right, top, bottom);
}

int32_t ShipPartners::EnemyMBoxCount(TaskEx* object) {
    const int32_t n = static_cast<EnemyM*>(object)->boxCount;
    // The count is clamped to kMaxBoxes, so a caller can index boxX and boxY with any box below
    // it.
    return n < EnemyM::kMaxBoxes ? n : EnemyM::kMaxBoxes;
}

// box is not checked here, so callers must keep it below EnemyMBoxCount.
void ShipPartners::EnemyMBoxScreen(TaskEx* object, int32_t box, float& x, float& y) {
    x = static_cast<EnemyM*>(object)->boxX[box];
    y = static_cast<EnemyM*>(object)->boxY[box];
}

int32_t ShipPartners::EnemyMLockCount(TaskEx* object) {
    return static_cast<EnemyM*>(object)->lockCount;
}

int32_t* ShipPartners::EnemyMModeWord(TaskEx* object) {
    // The pointer points into the enemy itself: writes through it change the enemy, and it is
    // valid only as long as that task lives.
    return &static_cast<EnemyM*>(object)->modeWord;
}

int32_t ShipPartners::EnemyMDamage(TaskEx* object, int32_t shotCode, float damage) {
    return static_cast<EnemyM*>(object)->Damage(shotCode, damage);
}

int32_t ShipPartners::HitTestBossBoxes(TaskEx* boss, int32_t mode, float left, float right, float top,
                                       float bottom) {
    // The :: selects the free function; unqualified, the name would find this member and call
    // itself.
    return ::HitTestBossBoxes(static_cast<const Boss*>(boss), mode, left, right, top, bottom);
}

int32_t ShipPartners::DamageBoss(TaskEx* boss, float damage) {
    return ::DamageBoss(static_cast<Boss*>(boss), damage);
}

int32_t ShipPartners::MotherHitTestRect(TaskEx* part, float left, float top, float right, float bottom) {
    return static_cast<mother*>(part)->HitTestRect(left, top, right, bottom);
}

int32_t ShipPartners::StageTileAt(TaskEx* stage, float x, float y) {
    // A null stage gives -1 instead of a cast of null.
    return stage != nullptr ? static_cast<StageBase*>(stage)->TileAt(x, y) : -1;
}
