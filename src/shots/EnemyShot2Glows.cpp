// The bullet pool's charging glows, which end by firing, and the lock-on markers, which follow the
// ship's lock-on targets and launch its homing missiles and lock-on bombs.
#include <cmath>

#include "EnemyShot2.h"
#include "HomingTurn.h"
#include "ShotPartners.h"
#include "bosses/Boss.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"

namespace {

constexpr float kDegToRad = HomingTurn::kDegToRad;
constexpr float kHalfPi = 1.57079637f;
// Boss kind that GlowSeeker follows when no boss part is given, and the kind that gives a fan glow
// the long 176 px arm in StepGlowFan.
constexpr int32_t kBossPartWithLongArm = 10003;
constexpr int32_t kSubBoxEntryKind = 654;
// The timer value a marker holds on its first frame, before its first decrement; boss, object and
// lock-on bomb markers take their opening alpha at that value.
constexpr int32_t kMarkerStartTimer = 25;
// Caps the box count an object reports, so box indices used here stay in 0..49.
constexpr int32_t kMaxObjectBoxes = 50;

// The last task of the group (in list order) whose `kind` is `wanted`: the one that counts when
// several match.
TaskEx* LastOfKind(int32_t group, int32_t wanted) {
    // Keeps overwriting `found` until FindTaskByGroup runs out, so the answer is the last match,
    // or null when none matches.
    TaskEx* found = nullptr;
    for (int32_t n = 0;; ++n) {
        TaskEx* t = FindTaskByGroup(group, n);
        if (t == nullptr) {
            return found;
        }
        if (t->kind == wanted) {
            found = t;
        }
    }
}

// Walks the group in list order and stops at the first task whose serial matches. Null means the
// list ended with no match.
TaskEx* FirstWithSerial(int32_t group, int32_t serialWanted) {
    for (int32_t n = 0;; ++n) {
        TaskEx* t = FindTaskByGroup(group, n);
        if (t == nullptr || t->serial == serialWanted) {
            return t;
        }
    }
}

// False when there is no player task. True only for player state 45.
bool PlayerDestroyed() {
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    return player != nullptr && player->state == 45;
}

// One missile back to the lock-on, when there is one.
void Refund() {
    if (TaskEx* lockOn = FindTaskByGroup(TaskGroup::LockOn, 0)) {
        ShotPartners::Get().LockOnAddMissiles(lockOn, 1);
    }
}

// Half-open range: 0 is valid, `entries` is not.
bool EntryInRange(int32_t index, int32_t entries) {
    return index >= 0 && index < entries;
}

} // namespace

// GlowEntry shrinks by 0.125 and brightens by 4 each frame, then fires a Lance along drawAngle.
// From scale 1.0 it steps 0.875, 0.75 … 0.125 and fires on the 8th frame. GlowSeeker shrinks by
// 0.5, then fires a Seeker. GlowFade shrinks by 0.1 and is only removed, never fires.
EnemyShot2::Step EnemyShot2::StepGlow(int32_t i) {
    using namespace BulletType;
    const int32_t type = e.shotType[i];
    if (type == GlowEntry) {
        // Gone with its owner entry. An owner the pool cannot have is no owner: the glow goes on.
        const int32_t owner = e.param[i];
        bool ownerFreed = false;
        // `link` names the owner's pool group. Any other group leaves ownerFreed false, so the
        // glow lives on.
        if (e.link[i] == TaskGroup::EnemyL) {
            if (auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0))) {
                ownerFreed = EntryInRange(owner, EnemyL::kEntries) && pool->e.kind[owner] == kFreeEntryKind;
            }
        } else if (e.link[i] == TaskGroup::EnemyH) {
            if (auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
                ownerFreed = EntryInRange(owner, EnemyH::kEntries) && pool->e.kind[owner] == kFreeEntryKind;
            }
        }
        if (ownerFreed) {
            RemoveShot(i);
            return Step::Removed;
        }
        if (e.scaleX[i] > 0.2f) {
            e.scaleX[i] -= 0.125f;
            e.scaleY[i] -= 0.125f;
            e.alpha[i] += 4;
            return Step::Go;
        }
        // The lance leaves from the glow's own place and heading, and the glow's slot is freed in
        // the same frame.
        AddShot(Lance, e.worldX[i], e.worldY[i], e.drawAngle[i], 24.0f, 250, 2.68f, 0);
        PlaySe(92);
        RemoveShot(i);
        return Step::Removed;
    }
    if (type == GlowSeeker) {
        // From scale 2.0 it steps 1.5, 1.0, 0.5 and fires on the 4th frame, before following its
        // owner that frame.
        if (e.scaleX[i] > 0.5f) {
            e.scaleX[i] -= 0.5f;
            e.scaleY[i] -= 0.5f;
            e.alpha[i] += 5;
        } else {
            AddShot(Seeker, e.worldX[i], e.worldY[i], e.drawAngle[i], 8.0f, 250, 1.0f, 0);
            PlaySe(23);
            RemoveShot(i);
            return Step::Removed;
        }
        // With no such boss part, the 176 px offset below is added to last frame's position
        // instead of to the owner's.
        if (const TaskEx* owner = LastOfKind(TaskGroup::Boss, kBossPartWithLongArm)) {
            e.worldX[i] = owner->worldX;
            e.worldY[i] = owner->worldY;
        }
        // The muzzle sits 176 px out along the glow's heading.
        e.worldX[i] += 176.0f * std::cos(e.drawAngle[i]);
        e.worldY[i] += 176.0f * std::sin(e.drawAngle[i]);
        return Step::Go;
    }
    // GlowFade
    if (e.scaleX[i] > 0.5f) {
        e.scaleX[i] -= 0.1f;
        e.scaleY[i] -= 0.1f;
        e.alpha[i] = e.alpha[i] + 5 > 255 ? 255 : e.alpha[i] + 5;
    } else {
        RemoveShot(i);
        return Step::Removed;
    }
    // GlowFade keeps its owner's boss kind in `timer`.
    if (const TaskEx* owner = LastOfKind(TaskGroup::Boss, e.timer[i])) {
        e.worldX[i] = owner->worldX;
        e.worldY[i] = owner->worldY;
    }
    return Step::Go;
}

// Places the glow at the last boss part whose kind equals `link`, then `orbitRadius` out along
// drawAngle plus that part's angle. It grows by 0.2 per frame toward 3.0 while fading by 8
// (floored at 0), then bursts into three homing bullets.
EnemyShot2::Step EnemyShot2::StepGlowOrbit(int32_t i) {
    // Without its boss part the glow keeps its own place and adds no turn of an owner.
    float ownerAngle = 0.0f;
    for (int32_t n = 0;; ++n) {
        const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n);
        if (t == nullptr) {
            break;
        }
        if (t->kind == e.link[i]) {
            e.worldX[i] = t->worldX;
            e.worldY[i] = t->worldY;
            ownerAngle = t->angle;
        }
    }
    e.worldX[i] += e.orbitRadius[i] * std::cos(e.drawAngle[i] + ownerAngle);
    e.worldY[i] += e.orbitRadius[i] * std::sin(e.drawAngle[i] + ownerAngle);
    if (e.scaleX[i] < 3.0f) {
        e.scaleX[i] += 0.2f;
        e.scaleY[i] += 0.2f;
        e.alpha[i] = e.alpha[i] - 8 < 0 ? 0 : e.alpha[i] - 8;
        return Step::Go;
    }
    // r picks one of three spreads relative to the owner's angle: r=0 gives 15°, 60°, 105°; r=1
    // gives 45°, 90°, 135°; r=2 gives 75°, 120°, 165°. Each leaves at the glow's own `speed`.
    const int32_t r = GameRand() % 3;
    const float x = e.worldX[i], y = e.worldY[i], speedOut = e.speed[i];
    for (int32_t k = 0; k < 3; ++k) {
        const float a = static_cast<float>(45 + 45 * k + 30 * r - 30) * kDegToRad + ownerAngle;
        AddShot(BulletType::Homing, x, y, a, speedOut, 0, 1.25f, 0);
    }
    RemoveShot(i);
    return Step::Removed;
}

EnemyShot2::Step EnemyShot2::StepGlowFan(int32_t i) {
    // `param` holds the owner's boss kind. The glow takes that part's position and its angle as
    // heading.
    if (const TaskEx* owner = LastOfKind(TaskGroup::Boss, e.param[i])) {
        e.worldX[i] = owner->worldX;
        e.worldY[i] = owner->worldY;
        e.drawAngle[i] = owner->angle;
    }
    // The arm points about a quarter turn off the owner's heading.
    const float arm = e.param[i] == kBossPartWithLongArm ? 176.0f : 32.0f;
    e.worldX[i] += arm * std::cos(e.drawAngle[i] + 1.5754f);
    e.worldY[i] += arm * std::sin(e.drawAngle[i] + 1.5754f);
    if (e.scaleX[i] < 3.0f) {
        e.scaleX[i] += 0.2f;
        e.scaleY[i] += 0.2f;
        e.alpha[i] = e.alpha[i] - 8 < 0 ? 0 : e.alpha[i] - 8;
        return Step::Go;
    }
    // Five bullets 20° apart at speed 4, offset from the heading by 45°–125° (r=0), 55°–135° (r=1)
    // or 65°–145° (r=2).
    const int32_t r = GameRand() % 3;
    const float x = e.worldX[i], y = e.worldY[i], heading = e.drawAngle[i];
    for (int32_t k = 0; k < 5; ++k) {
        const float a = heading + static_cast<float>(55 + 20 * k + 10 * r - 10) * kDegToRad;
        AddShot(BulletType::Homing, x, y, a, 4.0f, 0, 1.5f, 0);
    }
    RemoveShot(i);
    return Step::Removed;
}

// EndPass makes Update return at once. Slots after this marker are not stepped this frame, and
// that frame's hit tests are skipped.
EnemyShot2::Step EnemyShot2::EndMarker(int32_t i) {
    RemoveShot(i);
    return Step::EndPass;
}

// Only the L, H and X markers can report PoolMissing. A missing boss or object counts as
// TargetMissing. An index outside the pool also counts as TargetMissing.
EnemyShot2::Follow EnemyShot2::FollowTarget(int32_t i, EnemyM*& object) {
    using namespace BulletType;
    const int32_t type = e.shotType[i];
    const int32_t target = e.target[i];
    EntryInfo info{};
    switch (type) {
    case MarkerL: {
        auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        if (pool == nullptr) {
            return Follow::PoolMissing;
        }
        if (!EntryInRange(target, EnemyL::kEntries)) {
            return Follow::TargetMissing;
        }
        ShotPartners::Get().EnemyLEntryInfo(pool, EntryIndex(target), info);
        e.worldX[i] = info.worldX;
        e.worldY[i] = info.worldY;
        // For an entry of kind 654, `param` picks one of its sub-boxes. An index outside
        // 0..kSubBoxes-1 keeps the entry's own position.
        const int32_t box = e.param[i];
        if (info.kind == kSubBoxEntryKind && EntryInRange(box, kSubBoxes)) {
            e.worldX[i] = pool->e.subWorldX[target][box];
            e.worldY[i] = pool->e.subWorldY[target][box];
        }
        return Follow::Found;
    }
    case MarkerH: {
        auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
        if (pool == nullptr) {
            return Follow::PoolMissing;
        }
        if (!EntryInRange(target, EnemyH::kEntries)) {
            return Follow::TargetMissing;
        }
        ShotPartners::Get().EnemyHEntryInfo(pool, EntryIndex(target), info);
        e.worldX[i] = info.worldX;
        e.worldY[i] = info.worldY;
        return Follow::Found;
    }
    case MarkerX: {
        auto* pool = static_cast<EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
        if (pool == nullptr) {
            return Follow::PoolMissing;
        }
        if (!EntryInRange(target, EnemyX::kEntries)) {
            return Follow::TargetMissing;
        }
        ShotPartners::Get().EnemyXEntryInfo(pool, EntryIndex(target), info);
        e.worldX[i] = info.worldX;
        e.worldY[i] = info.worldY;
        return Follow::Found;
    }
    case MarkerBoss: {
        // A boss marker holds the boss's serial in `target` and its hit box in `link`.
        const auto* boss = static_cast<const Boss*>(FirstWithSerial(TaskGroup::Boss, target));
        if (boss == nullptr) {
            return Follow::TargetMissing;
        }
        float x = boss->worldX, y = boss->worldY;
        // A box the boss does not have: its centre.
        if (!ShotPartners::Get().BossHitBoxWorld(boss, e.link[i], x, y)) {
            x = boss->worldX;
            y = boss->worldY;
        }
        e.worldX[i] = x;
        e.worldY[i] = y;
        return Follow::Found;
    }
    // StepMarker sends only MarkerM here among the types that fall through.
    default: { // MarkerM
        object = static_cast<EnemyM*>(FirstWithSerial(TaskGroup::EnemyM, target));
        if (object == nullptr) {
            return Follow::TargetMissing;
        }
        ShotPartners& calls = ShotPartners::Get();
        const int32_t boxes = calls.EnemyMBoxCount(object);
        const int32_t box = e.link[i];
        if (!EntryInRange(box, boxes < kMaxObjectBoxes ? boxes : kMaxObjectBoxes)) {
            // A box the object does not have: its centre.
            e.worldX[i] = object->worldX;
            e.worldY[i] = object->worldY;
        } else if (object->kind < 50) {
            calls.EnemyMBoxScreen(object, box, e.screenX[i], e.screenY[i]);
            e.posMode[i] = 44;
        } else {
            calls.EnemyMBoxWorld(object, box, e.worldX[i], e.worldY[i]);
        }
        return Follow::Found;
    }
    }
}

// Follows the target first, then handles a destroyed player, and only then counts down. A missing
// pool ends the marker with no refund. A missing target ends it with one missile refunded.
EnemyShot2::Step EnemyShot2::StepMarker(int32_t i) {
    using namespace BulletType;
    const int32_t type = e.shotType[i];
    EnemyM* object = nullptr;
    const Follow follow = FollowTarget(i, object);
    if (follow == Follow::PoolMissing) {
        return EndMarker(i);
    }
    if (follow == Follow::TargetMissing) {
        Refund();
        return EndMarker(i);
    }
    // When the ship is destroyed, the missile is refunded and the lock on the target is released.
    // A boss marker has no release call.
    if (PlayerDestroyed()) {
        ShotPartners& calls = ShotPartners::Get();
        if (type == MarkerM) {
            calls.EnemyMReleaseLock(object);
            Refund();
            return EndMarker(i);
        }
        Refund();
        const EntryIndex entry(e.target[i]);
        if (type == MarkerL) {
            calls.EnemyLReleaseLock(static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0)), entry);
        } else if (type == MarkerH) {
            calls.EnemyHReleaseLock(static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0)), entry);
        } else if (type == MarkerX) {
            calls.EnemyXReleaseLock(static_cast<EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0)), entry);
        }
        return EndMarker(i);
    }
    if (e.timer[i] == kMarkerStartTimer && (type == MarkerBoss || type == MarkerM)) {
        e.alpha[i] = 192;
    }
    // Each frame the marker spins by 0.025, shrinks by 0.03 and fades by 4. Starting at 25, it
    // sounds when timer reaches 8 and launches when it reaches -1, on its 26th frame.
    e.drawAngle[i] += 0.025f;
    e.scaleX[i] -= 0.03f;
    e.scaleY[i] -= 0.03f;
    e.alpha[i] -= 4;
    e.timer[i] -= 1;
    if (e.timer[i] == 8) {
        PlaySe(31);
    }
    if (e.timer[i] < 0) {
        LaunchMissile(i);
        return EndMarker(i);
    }
    return Step::Go;
}

// counter2 advances even if MyShot2 is absent. It runs 0..8 and wraps from 8 to 0.
void EnemyShot2::LaunchMissile(int32_t i) {
    using namespace BulletType;
    // Successive missiles fan out on one side of the ship, two per bearing.
    const int32_t n = counter2;
    counter2 = n + 1 > 8 ? 0 : n + 1;
    // With mode 39, n=0,1 gives 410°, n=2,3 gives 390°, down to 330° at n=8. Otherwise the
    // bearings are 130°, 150° … 210°. The result is turned into radians relative to viewAngle.
    const int32_t bearing = e.mode[i] == 39 ? 410 - 20 * (n / 2) : 130 + 20 * (n / 2);
    const float theta = static_cast<float>(bearing) * kDegToRad - viewAngle;
    TaskEx* shots = FindTaskByGroup(TaskGroup::MyShot2, 0);
    if (shots == nullptr) {
        return;
    }
    // Missile 20 serves MarkerL and any type not listed below. Boss and object markers also pass
    // their box in `variant`.
    int32_t missile = 20;
    int32_t variant = 0;
    switch (e.shotType[i]) {
    case MarkerBoss:
        missile = 21;
        variant = e.link[i];
        break;
    case MarkerH:
        missile = 22;
        break;
    case MarkerM:
        missile = 23;
        variant = e.link[i];
        break;
    case MarkerX:
        missile = 24;
        break;
    default:
        break;
    }
    ShotPartners::Get().MyShot2AddShot(shots, missile, cameraX + 2.0f * std::cos(theta),
                                       cameraY + 2.0f * std::sin(theta), 12.0f, e.target[i], theta, 1.0f,
                                       variant);
    PlaySe(6);
}

// Bomb markers follow nothing. They spin by 0.05, shrink by 0.04 and fade by 4 each frame, and are
// removed once timer drops below 1.
EnemyShot2::Step EnemyShot2::StepBombMarker(int32_t i) {
    if (PlayerDestroyed()) {
        return EndMarker(i);
    }
    if (e.timer[i] == kMarkerStartTimer && e.shotType[i] == BulletType::BombMarkerLockOn) {
        e.alpha[i] = 255;
    }
    e.drawAngle[i] += 0.05f;
    e.scaleX[i] -= 0.04f;
    e.scaleY[i] -= 0.04f;
    e.alpha[i] -= 4;
    e.timer[i] -= 1;
    // From a start of 25, this is the first frame. The bomb launches 24 px beside the camera with
    // speed -(speed/23.75). The task's state becomes 1 only when MyShot2 exists.
    if (e.timer[i] == 24) {
        PlaySe(31);
        if (TaskEx* shots = FindTaskByGroup(TaskGroup::MyShot2, 0)) {
            const float a = viewAngle + kHalfPi;
            ShotPartners::Get().MyShot2AddShot(shots, 30, cameraX - 24.0f * std::cos(a),
                                               cameraY - 24.0f * std::sin(a), -(e.speed[i] / 23.75f),
                                               e.target[i], kHalfPi - viewAngle, 1.0f, 1);
            state = 1;
        }
    } else if (e.timer[i] == 23) {
        PlaySe(46);
    }
    if (e.timer[i] < 1) {
        return EndMarker(i);
    }
    return Step::Go;
}
