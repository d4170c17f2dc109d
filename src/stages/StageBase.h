#pragma once
// What every stage class (group 46; the first task of the group is the running stage) offers to
// the rest of the game. Each stage keeps its own tile grid and window, so each has its own copy.
#include <cstdint>

#include "core/Task.h"

class StageBase : public TaskEx {
  public:
    StageBase() { groupId = TaskGroup::Stage; }
    // Re-centres the tile window on the camera after the camera has jumped (a respawn).
    virtual void ResetScrollWindow() = 0;
    // The map cell under world pixel (x, y): column x / 32, row y / 32 (truncated), wrapped into
    // the map; no side effect.
    virtual int32_t TileAt(float x, float y) = 0;
};
