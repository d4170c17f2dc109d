// The pilot's ways in stages 7, 10 and 12, which the player learns there: the walls of stages 7 and
// 10 stop the ship and its shots, so it slides along them instead of pushing into them; stage 7's
// fortresses throw out a cloud of bubbles at a ship that keeps its distance, so the ship closes in
// over them; stage 12's clamps can only be hit from inside, and its boss falls when the escorts on
// its four arms are down. Everything here reads what the screen shows, as the rest of the pilot does.
#include <cmath>

#include "Autopilot.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/EnemyL.h"
#include "enemies/EnemyM.h"
#include "enemies/EnemyX.h"
#include "player/Player.h"

namespace {

using namespace KeyBit;

constexpr int32_t kPhasePlay = 2, kPhaseBossPlaced = 13;
constexpr float kWallHp = 99999.0f;

bool WallStage() {
    return stageId == 7 || stageId == 10;
}

// A wall segment: a line of boxes that cannot be hurt and pushes the ship back.
bool IsWall(const EnemyM& o) {
    const int32_t k = o.kind;
    const bool family = (k >= 702 && k <= 817) || (k >= 852 && k <= 897);
    return (family && k % 5 == 2) || k == 899;
}

// The wall boxes in the lane ahead of the ship (the shots' lane and the way forward), from 0 up to
// `reach` px: the nearest one's distance and the lane's blocked span across, in `left`/`right`.
bool WallInLane(float reach, float halfLane, float& nearest, float& left, float& right) {
    nearest = 1e30f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    int32_t blocker = -1;
    for (int32_t k = 0; k < n; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (o == nullptr || !IsWall(*o) || o->hitLayer != 76) {
            continue;
        }
        const int32_t boxes = o->hitBoxCount < EnemyM::kMaxBoxes ? o->hitBoxCount : EnemyM::kMaxBoxes;
        for (int32_t b = 0; b < boxes; ++b) {
            const float x = o->boxScreenX[b] - viewAnchorX, y = o->boxScreenY[b] - viewAnchorY;
            const float h = o->hitHalfW;
            if (y + h < -reach || y > 0.0f || std::fabs(x) > h + halfLane) {
                continue;
            }
            if (-y < nearest) {
                nearest = -y, blocker = k;
            }
        }
    }
    if (blocker < 0) {
        return false;
    }
    // The whole wall that blocks: the ship passes it at one of its ends.
    const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, blocker));
    left = 1e30f, right = -1e30f;
    const int32_t boxes = o->hitBoxCount < EnemyM::kMaxBoxes ? o->hitBoxCount : EnemyM::kMaxBoxes;
    for (int32_t b = 0; b < boxes; ++b) {
        const float x = o->boxScreenX[b] - viewAnchorX;
        left = x - o->hitHalfW < left ? x - o->hitHalfW : left;
        right = x + o->hitHalfW > right ? x + o->hitHalfW : right;
    }
    return true;
}

// Stage 12's boss: the escorts on its arms, nearest first.
bool NearestEscort(float& dx, float& dy) {
    const auto* pool = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    if (pool == nullptr) {
        return false;
    }
    float best = 1e30f;
    for (int32_t i = 0; i < pool->counter && i < EnemyX::kEntries; ++i) {
        const auto& e = pool->e;
        if (e.kind[i] != EnemyX::kArmTip || e.hitLayer[i] != 76 || e.hp[i] <= 0.0f || e.state[i] == 45 ||
            e.state[i] == 63) {
            continue;
        }
        const float ox = e.boxX[i] - viewAnchorX, oy = e.boxY[i] - viewAnchorY;
        const float behind = oy > 0.0f ? oy * 1.5f : 0.0f;
        const float s = std::sqrt(ox * ox + oy * oy) + behind;
        if (s < best) {
            best = s, dx = ox, dy = oy;
        }
    }
    return best < 1e29f;
}

// Stage 12's clamps: a core between two arms, each arm behind a shield on its outer side. Only the
// arm whose turn it is can be hurt, and only from inside the clamp, through the gap its shield leaves
// toward the core. A clamp as the pilot sees it: where its core and its arms are on the screen.
struct Clamp {
    float coreX = 0.0f, coreY = 0.0f; // from the ship
    float armX = 0.0f, armY = 0.0f;   // the arm that can be hurt now
    bool found = false;
};

constexpr int32_t kClampCore = 205, kClampArm = 207, kClampOtherArm = 208;

Clamp NearestClamp() {
    Clamp best;
    float bestDistance = 1e30f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* core = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (core == nullptr || core->kind != kClampCore || core->moveMode == 45 || core->moveMode == 63) {
            continue;
        }
        const float cx = core->screenX - viewAnchorX, cy = core->screenY - viewAnchorY;
        const float d = std::sqrt(cx * cx + cy * cy);
        if (d >= bestDistance) {
            continue;
        }
        for (int32_t j = 0; j < n; ++j) {
            const auto* arm = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, j));
            if (arm == nullptr || arm->linkId != core->serial ||
                (arm->kind != kClampArm && arm->kind != kClampOtherArm) || arm->hp <= 0.0f ||
                arm->maxHp >= kWallHp) {
                continue;
            }
            best.found = true, bestDistance = d;
            best.coreX = cx, best.coreY = cy;
            best.armX = arm->screenX - viewAnchorX, best.armY = arm->screenY - viewAnchorY;
            break;
        }
    }
    return best;
}

// The turn that brings the screen direction (x, y) straight up: positive to the right.
float Bearing(float x, float y) {
    return std::atan2(x, -y);
}

} // namespace

// Into the clamp and onto the spot between the core and the other arm, facing the arm that can be
// hurt; from there the shots pass over the core and through the gap in that arm's shield. The spot is
// walled in by the other arm's shield, so the way in runs along the core's edge (touching the core
// only starts the arms closing, which takes them a second and a half) and then straight back to the
// spot. Near the clamp the ship turns to face the open arm first and then moves only with LOCK-ON
// MODE held (sideways and back), so that its heading stays on the arm.
uint32_t Autopilot::ClampKeys(float coreX, float coreY, float armX, float armY) {
    float ux = armX - coreX, uy = armY - coreY;
    const float len = std::sqrt(ux * ux + uy * uy);
    if (len < 1.0f) {
        return 0;
    }
    ux /= len, uy /= len;
    const float px = -uy, py = ux; // across the clamp's axis
    // The ship as the clamp sees it: along the axis from the core (toward the open arm positive) and
    // across it.
    const float along = -(coreX * ux + coreY * uy), across = -(coreX * px + coreY * py);
    constexpr float kLane = -66.0f, kSpot = -96.0f, kOutside = 70.0f;
    const float side = across >= 0.0f ? 1.0f : -1.0f;
    const float distance = std::sqrt(coreX * coreX + coreY * coreY);
    if (distance > 320.0f) {
        // From afar, to the lane's outer end beside the clamp.
        const float wx = coreX + ux * kLane + px * side * 160.0f,
                    wy = coreY + uy * kLane + py * side * 160.0f;
        return FlyToward(wx, wy, 0.0f, false);
    }
    const float turn = Bearing(ux, uy);
    if (std::fabs(turn) > 0.03f) {
        return turn > 0.0f ? Right : Left;
    }
    // Facing the open arm: up on the screen is along the axis, right is across it.
    uint32_t keys = LockOnMode;
    const auto toward = [&keys](float now, float want, float slack, uint32_t less, uint32_t more) {
        if (now < want - slack) {
            keys |= more;
        } else if (now > want + slack) {
            keys |= less;
        }
    };
    if (std::fabs(across) > 10.0f) {
        if (std::fabs(along - kLane) <= 4.0f || std::fabs(across) >= kOutside) {
            toward(along, kLane, 3.0f, Down, Up);
        }
        if (std::fabs(along - kLane) <= 8.0f) {
            toward(across, 0.0f, 3.0f, Left, Right);
        } else if (std::fabs(across) < kOutside) {
            keys |= across > 0.0f ? Right : Left; // out of the clamp first
        }
        return keys;
    }
    toward(across, 0.0f, 3.0f, Left, Right);
    toward(along, kSpot, 4.0f, Down, Up);
    if (std::fabs(across) < 8.0f && std::fabs(along - kSpot) < 12.0f) {
        keys |= MainWeapon;
    }
    return keys;
}

// A worn shield or an empty weapon gauge sends the ship home: the hangar fills both in a few seconds,
// where waiting in the field for the shield to come back takes minutes under fire.
void Autopilot::LaterStagePlan() {
    if (stageId != 7 && stageId != 10 && stageId != 12) {
        return;
    }
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr || ship->state != PlayerState::Flying) {
        return;
    }
    if (ship->shieldWorking == -1 || ship->shield < ship->shieldMax * 0.45f ||
        ship->energy < ship->energyMax * 0.2f) {
        dockWanted_ = true;
    }
}

bool Autopilot::LaterStageAim(float& dx, float& dy) {
    clampAimed_ = false;
    if (stageId != 12) {
        return false;
    }
    if (gamePhase == kPhaseBossPlaced && NearestEscort(dx, dy)) {
        aim_ = Aim::Boss;
        aimPool = TaskGroup::EnemyX, aimIndex = -1;
        return true;
    }
    if (gamePhase == kPhasePlay) {
        const Clamp c = NearestClamp();
        if (c.found) {
            aim_ = Aim::Target;
            aimPool = TaskGroup::EnemyM, aimIndex = -1;
            dx = c.coreX, dy = c.coreY;
            clampAimed_ = true;
            clamp_[0] = c.coreX, clamp_[1] = c.coreY, clamp_[2] = c.armX, clamp_[3] = c.armY;
            return true;
        }
    }
    return false;
}

// The keys the pilot chose, mended for the stage: in front of a wall the ship slides sideways to the
// wall's nearer end (LOCK-ON MODE holds the heading), firing on, rather than pushing into it or
// shooting at it; the side once chosen is kept until the lane is clear.
uint32_t Autopilot::LaterStageKeys(uint32_t keys, float dx, float dy) {
    if (stageId == 12 && clampAimed_) {
        return ClampKeys(clamp_[0], clamp_[1], clamp_[2], clamp_[3]);
    }
    if (!WallStage()) {
        return keys;
    }
    const float distance = std::sqrt(dx * dx + dy * dy);
    const bool aimedAhead = dy < 0.0f && std::fabs(std::atan2(dx, -dy)) < 0.5f;
    const float reach =
        (keys & MainWeapon) != 0 && aimedAhead ? distance : ((keys & Up) != 0 ? 110.0f : 0.0f);
    float nearest = 0.0f, left = 0.0f, right = 0.0f;
    if (reach <= 0.0f || !WallInLane(reach, 20.0f, nearest, left, right)) {
        wallSide_ = 0;
        return keys;
    }
    if (wallSide_ == 0) {
        // The nearer end, unless the mark lies clearly beyond the other one.
        wallSide_ = -left < right ? -1 : 1;
        slideFrames_ = 0, slideFromX_ = cameraX, slideFromY_ = cameraY;
    }
    // A slide that gets nowhere (another wall at the side) turns to the other end.
    if (++slideFrames_ % 40 == 0) {
        const float mx = cameraX - slideFromX_, my = cameraY - slideFromY_;
        if (mx * mx + my * my < 12.0f * 12.0f || slideFrames_ > 240) {
            wallSide_ = -wallSide_, slideFrames_ = 0;
        }
        slideFromX_ = cameraX, slideFromY_ = cameraY;
    }
    (void)nearest;
    return LockOnMode | (keys & MainWeapon) | (wallSide_ < 0 ? Left : Right);
}
