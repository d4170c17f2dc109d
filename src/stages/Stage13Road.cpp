// The final stage's phases after play: the exit's time extension (101, 102), the board (30), the
// closing texts (31) and the road into the ending (1035).
#include <cstdio>

#include "Stage13.h"
#include "StagePartners.h"
#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "frontend/GameOver.h"
#include "frontend/StageSelect.h"
#include "frontend/StageSelectPartners.h"
#include "hud/TimeCount.h"
#include "player/Player.h"
#include "text/message.h"

namespace {

constexpr int32_t kPhaseBoard = 30, kPhaseTexts = 31, kPhaseRoad = 1035;
constexpr int32_t kEasy = 29;
constexpr int32_t kFullRange = 8;

void LogOnce(bool& said, const char* what) {
    if (!said) {
        said = true;
        std::fprintf(stderr, "stage: %s\n", what);
    }
}

template <class T> T* First(int32_t group) {
    return static_cast<T*>(FindTaskByGroup(group, 0));
}

void ClosingLine(const char* text, float x, float y) {
    CreateTask<message>(0.9991f, 500, text, 9, x, y, 1, 0.8f, 0.0f);
}

} // namespace

void Stage13::OnPhase(int32_t phase) {
    if (phase == 101) {
        ExitStep();
    } else if (phase == 102) {
        counter2 = 0;
    } else if (phase >= 103 && phase <= 108) {
        SectionChangeStep(phase);
    }
}

bool Stage13::ClaimPhase(int32_t phase, bool& goesOn) {
    if (phase == kPhaseTexts) {
        ClosingTexts();
        return true;
    }
    if (phase == kPhaseRoad) {
        goesOn = EndingRoad();
        return true;
    }
    return false;
}

void Stage13::ExitStep() {
    if (auto* player = First<Player>(TaskGroup::Player)) {
        player->UpdateBankFrame();
    }
    // Granted once however long the turn to the exit lasts; 102 arms it again.
    if (counter2 == 0) {
        int32_t minutes, seconds;
        const char* text = ExtensionText(section, difficulty, minutes, seconds);
        ShowLine(text, viewAnchorX, 330.0f, 1, 1.0f, 0.999f, 700);
        if (auto* clock = First<TimeCount>(TaskGroup::TimeCount)) {
            clock->AddTime(minutes, seconds);
        }
    }
    ++counter2;
}

// ---------------------------------------------------------------- the board

void Stage13::BossDownStep() {
    // The board runs in phase 30 itself.
    ResultBoardStep();
}

void Stage13::BoardLateStep(int32_t frame) {
    switch (frame) {
    case 500:
        // The ship docks for the ending.
        if (auto* player = First<Player>(TaskGroup::Player)) {
            player->state = 7;
            player->kind = 222;
        }
        playerDockState = 80;
        break;
    case 600:
        if (auto* music = First<Ogg_music>(TaskGroup::OggMusic)) {
            music->Command(55, nullptr, 0.0f);
        } else {
            MusicMissing();
        }
        break;
    case 700: {
        auto* select = First<StageSelect>(TaskGroup::StageSelect);
        if (replayPlayback != 1) {
            if (select != nullptr) {
                select->loadout[kFullRange] = 0;
            }
            if (auto* player = First<Player>(TaskGroup::Player)) {
                player->ApplyEquipment(4, kFullRange);
            }
            if (select != nullptr) {
                StagePartners::Get().CommitFinalStageResult(select);
            }
        }
        break;
    }
    case 1100:
        gamePhase = kPhaseTexts;
        resultCounter = 0;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- closing texts and the road

void Stage13::ClosingTexts() {
    ++resultCounter;
    switch (resultCounter) {
    case 150:
        if (difficulty == kEasy) {
            break;
        }
        if (auto* music = First<Ogg_music>(TaskGroup::OggMusic)) {
            // The ending's track, opened as the last section began.
            music->channel = 46;
            music->Command(66, nullptr, 0.0f);
            music->Command(71, nullptr, 0.0f);
        } else {
            MusicMissing();
        }
        break;
    case 250:
        ClosingLine("CONGRATULATIONS!!", viewAnchorX, 254.0f);
        break;
    case 300:
        ClosingLine("YOU CLEARED ALL STAGE IN THIS GAME", viewAnchorX - 24.0f, 284.0f);
        break;
    case 350:
        if (difficulty == kEasy) {
            ClosingLine("CHALLENGE OTHER HIGH DIFFICULTY MODE", viewAnchorX - 24.0f, 314.0f);
        }
        break;
    case 950:
        if (auto* fade = First<FadeInOut>(TaskGroup::FadeInOut)) {
            SetTaskPriority(fade, 0.999f);
        }
        resultCounter = 0;
        gamePhase = kPhaseRoad;
        break;
    default:
        break;
    }
}

bool Stage13::EndingRoad() {
    auto* fade = First<FadeInOut>(TaskGroup::FadeInOut);
    int32_t fadeState = FadeInOut::kBlack;
    if (fade == nullptr) {
        static bool said = false;
        LogOnce(said, "no fade task on the road into the ending; going on without the fade");
    } else {
        TaskInfo info{};
        GetTaskInfo(&info, fade);
        fadeState = info.state;
    }
    if (fadeState == FadeInOut::kClear) {
        fade->Restart(FadeInOut::kFadingOut, FadeInOut::kDefaultStep);
        return true;
    }
    if (fadeState != FadeInOut::kBlack) {
        return true;
    }
    ++resultCounter;
    switch (resultCounter) {
    case 1: {
        // A playback comes here only from a file whose end word lies further on: a live run's key
        // recorder goes with the groups below, leaving its end word in this frame. The run is over,
        // and its playback ends as at the end word: the replay list follows.
        if (replayPlayback == 1 && titlePhase != 1) {
            KillOtherTasks(this);
            stage_select_partners::OpenReplayList();
            DeleteTask(this);
            return false;
        }
        // Everything of the run but the effect pools, the text log, the fade, the music, the
        // ending's scenes and the stage itself.
        static constexpr int32_t kGroups[] = {0,  10, 27, 3,  5,  6,  8,  42, 11, 17, 22, 24, 31,
                                              32, 34, 35, 39, 12, 14, 37, 1,  2,  4,  7,  9,  15,
                                              16, 18, 25, 26, 28, 36, 38, 40, 41, 30, 51};
        for (const int32_t g : kGroups) {
            KillTasksOfGroup(this, g);
        }
        break;
    }
    case 2:
        if (auto* p = First<Efect0>(TaskGroup::Efect0)) {
            p->ResetPool();
        }
        if (auto* p = First<Efect1>(TaskGroup::Efect1)) {
            p->ResetPool();
            SetTaskPriority(p, 0.5f);
        }
        if (auto* p = First<Efect2>(TaskGroup::Efect2)) {
            p->ResetPool();
            SetTaskPriority(p, 0.65f);
        }
        if (auto* p = First<Efect4>(TaskGroup::Efect4)) {
            p->ResetPool();
            SetTaskPriority(p, 0.9951f);
        }
        break;
    case 3:
        if (fade != nullptr) {
            SetTaskPriority(fade, 0.85f);
        }
        break;
    case 30: {
        bool started = false;
        if (difficulty != kEasy) {
            if (fade != nullptr) {
                fade->Restart(FadeInOut::kFadingIn, FadeInOut::kDefaultStep);
            }
            started = StagePartners::Get().StartEnding();
        }
        if (!started) {
            // EASY, or no ending to start: the game-over screen.
            stageId = 9997;
            CreateTask<GameOver>(1.0f);
        }
        DeleteTask(this);
        return false;
    }
    default:
        break;
    }
    return true;
}
