// Stage 9's targets turn four long spokes about themselves; a spoke hurts the ship it sweeps over
// (and kills it outright once the spokes spin fast), and the shots do not reach the hub from beyond
// the spokes' reach. But a shot that strikes a spoke's leading face slows the spin: the ship
// stands just outside the spokes' reach and fires into them until they hardly turn, then flies in
// between two of them, where no spoke lies in the line of fire, and shoots the hub.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Autopilot.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyH.h"
#include "enemies/EnemyL.h"
#include "enemies/EnemyM.h"
#include "enemies/EnemyX.h"

namespace {

using namespace KeyBit;

constexpr int32_t kSpokedTarget = 200, kSpokePiece = 2001, kGunPlatform = 508;
constexpr float kPi = 3.1415927f;
constexpr float kSpokeReach = 640.0f; // the outer piece's far edge (560), the ship's half and room
constexpr float kStandOff = 720.0f;   // beyond the reach, the outer pieces within the shots' range
constexpr float kInside = 230.0f;     // between two spokes, the hub well within the shots' range
constexpr int32_t kWalledCore = 10012, kWallBlock = 25;
constexpr float kWallEdge = 224.0f;    // the wall's blocks on its axes, from the core, at rest
constexpr float kLaneOffAxis = 0.071f; // halfway between an axis and the nearest other line of blocks
constexpr float kLaneMargin = 80.0f;   // beyond the outermost block
constexpr float kLockReach = 300.0f;   // the lock-on cursor's distance ahead of the ship
constexpr float kLaneSafe = 650.0f;    // where the lane is wide enough for the blocks to pass by
constexpr float kWallSpread = 960.0f;  // how far the axis blocks travel out (512 x 1.875)
constexpr float kPocketOpen = 0.74f;   // the share of the spread past which the fourth row has gone by
constexpr float kPocketClose = 0.80f;  // coming back: out again before the fourth row returns
constexpr int32_t kWallClosing = 501;
constexpr float kPocketOffAxis = 0.227f; // 13 degrees: between the rows' lines at 11.3 and 14.0
constexpr float kPocketReach = 485.0f;   // the core within the shots' range
constexpr float kSlowSpin = 0.002f;      // radians a frame: slow enough to fly in between the spokes

struct Hub {
    const EnemyM* o = nullptr;
    float dx = 0.0f, dy = 0.0f; // from the ship, on the screen
};

// The hub's ground position from the ship, on the screen (the world wraps; the view turns by
// viewAngle about the ship).
void FromShip(const EnemyM* o, float& sx, float& sy) {
    float wx = o->worldX - cameraX, wy = o->worldY - cameraY;
    wx -= worldWidth * std::round(wx / worldWidth);
    wy -= worldHeight * std::round(wy / worldHeight);
    const float c = std::cos(viewAngle), s = std::sin(viewAngle);
    sx = wx * c - wy * s;
    sy = wx * s + wy * c;
}

bool Spinning(const EnemyM* o) {
    return std::fabs(o->turnRate) > kSlowSpin;
}

bool Standing(const EnemyM* o) {
    return o != nullptr && o->kind == kSpokedTarget && o->hp >= 0.0f && o->state != 63;
}

// The nearest hub still standing (the stage's only targets).
Hub NearestHub() {
    Hub h;
    float best = 1e30f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (!Standing(o)) {
            continue;
        }
        float dx = 0.0f, dy = 0.0f;
        FromShip(o, dx, dy);
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy, h.o = o, h.dx = dx, h.dy = dy;
        }
    }
    return h;
}

float Wrapped(float a) {
    while (a > kPi) {
        a -= 2.0f * kPi;
    }
    while (a < -kPi) {
        a += 2.0f * kPi;
    }
    return a;
}

// The screen direction (from the hub) halfway between two spokes that is nearest to `from`,
// keeping clear of the hub's gun platforms, which stand on its diagonals.
float GapBetweenSpokes(const Hub& h, float from) {
    float spoke = 0.0f;
    if (const auto* x = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0))) {
        for (int32_t i = 0; i < x->usedCount() && i < EnemyX::kEntries; ++i) {
            if (x->e.kind[i] == kSpokePiece && x->e.ownerId[i] == h.o->serial) {
                spoke = x->e.angle[i] + kPi + viewAngle; // a piece lies behind its angle from the hub
                break;
            }
        }
    }
    float platforms[4];
    int32_t count = 0;
    if (const auto* l = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0))) {
        for (int32_t i = 0; i < l->usedCount() && i < EnemyL::kEntries && count < 4; ++i) {
            if (l->e.kind[i] == kGunPlatform && l->e.ownerId[i] == h.o->serial) {
                platforms[count++] =
                    std::atan2(l->e.boxY[i] - viewAnchorY - h.dy, l->e.boxX[i] - viewAnchorX - h.dx);
            }
        }
    }
    float best = from, bestScore = 1e30f;
    for (int32_t k = 0; k < 4; ++k) {
        const float gap = Wrapped(spoke + kPi / 4.0f + static_cast<float>(k) * kPi / 2.0f);
        float clear = kPi;
        for (int32_t p = 0; p < count; ++p) {
            clear = std::fmin(clear, std::fabs(Wrapped(gap - platforms[p])));
        }
        const float score = std::fabs(Wrapped(gap - from)) + (clear < 0.3f ? 10.0f : 0.0f);
        if (score < bestScore) {
            bestScore = score, best = gap;
        }
    }
    return best;
}

// How far from the core the wall reaches on its axes (the blocks move out and back together).
float WallOuterReach(bool* closing = nullptr) {
    const auto* hp = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    float reach = kWallEdge;
    if (hp == nullptr) {
        return reach;
    }
    for (int32_t i = 0; i < hp->usedCount() && i < EnemyH::kEntries; ++i) {
        if (hp->e.kind[i] == kWallBlock && std::fabs(hp->e.radius[i] - kWallEdge) < 0.5f) {
            reach = std::fmax(reach, kWallEdge + hp->e.aimOffsetY[i]);
            if (closing != nullptr) {
                *closing = hp->e.moveMode[i] == kWallClosing;
            }
        }
    }
    return reach;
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

// The nearest hub: its spin slowed from outside, then shot from between two spokes.
uint32_t Autopilot::SpokedTargetKeys(float dx, float dy) {
    const Hub h = NearestHub();
    if (h.o == nullptr) {
        return Attack(dx, dy);
    }
    aimX = h.dx, aimY = h.dy;
    const float distance = std::sqrt(h.dx * h.dx + h.dy * h.dy);
    const float toHub = std::atan2(h.dx, -h.dy);
    if (Spinning(h.o) || distance > kStandOff + 200.0f) {
        // Faced, at the stand-off, firing into the spokes as they sweep through the line of fire.
        uint32_t keys = FlyToward(h.dx, h.dy, kStandOff, false);
        if (distance < kStandOff + 300.0f && forwardSpeed > 1.5f) {
            keys = (keys & ~Up) | Down; // braked early: the ship runs on a long way
        }
        if (std::fabs(toHub) < 0.3f && distance < kStandOff + 200.0f) {
            keys |= MainWeapon;
        }
        return keys;
    }
    // Inside: at the hub, firing; a spoke that drifts into the line of fire is slowed the more.
    if (distance < kSpokeReach - 40.0f) {
        return FlyToward(h.dx, h.dy, kInside, true) | (std::fabs(toHub) < 0.3f ? MainWeapon : 0u);
    }
    // Outside: round to a gap between two spokes at the stand-off, then in along it.
    const float from = std::atan2(-h.dy, -h.dx);
    const float gap = GapBetweenSpokes(h, from);
    const float off = std::fabs(Wrapped(gap - from));
    const float r = off > 0.3f ? kStandOff : kInside;
    const float gx = h.dx + std::cos(gap) * r, gy = h.dy + std::sin(gap) * r;
    uint32_t keys = FlyToward(gx, gy, 0.0f, false);
    if (std::fabs(toHub) < 0.25f) {
        keys |= MainWeapon;
    }
    return keys;
}

// The boss: a core inside a square wall of blocks that no weapon breaks; now and then the wall
// spreads, each block straight out from the core along its own line, and comes back. The blocks
// stop the shots but not the lock-on's missiles. The ship keeps to the widest lane between the
// blocks' lines (just off one of the wall's axes), always beyond the outermost block, so it meets
// none of them as they come and go; with the wall closed it waits at the lock-on cursor's reach
// from the core, faced to it, and locks on.
uint32_t Autopilot::WalledCoreKeys() {
    const Boss* core = nullptr;
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n && core == nullptr; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b != nullptr && b->kind == kWalledCore && b->hp >= 0.0f) {
            core = b;
        }
    }
    if (core == nullptr) {
        return 0;
    }
    const float dx = core->screenX - viewAnchorX, dy = core->screenY - viewAnchorY;
    const float d = std::sqrt(dx * dx + dy * dy);
    bool closing = false;
    const float outer = WallOuterReach(&closing);
    if (std::getenv("AUTOPILOT_TRACE") != nullptr && frame_ % 50 == 0) {
        std::printf("   walled core hp %.0f at %.0f px, wall out to %.0f\n", core->hp, d, outer);
    }
    if (d > 1400.0f) {
        return 0; // far off: the usual flight closes in
    }
    aim_ = Aim::Boss;
    aimX = dx, aimY = dy;
    // The lane nearest the ship, and the point on it just beyond the wall's outermost block.
    const float from = std::atan2(-dy, -dx); // the ship seen from the core
    const float axis = core->angle + viewAngle;
    float lane = from, laneOff = 1e30f;
    for (int32_t k = 0; k < 8; ++k) {
        const float side = (k % 2 == 0 ? 1.0f : -1.0f) * kLaneOffAxis;
        const float a = Wrapped(axis + static_cast<float>(k / 2) * kPi / 2.0f + side);
        const float off = std::fabs(Wrapped(a - from));
        if (off < laneOff) {
            laneOff = off, lane = a;
        }
    }
    // Spread most of the way, the wall leaves a pocket a little farther off the axis, between its
    // third and fourth rows, with the line from there to the core clear of the inner rows: in
    // there, within the shots' range, firing. Else on the lane: beyond the wall, or while the wall
    // reaches past the ship, where its blocks pass by on either side.
    const float spread = (outer - kWallEdge) / kWallSpread;
    float want = outer + kLaneMargin < kLaneSafe ? std::fmax(outer + kLaneMargin, kLockReach) : kLaneSafe;
    if (spread > (closing ? kPocketClose : kPocketOpen)) {
        const float side = Wrapped(lane - axis);
        const float quarter = kPi / 2.0f * std::round(side / (kPi / 2.0f));
        lane = axis + quarter + (side - quarter > 0.0f ? kPocketOffAxis : -kPocketOffAxis);
        want = kPocketReach;
    }
    const float gx = dx + std::cos(lane) * want, gy = dy + std::sin(lane) * want;
    const float bearing = std::atan2(dx, -dy);
    if (std::fabs(bearing) > 0.12f) {
        // Turned to the core on the spot; backed off while the wall is beyond the ship.
        uint32_t keys = bearing > 0.0f ? Right : Left;
        if (d < outer + kLaneMargin) {
            keys |= Down;
        }
        return keys;
    }
    // Faced: sideways onto the lane and along it (LOCK-ON MODE holds the heading), locking on.
    uint32_t keys = LockOnMode | MainWeapon;
    keys |= gx > 8.0f ? Right : gx < -8.0f ? Left : 0u;
    keys |= gy < -16.0f ? Up : gy > 16.0f ? Down : 0u;
    return keys;
}
