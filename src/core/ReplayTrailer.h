#pragma once
// The description of a run kept in the last 30 key words of its replay file: what the stage
// select needs to start the same run again (stage, difficulty, loadout, seed) and what the replay
// list shows (score, difficulty, file slot).
#include <cstdint>

struct ReplayTrailer {
    static constexpr int kLoadoutWords = 20;
    // Key-word indices.
    static constexpr int kGradeTotalWord = 59970, kSlotWord = 59971, kDifficultyWord = 59972,
                         kScoreWord = 59973, kShipsWord = 59974, kMissilesWord = 59975,
                         kItemPointsWord = 59976, kLoadoutWord = 59977, kCursorWord = 59997,
                         kSeedWord = 59998, kStageWord = 59999;
    static constexpr int kFirstWord = kGradeTotalWord;
    // Bounds a file from this game never leaves; anything else is a damaged or foreign file.
    static constexpr int32_t kLastStageId = 13, kLastSlot = 20, kLastCursor = 19, kMaxShips = 99,
                             kMaxMissiles = 99999, kMaxItemPoints = 999999999;

    int32_t gradeTotal;
    int32_t slot;       // 0-13 the per-stage file of that stage id, 14-20 the rotating files 0-6
    int32_t difficulty; // 29 EASY, 2 NORMAL, 28 HARD
    int32_t score;
    int32_t shipCount;
    int32_t missileCount;
    int32_t itemPointsIn;
    int32_t loadout[kLoadoutWords];
    int32_t cursor; // the stage-select cell the run started from
    int32_t seed;
    int32_t stageId;

    static ReplayTrailer FromKeys(const uint32_t* keys);
    void ToKeys(uint32_t* keys) const;
    // True when every word is one this game can have written; a run is only started from a
    // trailer that passes.
    bool Valid() const;
};
