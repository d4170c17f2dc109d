/*
 * Places a stage's enemies and its boss. The constructor fixes which stage it serves from the
 * global stageId; Update does nothing while runState is paused or fatal, places the stage's
 * enemies on scene frame 1, and calls SpawnBoss whenever gamePhase holds the boss request.
 */
#include "ControlEnemy.h"

#include "ControlEnemyPartners.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

constexpr int32_t kPaused = 59, kFatal = 999999;

} // namespace

ControlEnemy::ControlEnemy() {
    groupId = TaskGroup::ControlEnemy;
    state = 2;
    counter = 0;
    counter2 = 0;
    // Captured once, so a later change to the global stageId does not redirect this placer.
    capturedStageId = stageId;
}

void ControlEnemy::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("capturedStageId", capturedStageId);
}

void ControlEnemy::Update() {
    if (runState == kPaused || runState == kFatal) {
        return;
    }
    if (sceneFrame == 1) {
        PlaceStageEnemies();
        switch (capturedStageId) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            // Stages 11, 12 and every unlisted stage fall through, so the boss request is checked
            // on frame 1 as well.
            return; // these stages never ask for the boss on their first frame
        default:
            break;
        }
    }
    if (gamePhase == kPhaseBossRequested) {
        SpawnBoss();
    }
}

void ControlEnemy::PlaceStageEnemies() {
    switch (capturedStageId) {
    case 0:
        PlaceStage0();
        break;
    case 1:
        PlaceStage1();
        break;
    case 2:
        PlaceStage2();
        break;
    case 3:
        PlaceStage3();
        break;
    case 6:
        PlaceStage6();
        break;
    case 7:
        PlaceStage7();
        break;
    case 8:
        PlaceStage8();
        break;
    case 9:
        PlaceStage9();
        break;
    case 10:
        PlaceStage10();
        break;
    case 11:
        PlaceStage11();
        break;
    case 12:
        PlaceStage12();
        break;
    default:
        break; // 4 (its escorts come with the boss), 5 and 13 (it places its own) place nothing
    }
}
