#pragma once
// The ten-word record through which other tasks read one entry of an enemy pool.
#include <cstdint>

#include "enemies/pool/EntryIndex.h"

struct EntryInfo {
    int32_t kind;
    float worldX, worldY;
    float screenX, screenY;
    float angle;
    float scale;
    int32_t hitLayer;
    int32_t state;
    int32_t subState;
};
static_assert(sizeof(EntryInfo) == 40, "EntryInfo is ten words");

constexpr int32_t kFreeEntryKind = 9999;
constexpr int32_t kDeadEntryKind = 99989;    // destroyed this frame, freed at the next update
constexpr int32_t kRemovedEntryKind = 99999; // removed this frame, freed at the next update

// Reads one entry of any enemy pool by a plain index (the pools take the record first).
template <class Pool> void ReadEntryInfo(const Pool& pool, EntryInfo* record, int32_t index) {
    pool.GetEntryInfo(record, EntryIndex(index));
}
