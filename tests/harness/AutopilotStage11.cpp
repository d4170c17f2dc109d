// Stage 11's ground is built of blocks: flying into one hurts and throws the ship back, and the
// cell of a solid block kills outright. The blocks of four quarters break, a quarter a shot, where
// they stand open; the solid ones do not. With a block just ahead of the ship's way it brakes and
// shoots its way through a breakable one, or turns off toward the side with fewer blocks.
#include <cmath>

#include "Autopilot.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/x/EnemyX.h"
#include "player/Player.h"

namespace {

using namespace KeyBit;

constexpr int32_t kLastBlockKind = 44, kLastBreakableKind = 15;
constexpr float kLookAhead = 190.0f; // px ahead of the ship (up the screen)
constexpr float kHalfWay = 44.0f;    // the ship's way: its half width, a block's and a margin
constexpr float kTooClose = 70.0f;
constexpr float kCloseBy = 58.0f; // a block's half (16), the ship's (6) and room to stop
constexpr int32_t kChargedOrbKind = 2131;
constexpr int32_t kCrawlerKind = 17, kBigFeederKind = 20; // crawlers, and the boss's feeders
// The solid block's kind: the cell under a placed one is deadly ground.
constexpr int32_t kSolidKind = 25;
constexpr float kDeadlyReach = 23.0f + 20.0f; // the cell's half diagonal and a margin
constexpr float kBlockReach = 22.0f + 12.0f;  // a block's half and the ship's, and a margin
constexpr int kDriftFrames = 14;              // how far ahead the ship's drift is followed

// A world offset from the ship as the screen shows it (the ship heads up the screen).
void ToScreen(float ox, float oy, float& dx, float& dy) {
    const float d = std::sqrt(ox * ox + oy * oy);
    const float a = std::atan2(oy, ox) + viewAngle;
    dx = std::cos(a) * d;
    dy = std::sin(a) * d;
}

} // namespace

// The ground under a solid block destroys the ship, and every other block hurts it and throws it
// about (often into the next one): before anything else, the ship keeps its drift off every block
// near it, stepping away from the one it would come nearest.
// (The launch may leave the ship among blocks: it shoots its way out.)
uint32_t Autopilot::SolidBlockKeys() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    const auto* x = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    if (playerDockState != 2 || ship == nullptr || ship->state == PlayerState::Destroyed || x == nullptr) {
        return 0;
    }
    float worst = 1.0f, wx = 0.0f, wy = 0.0f; // the nearest approach, as a share of its reach
    for (int32_t i = 0; i < x->usedCount() && i < EnemyX::kEntries; ++i) {
        const int32_t kind = x->e.kind[i];
        const bool solid = kind == kSolidKind;
        if (kind < 1 || kind > kLastBlockKind || (!solid && x->e.hitLayer[i] != 76)) {
            continue;
        }
        float dx = x->e.boxX[i] - viewAnchorX, dy = x->e.boxY[i] - viewAnchorY, reach = kBlockReach;
        if (solid) {
            // The deadly cell: the entry stands at its upper-left corner.
            ToScreen(x->e.worldX[i] + 16.0f - cameraX, x->e.worldY[i] + 16.0f - cameraY, dx, dy);
            reach = kDeadlyReach;
        }
        if (std::fabs(dx) > 200.0f || std::fabs(dy) > 200.0f) {
            continue;
        }
        for (int t = 0; t <= kDriftFrames; t += 2) {
            const float px = sideSpeed * static_cast<float>(t), py = -forwardSpeed * static_cast<float>(t);
            const float ex = dx - px, ey = dy - py;
            const float share = (std::sqrt(ex * ex + ey * ey) + static_cast<float>(t)) / reach;
            if (share < worst) {
                worst = share, wx = dx, wy = dy;
            }
        }
    }
    if (worst >= 1.0f) {
        return 0;
    }
    aim_ = Aim::Nothing;
    aimX = wx, aimY = wy;
    // Sideways off it (LOCK-ON MODE holds the heading); moving toward it, both throttle keys brake
    // hard, else the ship backs off.
    uint32_t keys = LockOnMode | MainWeapon; // firing clears the breakable ones out of the way
    if (std::fabs(wx) >= std::fabs(wy) * 0.5f) {
        keys |= wx > 0.0f ? Left : Right;
    }
    const bool closing = wy < 0.0f ? forwardSpeed > 0.5f : forwardSpeed < -0.5f;
    if (closing) {
        keys |= Up | Down;
    } else if (std::fabs(wy) >= std::fabs(wx) * 0.5f) {
        keys |= wy > 0.0f ? Up : Down;
    }
    return keys;
}

// A crawler sitting on the ship drains the shield every frame and, with the shield down, destroys
// it; shots pass over it. A roll (the forward key let go, pressed, let go and pressed) throws it off.
uint32_t Autopilot::ShakeOffKeys() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    const auto* hp = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (shakeStep_ > 0) {
        const int step = shakeStep_--;
        return step % 2 == 0 ? LockOnMode : Up; // LOCK-ON MODE alone holds nothing that taps
    }
    if (ship == nullptr || hp == nullptr || ship->state != PlayerState::Flying || playerDockState != 2) {
        return 0;
    }
    for (int32_t i = 0; i < hp->usedCount() && i < EnemyH::kEntries; ++i) {
        const int32_t kind = hp->e.kind[i];
        if ((kind < kCrawlerKind || kind > kBigFeederKind) || hp->e.hitLayer[i] != 77) {
            continue;
        }
        const float dx = hp->e.boxX[i] - viewAnchorX, dy = hp->e.boxY[i] - viewAnchorY;
        if (std::fabs(dx) < 12.0f && std::fabs(dy) < 12.0f) {
            aim_ = Aim::Nothing;
            shakeStep_ = 3;
            return LockOnMode;
        }
    }
    return 0;
}

// The boss's charged orbs fly out of its core at the ship and swell on the way; no shot stops one,
// and one takes most of the shield. One that will pass near the ship soon: the ship slides across
// its path, away from where it would pass closest.
uint32_t Autopilot::OrbKeys() {
    const auto* hp = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (hp == nullptr || playerDockState != 2 || !dodging_) {
        return 0;
    }
    float worst = 1e30f, awayX = 0.0f, awayY = 0.0f;
    for (int32_t i = 0; i < hp->usedCount() && i < EnemyH::kEntries; ++i) {
        if (hp->e.kind[i] != kChargedOrbKind) {
            continue;
        }
        const float px = hp->e.boxX[i] - viewAnchorX, py = hp->e.boxY[i] - viewAnchorY;
        float vx = 0.0f, vy = 0.0f;
        ToScreen(hp->e.velX[i], hp->e.velY[i], vx, vy);
        vx -= sideSpeed, vy += forwardSpeed; // as it moves past the ship
        const float v2 = vx * vx + vy * vy;
        float t = v2 > 0.01f ? -(px * vx + py * vy) / v2 : 0.0f;
        t = t < 0.0f ? 0.0f : t;
        if (t > 60.0f) {
            continue;
        }
        const float cx = px + vx * t, cy = py + vy * t;
        const float miss = std::sqrt(cx * cx + cy * cy);
        const float reach = hp->e.hitHalfW[i] * hp->e.scaleX[i] + 40.0f;
        if (miss > reach) {
            continue;
        }
        if (t < worst) {
            worst = t;
            if (miss > 2.0f) {
                awayX = -cx, awayY = -cy;
            } else {
                awayX = -vy, awayY = vx; // straight at the ship: across its path
            }
        }
    }
    if (worst > 1e29f) {
        return 0;
    }
    aim_ = Aim::Nothing;
    return StrafeToward(awayX, awayY) | MainWeapon;
}

uint32_t Autopilot::BlockKeys() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    const auto* x = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    if (!dodging_ || playerDockState != 2 || ship == nullptr || ship->state == PlayerState::Destroyed ||
        x == nullptr || FindTaskByGroup(TaskGroup::SelectWeapon, 0) != nullptr) {
        return 0;
    }
    // A block at the ship's side or back (the ship steps and backs off in fights): away from it.
    float closest = kCloseBy, cx = 0.0f, cy = 0.0f;
    for (int32_t i = 0; i < x->usedCount() && i < EnemyX::kEntries; ++i) {
        if (x->e.kind[i] < 1 || x->e.kind[i] > kLastBlockKind || x->e.hitLayer[i] != 76) {
            continue;
        }
        const float dx = x->e.boxX[i] - viewAnchorX, dy = x->e.boxY[i] - viewAnchorY;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < closest) {
            closest = d, cx = dx, cy = dy;
        }
    }
    if (closest < kCloseBy) {
        aim_ = Aim::Nothing;
        return StepAway(cx, cy) | MainWeapon;
    }
    if (forwardSpeed < 0.3f) {
        return 0;
    }
    float nearest = kLookAhead;
    bool breakable = false;
    int32_t leftSide = 0, rightSide = 0;
    for (int32_t i = 0; i < x->usedCount() && i < EnemyX::kEntries; ++i) {
        const int32_t kind = x->e.kind[i];
        if (kind < 1 || kind > kLastBlockKind || x->e.hitLayer[i] != 76) {
            continue;
        }
        const float dx = x->e.boxX[i] - viewAnchorX, dy = x->e.boxY[i] - viewAnchorY;
        if (dy > 20.0f || dy < -kLookAhead - 200.0f || std::fabs(dx) > 400.0f) {
            continue;
        }
        // Which side is the more open: the blocks near the way on either hand.
        if (dy > -kLookAhead - 200.0f && std::fabs(dx) < 240.0f) {
            (dx < 0.0f ? leftSide : rightSide) += 1;
        }
        if (std::fabs(dx) > kHalfWay || -dy >= nearest) {
            continue;
        }
        nearest = -dy;
        breakable = kind <= kLastBreakableKind && x->e.circleCount[i] > 0 && x->e.hp[i] < 9999.0f;
    }
    if (nearest >= kLookAhead) {
        return 0;
    }
    aim_ = Aim::Nothing;
    if (breakable) {
        // Shot through, the ship held back off it.
        return MainWeapon | (nearest < kTooClose ? Down : 0u);
    }
    return Down | MainWeapon | (leftSide <= rightSide ? Left : Right);
}
