// What the rest of the game does to a boss object: damage, and the box tests of the shots.
#include <cmath>

#include "Boss.h"
#include "core/SoundBank.h"
#include "core/globals.h"

namespace {

// Sound played when DamageBossUncapped refuses a hit on an immune boss; DamageBoss refuses
// silently.
constexpr int32_t kSoundRefused = 14;

// Box given by its centre and half-extents, tested against an edge rectangle. Every comparison is
// strict, so boxes that only share an edge do not overlap: with cx 10 and hw 2 the box spans 8 to
// 12, and a rectangle with left 12 misses it.
bool Overlaps(float cx, float cy, float hw, float hh, float left, float right, float top, float bottom) {
    return left < cx + hw && cx - hw < right && top < cy + hh && cy - hh < bottom;
}

} // namespace

// Kinds 10001-10005, 10007 and 10009-10020, so 10006 and 10008 are left out. This is the same set
// that IsFightEndingKind accepts when its wide flag is true.
bool IsCoreKind(int32_t kind) {
    return (kind >= 10001 && kind <= 10005) || kind == 10007 || (kind >= 10009 && kind <= 10020);
}

// An immune boss refuses the hit without a sound. Any other boss loses at most 8 hp per call, so
// damage 20 takes 8. Hp is not clamped and can fall below zero, toward the negative limits given
// by DeathThresholdOf.
int32_t DamageBoss(Boss* boss, float damage) {
    if (boss->maxHp == Boss::kImmune) {
        return Boss::kRefused;
    }
    boss->hp -= damage > 8.0f ? 8.0f : damage;
    if (IsCoreKind(boss->kind)) {
        // The whole boss flashes with its core, whatever state its parts are in.
        const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
        // Each index up to the group's count is looked up, and a null result is skipped. The hit
        // object is set again after the loop, which covers a boss that is not a core.
        for (int32_t n = 0; n < count; ++n) {
            if (TaskEx* part = FindTaskByGroup(TaskGroup::Boss, n)) {
                part->state = Boss::kHitFlash;
            }
        }
    }
    boss->state = Boss::kHitFlash;
    return Boss::kTaken;
}

// Damage is not capped, but hp stops at zero: hp 5 with damage 7 gives 0. The flash state is set
// before hp changes.
int32_t DamageBossUncapped(Boss* boss, float damage) {
    if (boss->maxHp == Boss::kImmune) {
        PlaySe(kSoundRefused);
        return Boss::kRefused;
    }
    boss->state = Boss::kHitFlash;
    boss->hp = boss->hp > damage ? boss->hp - damage : 0.0f;
    return Boss::kTaken;
}

int32_t HitTestBossBoxes(const Boss* boss, int32_t mode, float left, float right, float top, float bottom) {
    return boss->HitTestBoxes(mode, left, right, top, bottom);
}

// Modes 0 and 2 return the first overlapping box. Mode 1 returns the overlapping box nearest the
// view anchor. Only mode 2 ignores the held-back state and the hitLayer test. Any other mode still
// has to pass the earlier checks before it returns -1.
int32_t Boss::HitTestBoxes(int32_t mode, float left, float right, float top, float bottom) const {
    if (state == kEntering || state == kEntryGlow || state == kDying) {
        return -1;
    }
    if (mode != 2 && (state == kHeldBack || hitLayer != 76)) {
        return -1;
    }
    if (hitHalfW == 0.0f || hitHalfH == 0.0f) {
        return -1;
    }
    if (mode != 0 && mode != 1 && mode != 2) {
        return -1;
    }
    // The half-extents are scaled per axis; a scale of zero makes the hit size zero, and then no
    // box can overlap.
    const float hw = scaleX * hitHalfW;
    const float hh = scaleY * hitHalfH;
    int32_t best = -1;
    float bestDistance = 99999.0f;
    for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
        // Counted once for each box examined, including the box that ends the loop early.
        hitTestCount += 1u;
        if (!Overlaps(boxScreenX[i], boxScreenY[i], hw, hh, left, right, top, bottom)) {
            continue;
        }
        if (mode != 1) {
            return i;
        }
        const float dx = boxScreenX[i] - viewAnchorX;
        const float dy = boxScreenY[i] - viewAnchorY;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// There is no mode and no scaling, and unlike HitTestBoxes it does not exclude the dying state.
int32_t Boss::HitTestBoxesUnscaled(float left, float right, float top, float bottom) const {
    if (state == kHeldBack || state == kEntering || state == kEntryGlow || hitLayer != 76 ||
        hitHalfW == 0.0f || hitHalfH == 0.0f) {
        return -1;
    }
    for (int32_t i = 0; i < hitBoxCount && i < kMaxBoxes; ++i) {
        hitTestCount += 1u;
        if (Overlaps(boxScreenX[i], boxScreenY[i], hitHalfW, hitHalfH, left, right, top, bottom)) {
            return i;
        }
    }
    return -1;
}
