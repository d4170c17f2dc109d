/*
 * Copies a trailer's fields to and from fixed key-word indices near the end of a replay's key
 * array, and checks that each decoded value lies in a range this game writes.
 */
#include "ReplayTrailer.h"

namespace {

// Reinterprets the word's bits as signed, so 0xFFFFFFFF reads as -1, the loadout's maximum-level
// marker.
int32_t Word(const uint32_t* keys, int i) {
    return static_cast<int32_t>(keys[i]);
}

} // namespace

ReplayTrailer ReplayTrailer::FromKeys(const uint32_t* keys) {
    ReplayTrailer t{};
    t.gradeTotal = Word(keys, kGradeTotalWord);
    t.slot = Word(keys, kSlotWord);
    t.difficulty = Word(keys, kDifficultyWord);
    t.score = Word(keys, kScoreWord);
    t.shipCount = Word(keys, kShipsWord);
    t.missileCount = Word(keys, kMissilesWord);
    t.itemPointsIn = Word(keys, kItemPointsWord);
    // The 20 loadout words run from 59977 through 59996, ending just before the cursor word.
    for (int n = 0; n < kLoadoutWords; ++n) {
        t.loadout[n] = Word(keys, kLoadoutWord + n);
    }
    t.cursor = Word(keys, kCursorWord);
    t.seed = Word(keys, kSeedWord);
    t.stageId = Word(keys, kStageWord);
    return t;
}

void ReplayTrailer::ToKeys(uint32_t* keys) const {
    keys[kGradeTotalWord] = static_cast<uint32_t>(gradeTotal);
    keys[kSlotWord] = static_cast<uint32_t>(slot);
    keys[kDifficultyWord] = static_cast<uint32_t>(difficulty);
    keys[kScoreWord] = static_cast<uint32_t>(score);
    keys[kShipsWord] = static_cast<uint32_t>(shipCount);
    keys[kMissilesWord] = static_cast<uint32_t>(missileCount);
    keys[kItemPointsWord] = static_cast<uint32_t>(itemPointsIn);
    // ToKeys writes the same indices FromKeys reads, so a round trip returns the same fields.
    for (int n = 0; n < kLoadoutWords; ++n) {
        keys[kLoadoutWord + n] = static_cast<uint32_t>(loadout[n]);
    }
    keys[kCursorWord] = static_cast<uint32_t>(cursor);
    keys[kSeedWord] = static_cast<uint32_t>(seed);
    keys[kStageWord] = static_cast<uint32_t>(stageId);
}

bool ReplayTrailer::Valid() const {
    // This check comes first because the slot check below compares against stageId.
    if (stageId < 0 || stageId > kLastStageId) {
        return false;
    }
    if (difficulty != 29 && difficulty != 2 && difficulty != 28) {
        return false;
    }
    // A per-stage file always carries its own stage's slot.
    if (slot < 0 || slot > kLastSlot || (slot <= kLastStageId && slot != stageId)) {
        return false;
    }
    if (cursor < 0 || cursor > kLastCursor) {
        return false;
    }
    // Loadout words: -1 at maximum, 0 not owned, 99 locked, else a level in between.
    for (int32_t word : loadout) {
        if (word < -1 || word > 99) {
            return false;
        }
    }
    // The score is shown, never counted with; any value is a score.
    return gradeTotal >= 0 && shipCount >= 0 && shipCount <= kMaxShips && missileCount >= 0 &&
           missileCount <= kMaxMissiles && itemPointsIn >= 0 && itemPointsIn <= kMaxItemPoints;
}
