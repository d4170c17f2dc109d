/*
 * Services for a pool of kEntries entries held in an EnemyEntryTable. Construction and ResetPool
 * both zero the used count and reset every entry through the table. RemoveEntry marks one entry
 * removed and may lower the used count. The other methods read or step the entry at the given
 * index.
 */
#include "EnemyZ.h"

#include "core/globals.h"

EnemyZ::EnemyZ() {
    kind = 0;
    groupId = TaskGroup::EnemyZ;
    counter = 0;
    e.ResetAll();
}

void EnemyZ::ResetPool() {
    counter = 0;
    e.ResetAll();
}

void EnemyZ::RemoveEntry(int32_t index) {
    if (index < 0 || index >= kEntries) {
        return;
    }
    e.kind[index] = kRemovedEntryKind;
    e.ownerId[index] = -1;
    // Lowering happens only when the topmost used entry goes. Example: counter 5 with entries 2
    // and 3 free; removing 4 sets counter to 4, then 3, then 2, and it stops at entry 1.
    if (counter > 1 && index == counter - 1) {
        counter = index;
        // A removed entry below is not free yet and stops the lowering.
        while (counter > 0 && e.kind[counter - 1] == kFreeEntryKind) {
            --counter;
        }
    }
}

void EnemyZ::GetEntryInfo(int32_t index, EntryInfo* record) const { e.FillInfo(index, record); }

int32_t EnemyZ::GetParam(int32_t index, int32_t code) const {
    switch (code) {
    // Code 4 reads the kind and code 5 the alpha; every other code answers 1.
    case 4:
        return e.kind[index];
    case 5:
        return e.alpha[index];
    default:
        return 1;
    }
}

int32_t EnemyZ::FindKind(int32_t entryKind) const {
    for (int32_t i = 0; i < counter; ++i) {
        if (e.kind[i] == entryKind) {
            return i;
        }
    }
    return 0;
}

int32_t EnemyZ::IsOnScreen(int32_t index, float margin) const {
    const float x = e.hitX[index];
    const float y = e.hitY[index];
    // The field bounds are widened by margin on each side, and the comparisons are strict, so a
    // point exactly on a widened edge counts as off. The answer is 1 or -1.
    const bool inside =
        x > fieldLeft - margin && x < fieldRight + margin && y > fieldTop - margin && y < fieldBottom + margin;
    return inside ? 1 : -1;
}

void EnemyZ::StepAnimation(int32_t index, int32_t hold) {
    // The frame advances once animTick passes hold, that is, on every (hold + 1)th call.
    if (++e.animTick[index] <= hold) {
        return;
    }
    e.animTick[index] = 0;
    // The frame returns to baseFrame when it reaches a multiple of 8. With base 16 it runs 16 to
    // 23, and 24 goes back to 16.
    if (++e.frame[index] % 8 == 0) {
        e.frame[index] = e.baseFrame[index];
    }
}
