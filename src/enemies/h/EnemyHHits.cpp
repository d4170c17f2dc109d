// Who is hit: the shot tests, the homing shot, the lock-on cursor, the missiles, the bullets that hurt
// enemies, the bomb, and the contact of an entry with the ship, the mother ship, the option pods and
// the large objects. All damage goes on to DestroyEntry.
#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHHooks.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/KeyGet.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/Player.h"
#include "player/mother.h"
#include "player/option.h"
#include "text/message.h"

namespace {

// kHit answers a hit and kRefused a shot that was stopped; code 10 asks for the nearest
// overlapping entry without damage, and code 7 pierces on through every overlapping entry.
constexpr float kPi = 3.1415927f;
constexpr int32_t kHit = 6, kRefused = 62;
constexpr int32_t kNearestCode = 10, kPiercingCode = 7;
// The size of the box arrays handed to the object-box hook; its count is clamped to this.
constexpr int32_t kMaxObjectBoxes = 50;

void KnockBack(float x, float y) {
    if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        // Hands the contact point to the key task's knock-back; without a KeyGet task nothing
        // happens.
        keys->KnockBack(x, y, 4.0f, 9999);
    }
}

// Large objects the small enemies pass through.
bool PassedThrough(int32_t k) {
    return k == 2 || (k >= 51 && k <= 59) || k == 100 || k == 101 || k == 102 || k == 205 || k == 6222;
}

} // namespace

// The box the shot, lock-on and missile tests use: scaled in stage 4, plain elsewhere.
bool EnemyH::StageBoxOverlap(float x1, float y1, float x2, float y2, int32_t i) const {
    // Only stage 4 scales the box; HitTestTarget and RamPlayer always scale, and TouchPlayer,
    // HitTestBullet and HitTestObjects never do.
    const bool scaled = stageId == 4;
    const float hw = scaled ? e.hitHalfW[i] * e.scaleX[i] : e.hitHalfW[i];
    const float hh = scaled ? e.hitHalfH[i] * e.scaleY[i] : e.hitHalfH[i];
    return EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], hw, hh);
}

int32_t EnemyH::HitTestShot(float x1, float y1, float x2, float y2, float damage, int32_t code) {
    EntryCore::Nearest nearest;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        // Only entries on hit layer 76 can be shot; Blow moves wrecks of kinds 17-20 to layer 77.
        if (!Live(i) || e.hitLayer[i] != 76) {
            continue;
        }
        // Kind 2131 is scaled in every stage, unlike StageBoxOverlap.
        const bool scaled = stageId == 4 || e.kind[i] == 2131;
        const float hw = scaled ? e.hitHalfW[i] * e.scaleX[i] : e.hitHalfW[i];
        const float hh = scaled ? e.hitHalfH[i] * e.scaleY[i] : e.hitHalfH[i];
        if (!EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], hw, hh)) {
            continue;
        }
        // Code 10 only records the entry's distance to the camera and goes on; the nearest index
        // comes back after the loop.
        if (code == kNearestCode) {
            nearest.Offer(EntryCore::DistanceToCamera(e.worldX[i], e.worldY[i]), i);
            continue;
        }
        if (e.kind[i] == kCapsuleKind) {
            // Shots push a capsule away from the ship.
            float a = 0.0f;
            if (const TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0)) {
                // The angle from the entry to the ship minus pi points away from the ship; the
                // capsule moves 2 px that way at once and keeps the 2 px velocity.
                a = std::atan2(ship->worldY - e.worldY[i], ship->worldX - e.worldX[i]) - kPi;
            }
            e.velX[i] = 2.0f * std::cos(a);
            e.velY[i] = 2.0f * std::sin(a);
            e.worldX[i] += e.velX[i];
            e.worldY[i] += e.velY[i];
            PlaySe(83);
            return kRefused;
        }
        // An immune entry stops the shot without losing anything.
        if (e.hp[i] == kImmuneHp) {
            return kRefused;
        }
        DestroyEntry(code, damage, EntryIndex(i));
        // An ordinary shot stops at the first entry it damages and returns its index; a piercing
        // shot keeps going and ends with -1.
        if (code != kPiercingCode) {
            return i;
        }
    }
    return code == kNearestCode ? nearest.index : -1;
}

int32_t EnemyH::HitTestLockOn(int32_t mode, float x1, float y1, float x2, float y2, float value) {
    // The loop bound is clamped so a counter above kEntries cannot index past the arrays.
    const int32_t used = counter < kEntries ? counter : kEntries;
    for (int32_t i = 0; i < used; ++i) {
        // Dying entries (state 45), entries marked -1 (boss-part wrecks in DestroyByKind) and
        // wrecks on layer 77 cannot be locked.
        if (!Live(i) || e.state[i] == 45 || e.lockCount[i] == -1 || e.hitLayer[i] == 77) {
            continue;
        }
        if (!EntryCore::InField(e.spriteX[i], e.spriteY[i], 0.0f)) {
            continue;
        }
        if (!StageBoxOverlap(x1, y1, x2, y2, i)) {
            continue;
        }
        TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
        // Mode 0 takes a lock on the first eligible entry and fires shot 17 at it with the entry's
        // index; mode 1 only answers for kind 30 and kinds 2000-4999 with shot 24; any other mode
        // finds nothing.
        if (mode == 0) {
            EntryCore::TakeLock(e.lockCount[i]);
            if (bullets != nullptr) {
                EnemyPartners::Get().AddEnemyShot(bullets, 17, e.worldX[i], e.worldY[i], value, 50.0f, i,
                                                  1.0f, 0);
            }
            return kHit;
        }
        const int32_t k = e.kind[i];
        if (mode == 1 && (k == 30 || (k >= 2000 && k <= 4999))) {
            if (bullets != nullptr) {
                EnemyPartners::Get().AddEnemyShot(bullets, 24, e.worldX[i], e.worldY[i], value, value, i,
                                                  1.0f, 0);
            }
            return kHit;
        }
    }
    return -1;
}

int32_t EnemyH::HitTestTarget(EntryIndex index, float x1, float y1, float x2, float y2, float damage) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    const int32_t i = index.value;
    if (e.hitLayer[i] == 77) {
        return -1;
    }
    if (!EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], e.hitHalfW[i] * e.scaleX[i],
                               e.hitHalfH[i] * e.scaleY[i])) {
        return -1;
    }
    // An immune entry still spends the missile: it sounds and answers a hit.
    if (e.hp[i] == kImmuneHp) {
        PlaySe(14);
        return kHit;
    }
    DestroyEntry(0, damage, index);
    return kHit;
}

int32_t EnemyH::HitTestShotOnScreen(int32_t mode, float x1, float y1, float x2, float y2, float damage) {
    // Only modes 0 and 2 test anything; mode 0 is stopped only by immune entries, mode 2 damages
    // ordinary ones.
    if (mode != 0 && mode != 2) {
        return -1;
    }
    const int32_t used = counter < kEntries ? counter : kEntries;
    for (int32_t i = 0; i < used; ++i) {
        if (e.hitLayer[i] == 77 || !EntryCore::InField(e.spriteX[i], e.spriteY[i], 100.0f)) {
            continue;
        }
        const int32_t k = e.kind[i];
        // Capsules, free slots, dying entries and any entry whose subState is not 2 are passed
        // over.
        if (k == kCapsuleKind || k == kFreeEntryKind || e.state[i] == 45 || e.subState[i] != 2) {
            continue;
        }
        if (mode == 0 && e.hp[i] != kImmuneHp) {
            continue; // the shot passes through ordinary entries
        }
        if (!StageBoxOverlap(x1, y1, x2, y2, i)) {
            continue;
        }
        if (e.hp[i] == kImmuneHp) {
            PlaySe(14);
        } else {
            DestroyEntry(0, damage, EntryIndex(i));
        }
        return kHit;
    }
    return -1;
}

// No immunity here: an immune entry loses hit points too.
int32_t EnemyH::HitTestBullet(float x1, float y1, float x2, float y2, float damage, int32_t skip1,
                              int32_t skip2) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        // skip1 and skip2 keep the bullet from hitting the entries it names.
        if (!Live(i) || e.hitLayer[i] != 76 || i == skip1 || i == skip2 ||
            IsOnScreen(EntryIndex(i), 64.0f) != 1) {
            continue;
        }
        if (EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], e.hitHalfW[i], e.hitHalfH[i])) {
            // Enemy bullets deal half their damage; no kImmuneHp check comes first.
            DestroyEntry(0, damage * 0.5f, EntryIndex(i));
            return kHit;
        }
    }
    // A miss answers 0 here, not -1.
    return 0;
}

void EnemyH::DamageInCircle(float x, float y, float radius, float damage) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        // Immune, dying, state-63 and free entries take no blast.
        if (e.hp[i] == kImmuneHp || e.state[i] == 45 || e.state[i] == 63 || !Live(i)) {
            continue;
        }
        const float dx = e.boxX[i] - x;
        const float dy = e.boxY[i] - y;
        // The truncated axis test rejects far entries before the square root; e.g. dx 3.9, dy 0
        // and radius 4 passes both (3 < 4, 3.9 < 4).
        const bool inside = std::fabs(std::trunc(dx)) < radius && std::fabs(std::trunc(dy)) < radius &&
                            std::sqrt(dx * dx + dy * dy) < radius;
        if (inside) {
            const int32_t k = e.kind[i];
            // Kinds 26 and 34 take 2 whatever the blast's damage.
            DestroyEntry(0, k == 26 || k == 34 ? 2.0f : damage, EntryIndex(i));
        }
    }
}

// The entry crashes into the ship, a mother ship or a pod; every one it touches is hurt, and the
// entry (destroyed by the first) ignores the later destructions.
int32_t EnemyH::RamPlayer(EntryIndex index) {
    // While playerHitState is 62 nothing rams.
    if (playerHitState == 62 || !EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    const int32_t i = index.value;
    // The scaled box is what the mother ships and pods test against; the ship's test builds its
    // own.
    const float l = e.boxX[i] - e.hitHalfW[i] * e.scaleX[i];
    const float r = e.boxX[i] + e.hitHalfW[i] * e.scaleX[i];
    const float t = e.boxY[i] - e.hitHalfH[i] * e.scaleY[i];
    const float b = e.boxY[i] + e.hitHalfH[i] * e.scaleY[i];
    if (auto* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0))) {
        TaskInfo s;
        GetTaskInfo(&s, ship);
        // Ship states 45, 46 and 47 cannot be rammed.
        if (s.state != 45 && s.state != 46 && s.state != 47 &&
            EntryCore::BoxOverlap(s.screenX - s.hitHalfW, s.screenY - s.hitHalfH, s.screenX + s.hitHalfW,
                                  s.screenY + s.hitHalfH, e.boxX[i], e.boxY[i], e.hitHalfW[i] * e.scaleX[i],
                                  e.hitHalfH[i] * e.scaleY[i])) {
            ship->TakeDamage(1, 128.0f);
            KnockBack(e.boxX[i], e.boxY[i]);
            DestroyEntry(0, kImmuneHp, index);
        }
    }
    // Every overlapping mother hull loses 8 while its hp is not negative and is put in state 3,
    // even after the entry was already destroyed above.
    const int32_t mothers = CountTasksOfGroup(TaskGroup::Mother);
    for (int32_t n = 0; n < mothers; ++n) {
        auto* m = static_cast<mother*>(FindTaskByGroup(TaskGroup::Mother, n));
        if (m != nullptr && m->kind == mother::kHull && m->HitTestRect(l, t, r, b) == kHit) {
            DestroyEntry(0, kImmuneHp, index);
            if (m->hp >= 0.0f) {
                m->hp -= 8.0f;
            }
            m->state = 3;
        }
    }
    const int32_t pods = CountTasksOfGroup(TaskGroup::Option);
    for (int32_t n = 0; n < pods; ++n) {
        auto* pod = static_cast<option*>(FindTaskByGroup(TaskGroup::Option, n));
        // A pod takes no damage here; only the entry is destroyed.
        if (pod != nullptr && pod->kind == option::kPod && pod->HitTestRect(128.0f, l, t, r, b) == kHit) {
            DestroyEntry(0, kImmuneHp, index);
        }
    }
    // Every path answers -1; the ram's effect is in the damage done.
    return -1;
}

int32_t EnemyH::TouchPlayer(int32_t mode, EntryIndex index, int32_t weaponSlot) {
    auto* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr || !EntryCore::InRange(kPolicy, index)) {
        return 0;
    }
    TaskInfo s;
    GetTaskInfo(&s, ship);
    // Unlike RamPlayer, state 46 can still be touched.
    if (s.state == 45 || s.state == 47 || playerHitState == 62) {
        return 0;
    }
    const int32_t i = index.value;
    // The entry's unscaled box.
    if (!EntryCore::BoxOverlap(s.screenX - s.hitHalfW, s.screenY - s.hitHalfH, s.screenX + s.hitHalfW,
                               s.screenY + s.hitHalfH, e.boxX[i], e.boxY[i], e.hitHalfW[i], e.hitHalfH[i])) {
        return 0;
    }
    // Mode 30 picks up a capsule: 0 is written to the slot's loadout word (DestroyEntry treats 99
    // as locked), and the capsule is removed.
    if (mode == 30) {
        PlaySe(19);
        // The capsule's content comes from the entry: a code outside the loadout unlocks nothing.
        if (weaponSlot >= 0 && weaponSlot < Player::kLoadoutWords) {
            ship->loadout[weaponSlot] = 0;
        }
        CreateTask<message>(0.9f, 1200, "YOU GOT A NEW WEAPON !", 2, viewAnchorX, 200.0f, 1, 1.5f, 0.0f);
        RemoveEntry(index);
        return kHit;
    }
    // Other non-zero modes only report the overlap.
    if (mode != 0) {
        return kHit;
    }
    const int32_t k = e.kind[i];
    // Kind 25 in move mode 8 deals a 99999 hit after the knock-back.
    if (k == 25 && e.moveMode[i] == 8) {
        KnockBack(e.boxX[i], e.boxY[i]);
        ship->TakeDamage(1, 99999.0f);
    } else if (k >= 17 && k <= 20) {
        // A dying creature still holds on (its caller lets it cling), but hurts no more.
        if (e.hp[i] > 0.0f) {
            // A creature in move mode -1 deals 1, otherwise 2.
            ship->TakeDamage(e.moveMode[i] == -1 ? 1 : 2, 2.0f);
        }
    } else {
        KnockBack(e.boxX[i], e.boxY[i]);
        ship->TakeDamage(1, 16.0f);
    }
    return kHit;
}

int32_t EnemyH::HitTestObjects(EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    const int32_t i = index.value;
    // The objects in list order, in one walk of the list: nothing below adds or removes a task
    // before the answer.
    Task* next = taskListHead;
    // The task list is circular: the next task is read before the body, and the walk stops when it
    // comes back round to the head; an empty list is never entered.
    for (bool more = next != nullptr; more;) {
        auto* object = static_cast<TaskEx*>(next);
        next = next->next;
        more = next != taskListHead;
        if (object->groupId != TaskGroup::EnemyM || PassedThrough(object->kind)) {
            continue;
        }
        float bx[kMaxObjectBoxes];
        float by[kMaxObjectBoxes];
        int32_t boxes = EnemyHHooks::Get().ObjectBoxes(object, bx, by, kMaxObjectBoxes);
        // The hook's count is clamped to 0..50, so a negative or too large answer cannot overrun
        // the arrays.
        boxes = boxes < 0 ? 0 : boxes > kMaxObjectBoxes ? kMaxObjectBoxes : boxes;
        for (int32_t j = 0; j < boxes; ++j) {
            const float l = bx[j] - object->hitHalfW;
            const float t = by[j] - object->hitHalfH;
            const float r = bx[j] + object->hitHalfW;
            const float b = by[j] + object->hitHalfH;
            if (!EntryCore::BoxOverlap(l, t, r, b, e.boxX[i], e.boxY[i], e.hitHalfW[i], e.hitHalfH[i])) {
                continue;
            }
            // Kinds 200 and 201 take their side mark once, from the first box touched: the first
            // half of the boxes gives 503, the rest 502, e.g. box 3 of 10 gives 503.
            if ((object->kind == 200 || object->kind == 201) &&
                EnemyHHooks::Get().ObjectSideMark(object) == -1) {
                EnemyHHooks::Get().SetObjectSideMark(object, j < boxes / 2 ? 503 : 502);
            }
            // Undoes this frame's move so the entry stays outside the object.
            e.worldX[i] -= e.velX[i];
            e.worldY[i] -= e.velY[i];
            if (e.kind[i] == 11) {
                e.auxCounter[i] += 1;
            } else if (e.kind[i] == 1501) {
                DestroyEntry(0, kImmuneHp, index);
            }
            // Objects of kinds 601-899 answer 1003, every other object 1.
            return object->kind >= 601 && object->kind <= 899 ? 1003 : 1;
        }
    }
    return -1;
}
