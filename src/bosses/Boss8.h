#pragma once
// The phased boss: a core made at the ship's own position that glides off while shrinking to its
// fighting size, two turning plates with eight pods that travel with it, and, once its entry ends,
// a ring of sixteen escorts, eight small guards and four large guards. Each wave becomes vulnerable
// only when the one before it is gone; then the core itself can be hurt. The phase is kept in
// `spin` of the core. The stage clock running out destroys the core without reward.
#include <cstdint>

#include "Boss.h"

class Boss8 : public Boss {
  public:
    static constexpr int32_t kCore = 10011, kLargeGuard = 1000, kSmallGuard = 1001, kLowerPlate = 1002,
                             kUpperPlate = 1003, kInnerPod = 1004, kOuterPod = 1005;
    static constexpr int32_t kPatternRing = 0, kPatternWideRing = 1, kPatternAimedSpread = 22,
                             kPatternLoose = 26, kPatternLance = 28;
    static constexpr int32_t kEscortKind = 24, kLanceKind = 212, kRiderKind = 2130;
    // Signals of the lower plate to its pods.
    static constexpr int32_t kPlatesTurned = 99999, kPlatesBurn = 88888;

    // index: the piece's place in its ring; link: kept, read by nothing.
    Boss8(int32_t kind, float x, float y, int32_t serial, int32_t index, int32_t link);
    void DigestFields(StateSink& s) const override;

    // The core's phase of the fight, 0 to 3 (accessor code 5).
    float Phase() const { return spin; }
    // The shared accessor codes, and 5 the phase.
    float GetParam(int32_t code) const { return code == 5 ? spin : Boss::GetParam(code, 0); }

    float spin = 0.0f;         // the core's phase; a guard's orbit radius
    float patternAngle = 0.0f; // the core's chase heading; a guard's orbit angle; a pod's angle offset

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;
    void OnEntryEnd() override;
    void DyingStep() override;

  private:
    void SetUpKind(int32_t index);
    void SetCell(float left, float top, float right, float bottom);

    void BehaveCore();
    void AdvancePhase();
    void CoreFireTimer();
    void MaybeRider();
    void BehaveLargeGuard();
    void BehaveSmallGuard();
    void BehavePlate();
    void BehavePod();

    void FireRing(int32_t count, float stepDegrees, float bulletSpeed);
    void FireAimedSpread();
    void FireLoose();
    void FireLance();
};
