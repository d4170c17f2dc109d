#pragma once
// The boss of the first stage: an invisible core that carries the hit points, an animated cover
// plate over it, a long invulnerable bar turning about it, two swinging arms that fire from their
// tips, two turning rings and four satellites orbiting the core. All eleven objects are Boss0s
// told apart by their kind.
#include <cstdint>

#include "Boss.h"

class Boss0 : public Boss {
  public:
    static constexpr int32_t kCore = 10001, kCover = 99999, kArm = 1000, kArmOpposite = 1001, kHub = 1004,
                             kRing = 1005, kRingOpposite = 1006, kSatellite = 1010;
    // Attack patterns.
    static constexpr int32_t kPatternRing = 0, kPatternAimed = 10, kPatternArmTips = 25;

    // param is a satellite's start angle in degrees.
    Boss0(int32_t kind, float x, float y, int32_t serial, int32_t param);
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // Creates the eleven objects of the boss, core first, each with the next objectSerial.
    static void Spawn();

    int32_t turnTimer = 0;     // the hub: frames until it picks a new way to turn
    int32_t armReach = 0;      // an arm: how far it has swung out, 0..128
    float mountAngle = 0.0f;   // an arm: the angle at which it hangs off the hub
    uint32_t ringAngleDeg = 0; // the core: start angle of its ring volleys, degrees

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;

  private:
    void SetUpKind(int32_t param);
    // Each returns false once the object has deleted itself.
    void BehaveCore();
    void MoveCore(float chase);
    void CoreDyingEffects();
    bool BehaveCover();
    bool BehaveHub();
    bool BehaveArm();
    bool BehaveRing();
    bool BehaveSatellite();
    void BurstAndDelete();
    void SetCell(float left, float top, float right, float bottom);
};
