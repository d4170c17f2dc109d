#pragma once
// The stage select's calls on the tasks of other screens and of the run (the confirmation box, the
// player controller, the lock-on, the replay list), kept in one place so its tests can replace them.
#include <cstdint>

namespace stage_select_partners {

// Opens the confirmation box at a map cell (the box's answer arrives in yesNoResult).
void OpenConfirmBox(int32_t column, int32_t row);
// A hidden confirmation box beside a rebuilt screen.
void CreateConfirmBox(float priority);
// The player controller in its inactive mode, as the screen keeps it.
void CreateIdleControlPlayer(float priority);
// The garage's lock-on and player controller.
void CreateGarageLockOn(float priority, const int32_t* loadout, int32_t missiles);
void CreateGarageControlPlayer(float priority, const int32_t* loadout, int32_t ships, int32_t missiles);
// The run's ship count as the player controller keeps it; false (and `ships` untouched) without one.
bool ReadControlPlayerShips(int32_t& ships);
// What follows the end of a replay playback, made on an emptied task list.
void OpenReplayList();

} // namespace stage_select_partners
