/*
 * Maps a stage id to its stage class and builds it as a task through CreateTask, at the priority
 * in that stage's StageParamsFor row, passing the mode to the constructor. Ids without a case, 5
 * and anything outside 0 to 13, get an EmptyStage at a fixed priority of 0.2.
 */
#include "CreateStage.h"

#include "Stage0.h"
#include "Stage1.h"
#include "Stage10.h"
#include "Stage11.h"
#include "Stage12.h"
#include "Stage13.h"
#include "Stage2.h"
#include "Stage3.h"
#include "Stage4.h"
#include "Stage6.h"
#include "Stage7.h"
#include "Stage8.h"
#include "Stage9.h"
#include "EmptyStage.h"
#include "core/TaskArena.h"

StageBase* CreateStage(int32_t stageId, int32_t mode) {
    switch (stageId) {
    case 0:
        return CreateTask<Stage0>(StageParamsFor(0)->priority, mode);
    case 1:
        return CreateTask<Stage1>(StageParamsFor(1)->priority, mode);
    case 2:
        return CreateTask<Stage2>(StageParamsFor(2)->priority, mode);
    case 3:
        return CreateTask<Stage3>(StageParamsFor(3)->priority, mode);
    case 4:
        return CreateTask<Stage4>(StageParamsFor(4)->priority, mode);
    case 6:
        return CreateTask<Stage6>(StageParamsFor(6)->priority, mode);
    case 7:
        return CreateTask<Stage7>(StageParamsFor(7)->priority, mode);
    case 8:
        return CreateTask<Stage8>(StageParamsFor(8)->priority, mode);
    case 9:
        return CreateTask<Stage9>(StageParamsFor(9)->priority, mode);
    case 10:
        return CreateTask<Stage10>(StageParamsFor(10)->priority, mode);
    case 11:
        return CreateTask<Stage11>(StageParamsFor(11)->priority, mode);
    case 12:
        return CreateTask<Stage12>(StageParamsFor(12)->priority, mode);
    case 13:
        return CreateTask<Stage13>(StageParamsFor(13)->priority, mode);
    default:
        // EmptyStage receives the stage id in place of the mode, so the mode is dropped for these
        // ids.
        return CreateTask<EmptyStage>(0.2f, stageId);
    }
}
