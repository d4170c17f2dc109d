/*
 * Keeps a fixed pool of kEntries parts as parallel arrays, one array per field. The constructor
 * marks every entry free with zero positions and unit scale, and DigestFields feeds each array to
 * the state sink after the base task's own fields. The two readers only report: LiveEntryCount
 * counts the non-free entries below the used count, and GetEntryInfo copies one entry into a
 * caller's record. Nothing here creates or changes an entry after construction.
 */
#include "EnemyX.h"

#include "EntryPoolCore.h"
#include "core/StateSink.h"

EnemyX::EnemyX() {
    kind = 0;
    groupId = TaskGroup::EnemyX;
    state = 2;
    counter = 0;
    counter2 = 0;
    // Every slot starts free, so LiveEntryCount is 0 until something writes kinds.
    for (int i = 0; i < kEntries; ++i) {
        e.serial[i] = 0;
        e.kind[i] = kFreeEntryKind;
        e.worldX[i] = e.worldY[i] = e.screenX[i] = e.screenY[i] = e.angle[i] = 0.0f;
        e.scaleX[i] = e.scaleY[i] = 1.0f;
        e.hitLayer[i] = 76;
        e.state[i] = 2;
        e.mode[i] = 2;
    }
}

void EnemyX::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("serial", e.serial);
    s.Add("kind", e.kind);
    s.Add("worldX", e.worldX);
    s.Add("worldY", e.worldY);
    s.Add("screenX", e.screenX);
    s.Add("screenY", e.screenY);
    s.Add("angle", e.angle);
    s.Add("scaleX", e.scaleX);
    s.Add("scaleY", e.scaleY);
    s.Add("hitLayer", e.hitLayer);
    s.Add("state", e.state);
    s.Add("mode", e.mode);
}

int32_t EnemyX::LiveEntryCount() const {
    int32_t n = 0;
    // The scan stops at the used count or at kEntries, whichever comes first, so a used count
    // above the pool size never reads past the arrays.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += e.kind[i] != kFreeEntryKind ? 1 : 0;
    }
    return n;
}

void EnemyX::GetEntryInfo(EntryInfo* record, EntryIndex entry) const {
    if (record == nullptr) {
        return;
    }
    if (!EntryCore::InRange(EntryCore::kEnemyXPolicy, entry)) {
        *record = EntryInfo{kFreeEntryKind, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0};
        return;
    }
    const int32_t index = entry.value;
    record->kind = e.kind[index];
    record->worldX = e.worldX[index];
    record->worldY = e.worldY[index];
    record->screenX = e.screenX[index];
    record->screenY = e.screenY[index];
    record->angle = e.angle[index];
    // The record has one scale, and it takes scaleX; scaleY is not reported.
    record->scale = e.scaleX[index];
    record->hitLayer = e.hitLayer[index];
    record->state = e.state[index];
    record->subState = e.mode[index];
}
