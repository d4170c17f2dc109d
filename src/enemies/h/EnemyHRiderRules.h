#pragma once
// Rules the small-enemy kinds that ride, follow or circle something share: the direction toward a
// point in 0..6.283, the angle wrap, the owner read by entry index (checked), the removal with a
// blast, and the boss an entry rides (by kind or by serial). The short-way turn is EnemyAim's.
#include <cmath>
#include <cstdint>

#include "enemies/pool/EnemyAim.h"
#include "enemies/h/EnemyH.h"
#include "bosses/Boss.h"
#include "core/TaskArena.h"
#include "effects/Explosion.h"

namespace EnemyHRules {

constexpr float kFullTurn = 6.283f;
constexpr float kHalfPi = 1.5707963705062866f;
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// The direction from (x, y) toward (tx, ty), 0..6.283.
inline float TargetDirection(float x, float y, float tx, float ty) {
    float t = std::atan2(ty - y, tx - x);
    if (t < 0.0f) {
        t += kFullTurn;
    }
    return t;
}

inline void WrapAngle(float& a) {
    if (a > kFullTurn) {
        a -= kFullTurn;
    } else if (a < 0.0f) {
        a += kFullTurn;
    }
}

// An owner named by entry index; an index outside the pool reads as a free entry (-1).
inline int32_t OwnerIndex(int32_t owner) {
    return owner >= 0 && owner < EnemyH::kEntries ? owner : -1;
}
inline int32_t OwnerKind(const EnemyH& pool, int32_t owner) {
    const int32_t o = OwnerIndex(owner);
    return o < 0 ? kFreeEntryKind : pool.e.kind[o];
}
inline int32_t OwnerState(const EnemyH& pool, int32_t owner) {
    const int32_t o = OwnerIndex(owner);
    return o < 0 ? 63 : pool.e.state[o];
}

// The entry is freed and an explosion of kind 0 goes off where it was.
inline void RemoveWithBlast(EnemyH& pool, int32_t i, float scale, float vx, float vy) {
    const float x = pool.e.worldX[i];
    const float y = pool.e.worldY[i];
    pool.RemoveEntry(EntryIndex(i));
    CreateTask<Explosion>(pool.priority + 0.001f, 0, x, y, scale, scale, vx, vy);
}

// The boss an entry rides: the first group-7 task of the kind (or serial). A boss task that is
// counted but cannot be found is passed over, so it never stops the other entries' turns.
inline Boss* RiddenBossByKind(int32_t kind) {
    return Boss::FindBossByKind(kind);
}
inline Boss* RiddenBossBySerial(int32_t serial) {
    return Boss::FindBossBySerial(serial);
}

// The difficulty's pick of three values: EASY, NORMAL, HARD; `other` for any other code.
inline int32_t ByDifficulty(int32_t easy, int32_t normal, int32_t hard, int32_t other) {
    return difficulty == kEasy ? easy : difficulty == kNormal ? normal : difficulty == kHard ? hard : other;
}

} // namespace EnemyHRules
