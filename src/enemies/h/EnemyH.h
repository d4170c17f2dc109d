#pragma once
// The pool of small enemies (group 3): 600 entries kept by the entry-pool core. Fighters, bombers,
// turrets, escorts, walkers and the parts and carriers of the later stages are entries of one record;
// each frame every entry runs its kind's step and the common tail (wrap, projection, smoke, stage
// shadows, the fire gate and the fire patterns), the draw goes layer by layer, and every hit or area
// of damage ends in DestroyEntry.
#include <cstdint>

#include "enemies/pool/EntryFields.h"
#include "enemies/pool/EntryIndex.h"
#include "enemies/pool/EntryInfo.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/Task.h"

class EnemyH : public TaskEx {
  public:
    static constexpr int kEntries = 600;
    static constexpr const EntryCore::Policy& kPolicy = EntryCore::kEnemyHPolicy;
    static_assert(EntryCore::kEnemyHPolicy.size == kEntries);

    static constexpr float kImmuneHp = 9999.0f;
    static constexpr float kGameRemoval = 98765.0f;
    static constexpr float kLinkedKill = 99999.0f;
    static constexpr int32_t kBundleOwner = 77777;
    static constexpr int32_t kCapsuleKind = 5000;

    // The per-entry fields: the shared ones of every pool plus the six only this pool keeps.
    struct Entries : EntryFields<kEntries> {
        float radius[kEntries]; // kind-specific distance
        float spin[kEntries];   // kind-specific angular rate
        int32_t auxCounter[kEntries];
        int32_t moveMode[kEntries];  // 2 normal, 7 told to leave
        int32_t tallyMode[kEntries]; // 1 target with tallies and score, -1 score only, else nothing
        int32_t hitFlag[kEntries];   // 3 after a hit that did not destroy

        void Reset(int i);
        // What every new entry starts from before its kind's own set-up.
        void WriteFrame(int i);
        void DigestFields(StateSink& s) const;
    };

    EnemyH();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    // Creation: the index filled, or -1 when the pool was full (callers use no result).
    int32_t AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                     int32_t owner);

    // Entry services.
    void RemoveEntry(EntryIndex index);
    void ResetPool();
    void GetEntryInfo(EntryInfo* record, EntryIndex index) const;
    int32_t CountKind(int32_t entryKind) const;
    int32_t CountOwner(int32_t owner) const;
    void DestroyOwnedEntries(int32_t owner);
    void ClearByMode(int32_t mode);
    float IsSerialAlive(int32_t entrySerial) const; // 9999.0 or 0.0
    void ReleaseLock(EntryIndex index);
    int32_t IsOnScreen(EntryIndex index, float margin) const;
    int32_t FindNearestOnScreen(float x, float y) const;
    float DistanceToCamera(EntryIndex index) const;
    int32_t ArriveStep(EntryIndex index, float startScale, float step);
    void LeaveStep(EntryIndex index);
    void StepAnimation(EntryIndex index, int32_t mode, int32_t hold);
    static int32_t ProbeTerrain(float x, float y, float probeAngle, float dist);
    float SteerToAim(EntryIndex index, int32_t mode, float accel, float decel);

    // Hit tests and damage areas. Rectangles are (x1, y1, x2, y2) on the screen.
    int32_t HitTestShot(float x1, float y1, float x2, float y2, float damage, int32_t code);
    int32_t HitTestLockOn(int32_t mode, float x1, float y1, float x2, float y2, float value);
    int32_t HitTestTarget(EntryIndex index, float x1, float y1, float x2, float y2, float damage);
    int32_t HitTestShotOnScreen(int32_t mode, float x1, float y1, float x2, float y2, float damage);
    int32_t HitTestBullet(float x1, float y1, float x2, float y2, float damage, int32_t skip1, int32_t skip2);
    void DamageInCircle(float x, float y, float radius, float damage);
    int32_t RamPlayer(EntryIndex index);
    int32_t TouchPlayer(int32_t mode, EntryIndex index, int32_t weaponSlot);
    int32_t HitTestObjects(EntryIndex index);

    // Destruction and rewards: the one way an entry takes damage.
    void DestroyEntry(int32_t code, float damage, EntryIndex index);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }
    int32_t& bundleCount() { return counter2; }
    int32_t bundleCount() const { return counter2; }

    float shotSpeed;
    Entries e;

  private:
    // What the update looks up once per frame for the kinds.
    struct Frame {
        TaskEx* ship;
        TaskEx* efect2;
        float explosionPriority;
        int32_t nearestMissile;
    };
    bool Live(int32_t i) const { return e.kind[i] != kFreeEntryKind; }

    // Creation. The set-up's answer: go on with the creation tail, report an unlisted kind (and go
    // on), or stop here (the waypoints and the beacon take no wrap, projection, tally or scaling).
    enum class SetUpEnd { Tail, Unlisted, Finished };
    SetUpEnd SetUpKind(int32_t i, float x, float y);
    void SetUpFighters(int32_t i);
    void SetUpGround(int32_t i, float x, float y);
    void SetUpSwaying(int32_t i);
    void MoveAwayFromShip(int32_t i);
    void MoveOntoOpenGround(int32_t i);
    void AddCompanion(int32_t i);
    void CreationTail(int32_t i);

    // Update: the kind steps (false: the entry skips the rest of its turn) and the common tail.
    bool KindStep(int32_t i, Frame& f);
    void StepWanderer(int32_t i);
    void StepInterceptor(int32_t i, Frame& f);
    void StepBomber(int32_t i);
    void StepRiser(int32_t i);
    void StepCircler(int32_t i);
    void StepBundleMember(int32_t i);
    void StepCarrier(int32_t i);
    void StepEscort(int32_t i);
    void StepWalker(int32_t i);
    void StepDelta(int32_t i, Frame& f);
    bool StepCoreRider(int32_t i);
    void ExpiryFade(int32_t i, float grow, int32_t lastAlpha);
    void Pulse(int32_t i);
    void Sway(int32_t i, float amplitude);
    void Crippled(int32_t i);
    void FaceShip(int32_t i);
    void GoalAndSpeed(int32_t i, float length);
    void AimedBurst(int32_t i, float length, const int32_t divisors[3]);
    void VolleyStep(int32_t i, float length, int32_t pattern);
    void RiserTimer(int32_t i, int32_t divisor);
    void CommonTail(int32_t i, bool freedInStep, Frame& f);
    void StageShadow(int32_t i);
    void Fire(int32_t i, bool freedInStep);
    void FireAimed(int32_t i, int32_t pattern, TaskEx* ship, TaskEx* shots);
    void FireFixed(int32_t i, int32_t pattern, TaskEx* shots);
    void FireEntries(int32_t i, int32_t pattern);

    // Draw.
    void DrawEntry(platform::Sprite* sprite, int32_t i) const;
    void DrawShadow(platform::Sprite* sprite, int32_t i) const;

    // Hit tests.
    bool StageBoxOverlap(float x1, float y1, float x2, float y2, int32_t i) const;

    // Destruction.
    void AddCapsule(float x, float y, int32_t content);
    void CountBundleMember(int32_t i, float damage);
    void Blow(int32_t i);
    void Blasts(int32_t i, int32_t code);
    void DestroyByKind(int32_t i, float damage);
    void Leftovers(int32_t i);
    bool FinalWords(int32_t i); // false: the entry stays as a wreck without the removal
};
