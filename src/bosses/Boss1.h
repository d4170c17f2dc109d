#pragma once
// The boss of the second stage: an invisible core that carries the one core box and does all the
// moving, a body cover drawn over it, a base ring and a turret disc turning on it, and a ring of
// twelve parts (four missile arms, four side cannons, four pods) turning about it. All sixteen
// objects are Boss1s told apart by their kind; every part finds the core again each frame.
#include <cstdint>

#include "Boss.h"

class Boss1 : public Boss {
  public:
    static constexpr int32_t kCore = 10002, kCover = 9999, kBaseRing = 1005, kTurretDisc = 1006;
    static constexpr int32_t kArmFirst = 1000, kArmLast = 1003;       // missile arms
    static constexpr int32_t kCannonFirst = 1010, kCannonLast = 1013; // side cannons
    static constexpr int32_t kPodFirst = 1020, kPodLast = 1023;
    // The core's movement modes.
    static constexpr int32_t kPatrol = 551, kBrake = 8, kApproach = 550;
    // Attack patterns.
    static constexpr int32_t kPatternAimedShell = 3, kPatternFan = 6, kPatternTwinMuzzles = 12,
                             kPatternSlowScatter = 24, kPatternCannon = 25;
    // A missile arm's fire flag while it runs its launch cycle, and every part's while the core dies.
    static constexpr int32_t kLaunching = 999, kCoreDying = 64;

    Boss1(int32_t kind, float x, float y, int32_t serial);
    void DigestFields(StateSink& s) const override;

    // Creates the sixteen objects of the boss, core first, each with the next objectSerial.
    static void Spawn();

    // The accessor of the boss family with this class's codes: 5 answers mountAngle; 6 sets the
    // state to `index` (see SetState) and answers 0.0.
    float GetParam(int32_t code, int32_t index);
    void SetState(int32_t newState) { state = newState; }

    // The core: the turn of the ring of parts. A part: its place on that ring. Radians.
    float mountAngle = 0.0f;

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;

  private:
    void SetUpKind();
    void SetCell(float left, float top, float right, float bottom);

    void BehaveCore();
    void CoreDyingEffects();
    void Patrol();
    void Brake();
    void Approach();
    void TurnRing();
    // Each returns false once the object has deleted itself.
    bool BehaveRingPart();
    bool BehaveSpinner();
    bool BehaveCover();
    void FlickerWreck();
    void CannonWeapon();
    void ArmWeapon();
    void DiscWeapon();
    void AnimateCannon();
    void AnimatePod();

    void FireAimedShell();
    void FireFan();
    void FireTwinMuzzles();
    void FireSlowScatter();
    void FireCannon();
};
