/*
 * Routes the stage's calls on enemy pools, the player, shots, the stage-select screen and the
 * ending through one StagePartners object, which Get returns. By default that object is a
 * file-scope built-in instance; SetOverride installs another object, which Get returns until
 * SetOverride(nullptr) restores the built-in one. Each method static_casts its TaskEx pointer to
 * the concrete type it forwards to, and static_cast does not check the type at run time, so
 * callers must pass an object of that type.
 */
#include "StagePartners.h"

#include <cstdio>
#include <new>

#include "core/TaskArena.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "frontend/EndingScenes.h"
#include "frontend/StageSelect.h"
#include "player/ControlPlayer.h"
#include "player/Player.h"
#include "shots/EnemyShot.h"
#include "shots/EnemyShot2.h"

namespace {

StagePartners builtIn;
// Null while no override is installed; the pointer is not owned, so an installed fake must outlive
// its installation.
StagePartners* overrideCalls = nullptr;

} // namespace

StagePartners& StagePartners::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void StagePartners::SetOverride(StagePartners* fake) {
    overrideCalls = fake;
}

void StagePartners::AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                              int32_t owner) {
    static_cast<EnemyH*>(pool)->AddEntry(kind, x, y, angle, serial, owner);
}

int32_t StagePartners::CountEnemyHKind(TaskEx* pool, int32_t kind) {
    return static_cast<const EnemyH*>(pool)->CountKind(kind);
}

void StagePartners::ClearEnemyH(TaskEx* pool, int32_t mode) {
    static_cast<EnemyH*>(pool)->ClearByMode(mode);
}

void StagePartners::ClearEnemyL(TaskEx* pool, int32_t mode) {
    static_cast<EnemyL*>(pool)->ClearByMode(mode);
}

void StagePartners::AddEnemyL(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                              int32_t owner, int32_t param) {
    static_cast<EnemyL*>(pool)->AddEntry(kind, x, y, angle, serial, owner, param);
}

int32_t StagePartners::ShipsLeft(TaskEx* controller) {
    return static_cast<const ControlPlayer*>(controller)->ships;
}

void StagePartners::LoseShip(TaskEx* controller) {
    static_cast<ControlPlayer*>(controller)->LoseShip();
}

void StagePartners::ResetEquipmentOnLoss(TaskEx* player) {
    static_cast<Player*>(player)->ResetEquipmentOnLoss();
}

void StagePartners::DamageEnemyM(TaskEx* object, int32_t shotCode, float damage) {
    static_cast<EnemyM*>(object)->Damage(shotCode, damage);
}

bool StagePartners::CreateEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                                 int32_t linkIndex, float size, int32_t mode) {
    // CreateTask's result is reduced to success or failure; the new EnemyM itself is not handed
    // back.
    return CreateTask<EnemyM>(priority, kind, x, y, angle, serial, linkIndex, size, mode) != nullptr;
}

void* StagePartners::AllocEnemyM(float priority) {
    // Allocation and construction are split: this reserves a block sized for EnemyM at the given
    // priority, and ConstructEnemyM builds the object in it afterwards.
    return AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), priority);
}

void StagePartners::ConstructEnemyM(void* block, int32_t kind, float x, float y, float angle, int32_t serial,
                                    int32_t linkIndex, float size, int32_t mode) {
    // The block must come from AllocEnemyM, so that it is large enough for EnemyM; placement new
    // constructs the object there without allocating.
    new (block) EnemyM(kind, x, y, angle, serial, linkIndex, size, mode);
}

void StagePartners::AddEnemyX(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                              int32_t owner, int32_t param) {
    static_cast<EnemyX*>(pool)->AddEntry(kind, x, y, angle, serial, owner, param);
}

void StagePartners::ClearEnemyX(TaskEx* pool) {
    static_cast<EnemyX*>(pool)->ClearAll();
}

void StagePartners::CancelAllShots(TaskEx* pool) {
    static_cast<EnemyShot2*>(pool)->CancelAllShots(0);
}

bool StagePartners::CreateSingleShot(float priority, int32_t kind, float x, float y, float angle, float speed,
                                     int32_t intParam, float floatParam) {
    return CreateTask<EnemyShot>(priority, kind, x, y, angle, speed, intParam, floatParam) != nullptr;
}

void StagePartners::CommitStageResult(TaskEx* stageSelect) {
    static_cast<StageSelect*>(stageSelect)->CommitStageResult();
}

void StagePartners::CommitFinalStageResult(TaskEx* stageSelect) {
    static_cast<StageSelect*>(stageSelect)->CommitFinalStageResult();
}

bool StagePartners::CreateEndingScenes() {
    // The global qualifier calls the free function of the same name rather than this member, which
    // would otherwise call itself.
    return ::CreateEndingScenes();
}

bool StagePartners::StartEnding() {
    // Qualified for the same reason as CreateEndingScenes, so that the call reaches the free
    // function and not this member.
    return ::StartEnding();
}
