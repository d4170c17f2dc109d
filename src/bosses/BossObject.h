#pragma once
// The layout every boss object shares, core and parts alike (group 7). So far the members up to the
// draw scale, which the ground shadows read; each boss class derives from it.
#include "core/Task.h"

class BossObject : public TaskEx {
  public:
    BossObject() { groupId = TaskGroup::Boss; }

    uint32_t patternAngle = 0;
    int32_t wrecked = 0;
    int32_t attackPattern = 0;
    int32_t fireTimer = 0;
    int32_t fireFlag = -1;
    int32_t scoreAward = 1000;
    int32_t shade = 255;
    int32_t itemDrop = 1;
    int32_t itemValue = 1000;
    float scaleX = 0.0f, scaleY = 0.0f;
};
