#pragma once
// The boss of the third stage: a formation that flies one looping course. A core carries the life
// bar and the charge shots; twelve parts hang off it (two arms, two mounts with an aimed turret
// each, two missile pods, two drive pods, two charge pods), and each arm carries four small
// turrets. Every part places itself each frame from what it hangs off and copies its scale, alpha,
// state and hit layer, so the formation fades in, shrinks into place and dies together.
#include <cstdint>

#include "Boss.h"

class Boss2 : public Boss {
  public:
    static constexpr int32_t kCore = 10003, kArm = 2000, kArmOpposite = 2001, kMount = 2002,
                             kMountOpposite = 2003, kTurret = 2004, kTurretOpposite = 2005,
                             kMissilePod = 2006, kMissilePodOpposite = 2007, kDrivePod = 2008,
                             kDrivePodOpposite = 2009, kChargePod = 2010, kChargePodOpposite = 2011,
                             kSubTurret = 2050;
    // Attack patterns.
    static constexpr int32_t kPatternAimed = 3, kPatternCharge = 5, kPatternHeavy = 25;
    // A destroyed drive pod or charge pod: wreck cells, no boxes.
    static constexpr int32_t kPodWrecked = 63;

    // x, y: the world position, or a small turret's offset from its arm; param: 0, or a small
    // turret's arm kind.
    Boss2(int32_t kind, float x, float y, int32_t serial, int32_t param);
    void DigestFields(StateSink& s) const override;

    // The core: one drive pod less, one step down its cruising margin (77 -> 76 -> 75); answers the
    // new value (any other value stays).
    int32_t StepSubMode();

    float mountX = 0.0f, mountY = 0.0f; // a small turret's offset from its arm, before the arm's scale
    float mountAngle = 0.0f;            // the angle at which a part hangs off its anchor

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;

  private:
    void SetUpKind(int32_t param);
    void SetCell(float left, float top, float right, float bottom);
    void AddArmDecorations();

    void BehaveCore();
    void CoreEntry();
    void CoreCourse();
    void CoreFireTimer();
    // False when the anchor is missing (the part has then removed itself and ended its update).
    bool PlaceOnAnchor();
    bool PlaceOnArm();
    void BehaveArm(const Boss* core);
    void BehaveMount(const Boss* core);
    void BehaveTurret(const Boss* mount);
    void BehaveMissilePod(const Boss* core);
    void BehavePod(const Boss* core);
    void BehaveSubTurret();
    void Smoke(float x, float y, int32_t kindOfSmoke, float scale);
    void ExplodeAtBox(int32_t kindOfExplosion, float x, float y, float s);
    void RemoveAndEnd();

    void FireAimed();
    void FireCharge();
    void FireHeavy();
};
