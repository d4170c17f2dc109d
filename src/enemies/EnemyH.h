#pragma once
// The pool of small enemies of the later stages: 600 entries. So far the fields other tasks read
// through the entry record (and the scales the ground shadows read); kinds, update, drawing and
// entry creation come with the enemy pools.
#include "EntryInfo.h"
#include "core/Task.h"

class EnemyH : public TaskEx {
  public:
    static constexpr int kEntries = 600;

    EnemyH();
    void ResetPool();
    // Word 3 and 4 are the hit-box centre on the screen. No check of the index or the kind.
    void GetEntryInfo(int32_t index, EntryInfo* record) const;

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    // One array per field, entry i at position i of every array.
    template <int N> struct Entries {
        int32_t kind[N];
        float worldX[N], worldY[N];
        float hitX[N], hitY[N];
        float angle[N];
        float scaleX[N], scaleY[N];
        int32_t hitLayer[N];
        int32_t state[N];
        int32_t subState[N];
    };
    Entries<kEntries> e;
};
