#pragma once
// The stage select's calls on tasks whose classes are not in the game yet. Each says once on stderr
// that it did nothing and answers the "nothing happened" result; a class that lands is wired here.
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
