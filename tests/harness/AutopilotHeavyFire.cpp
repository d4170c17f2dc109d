// Heavy fire: the large shells of the hangar turrets and the gun platforms go through the shield
// and under a dive alike, so the only way to live through them is to be off their line. A player
// sees a turret play its firing animation (or a platform stop spinning and open) before the pair
// of shells leaves along its nose, and sees the shells come; the ship steps sideways off the line.
#include <cmath>

#include "Autopilot.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/l/EnemyL.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"

namespace {

using namespace KeyBit;

constexpr float kHalfPi = 1.5707963f;
constexpr int32_t kHangarTurret = 403, kGunPlatform = 508;
constexpr int32_t kTurretFiring = 9999; // the turret's firing animation
constexpr int32_t kPlatformOpens = 120; // the platform holds and opens from here down
constexpr int32_t kPlatformVolley = 30; // ... and fires at this count
constexpr float kLineReach = 1100.0f;   // shells fly on well past the screen's edge
constexpr float kLineHalfWidth = 64.0f; // two shells 28 px apart, each 24 wide, and the ship

// Keys that carry the ship away from a point (dx, dy) from it: sideways in LOCK-ON MODE (the
// heading held), forward or back by its speed.
uint32_t AwayFrom(float dx, float dy) {
    uint32_t keys = LockOnMode | MainWeapon;
    if (std::fabs(dx) >= std::fabs(dy) * 0.5f) {
        keys |= dx > 0.0f ? Left : Right;
    }
    if (std::fabs(dy) >= std::fabs(dx) * 0.5f) {
        keys |= dy > 0.0f ? Down : Up;
    }
    return keys;
}

// The ship's offset from a line through (x, y) on the screen along the screen direction a: how
// far along it (negative: behind its start) and the nearest point of the line from the ship.
void FromLine(float x, float y, float a, float& along, float& nearX, float& nearY) {
    const float ux = std::cos(a), uy = std::sin(a);
    const float rx = viewAnchorX - x, ry = viewAnchorY - y;
    along = rx * ux + ry * uy;
    nearX = x + ux * along - viewAnchorX;
    nearY = y + uy * along - viewAnchorY;
}

} // namespace

uint32_t Autopilot::HeavyFireKeys() {
    const uint32_t shells = AvoidShells(); // every frame, so that the shells' motion is known
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    // The shells go through a protected ship too: in every state of flight.
    if (!dodging_ || playerDockState != 2 || ship == nullptr || ship->state == PlayerState::Destroyed ||
        FindTaskByGroup(TaskGroup::SelectWeapon, 0) != nullptr) {
        return 0;
    }
    if (shells != 0) {
        aim_ = Aim::Enemy;
        return shells;
    }
    // Out of the spokes' reach before off a platform's line, which may lead in among them.
    if (const uint32_t spokes = stageId == 9 ? KeepOutOfSpokes() : 0; spokes != 0) {
        return spokes;
    }
    return AvoidFiringLines();
}

// A shell on its way, with the ship near the line it flies along (the shells keep their heading):
// off that line, the nearer the shell the sooner. The line is the shell's own course over the
// ground, not its motion relative to the ship, so that the ship's own steps do not hide it.
uint32_t Autopilot::AvoidShells() {
    const auto* pool = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
    if (pool == nullptr) {
        return 0;
    }
    const auto& s = pool->e;
    const int32_t used = pool->usedCount() < 700 ? pool->usedCount() : 700;
    float soonest = 1e30f, awayX = 0.0f, awayY = 0.0f;
    for (int32_t i = 0; i < used; ++i) {
        if (s.shotType[i] != BulletType::Large || s.hitState[i] != BulletHit::Harmful) {
            continue;
        }
        const float speed = std::sqrt(s.velX[i] * s.velX[i] + s.velY[i] * s.velY[i]);
        if (speed < 0.5f) {
            continue;
        }
        const float a = std::atan2(s.velY[i], s.velX[i]) + viewAngle;
        float along = 0.0f, nx = 0.0f, ny = 0.0f;
        FromLine(s.screenX[i], s.screenY[i], a, along, nx, ny);
        const float off = std::sqrt(nx * nx + ny * ny);
        const float when = along / speed;
        if (along < -24.0f || along > kLineReach || off > kLineHalfWidth || when >= soonest) {
            continue;
        }
        soonest = when;
        if (off > 2.0f) {
            awayX = nx, awayY = ny;
        } else {
            awayX = -std::sin(a), awayY = std::cos(a);
        }
    }
    if (soonest > 1e29f) {
        return 0;
    }
    aimX = awayX, aimY = awayY;
    return AwayFrom(awayX, awayY);
}

// A turret in its firing animation, or a platform open to fire, with the ship on its line: off it
// before the shells leave. Shells leave along the entry's angle plus a quarter turn (world), which
// the view turns by viewAngle on the screen.
uint32_t Autopilot::AvoidFiringLines() {
    const auto* l = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    if (l == nullptr) {
        return 0;
    }
    float nearest = 1e30f, awayX = 0.0f, awayY = 0.0f;
    for (int32_t i = 0; i < l->usedCount() && i < EnemyL::kEntries; ++i) {
        const int32_t kind = l->e.kind[i];
        const bool armed =
            (kind == kHangarTurret && l->e.fireTimer[i] == kTurretFiring && l->e.subState[i] == 2) ||
            (kind == kGunPlatform && l->e.fireTimer[i] <= kPlatformOpens &&
             l->e.fireTimer[i] >= kPlatformVolley - 2 && l->e.hp[i] > 0.0f);
        if (!armed) {
            continue;
        }
        float along = 0.0f, nx = 0.0f, ny = 0.0f;
        FromLine(l->e.boxX[i], l->e.boxY[i], l->e.angle[i] + kHalfPi + viewAngle, along, nx, ny);
        const float off = std::sqrt(nx * nx + ny * ny);
        if (along < -32.0f || along > kLineReach || off > kLineHalfWidth || off >= nearest) {
            continue;
        }
        nearest = off;
        if (off > 2.0f) {
            awayX = nx, awayY = ny;
        } else {
            const float a = l->e.angle[i] + kHalfPi + viewAngle;
            awayX = -std::sin(a), awayY = std::cos(a);
        }
    }
    if (nearest > 1e29f) {
        return 0;
    }
    aim_ = Aim::Enemy;
    aimX = awayX, aimY = awayY;
    return AwayFrom(awayX, awayY);
}
