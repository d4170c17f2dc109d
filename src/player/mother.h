#pragma once
// The mother ship (group 16): the hull (kind 0) and its parts, each a task of its own that finds
// the hull by group and kind every frame. Kind 1 is the stern section, whose worldY marks the end
// of the hangar; kind 2 the dock light, whose projX/projY give the dock point; kind 3 a turret.
#include <cstdint>

#include "core/Task.h"

class mother : public TaskEx {
  public:
    static constexpr int32_t kHull = 0, kStern = 1, kDockLight = 2, kTurret = 3;

    // kind, world position (for a turret: distance from the hull and angle offset in degrees),
    // angle, a value handed on to the parts (callers pass 1.0) and the TECHNICAL level.
    mother(int32_t kind, float x, float y, float angle, float partValue, int32_t level);

    float drawX, drawY;   // centre as drawn (also screenX/screenY)
    float projX, projY;   // the creation point until the first update, then the projected dock point
    float radarX, radarY; // unscaled screen position of the centre, for the radar
    float velX, velY;     // hull: world velocity, px per frame
    float scaleX, scaleY;
    float partValue;
    int32_t turretTarget; // turret: EnemyH entry aimed at, -1 none
    int32_t attach;       // hull: 4 arriving, then 2; parts: 6 once the hull was found this update
    int32_t sizeClass;    // 75 standard hull, 77 large, 501 small burning ship, 76 the parts
    int32_t level;
};
