#pragma once
// The stage record tables of the save file, looked up by difficulty and stage id with both
// checked: a row outside the table is never read or written.
#include <cstdint>

struct StageRecords {
    static constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
    // The table of a difficulty code: EASY for 29, HARD for 28, NORMAL for any other code.
    static int32_t* BestOf(int32_t difficultyCode, int32_t stage);
    // Only the three known codes name a table here; any other gives null.
    static int32_t* StrictBestOf(int32_t difficultyCode, int32_t stage);
    static bool ValidStage(int32_t stage);
};
