/*
 * Runs a stage headless and compares runs frame by frame. RunDigests starts a harness on the null
 * backend with data and sets the difficulty and run-state globals. It then swaps StageSelect's
 * wall clock for a fixed one, starts the stage through a StageSelect task, and steps one frame at
 * a time, keeping each frame's digest. At the end it restores the clock. FirstDifferingFrame and
 * SameEveryFrame compare two such digest lists.
 */
#include "StageRuns.h"

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "harness/GameHarness.h"

namespace stageruns {

namespace {

// Returns the same value on every call, so every run that reads the clock at stage start draws the
// same seed.
int64_t FixedClock() {
    return 1700000000;
}

} // namespace

std::string DifficultyWord(int32_t difficultyCode) {
    return difficultyCode == kEasy ? "Easy" : difficultyCode == kHard ? "Hard" : "Normal";
}

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info) {
    return DifficultyWord(info.param);
}

std::vector<uint64_t> RunDigests(int32_t stage, int32_t difficultyCode, int frameLimit,
                                 const std::function<bool(int)>& before) {
    std::vector<uint64_t> digests;
    GameHarness h{HarnessBackend::Null, true};
    if (!h.Start()) {
        ADD_FAILURE() << "the game did not start";
        return digests;
    }
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    difficulty = difficultyCode;
    runState = kRunRunning;
    // The real clock is saved so it can be restored for later tests in the process. It is swapped
    // only after start-up succeeded.
    int64_t (*const clock)() = StageSelect::wallClock;
    StageSelect::wallClock = FixedClock;
    StageSelect* s = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
    s->stageId = stage;
    s->StartStage();
    // before(frame) is asked before each step. A Step that takes the quit message ends the loop,
    // and that frame gets no digest.
    for (int frame = 0; frame < frameLimit && before(frame); ++frame) {
        if (!h.Step()) {
            break;
        }
        digests.push_back(h.Digest());
    }
    StageSelect::wallClock = clock;
    return digests;
}

// Example: a = {1, 2, 3} and b = {1, 2} stop at f = 2 and return 3, the frame after the shorter
// run; two equal lists return 0.
size_t FirstDifferingFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    size_t f = 0;
    while (f < a.size() && f < b.size() && a[f] == b[f]) {
        ++f;
    }
    return f == a.size() && f == b.size() ? 0 : f + 1;
}

::testing::AssertionResult SameEveryFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    const size_t f = FirstDifferingFrame(a, b);
    if (f == 0) {
        return ::testing::AssertionSuccess();
    }
    // A frame past either list's length means the two lists agree as far as the shorter one goes.
    if (f > a.size() || f > b.size()) {
        return ::testing::AssertionFailure()
               << "one run lasts " << a.size() << " frames, the other " << b.size();
    }
    return ::testing::AssertionFailure() << "the runs part at frame " << f;
}

} // namespace stageruns
