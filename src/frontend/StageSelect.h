#pragma once
// The stage-select screen (group 51). It stays in the task list during a run: the score task
// hands the run's ITEM points back to it and writes the record of the stage it holds.
//
// So far: the input latches, the run's values, the start of a run (live or a replay) and reading
// a replay's trailer.
#include <cstdint>

#include "core/Task.h"

class StageSelect : public TaskEx {
  public:
    static constexpr int kLoadoutWords = 20;
    static constexpr int32_t kStateIdle = 8;
    static constexpr int32_t kFirstMenuCell = 20; // cells from here on start no run

    StageSelect();
    void Update() override;

    // Builds the run: every other task goes, the random sequence is seeded (from the clock, or
    // from the replay file in playback), and the run's tasks are made.
    void StartStage();
    // As StartStage with a seed given rather than taken from the clock (the replay tool records
    // runs this way). In playback the file's seed wins as always.
    void StartStageSeeded(int32_t seed);
    // Reads the trailer of the replay file of replaySlot into the run's values; 0 after the
    // message box on a missing or malformed file (runState is then 999999), else 1.
    int32_t LoadReplayRun();

    int32_t buttonLatch;            // 1 while a confirm button is held, so that one press acts once
    int32_t directionLatch;         // 1 while a direction is held
    int32_t itemPoints;             // the difficulty's ITEM points, carried into a run and back
    int32_t stageId;                // the stage of the run: the record row the score task writes
    int32_t loadout[kLoadoutWords]; // by equipment code, as the player ship reads it
    int32_t ships;
    int32_t missiles;
    int32_t cursor; // the stage-select cell of the run

  private:
    void BuildRun(bool seeded, int32_t seed);
    void CreateStageTasks(int32_t s);
};
