#pragma once
// The pool of the smaller enemies of a run: 650 entries with the shared entry record. So far the
// pool's data, construction, reset and the accessors other tasks read; its update, drawing and
// entry creation come with the enemy pools.
#include "EnemyEntryTable.h"
#include "core/Task.h"

class EnemyL : public TaskEx {
  public:
    static constexpr int kEntries = 650;
    static constexpr int kCells = 25;
    static constexpr int kCellMembers = 50;

    EnemyL();
    void ResetPool();
    void GetEntryInfo(int32_t index, EntryInfo* record) const { e.FillInfo(index, record); }
    float GetParam(int32_t index, int32_t code) const;
    void ReleaseLock(int32_t index);
    int32_t CountKind(int32_t entryKind) const;
    int32_t CountOwner(int32_t owner) const;

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }
    int32_t& callSignNext() { return counter2; }

    float shotSpeed;
    int32_t cellMembers[kCells][kCellMembers];
    int32_t cellCount[kCells];
    int32_t cellSlot[kEntries];
    int32_t solidList[kCells];
    int32_t solidCount;
    EnemyEntryTable<kEntries> e;
};
