#include "EnemyX.h"

EnemyX::EnemyX() {
    kind = 0;
    groupId = TaskGroup::EnemyX;
    state = 2;
    counter = 0;
    counter2 = 0;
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

void EnemyX::GetEntryInfo(int32_t index, EntryInfo* record) const {
    if (record == nullptr) {
        return;
    }
    record->kind = e.kind[index];
    record->worldX = e.worldX[index];
    record->worldY = e.worldY[index];
    record->screenX = e.screenX[index];
    record->screenY = e.screenY[index];
    record->angle = e.angle[index];
    record->scale = e.scaleX[index];
    record->hitLayer = e.hitLayer[index];
    record->state = e.state[index];
    record->subState = e.mode[index];
}
