#pragma once
// The final stage's enemy pool (group 6): 500 entries with the record of the EnemyL pool, kept by
// the entry-pool core. A removed entry is freed at the next update; usedCount is trimmed at once.
#include "EnemyEntryTable.h"
#include "EntryIndex.h"
#include "EntryPoolCore.h"
#include "core/Task.h"

class EnemyZ : public TaskEx {
  public:
    static constexpr int kEntries = 500;
    static constexpr const EntryCore::Policy& kPolicy = EntryCore::kEnemyZPolicy;
    static_assert(EntryCore::kEnemyZPolicy.size == kEntries);

    EnemyZ();
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    void ResetPool();
    void RemoveEntry(EntryIndex index);
    void GetEntryInfo(EntryInfo* record, EntryIndex index) const;
    int32_t GetParam(EntryIndex index, int32_t code) const;
    // The lowest entry of that kind below usedCount; 0 when there is none.
    int32_t FindKind(int32_t entryKind) const;
    int32_t IsOnScreen(EntryIndex index, float margin) const;
    void StepAnimation(EntryIndex index, int32_t hold);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    EnemyEntryTable<kEntries> e;
};
