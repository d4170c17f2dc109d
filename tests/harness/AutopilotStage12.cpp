// Stage 12 as a careful player flies it. The clamps' arms are reached only from inside a clamp,
// past its shields, and hand their turn to the far arm every few hits; the field between them is
// full of drifting bodies that hurt at a touch. The stage clock brings the boss whatever the
// targets, so the ship holds its ground away from the clamps, turns to the nearest body or fighter
// coming at it and shoots it before it touches, and otherwise keeps its hands off the keys (the
// shield comes back fastest so). Its boss cannot be hurt by the ship at all and sweeps beams from
// its arms' escorts round itself: the ship keeps the width of the world between itself and the
// boss's body until the boss's time runs out.
#include <cmath>

#include "Autopilot.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyH.h"
#include "enemies/EnemyM.h"
#include "player/Player.h"

namespace {

using namespace KeyBit;

constexpr int32_t kPhasePlay = 2, kPhaseBossPlaced = 13;
constexpr int32_t kClampCore = 205, kClampShield = 206, kClampArm = 207, kClampOtherArm = 208;
constexpr int32_t kBossCore = 10013;
constexpr float kClampRoom = 90.0f;  // kept between the ship and a clamp part's box
constexpr float kGuard = 420.0f;     // bodies and fighters within this are turned to and shot
constexpr float kTooClose = 56.0f;   // beyond its box: a body this near is slid away from
constexpr float kBossFar = 1850.0f;  // beyond the reach of the arms' beams (arm and beam 1700)
constexpr float kBossNear = 1650.0f; // closer than this the ship flies away at once

// A world position from the ship on the screen: the world wraps, the view turns by viewAngle.
void FromShip(float worldPosX, float worldPosY, float& sx, float& sy) {
    float wx = worldPosX - cameraX, wy = worldPosY - cameraY;
    wx -= worldWidth * std::round(wx / worldWidth);
    wy -= worldHeight * std::round(wy / worldHeight);
    const float c = std::cos(viewAngle), s = std::sin(viewAngle);
    sx = wx * c - wy * s;
    sy = wx * s + wy * c;
}

bool ClampPart(int32_t kind) {
    return kind == kClampCore || kind == kClampShield || kind == kClampArm || kind == kClampOtherArm;
}

// The nearest box of any clamp part, as the gap between its edge and the ship's centre.
bool NearestClampBox(float& gap, float& dx, float& dy) {
    gap = 1e30f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (o == nullptr || !ClampPart(o->kind) || o->hp <= 0.0f) {
            continue;
        }
        const int32_t boxes = o->hitBoxCount < EnemyM::kMaxBoxes ? o->hitBoxCount : EnemyM::kMaxBoxes;
        for (int32_t b = 0; b < boxes; ++b) {
            const float x = o->boxScreenX[b] - viewAnchorX, y = o->boxScreenY[b] - viewAnchorY;
            const float g = std::sqrt(x * x + y * y) - o->hitHalfW;
            if (g < gap) {
                gap = g, dx = x, dy = y;
            }
        }
    }
    return gap < 1e29f;
}

// The body or fighter most in need of a shot: near, and nearer still when it lies ahead (no turn
// needed). `gap` is its distance less its box.
bool MostPressing(float& dx, float& dy, float& gap) {
    const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (pool == nullptr) {
        return false;
    }
    float best = 1e30f;
    for (int32_t i = 0; i < pool->counter && i < EnemyH::kEntries; ++i) {
        const auto& e = pool->e;
        if (e.kind[i] == 9999 || e.hitLayer[i] != 76 || e.hp[i] <= 0.0f || e.hp[i] >= 9999.0f ||
            e.state[i] == 45 || e.state[i] == 63) {
            continue;
        }
        const float x = e.boxX[i] - viewAnchorX, y = e.boxY[i] - viewAnchorY;
        const float d = std::sqrt(x * x + y * y);
        if (d > kGuard) {
            continue;
        }
        const float off = std::fabs(std::atan2(x, -y)); // 0 ahead, pi behind
        const float score = d + off * 60.0f;
        if (score < best) {
            best = score, dx = x, dy = y, gap = d - e.hitHalfW[i];
        }
    }
    return best < 1e29f;
}

// Keys that take the ship's drift off: the forward key against a backward drift and the other way.
uint32_t Brake() {
    if (forwardSpeed > 0.3f) {
        return Down;
    }
    if (forwardSpeed < -0.3f) {
        return Up;
    }
    return 0;
}

} // namespace

uint32_t Autopilot::Stage12Keys() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr || !dodging_) {
        return 0;
    }
    if (gamePhase == kPhasePlay) {
        return Stage12FieldKeys();
    }
    if (gamePhase > kPhasePlay && gamePhase <= kPhaseBossPlaced) {
        return Stage12BossKeys();
    }
    return 0;
}

// The targets' phase: clear of the clamps, the nearest thing coming shot down, the keys let go
// when nothing is near.
uint32_t Autopilot::Stage12FieldKeys() {
    float gap = 0.0f, dx = 0.0f, dy = 0.0f;
    if (NearestClampBox(gap, dx, dy) && gap < kClampRoom) {
        aim_ = Aim::Enemy;
        aimX = dx, aimY = dy;
        return StepAway(dx, dy) | MainWeapon;
    }
    if (const uint32_t dodge = lastDodge_; dodge != 0) {
        return dodge | MainWeapon;
    }
    float tx = 0.0f, ty = 0.0f, tgap = 0.0f;
    if (!MostPressing(tx, ty, tgap)) {
        aim_ = Aim::Nothing;
        const uint32_t brake = Brake();
        return brake != 0 ? brake : kNoKeys;
    }
    aim_ = Aim::Enemy;
    aimX = tx, aimY = ty;
    if (tgap < kTooClose) {
        return StepAway(tx, ty) | MainWeapon;
    }
    const float bearing = std::atan2(tx, -ty);
    const float distance = std::sqrt(tx * tx + ty * ty);
    const float slack = std::atan2(10.0f, distance);
    uint32_t keys = Brake();
    if (bearing > slack) {
        keys |= Right;
    } else if (bearing < -slack) {
        keys |= Left;
    }
    if (std::fabs(bearing) < 0.3f) {
        keys |= MainWeapon;
    }
    return keys != 0 ? keys : kNoKeys;
}

// The boss's fight: the boss far off (its arms and their beams reach some 1700 px from its body),
// the ship turned toward it, shooting what comes its way.
uint32_t Autopilot::Stage12BossKeys() {
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    const Boss* core = nullptr;
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b != nullptr && b->kind == kBossCore) {
            core = b;
        }
    }
    if (core == nullptr) {
        const uint32_t brake = Brake();
        return brake != 0 ? brake : kNoKeys;
    }
    float bx = 0.0f, by = 0.0f;
    FromShip(core->worldX, core->worldY, bx, by);
    const float d = std::sqrt(bx * bx + by * by);
    aim_ = Aim::Boss;
    aimX = bx, aimY = by;
    if (d < kBossNear || (d < kBossFar && forwardSpeed > 1.0f)) {
        // Away from it, at full speed: turned until it lies behind, then the forward key.
        const float bearing = std::atan2(-bx, by); // 0 when the boss is straight behind
        uint32_t keys = Up;
        if (bearing > 0.05f) {
            keys |= Right;
        } else if (bearing < -0.05f) {
            keys |= Left;
        }
        return keys;
    }
    if (const uint32_t dodge = lastDodge_; dodge != 0) {
        return dodge | MainWeapon;
    }
    float tx = 0.0f, ty = 0.0f, tgap = 0.0f;
    if (MostPressing(tx, ty, tgap)) {
        const float bearing = std::atan2(tx, -ty);
        uint32_t keys = Brake() | (bearing > 0.05f ? Right : (bearing < -0.05f ? Left : 0u));
        if (std::fabs(bearing) < 0.3f) {
            keys |= MainWeapon;
        }
        return keys != 0 ? keys : kNoKeys;
    }
    const uint32_t brake = Brake();
    return brake != 0 ? brake : kNoKeys;
}
