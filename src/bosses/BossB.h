#pragma once
// The boss of stage 11: a core that rises from the ship, fades in and shrinks to its fighting size,
// then rams the ship, and five layers (two animated rings, three plates) that turn around it and
// follow its place, scale, fade and state. It fires nothing: it calls small enemies from far away,
// which fly to it and are eaten, each one healing it and charging its timer; every time the timer
// passes 120 it gives birth to a charged orb of the small pool.
#include <cstdint>

#include "Boss.h"

class BossB : public Boss {
  public:
    static constexpr int32_t kCore = 10014, kRingOuter = 1000, kRingInner = 1001, kPlate = 1002,
                             kPlateLowA = 1003, kPlateLowB = 1004;
    // The small-pool kinds the core calls in and gives birth to.
    static constexpr int32_t kFeederKind = 17, kBigFeederKind = 18, kOrbKind = 2131;
    static constexpr int32_t kBirthCharge = 120;
    // The reinforcement spot: never nearer the ship than this; a world with no such spot gives up
    // after this many tries.
    static constexpr float kReinforceDistance = 1000.0f;
    static constexpr int32_t kSpotTries = 64;

    BossB(int32_t kind, int32_t serial);
    void DigestFields(StateSink& s) const override;

    // The accessor: 1 a box's world y, 2 and 3 the scales, 4 the half height, 5 auxValue,
    // 6 moveAngle, 7 and 8 the commands 500 and 501 (answer 0.0), 9 a feed of n; others 0.0.
    float GetParam(int32_t code, int32_t n);
    // A feeder eaten by the core: heals n while it has hit points and is below its maximum (with no
    // cap), charges the birth timer by 2n and plays the feeding sound in any case.
    void Feed(int32_t n);
    void SetLinkMode(int32_t command);
    float AuxValue() const { return auxValue; }
    float MoveAngle() const { return moveAngle; }

    float moveAngle = 0.0f; // from the ship to the core, the heading of its chase
    float auxValue = 0.0f;

  protected:
    void Behave() override;
    void OnEntryEnd() override;

  private:
    void SetUpKind();
    void SetCell(float left, float top, float right, float bottom);
    void BehaveCore();
    void Reinforce();
    void AnimateCore();
    void GiveBirth();
    void BehaveLayer();
};
