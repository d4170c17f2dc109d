/*
 * Thin wrappers through which the stage select reaches other tasks: each one either creates a task
 * at a given priority with CreateTask or finds the first task of a group with FindTaskByGroup.
 * They hold no state of their own. OpenConfirmBox does nothing when no YesNo task exists, and
 * ReadControlPlayerShips returns false in the same case for ControlPlayer.
 */
#include "StageSelectPartners.h"

#include <cstdio>

#include "Replay.h"
#include "StageSelect.h"
#include "YesNo.h"
#include "core/TaskArena.h"
#include "hud/TimeCount.h"
#include "player/ControlPlayer.h"
#include "player/LockOn.h"

namespace stage_select_partners {

void OpenConfirmBox(int32_t column, int32_t row) {
    if (auto* box = static_cast<YesNo*>(FindTaskByGroup(TaskGroup::YesNo, 0))) {
        box->OpenAtCell(column, row);
    }
}

void CreateConfirmBox(float priority) {
    CreateTask<YesNo>(priority);
}

void CreateIdleControlPlayer(float priority) {
    CreateTask<ControlPlayer>(priority, nullptr, ControlPlayer::kModeInactive, 0, 0);
}

void CreateGarageLockOn(float priority, const int32_t* loadout, int32_t missiles) {
    // The lock-on reads loadout entries 14, 11 and 8, so the array must hold at least fifteen
    // values. It sits at the fixed point 512,556.
    CreateTask<LockOn>(priority, loadout[14], missiles, LockOn::kGarage, 512.0f, 556.0f, loadout[11],
                       loadout[8]);
}

void CreateGarageControlPlayer(float priority, const int32_t* loadout, int32_t ships, int32_t missiles) {
    CreateTask<ControlPlayer>(priority, loadout, ControlPlayer::kModeGarage, ships, missiles);
}

bool ReadControlPlayerShips(int32_t& ships) {
    // Only the first ControlPlayer of the group is read. On success, `ships` is overwritten with
    // that controller's count.
    const auto* control = static_cast<const ControlPlayer*>(FindTaskByGroup(TaskGroup::ControlPlayer, 0));
    if (control == nullptr) {
        return false;
    }
    ships = control->ships;
    return true;
}

void OpenReplayList() {
    CreateTask<Replay>(0.5f);
}

} // namespace stage_select_partners
