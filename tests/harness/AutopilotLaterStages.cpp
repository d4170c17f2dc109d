// The pilot's ways in stages 7, 10 and 12, which a player learns there: a worn shield sends the ship
// home to the mother ship; the walls of stages 7 and 10 stop the ship and its shots, so it slides
// along them instead of pushing into them; in stage 7 it keeps off the deadly ground and away from
// the fortresses' bubbles and the boss's blasts. Stage 12's field and boss fight are flown by
// AutopilotStage12.cpp; what is left here for stage 12 (the way home to the mother ship, the
// escorts on the boss's arms as an aim) acts only in the frames that file leaves to the usual
// flight, and its kept run was flown so. Everything here reads what the screen shows, as the rest of
// the pilot does.
#include <cmath>

#include "Autopilot.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHMissiles.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "enemies/pool/EntryInfo.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"
#include "stages/StageBase.h"

namespace {

using namespace KeyBit;

constexpr int32_t kPhaseBossPlaced = 13;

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
// `reach` px: the span across the screen of the nearest such wall, in `left`/`right`.
bool WallInLane(float reach, float halfLane, float& left, float& right) {
    float nearest = 1e30f;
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

// The nearest EnemyH entry within `reach` of the ship that `wanted(pool, index)` picks.
template <class Wanted> bool NearestEnemyH(float reach, float& dx, float& dy, Wanted wanted) {
    const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (pool == nullptr) {
        return false;
    }
    float best = reach;
    for (int32_t i = 0; i < pool->usedCount() && i < EnemyH::kEntries; ++i) {
        if (!wanted(*pool, i)) {
            continue;
        }
        const float ox = pool->e.boxX[i] - viewAnchorX, oy = pool->e.boxY[i] - viewAnchorY;
        const float d = std::sqrt(ox * ox + oy * oy);
        if (d < best) {
            best = d, dx = ox, dy = oy;
        }
    }
    return best < reach;
}

// Stage 7's bubbles (they ram): the nearest within `reach` of the ship.
bool NearBubble(float reach, float& dx, float& dy) {
    return NearestEnemyH(reach, dx, dy, [](const EnemyH& pool, int32_t i) {
        return pool.e.kind[i] == EnemyHMissiles::kBubble && pool.e.hitLayer[i] == 76;
    });
}

// The stage-7 boss's seekers (the LOCK ON warning) fly unseen to points round the ship, show
// themselves there and blow up on the spot a moment later: the nearest shown one or blast within
// `reach`.
bool NearBlast(float reach, float& dx, float& dy) {
    return NearestEnemyH(reach, dx, dy, [](const EnemyH& pool, int32_t i) {
        const int32_t k = pool.e.kind[i];
        return (k == EnemyHMissiles::kSeeker && pool.e.alpha[i] > 0) || k == EnemyHMissiles::kImpact;
    });
}

// A large shell (it destroys the ship whatever its shield) within `reach`.
bool NearShell(float reach, float& dx, float& dy) {
    const auto* pool = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
    if (pool == nullptr) {
        return false;
    }
    float best = reach;
    const int32_t used = pool->usedCount() < EnemyShot2::kSlots ? pool->usedCount() : EnemyShot2::kSlots;
    for (int32_t i = 0; i < used; ++i) {
        if (pool->e.shotType[i] != BulletType::Large || pool->e.hitState[i] != BulletHit::Harmful) {
            continue;
        }
        const float ox = pool->e.screenX[i] - viewAnchorX, oy = pool->e.screenY[i] - viewAnchorY;
        const float d = std::sqrt(ox * ox + oy * oy);
        if (d < best) {
            best = d, dx = ox, dy = oy;
        }
    }
    return best < reach;
}

// Stage 7's deadly ground: the cells drawn with the deadly tile (the secret cells look the same from
// afar). The world point under a screen offset from the ship.
bool DeadlyAt(float sx, float sy) {
    auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
    if (stage == nullptr) {
        return false;
    }
    const float c = std::cos(viewAngle), s = std::sin(viewAngle);
    const int32_t v = stage->TileAt(cameraX + c * sx + s * sy, cameraY - s * sx + c * sy);
    return v == 7 || v == 22;
}

// Deadly ground on the way the ship is going, within `ahead` px along (mx, my) on the screen and the
// ship's width either side.
bool DeadlyOnTheWay(float mx, float my, float ahead) {
    const float len = std::sqrt(mx * mx + my * my);
    if (len < 0.01f) {
        return false;
    }
    mx /= len, my /= len;
    for (float d = 8.0f; d <= ahead; d += 8.0f) {
        for (float w = -12.0f; w <= 12.0f; w += 12.0f) {
            if (DeadlyAt(mx * d - my * w, my * d + mx * w)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Last look before the keys go in, in stage 7: nothing may carry the ship onto the deadly ground. With
// it ahead the ship brakes and slides along its edge (LOCK-ON MODE) toward the nearer end.
uint32_t Autopilot::LaterStageGuard(uint32_t keys) {
    if (stageId != 7 || playerDockState != 2) {
        return keys;
    }
    // Where the keys will take the ship: its drift, plus the push of a held key.
    float mx = sideSpeed, my = -forwardSpeed;
    if ((keys & Up) != 0) {
        my -= 2.0f;
    }
    if ((keys & Down) != 0) {
        my += 2.0f;
    }
    if ((keys & LockOnMode) != 0 && (keys & Left) != 0) {
        mx -= 2.0f;
    }
    if ((keys & LockOnMode) != 0 && (keys & Right) != 0) {
        mx += 2.0f;
    }
    const float speed = std::sqrt(mx * mx + my * my);
    if (!DeadlyOnTheWay(mx, my, 40.0f + speed * speed * 2.5f)) {
        if (!DeadlyOnTheWay(0.0f, -1.0f, 60.0f)) {
            edgeSide_ = 0;
        }
        return keys;
    }
    if (edgeSide_ == 0) {
        // The nearer end of the deadly edge ahead, looked for along the screen's width.
        edgeSide_ = 1;
        for (float x = 32.0f; x <= 1600.0f; x += 32.0f) {
            if (!DeadlyAt(x, -60.0f)) {
                break;
            }
            if (!DeadlyAt(-x, -60.0f)) {
                edgeSide_ = -1;
                break;
            }
        }
    }
    uint32_t safe = LockOnMode | (keys & MainWeapon) | (edgeSide_ < 0 ? Left : Right);
    if (forwardSpeed > 0.3f) {
        safe |= Down;
    } else if (forwardSpeed < -0.3f) {
        safe |= Up;
    }
    return safe;
}

// A worn shield or an empty weapon gauge sends the ship home: the hangar fills both in a few seconds,
// where waiting in the field for the shield to come back takes minutes under fire. What kills at a
// touch is stepped away from before anything else: the large shells (a shield of any size does not
// hold one), stage 7's bubbles and its boss's seekers.
uint32_t Autopilot::LaterStagePlan() {
    if (stageId != 7 && stageId != 10 && stageId != 12) {
        return 0;
    }
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr || ship->state != PlayerState::Flying) {
        return 0;
    }
    if (ship->shieldWorking == -1 || ship->shield < ship->shieldMax * 0.45f ||
        ship->energy < ship->energyMax * 0.2f) {
        dockWanted_ = true;
    }
    // (Stage 10 is finished without these steps, and its kept run was flown so.)
    float dx = 0.0f, dy = 0.0f;
    if (stageId != 10 && (NearShell(140.0f, dx, dy) ||
                          (stageId == 7 && (NearBlast(110.0f, dx, dy) || NearBubble(90.0f, dx, dy))))) {
        aim_ = Aim::Enemy;
        aimX = dx, aimY = dy;
        return StepAway(dx, dy) | MainWeapon;
    }
    return 0;
}

bool Autopilot::LaterStageAim(float& dx, float& dy) {
    if (stageId != 12) {
        return false;
    }
    if (gamePhase == kPhaseBossPlaced && NearestEscort(dx, dy)) {
        aim_ = Aim::Boss;
        return true;
    }
    return false;
}

// The keys the pilot chose, mended for the stage: in front of a wall the ship slides sideways to the
// wall's nearer end (LOCK-ON MODE holds the heading), firing on, rather than pushing into it or
// shooting at it; the side once chosen is kept until the lane is clear.
uint32_t Autopilot::LaterStageKeys(uint32_t keys, float dx, float dy) {
    if (stageId != 7 && stageId != 10 && stageId != 12) {
        return keys;
    }
    if (aim_ == Aim::Dock) {
        if (stageId == 10) {
            return keys; // as its kept run was flown
        }
        if (keys == 0) {
            return Down; // right over the dock light with nothing to press: back off for a run at it
        }
    }
    if (!WallStage()) {
        return keys;
    }
    const float distance = std::sqrt(dx * dx + dy * dy);
    const bool aimedAhead = dy < 0.0f && std::fabs(std::atan2(dx, -dy)) < 0.5f;
    const float reach =
        (keys & MainWeapon) != 0 && aimedAhead ? distance : ((keys & Up) != 0 ? 110.0f : 0.0f);
    float left = 0.0f, right = 0.0f;
    if (reach <= 0.0f || !WallInLane(reach, 20.0f, left, right)) {
        wallSide_ = 0;
        return keys;
    }
    if (wallSide_ == 0) {
        // The nearer end.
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
    return LockOnMode | (keys & MainWeapon) | (wallSide_ < 0 ? Left : Right);
}
