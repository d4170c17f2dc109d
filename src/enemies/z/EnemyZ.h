#pragma once
// The final stage's enemy pool (group 6): 500 entries with the record of the EnemyL pool, kept by
// the entry-pool core. A removed entry is freed at the next update; usedCount is trimmed at once.
// Its entries are the final stage's structures, elevators and barriers: they fire nothing, and the
// update keeps the view point of each entry, which the ship's steering reads to reach the elevator.
#include "enemies/pool/EnemyEntryTable.h"
#include "enemies/pool/EntryIndex.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/Task.h"

class EnemyZ : public TaskEx {
  public:
    static constexpr int kEntries = 500;
    static constexpr const EntryCore::Policy& kPolicy = EntryCore::kEnemyZPolicy;
    static_assert(EntryCore::kEnemyZPolicy.size == kEntries);

    static constexpr float kImmuneHp = 9999.0f;
    static constexpr float kGameRemoval = 98765.0f;

    EnemyZ();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    void ResetPool();
    void RemoveEntry(EntryIndex index);
    void GetEntryInfo(EntryInfo* record, EntryIndex index) const;
    int32_t GetParam(EntryIndex index, int32_t code) const;
    // The entry's colour; false, with the channels left as they were, for an index outside the pool.
    bool ReadColour(EntryIndex index, int32_t& red, int32_t& green, int32_t& blue) const;
    // The lowest entry of that kind below usedCount; 0 when there is none.
    int32_t FindKind(int32_t entryKind) const;
    // The stage lets a barrier go: state 45 on a live entry; an index outside the pool or a free or
    // removed entry changes nothing.
    void ReleaseEntry(EntryIndex index);
    int32_t IsOnScreen(EntryIndex index, float margin) const;
    void StepAnimation(EntryIndex index, int32_t hold);

    // Creation: the index filled, or -1 when the pool is full.
    int32_t AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                     int32_t owner, int32_t param);
    // Whether the ship's box overlaps the entry's square box: 6, else -1.
    int32_t TouchPlayer(EntryIndex index);
    // Contact damage from every sub-box the ship overlaps; always -1.
    int32_t TouchPlayerSubBoxes(EntryIndex index);
    // The one way an entry takes damage.
    void DestroyEntry(EntryIndex index, float damage);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    EnemyEntryTable<kEntries> e;

  private:
    void CommonStep(int32_t i);
    void DestroyOther(int32_t i);
};
