// The title's attract demo: a stage-0 run of its own that plays the recorded demo input, under the
// instruction card and then the logo.
#include "Title.h"

#include "Op1.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Shadow.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "hud/Lader.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "hud/TimeCount.h"
#include "player/ControlPlayer.h"
#include "player/LockOn.h"
#include "player/Player.h"
#include "player/Shield.h"
#include "shots/EnemyShot2.h"
#include "shots/MyShot2.h"
#include "stages/ControlEnemy.h"
#include "stages/Stage0.h"
#include "text/ControlMessage.h"

// Checked first in BuildDemo, so a demo that failed once is not built again in this session.
bool Title::demoUnavailable = false;

namespace {

// Goes into both randomSeed and GameSrand, so recording and playback draw the same numbers.
constexpr int32_t kDemoSeed = 2;
constexpr int32_t kDemoShips = 3, kDemoMissiles = 100, kDemoItemPoints = 100000;
// idleFrames at which the card and logo phases start fading, and the logo-phase count past which
// EndDemo runs.
constexpr int32_t kOverlayFrames = 1000, kDemoEnd = 1600;

// The demo's tasks go group by group in this order; the bosses come twice.
constexpr int32_t kDemoGroups[] = {11, 16, 42, 17, 18, 2,  5,  3, 4,  6,  8,  7,  19, 20, 21, 22, 23, 24, 30,
                                   9,  32, 14, 0,  10, 27, 28, 1, 12, 33, 34, 35, 7,  36, 37, 38, 31, 39, 46};

// The side panel's energy gauge, set up field by field as the demo has always had it.
void CreateEnergyGauge() {
    // If the task cannot be created, the demo runs without the energy gauge.
    LifeBar* bar = CreateTask<LifeBar>(0.9f, LifeBar::kEnergy, 0);
    if (bar == nullptr) {
        return;
    }
    bar->kind = LifeBar::kEnergy;
    bar->groupId = TaskGroup::LifeBar;
    bar->frame = 3;
    bar->alpha = 255;
    bar->counter = 0;
    bar->counter2 = 1;
    // Centred in the strip right of the field, plus 22: with fieldRight at 640 this is 640 + 192 +
    // 22 = 854.
    bar->screenX = fieldRight + (1024.0f - fieldRight) * 0.5f + 22.0f;
    bar->screenY = 300.0f;
    bar->srcLeft = 256.0f;
    bar->srcRight = 512.0f;
    bar->fillRatio = 1.0f;
    bar->fillRed = 255;
    bar->fillGreen = 0;
    bar->fillBlue = 0;
    bar->barScale = 0.5f;
    bar->frameAlpha = 255;
    bar->showDelay = 0;
    bar->variant = 0;
}

} // namespace

// Puts the title in the card phase with every overlay transparent and subState -1, so StepDemoCard
// begins by fading the card in. When the demo is known to be unavailable, it goes straight back to
// the menu instead.
void Title::BuildDemo() {
    if (demoUnavailable) {
        idleFrames = 0;
        EnterMenu();
        return;
    }
    state = kDemoCard;
    idleFrames = 0;
    streakAlpha = alpha = logoAlpha = demoLogoAlpha = menuAlpha = 0;
    subState = -1;
    BuildAttractRun(KeyGet::kModePlayback);
    if (runState == kRunFatal) {
        // A demo file, stage map or sheet that cannot be read has said so once; the title stays
        // and shows no demo for the rest of the session.
        demoUnavailable = true;
        // Clears what the failed build left: the demo groups, then the message it posted. runState
        // is then reset so the title keeps running, and replayPlayback drops the 1 that
        // BuildAttractRun set.
        KillDemoTasks();
        KillTasksOfGroup(this, TaskGroup::Message);
        runState = kRunRunning;
        replayPlayback = -1;
        idleFrames = 0;
        EnterMenu();
    }
}

// Shared by the title and TitleDemoBuilder, so a recording and its playback build the same run.
// Any change to the tasks, their order or their arguments changes both, and the demo file then has
// to be recorded again to match.
void Title::BuildAttractRun(int32_t keyGetMode) {
    ResetRunWorld(); // the demo starts from the same world whatever ran before it
    stageId = 0;
    replayPlayback = 1;
    difficulty = kEasy;
    // The same loadout array goes to ControlPlayer, KeyGet and Player.
    int32_t loadout[kDemoLoadoutWords] = {};
    randomSeed = kDemoSeed; // the seed a recording of the demo keeps in its trailer
    GameSrand(kDemoSeed);
    CreateTask<LockOn>(0.79f, 0, kDemoMissiles, 0, 512.0f, 556.0f, 0, 0);
    CreateTask<ControlPlayer>(0.86f, loadout, ControlPlayer::kModeDemo, kDemoShips, kDemoMissiles);
    CreateTask<KeyGet>(KeyGet::kPriority, loadout, keyGetMode, kDemoShips, kDemoMissiles, kDemoItemPoints);
    CreateTask<Efect1>(0.3f);
    CreateTask<EnemyL>(0.4f);
    CreateTask<Shadow>(0.45f);
    CreateTask<Efect2>(0.475f);
    CreateTask<Player>(0.67f, 512.0f, 428.0f, 4.0f, PlayerKind::Attract, 77, loadout, 0);
    CreateTask<EnemyH>(0.675f);
    CreateTask<Efect3>(0.678f);
    CreateTask<MyShot2>(0.68f);
    CreateTask<Efect4>(0.78f);
    CreateTask<EnemyShot2>(0.79f);
    CreateTask<LifeBar>(0.9f, LifeBar::kShip, 0);
    CreateEnergyGauge();
    CreateTask<ControlMessage>(0.995f);
    CreateTask<Shield>(0.9f, 0, 0);
    CreateTask<Score>(0.995f, 2, kDemoItemPoints);
    CreateTask<Stage0>(0.2f, Stage0::kModeAttract);
    CreateTask<TimeCount>(0.9f, 0, 2, 0, 0);
    CreateTask<ControlEnemy>(0.9f);
    CreateTask<Lader>(0.84f, Lader::kAttractMode);
}

// Kills each listed group in turn, then sets compactionRequest.
void Title::KillDemoTasks() {
    for (int32_t group : kDemoGroups) {
        KillTasksOfGroup(this, group);
    }
    compactionRequest = 1;
}

// Runs a 100-frame cycle. Starting from 0, logoAlpha rises by 5 to 250 by phaseTimer 50, falls
// back to 0 by 100, and at 101 both are reset.
void Title::PulseCaption() {
    phaseTimer += 1;
    if (phaseTimer < 51) {
        logoAlpha += 5;
    } else if (phaseTimer < 101) {
        logoAlpha -= 5;
    } else {
        logoAlpha = 0;
        phaseTimer = 0;
    }
}

// In subState -1 the card fades in by 4 a frame; from 0 it reaches 252 in 63 frames. After that,
// idleFrames counts up and the caption pulses until kOverlayFrames. Then the card and caption fade
// by 4 a frame. Once the card is at 4 or below, the logo phase is set up and stepped in the same
// frame, so its idleFrames starts at 1.
void Title::StepDemoCard() {
    if (subState == -1) {
        if (alpha < 252) {
            alpha += 4;
        }
        if (alpha >= 252) {
            subState = 1;
            phaseTimer = 0;
        }
        return;
    }
    idleFrames += 1;
    if (idleFrames < kOverlayFrames) {
        PulseCaption();
        return;
    }
    if (logoAlpha > 4) {
        logoAlpha -= 4;
    }
    if (alpha > 4) {
        alpha -= 4;
    }
    if (alpha <= 4) {
        idleFrames = 0;
        subState = -1;
        state = kDemoLogo;
        alpha = demoLogoAlpha = menuAlpha = streakAlpha = logoAlpha = phaseTimer = 0;
        // The streak and logo are centred on the play field.
        streakX = screenX = fieldRight * 0.5f;
        streakY = 352.0f;
        streakScaleX = 26.0f;
        streakScaleY = 0.5f;
        StepDemoLogo();
    }
}

// Before kOverlayFrames, the logo fades in by 1 a frame, reaching 255 after 255 frames, and the
// streak rises to 192 while the caption pulses.
void Title::StepDemoLogo() {
    idleFrames += 1;
    if (idleFrames < kOverlayFrames) {
        if (demoLogoAlpha < 255) {
            demoLogoAlpha += 1;
        }
        if (streakScaleX < 26.0f) {
            streakScaleX += 0.1f;
        }
        if (streakScaleY < 0.5f) {
            streakScaleY += 0.01f;
        }
        if (streakAlpha < 192) {
            streakAlpha += 1;
        }
        PulseCaption();
        return;
    }
    // Each alpha drops by 4 only while it is above 4, so it settles between 1 and 4, not at 0.
    for (int32_t* a : {&streakAlpha, &alpha, &logoAlpha, &demoLogoAlpha}) {
        if (*a > 4) {
            *a -= 4;
        }
    }
    // Gives roughly 600 frames of fade after kOverlayFrames before the demo ends.
    if (idleFrames > kDemoEnd) {
        EndDemo();
    }
}

// When there is a music task that is either on another channel or still playing its stage player,
// only the demo is removed and the title restarts its intro with the logo reset. Otherwise,
// including when no music task exists, the other tasks go, Op1 is created and the title deletes
// itself.
void Title::EndDemo() {
    const auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    if (music != nullptr && (music->channel != Ogg_music::kStageChannel ||
                             const_cast<Ogg_music*>(music)->stagePlayer.IsPlaying() != 0)) {
        KillDemoTasks();
        state = kIntro;
        subState = -1;
        idleFrames = 0;
        phaseTimer = 0;
        screenX = streakX = 512.0f;
        streakY = 352.0f;
        alpha = logoAlpha = demoLogoAlpha = menuAlpha = streakAlpha = 0;
        streakScaleX = 1.0f;
        streakScaleY = 0.5f;
        return;
    }
    KillOtherTasks(this);
    CreateTask<Op1>(0.3f);
    DeleteTask(this);
}
