// Stage 9's targets turn four long spokes about themselves; a spoke hurts the ship it sweeps over
// (and kills it outright once the spokes spin fast), and a shot that strikes a spoke's side only
// spins it faster or slower. The ship stays outside the spokes' reach and fires at the hub from
// there: most shots pass between the spokes.
#include <cmath>

#include "Autopilot.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyM.h"

namespace {

using namespace KeyBit;

constexpr int32_t kSpokedTarget = 200;
constexpr float kSpokeReach = 610.0f; // the outer piece's far edge, and the ship's half
constexpr float kStandOff = 700.0f;

} // namespace

// The nearest hub whose spokes still turn, within their reach of the ship: away from it.
uint32_t Autopilot::KeepOutOfSpokes() {
    float nearest = kSpokeReach, awayX = 0.0f, awayY = 0.0f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (o == nullptr || o->kind != kSpokedTarget || o->hp < 0.0f || o->state == 63) {
            continue;
        }
        const float dx = o->screenX - viewAnchorX, dy = o->screenY - viewAnchorY;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < nearest) {
            nearest = d, awayX = dx, awayY = dy;
        }
    }
    if (nearest >= kSpokeReach) {
        return 0;
    }
    aim_ = Aim::Target;
    aimX = awayX, aimY = awayY;
    // Facing it: straight back, firing; else sideways and back, as from any body.
    const float bearing = std::atan2(awayX, -awayY);
    if (std::fabs(bearing) < 0.3f) {
        return Down | MainWeapon | (bearing > 0.05f ? Right : bearing < -0.05f ? Left : 0u);
    }
    return StepAway(awayX, awayY) | MainWeapon;
}

// The nearest hub still standing (the stage's only targets): faced from beyond its spokes, fired at.
uint32_t Autopilot::SpokedTargetKeys(float dx, float dy) {
    float best = 1e30f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (o == nullptr || o->kind != kSpokedTarget || o->hp < 0.0f || o->state == 63) {
            continue;
        }
        const float ox = o->screenX - viewAnchorX, oy = o->screenY - viewAnchorY;
        const float d = ox * ox + oy * oy;
        if (d < best) {
            best = d, dx = ox, dy = oy;
        }
    }
    aimX = dx, aimY = dy;
    uint32_t keys = FlyToward(dx, dy, kStandOff, false);
    const float bearing = std::atan2(dx, -dy);
    if (std::fabs(bearing) < 0.2f && dx * dx + dy * dy < 1000.0f * 1000.0f) {
        keys |= MainWeapon;
    }
    return keys;
}
