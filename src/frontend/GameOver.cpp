/*
 * Shows the GAME OVER banner and then clears every other task and creates the title, either when
 * the counter reaches 500 or on an accepted button press after frame 100. buttonLatch starts at 1,
 * so a button already held when the game over begins must be let go before a press counts.
 */
#include "GameOver.h"

#include "Title.h"
#include "core/InputDevices.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "text/message.h"

namespace {

constexpr int32_t kPhasePlayerDown = 9;
constexpr int32_t kStageAfterEnding = 9997;
constexpr int32_t kBannerKind = 2, kBannerLife = 2500;

// The accepted buttons: the keyboard keys and controller buttons of LOCK-ON MODE, MAIN WEAPON and
// SUB WEAPON.
bool AcceptedButtonDown(const InputEntry& e) {
    // Any nonzero value among these six button slots counts as down.
    for (int b : {0, 1, 2, 10, 11, 12}) {
        if (e.buttons[b] != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

GameOver::GameOver() {
    groupId = TaskGroup::GameOver;
    gamePhase = kPhasePlayerDown;
    counter = 0;
    counter2 = 0;
    buttonLatch = 1;
    // After the ending the banner sits at a fixed screen point; otherwise it is placed from the
    // view anchor and drawn larger, at scale 1.25.
    if (stageId == kStageAfterEnding) {
        CreateTask<message>(1.0f, kBannerLife, "GAME OVER", kBannerKind, 512.0f, 356.0f, 1, 1.0f, 0.0f);
    } else {
        CreateTask<message>(1.0f, kBannerLife, "GAME OVER", kBannerKind, viewAnchorX,
                            (viewAnchorY - centerOffsetY) * 0.75f, 1, 1.25f, 0.0f);
    }
}

void GameOver::LeaveForTitle() {
    KillTasksOfGroup(this, TaskGroup::Score);
    KillOtherTasks(this);
    // A stage id above 100, the ending's 9997 included, leads to a fresh title; a lower one leads
    // to the intro.
    CreateTask<Title>(0.9f, stageId > 100 ? Title::kFresh : Title::kIntro);
    DeleteTask(this);
}

void GameOver::Update() {
    if (replayPlayback == 1) {
        return; // the replay's own end takes over
    }
    counter += 1;
    if (counter == kShowFrames) {
        counter = 0;
        LeaveForTitle();
        return;
    }
    PollInput();
    if (inputDevices == nullptr) {
        return;
    }
    if (!AcceptedButtonDown(inputDevices->entries[0])) {
        buttonLatch = 0;
    } else if (counter > kSkipAfter && buttonLatch == 0) {
        buttonLatch = 1;
        LeaveForTitle();
    }
}

void GameOver::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("buttonLatch", buttonLatch);
}
