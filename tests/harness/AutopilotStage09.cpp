// Stage 9's targets turn four long spokes about themselves; a spoke hurts the ship it sweeps over
// (and destroys it outright once the spokes spin fast), and it reaches farther from its hub than
// the ship's shots fly. The boss hides its core inside a wall of blocks that no weapon breaks and
// that destroys the ship at a touch while it rests. Neither has to fall for the stage to end: its
// clock ends the targets' phase, and the boss's core leaves when its own time is up.
#include <cmath>
#include <iterator>

#include "Autopilot.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/m/EnemyM.h"

namespace {

using namespace KeyBit;

constexpr int32_t kSpokedTarget = 200, kWalledCore = 10012;
constexpr float kSpokeReach = 640.0f;    // the outer piece's far edge (560), the ship's half and room
constexpr float kSlowSpin = 0.002f;      // radians a frame: spokes that hardly turn
constexpr float kHubClearance = 1000.0f; // a spot this far from every hub keeps its platforms off the screen
constexpr float kHubClearanceNear = 800.0f; // ... and this far, beyond its spokes
constexpr float kWallClearance = 1700.0f;   // beyond the wall's corners at full spread (317 + 512 x 2.375)
constexpr float kSpotStep = 128.0f;
constexpr float kAtSpot = 160.0f;
// The fighters and the roaming machines ram the ship.
constexpr int32_t kStage9Rammers[] = {1, 1002};

// The offset of world point (x, y) from the camera, nearest copy on the torus.
void WorldOffset(float x, float y, float& wx, float& wy) {
    wx = x - cameraX, wy = y - cameraY;
    wx -= worldWidth * std::round(wx / worldWidth);
    wy -= worldHeight * std::round(wy / worldHeight);
}

// A world offset from the camera, on the screen (the view turns by viewAngle about the ship).
void OnScreen(float wx, float wy, float& sx, float& sy) {
    const float c = std::cos(viewAngle), s = std::sin(viewAngle);
    sx = wx * c - wy * s;
    sy = wx * s + wy * c;
}

// The hub's ground position from the ship, on the screen.
void FromShip(const EnemyM* o, float& sx, float& sy) {
    float wx = 0.0f, wy = 0.0f;
    WorldOffset(o->worldX, o->worldY, wx, wy);
    OnScreen(wx, wy, sx, sy);
}

bool Spinning(const EnemyM* o) {
    return std::fabs(o->turnRate) > kSlowSpin;
}

bool Standing(const EnemyM* o) {
    return o != nullptr && o->kind == kSpokedTarget && o->hp >= 0.0f && o->state != 63;
}

float TorusDistance(float ax, float ay, float bx, float by) {
    float dx = std::fabs(ax - bx), dy = std::fabs(ay - by);
    dx = std::fmin(dx, worldWidth - dx);
    dy = std::fmin(dy, worldHeight - dy);
    return std::sqrt(dx * dx + dy * dy);
}

// The nearest distance from the segment (0, 0)-(ex, ey) to the point (px, py).
float SegmentDistance(float ex, float ey, float px, float py) {
    const float l2 = ex * ex + ey * ey;
    float t = l2 > 0.0f ? (px * ex + py * ey) / l2 : 0.0f;
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    const float dx = px - ex * t, dy = py - ey * t;
    return std::sqrt(dx * dx + dy * dy);
}

struct Obstacles {
    float hubX[16] = {}, hubY[16] = {};
    int32_t hubs = 0;
    bool core = false;
    float coreX = 0.0f, coreY = 0.0f;
};

// Every hub the radar shows that still turns its spokes, and the boss's core.
Obstacles SeenObstacles() {
    Obstacles o;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n && o.hubs < 16; ++k) {
        const auto* m = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (m != nullptr && m->kind == kSpokedTarget && m->state != 63) {
            o.hubX[o.hubs] = m->worldX, o.hubY[o.hubs] = m->worldY, ++o.hubs;
        }
    }
    const int32_t b = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < b; ++k) {
        const auto* core = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (core != nullptr && core->kind == kWalledCore) {
            o.core = true, o.coreX = core->worldX, o.coreY = core->worldY;
        }
    }
    return o;
}

} // namespace

// Within the reach of spokes that still spin fast: away from their hub.
uint32_t Autopilot::KeepOutOfSpokes() {
    float nearest = kSpokeReach, awayX = 0.0f, awayY = 0.0f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (!Standing(o) || !Spinning(o)) {
            continue;
        }
        float dx = 0.0f, dy = 0.0f;
        FromShip(o, dx, dy);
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
    return AwayFromBody(awayX, awayY);
}

// Away from a body at (dx, dy) from the ship.
uint32_t Autopilot::AwayFromBody(float awayX, float awayY) {
    // Facing it: straight back, firing into the spokes; with it behind: away at full speed, turned
    // until it lies straight behind; else turned to face it while backing off.
    const float bearing = std::atan2(awayX, -awayY);
    if (std::fabs(bearing) < 0.3f) {
        return Down | MainWeapon | (bearing > 0.05f ? Right : bearing < -0.05f ? Left : 0u);
    }
    if (std::fabs(bearing) > 1.9f) {
        return Up | (std::fabs(bearing) < 3.0f ? (bearing > 0.0f ? Left : Right) : 0u);
    }
    return Down | (bearing > 0.0f ? Right : Left);
}

// Stage 9 as a player survives it: the hubs' spokes sweep beyond the shots' reach and the boss's
// wall cannot be broken, but the stage clock ends the targets' phase and the boss's core leaves
// when its time is up. So the ship keeps to open ground far from every hub (and, once the boss
// comes, far beyond the reach of its spreading wall), shoots the fighters and roaming machines that
// come for it there, and goes home to the mother ship when its shield runs low.
uint32_t Autopilot::Stage9Keys(uint32_t dodge) {
    if (gamePhase == 2) {
        if (dockWanted_) {
            return 0; // the usual flight home to the dock
        }
        if (dodge != 0 && dodging_) {
            return (dodge & LockOnMode) != 0 ? dodge | MainWeapon : dodge;
        }
        if (const uint32_t threat = CloseThreatKeys(kStage9Rammers, std::size(kStage9Rammers)); threat != 0) {
            return threat;
        }
    } else if (dodge != 0 && dodging_ && (dodge & LockOnMode) != 0) {
        return dodge;
    }
    return SafeSpotKeys();
}

namespace {

// The nearest spot at least `hubClearance` from every hub (and beyond the wall's reach from the
// core) whose straight way from the ship passes no hub nearer than `hubClearance` - 200; false
// when there is none. `widest` gets the spot farthest from them all.
bool NearestOpenSpot(const Obstacles& o, float hubClearance, float& x, float& y, float& widestX,
                     float& widestY) {
    float best = 1e30f, widest = -1e30f;
    const float pathClearance = hubClearance - 200.0f;
    for (float sy = kSpotStep / 2.0f; sy < worldHeight; sy += kSpotStep) {
        for (float sx = kSpotStep / 2.0f; sx < worldWidth; sx += kSpotStep) {
            float clear = 1e30f;
            for (int32_t h = 0; h < o.hubs; ++h) {
                clear = std::fmin(clear, TorusDistance(sx, sy, o.hubX[h], o.hubY[h]) - hubClearance);
            }
            if (o.core) {
                clear = std::fmin(clear, TorusDistance(sx, sy, o.coreX, o.coreY) - kWallClearance);
            }
            if (clear > widest) {
                widest = clear, widestX = sx, widestY = sy;
            }
            float wx = 0.0f, wy = 0.0f;
            WorldOffset(sx, sy, wx, wy);
            const float travel = std::sqrt(wx * wx + wy * wy);
            if (clear < 0.0f || travel >= best) {
                continue;
            }
            bool open = true;
            for (int32_t h = 0; h < o.hubs && open; ++h) {
                float hx = 0.0f, hy = 0.0f;
                WorldOffset(o.hubX[h], o.hubY[h], hx, hy);
                open = SegmentDistance(wx, wy, hx, hy) > pathClearance ||
                       std::sqrt(hx * hx + hy * hy) < pathClearance; // already near: leave it
            }
            if (open) {
                best = travel, x = sx, y = sy;
            }
        }
    }
    return best < 1e29f;
}

} // namespace

// To the nearest open spot (far from every hub, so that the gun platforms at their corners stay
// off the screen, and from the boss's core once it is there) whose way there passes no hub, and
// held there, firing ahead. With no such spot, one nearer the hubs; with none at all, the spot
// farthest from everything.
uint32_t Autopilot::SafeSpotKeys() {
    if (frame_ >= spotFrame_ + 30 || !spotChosen_) {
        spotFrame_ = frame_;
        const Obstacles o = SeenObstacles();
        float widestX = 0.0f, widestY = 0.0f;
        if (!NearestOpenSpot(o, kHubClearance, spotX_, spotY_, widestX, widestY) &&
            !NearestOpenSpot(o, kHubClearanceNear, spotX_, spotY_, widestX, widestY)) {
            spotX_ = widestX, spotY_ = widestY;
        }
        spotChosen_ = true;
    }
    float wx = 0.0f, wy = 0.0f, dx = 0.0f, dy = 0.0f;
    WorldOffset(spotX_, spotY_, wx, wy);
    OnScreen(wx, wy, dx, dy);
    aim_ = Aim::Nothing;
    aimX = dx, aimY = dy;
    if (std::sqrt(dx * dx + dy * dy) > kAtSpot) {
        return FlyToward(dx, dy, 0.0f, false) | MainWeapon;
    }
    // There: stopped.
    uint32_t keys = LockOnMode | MainWeapon;
    if (forwardSpeed > 0.5f) {
        keys |= Down;
    } else if (forwardSpeed < -0.5f) {
        keys |= Up;
    }
    return keys;
}
