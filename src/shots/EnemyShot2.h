#pragma once
// The enemy bullet pool (group 8): 700 slots holding every bullet that can hurt the ship, and the
// short-lived sprites that belong to bullets: trails, charging glows that end by firing, vanish
// puffs of cancelled bullets, smoke, and the lock-on markers that launch the ship's homing
// missiles and lock-on bombs. Every enemy and boss fires through AddShot.
#include <cstdint>

#include "core/Task.h"

class EnemyM;

// Slot types. Types not listed here become Unknown when added.
namespace BulletType {
constexpr int32_t Pellet = 0, PelletBlue = 1, Homing = 2, Settling = 3, Aimed = 4, Orb = 5, OrbBlue = 6,
                  Seeker = 7, Spinner = 8, Star = 9, HiddenSquareTurn = 10, HiddenSeeker = 11, Braking = 12,
                  MarkerL = 13, SpinnerSmall = 14, Large = 15, MarkerBoss = 16, MarkerH = 17, SquareTurn = 18,
                  SquareTurnMirror = 19, MarkerM = 20, Dart = 21, BombMarkerL = 22, BombMarkerLockOn = 23,
                  BombMarkerH = 24, MarkerX = 25, BombMarkerX = 26, Burst = 30, Twirl = 31, Ring = 32,
                  RingFatal = 33, Turncoat = 34, Lance = 35, LanceTrail = 36, Smoke = 37, Stretch = 38,
                  ZigZag = 39, Streak = 700, GlowEntry = 850, GlowOrbit = 989, GlowFan = 990, TurnTrail = 991,
                  Flash = 995, GlowSeeker = 996, Trail = 997, GlowFade = 1000, Puff = 9998, Free = 9999,
                  Unknown = 99999;
}

// Who may touch a slot: the ship and objects (Harmful, Settled), only the full cancels
// (CancelOnly), nobody (Never).
namespace BulletHit {
constexpr int32_t Settled = 2, Harmful = 8, CancelOnly = 18, Never = 20;
}

class EnemyShot2 : public TaskEx {
  public:
    static constexpr int kSlots = 700;
    static constexpr float kRunPriority = 0.799f;
    static constexpr float kAttractPriority = 0.79f;

    EnemyShot2();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;

    // One slot. x, y world px; angle a world angle in radians. A lock-on marker takes its target in
    // `timer` and its launch side in `angle`; a glow its owner in `timer` or `param`. A full pool
    // drops the request.
    void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
                 int32_t param);
    void RemoveShot(int32_t slot);

    // The bullets against the ship (every frame), the large objects of stages 6, 7 and 13, and the
    // objects that stop bullets in stages 7, 10 and 13.
    void HitTestPlayer();
    void HitTestObjects();
    void HitTestBarriers();
    // Takes the harmful bullets inside a screen rectangle: mode 0 with a small blast each, 2 and 3
    // silently, 1 turns them into vanish puffs. Answers the damage of the bullets taken (modes 0, 2).
    float ClearShotsInRect(int32_t mode, float left, float top, float right, float bottom);
    // Every bullet in the pool turns into a vanish puff (effects and markers stay), and the
    // enemies' own missiles go; the argument is not used.
    void CancelAllShots(int32_t unused);
    void CancelShotsInCircle(float x, float y, float radius);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }
    // The missile fan counter 0..8 the markers step (the lock-on sets it to 8).
    int32_t& fanCounter() { return counter2; }

    // One array per field, slot i at position i of every array.
    struct Slots {
        int32_t target[kSlots];
        int32_t hitState[kSlots];
        int32_t slotIndex[kSlots];
        int32_t shotType[kSlots];
        float screenX[kSlots], screenY[kSlots];
        float worldX[kSlots], worldY[kSlots];
        float velX[kSlots], velY[kSlots];
        float orbitRadius[kSlots];
        float drawX[kSlots], drawY[kSlots];
        float scaleX[kSlots], scaleY[kSlots];
        float drawAngle[kSlots];
        int32_t alpha[kSlots];
        int32_t animDelay[kSlots];
        int32_t timer[kSlots];
        float spin[kSlots];
        float srcLeft[kSlots], srcTop[kSlots], srcRight[kSlots], srcBottom[kSlots];
        int32_t textureSlot[kSlots];
        int32_t animCell[kSlots];
        int32_t shadowState[kSlots];
        int32_t link[kSlots];
        float damage[kSlots];
        float growLimit[kSlots];
        float hitHalfW[kSlots], hitHalfH[kSlots];
        int32_t mode[kSlots];
        int32_t posMode[kSlots];
        float speed[kSlots];
        int32_t red[kSlots], green[kSlots], blue[kSlots];
        int32_t param[kSlots];
    };
    Slots e;

  private:
    // What a type's rule tells the pass.
    enum class Step { Go, Removed, EndPass };

    void SetCell(int32_t i, float left, float top, float right, float bottom);
    void SetHit(int32_t i, float halfW, float halfH, float dmg);
    void SetHarmless(int32_t i);
    void SetUpType(int32_t i, int32_t type, float x, float angle, float speed, int32_t timer, float scale);
    void SetUpMarker(int32_t i, int32_t type, float angle, int32_t timer, float scale);
    void SetUpEffect(int32_t i, int32_t type, float x, float angle, float speed, int32_t timer, float scale);

    Step StepType(int32_t i);
    Step StepPlain(int32_t i);
    Step StepSettling(int32_t i);
    Step StepTurning(int32_t i);
    Step StepSquareTurn(int32_t i);
    Step StepDart(int32_t i);
    Step StepZigZag(int32_t i);
    Step StepGrowing(int32_t i);
    Step StepSmoke(int32_t i);
    Step StepStreak(int32_t i);
    Step StepTrailOrPuff(int32_t i);
    Step StepGlow(int32_t i);
    Step StepGlowOrbit(int32_t i);
    Step StepGlowFan(int32_t i);
    Step StepMarker(int32_t i);
    Step StepBombMarker(int32_t i);
    // Ends a marker: removes it; the rest of the pass is dropped.
    Step EndMarker(int32_t i);
    // Puts a first-mode marker on its target for this frame (`object` is the large enemy a type-20
    // marker found).
    enum class Follow { Found, PoolMissing, TargetMissing };
    Follow FollowTarget(int32_t i, EnemyM*& object);
    void LaunchMissile(int32_t i);

    void Move(int32_t i);
    void AimAtPlayer(int32_t i);
    void TurnTowardPlayer(int32_t i, float& turnedX, float& turnedY);
    void HitEnemies(int32_t i);
    void LeaveTrail(int32_t i, int32_t trailType, float margin, int32_t trailTimer, float scale);
    void ShadowGround(int32_t i);
    void Animate(int32_t i);
    bool BeyondMargin(int32_t i) const;
    void TestObjects(bool barriers);
    void DrawSlot(platform::Sprite* sprite, int32_t i);
};
