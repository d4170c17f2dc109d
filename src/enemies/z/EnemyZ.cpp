/*
 * The EnemyZ pool's upkeep and per-entry accessors: emptying the table, the state digest, counting
 * and searching the used range, reading an entry's fields, releasing it and stepping its
 * animation. Each method that takes an EntryIndex checks it against the pool policy first and then
 * returns a fixed fallback (0, -1, false or nothing) instead of touching the table. Loops stop at
 * counter, the used count, and also at kEntries.
 */
#include "enemies/z/EnemyZ.h"

#include "core/StateSink.h"
#include "core/globals.h"

// Starts with an empty pool, the same state ResetPool gives.
EnemyZ::EnemyZ() {
    kind = 0;
    groupId = TaskGroup::EnemyZ;
    counter = 0;
    e.ResetAll();
}

void EnemyZ::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    e.DigestFields(s);
}

int32_t EnemyZ::LiveEntryCount() const {
    int32_t n = 0;
    // Both bounds are kept, so a counter above kEntries never reads past the table. Free entries
    // below counter are not counted.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += e.kind[i] != kFreeEntryKind ? 1 : 0;
    }
    return n;
}

void EnemyZ::ResetPool() {
    counter = 0;
    e.ResetAll();
}

void EnemyZ::RemoveEntry(EntryIndex index) {
    EntryCore::Remove(kPolicy, e, counter, index.value);
}

void EnemyZ::GetEntryInfo(EntryInfo* record, EntryIndex index) const {
    EntryCore::FillInfo(e, record, index.value);
}

int32_t EnemyZ::GetParam(EntryIndex index, int32_t code) const {
    if (!EntryCore::InRange(kPolicy, index)) {
        return 0;
    }
    // Code 4 gives the kind and 5 the alpha. Any other code gives 1, while an index outside the
    // pool gives 0.
    switch (code) {
    case 4:
        return e.kind[index.value];
    case 5:
        return e.alpha[index.value];
    default:
        return 1;
    }
}

bool EnemyZ::ReadColour(EntryIndex index, int32_t& red, int32_t& green, int32_t& blue) const {
    if (!EntryCore::InRange(kPolicy, index)) {
        return false;
    }
    red = e.colorR[index.value];
    green = e.colorG[index.value];
    blue = e.colorB[index.value];
    return true;
}

int32_t EnemyZ::FindKind(int32_t entryKind) const {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.kind[i] == entryKind) {
            return i;
        }
    }
    return 0;
}

void EnemyZ::ReleaseEntry(EntryIndex index) {
    if (EntryCore::InRange(kPolicy, index) && EntryCore::IsLive(kPolicy, e.kind[index.value])) {
        e.state[index.value] = 45;
    }
}

int32_t EnemyZ::IsOnScreen(EntryIndex index, float margin) const {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    // Out-of-range and off-field entries both give -1, so callers compare with 1.
    return EntryCore::InField(e.spriteX[index.value], e.spriteY[index.value], margin) ? 1 : -1;
}

void EnemyZ::StepAnimation(EntryIndex index, int32_t hold) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    // The tick is counted before the test: with hold 3, the frame moves on the fourth call, when
    // the tick reaches 4, and the tick restarts at 0.
    if (++e.animTick[i] <= hold) {
        return;
    }
    e.animTick[i] = 0;
    // The frame is counted first and then tested, so frame 7 becomes 8, and because 8 is a
    // multiple of 8 it is set back to baseFrame.
    if (++e.frame[i] % 8 == 0) {
        e.frame[i] = e.baseFrame[i];
    }
}
