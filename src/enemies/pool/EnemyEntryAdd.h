#pragma once
// The parts of entry creation the EnemyL and EnemyZ pools share: the arguments and the defaults a new
// entry starts from, and the tail that places it by the camera, reports a lockable target to the
// tallies and scales its rewards by difficulty. Each pool keeps its own search, its kinds' setups and
// its own additions to the tail (cell filing, shadows).
#include <cstdint>

#include "enemies/pool/EnemyEntryTable.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/TaskArena.h"
#include "hud/Score.h"

namespace EnemyEntryAdd {

// The arguments, then the defaults. `clearSubBoxes` is false for the pool whose entries keep the
// sub-box points their previous occupant left.
template <int N>
void Begin(EnemyEntryTable<N>& t, int32_t j, int32_t kind, float x, float y, float angle, int32_t serial,
           int32_t owner, bool clearSubBoxes) {
    t.kind[j] = kind;
    t.serial[j] = serial;
    t.worldX[j] = x;
    t.worldY[j] = y;
    t.angle[j] = angle;
    t.ownerId[j] = owner;
    t.WriteDefaults(j, clearSubBoxes);
}

// The copy nearest the camera (a value exactly one world size off stays), projected straight onto the
// screen.
template <int N> void Place(EnemyEntryTable<N>& t, int32_t j) {
    EntryCore::WrapToCamera(t.worldX[j], t.worldY[j], false);
    const EntryCore::Projected p = EntryCore::ProjectDirect(t.worldX[j], t.worldY[j]);
    t.boxX[j] = t.spriteX[j] = p.x;
    t.boxY[j] = t.spriteY[j] = p.y;
}

// A new entry that can be locked and reports its kill counts as one more target that appeared.
template <int N> void ReportTarget(const EnemyEntryTable<N>& t, int32_t j) {
    if (t.lockCount[j] > 0 && t.killReport[j] == 1) {
        if (Score* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            score->BumpTally(Score::kTallyDestroyed, 0); // tally 0: one more target appeared
        }
    }
}

template <int N> void ScaleRewards(EnemyEntryTable<N>& t, int32_t j) {
    t.scoreValue[j] = EntryCore::ScaleReward(t.scoreValue[j]);
    t.itemValue[j] = EntryCore::ScaleReward(t.itemValue[j]);
}

} // namespace EnemyEntryAdd
