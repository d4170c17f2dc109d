#include "CreateStage.h"

#include "Stage0.h"
#include "Stage1.h"
#include "StageStandIn.h"
#include "core/TaskArena.h"

StageBase* CreateStage(int32_t stageId, int32_t mode) {
    switch (stageId) {
    case 0:
        return CreateTask<Stage0>(StageParamsFor(0)->priority, mode);
    case 1:
        return CreateTask<Stage1>(StageParamsFor(1)->priority, mode);
    default:
        // Stages 9 and 13 sit elsewhere in the list.
        return CreateTask<StageStandIn>(stageId == 9 ? 0.31f : (stageId == 13 ? 0.21f : 0.2f), stageId);
    }
}
