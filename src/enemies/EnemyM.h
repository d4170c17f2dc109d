#pragma once
// A large enemy or mission target: one task each (group 1). So far the members that the ground
// shadows and the radar read, in their place at the start of the class; the kinds, update and
// drawing come with the enemy objects.
#include "core/Task.h"

class EnemyM : public TaskEx {
  public:
    EnemyM() {
        groupId = TaskGroup::EnemyM;
        frame = 0;
    }

    int32_t attackPattern = 0;
    int32_t fireTimer = 0;
    int32_t fireFlag = -1;
    int32_t scoreAward = 100;
    int32_t itemDrop = 1;
    int32_t itemValue = 10000;
    float scaleX = 0.0f, scaleY = 0.0f;
};
