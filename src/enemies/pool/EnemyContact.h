#pragma once
// Contact between the ship and an entry of the EnemyL or EnemyZ pool, written once for both: the
// ship's box (none while it docks, respawns or blinks), the square box of an entry and its sub-boxes,
// and the hurt a touch does (damage and a knock-back away from the entry).
#include <cstdint>

#include "enemies/pool/EnemyEntryTable.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/Player.h"

namespace EnemyContact {

// The ship's box on the screen (left, top, right, bottom); false when there is no ship or it cannot
// be touched now.
inline bool ShipBox(float box[4]) {
    const TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    if (ship == nullptr) {
        return false;
    }
    TaskInfo info;
    GetTaskInfo(&info, ship);
    if (info.state == 45 || info.state == 46 || info.state == 47 || playerHitState == 62) {
        return false;
    }
    box[0] = info.screenX - info.hitHalfW;
    box[1] = info.screenY - info.hitHalfH;
    box[2] = info.screenX + info.hitHalfW;
    box[3] = info.screenY + info.hitHalfH;
    return true;
}

// The ship takes `damage` and is pushed away from (x, y).
inline void HurtShip(float x, float y, float damage) {
    if (Player* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0))) {
        ship->TakeDamage(1, damage);
    }
    if (KeyGet* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        keys->KnockBack(x, y, 4.0f, 9999);
    }
}

// The entry's square box (half size hitHalfW x scaleX on both axes) against the ship's box.
template <int N> bool TouchesShip(const EnemyEntryTable<N>& e, int32_t i, const float ship[4]) {
    const float half = e.hitHalfW[i] * e.scaleX[i]; // a square: the height is not used
    return EntryCore::BoxOverlap(ship[0], ship[1], ship[2], ship[3], e.boxX[i], e.boxY[i], half, half);
}

// Every sub-box the ship overlaps hurts it once, pushing it away from the entry's centre.
template <int N>
void TouchSubBoxes(const EnemyEntryTable<N>& e, int32_t i, const float ship[4], float damage) {
    for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
        if (EntryCore::BoxOverlap(ship[0], ship[1], ship[2], ship[3], e.subScreenX[i][j], e.subScreenY[i][j],
                                  e.hitHalfW[i], e.hitHalfH[i])) {
            HurtShip(e.boxX[i], e.boxY[i], damage);
        }
    }
}

} // namespace EnemyContact
