/*
 * Builds the EnemyL pool with empty cell lists and a reset entry table. It answers other tasks by
 * entry index: values by code, lock counts, and counts by kind or owner among the used entries.
 */
#include "EnemyL.h"

EnemyL::EnemyL() {
    kind = 0;
    groupId = TaskGroup::EnemyL;
    counter = 0;
    counter2 = 0;
    for (int c = 0; c < kCells; ++c) {
        cellCount[c] = 0;
        solidList[c] = -1;
        for (int m = 0; m < kCellMembers; ++m) {
            cellMembers[c][m] = -1;
        }
    }
    solidCount = 0;
    shotSpeed = 8.0f;
    for (int i = 0; i < kEntries; ++i) {
        cellSlot[i] = -9999;
    }
    e.ResetAll();
}

// Unlike the constructor, this resets only the used count, the cell slots and the entry table; the
// cell lists, the solid list, callSignNext and shotSpeed keep their values.
void EnemyL::ResetPool() {
    counter = 0;
    for (int i = 0; i < kEntries; ++i) {
        cellSlot[i] = -9999;
    }
    e.ResetAll();
}

// Code 2 and any unlisted code give 0; the colour codes return the channel as a float.
float EnemyL::GetParam(int32_t index, int32_t code) const {
    switch (code) {
    case 1:
        return e.worldY[index];
    case 3:
        return static_cast<float>(e.colorR[index]);
    case 4:
        return static_cast<float>(e.colorG[index]);
    case 5:
        return static_cast<float>(e.colorB[index]);
    case 6:
        return e.scaleX[index];
    case 7:
        return e.scaleY[index];
    case 8:
        return e.worldX[index];
    default:
        return 0.0f;
    }
}

// A count of -1 goes straight to 1, and any other count grows by one: -1 gives 1, and 1 gives 2.
void EnemyL::ReleaseLock(int32_t index) {
    if (e.lockCount[index] == -1) {
        e.lockCount[index] = 1;
    } else {
        e.lockCount[index] += 1;
    }
}

int32_t EnemyL::CountKind(int32_t entryKind) const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter; ++i) {
        n += e.kind[i] == entryKind ? 1 : 0;
    }
    return n;
}

int32_t EnemyL::CountOwner(int32_t owner) const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter; ++i) {
        n += e.ownerId[i] == owner ? 1 : 0;
    }
    return n;
}
