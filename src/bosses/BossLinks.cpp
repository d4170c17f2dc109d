/*
 * Routes the boss objects' calls into other subsystems' tasks, each found at index 0 of its group
 * when the call is made. Most calls look the task up before they check the recorder, so a recorder
 * sees them only while that task exists. DropWreckItem, TakeDamage and AddEnemyM never look a task
 * up, and HasShotPool never asks the recorder. When a recorder is set, the add-enemy calls report
 * true even though no entry is made.
 */
#include "BossLinks.h"

#include <cstdio>

#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/x/EnemyX.h"
#include "player/Item.h"
#include "player/Item2.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"

namespace BossLinks {

namespace {

// Not owned: SetRecorder only stores the pointer and nothing here deletes it. The caller must keep
// the recorder alive while it is set.
Recorder* recorder = nullptr;

} // namespace

void SetRecorder(Recorder* r) {
    recorder = r;
}

void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
             int32_t last) {
    // The lookup comes first, so with no pool even a set recorder never hears of the shot.
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
    if (pool == nullptr) {
        return;
    }
    if (recorder != nullptr) {
        recorder->AddShot(type, x, y, angle, speed, timer, scale, last);
        return;
    }
    // The cast assumes that index 0 of the EnemyShot2 group is an EnemyShot2 object. The other
    // pool calls make the same assumption for their own groups.
    static_cast<EnemyShot2*>(pool)->AddShot(type, x, y, angle, speed, timer, scale, last);
}

void CancelAllShots() {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
    if (pool == nullptr) {
        return;
    }
    if (recorder != nullptr) {
        recorder->CancelAllShots();
        return;
    }
    static_cast<EnemyShot2*>(pool)->CancelAllShots(0);
}

void AddItem(int32_t type, float x, float y, float value0, int32_t value) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::Item, 0);
    if (pool == nullptr) {
        return;
    }
    if (recorder != nullptr) {
        recorder->AddItem(type, x, y, value0, value);
        return;
    }
    static_cast<Item2*>(pool)->AddItem(type, x, y, value0, value);
}

// No pool is needed: a new Item task is created at `priority`. A recorder receives every argument
// except the priority.
void DropWreckItem(float priority, int32_t kind, float x, float y, float angle) {
    if (recorder != nullptr) {
        recorder->DropWreckItem(kind, x, y, angle);
        return;
    }
    CreateTask<Item>(priority, kind, x, y, angle);
}

// The caller has to pass the Player task itself, because it is cast without a check. A recorder
// receives the raw pointer.
void TakeDamage(TaskEx* player, int32_t kind, float damage) {
    if (recorder != nullptr) {
        recorder->TakeDamage(player, kind, damage);
        return;
    }
    static_cast<Player*>(player)->TakeDamage(kind, damage);
}

// Knock-back is delivered through the task of the KeyGet group, not through the player.
void KnockBack(float x, float y, float limit, int32_t flag) {
    TaskEx* keys = FindTaskByGroup(TaskGroup::KeyGet, 0);
    if (keys == nullptr) {
        return;
    }
    if (recorder != nullptr) {
        recorder->KnockBack(x, y, limit, flag);
        return;
    }
    static_cast<KeyGet*>(keys)->KnockBack(x, y, limit, flag);
}

// False only when the pool is missing. A recorder's call also returns true, so the caller still
// takes its serial.
bool AddEnemyL(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner, int32_t param) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool == nullptr) {
        return false;
    }
    if (recorder != nullptr) {
        recorder->AddEnemyL(kind, x, y, angle, serial, owner, param);
        return true;
    }
    static_cast<EnemyL*>(pool)->AddEntry(kind, x, y, angle, serial, owner, param);
    return true;
}

bool AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (pool == nullptr) {
        return false;
    }
    if (recorder != nullptr) {
        recorder->AddEnemyH(kind, x, y, angle, serial, owner);
        return true;
    }
    static_cast<EnemyH*>(pool)->AddEntry(kind, x, y, angle, serial, owner);
    return true;
}

bool AddEnemyX(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner, int32_t param) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0);
    if (pool == nullptr) {
        return false;
    }
    if (recorder != nullptr) {
        recorder->AddEnemyX(kind, x, y, angle, serial, owner, param);
        return true;
    }
    static_cast<EnemyX*>(pool)->AddEntry(kind, x, y, angle, serial, owner, param);
    return true;
}

void ClearEnemyH(int32_t mode) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (pool == nullptr) {
        return;
    }
    if (recorder != nullptr) {
        recorder->ClearEnemyH(mode);
        return;
    }
    static_cast<EnemyH*>(pool)->ClearByMode(mode);
}

// The recorder's answer is passed through; its default is true. Without a recorder the shared
// EnemyPartners instance decides.
bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
               float size, int32_t mode) {
    if (recorder != nullptr) {
        return recorder->AddEnemyM(priority, kind, x, y, angle, serial, link, size, mode);
    }
    return EnemyPartners::Get().AddEnemyM(priority, kind, x, y, angle, serial, link, size, mode);
}

// Checks the arena directly even while a recorder is set.
bool HasShotPool() {
    return FindTaskByGroup(TaskGroup::EnemyShot2, 0) != nullptr;
}

} // namespace BossLinks
