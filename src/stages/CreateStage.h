#pragma once
// Makes the stage task of a stage id for the start of a run, at the priority of its row; an id with
// no stage (5, or one outside 0-13) gets the EmptyStage. Null when the arena is full.
#include <cstdint>

class StageBase;

StageBase* CreateStage(int32_t stageId, int32_t mode);
