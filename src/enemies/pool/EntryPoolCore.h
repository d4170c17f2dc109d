#pragma once
// How the enemy pools keep their entries, written once for all of them: the lowest free entry, the
// claim that raises usedCount, removal (at once, or marked and swept at the next update), the trim of
// usedCount, the wrap to the camera and the projection, the EntryInfo record, locks, the arrival
// step, reward scaling, the entry loop, the layered draw passes, the strict box test and the nearest
// search. Each pool picks its rules through a Policy and keeps its own hooks (kinds, colours,
// shadows, fire patterns, hit-test filters) in its own class. No pointer into a pool is kept: the
// task arena moves pools when it compacts.
//
// Every function takes the entry index as a plain number after the pool's own bounds check; the
// pools' public members take an EntryIndex and forward here.
#include <cmath>
#include <cstdint>

#include "enemies/pool/EntryFields.h"
#include "enemies/pool/EntryIndex.h"
#include "enemies/pool/EntryInfo.h"
#include "core/globals.h"

namespace EntryCore {

constexpr int32_t kPausedRunState = 59;
constexpr int32_t kNoLocksLeft = -1; // lockCount of an entry that takes no further lock

enum class Removal : uint8_t {
    Immediate,     // the entry is free at once and usedCount is trimmed
    MarkThenSweep, // marked with the pending kind; the next update frees it and trims usedCount
    TrimThenSweep, // marked, usedCount trimmed at once; the next update only frees it
};

struct Policy {
    int32_t size;
    int32_t pendingKind; // kind of an entry removed in this frame (kFreeEntryKind when freed at once)
    Removal removal;
    bool trimKeepsOne;  // usedCount 1 is never trimmed: a freed entry 0 leaves it at 1
    bool inclusiveWrap; // the update moves an entry lying exactly one world size off
    int32_t topLayer;   // the highest draw layer the pool draws
};

inline constexpr Policy kEnemyLPolicy{650, kDeadEntryKind, Removal::MarkThenSweep, true, true, 5};
inline constexpr Policy kEnemyZPolicy{500, kRemovedEntryKind, Removal::TrimThenSweep, true, true, 5};
inline constexpr Policy kEnemyHPolicy{600, kFreeEntryKind, Removal::Immediate, false, false, 1000};
inline constexpr Policy kEnemyXPolicy{3000, kFreeEntryKind, Removal::Immediate, false, false, 1000};

inline bool InRange(const Policy& p, int32_t index) {
    return index >= 0 && index < p.size;
}
inline bool InRange(const Policy& p, EntryIndex index) {
    return InRange(p, index.value);
}

// Neither free nor removed in this frame.
inline bool IsLive(const Policy& p, int32_t kind) {
    return kind != kFreeEntryKind && kind != p.pendingKind;
}

inline bool Paused() {
    return runState == kPausedRunState;
}

// The lowest free entry at or above `from`, or -1.
template <int N> int32_t FindFree(const EntryFields<N>& t, int32_t from = 0) {
    for (int32_t i = from < 0 ? 0 : from; i < N; ++i) {
        if (t.kind[i] == kFreeEntryKind) {
            return i;
        }
    }
    return -1;
}

// usedCount covers entry j.
inline void Claim(int32_t& usedCount, int32_t j) {
    if (usedCount < j + 1) {
        usedCount = j + 1;
    }
}

// After entry `index` was freed or marked: when it was the last one in use, usedCount drops to it
// and on past every free entry below (an entry still pending stops it).
template <int N> void Trim(const Policy& p, int32_t& usedCount, const EntryFields<N>& t, int32_t index) {
    if (index != usedCount - 1 || (p.trimKeepsOne && usedCount <= 1)) {
        return;
    }
    usedCount = index;
    while (usedCount > 0 && t.kind[usedCount - 1] == kFreeEntryKind) {
        --usedCount;
    }
}

// Removes an entry by the pool's rule; an index outside the pool changes nothing. The pool runs its
// own side effects (index lists, alerts) before this.
template <int N> void Remove(const Policy& p, EntryFields<N>& t, int32_t& usedCount, int32_t index) {
    if (!InRange(p, index)) {
        return;
    }
    t.ownerId[index] = -1;
    if (p.removal == Removal::Immediate) {
        t.kind[index] = kFreeEntryKind;
        Trim(p, usedCount, t, index);
        return;
    }
    t.kind[index] = p.pendingKind;
    if (p.removal == Removal::TrimThenSweep) {
        Trim(p, usedCount, t, index);
    }
}

// The start of an update: entries removed in the last frame become free.
template <int N> void Sweep(const Policy& p, EntryFields<N>& t, int32_t& usedCount) {
    if (p.removal == Removal::Immediate) {
        return;
    }
    for (int32_t i = 0; i < N; ++i) {
        if (t.kind[i] != p.pendingKind) {
            continue;
        }
        t.kind[i] = kFreeEntryKind;
        if (p.removal == Removal::MarkThenSweep) {
            Trim(p, usedCount, t, i);
        }
    }
}

// One axis of the wrap: the copy of `v` within one world size around the camera. The inclusive
// test moves a value lying exactly one size off; the strict one leaves it.
inline void WrapAxis(float& v, float camera, float size, bool inclusive) {
    const float offset = v - (camera - size * 0.5f);
    if (inclusive ? offset >= size : offset > size) {
        v -= size;
    } else if (offset < 0.0f) {
        v += size;
    }
}

// y first, then x; one step each.
inline void WrapToCamera(float& worldX, float& worldY, bool inclusive) {
    WrapAxis(worldY, cameraY, worldHeight, inclusive);
    WrapAxis(worldX, cameraX, worldWidth, inclusive);
}

struct Projected {
    float x, y; // on the screen
    float d;    // distance from the camera, after the scaling
};

// Turns the camera offset by viewAngle about the view anchor; the distance is multiplied by
// `distanceScale` first (kinds drawn higher up).
inline Projected ProjectDirect(float worldX, float worldY, float distanceScale = 1.0f) {
    const float dx = worldX - cameraX;
    const float dy = worldY - cameraY;
    float d = std::sqrt(dx * dx + dy * dy);
    if (distanceScale != 1.0f) {
        d = d * distanceScale;
    }
    const float a = std::atan2(dy, dx) + viewAngle;
    return {viewAnchorX + std::cos(a) * d, viewAnchorY + std::sin(a) * d, d};
}

// The same point reached through the view point (camera minus the turned offset), which the ship's
// steering reads back.
inline Projected ProjectThroughViewPoint(float worldX, float worldY, float& viewX, float& viewY) {
    const float dx = worldX - cameraX;
    const float dy = worldY - cameraY;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx) + viewAngle;
    viewX = cameraX - std::cos(a) * d;
    viewY = cameraY - std::sin(a) * d;
    return {(viewAnchorX + cameraX) - viewX, (viewAnchorY + cameraY) - viewY, d};
}

inline float DistanceToCamera(float worldX, float worldY) {
    const float dx = worldX - cameraX;
    const float dy = worldY - cameraY;
    return std::sqrt(dx * dx + dy * dy);
}

// Strictly inside the play field widened by `margin` on every side.
inline bool InField(float x, float y, float margin) {
    return x > fieldLeft - margin && x < fieldRight + margin && y > fieldTop - margin &&
           y < fieldBottom + margin;
}

// The ten words of one entry. A null record does nothing; an index outside the pool reads as a free
// entry, so a follower whose owner index went bad lets itself go.
template <int N> void FillInfo(const EntryFields<N>& t, EntryInfo* record, int32_t index) {
    if (record == nullptr) {
        return;
    }
    if (index < 0 || index >= N) {
        *record = EntryInfo{kFreeEntryKind, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0};
        return;
    }
    record->kind = t.kind[index];
    record->worldX = t.worldX[index];
    record->worldY = t.worldY[index];
    record->screenX = t.boxX[index];
    record->screenY = t.boxY[index];
    record->angle = t.angle[index];
    record->scale = t.scaleX[index];
    record->hitLayer = t.hitLayer[index];
    record->state = t.state[index];
    record->subState = t.subState[index];
}

// One lock taken: a count that would reach 0 or less becomes "none left".
inline void TakeLock(int32_t& lockCount) {
    lockCount -= 1;
    if (lockCount <= 0) {
        lockCount = kNoLocksLeft;
    }
}

// One lock given back: "none left" becomes 1.
inline void ReleaseLock(int32_t& lockCount) {
    lockCount = lockCount == kNoLocksLeft ? 1 : lockCount + 1;
}

// One frame of an arrival from high up: the entry shrinks by `step` to targetScale while fading in;
// 1 on the frame it becomes hittable, else -1. The descent has at least one step, so the alpha step
// never divides by zero.
template <int N> int32_t ArriveStep(EntryFields<N>& t, int32_t i, float startScale, float step) {
    int32_t n = step != 0.0f ? static_cast<int32_t>((startScale - t.targetScale[i]) / step) : 1;
    if (n < 1) {
        n = 1;
    }
    const int32_t alphaStep = 255 / n;
    if (t.scaleX[i] > t.targetScale[i]) {
        t.scaleX[i] -= step;
        t.scaleY[i] -= step;
        if (t.scaleX[i] < t.targetScale[i]) {
            t.scaleX[i] = t.targetScale[i];
            t.scaleY[i] = t.targetScale[i];
            t.alpha[i] = 255;
        }
    }
    if (t.alpha[i] < 255) {
        t.alpha[i] += alphaStep;
        if (t.alpha[i] > 255) {
            t.alpha[i] = 255;
        }
    }
    if (t.alpha[i] == 255 && t.scaleX[i] == t.targetScale[i]) {
        t.hitLayer[i] = 76;
        t.lockCount[i] = static_cast<int32_t>(t.maxHp[i]) / 32;
        t.subState[i] = 2;
        return 1;
    }
    return -1;
}

// A score or item value scaled by the difficulty: x1.2 on NORMAL, x1.5 on HARD (single precision,
// truncated toward zero); any other difficulty leaves it.
inline int32_t ScaleReward(int32_t value) {
    if (difficulty == 2) {
        return static_cast<int32_t>(static_cast<float>(value) * 1.2f);
    }
    if (difficulty == 28) {
        return static_cast<int32_t>(static_cast<float>(value) * 1.5f);
    }
    return value;
}

// Visits i = 0, 1, ... while i < usedCount, re-reading usedCount after every entry, so entries added
// above i during the pass are visited in it and a trim ends the pass early. Free entries are skipped.
template <int N, class Step> void ForEachUsed(const int32_t& usedCount, const EntryFields<N>& t, Step step) {
    for (int32_t i = 0; i < usedCount && i < N; ++i) {
        if (t.kind[i] != kFreeEntryKind) {
            step(i);
        }
    }
}

// The layered draw: pass r = 0, 1, ... visits entries 0..usedCount-1 whose drawLayer is r (`visit`
// skips the free ones itself). Each visited entry counts, free or not; the passes stop when the
// count reaches usedCount, and never run past the highest layer present or the pool's top layer.
template <int N, class Visit>
void DrawLayers(const Policy& p, int32_t usedCount, const EntryFields<N>& t, Visit visit) {
    const int32_t used = usedCount < N ? usedCount : N;
    int32_t top = -1;
    for (int32_t i = 0; i < used; ++i) {
        if (t.drawLayer[i] > top && t.drawLayer[i] <= p.topLayer) {
            top = t.drawLayer[i];
        }
    }
    int32_t counted = 0;
    for (int32_t layer = 0; layer <= top && counted < used; ++layer) {
        for (int32_t i = 0; i < used; ++i) {
            if (t.drawLayer[i] == layer) {
                ++counted;
                visit(i);
            }
        }
    }
}

// Strict overlap of the rectangle (x1, y1)-(x2, y2) with the box of centre (cx, cy) and half sizes
// (hw, hh): touching edges do not meet. Counts one compared box.
inline bool BoxOverlap(float x1, float y1, float x2, float y2, float cx, float cy, float hw, float hh) {
    hitTestCount += 1u;
    return x1 < cx + hw && cx - hw < x2 && y1 < cy + hh && cy - hh < y2;
}

// The nearest candidate: starts at 9999.0; a candidate replaces the kept one only when strictly
// nearer, so a tie keeps the lower index when candidates are offered in index order.
struct Nearest {
    float best = 9999.0f;
    int32_t index = -1;
    bool Offer(float d, int32_t i) {
        if (d < best) {
            best = d;
            index = i;
            return true;
        }
        return false;
    }
};

} // namespace EntryCore
