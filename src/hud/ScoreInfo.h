#pragma once
// The tallies of a run as the score task hands them out: seven 32-bit words in this order.
#include <cstdint>

struct ScoreInfo {
    int32_t destroyedCount; // targets destroyed
    int32_t appearedCount;  // targets that appeared
    int32_t itemsAppeared;
    float damageTaken;
    int32_t overBreakCount;
    int32_t itemsCollected;
    int32_t itemPoints;
};
static_assert(sizeof(ScoreInfo) == 7 * 4, "ScoreInfo is seven words");
