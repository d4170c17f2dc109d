#pragma once
// The ship's shot pool (group 42): 500 entries holding every shot that hurts enemies - the ship's
// guns, napalm and its flames, the laser, the homing missiles and lock-on bombs the markers launch,
// and the mother ship's gun. Shots come in only through AddShot; the update moves, wraps and
// projects them and tests them against the enemy pools, the large enemies and the bosses.
#include <cstdint>

#include "core/Task.h"

namespace ShotType {
constexpr int32_t Gun = 0, Wide = 1, Tail = 4, FiveWay = 5, Napalm = 6, Flame = 7, BurningDebris = 8,
                  Laser = 10, MissileL = 20, MissileBoss = 21, MissileH = 22, MissileM = 23, MissileX = 24,
                  Bomb = 30, MotherGun = 200, Free = 9999;
}

// What a shot is doing: new this frame, flying, hit in this update, spent, consumed; the missiles'
// own states exist only inside their update.
namespace ShotState {
constexpr int32_t TargetDead = -1, TargetFound = 1, Searching = 2, New = 4, Flying = 5, Hit = 6, Spent = 7,
                  Consumed = 666;
}

class MyShot2 : public TaskEx {
  public:
    static constexpr int kEntries = 500;
    static constexpr float kPriority = 0.68f;
    static constexpr int32_t kTargetLost = 88888;
    static constexpr float kMissileDamage = 32.0f;

    MyShot2();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    // One shot at world (x, y) moving at `speed` along `angle` (world radians; a negative speed flies
    // backwards). A full pool drops the request.
    void AddShot(int32_t type, float x, float y, float speed, int32_t target, float angle, float scale,
                 int32_t variant);
    void FreeEntry(int32_t i);

    // Turns entry i's velocity toward (tx, ty) by at most one step, moves it, returns the step.
    float SteerHoming(int32_t i, float tx, float ty);
    // The gun-type shots' test against every enemy class, and the laser's.
    void HitTestShot(int32_t i);
    // Enemy bullets inside the shot's rectangle vanish.
    void EraseBulletsInBox(int32_t i);
    // A missile or bomb tested as the given type.
    void HitTestMissile(int32_t i, int32_t asType);

    // Missiles of type 22 (21 with mode 13) inside the screen rectangle blow up.
    void DetonateInRect(int32_t mode, float left, float top, float right, float bottom);
    // Every shot goes off where it is (the ship was destroyed).
    void ExplodeAllShots();
    // 6 when a boss missile lies strictly inside the square of half size `half` around world (x, y),
    // else -1.
    int32_t FindShotInBox(float x, float y, float half);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }
    // The laser's strip steps with every fourth laser.
    int32_t& laserTick() { return counter2; }
    int32_t& laserStrip() { return frame; }

    // One array per field, entry i at position i of every array.
    struct Entries {
        int32_t slotIndex[kEntries];
        int32_t shotType[kEntries];
        float screenX[kEntries], screenY[kEntries];
        float worldX[kEntries], worldY[kEntries];
        float apparentX[kEntries], apparentY[kEntries];
        float velX[kEntries], velY[kEntries];
        float drawX[kEntries], drawY[kEntries];
        float scale[kEntries];
        float depth[kEntries];
        float drawAngle[kEntries];
        int32_t alpha[kEntries];
        int32_t red[kEntries], green[kEntries], blue[kEntries];
        int32_t lifeTimer[kEntries];
        float srcLeft[kEntries], srcTop[kEntries], srcRight[kEntries], srcBottom[kEntries];
        int32_t textureSlot[kEntries];
        int32_t shadowState[kEntries];
        int32_t target[kEntries];
        int32_t variant[kEntries];
        int32_t armed[kEntries];
        float damage[kEntries];
        float objectDamage[kEntries];
        float hitHalfW[kEntries], hitHalfH[kEntries];
        int32_t shotState[kEntries];
        float speed[kEntries];
        int32_t animFrame[kEntries], animTick[kEntries];
        int32_t hitLayer[kEntries];
    };
    Entries e;

  private:
    struct Rect {
        float left, top, right, bottom;
    };
    Rect ShotRect(int32_t i) const;

    // Adding.
    void SetCell(int32_t i, float left, float top, float right, float bottom);
    void SetUpType(int32_t i, int32_t type, float angle, float scale, int32_t variant);
    void SetUpMissile(int32_t i, float angle);

    // Update.
    void UpdateEntry(int32_t i);
    void SparkStep(int32_t i);
    void Move(int32_t i);
    void MoveByType(int32_t i);
    void StepNapalm(int32_t i);
    void BurstNapalm(int32_t i);
    void StepFlame(int32_t i);
    void StepHoming(int32_t i);
    void StepBossMissile(int32_t i);
    void StepObjectMissile(int32_t i);
    void StepBomb(int32_t i);
    void AnimateMissile(int32_t i);
    void ExhaustPuff(int32_t i, float x, float y);
    void WrapAndProject(int32_t i);
    void ShadowVisibility(int32_t i);
    void SmallExplosion(int32_t i);

    // Hit tests.
    void HitSpark(int32_t i);
    void Spend(int32_t i);
    bool TestEnemyH(int32_t i, const Rect& r);
    bool TestObjects(int32_t i, const Rect& r);
    bool TestEnemyL(int32_t i, const Rect& r);
    bool TestBosses(int32_t i, const Rect& r);
    void TestEnemyX(int32_t i, const Rect& r);
    void HitTestLaser(int32_t i);

    // Missiles.
    // A blast at the missile (or one step ahead of it) moving at its velocity / divisor.
    void Blast(int32_t i, float scale, float divisor, bool ahead, float atPriority);
    void HitAsMissileBomb(int32_t i, const Rect& r);
    void HitAsMissileL(int32_t i, const Rect& r);
    void StrikePartsAndObjects(int32_t i, const Rect& r, float dmg, int32_t shotType, bool allObjects,
                               void (MyShot2::*releaseLock)(int32_t));
    void HitAsMissileBoss(int32_t i, const Rect& r);
    void HitAsMissileH(int32_t i, const Rect& r);
    void HitAsMissileM(int32_t i, const Rect& r);
    void HitAsMissileX(int32_t i, const Rect& r);
    bool Flying(int32_t i) const { return e.shotState[i] != ShotState::Spent; }
    // The large-enemy search: the first (or, with `all`, every) object whose box overlaps R gets
    // `onHit(object)`; answers whether any did.
    template <class OnHit>
    bool SearchObjects(const Rect& r, bool excludeState, bool excludeExtra, bool all, OnHit onHit);
    // Lock back to the missile's target: its pool's entry (types 20, 22) or object (23).
    void ReleaseLockL(int32_t i);
    void ReleaseLockH(int32_t i);
    void ReleaseLockObject(int32_t i);

    // Draw.
    void DrawEntry(platform::Sprite* sprite, int32_t i);
};
