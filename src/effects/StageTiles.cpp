#include "StageTiles.h"

#include "core/TaskArena.h"
#include "stages/StageBase.h"

bool ReadStageTile(float worldX, float worldY, int32_t& cell) {
    // Every class of group 46 is a stage.
    auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
    if (stage == nullptr) {
        return false;
    }
    cell = stage->TileAt(worldX, worldY);
    return true;
}
