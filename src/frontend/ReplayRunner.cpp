#include "ReplayRunner.h"

#include <vector>

#include "StageSelect.h"
#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/TaskArena.h"
#include "core/WinMain.h"
#include "core/globals.h"
#include "hud/Score.h"

namespace {

constexpr int32_t kStickId = 1;

KeyGet* Recorder() {
    return static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
}

// The seed a recording starts from, handed to the stage select as its clock reading.
int32_t recordSeed = 0;
int64_t RecordSeed() {
    return recordSeed;
}

StageSelect* MakeStageSelect(int32_t stage) {
    StageSelect* select = CreateTask<StageSelect>(0.5f);
    if (select != nullptr) {
        select->stageId = stage;
        select->ships = 3;
        select->missiles = 100;
        select->itemPoints = 0;
        select->counter = 0;
        select->buttonLatch = 0;
        select->directionLatch = 0;
    }
    return select;
}

// The run is built as a player's confirm builds it: the stage select sees the screen black in its
// next update and starts the stage there, so the run's tasks are drawn once before their first
// update, in the tool as in the game.
void ConfirmRun(StageSelect* select) {
    select->state = StageSelect::kStateConfirmed;
    if (FadeInOut* fade = CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingOut)) {
        fade->state = FadeInOut::kBlack;
    }
}

} // namespace

ReplayRunner::~ReplayRunner() {
    if (savedClock_ != nullptr) {
        StageSelect::wallClock = savedClock_;
    }
    Finish();
    ReplayFile::SetPlaybackFile("");
}

bool ReplayRunner::Start() {
    platform_.Install();
    int exitCode = 0;
    started_ = true;
    running_ = StartUp(exitCode);
    if (!running_) {
        return false;
    }
    // The opening scene is not wanted: the run is built on an empty list.
    while (taskListHead != nullptr) {
        DeleteTask(taskListHead);
    }
    CompactTaskArena();
    return true;
}

void ReplayRunner::BeginRecord(int32_t stage, int32_t difficulty_, int32_t seed) {
    titlePhase = -1;
    replayPlayback = -1;
    difficulty = difficulty_;
    if (StageSelect* select = MakeStageSelect(stage)) {
        recordSeed = seed;
        savedClock_ = StageSelect::wallClock;
        StageSelect::wallClock = RecordSeed;
        ConfirmRun(select);
    }
}

bool ReplayRunner::BeginPlay(const std::string& file, std::string& error) {
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues);
    std::vector<float> ys(ReplayFile::kValues);
    switch (ReplayFile::Read(file, keys.data(), xs.data(), ys.data())) {
    case ReplayFile::ReadResult::Missing:
        error = "cannot read " + file;
        return false;
    case ReplayFile::ReadResult::Malformed:
        error = file + " is not a replay file (length, trailer or analog values)";
        return false;
    case ReplayFile::ReadResult::Ok:
        break;
    }
    ReplayFile::SetPlaybackFile(file);
    runStageId = ReplayTrailer::FromKeys(keys.data()).stageId; // as the replay list hands it over
    titlePhase = -1;
    replayPlayback = 1;
    replaySlot = 0;
    if (StageSelect* select = MakeStageSelect(0)) {
        ConfirmRun(select);
    }
    return true;
}

void ReplayRunner::SetInput(uint32_t bits, bool stick, int32_t axisX, int32_t axisY) {
    platform::HeadlessInput& in = platform_.input;
    in.ReleaseAll();
    in.SetKey(platform::kc::Up, (bits & KeyBit::Up) != 0);
    in.SetKey(platform::kc::Down, (bits & KeyBit::Down) != 0);
    in.SetKey(platform::kc::Right, (bits & KeyBit::Right) != 0);
    in.SetKey(platform::kc::Left, (bits & KeyBit::Left) != 0);
    for (int k = 0; k < 10; ++k) {
        if ((bits & (1u << (4 + k))) != 0 && inputDevices != nullptr) {
            in.SetKey(static_cast<int>(inputDevices->keyMap[k]), true);
        }
    }
    if (stick && !stickPlugged_) {
        stickPlugged_ = in.PlugController(kStickId);
    }
    if (stickPlugged_) {
        in.SetControllerAxes(kStickId, stick ? axisX : 0, stick ? axisY : 0);
    }
}

bool ReplayRunner::Step() {
    if (!running_) {
        return false;
    }
    const bool playing = replayPlayback == 1;
    platform_.Tick();
    running_ = PumpMessageLoop();
    if (savedClock_ != nullptr) {
        StageSelect::wallClock = savedClock_; // the run has taken its seed
        savedClock_ = nullptr;
    }
    if (!running_ || runState == 999999 || runState == 9999999) {
        return false;
    }
    return !playing || Recorder() != nullptr;
}

bool ReplayRunner::SaveRecording(const std::string& path) {
    KeyGet* k = Recorder();
    if (k == nullptr || k->mode != KeyGet::kModeRecord) {
        return false;
    }
    // The frame index the run has now, as at the end of a stage.
    k->frameIndex =
        sceneFrame > KeyGet::kLastFrameIndex ? KeyGet::kLastFrameIndex : (sceneFrame < 0 ? 0 : sceneFrame);
    // The run is cut here as a quit from the pause menu cuts it: its score task is still running and
    // hands nothing over, so the trailer takes the score and the stage's best as they stand after
    // the last recorded frame.
    if (const auto* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
        k->runScore = static_cast<int32_t>(score->score);
        k->bestScore = static_cast<int32_t>(score->BestOfAllDifficulties());
    }
    const int32_t slot = stageId >= 0 && stageId < ReplayFile::kFirstRotatingSlot ? stageId : 0;
    k->SealRecording(slot);
    return ReplayFile::Write(path, k->keyLog, k->xLog, k->yLog);
}

int ReplayRunner::Finish() {
    if (!started_) {
        return 0;
    }
    started_ = false;
    if (running_) {
        DestroyMainWindow();
    }
    running_ = false;
    return ShutDown();
}
