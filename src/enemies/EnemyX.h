#pragma once
// The parts pool of the large enemies: 3000 entries. So far the fields other tasks read through the
// entry record (and the scales the ground shadows read); kinds, update, drawing and entry creation
// come with the enemy objects.
#include "EntryIndex.h"
#include "EntryInfo.h"
#include "core/Task.h"

class EnemyX : public TaskEx {
  public:
    static constexpr int kEntries = 3000;

    EnemyX();
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;
    // An index outside the pool reads as a free entry.
    void GetEntryInfo(EntryInfo* record, EntryIndex index) const;

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    // One array per field, entry i at position i of every array.
    template <int N> struct Entries {
        int32_t serial[N];
        int32_t kind[N];
        float worldX[N], worldY[N];
        float screenX[N], screenY[N];
        float angle[N];
        float scaleX[N], scaleY[N];
        int32_t hitLayer[N];
        int32_t state[N];
        int32_t mode[N];
    };
    Entries<kEntries> e;
};
