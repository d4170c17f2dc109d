#pragma once
// The final stage's enemy pool: 500 entries with the record of the other enemy pools.
#include "EnemyEntryTable.h"
#include "core/Task.h"

class EnemyZ : public TaskEx {
  public:
    static constexpr int kEntries = 500;

    EnemyZ();
    void ResetPool();
    void RemoveEntry(int32_t index);
    void GetEntryInfo(int32_t index, EntryInfo* record) const;
    int32_t GetParam(int32_t index, int32_t code) const;
    // The lowest entry of that kind below usedCount; 0 when there is none.
    int32_t FindKind(int32_t entryKind) const;
    int32_t IsOnScreen(int32_t index, float margin) const;
    void StepAnimation(int32_t index, int32_t hold);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    EnemyEntryTable<kEntries> e;
};
