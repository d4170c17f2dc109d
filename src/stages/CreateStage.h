#pragma once
// Makes the stage task of a stage id for the start of a run, at the priority of its row; the
// stages not built yet get the stand-in. Null when the arena is full.
#include <cstdint>

class StageBase;

StageBase* CreateStage(int32_t stageId, int32_t mode);
