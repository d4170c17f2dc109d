/*
 * Both lookups share the stage check and return a pointer to column 0 of the chosen row, or null;
 * BestOf maps any unknown difficulty code to NORMAL first.
 */
#include "StageRecords.h"

#include "core/globals.h"

bool StageRecords::ValidStage(int32_t stage) {
    return stage >= 0 && stage < kStageRecordRows;
}

// Example: code 7 becomes 2 (NORMAL), so here only a stage outside the table gives null.
int32_t* StageRecords::BestOf(int32_t difficultyCode, int32_t stage) {
    if (difficultyCode != kEasy && difficultyCode != kHard) {
        difficultyCode = kNormal;
    }
    return StrictBestOf(difficultyCode, stage);
}

int32_t* StageRecords::StrictBestOf(int32_t difficultyCode, int32_t stage) {
    if (!ValidStage(stage)) {
        return nullptr;
    }
    switch (difficultyCode) {
    case kEasy:
        return &stageRecordsEasy[stage][0];
    case kNormal:
        return &stageRecordsNormal[stage][0];
    case kHard:
        return &stageRecordsHard[stage][0];
    default:
        return nullptr;
    }
}
