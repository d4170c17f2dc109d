// Who is hit: the shot tests, the bound homing shot, the lock-on cursor, the blast rectangle, the
// bomb's circle, the clears and the ship's contact. All damage goes on to DestroyEntry.
#include <cmath>

#include "enemies/pool/EnemyContact.h"
#include "enemies/l/EnemyL.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/Player.h"

namespace {

// kHit is the success answer of the target, lock-on and rectangle tests. kRefused means a box
// overlapped but the entry took no damage. The codes ask for the nearest entry only (10), hostile
// only (100) or friendly only (101).
constexpr int32_t kHit = 6;
constexpr int32_t kRefused = 62;
constexpr int32_t kNearestCode = 10, kHostileOnlyCode = 100, kFriendlyOnlyCode = 101;

} // namespace

// The box the main shot tests, the lock-on and the blast use: scaled in stage 4, plain elsewhere.
bool EnemyL::StageBoxOverlap(float x1, float y1, float x2, float y2, float cx, float cy, int32_t i) const {
    // Example for stage 4: hitHalfW 8 with scaleX 1.5 tests a half width of 12.
    const bool scaled = stageId == 4;
    const float hw = scaled ? e.hitHalfW[i] * e.scaleX[i] : e.hitHalfW[i];
    const float hh = scaled ? e.hitHalfH[i] * e.scaleY[i] : e.hitHalfH[i];
    return EntryCore::BoxOverlap(x1, y1, x2, y2, cx, cy, hw, hh);
}

// The first live layer-76 entry whose box overlaps takes the damage, and its index comes back.
// With code 10 nothing is damaged, and the entry nearest the camera is returned.
int32_t EnemyL::HitTestShot(float x1, float y1, float x2, float y2, float damage, int32_t code) {
    EntryCore::Nearest nearest;
    // Clamping counter to the table size keeps the loop inside the arrays.
    const int32_t used = counter < kEntries ? counter : kEntries;
    for (int32_t i = 0; i < used; ++i) {
        if (!Live(i) || e.hitLayer[i] != 76) {
            continue;
        }
        if ((code == kHostileOnlyCode && e.kind[i] < kKindFirstHostile) ||
            (code == kFriendlyOnlyCode && e.kind[i] >= kKindFirstHostile)) {
            continue;
        }
        if (!StageBoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], i)) {
            continue;
        }
        if (code == kNearestCode) {
            nearest.Offer(EntryCore::DistanceToCamera(e.worldX[i], e.worldY[i]), i);
            continue;
        }
        // Any overlapping entry ends the search, even one that refuses. Entries after it are never
        // tried.
        if (e.hp[i] == 0.0f || e.hp[i] == kImmuneHp || e.subState[i] == 62) {
            return kRefused;
        }
        DestroyEntry(EntryIndex(i), damage);
        return i;
    }
    return code == kNearestCode ? nearest.index : -1;
}

// Works like HitTestShot, but tests each sub-box at its screen position using the entry's half
// size. For code 10, distance is measured from the sub-box's world position.
int32_t EnemyL::HitTestShotSubBoxes(float x1, float y1, float x2, float y2, float damage, int32_t code,
                                    int32_t* subBoxOut) {
    EntryCore::Nearest nearest;
    const int32_t used = counter < kEntries ? counter : kEntries;
    for (int32_t i = 0; i < used; ++i) {
        if (!Live(i) || e.hitLayer[i] != 76) {
            continue;
        }
        if ((code == kHostileOnlyCode && e.kind[i] < kKindFirstHostile) ||
            (code == kFriendlyOnlyCode && e.kind[i] >= kKindFirstHostile)) {
            continue;
        }
        for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
            if (!StageBoxOverlap(x1, y1, x2, y2, e.subScreenX[i][j], e.subScreenY[i][j], i)) {
                continue;
            }
            if (code == kNearestCode) {
                const float d = EntryCore::DistanceToCamera(e.subWorldX[i][j], e.subWorldY[i][j]);
                // subBoxOut is written only when Offer accepts the candidate, and only for code
                // 10.
                if (nearest.Offer(d, i) && subBoxOut != nullptr) {
                    *subBoxOut = j;
                }
                continue;
            }
            if (e.hp[i] == 0.0f || e.hp[i] == kImmuneHp || e.subState[i] == 62) {
                return kRefused;
            }
            DestroyEntry(EntryIndex(i), damage);
            return i;
        }
    }
    return code == kNearestCode ? nearest.index : -1;
}

// Tests one given entry with its plain box and no layer check. Unlike the shot tests, zero hp does
// not refuse here.
int32_t EnemyL::HitTestEntry(EntryIndex index, float x1, float y1, float x2, float y2, float damage) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    const int32_t i = index.value;
    if (e.kind[i] == kFreeEntryKind) {
        return -1;
    }
    if (!EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], e.hitHalfW[i], e.hitHalfH[i])) {
        return -1;
    }
    if (e.hp[i] == kImmuneHp || e.subState[i] == 62) {
        return kRefused;
    }
    DestroyEntry(index, damage);
    return i;
}

int32_t EnemyL::HitTestTarget(float x1, float y1, float x2, float y2, float damage, EntryIndex index) {
    auto scaledOverlap = [&](int32_t i) {
        return EntryCore::BoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], e.hitHalfW[i] * e.scaleX[i],
                                     e.hitHalfH[i] * e.scaleY[i]);
    };
    if (stageId != 13) {
        if (!EntryCore::InRange(kPolicy, index)) {
            return -1;
        }
        const int32_t i = index.value;
        // Outside stage 13 only the given entry is tried, always with the scaled box, and wrecks
        // are skipped. Success answers kHit, not the index.
        if (!Live(i) || e.state[i] == 63 || !scaledOverlap(i)) {
            return -1;
        }
        DestroyEntry(index, damage);
        return kHit;
    }
    // The final stage: whatever the shot touches first takes it.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (IsOnScreen(EntryIndex(i), 256.0f) != 1) {
            continue;
        }
        const int32_t k = e.kind[i];
        if (k == kKindSolidListed || k == kFreeEntryKind || e.state[i] == 63) {
            continue;
        }
        bool touched = false;
        // A shot touching a sub-box of 419, 421 or 435 is used up without damage. Only 654 takes
        // it.
        if (k == 654 || k == 419 || k == 421 || k == 435) {
            for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes && !touched; ++j) {
                touched = EntryCore::BoxOverlap(x1, y1, x2, y2, e.subScreenX[i][j], e.subScreenY[i][j],
                                                e.hitHalfW[i], e.hitHalfH[i]);
            }
            if (touched && k == 654) {
                DestroyEntry(EntryIndex(i), damage);
            }
        } else if (scaledOverlap(i)) {
            touched = true;
            DestroyEntry(EntryIndex(i), damage);
        }
        if (touched) {
            // A lock held on a different entry is released; an index of -2 skips the release.
            if (index.value != -2 && index.value != i) {
                ReleaseLock(index);
            }
            return kHit;
        }
    }
    return -1;
}

int32_t EnemyL::HitTestLockOn(int32_t mode, float x1, float y1, float x2, float y2, float value) {
    const int32_t used = counter < kEntries ? counter : kEntries;
    for (int32_t i = 0; i < used; ++i) {
        // Eligible entries are live, neither broken nor wrecked, with lockCount other than -1 and
        // 0, and hostile. Mode 1 also needs kind 100 or above. Any mode other than 0 or 1 never
        // hits.
        if (!Live(i) || e.state[i] == 45 || e.state[i] == 63 || e.lockCount[i] == -1 || e.lockCount[i] == 0 ||
            e.kind[i] < kKindFirstHostile || (mode == 1 && e.kind[i] < 100)) {
            continue;
        }
        int32_t box = -1;
        if (e.kind[i] == 654) {
            for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes && box < 0; ++j) {
                if (EntryCore::BoxOverlap(x1, y1, x2, y2, e.subScreenX[i][j], e.subScreenY[i][j],
                                          e.hitHalfW[i], e.hitHalfH[i])) {
                    box = j;
                }
            }
        } else if (StageBoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], i)) {
            box = 0;
        }
        if (box < 0 || (mode != 0 && mode != 1)) {
            continue;
        }
        // For kind 654 the shot starts at the touched sub-box's world position.
        const float x = e.kind[i] == 654 ? e.subWorldX[i][box] : e.worldX[i];
        const float y = e.kind[i] == 654 ? e.subWorldY[i][box] : e.worldY[i];
        TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
        if (mode == 0) {
            // In mode 0 a capsule carrier ends the whole search with -1. Otherwise a lock is taken
            // and shot 13 is fired. Mode 1 fires shot 22 and takes no lock.
            if (e.kind[i] == kKindCapsuleCarrier) {
                return -1;
            }
            EntryCore::TakeLock(e.lockCount[i]);
            if (bullets != nullptr) {
                EnemyPartners::Get().AddEnemyShot(bullets, 13, x, y, value, 50.0f, i, 1.0f, box);
            }
            return kHit;
        }
        if (bullets != nullptr) {
            EnemyPartners::Get().AddEnemyShot(bullets, 22, x, y, 0.0f, value, i, 1.0f, box);
        }
        return kHit;
    }
    return -1;
}

int32_t EnemyL::DamageInRect(float x1, float y1, float x2, float y2, float damage) {
    bool any = false;
    // Every overlapping entry is damaged, not just the first. Entries off screen, with subState -2
    // or with zero half width are skipped.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (IsOnScreen(EntryIndex(i), 256.0f) != 1 || !Live(i) || e.state[i] == 63 || e.subState[i] == -2 ||
            e.hitHalfW[i] == 0.0f) {
            continue;
        }
        if (StageBoxOverlap(x1, y1, x2, y2, e.boxX[i], e.boxY[i], i)) {
            DestroyEntry(EntryIndex(i), damage);
            any = true;
        }
    }
    return any ? kHit : -1;
}

// The bomb reaches every hostile entry in the circle and erases beams; the named fighters are spared.
void EnemyL::DamageInCircle(float x, float y, float radius, float damage) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        const float dx = e.boxX[i] - x;
        const float dy = e.boxY[i] - y;
        // The truncated per-axis test rejects far entries before the sqrt. For example dx 3.7 with
        // radius 4 truncates to 3 and passes on to the distance test.
        const bool inside = std::fabs(std::trunc(dx)) < radius && std::fabs(std::trunc(dy)) < radius &&
                            std::sqrt(dx * dx + dy * dy) < radius;
        if (!inside) {
            continue;
        }
        const bool spared = e.subState[i] == -2 || e.state[i] == 45 || e.state[i] == 63 || !Live(i) ||
                            e.kind[i] < kKindFirstHostile;
        if (spared) {
            // A beam in the spared set is marked dead instead; a beam that is not spared takes
            // damage like any other entry.
            if (e.kind[i] == kKindBeam) {
                MarkEntryDead(EntryIndex(i));
            }
            continue;
        }
        DestroyEntry(EntryIndex(i), damage);
    }
}

void EnemyL::ClearByMode(int32_t mode) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i) || e.state[i] == 45 || e.state[i] == 63) {
            continue;
        }
        if (mode == 0 || mode == 1) {
            if (e.kind[i] >= kKindFirstHostile) {
                // kGameRemoval makes DestroyEntry pay no score and drop no item.
                DestroyEntry(EntryIndex(i), kGameRemoval);
            }
        } else if (mode == 99) {
            // The escorts withdraw, each after its own delay.
            if (e.kind[i] == kKindFirstHostile) {
                // cycle gets 0..199.
                e.state[i] = 99;
                e.cycle[i] = GameRand() % 200;
            }
        }
    }
}

// Contact with the ship hurts it by 16.
void EnemyL::TouchPlayer(EntryIndex index) {
    float ship[4];
    // No contact is tested when the ship's box is not available.
    if (!EntryCore::InRange(kPolicy, index) || !Live(index.value) || !EnemyContact::ShipBox(ship)) {
        return;
    }
    const int32_t i = index.value;
    if (EnemyContact::TouchesShip(e, i, ship)) {
        EnemyContact::HurtShip(e.boxX[i], e.boxY[i], 16.0f);
    }
}

void EnemyL::TouchPlayerSubBoxes(EntryIndex index) {
    float ship[4];
    if (!EntryCore::InRange(kPolicy, index) || !Live(index.value) || !EnemyContact::ShipBox(ship)) {
        return;
    }
    // Sub-box contact uses the same 16 damage.
    EnemyContact::TouchSubBoxes(e, index.value, ship, 16.0f);
}
