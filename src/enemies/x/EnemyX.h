#pragma once
// The parts pool of the large enemies (group 4): 3000 small pieces kept by the entry-pool core. Three
// families live in it: the destructible ground blocks of the block field (kinds 1-44, four quarters
// each), the pieces of the rotating spokes (kind 2001, moved by their owning large enemy) and the
// jointed arms of the stage-12 boss (kinds 2002-2014 and the vulnerable tips 2005). Other tasks find
// the pool by its group and address entries by index; nothing keeps a pointer into it.
#include <cstdint>

#include "enemies/pool/EntryFields.h"
#include "enemies/pool/EntryIndex.h"
#include "enemies/pool/EntryInfo.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/Task.h"

class EnemyX : public TaskEx {
  public:
    static constexpr int kEntries = 3000;
    static constexpr int kCircles = 4;
    static constexpr const EntryCore::Policy& kPolicy = EntryCore::kEnemyXPolicy;
    static_assert(EntryCore::kEnemyXPolicy.size == kEntries);

    static constexpr float kImmuneHp = 9999.0f;
    static constexpr float kGameRemoval = 98765.0f;
    // Answers of the hit tests.
    static constexpr int32_t kStopped = 62, kSpokeStruck = 666, kTaken = 6, kNothing = -1;
    // Entry kinds.
    static constexpr int32_t kSpoke = 2001, kArmRoot = 2002, kArmSegment = 2003, kArmTip = 2005,
                             kArmJoint = 2013, kArmOuterSegment = 2014;
    // Arm modes.
    static constexpr int32_t kTracking = 1111, kSwingUp = 2222, kSwingDown = 3333, kBossAttack = 4444,
                             kDying = 45;
    // A destroyed block's cell in the block field's map.
    static constexpr int32_t kCellDestroyed = 1000;

    // The shared fields under the names every pool uses (boxX/boxY the screen position, ownerId the
    // owner link, subState the second state word, scoreValue the award, frame/baseFrame the sprite
    // cells) and the fields only this pool keeps.
    struct Entries : EntryFields<kEntries> {
        float sideAngle[kEntries]; // tip: direction of the tip from its segment
        float turn[kEntries];      // spoke: the owner's turn rate; arm: swing offset from the base
        float swingStep[kEntries];
        int32_t deathTimer[kEntries];
        int32_t swingTimer[kEntries];
        int32_t armIndex[kEntries]; // root and segments: arm 0-3; tip: the reload of its fire timer
        float shadowHeight[kEntries];
        float circleHalfW[kEntries], circleHalfH[kEntries];
        int32_t hitSide[kEntries]; // spoke: 503/502 the side a shot struck, -1 none; tip: its side
        int32_t segment[kEntries];
        int32_t circleCount[kEntries]; // 0: the shot and contact tests pass the entry by
        int32_t liveCircles[kEntries]; // 0: the entry is hit as a whole
        float circleScreenX[kEntries][kCircles], circleScreenY[kEntries][kCircles];
        float circleX[kEntries][kCircles], circleY[kEntries][kCircles];
        int32_t circleAlive[kEntries][kCircles];

        // What the constructor gives every entry.
        void Reset(int32_t i);
        // What every new entry starts from before its kind's own set-up.
        void WriteAddDefaults(int32_t i);
        void DigestFields(StateSink& s) const;
    };

    EnemyX();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    // Adds one entry (an arm root or segment adds its children before its own tail runs); a full
    // pool drops the request.
    void AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                  int32_t ownerSerial, int32_t param);
    void RemoveEntry(EntryIndex index);

    // Hit tests. Rectangles are (x1, y1, x2, y2) on the screen.
    int32_t HitTestShot(float x1, float y1, float x2, float y2, float damage, int32_t code);
    int32_t HitTestShotCircle(float x, float y, float radius, float damage, int32_t code);
    int32_t HitTestShotOnScreen(float x1, float y1, float x2, float y2, float damage);
    void DamageInCircle(float x, float y, float radius, float damage);
    int32_t HitTestLockOn(int32_t mode, float x1, float y1, float x2, float y2, float value);
    void ReleaseLock(EntryIndex index);
    void HitTestPlayer(EntryIndex index);
    void DestroyEntry(float damage, EntryIndex index);

    // The block field.
    void RemoveQuarter(EntryIndex index, int32_t circle);
    void ExposeNeighbours(EntryIndex index, int32_t code);
    void ClearAll();

    // Queries. An index outside the pool reads as a free entry (kind 9999), 0 or 0.0.
    void GetEntryInfo(EntryInfo* record, EntryIndex index) const;
    float GetParamFloat(EntryIndex index, int32_t code) const;
    int32_t GetParamInt(EntryIndex index, int32_t code) const;
    int32_t IsOnScreen(EntryIndex index, float margin) const;
    // One step of a tip's four-cell animation on a sheet 16 cells wide.
    void AnimateTile(EntryIndex index);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    int32_t ownerFound; // 6 once the entry being updated found its owner alive this frame
    Entries e;

  private:
    bool Live(int32_t i) const { return e.kind[i] != kFreeEntryKind; }
    static bool InPool(int32_t i) { return i >= 0 && i < kEntries; }

    // Creation.
    void SetUpKind(int32_t i, int32_t param);
    void SetUpBlock(int32_t i);
    void SetUpSpoke(int32_t i, int32_t param);
    void SetUpArm(int32_t i, int32_t param);
    void SetUpTip(int32_t i);
    void AddChildren(int32_t i, int32_t param);
    void AddChild(int32_t parent, int32_t childKind, float childAngle, int32_t param);
    void SetCellRect(int32_t i, int32_t cellsPerRow);

    // Update. A false answer of a step ends the whole update for this frame.
    bool Behave(int32_t i);
    void StepBlock(int32_t i);
    void StepSpoke(int32_t i);
    bool StepRoot(int32_t i);
    void StepSegment(int32_t i);
    void StepJoint(int32_t i);
    void StepTip(int32_t i);
    void TurnLogic(int32_t i, float aim, float limit);
    void ArmDeath(int32_t i, bool dropAlways);
    void ArmAnimation(int32_t i, bool outerHalf);
    bool FarAway(int32_t i);
    void QuarterCircles(int32_t i);
    void Tail(int32_t i);
    void StageShadowRule(int32_t i);

    // Draw.
    void DrawEntry(platform::Sprite* sprite, int32_t i) const;

    // Hit tests.
    void KnockOut(int32_t i, const int32_t* struck, int32_t count, float damage);
    bool BoxFor(int32_t i, float& hw, float& hh) const;
    float ExplosionPriority() const { return priority + 0.001f; }
};
