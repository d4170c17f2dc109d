#pragma once
// The boss of the fourth stage: a chain of sixty pieces made by one constructor call. A head that
// wanders by random motion modes, twenty-nine body segments and a tail that each take the heading
// and the scale their leader had eight updates earlier, and a turret on every segment. Drawn small
// the pieces slip under the main shots (hit layer 75), drawn large they can be hit (76). Every
// piece finds its leader again each update by serial.
#include <cstdint>

#include "Boss.h"

class Boss3 : public Boss {
  public:
    static constexpr int32_t kHead = 10004, kSegment = 2000, kTail = 2001, kTurret = 2050;
    static constexpr int32_t kSegments = 29;
    static constexpr int32_t kTrailLength = 128;
    // The head's motion modes.
    static constexpr int32_t kSpeedUp = 550, kSlowDown = 551, kTurnUp = 552, kTurnDown = 553, kChase = 554,
                             kCruise = 555, kShrink = 556, kGrow = 557;
    // Attack patterns.
    static constexpr int32_t kPatternAimed = 3, kPatternMissileNear = 4, kPatternMissileFar = 5,
                             kPatternTailCharge = 26, kPatternLance = 28;

    // x, y: the world position; param: the leader's serial (a segment, the tail) or the segment's
    // (a turret), 0 for the head. The head makes the whole chain.
    Boss3(int32_t kind, float x, float y, int32_t serial, int32_t param);
    void DigestFields(StateSink& s) const override;

    float trailAngle[kTrailLength] = {}; // the heading of each of the last 128 updates
    float trailScale[kTrailLength] = {}; // the scale of each of the last 128 updates
    float trailIndex = 0.0f;             // where the trails were last written, 0.0 .. 127.0
    float pivotX = 0.0f, pivotY = 0.0f;  // the world point of the ground shadow
    float heading = 0.0f;                // the head's heading; it moves the other way round

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;

  private:
    void SetUpKind();
    void SetCell(float left, float top, float right, float bottom);
    void MakeChain();

    void BehaveHead();
    void HeadEntry();
    void HeadFireTimer();
    void HeadMotion();
    void HeadChase();
    void HeadCruise();
    void Bob();
    void HeadTrailAndSprite();
    void BehaveFollower();
    void FollowLeader(const Boss3* leader);
    void BreakAway();
    void FollowerTrailAndSprite();
    void BehaveTurret();
    void Explode(int32_t kindOfExplosion, float s);

    void FireMissile(int32_t divisor);
    void FireTailCharge();
    void FireLance();
};
