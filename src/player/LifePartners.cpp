/*
 * Built-in bodies of the partner calls: each casts the task pointer it is given to the concrete
 * pool or object class and calls that class's member directly. Get hands out the object installed
 * with SetOverride when there is one, and this file's own instance otherwise. Callers must pass a
 * task of the matching class, because every cast here is a static_cast with no check of the task's
 * real type.
 */
#include "LifePartners.h"

#include <cstdio>

#include "core/Task.h"
#include "core/TaskArena.h"
#include "enemies/h/EnemyH.h"
#include "enemies/m/EnemyM.h"
#include "enemies/pool/EntryInfo.h"
#include "frontend/GameOver.h"
#include "frontend/StageSelectPartners.h"
#include "frontend/Title.h"
#include "shots/EnemyShot2.h"
#include "shots/MyShot2.h"

namespace {

LifePartners builtIn;
// Not owned here; SetOverride(nullptr) brings back the built-in calls.
LifePartners* override = nullptr;

} // namespace

LifePartners& LifePartners::Get() {
    return override != nullptr ? *override : builtIn;
}

void LifePartners::SetOverride(LifePartners* fake) {
    override = fake;
}

void LifePartners::MyShot2ExplodeAllShots(TaskEx* pool) {
    static_cast<MyShot2*>(pool)->ExplodeAllShots();
}

void LifePartners::MyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                                  float angle, float scale, int32_t variant) {
    static_cast<MyShot2*>(pool)->AddShot(type, x, y, speed, target, angle, scale, variant);
}

float LifePartners::EnemyShot2ClearShotsInRect(TaskEx* pool, int32_t mode, float left, float top, float right,
                                               float bottom) {
    return static_cast<EnemyShot2*>(pool)->ClearShotsInRect(mode, left, top, right, bottom);
}

int32_t LifePartners::EnemyHFindNearestOnScreen(TaskEx* pool, float x, float y) {
    return static_cast<const EnemyH*>(pool)->FindNearestOnScreen(x, y);
}

int32_t LifePartners::EnemyHEntry(TaskEx* pool, int32_t index, float& x, float& y) {
    // An out-of-range index leaves x and y as the caller passed them.
    if (index < 0 || index >= EnemyH::kEntries) {
        return kFreeEntryKind; // no such entry: nothing to aim at
    }
    EntryInfo record;
    ReadEntryInfo(*static_cast<const EnemyH*>(pool), &record, index);
    x = record.worldX;
    y = record.worldY;
    return record.kind;
}

int32_t LifePartners::EnemyMBoxCount(TaskEx* object) {
    const int32_t n = static_cast<const EnemyM*>(object)->boxCount;
    // Clamped to 0..kMaxBoxes, so a caller can index boxX and boxY with any value below the
    // answer; a negative stored count reads as 0.
    return n < 0 ? 0 : (n > EnemyM::kMaxBoxes ? EnemyM::kMaxBoxes : n);
}

void LifePartners::EnemyMBoxScreen(TaskEx* object, int32_t box, float& x, float& y) {
    const auto* m = static_cast<const EnemyM*>(object);
    // A box outside 0..kMaxBoxes-1 writes nothing, so callers should initialise x and y first.
    if (box >= 0 && box < EnemyM::kMaxBoxes) {
        x = m->boxX[box];
        y = m->boxY[box];
    }
}

int32_t* LifePartners::EnemyMModeWord(TaskEx* object) {
    // Points into the object itself, so writes through it change the object's mode at once; it
    // stays valid only while the object lives.
    return &static_cast<EnemyM*>(object)->modeWord;
}

void LifePartners::CreateGameOver(float priority) {
    CreateTask<GameOver>(priority);
}

void LifePartners::CreateTitle(float priority, int32_t titleState) {
    CreateTask<Title>(priority, titleState);
}

void LifePartners::OpenReplayList() {
    stage_select_partners::OpenReplayList();
}
