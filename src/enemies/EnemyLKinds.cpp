/*
 * Sends the set-up and step of one EnemyL entry to the family that holds its kind, and answers
 * false when none does. Step tracks the update pass so that StartPass runs at the start of each
 * one. Serials are handed out here and looked up by scan.
 */
#include "EnemyLKinds.h"

#include "EnemyL.h"
#include "StructureKinds.h"

namespace EnemyLKinds {

bool SetUp(EnemyL& pool, int32_t i, int32_t param) {
    const int32_t k = pool.e.kind[i];
    // The family ranges are tried before StructureKinds, so a kind in both goes to its family.
    if ((k >= 100 && k <= 111) || k == 150) {
        SetUpGround(pool, i);
    } else if (k >= 200 && k <= 206 && k != 204) {
        SetUpHulls(pool, i);
    } else if (k >= 300 && k <= 304) {
        SetUpHangars(pool, i, param);
    } else if (k >= 500 && k <= 508 && k != 501) {
        SetUpPlatforms(pool, i);
    } else if (StructureKinds::Holds(k, false)) {
        StructureKinds::SetUp(pool, i, param);
    } else {
        return false;
    }
    return true;
}

bool Step(EnemyL& pool, int32_t i) {
    // A pass visits rising indices once per frame: a new frame, or an index not above the last one,
    // begins a new pass.
    static int32_t lastIndex = -1;
    static int32_t lastFrame = -1;
    // Example: frame 10 steps indices 0, 4 and 9; frame 11 starts again at 0, so StartPass runs
    // once before entry 0.
    if (i <= lastIndex || sceneFrame != lastFrame) {
        StartPass();
    }
    lastIndex = i;
    lastFrame = sceneFrame;
    const int32_t k = pool.e.kind[i];
    if ((k >= 100 && k <= 111) || k == 150) {
        StepGround(pool, i);
    } else if (k >= 200 && k <= 206 && k != 204) {
        StepHulls(pool, i);
    } else if (k >= 300 && k <= 304) {
        StepHangars(pool, i);
    } else if (k >= 500 && k <= 508 && k != 501) {
        StepPlatforms(pool, i);
    } else if (StructureKinds::Holds(k, false)) {
        StructureKinds::Step(pool, i);
    } else {
        return false;
    }
    return true;
}

// Returns the current serial and advances the global one: with objectSerial at 41 this gives 41
// and leaves 42.
int32_t TakeSerial() {
    const int32_t s = objectSerial;
    objectSerial += 1;
    return s;
}

int32_t FindBySerial(const EnemyL& pool, int32_t s) {
    // Both bounds keep the scan inside the table even if usedCount exceeds kEntries.
    for (int32_t j = 0; j < pool.usedCount() && j < EnemyL::kEntries; ++j) {
        if (pool.e.serial[j] == s) {
            return j;
        }
    }
    return -1;
}

} // namespace EnemyLKinds
