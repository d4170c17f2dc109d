#include "Autopilot.h"

#include <cmath>

#include "GameHarness.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHMissiles.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "enemies/z/EnemyZ.h"
#include "enemies/pool/EntryInfo.h"
#include "hud/Score.h"
#include "platform/Input.h"
#include "player/Item2.h"
#include "player/Player.h"
#include "player/SelectWeapon.h"
#include "player/mother.h"
#include "shots/EnemyShot2.h"

namespace {

using namespace KeyBit;

constexpr int32_t kPhasePlay = 2, kPhaseBossPlaced = 13;
constexpr int32_t kWreck = 45;
constexpr int32_t kShieldUp = 15; // the board's equipment code of SHIELD UP

// One candidate on the field, as its offset from the ship on the screen.
struct Mark {
    float dx = 0.0f, dy = 0.0f;
    float score = 1e30f; // lower is better
    bool found = false;
    void Offer(float x, float y, float weight) {
        const float ox = x - viewAnchorX, oy = y - viewAnchorY;
        // What lies ahead is cheaper to reach than what needs a turn.
        const float behind = oy > 0.0f ? oy * 1.5f : 0.0f;
        const float s = (std::sqrt(ox * ox + oy * oy) + behind) * weight;
        if (s < score) {
            score = s, dx = ox, dy = oy, found = true;
        }
    }
};

// A pool entry the ship can still hurt: by its shots (on the hit layer, not immune) or by the
// lock-on's missiles (a lock left to take); never a wreck.
template <class Pool> bool Hittable(const Pool& p, int32_t i) {
    const int32_t k = p.e.kind[i];
    if (k == kFreeEntryKind || k == kDeadEntryKind || p.e.state[i] == kWreck || p.e.state[i] == 63) {
        return false;
    }
    const bool byShots = p.e.hitLayer[i] == 76 && p.e.hp[i] > 0.0f && p.e.hp[i] < 9999.0f;
    const bool byLock = p.e.lockCount[i] > 0;
    return byShots || byLock;
}

template <class Pool> const Pool* PoolOf(int32_t group) {
    return static_cast<const Pool*>(FindTaskByGroup(group, 0));
}

// The stage's mission targets: what the radar shows as heavy or target blips, not yet wrecked.
void OfferTargets(Mark& m) {
    if (const auto* l = PoolOf<EnemyL>(TaskGroup::EnemyL)) {
        for (int32_t i = 0; i < l->usedCount() && i < EnemyL::kEntries; ++i) {
            if (Hittable(*l, i) && l->e.kind[i] >= 300 && l->e.kind[i] <= 499) {
                m.Offer(l->e.boxX[i], l->e.boxY[i], 1.0f);
            }
        }
    }
    if (const auto* hp = PoolOf<EnemyH>(TaskGroup::EnemyH)) {
        for (int32_t i = 0; i < hp->usedCount() && i < EnemyH::kEntries; ++i) {
            if (Hittable(*hp, i) && hp->e.tallyMode[i] == 1) {
                m.Offer(hp->e.boxX[i], hp->e.boxY[i], 1.0f);
            }
        }
    }
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (o == nullptr || o->hitLayer != 76 || o->maxHp >= 99999.0f || o->hp <= 0.0f) {
            continue;
        }
        if (o->kind == 0 || o->kind == 1 || o->kind == 200 || o->kind == 207 || o->kind == 208) {
            m.Offer(o->screenX, o->screenY, 1.0f);
        }
    }
}

// Anything hostile that shots can hurt, nearest first.
void OfferEnemies(Mark& m) {
    if (const auto* l = PoolOf<EnemyL>(TaskGroup::EnemyL)) {
        for (int32_t i = 0; i < l->usedCount() && i < EnemyL::kEntries; ++i) {
            if (Hittable(*l, i) && l->e.kind[i] >= EnemyL::kKindFirstHostile) {
                m.Offer(l->e.boxX[i], l->e.boxY[i], 2.0f);
            }
        }
    }
    if (const auto* hp = PoolOf<EnemyH>(TaskGroup::EnemyH)) {
        for (int32_t i = 0; i < hp->usedCount() && i < EnemyH::kEntries; ++i) {
            if (Hittable(*hp, i)) {
                m.Offer(hp->e.boxX[i], hp->e.boxY[i], 2.0f);
            }
        }
    }
}

// A homing missile that flies at the ship and bursts on it, nearer than `reach`: shot down before anything
// else, since one is enough to take the whole shield.
bool NearMissile(float reach, float& dx, float& dy) {
    const auto* hp = PoolOf<EnemyH>(TaskGroup::EnemyH);
    if (hp == nullptr) {
        return false;
    }
    Mark m;
    for (int32_t i = 0; i < hp->usedCount() && i < EnemyH::kEntries; ++i) {
        if (Hittable(*hp, i) && hp->e.kind[i] >= EnemyHMissiles::kHoming &&
            hp->e.kind[i] <= EnemyHMissiles::kHomingSlow) {
            m.Offer(hp->e.boxX[i], hp->e.boxY[i], 1.0f);
        }
    }
    // Only one ahead, within a turn of the line of fire: turning round after one behind the ship
    // carries it into whatever else is there.
    if (!m.found || m.score > reach || m.dy >= 0.0f || std::fabs(std::atan2(m.dx, -m.dy)) > 1.0f) {
        return false;
    }
    dx = m.dx, dy = m.dy;
    return true;
}

// The nearest part of the boss's body (any part, hurt or not): flying into it hurts the ship.
bool NearBossBody(float reach, float& dx, float& dy) {
    Mark m;
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b == nullptr || (b->state != Boss::kInPlay && b->state != Boss::kHitFlash)) {
            continue;
        }
        const float ox = b->screenX - viewAnchorX, oy = b->screenY - viewAnchorY;
        const float d = std::sqrt(ox * ox + oy * oy);
        if (d < m.score) {
            m.score = d, m.dx = ox, m.dy = oy, m.found = true;
        }
    }
    if (!m.found || m.score > reach) {
        return false;
    }
    dx = m.dx, dy = m.dy;
    return true;
}

// The boss's objects that take damage.
void OfferBoss(Mark& m) {
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b == nullptr || b->maxHp == Boss::kImmune || b->hp < 0.0f ||
            (b->state != Boss::kInPlay && b->state != Boss::kHitFlash)) {
            continue;
        }
        m.Offer(b->screenX, b->screenY, 1.0f);
    }
}

// An ITEM drop near the ship, to fly over and take.
bool NearItem(float& dx, float& dy) {
    const auto* items = static_cast<const Item2*>(FindTaskByGroup(TaskGroup::Item, 0));
    if (items == nullptr) {
        return false;
    }
    Mark m;
    for (int32_t i = 0; i < items->counter && i < Item2::kEntries; ++i) {
        if (items->itemType[i] == Item2::kValued && items->itemAlpha[i] > 0) {
            m.Offer(items->itemScreenX[i], items->itemScreenY[i], 1.0f);
        }
    }
    if (!m.found || m.score > 220.0f) {
        return false;
    }
    dx = m.dx, dy = m.dy;
    return true;
}

bool DockLight(float& dx, float& dy) {
    const int32_t n = CountTasksOfGroup(TaskGroup::Mother);
    for (int32_t k = 0; k < n; ++k) {
        const auto* part = static_cast<const mother*>(FindTaskByGroup(TaskGroup::Mother, k));
        if (part != nullptr && part->kind == mother::kDockLight && part->boxesPlaced > 0) {
            dx = part->hitScreenX[0] - viewAnchorX;
            dy = part->hitScreenY[0] - viewAnchorY;
            return true;
        }
    }
    return false;
}

} // namespace

void Autopilot::Hold(GameHarness& h, uint32_t keys) {
    namespace kc = platform::kc;
    h.SetKey(kc::Up, (keys & Up) != 0);
    h.SetKey(kc::Down, (keys & Down) != 0);
    h.SetKey(kc::Right, (keys & Right) != 0);
    h.SetKey(kc::Left, (keys & Left) != 0);
    h.SetKey(kc::X, (keys & LockOnMode) != 0);
    h.SetKey(kc::C, (keys & MainWeapon) != 0);
    h.SetKey(kc::V, (keys & SubWeapon) != 0);
    h.SetKey(kc::Z, (keys & LockOnCancel) != 0);
}

// Turns the ship until (dx, dy) lies straight ahead, closes to `standOff` and fires once the mark is
// in the line of fire.
uint32_t Autopilot::FlyToward(float dx, float dy, float standOff, bool fire) {
    uint32_t keys = 0;
    const float bearing = std::atan2(dx, -dy); // 0 ahead, positive to the right
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Near marks need a finer line than far ones: the shot's width is what counts.
    const float slack = distance > 1.0f ? std::atan2(18.0f, distance) : 1.0f;
    if (bearing > slack) {
        keys |= Right;
    } else if (bearing < -slack) {
        keys |= Left;
    }
    const bool ahead = std::fabs(bearing) < 0.6f;
    if (ahead && distance > standOff + 60.0f) {
        keys |= Up;
    } else if (!ahead || distance < standOff - 60.0f) {
        keys |= Down;
    }
    if (fire && std::fabs(bearing) < 0.25f && distance < 700.0f) {
        keys |= MainWeapon;
        if (frame_ % 90 == 0) {
            keys |= SubWeapon;
        }
    }
    return keys;
}

// Brings the mark under the lock-on cursor ahead of the ship and holds LOCK-ON MODE there (the
// missiles reach ground targets that the shots fly over), firing the main weapon all the while;
// from farther away it turns and closes in first.
uint32_t Autopilot::Attack(float dx, float dy) {
    float cx = 0.0f, cy = -300.0f;
    if (const TaskEx* cursor = FindTaskByGroup(TaskGroup::LockOn, 0)) {
        cx = cursor->screenX - viewAnchorX;
        cy = cursor->screenY - viewAnchorY;
    }
    const float bearing = std::atan2(dx, -dy);
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (dy < 0.0f && std::fabs(bearing) < 0.5f && distance > 80.0f && distance < -cy + 220.0f) {
        uint32_t keys = LockOnMode | MainWeapon;
        const float ex = dx - cx, ey = dy - cy;
        if (ex > 6.0f) {
            keys |= Right;
        } else if (ex < -6.0f) {
            keys |= Left;
        }
        if (ey < -24.0f) {
            keys |= Up;
        } else if (ey > 24.0f) {
            keys |= Down;
        }
        return keys;
    }
    return FlyToward(dx, dy, -cy, true);
}

bool Autopilot::PickAim(float& dx, float& dy) {
    if (LaterStageAim(dx, dy)) {
        return true;
    }
    Mark m;
    if (gamePhase == kPhaseBossPlaced) {
        OfferBoss(m);
        if (m.found) {
            aim_ = Aim::Boss;
            dx = m.dx, dy = m.dy;
            return true;
        }
    }
    if (gamePhase == kPhasePlay) {
        OfferTargets(m);
        if (m.found) {
            aim_ = Aim::Target;
            dx = m.dx, dy = m.dy;
            return true;
        }
    }
    OfferEnemies(m);
    if (m.found) {
        aim_ = Aim::Enemy;
        dx = m.dx, dy = m.dy;
        return true;
    }
    aim_ = Aim::Nothing;
    return false;
}

// On the board: the cheapest development within the ITEM points, then EXIT. Every key is released
// between two presses (the board moves one step per press).
uint32_t Autopilot::BoardKeys() {
    aim_ = Aim::Board;
    const auto* board = static_cast<const SelectWeapon*>(FindTaskByGroup(TaskGroup::SelectWeapon, 0));
    if (board == nullptr || board->state != SelectWeapon::kStateOpen || lastBoardKeys_ != 0) {
        lastBoardKeys_ = 0;
        return 0;
    }
    int32_t want = SelectWeapon::kExitEntry;
    if (stageId == 4 || garageFor_ == 4) {
        want = Stage4BoardEntry(*board);
    } else if (!boughtThisVisit_) {
        // The shield first, when there is enough for it; else the cheapest development.
        int32_t best = 0;
        for (int32_t i = 0; i < SelectWeapon::kEntries; ++i) {
            const int32_t price = board->entryStatus[i];
            if (price > 0 && price <= board->itemPoints && (best == 0 || price < best)) {
                best = price, want = i;
            }
        }
        for (int32_t i = 0; i < SelectWeapon::kEntries; ++i) {
            const int32_t price = board->entryStatus[i];
            if (board->entryEquip[i] == kShieldUp && price > 0 && price <= board->itemPoints) {
                want = i;
            }
        }
    }
    const int32_t at = board->counter2;
    uint32_t keys = 0;
    if (at == want) {
        keys = MainWeapon;
        if (want != SelectWeapon::kExitEntry) {
            boughtThisVisit_ = true;
            ++purchases_;
        } else {
            dockWanted_ = false;
        }
    } else if (SelectWeapon::Column(at) < SelectWeapon::Column(want)) {
        keys = Right;
    } else if (SelectWeapon::Column(at) > SelectWeapon::Column(want)) {
        keys = Left;
    } else {
        keys = SelectWeapon::Row(at) < SelectWeapon::Row(want) ? Down : Up;
    }
    lastBoardKeys_ = keys;
    return keys;
}

// A bullet is a threat when, going on as it moved since the last frame (relative to the ship), it
// passes within reach of the ship soon. The ship steps away from the point of closest approach:
// sideways in LOCK-ON MODE, forward or back by its speed.
uint32_t Autopilot::Dodge() {
    const auto* pool = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
    if (pool == nullptr) {
        return 0;
    }
    const auto& s = pool->e;
    float worst = 1e30f, awayX = 0.0f, awayY = 0.0f;
    const int32_t used = pool->usedCount() < kSlots ? pool->usedCount() : kSlots;
    for (int32_t i = 0; i < used; ++i) {
        const int32_t type = s.shotType[i];
        const float px = s.screenX[i] - viewAnchorX, py = s.screenY[i] - viewAnchorY;
        const bool seen = lastType_[i] == type;
        const float vx = px - lastX_[i], vy = py - lastY_[i];
        lastType_[i] = type, lastX_[i] = px, lastY_[i] = py;
        if (!seen || (s.hitState[i] != BulletHit::Harmful && s.hitState[i] != BulletHit::Settled) ||
            type >= 700) {
            continue;
        }
        const float v2 = vx * vx + vy * vy;
        float t = v2 > 0.01f ? -(px * vx + py * vy) / v2 : 0.0f;
        t = t < 0.0f ? 0.0f : t;
        if (t > 24.0f) {
            continue;
        }
        const float cx = px + vx * t, cy = py + vy * t;
        const float miss = std::sqrt(cx * cx + cy * cy);
        if (miss > 44.0f) {
            continue;
        }
        const float urgency = t + miss / 4.0f;
        if (urgency < worst) {
            worst = urgency;
            if (miss > 2.0f) {
                awayX = -cx, awayY = -cy;
            } else {
                awayX = -vy, awayY = vx; // straight at the ship: step across its path
            }
        }
    }
    for (int32_t i = used; i < kSlots; ++i) {
        lastType_[i] = BulletType::Free;
    }
    if (worst > 1e29f) {
        return 0;
    }
    // About to be hit: a dive (forward key tapped twice) carries the ship under the fire.
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (dodging_ && stageId != 13 && playerDockState == 2 && worst < 10.0f && ship != nullptr &&
        ship->state == PlayerState::Flying) {
        diveStep_ = 3;
        return DiveKeys();
    }
    return StrafeToward(awayX, awayY);
}

// Sideways in LOCK-ON MODE (the heading held) toward the screen direction (x, y), forward or back
// by its other axis; an axis under half the other is left alone.
uint32_t Autopilot::StrafeToward(float x, float y) {
    uint32_t keys = LockOnMode;
    if (std::fabs(x) >= std::fabs(y) * 0.5f) {
        keys |= x > 0.0f ? Right : Left;
    }
    if (std::fabs(y) >= std::fabs(x) * 0.5f) {
        keys |= y > 0.0f ? Down : Up;
    }
    return keys;
}

// With the shield down or nearly so: away from the nearest enemy, and once nothing is near, hands
// off the keys (the shield comes back faster with no key held).
uint32_t Autopilot::Retreat() {
    Mark m;
    OfferEnemies(m);
    OfferBoss(m);
    if (!m.found || m.score > 700.0f) {
        aim_ = Aim::Nothing;
        return 0;
    }
    aim_ = Aim::Enemy;
    aimX = m.dx, aimY = m.dy;
    // Turn until the enemy is behind, then run.
    const float bearing = std::atan2(m.dx, -m.dy);
    uint32_t keys = Up;
    if (std::fabs(bearing) < 2.6f) {
        keys |= bearing > 0.0f ? Left : Right;
    }
    return keys;
}

// Onto the dock light, nothing fired at the mother ship: turned toward it from afar, then straight
// through it with the forward key held. A key let go and pressed again at once would roll the ship
// (and a rolling ship does not dock), so nothing is tapped on the way in.
uint32_t Autopilot::DockKeys(float dx, float dy) {
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 300.0f || dy > -8.0f) {
        return FlyToward(dx, dy, 0.0f, false);
    }
    uint32_t keys = Up;
    const float bearing = std::atan2(dx, -dy);
    if (bearing > 0.05f) {
        keys |= Right;
    } else if (bearing < -0.05f) {
        keys |= Left;
    }
    return keys;
}

// Sideways and back (LOCK-ON MODE holds the heading) from something at (dx, dy) from the ship.
uint32_t Autopilot::StepAway(float dx, float dy) {
    uint32_t keys = LockOnMode;
    if (std::fabs(dx) >= std::fabs(dy) * 0.5f) {
        keys |= dx > 0.0f ? Left : Right;
    }
    if (std::fabs(dy) >= std::fabs(dx) * 0.5f) {
        keys |= dy > 0.0f ? Up : Down;
    }
    return keys;
}

// The double tap of the forward key, one step a frame: pressed, let go, pressed.
uint32_t Autopilot::DiveKeys() {
    const int step = diveStep_--;
    return step == 2 ? 0u : Up;
}

uint32_t Autopilot::Keys() {
    return LaterStageGuard(ChooseKeys()) & ~kNoKeys;
}

uint32_t Autopilot::ChooseKeys() {
    ++frame_;
    const uint32_t dodge = Dodge(); // every frame, so that the bullets' motion is known
    dodge_ = dodge;
    if (const uint32_t own = StageTactics(); own != 0) {
        diveStep_ = 0; // a dive does not pass under what a stage's own tactics avoid
        return own;
    }
    if (diveStep_ > 0 && playerDockState == 2) {
        return DiveKeys();
    }
    if (stageId == 13 && gamePhase == kPhaseBossPlaced && playerDockState == 2) {
        return FinalBossKeys();
    }
    if (FindTaskByGroup(TaskGroup::SelectWeapon, 0) != nullptr) {
        return BoardKeys();
    }
    lastBoardKeys_ = 0;
    if (playerDockState != 2) {
        aim_ = Aim::Nothing;
        boughtThisVisit_ = false;
        return 0; // docked, launching: the ship is not the player's
    }
    if (dodge != 0 && dodging_) {
        if ((dodge & LockOnMode) == 0) {
            return dodge; // the dive begins
        }
        return dodge | MainWeapon;
    }
    if (stageId == 13 && gamePhase == kPhasePlay) {
        return FinalStageKeys();
    }
    if (uint32_t stageKeys = 0; Stage4Keys(stageKeys)) {
        return stageKeys;
    }
    float dx = 0.0f, dy = 0.0f;
    if (const uint32_t keys = LaterStagePlan(); keys != 0) {
        return keys;
    }
    if (dockWanted_ && gamePhase == kPhasePlay && DockLight(dx, dy)) {
        aim_ = Aim::Dock;
        aimX = dx, aimY = dy;
        return LaterStageKeys(DockKeys(dx, dy), dx, dy);
    }
    if (gamePhase == kPhasePlay && TowardTheHull(dx, dy)) {
        aim_ = Aim::Dock;
        aimX = dx, aimY = dy;
        return FlyToward(dx, dy, 0.0f, false);
    }
    if (gamePhase == kPhaseBossPlaced && NearBossBody(110.0f, dx, dy)) {
        aim_ = Aim::Boss;
        aimX = dx, aimY = dy;
        return StepAway(dx, dy) | MainWeapon;
    }
    if (NearMissile(420.0f, dx, dy)) {
        aim_ = Aim::Enemy;
        aimX = dx, aimY = dy;
        return FlyToward(dx, dy, 260.0f, true);
    }
    if (const Player* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
        ship != nullptr && (ship->shieldWorking == -1 || ship->shield < ship->shieldMax * 0.3f)) {
        return Retreat();
    }
    if (gamePhase == kPhasePlay && NearItem(dx, dy)) {
        aim_ = Aim::Item;
        aimX = dx, aimY = dy;
        return FlyToward(dx, dy, 0.0f, true);
    }
    if (!PickAim(dx, dy)) {
        // Nothing on the field: sweep it, turning slowly.
        return LaterStageKeys(Up | (frame_ % 240 < 40 ? Right : 0u), 0.0f, -1000.0f);
    }
    aimX = dx, aimY = dy;
    if (stageId == 9 && aim_ == Aim::Target) {
        return SafeSpotKeys(); // the hubs are left alone
    }
    return LaterStageKeys(Attack(dx, dy), dx, dy);
}
