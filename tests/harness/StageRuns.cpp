#include "StageRuns.h"

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "harness/GameHarness.h"

namespace stageruns {

namespace {

int64_t FixedClock() {
    return 1700000000;
}

} // namespace

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info) {
    return info.param == kEasy ? "Easy" : info.param == kHard ? "Hard" : "Normal";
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
    int64_t (*const clock)() = StageSelect::wallClock;
    StageSelect::wallClock = FixedClock;
    StageSelect* s = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
    s->stageId = stage;
    s->StartStage();
    for (int frame = 0; frame < frameLimit && before(frame); ++frame) {
        if (!h.Step()) {
            break;
        }
        digests.push_back(h.Digest());
    }
    StageSelect::wallClock = clock;
    return digests;
}

::testing::AssertionResult SameEveryFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t f = 0; f < a.size() && f < b.size(); ++f) {
        if (a[f] != b[f]) {
            return ::testing::AssertionFailure() << "the runs part at frame " << f + 1;
        }
    }
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure()
               << "one run lasts " << a.size() << " frames, the other " << b.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace stageruns
