/*
 * Builds the EnemyH pool with every entry in its starting state, and copies one entry's fields
 * into the shared EntryInfo record for other tasks.
 */
#include "EnemyH.h"

EnemyH::EnemyH() {
    kind = 0;
    groupId = TaskGroup::EnemyH;
    ResetPool();
}

// Only the fields of the entry record and the two scales are reset; counter 0 marks every entry
// unused.
void EnemyH::ResetPool() {
    counter = 0;
    for (int i = 0; i < kEntries; ++i) {
        e.kind[i] = kFreeEntryKind;
        e.worldX[i] = e.worldY[i] = e.hitX[i] = e.hitY[i] = e.angle[i] = 0.0f;
        e.scaleX[i] = e.scaleY[i] = 0.75f;
        e.hitLayer[i] = 76;
        e.state[i] = 2;
        e.subState[i] = -1;
    }
}

void EnemyH::GetEntryInfo(int32_t index, EntryInfo* record) const {
    if (record == nullptr) {
        return;
    }
    record->kind = e.kind[index];
    record->worldX = e.worldX[index];
    record->worldY = e.worldY[index];
    record->screenX = e.hitX[index];
    record->screenY = e.hitY[index];
    record->angle = e.angle[index];
    record->scale = e.scaleX[index];
    record->hitLayer = e.hitLayer[index];
    record->state = e.state[index];
    record->subState = e.subState[index];
}
