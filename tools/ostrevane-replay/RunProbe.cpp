/*
 * Reads the running game's globals and task list to answer the replay tool's questions about a
 * run. Player finds the key recorder only while it plays back, so during a recording the playback
 * queries report no end and no cap. PlaybackEndsNextFrame looks ahead at the key word the recorder
 * will read at NextIndex, so it is asked before the frame is stepped. StateLine walks the whole
 * task list on each call.
 */
#include "RunProbe.h"

#include <map>

#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "hud/Score.h"
#include "player/ControlPlayer.h"

namespace replay_tool {

namespace {

KeyGet* Player() {
    auto* k = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    return k != nullptr && k->mode == KeyGet::kModePlayback ? k : nullptr;
}

// The ships left in the run, the one in play included; before the run is built, the ships the
// stage select gives it.
int32_t ShipsLeft() {
    if (const auto* control =
            static_cast<const ControlPlayer*>(FindTaskByGroup(TaskGroup::ControlPlayer, 0))) {
        return control->ships;
    }
    const auto* select = static_cast<const StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    return select != nullptr ? select->ships : 0;
}

} // namespace

std::string StateLine(int64_t frame) {
    const auto* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0));
    std::string line = "state frame=" + std::to_string(frame) + " phase=" + std::to_string(gamePhase) +
                       " stage=" + std::to_string(stageId) + " targets=" + std::to_string(targetsDestroyed) +
                       "/" + std::to_string(targetsNeeded) +
                       " score=" + std::to_string(score != nullptr ? score->score : 0u) +
                       " ships=" + std::to_string(ShipsLeft());
    struct Count {
        bool pool = false;
        int64_t n = 0;
    };
    // A std::map keeps the names sorted, so the line lists them in name order whatever the task
    // order.
    std::map<std::string, Count> counts;
    // The task list is circular: the do-while visits the head once and stops on coming back to it,
    // and an empty list (null head) adds no counts.
    Task* t = taskListHead;
    if (t != nullptr) {
        do {
            const auto* task = static_cast<const TaskEx*>(t);
            Count& c = counts[TaskClassName(t)];
            // A negative count marks a plain task, counted as one; zero or more adds that many
            // pool entries, and a total of zero leaves the name out.
            const int32_t entries = task->LiveEntryCount();
            if (entries >= 0) {
                c.pool = true;
                c.n += entries;
            } else {
                c.n += 1;
            }
            t = t->next;
        } while (t != taskListHead);
    }
    for (const auto& [name, c] : counts) {
        if (c.n > 0) {
            line += " " + name + "=" + std::to_string(c.n);
        }
    }
    return line;
}

// For example, a sceneFrame of -3 gives 0, and anything past kLastFrameIndex gives
// kLastFrameIndex, which keeps the keyLog index below within range.
int32_t NextIndex() {
    // The index the recorder takes at the start of its next update.
    return sceneFrame > KeyGet::kLastFrameIndex ? KeyGet::kLastFrameIndex : (sceneFrame < 0 ? 0 : sceneFrame);
}

PlaybackEnd PlaybackEndsNextFrame() {
    const KeyGet* k = Player();
    if (k == nullptr || titlePhase == 1) {
        return PlaybackEnd::None;
    }
    if (k->keyLog[NextIndex()] == ReplayFile::kEndWord) {
        return PlaybackEnd::EndWord;
    }
    // The end word is tested first, so a frame that has both the end word and a stage commit
    // reports EndWord.
    return KeyGet::StageCommitsThisFrame() ? PlaybackEnd::StageCommit : PlaybackEnd::None;
}

bool PlaybackAtCap() {
    const KeyGet* k = Player();
    return k != nullptr && k->frameIndex >= KeyGet::kLastFrameIndex;
}

bool RecorderAlive() {
    return FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr;
}

} // namespace replay_tool
