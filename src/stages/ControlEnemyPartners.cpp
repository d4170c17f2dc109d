/*
 * Routes the enemy placer's calls to the game. Get returns the object set with SetOverride when
 * there is one, and the file's own instance otherwise, so a fake sees every call made through Get.
 * The pool and ship lookups search by task group on each call. Each Add member casts its pool to
 * the concrete class and passes the arguments on in order. A large enemy takes two calls:
 * AllocEnemyM reserves a block sized for EnemyM, then MakeEnemyM builds the object in it.
 */
#include "ControlEnemyPartners.h"

#include <new>

#include "core/TaskArena.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"

namespace {

ControlEnemyPartners builtIn;
// Not owned: Get dereferences it until SetOverride(nullptr) is called, so a fake must outlive that
// call.
ControlEnemyPartners* overrideCalls = nullptr;

} // namespace

ControlEnemyPartners& ControlEnemyPartners::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void ControlEnemyPartners::SetOverride(ControlEnemyPartners* fake) {
    overrideCalls = fake;
}

TaskEx* ControlEnemyPartners::EnemyHPool() {
    return FindTaskByGroup(TaskGroup::EnemyH, 0);
}

TaskEx* ControlEnemyPartners::EnemyLPool() {
    return FindTaskByGroup(TaskGroup::EnemyL, 0);
}

TaskEx* ControlEnemyPartners::Ship() {
    return FindTaskByGroup(TaskGroup::Player, 0);
}

TaskEx* ControlEnemyPartners::Efect1Pool() {
    return FindTaskByGroup(TaskGroup::Efect1, 0);
}

TaskEx* ControlEnemyPartners::Efect0Pool() {
    return FindTaskByGroup(TaskGroup::Efect0, 0);
}

void ControlEnemyPartners::AddEnemyL(TaskEx* pool, int32_t kind, float x, float y, float angle,
                                     int32_t serial, int32_t owner, int32_t param) {
    // The cast checks nothing, so the pool must really be an EnemyL, such as the one EnemyLPool
    // returns.
    static_cast<EnemyL*>(pool)->AddEntry(kind, x, y, angle, serial, owner, param);
}

void ControlEnemyPartners::AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle,
                                     int32_t serial, int32_t owner) {
    static_cast<EnemyH*>(pool)->AddEntry(kind, x, y, angle, serial, owner);
}

void ControlEnemyPartners::AddEfect1(TaskEx* pool, int32_t type, float x, float y, float scale, float angle,
                                     float param, int32_t link, int32_t variant) {
    static_cast<Efect1*>(pool)->AddEntry(type, x, y, scale, angle, param, link, variant);
}

void ControlEnemyPartners::AddEfect0(TaskEx* pool, int32_t type, float x, float y, float scale, float angle,
                                     float param, int32_t variant, int32_t linkId) {
    static_cast<Efect0*>(pool)->AddEntry(type, x, y, scale, angle, param, variant, linkId);
}

void* ControlEnemyPartners::AllocEnemyM(float priority) {
    return AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), priority);
}

void ControlEnemyPartners::MakeEnemyM(void* block, int32_t kind, float x, float y, float angle,
                                      int32_t serial, int32_t linkIndex, float size, int32_t mode) {
    // Placement new: the object exists only once this runs, and the block must come from
    // AllocEnemyM so that it is large enough.
    new (block) EnemyM(kind, x, y, angle, serial, linkIndex, size, mode);
}

