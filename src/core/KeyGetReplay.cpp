// The key recorder's replay file: sealing a recording, choosing its file, writing it, and reading
// one back for a playback.
#include <vector>

#include "KeyGet.h"
#include "ReplayFile.h"
#include "ReplayTrailer.h"
#include "TaskArena.h"
#include "frontend/StageSelectPartners.h"
#include "globals.h"
#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace {

void Message(const char* caption, const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage(caption, text);
    }
}

} // namespace

void KeyGet::SealRecording(int32_t slot) {
    const int32_t last = frameIndex < 0 ? 0 : (frameIndex > kLastFrameIndex ? kLastFrameIndex : frameIndex);
    keyLog[last] = ReplayFile::kEndWord;
    ReplayTrailer t{};
    t.gradeTotal = gradeTotal;
    t.slot = slot;
    t.difficulty = difficulty;
    t.score = runScore;
    t.shipCount = shipCount;
    t.missileCount = missileCount;
    t.itemPointsIn = itemPointsIn;
    for (int n = 0; n < kLoadoutWords; ++n) {
        t.loadout[n] = params[n];
    }
    t.cursor = runStageCursor;
    t.seed = randomSeed;
    t.stageId = stageId;
    t.ToKeys(keyLog);
}

void KeyGet::SaveReplay() {
    if (scoreAtQuit >= 0) {
        runScore = scoreAtQuit;
        bestScore = bestAtQuit;
    }
    // A run that scored nothing, or one whose score never reached this task (program exit).
    if (runScore == 0) {
        return;
    }
    int32_t slot = -1;
    if (runScore >= bestScore) {
        // The stage's own file; a stage id without one saves nothing.
        if (stageId >= 0 && stageId < ReplayFile::kFirstRotatingSlot) {
            slot = stageId;
        }
    } else {
        std::vector<platform::DirectoryEntry> listing;
        std::string folder = platform::ResolveDataPath(ReplayFile::kFolder);
        if (folder.empty() || !platform::ListDirectory(folder, listing)) {
            Message("起動不可", "リプレイフォルダなし");
            return;
        }
        // Two files sharing the oldest time: no one of them is the oldest, and nothing is saved
        // rather than replacing a run the player may want.
        slot = ReplayFile::RotatingSlot(listing);
    }
    const char* path = ReplayFile::SlotPath(slot);
    if (path == nullptr) {
        return;
    }
    SealRecording(slot);
    if (!ReplayFile::Write(path, keyLog, xLog, yLog)) {
        Message("確認", "予期しないエラーです。書き込みモードに失敗しました。セーブできません");
        runState = 999999;
    }
}

void KeyGet::LoadReplay() {
    const char* path = ReplayFile::PlaybackPath(titlePhase, replaySlot);
    const ReplayFile::ReadResult result =
        path != nullptr ? ReplayFile::Read(path, keyLog, xLog, yLog) : ReplayFile::ReadResult::Missing;
    if (result == ReplayFile::ReadResult::Missing) {
        Message("確認", "データがありません。終了します。");
        runState = 999999;
    } else if (result == ReplayFile::ReadResult::Malformed) {
        Message("確認", "データ不正。終了します。");
        runState = 999999;
    }
}

void KeyGet::EndPlayback() {
    KillOtherTasks(this);
    stage_select_partners::OpenReplayList();
    DeleteTask(this);
}
