#pragma once
// The boss of the final stage: a core that crawls over the stage's terrain and eighteen parts
// around it (twelve on EASY): a gun on a launcher, the launchers, a pulsing shield, a flickering
// light, a hatch with its gun, a swinging bay, the distance lamps, two laser pods and, off EASY, two
// arms of three pieces each with a cannon at the end. Every part finds the object it hangs on by
// kind each frame and copies the core's attack mode, which decides who attacks. The core's attack
// cycle is held until both arm cannons are gone; when the core burns, the parts fall away one by
// one, exploding or drifting off, as its hit points run down.
#include <cstdint>

#include "Boss.h"

class BossC : public Boss {
  public:
    static constexpr int32_t kCore = 10015, kGun = 111, kCarrier = 1000, kLauncher = 1001, kShield = 1010,
                             kLight = 1025, kHatch = 1002, kBay = 1003, kLampL = 1004, kLampR = 1005,
                             kHatchGun = 1026, kLaserA = 140, kLaserB = 141, kUpperArmA = 120,
                             kLowerArmA = 121, kCannonA = 122, kUpperArmB = 125, kLowerArmB = 126,
                             kCannonB = 127;
    // The core's movement modes.
    static constexpr int32_t kIdle = 551, kBrake = 8, kPulseAway = 501, kPulseSide = 502,
                             kPulseOtherSide = 503, kWander = 2, kCharge = 550, kTravel = 504;
    // The pulse of the pulsed modes.
    static constexpr int32_t kSpeedingUp = 77, kSlowingDown = 75;
    // The attack modes, the core's and (copied) every part's.
    static constexpr int32_t kHeld = 8, kHeldOneCannon = 666, kReady = 4, kOpenHatch = 89, kOpenLasers = 90,
                             kLaunchCreatures = 91, kSwingBay = 92, kLaserSpread = 93, kFireStream = 94,
                             kRecover = 7;
    // A hatch that is open (its gun reads it), the bay's open and closed states.
    static constexpr int32_t kOpen = 64, kClosed = 501;
    // The terrain the core may step onto (layer 1).
    static constexpr int32_t kBossGround = 17;

    // armed 1: the attack cycle waits for the two cannons; linkId is kept in the common field.
    BossC(int32_t kind, float x, int32_t serial, int32_t armed, int32_t link);
    void DigestFields(StateSink& s) const override;

    // The turn rule of the core and the turning parts: aligned (snapped) when the angle lies strictly
    // within 0.05 of the target, else a step the short way round; the angle wraps into 0 .. 6.283.
    static void Turn(float& angle, float target, float step);

    int32_t attackMode = 0;
    int32_t pulseMode = -1;
    float auxValue = 0.0f;
    float moveAngle = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;
    void DeathEffects() override;
    void SpriteCentre(float width, float height, float& cx, float& cy) const override;

  private:
    void SetUpKind(int32_t armed);

    // The core.
    void BehaveCore();
    float DistanceToShip() const;
    void Face();
    void Entry();
    void Dying();
    void Move(float d);
    void Brake(float d);
    void Pulse(float d);
    void ChargeStep(float d);
    void TravelStep();
    void StartTravel();
    void AttackModeStep();
    void TerrainMove();

    // The parts.
    void BehavePart();
    // Places the part on its parent and copies what it takes from it.
    void Follow(const BossC& parent, float dp);
    void Explode();
    void Drift();
    void TurnTowardShip();
    // One more tick; true when the tick passed `limit` and the cell moved on (mod `cells`).
    bool Animate(int32_t limit, int32_t cells);

    void GunRules();
    void CarrierRules();
    void LauncherRules();
    void HatchRules();
    void HatchGunRules();
    void BayRules(const BossC* parent);
    void LaserRules();
    void UpperArmRules();
    void CannonRules();
    void DestroyArm(int32_t upper, int32_t lower);

    void FirePatternHatchGun();
    void FirePatternGun();
    void FirePatternCannon();
    void FirePatternCharge();
    void FirePatternLaser();
    void FirePatternSpread();
    void FirePatternStream();
};
