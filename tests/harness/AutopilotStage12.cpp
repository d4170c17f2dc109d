// Stage 12 as a careful player flies it. A clamp's arms stand inside shields that are open only
// toward the clamp's core, and the arms take turns at being hit: so the ship slides past the core
// into the pocket before the arm whose turn it is, facing it, and fires until the turn passes; then
// it slides out, turns about beside the clamp, and goes into the other pocket. Touching the core
// only starts the arms closing, slowly at first: the ship crosses it quickly and lets the arms open
// again before going in. With the shield worn it leaves the clamps alone until the shield is whole,
// holding its ground and shooting the drifting bodies and fighters that come at it (the keys let go
// when nothing is near: the shield comes back fastest so). The stage clock brings the boss whatever
// the targets. The boss cannot be hurt by the ship at all and sweeps beams from its arms' escorts
// round itself: the ship keeps the width of the world between itself and the boss's body until the
// boss's time runs out.
#include <algorithm>
#include <cmath>

#include "Autopilot.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/m/EnemyM.h"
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
// The round through a clamp.
constexpr int kClampToSide = 0;      // to the spot beside the core
constexpr int kClampTurn = 1;        // there, turned to face the pocket's arm, waiting for the arms to open
constexpr int kClampAlongside = 2;   // beside the core, level with the near half of its box
constexpr int kClampAcross = 3;      // across the core onto the axis
constexpr int kClampIntoPocket = 4;  // along the axis past the core's box
constexpr int kClampFiring = 5;      // in the pocket, firing while the arm's turn lasts
constexpr int kClampLeavePocket = 6; // back onto the core
constexpr int kClampOut = 7;         // across and out beside it
constexpr int kClampBack = 8;        // back to the spot beside the core
constexpr int kClampFirstInside = kClampAlongside, kClampLastInside = kClampOut;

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

// The targets' phase: a clamp worked from inside while the shield holds; otherwise clear of the
// clamps, the nearest thing coming shot down, the keys let go when nothing is near.
uint32_t Autopilot::Stage12FieldKeys() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    const bool inside = clampStep_ >= kClampFirstInside && clampStep_ <= kClampLastInside;
    resting_ = resting_ ? ship->shield < ship->shieldMax * 0.9f
                        : (ship->shield < ship->shieldMax * 0.4f || ship->shieldWorking == -1);
    if (!resting_ || inside) {
        if (resting_ && clampStep_ <= kClampFiring) {
            clampStep_ =
                clampStep_ == kClampFirstInside ? kClampBack : kClampLeavePocket; // out the way it came
        }
        if (const uint32_t clamp = ClampKeys(); clamp != 0) {
            return clamp;
        }
    } else {
        clampStep_ = kClampToSide;
    }
    float gap = 0.0f, dx = 0.0f, dy = 0.0f;
    if (NearestClampBox(gap, dx, dy) && gap < kClampRoom) {
        aim_ = Aim::Enemy;
        aimX = dx, aimY = dy;
        return StepAway(dx, dy) | MainWeapon;
    }
    if (const uint32_t dodge = dodge_; dodge != 0) {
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
    if (const uint32_t dodge = dodge_; dodge != 0) {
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

namespace {

constexpr float kSideOff = 112.0f;   // beside the core, clear of it and of the shields as the ship turns
constexpr float kBelowHorns = 40.0f; // along the axis: inside the core's box, short of the shields' horns
constexpr float kPocket = 82.0f;     // past the core's box (64 and the ship's 6), short of the arm (112)
constexpr float kOpenEnough = 118.0f;
constexpr float kTooShut = 104.0f;

struct Clamp {
    const EnemyM* core = nullptr;
    const EnemyM* arm[2] = {nullptr, nullptr}; // 207, 208
};

float ArmRadius(const Clamp& c) {
    float r = 1e30f;
    for (const EnemyM* a : c.arm) {
        const float dx = a->boxScreenX[0] - c.core->boxScreenX[0],
                    dy = a->boxScreenY[0] - c.core->boxScreenY[0];
        r = std::min(r, std::sqrt(dx * dx + dy * dy));
    }
    return r;
}

// The clamp with this core serial, or the nearest open one when -1.
bool FindClamp(int32_t serial, Clamp& out) {
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    float best = 1e30f;
    for (int32_t k = 0; k < n; ++k) {
        const auto* core = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (core == nullptr || core->kind != kClampCore || core->moveMode == 45 || core->moveMode == 63 ||
            (serial >= 0 && core->serial != serial)) {
            continue;
        }
        Clamp c;
        c.core = core;
        for (int32_t j = 0; j < n; ++j) {
            const auto* a = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, j));
            // (An arm shot down to nothing stands until the next hit takes it below.)
            if (a != nullptr && a->linkId == core->serial && a->hp >= 0.0f && a->hitLayer == 76 &&
                (a->kind == kClampArm || a->kind == kClampOtherArm)) {
                c.arm[a->kind == kClampArm ? 0 : 1] = a;
            }
        }
        if (c.arm[0] == nullptr || c.arm[1] == nullptr || (serial < 0 && ArmRadius(c) < kOpenEnough)) {
            continue;
        }
        const float x = core->boxScreenX[0] - viewAnchorX, y = core->boxScreenY[0] - viewAnchorY;
        const float d = std::sqrt(x * x + y * y);
        if (d < best) {
            best = d, out = c;
        }
    }
    return best < 1e29f;
}

} // namespace

// Slides the ship (heading kept) to the point `axial` along the clamp's axis from its core toward
// the pocket's arm and `lateral` across it (right of the axis as the ship faces the arm).
uint32_t Autopilot::SlideTo(float axial, float lateral) {
    const float ux = clampUX_ * static_cast<float>(clampSign_),
                uy = clampUY_ * static_cast<float>(clampSign_);
    const float px = -uy, py = ux;
    // Where the point lies from the ship, on the screen.
    const float tx = clampCX_ + ux * axial + px * lateral, ty = clampCY_ + uy * axial + py * lateral;
    const float wantSide = std::clamp(tx * 0.1f, -3.0f, 3.0f);
    const float wantFwd = std::clamp(-ty * 0.1f, -3.0f, 3.0f);
    uint32_t keys = LockOnMode | LockOnCancel;
    if (sideSpeed < wantSide - 0.1f) {
        keys |= Right;
    } else if (sideSpeed > wantSide + 0.1f) {
        keys |= Left;
    }
    if (forwardSpeed < wantFwd - 0.1f) {
        keys |= Up;
    } else if (forwardSpeed > wantFwd + 0.1f) {
        keys |= Down;
    }
    return keys;
}

uint32_t Autopilot::ClampKeys() {
    Clamp c;
    if (!FindClamp(clampSerial_, c)) {
        // Done (its parts burn and hurt no more), or none begun: the nearest open one.
        if (!FindClamp(-1, c)) {
            clampSerial_ = -1;
            clampStep_ = kClampToSide;
            return 0;
        }
        clampSerial_ = c.core->serial;
        clampStep_ = kClampToSide;
    }
    clampSerial_ = c.core->serial;
    clampCX_ = c.core->boxScreenX[0] - viewAnchorX, clampCY_ = c.core->boxScreenY[0] - viewAnchorY;
    const float ax = c.arm[0]->boxScreenX[0] - viewAnchorX - clampCX_;
    const float ay = c.arm[0]->boxScreenY[0] - viewAnchorY - clampCY_;
    const float len = std::sqrt(ax * ax + ay * ay);
    clampUX_ = ax / len, clampUY_ = ay / len;
    // Which arm takes hits: it shows by its colour.
    const int wanted = c.arm[0]->maxHp != EnemyM::kImmune ? 1 : (c.arm[1]->maxHp != EnemyM::kImmune ? -1 : 0);
    const float radius = ArmRadius(c);
    // The ship from the core, in the frame of the pocket it works from.
    const float sx = -clampCX_, sy = -clampCY_;
    const float ux = clampUX_ * static_cast<float>(clampSign_),
                uy = clampUY_ * static_cast<float>(clampSign_);
    const float along = sx * ux + sy * uy, across = sx * -uy + sy * ux;
    const auto near = [&](float a, float l, float tol) {
        return std::fabs(along - a) < tol && std::fabs(across - l) < tol;
    };
    const float side = kSideOff * static_cast<float>(clampSide_);
    aim_ = Aim::Target;
    aimX = clampCX_, aimY = clampCY_;
    switch (clampStep_) {
    case kClampToSide: { // beside the clamp
        if (wanted != 0) {
            clampSign_ = wanted;
        }
        const float axisX = clampUX_ * static_cast<float>(clampSign_),
                    axisY = clampUY_ * static_cast<float>(clampSign_);
        const float acrossNow = sx * -axisY + sy * axisX;
        clampSide_ = acrossNow >= 0.0f ? 1 : -1;
        const float spotX = clampCX_ + -axisY * kSideOff * static_cast<float>(clampSide_);
        const float spotY = clampCY_ + axisX * kSideOff * static_cast<float>(clampSide_);
        const float dist = std::sqrt(spotX * spotX + spotY * spotY);
        if (dist > 40.0f) {
            // Turned toward the spot, closing no faster than it can stop there.
            const float bearing = std::atan2(spotX, -spotY);
            const float want = std::fabs(bearing) < 0.3f ? std::clamp(dist * 0.03f, 0.6f, 6.0f) : 0.0f;
            uint32_t keys = bearing > 0.05f ? Right : (bearing < -0.05f ? Left : 0u);
            keys |= forwardSpeed < want - 0.2f ? Up : (forwardSpeed > want + 0.2f ? Down : 0u);
            return keys != 0 ? keys : kNoKeys;
        }
        clampStep_ = kClampTurn;
        return Brake() | LockOnMode | LockOnCancel;
    }
    case kClampTurn: { // turned to face the arm along the axis, the arms open
        if (wanted != 0 && wanted != clampSign_) {
            clampSign_ = wanted, clampSide_ = -clampSide_; // the frame turns over with the axis
            return Brake() | LockOnMode | LockOnCancel;
        }
        const float bearing = std::atan2(ux, -uy);
        if (std::fabs(bearing) > 0.015f) {
            return Brake() | (bearing > 0.0f ? Right : Left);
        }
        if (!near(0.0f, side, 12.0f)) {
            return SlideTo(0.0f, side);
        }
        if (radius < kOpenEnough || wanted != clampSign_) {
            return SlideTo(0.0f, side);
        }
        clampStep_ = kClampAlongside;
        return SlideTo(kBelowHorns, side);
    }
    case kClampAlongside:
        if (near(kBelowHorns, side, 4.0f)) {
            clampStep_ = kClampAcross;
        }
        return SlideTo(kBelowHorns, side);
    case kClampAcross:
        if (near(kBelowHorns, 0.0f, 3.0f)) {
            clampStep_ = kClampIntoPocket;
        }
        return SlideTo(kBelowHorns, 0.0f);
    case kClampIntoPocket:
        if (near(kPocket, 0.0f, 3.0f)) {
            clampStep_ = kClampFiring;
        }
        return SlideTo(kPocket, 0.0f);
    case kClampFiring: { // in the pocket: fire while the arm takes hits and the clamp stays open
        // (An arm on its last turn is shut for the one frame after each hit: neither shows then.)
        if ((wanted != 0 && wanted != clampSign_) || radius < kTooShut) {
            clampStep_ = kClampLeavePocket;
        }
        const float bearing = std::atan2(ux, -uy);
        uint32_t keys = SlideTo(kPocket, 0.0f);
        if (std::fabs(bearing) < 0.05f) {
            keys |= MainWeapon;
        }
        return keys;
    }
    case kClampLeavePocket:
        if (near(kBelowHorns, 0.0f, 4.0f)) {
            clampStep_ = kClampOut;
        }
        return SlideTo(kBelowHorns, 0.0f);
    case kClampOut:
        if (near(kBelowHorns, side, 6.0f)) {
            clampStep_ = kClampBack;
        }
        return SlideTo(kBelowHorns, side);
    default:
        if (near(0.0f, side, 10.0f)) {
            clampStep_ = kClampTurn;
        }
        return SlideTo(0.0f, side);
    }
}
