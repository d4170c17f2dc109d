// What other tasks do to a large enemy: damage, the box tests (ship, bullets, shots, lock-on, bosses)
// and the small queries and commands.
#include <cmath>

#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "enemies/z/EnemyZ.h"
#include "bosses/Boss.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

// Answers other tasks about a large enemy. Damage lowers hp and sets the hit flash. The hit tests
// check its placed boxes (boxScreenX/Y with hitHalfW/H) against the ship, bullets, shots and
// bosses. The small queries read or set single fields. Every box test skips boxes left at
// kUnplaced and caps hitBoxCount at kMaxBoxes. Lock-on works as a budget: HitTestBoxes spends
// lockCount in modes 0 and 7, and ReleaseLock gives one back. CheckBossOverlap sets maxHp to
// kOverBoss, which later Damage calls answer with kOverlapsBoss.
constexpr float kRemoval = 98765.0f;
constexpr float kFieldClear = 98789.0f;
// kWreck is the state a burnt-out rotating carrier keeps. kHitFlash is written into state, and
// into pool entries, to mark a hit.
constexpr int32_t kWreck = 63, kHitFlash = 3;
constexpr int32_t kContact = 6;
// A box whose screen x and y both hold this value has not been placed and takes part in no test.
// GetParam also returns it for a box index out of range.
constexpr float kUnplaced = 99999.0f;
constexpr int kSerialCap = 256;

// Kinds 200 and 201, the rotating carrier and its top, get their own rules in Damage and
// HitTestBoxes.
bool RotatingTarget(int32_t kind) {
    return kind == 200 || kind == 201;
}

// Flash the pool entries owned by `owner` (and the entry `owner` itself when asked).
template <class Pool> void FlashOwnedEntries(Pool* pool, int32_t owner, bool self) {
    if (pool == nullptr) {
        return;
    }
    // Only the used part of the pool is scanned, never past kEntries. The owner's own entry
    // flashes only when it is a valid index.
    const int32_t used = pool->usedCount() < Pool::kEntries ? pool->usedCount() : Pool::kEntries;
    if (self && owner >= 0 && owner < Pool::kEntries) {
        pool->e.state[owner] = kHitFlash;
    }
    for (int32_t j = 0; j < used; ++j) {
        if (pool->e.ownerId[j] == owner) {
            pool->e.state[j] = kHitFlash;
        }
    }
}

} // namespace

// Returns kTaken when the hit is accepted, even when no hp is lost. Returns kRefused for immune
// objects, and kOverlapsBoss once CheckBossOverlap has marked the object. A rotating target hit by
// kRemoval loses its drop and then takes the damage as usual.
int32_t EnemyM::Damage(int32_t shotCode, float damage) {
    if (RotatingTarget(kind)) {
        if (damage == kRemoval) {
            itemDrop = -1;
        } else if (damage == kFieldClear || state == kWreck) {
            return kTaken;
        }
    }
    if (damage == kRemoval) {
        // Kinds 206..208 return here, before the immune check, so removal reaches them even when
        // maxHp is kImmune.
        if (kind == 206 || kind == 207 || kind == 208) {
            subMode = 1;
            maxHp = 255.0f;
            hp = -9999.0f;
            return kTaken;
        }
        // Move mode 62 refuses only removal. Any other damage value goes on to the normal path.
        if (moveMode == 62) {
            return kRefused;
        }
    }
    if (maxHp == kImmune) {
        return kRefused;
    }
    if (maxHp == kOverBoss) {
        return kOverlapsBoss;
    }
    // Kind 56 takes a fifth from shot code 7 (10 becomes 2). Kind 0 takes a flat 2 from shot code
    // 24, whatever the value.
    if (kind == 56 && shotCode == 7) {
        damage /= 5.0f;
    } else if (kind == 0 && shotCode == 24) {
        damage = 2.0f;
    }
    hp -= damage;
    // Kinds 600..900 flash only for kind 650. The entries owned through linkId flash too: in
    // EnemyZ on stage 13, and in EnemyL elsewhere, where the linked entry itself flashes as well.
    if (kind >= 600 && kind <= 900) {
        if (kind == 650) {
            if (stageId == 13) {
                FlashOwnedEntries(static_cast<EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0)), linkId, false);
            } else {
                FlashOwnedEntries(static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0)), linkId, true);
            }
            state = kHitFlash;
        }
    } else {
        state = kHitFlash;
    }
    // Kinds 0 and 1 also flash the first EnemyM whose linkId is their serial.
    if (kind == 0 || kind == 1) {
        const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
        for (int32_t k = 0; k < n; ++k) {
            auto* child = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
            if (child != nullptr && child->linkId == serial) {
                child->state = kHitFlash;
                break;
            }
        }
    }
    return kTaken;
}

// Comparisons are strict, so shared edges do not count. For example, a box at x 100 with hitHalfW
// 20 spans 80..120, and a rectangle starting at left 120 misses it.
bool EnemyM::BoxOverlaps(int32_t i, float left, float right, float top, float bottom) const {
    if (boxScreenX[i] == kUnplaced && boxScreenY[i] == kUnplaced) {
        return false;
    }
    const float bl = boxScreenX[i] - hitHalfW, br = boxScreenX[i] + hitHalfW;
    const float bt = boxScreenY[i] - hitHalfH, bb = boxScreenY[i] + hitHalfH;
    return bl < right && left < br && bt < bottom && top < bb;
}

// Returns kContact (6) on the first box touching a player, else 0. States 41..43 make the object
// harmless, as the pursuer is while arriving and leaving. Player state 45, and states 46 or 47
// unless cleared below, end the whole test with 0 before later players are checked.
int32_t EnemyM::HitTestPlayer() {
    if (state == 41 || state == 42 || state == 43) {
        return 0;
    }
    float damage = 16.0f;
    bool endsOn46 = true, endsOn47 = true;
    if (kind == 100) {
        damage = 64.0f;
    } else if (kind == 102) {
        damage = 99999.0f;
        endsOn46 = endsOn47 = false;
    } else if (kind == 200 || (kind >= 600 && kind <= 900)) {
        damage = 0.0f;
        endsOn47 = false;
    } else if (kind == 6222) {
        damage = 0.0f;
        endsOn46 = endsOn47 = false;
    }
    // Kinds strictly between 600 and 900 test against the player box doubled in size.
    const bool wide = kind > 600 && kind < 900;
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    const int32_t players = CountTasksOfGroup(TaskGroup::Player);
    for (int32_t n = 0; n < players; ++n) {
        TaskEx* player = FindTaskByGroup(TaskGroup::Player, n);
        if (player == nullptr) {
            continue;
        }
        TaskInfo p;
        GetTaskInfo(&p, player);
        if (p.state == 45 || (p.state == 46 && endsOn46) || (p.state == 47 && endsOn47)) {
            return 0;
        }
        const float hw = wide ? 2.0f * p.hitHalfW : p.hitHalfW;
        const float hh = wide ? 2.0f * p.hitHalfH : p.hitHalfH;
        for (int32_t i = 0; i < boxes; ++i) {
            if (!BoxOverlaps(i, p.screenX - hw, p.screenX + hw, p.screenY - hh, p.screenY + hh)) {
                continue;
            }
            EnemyMPartners& calls = EnemyMPartners::Get();
            // Kind 205 never knocks back. With fireFlag -1 the touch only sets subMode 6, with
            // fireFlag 1 it deals 99999, and with any other flag it does nothing. Each case still
            // reports contact.
            if (kind == 205) {
                if (fireFlag == -1) {
                    subMode = 6;
                } else if (fireFlag == 1) {
                    calls.TakeDamage(player, 1, 99999.0f);
                }
                return kContact;
            }
            calls.TakeDamage(player, 1, damage);
            // The defaults are limit 4 and flag 9999. Kinds 601..699 use limit 1, kinds 701..899
            // use limit 1 with flag 1, and kind 6222 uses limit 2. Kind 700 falls in neither range
            // and keeps the defaults.
            float limit = 4.0f;
            int32_t flag = 9999;
            if (kind > 600 && kind < 700) {
                limit = 1.0f;
            } else if (kind > 700 && kind < 900) {
                limit = 1.0f;
                flag = 1;
            } else if (kind == 6222) {
                limit = 2.0f;
            }
            calls.KnockBack(boxScreenX[i], boxScreenY[i], limit, flag);
            return kContact;
        }
    }
    return 0;
}

int32_t EnemyM::HitTestBullet(float left, float top, float right, float bottom) {
    // Only kind 206 can be struck by these bullets.
    if (kind != 206) {
        return 0;
    }
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    for (int32_t i = 0; i < boxes; ++i) {
        if (BoxOverlaps(i, left, right, top, bottom)) {
            return kContact;
        }
    }
    return 0;
}

// Returns the index of an overlapping box, or -1. Every call counts in hitTestCount, refused ones
// included. Modes 0 and 7 are lock-on and need a lock left. Mode 7 collects all overlaps and picks
// one at random. Every other mode returns the first overlap.
int32_t EnemyM::HitTestBoxes(int32_t mode, float left, float right, float top, float bottom) {
    hitTestCount += 1u;
    if (kind == 2 || kind == 100 || kind == 101 || kind == 102 || kind == 205) {
        return -1;
    }
    const bool lockOn = mode == 0 || mode == 7;
    if (lockOn && (kind == kWatcher || lockCount < 1)) {
        return -1;
    }
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    int32_t found[kMaxBoxes];
    int32_t count = 0;
    for (int32_t i = 0; i < boxes; ++i) {
        if (!BoxOverlaps(i, left, right, top, bottom)) {
            continue;
        }
        // The first hit fixes a rotating target's turn request: a box in the lower half of the
        // indices gives 503, the rest give 502. The carrier's single box 0 gives 502, since 1 / 2
        // is 0.
        if (RotatingTarget(kind) && subMode == -1) {
            subMode = i < hitBoxCount / 2 ? 503 : 502;
        }
        if (mode != 7) {
            if (mode == 0) {
                lockCount -= 1;
            }
            return i;
        }
        found[count++] = i;
    }
    if (count == 0) {
        return -1;
    }
    // Mode 7 spends one lock on the pick. For example, overlaps {1, 4, 5} with a roll of 7 give 7
    // % 3 = 1, which is box 4.
    lockCount -= 1;
    const int32_t r = GameRand();
    return found[r % count];
}

// Marks the object when any placed box meets a boss. A boss in state 45 stops the whole check at
// once.
void EnemyM::CheckBossOverlap() {
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* boss = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (boss == nullptr) {
            continue;
        }
        if (boss->state == 45) {
            return;
        }
        for (int32_t i = 0; i < boxes; ++i) {
            if (boxScreenX[i] == kUnplaced && boxScreenY[i] == kUnplaced) {
                continue;
            }
            if (boss->HitTestBoxesUnscaled(boxScreenX[i] - hitHalfW, boxScreenX[i] + hitHalfW,
                                           boxScreenY[i] - hitHalfH, boxScreenY[i] + hitHalfH) != -1) {
                maxHp = kOverBoss;
                return;
            }
        }
    }
}

// Code 1 reads a box's world y. Codes 2 and 3 give the scales that the rotating top copies. Any
// other code gives 0.
float EnemyM::GetParam(int32_t code, int32_t index) const {
    switch (code) {
    case 1:
        return index >= 0 && index < kMaxBoxes ? boxWorldY[index] : kUnplaced;
    case 2:
        return scaleX;
    case 3:
        return scaleY;
    default:
        return 0.0f;
    }
}

// Code 1 requests mode 502, which a rotating carrier reads as one left-turn step. The result is
// always 0.
int32_t EnemyM::SetMode(int32_t code) {
    if (code == 1) {
        moveMode = 502;
    }
    return 0;
}

// Tests only the right, top and bottom edges against the widened field. With no left bound, an
// object far to the left still answers 1.
int32_t EnemyM::IsOnScreen(float margin) const {
    return drawX < fieldRight + margin && fieldTop - margin < drawY && drawY < fieldBottom + margin ? 1 : -1;
}

bool EnemyM::OnScreenWithin(float m) const {
    return fieldLeft - m < drawX && drawX < fieldRight + m && fieldTop - m < drawY && drawY < fieldBottom + m;
}

// Gives back a lock spent by HitTestBoxes. Wrecks get none back.
void EnemyM::ReleaseLock() {
    if (state != kWreck) {
        lockCount += 1;
    }
}

// Returns the serial of a random EnemyM of the wanted kind, or -1 when there is none. With a
// single match GameRand is not called, so no roll is used up.
int32_t EnemyM::FindSerialByKind(int32_t wanted) {
    int32_t serials[kSerialCap];
    int32_t found = 0;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (object == nullptr || object->kind != wanted) {
            continue;
        }
        // Past the cap the last place takes each further match.
        serials[found < kSerialCap ? found : kSerialCap - 1] = object->serial;
        if (found < kSerialCap) {
            ++found;
        }
    }
    if (found == 0) {
        return -1;
    }
    if (found == 1) {
        return serials[0];
    }
    const int32_t r = GameRand();
    return serials[r % found];
}
