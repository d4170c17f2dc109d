/*
 * Routes the large enemies' calls to other tasks through one replaceable object. Get returns the
 * fake set by SetOverride when there is one, otherwise a built-in instance. Each built-in member
 * finds the first task of its target group and forwards the call to it. Without that task, the Add
 * calls and KnockBack do nothing, the Has queries return false and CountMissiles returns 0. An
 * explosion takes two steps: AllocExplosion hands out a raw arena block, which may be null, and
 * MakeExplosion constructs the explosion in it.
 */
#include "enemies/m/EnemyMPartners.h"

#include <cstdio>
#include <new>

#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/x/EnemyX.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/KeyGet.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "effects/Explosion.h"
#include "player/Item2.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"

namespace {

// A static instance, so the reference Get returns stays valid for the whole run.
EnemyMPartners builtIn;
// The fake is not owned and must outlive its use. SetOverride(nullptr) returns to the built-in
// calls.
EnemyMPartners* overrideCalls = nullptr;

} // namespace

EnemyMPartners& EnemyMPartners::Get() {
    return overrideCalls != nullptr ? *overrideCalls : builtIn;
}

void EnemyMPartners::SetOverride(EnemyMPartners* fake) {
    overrideCalls = fake;
}

void* EnemyMPartners::AllocExplosion(float priority) {
    // The block is exactly the size of an Explosion, so MakeExplosion can construct one in it.
    return AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority);
}

void EnemyMPartners::MakeExplosion(void* block, int32_t kind, float x, float y, float sx, float sy, float vx,
                                   float vy) {
    // Placement new. The block must come from AllocExplosion and must not be null; nothing here
    // checks it.
    new (block) Explosion(kind, x, y, sx, sy, vx, vy);
}

bool EnemyMPartners::HasShotPool() {
    return FindTaskByGroup(TaskGroup::EnemyShot2, 0) != nullptr;
}

void EnemyMPartners::AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer,
                             float scale, int32_t last) {
    auto* pool = static_cast<EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
    if (pool != nullptr) {
        pool->AddShot(type, x, y, angle, speed, timer, scale, last);
    }
}

bool EnemyMPartners::HasMissilePool() {
    return FindTaskByGroup(TaskGroup::EnemyH, 0) != nullptr;
}

void EnemyMPartners::AddMissile(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) {
    auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (pool != nullptr) {
        pool->AddEntry(kind, x, y, angle, serial, owner);
    }
}

void EnemyMPartners::AddItem(int32_t type, float x, float y, float angle, int32_t value) {
    auto* pool = static_cast<Item2*>(FindTaskByGroup(TaskGroup::Item, 0));
    if (pool != nullptr) {
        pool->AddItem(type, x, y, angle, value);
    }
}

void EnemyMPartners::PlaySound(int32_t id) {
    PlaySe(id);
}

void EnemyMPartners::TakeDamage(TaskEx* player, int32_t kind, float damage) {
    // The cast is unchecked, so the task passed must really be a Player. HitTestPlayer passes
    // tasks of the Player group.
    static_cast<Player*>(player)->TakeDamage(kind, damage);
}

void EnemyMPartners::KnockBack(float x, float y, float limit, int32_t flag) {
    auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    if (keys != nullptr) {
        keys->KnockBack(x, y, limit, flag);
    }
}

bool EnemyMPartners::HasPartsPool() {
    return FindTaskByGroup(TaskGroup::EnemyX, 0) != nullptr;
}

void EnemyMPartners::AddPart(int32_t kind, float x, float y, float angle, int32_t serial, int32_t ownerSerial,
                            int32_t param) {
    if (auto* pool = static_cast<EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0))) {
        pool->AddEntry(kind, x, y, angle, serial, ownerSerial, param);
    }
}

void EnemyMPartners::AddGroundEntry(int32_t kind, float x, float y, float angle, int32_t serial,
                                    int32_t owner, int32_t param) {
    auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    if (pool != nullptr) {
        pool->AddEntry(kind, x, y, angle, serial, owner, param);
    }
}

int32_t EnemyMPartners::CountMissiles(int32_t kind) {
    const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    // Returns 0 when there is no missile pool.
    return pool != nullptr ? pool->CountKind(kind) : 0;
}

bool EnemyMPartners::HasLowShotPool() {
    return FindTaskByGroup(TaskGroup::LowShot, 0) != nullptr;
}

void EnemyMPartners::AddLowShot(int32_t type, float x, float y, float speed, int32_t owner, float angle,
                                float scale, float scale2, int32_t last) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::LowShot, 0);
    if (pool != nullptr) {
        // The shot passes through whatever EnemyPartners::Get returns, not through this class's
        // override.
        EnemyPartners::Get().AddLowShot(pool, type, x, y, speed, owner, angle, scale, scale2, last);
    }
}
