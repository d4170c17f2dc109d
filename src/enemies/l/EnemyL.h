#pragma once
// The pool of the smaller enemies of a run (group 5): 650 entries kept by the entry-pool core.
// Named fighters and their markers, ground objects, hulls, targets, structures and boss parts are
// entries of one record; each frame every entry runs its kind's step and the pool's common steps,
// the draw goes layer by layer, and every hit or area of damage ends in DestroyEntry.
#include <cstdint>

#include "enemies/pool/EnemyEntryTable.h"
#include "enemies/pool/EntryIndex.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/Task.h"

class EnemyL : public TaskEx {
  public:
    static constexpr int kEntries = 650;
    static constexpr int kCells = 25;
    static constexpr int kCellMembers = 50;
    static constexpr int kSolidSlots = 25;
    static constexpr int32_t kNotFiled = -9999;
    static constexpr int kCallSigns = 120;
    static constexpr const EntryCore::Policy& kPolicy = EntryCore::kEnemyLPolicy;
    static_assert(EntryCore::kEnemyLPolicy.size == kEntries);

    // Kinds the pool itself treats apart.
    static constexpr int32_t kKindMarker = 1, kKindFirstHostile = 25, kKindCellFiled = 110,
                             kKindCapsuleCarrier = 150, kKindSolidListed = 655, kKindBeam = 2500,
                             kKindArmourPart = 3002;
    static constexpr float kImmuneHp = 9999.0f;
    static constexpr float kGameRemoval = 98765.0f;

    EnemyL();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    // Record and accessors.
    void ResetPool();
    void GetEntryInfo(EntryInfo* record, EntryIndex index) const;
    float GetParam(EntryIndex index, int32_t code) const;
    void ReleaseLock(EntryIndex index);
    void MarkEntryDead(EntryIndex index);
    int32_t CountKind(int32_t entryKind) const;
    int32_t CountOwner(int32_t owner) const;
    int32_t CountLiveKind3002() const;

    // Creation: the index filled, or -1 when nothing was added.
    int32_t AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                     int32_t owner, int32_t param);

    // Screen-cell index, solid list and placement tests.
    void FileInCell(EntryIndex index);
    void UnfileEntry(EntryIndex index);
    void UpdateSolidList(EntryIndex index);
    int32_t IsCellPlaceFree(EntryIndex index, float x, float y, float probeAngle, float dist);
    int32_t IsPlaceFree(EntryIndex index, float x, float y, float probeAngle, float dist);

    // Partner search and entry helpers.
    static int32_t EM_Serch();
    int32_t EL_Serch(int32_t start, int32_t end, int32_t type) const;
    static int32_t ProbeTerrain(float x, float y, float probeAngle, float dist, int32_t entryKind);
    int32_t IsOnScreen(EntryIndex index, float margin) const;
    float DistanceToCamera(EntryIndex index) const;
    void StepAnimation(EntryIndex index, int32_t hold, int32_t mode);
    int32_t ArriveStep(EntryIndex index, float startScale, float step);

    // Hit tests and damage areas. Rectangles are (x1, y1, x2, y2) on the screen.
    int32_t HitTestShot(float x1, float y1, float x2, float y2, float damage, int32_t code);
    int32_t HitTestShotSubBoxes(float x1, float y1, float x2, float y2, float damage, int32_t code,
                                int32_t* subBoxOut);
    int32_t HitTestEntry(EntryIndex index, float x1, float y1, float x2, float y2, float damage);
    // index -2: the homing shot is bound to no entry.
    int32_t HitTestTarget(float x1, float y1, float x2, float y2, float damage, EntryIndex index);
    int32_t HitTestLockOn(int32_t mode, float x1, float y1, float x2, float y2, float value);
    int32_t DamageInRect(float x1, float y1, float x2, float y2, float damage);
    void DamageInCircle(float x, float y, float radius, float damage);
    void ClearByMode(int32_t mode);
    void TouchPlayer(EntryIndex index);
    void TouchPlayerSubBoxes(EntryIndex index);

    // Destruction and rewards: the one way an entry takes damage.
    void DestroyEntry(EntryIndex index, float damage);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }
    int32_t& callSignNext() { return counter2; }
    int32_t callSignNext() const { return counter2; }

    // The call-sign a named fighter takes for a given count (the table wraps).
    static const char* CallSign(int32_t n);

    float shotSpeed;
    int32_t cellMembers[kCells][kCellMembers];
    int32_t cellCount[kCells];
    int32_t cellSlot[kEntries];
    int32_t solidList[kSolidSlots];
    int32_t solidCount;
    EnemyEntryTable<kEntries> e;

  private:
    bool Live(int32_t i) const { return EntryCore::IsLive(kPolicy, e.kind[i]); }
    // Update.
    void CommonSteps(int32_t i, TaskEx* stage, TaskEx* effects1);
    void ProjectSubBoxes(int32_t i);
    void ShadowCover(int32_t i, TaskEx* stage, TaskEx* effects1);
    void Fire(int32_t i);
    void FireBullets(int32_t i, int32_t pattern);
    void FireEntries(int32_t i, int32_t pattern);
    void FireShots(int32_t i, int32_t pattern);
    // Cells.
    static int32_t CellOf(float x, float y);
    void RemoveFromCell(int32_t i, int32_t cell);
    void RemoveFromSolidList(int32_t i);
    bool ProbeBox(int32_t index, float x, float y, float probeAngle, float dist, float box[6]) const;
    // Hit tests.
    bool StageBoxOverlap(float x1, float y1, float x2, float y2, float cx, float cy, int32_t i) const;
    // Destruction.
    void DestroyTarget(int32_t i, float damage);
    void DestroyTarget400(int32_t i, float damage);
    void DestroyArmourPart(int32_t i, float damage);
    void DestroyFighter(int32_t i);
    void DestroyOther(int32_t i);
    void DestroySpecial(int32_t i);
    void FlashLinked(int32_t i);
    void Explode(int32_t i, int32_t explosionKind, float sx, float sy, float x, float y) const;
    void Sparks(int32_t i, int32_t n, int32_t explosionKind) const;
    void Flash(int32_t i, bool alwaysEffect1) const;
    void Debris(int32_t i) const;
    void CountTarget(const char* allText) const;
    void OverBreak(int32_t i) const;
};
