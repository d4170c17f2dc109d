#pragma once
// The parts of destruction the EnemyL and EnemyZ pools share: the hit points and the hit flash, the
// wall segment's flash of the structure it stands on, the score of a destroyed entry, and the end of a
// wall segment. Each pool passes its own removal.
#include <cstdint>

#include "enemies/pool/EnemyEntryTable.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "hud/Score.h"

namespace EnemyEntryDamage {

constexpr float kGameRemoval = 98765.0f; // the game's own removal: no reward
constexpr int32_t kTallyNothing = -1;
constexpr int32_t kWallSegment = 654, kLongStructure = 650, kLongStructureLayer = 651;

// Lowers the hit points; true when they reached 0.
template <int N> bool LowerHp(EnemyEntryTable<N>& e, int32_t i, float damage) {
    e.hp[i] = e.hp[i] <= damage ? 0.0f : e.hp[i] - damage;
    return e.hp[i] == 0.0f;
}

// A hit on a wall segment flashes the long structure it stands on and that structure's first two
// layers. An owner outside the pool flashes nothing.
template <int N> void FlashWallSegmentOwners(EnemyEntryTable<N>& e, int32_t usedCount, int32_t i) {
    const int32_t owner = e.ownerId[i];
    if (owner < 0 || owner >= N) {
        return;
    }
    if (e.kind[owner] == kLongStructure) {
        e.state[owner] = 3;
    }
    int32_t flashed = 0;
    for (int32_t s = 0; s < usedCount && s < N && flashed < 2; ++s) {
        if (e.kind[s] == kLongStructureLayer && e.ownerId[s] == owner) {
            e.state[s] = 3;
            ++flashed;
        }
    }
}

// The score of a destroyed entry: a reported kill counts in the tallies at its place on the screen.
template <int N> void PayScore(const EnemyEntryTable<N>& e, int32_t i) {
    if (Score* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
        const int32_t code = e.killReport[i] == 1 ? Score::kTallyDestroyed : kTallyNothing;
        score->AddScore(static_cast<uint32_t>(e.scoreValue[i]), code, e.boxX[i], e.boxY[i]);
    }
}

// A wall segment's end: an explosion on every box, a flash, the structure it stood on falls, and the
// segment goes (`remove`). Explosions take `explosionPriority`.
template <int N, class Remove>
void DestroyWallSegment(EnemyEntryTable<N>& e, int32_t i, float explosionPriority, Remove remove) {
    PlaySe(9);
    for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
        CreateTask<Explosion>(explosionPriority, 0, e.subWorldX[i][j], e.subWorldY[i][j], e.scaleX[i] + 1.0f,
                              e.scaleY[i] + 1.0f, e.velX[i], e.velY[i]);
    }
    if (Efect4* fx = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        fx->AddEntry(15, e.worldX[i], e.worldY[i], 0.5f, 0.0f, 0);
    }
    const int32_t owner = e.ownerId[i];
    if (owner >= 0 && owner < N) {
        e.state[owner] = 63;
    }
    remove(i);
}

} // namespace EnemyEntryDamage
