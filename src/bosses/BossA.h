#pragma once
// The boss of stage 12: a core that the player's weapons cannot hurt, with a turning overlay under
// it and an animated one over it. The core hangs four arms of the parts pool on itself, which carry
// 80 escorts; once all 80 have fallen in the fight the core burns out. It rises from the ship,
// glides off while it shrinks and fades in, and then keeps approaching the ship, drifting while it
// turns toward it and halting, launching a missile now and then.
#include <cstdint>

#include "Boss.h"

class BossA : public Boss {
  public:
    static constexpr int32_t kCore = 10013, kTurningOverlay = 200, kAnimatedOverlay = 201;
    // The core's motion modes.
    static constexpr int32_t kCoast = 9, kApproach = 550, kDrift = 551, kHalt = 8;
    static constexpr int32_t kPatternMissile = 28, kNoPattern = 999;
    static constexpr int32_t kArmRootKind = 2002, kMissileKind = 209;
    static constexpr int32_t kEscorts = 80;

    BossA(int32_t kind, int32_t serial);
    void DigestFields(StateSink& s) const override;

    float patternAngle = 0.0f; // the heading of the core's travel, set while it approaches

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnEntryEnd() override;

  private:
    void SetUpKind();
    void SetCell(float left, float top, float right, float bottom);
    void AddArms();
    void BehaveCore();
    void AttackTimer();
    void Motion();
    void Coast();
    void Approach();
    void Drift();
    void Halt();
    void BehaveOverlay();
};
