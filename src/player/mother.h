#pragma once
// The mother ship (group 16): the hull (kind 0) and its parts, each a task of its own that finds
// the hull by group and kind every frame. Kind 1 is the stern section, whose worldY marks the end
// of the hangar; kind 2 the dock light, whose projX/projY give the dock point and whose box docks
// the ship; kind 3 a turret that shoots at EnemyH entries. Only the hull takes damage: its three
// boxes absorb the enemy bullets that touch it, and when its hit points run out it burns for 300
// frames and explodes, taking a docked ship with it.
#include <cstdint>

#include "core/Task.h"

class mother : public TaskEx {
  public:
    static constexpr int32_t kHull = 0, kStern = 1, kDockLight = 2, kTurret = 3;
    static constexpr int32_t kStandard = 75, kPart = 76, kLarge = 77, kBurningShip = 501;
    static constexpr int kSheetSlot = 9;
    static constexpr int kBoxes = 3;

    // kind, world position (for a turret: distance from the hull and angle offset in degrees),
    // angle, a value handed on to the parts (callers pass 1.0) and the TECHNICAL level.
    mother(int32_t kind, float x, float y, float angle, float partValue, int32_t level);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& sink) const override;

    // The hull's boxes against the enemy bullet pool.
    void HitTestShots();
    // The dock box against the ship.
    void HitTestPlayer();
    // 6 when the screen rectangle overlaps one of the part's placed boxes, else 1.
    int32_t HitTestRect(float left, float top, float right, float bottom) const;

    float drawX, drawY;   // centre as drawn (also screenX/screenY)
    float projX, projY;   // camera minus the scaled screen offset of the last projected point
    float radarX, radarY; // unscaled screen position of the centre, for the radar
    float velX, velY;     // hull: world velocity, px per frame
    float scaleX, scaleY; // sprite scale, also the parallax of the projection
    float shadowX, shadowY;
    float hitDist[kBoxes], hitAngle[kBoxes];
    float hitScreenX[kBoxes], hitScreenY[kBoxes];
    float hitWorldX[kBoxes], hitWorldY[kBoxes];
    int32_t turretTarget; // turret: EnemyH entry aimed at, -1 none
    int32_t attach;       // hull: 4 arriving, then 2; parts: 6 once the hull was found this update
    int32_t sizeClass;    // 75 standard hull, 77 large, 501 small burning ship, 76 the parts
    int32_t level;        // the TECHNICAL level: hull hit points, repair, turret skill
    int32_t glowFrame;    // hull: engine-glow cell 0-3
    int32_t boxesPlaced;  // boxes projected so far (hull 3, dock light 1); the rest are not tested

  private:
    // Each returns false once the part has deleted itself.
    bool StepHull();
    bool Burn();
    void FinalBlast();
    void BlastBeforeTheEnd();
    void Smoke();
    bool StepStern();
    bool StepDockLight();
    bool StepTurret();
    void AimAndFire();
    void PartSmoke(float spread);
    // The last hull in the list: its position and angle; false without one.
    bool FindHull(float& hullX, float& hullY, float& hullAngle, int32_t& hullAlpha, int32_t& hullState);
    void PartBlast(bool withSound, float firstGrowth);
    void Tail();
    void ProjectScaled(float x, float y, float& sx, float& sy);
    bool InGate() const;
};
