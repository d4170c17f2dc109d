#pragma once
// The map cell under a world point, read from the running stage (the first task of group 46).
#include <cstdint>

// True and the cell in `cell` when a stage task exists.
bool ReadStageTile(float worldX, float worldY, int32_t& cell);
