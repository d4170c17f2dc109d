#pragma once
// The boss of the fifth stage: a flying fortress of thirty-one objects. An invisible centre flies it
// and every other object hangs on the centre at a fixed angle and distance: a hull over the centre,
// a weak point whose destruction ends the fight, and the decks, bays, arms, cannons and lamps
// around them. Small enemies of the two pools ride on the parts; the thrusters among them set the
// cruising speed. When the weak point is gone the centre burns and the parts drop away one by one
// as its hit points fall.
#include <cstdint>

#include "Boss.h"

class Boss4 : public Boss {
  public:
    static constexpr int32_t kCentre = 10005, kHull = 99999, kWeakPoint = 10006;
    static constexpr int32_t kArmA = 1000, kArmB = 1001, kBayA = 1002, kBayB = 1003, kDeckA = 1004,
                             kDeckB = 1005, kRearBayA = 1006, kRearBayB = 1007, kSparA = 1008, kSparB = 1009,
                             kLongBayA = 1010, kLongBayB = 1011, kGunBlockA = 1012, kGunBlockB = 1013,
                             kRotor = 1014, kPlateA = 1015, kPlateB = 1016, kCannonA = 1017, kCannonB = 1018,
                             kCannonC = 1019, kCannonD = 1020, kTurretDeckA = 1021, kTurretDeckB = 1022,
                             kGun = 1030, kHatch = 1040, kLamps = 1041, kBeacon = 1042, kTurret = 2050;
    // The centre's flight modes.
    static constexpr int32_t kEntrance = 553, kCruise = 551, kPatrol = 552, kBrake = 8, kReturn = 550;
    // A side cannon hit once: it keeps flying on 128 hit points and never fires again.
    static constexpr float kDamaged = 99998.0f;
    // The riders the parts carry.
    static constexpr int32_t kRiderGun = 2000, kRiderPod = 2001, kRiderBay = 2002;
    static constexpr int32_t kFlame = 3000, kThruster = 3002, kRearFlame = 3005;
    static constexpr int32_t kMissile = 203, kTurretTrail = 204;

    // x, y: the world position (only the centre's is a place; a part moves onto its place in its
    // first update); param: a turret's carrier kind, unused by every other kind.
    Boss4(int32_t kind, float x, float y, int32_t serial, int32_t param);
    void DigestFields(StateSink& s) const override;

    // 1 when (x, y) lies inside the play field grown by `margin` on the right, top and bottom; the
    // left edge is the caller's own test. -1 otherwise.
    static int32_t IsInField(float x, float y, float margin);
    // The centre's target speed for `thrusters` live thrusters and the ship's top speed.
    static float TargetSpeed(int32_t thrusters, float topSpeed);

    float offsetX = 0.0f, offsetY = 0.0f; // a turret's offset from its carrier; a lamp's distance (y)
    float spin = 0.0f;                    // a side cannon's distance from the centre; the centre's glow turn
    float patternAngle = 0.0f;            // the angle at which a part sits around the centre

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestructionStart() override;
    void DestructionBurst(float x, float y) override;
    void OnDestroyed() override;
    float ExplosionPriority() const override;
    void DyingStep() override;
    uint32_t DrawColour() const override;
    float GlowTurn() override;

  private:
    void SetUpKind(int32_t param);
    void SetCell(float left, float top, float right, float bottom);
    void AddRiders(TaskEx* enemyH);
    void AddThrusters(TaskEx* enemyL);

    void BehaveCentre();
    bool CentreFlight(float v, int32_t thrusters);
    void Patrol();
    void BehaveHull();
    void BehaveHanging();
    void PlaceOffsetBoxes();
    void BurningCentreEffects(const Boss& centre);
    void BehaveArm();
    void BehaveWeakPoint();
    void BehaveGun();
    void BehaveHatchOrBeacon();
    void BehaveCannon();
    void BehaveTurretDeck();
    void BehaveTurret();
    bool OpenMessage(int32_t number);
    void Leave(int32_t how);

    bool OnField(float margin) const;
    void Explode(int32_t explosionKind, float x, float y, float s, bool randomVelocity);
    void TenMarks(bool centreDeath);
    void Smoke();
    void Animate(float cell);

    void FirePatternTurret();
    void FirePatternGun();
    void FirePatternCentreSpread();
    void FirePatternCentreWide();
    void FirePatternCannon(int32_t pattern);
    void FirePatternDeck();
};
