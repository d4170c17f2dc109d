#pragma once
// The boss of stage id 7: a four-legged walking fortress of eighteen objects. It arrives from the
// sky drawn large over the ship and the enemies, shrinks, unfolds its legs and lands; on landing it
// becomes hittable and every object sorts itself below the ship. It then walks forward in strokes,
// its cannon turning toward the ship, its side guns sweeping, its hatches opening before the core
// launches pairs of EnemyH entries. The core alone carries the fight's hit points; when they are
// gone the machine burns and stays on the field as a dark, smoking wreck.
#include <cstdint>

#include "Boss.h"

class Boss6 : public Boss {
  public:
    static constexpr int32_t kCore = 10009, kTopPlate = 99999, kHatchA = 100, kHatchB = 101, kLegA = 1000,
                             kLegB = 1001, kLegC = 1002, kLegD = 1003, kFootA = 1004, kFootB = 1005,
                             kFootC = 1006, kFootD = 1007, kHull = 1008, kSidePlateA = 1009,
                             kSidePlateB = 1010, kSideGunA = 1011, kSideGunB = 1012, kCannon = 1050;
    // The core's motion modes.
    static constexpr int32_t kArrival = 4, kTouchdown = 564, kBattle = 8;
    // Attack patterns.
    static constexpr int32_t kPatternGun = 3, kPatternBeam = 28, kPatternLaunch = 29,
                             kPatternWreckLaunch = 31;
    // The core's walk counter while it may not walk.
    static constexpr int32_t kNoWalk = 9999;

    // x, y: the world position (the parts leave it on their first update); link: stored in linkId,
    // replaced by the leg's kind for a foot.
    Boss6(int32_t kind, float x, float y, int32_t serial, int32_t link);
    void DigestFields(StateSink& s) const override;

    // The priority an object sorts to once the core has landed.
    static float LandedPriority(int32_t kind);

    int32_t phaseStartFrame = 0; // the core's pause between the two strokes of a walk cycle
    float patternAngle = 0.0f;   // mount angle of a leg or foot; fixed mount direction of the others
    float spin = 0.0f;           // a leg's or foot's extension; on the core, walk cycles completed

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;
    void DestructionBurst(float x, float y) override;
    void DyingStep() override;
    void SpriteCentre(float width, float height, float& cx, float& cy) const override;

  private:
    void SetUpKind();
    void SetCell(float left, float top, float right, float bottom);

    void BehaveCore();
    void WalkCycle();
    void CoreMotion();
    void Arrive();
    void CoreWreckSmoke();

    void BehavePart();
    bool Attach(const Boss6& core, const Boss6& anchor);
    void PlaceOnAnchor(const Boss6& core, const Boss6& anchor);
    void BurnWithCore(const Boss6& core);
    void LoseCore(bool legFound);
    void MoveLimb(const Boss6& core);
    void LiftFoot(const Boss6& core, bool duringStroke, int32_t step);
    void FootDust(const Boss6& core);
    void Hatch();
    void SideGun(const Boss6& core);
    void Cannon(const Boss6& core);
    void WreckForm();
    void WreckSmoke(int32_t chance);

    void FireGun();
    void FireBeam();
    void FireLaunch();
    void FireWreckLaunch();

    // An explosion with random drift (y drawn before x, once its block is had).
    void Blast(int32_t explosionKind, float x, float y, float s, float priorityStep);
    int32_t RandomBox();
    void DamageCore();
};
