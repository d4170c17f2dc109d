/*
 * Starts the game headless through GameHarness and resets the task list, the records, the weapon
 * flags, the item points, the story progress, the difficulty and the run state. Each test then
 * creates exactly the StageSelect it needs through Make and finds it again with Select. Helpers
 * count sound effects by id and press or release keys on the harness.
 */
#pragma once
// The game started headless on the stand-in data with an empty task list and empty records, so a
// test builds exactly the stage-select screen it wants.
#include <gtest/gtest.h>

#include <cstring>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"

namespace selecttest {

class StageSelectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        std::memset(stageRecordsEasy, 0, sizeof stageRecordsEasy);
        std::memset(stageRecordsNormal, 0, sizeof stageRecordsNormal);
        std::memset(stageRecordsHard, 0, sizeof stageRecordsHard);
        // All three difficulties' weapon flags are set to 99 together.
        for (int n = 0; n < kWeaponFlagCount; ++n) {
            weaponFlagsEasy[n] = weaponFlagsNormal[n] = weaponFlagsHard[n] = 99;
        }
        itemPointsEasy = itemPointsNormal = itemPointsHard = 0;
        storyProgress = 0;
        difficulty = 2;
        runState = kRunRunning;
        // Clearing the audio calls here makes Played count only effects that happen after setup.
        h.Audio().ClearCalls();
    }
    StageSelect* Make(int32_t mode = StageSelect::kModeMap) { return CreateTask<StageSelect>(0.5f, mode); }
    static StageSelect* Select() {
        // Looks up the task at index 0 in the StageSelect group.
        return static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    }
    // Counts the PlayEffect calls whose id matches.
    int Played(int id) {
        int n = 0;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            n += call.id == id ? 1 : 0;
        }
        return n;
    }
    void Hold(int code, bool held) { h.SetKey(code, held); }
    void ReleaseAll() { h.Input().ReleaseAll(); }

    GameHarness h{HarnessBackend::Null, true};
};

} // namespace selecttest
