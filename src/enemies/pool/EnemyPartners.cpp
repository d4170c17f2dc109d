/*
 * Forwards each EnemyPartners call to its real pool by casting the task it is given to that pool's
 * type. Get hands out either a file-local built-in instance or, once SetOverride has installed
 * one, a fake, so every caller that goes through Get reaches the fake until null restores the
 * built-in. AddEnemyM alone creates a new task instead of using a passed one.
 */
#include "enemies/pool/EnemyPartners.h"

#include "enemies/h/EnemyH.h"
#include "enemies/m/EnemyM.h"
#include "core/Task.h"
#include "core/TaskArena.h"
#include "player/Item2.h"
#include "shots/EnemyShot2.h"
#include "shots/LowShot.h"
#include "shots/MyShot2.h"

namespace {

EnemyPartners builtIn;
// Not owned here; an installed fake must outlive its installation.
EnemyPartners* overrideCalls = nullptr;

} // namespace

EnemyPartners& EnemyPartners::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void EnemyPartners::SetOverride(EnemyPartners* fake) {
    overrideCalls = fake;
}

void EnemyPartners::AddEnemyShot(TaskEx* pool, int32_t type, float x, float y, float angle, float speed,
                                 int32_t timer, float scale, int32_t extra) {
    // The cast does no type check; the caller must pass the EnemyShot2 task.
    static_cast<EnemyShot2*>(pool)->AddShot(type, x, y, angle, speed, timer, scale, extra);
}

void EnemyPartners::CancelAllShots(TaskEx* pool) {
    // The 0 fills the parameter the header marks as unused.
    static_cast<EnemyShot2*>(pool)->CancelAllShots(0);
}

void EnemyPartners::AddMyShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t targetId,
                              float angle, float scale, int32_t variant) {
    static_cast<MyShot2*>(pool)->AddShot(type, x, y, speed, targetId, angle, scale, variant);
}

void EnemyPartners::AddLowShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                               float angle, float scale, float depth, int32_t variant) {
    static_cast<LowShot*>(pool)->AddShot(type, x, y, speed, target, angle, scale, depth, variant);
}

void EnemyPartners::AddItem(TaskEx* pool, int32_t type, float x, float y, float param, int32_t value) {
    static_cast<Item2*>(pool)->AddItem(type, x, y, param, value);
}

void EnemyPartners::AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                              int32_t ownerId) {
    static_cast<EnemyH*>(pool)->AddEntry(kind, x, y, angle, serial, ownerId);
}

void EnemyPartners::DestroyOwnedEnemyH(TaskEx* pool, int32_t ownerId) {
    static_cast<EnemyH*>(pool)->DestroyOwnedEntries(ownerId);
}

bool EnemyPartners::AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                              int32_t linkIndex, float size, int32_t mode) {
    // A null from CreateTask means the arena is full.
    return CreateTask<EnemyM>(priority, kind, x, y, angle, serial, linkIndex, size, mode) != nullptr;
}
