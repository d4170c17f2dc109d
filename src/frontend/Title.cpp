// The title screen frame by frame: the logo intro, the ring menu, the volume and the difficulty.
#include "Title.h"

#include "LoadGdat512.h"
#include "StageSelect.h"
#include "TitlePartners.h"
#include "YesNo.h"
#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/Ogg_music.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/TimeCount.h"
#include "player/ControlPlayer.h"

namespace {

// kSeItem sounds for stepping between menu items, kSeCursor for changing a value, and kSeConfirm
// for choosing an item.
constexpr int32_t kSeCursor = 22, kSeConfirm = 36, kSeItem = 60;
constexpr int32_t kPhaseMenus = 8, kMenuStage = 9999;
constexpr float kRingRest = 6.283f;
// The streak's full alpha, which is lower than the logo's and menu's 255.
constexpr int32_t kStreakFull = 192;

bool AnyButton(const InputEntry& e) {
    // Any of the first twenty slots counts here, pause included, unlike the stage select's confirm
    // test.
    for (int b = 0; b < 20; ++b) {
        if (e.buttons[b] != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int32_t Title::IndexOfCode(int32_t code) {
    // Every code other than kEasy and kHard maps to the NORMAL index.
    return code == kEasy ? kEasyIndex : (code == kHard ? kHardIndex : kNormalIndex);
}

int32_t Title::CodeOfIndex(int32_t index) {
    // Only the sign of the index matters.
    return index < 0 ? kEasy : (index > 0 ? kHard : kNormal);
}

float Title::RingTarget(int32_t cursor) {
    // Each item further down turns the ring kItemStep further from kRingTop.
    return kRingTop - static_cast<float>(cursor) * kItemStep;
}

Title::Title(int32_t startState) {
    state = startState;
    groupId = TaskGroup::Title;
    gamePhase = kPhaseMenus;
    stageId = kMenuStage;
    titlePhase = 1;
    replayPlayback = -1;
    statTimeMs = 0.0;
    hitTestCount = 0;
    framesPerSecond = 0;
    subState = -1;
    counter2 = kItemStart;
    idleFrames = 0;
    // A code the game does not know would run as NORMAL but be stored unchanged; it is taken as
    // NORMAL here, so the run and the save file agree.
    difficultyCode = IndexOfCode(savedDifficulty) == kNormalIndex ? kNormal : savedDifficulty;
    difficultyIndex = IndexOfCode(difficultyCode);
    screenX = 512.0f;
    screenY = 276.0f;
    // Both latches start set, so a button or direction still held as the title appears does
    // nothing until it is released.
    buttonLatch = 1;
    directionLatch = 1;
    phaseTimer = 0;
    alpha = 0;
    logoAlpha = 0;
    demoLogoAlpha = 0;
    menuAlpha = 0;
    streakAlpha = 0;
    streakX = 512.0f;
    streakY = 352.0f;
    streakScaleX = 1.0f;
    streakScaleY = 0.0f;
    animTimerA = animTimerB = animFrameA = animFrameB = 0;
    ringAngle = kRingRest;
    speed = 0.0f;
    LoadGdat512("DATA/GDAT/a-op1.gdat", 5);
    LoadGdat512("DATA/GDAT/a-sousa.gdat", 15);
    LoadGdat512("DATA/GDAT/a-title_c2.gdat", 16);
    LoadGdat512("DATA/GDAT/a-menu1.gdat", 22);
    LoadGdat512("DATA/GDAT/a-menu2.gdat", 24);
    LoadGdat512("DATA/GDAT/a-warning.gdat", 25);
    LoadGdat512("DATA/GDAT/a-menu3.gdat", 27);
    CreateTask<Ogg_music>(0.999991f);
}

Title::~Title() {
    // The chosen code is written both to the saved setting and to the running difficulty.
    savedDifficulty = difficultyCode;
    difficulty = difficultyCode;
}

void Title::Update() {
    // The animations run in every state. While leaving, the title only waits for the fade and
    // reads no input.
    StepAnimations();
    if (state == kLeaving) {
        StepLeaving();
        return;
    }
    PollInput();
    if (inputDevices != nullptr) {
        const InputEntry& e = inputDevices->entries[0];
        if (!AnyButton(e)) {
            buttonLatch = 0;
        } else if (buttonLatch == 0) {
            buttonLatch = 1;
            idleFrames = 0;
            // A new press resets the idle count before acting. OnButton may switch to kMenu, and
            // StepMenu then runs in the same frame.
            OnButton();
        }
    }
    if (state == kMenu) {
        StepMenu();
    }
    // A fresh title becomes the intro within the same update, so the intro's first step is not
    // lost.
    if (state == kFresh) {
        state = kIntro;
        screenX = 512.0f;
        screenY = 276.0f;
    }
    if (state == kIntro) {
        StepIntro();
    }
    if (state == kDemoCard) {
        StepDemoCard();
    } else if (state == kDemoLogo) {
        StepDemoLogo();
    }
}

void Title::StepAnimations() {
    if (++animTimerA > 10) {
        animTimerA = 0;
        animFrameA = animFrameA >= 7 ? 0 : animFrameA + 1;
    }
    if (++animTimerB > 8) {
        animTimerB = 0;
        animFrameB = animFrameB >= 7 ? 0 : animFrameB + 1;
    }
}

void Title::StepLeaving() {
    const TaskEx* fade = FindTaskByGroup(TaskGroup::FadeInOut, 0);
    // Nothing happens until the fade-out reaches black. All other tasks are then killed, the next
    // screen's tasks are built, and the title removes itself.
    if (fade == nullptr || fade->state != FadeInOut::kBlack) {
        return;
    }
    titlePhase = -1;
    KillOtherTasks(this);
    switch (counter2) {
    case kItemStart:
        // This builds the set of tasks that StageSelect::Update and ReadControls look for,
        // including the YesNo box.
        difficulty = difficultyCode;
        CreateTask<TimeCount>(0.999f, 1, 0, 0, 0);
        CreateTask<ControlPlayer>(0.5f, nullptr, ControlPlayer::kModeInactive, 0, 0);
        CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
        CreateTask<YesNo>(0.5f);
        break;
    case kItemReplayList:
        title_partners::CreateReplayList(0.5f);
        break;
    case kItemKeyConfig:
        title_partners::CreateKeyConfig(0.5f);
        break;
    case kItemExit:
        runState = kRunQuit;
        break;
    default:
        break;
    }
    DeleteTask(this);
}

void Title::OnButton() {
    switch (state) {
    case kFresh:
    case kIntro:
        EnterMenu();
        break;
    case kDemoCard:
    case kDemoLogo:
        KillDemoTasks();
        streakX = 512.0f;
        EnterMenu();
        break;
    case kMenu:
        // Confirm is allowed only when the menu is fully shown and the ring has stopped turning.
        if (menuAlpha == 255 && speed == 0.0f) {
            Confirm();
        } else if (menuAlpha < 255) {
            // A press during the fade-in only completes it.
            streakAlpha = kStreakFull;
            logoAlpha = 255;
            menuAlpha = 255;
        }
        break;
    default:
        break;
    }
}

void Title::EnterMenu() {
    screenX = 512.0f;
    screenY = 276.0f;
    alpha = 0;
    streakAlpha = kStreakFull;
    streakScaleX = 30.0f;
    streakScaleY = 0.5f;
    state = kMenu;
    menuAlpha = 255;
    logoAlpha = 255;
    difficultyIndex = IndexOfCode(difficultyCode);
}

void Title::Confirm() {
    // The replay list uses a slightly lower fade priority than the other choices.
    float fadePriority = 0.999f;
    switch (counter2) {
    case kItemExit:
    case kItemStart:
        break;
    case kItemKeyConfig:
        if (!title_partners::KeyConfigReady()) {
            return;
        }
        break;
    case kItemReplayList:
        if (!title_partners::ReplayListReady()) {
            return;
        }
        fadePriority = 0.99f;
        break;
    default:
        // An item that is not ready returns before any sound or fade, so the title stays in kMenu.
        return; // volume and difficulty change with left and right only
    }
    PlaySe(kSeConfirm);
    CreateTask<FadeInOut>(fadePriority, FadeInOut::kFadingOut);
    state = kLeaving;
}

void Title::StepMenu() {
    idleFrames += 1;
    if (inputDevices != nullptr) {
        StepDirections(inputDevices->entries[0]);
    }
    StepRing();
    StepIdle();
}

void Title::StepDirections(const InputEntry& e) {
    // Any direction resets the idle count and shows the menu fully, even when the latch blocks the
    // move.
    const bool up = e.up != 0, down = e.down != 0, right = e.right != 0, left = e.left != 0;
    if (!(up || down || right || left)) {
        directionLatch = 0;
        return;
    }
    idleFrames = 0;
    menuAlpha = 255;
    if (up) {
        // Items run from 0 to 5, and each push moves one item.
        if (counter2 > 0 && directionLatch == 0) {
            counter2 -= 1;
            PlaySe(kSeItem);
            directionLatch = 1;
        }
    } else if (down) {
        if (counter2 < 5 && directionLatch == 0) {
            directionLatch = 1;
            counter2 += 1;
            PlaySe(kSeItem);
        }
    } else if (counter2 == kItemDifficulty && directionLatch == 0) {
        directionLatch = 1;
        const int32_t before = difficultyIndex;
        // Right has priority over left. CodeOfIndex turns the new index back into a code only when
        // the index changed.
        if (right && difficultyIndex < kHardIndex) {
            difficultyIndex += 1;
        } else if (!right && left && difficultyIndex >= 0) {
            difficultyIndex -= 1;
        }
        if (difficultyIndex != before) {
            difficultyCode = CodeOfIndex(difficultyIndex);
            PlaySe(kSeCursor);
        }
    } else if (counter2 == kItemVolume && directionLatch == 0) {
        // The volume moves by 5 within 0-100. Pressing right and left together counts as right.
        if (right && soundVolume < 100) {
            StepVolume(5);
        } else if (left && !right && soundVolume > 0) {
            StepVolume(-5);
        }
    }
}

void Title::StepVolume(int32_t step) {
    soundVolume += step;
    directionLatch = 1;
    // The music follows only when the volume changed, so a missing music task is reported once
    // per step rather than every frame.
    ApplyMusicVolume();
    ApplySeVolume();
    PlaySe(kSeCursor);
}

void ApplyMusicVolume() {
    Ogg_music* music = FindMusicTask();
    if (music == nullptr) {
        return;
    }
    // The volume maps to 0-1, for example 55 gives 0.55. Only the player of the current channel is
    // changed, and `volume` records the level either way.
    const float v = static_cast<float>(soundVolume) / 100.0f;
    if (music->channel == Ogg_music::kStageChannel) {
        music->stagePlayer.SetVolume(v);
    } else if (music->channel == Ogg_music::kBossChannel) {
        music->bossPlayer.SetVolume(v);
    }
    music->volume = v;
}

void Title::StepRing() {
    // The ring speeds up by kRingAccel each frame toward the target. Once it lands within
    // kRingAccel of the target, it snaps there and stops.
    const float target = RingTarget(counter2);
    const float upper = target + kRingAccel;
    const float lower = target - kRingAccel;
    if (ringAngle > upper) {
        speed += kRingAccel;
        ringAngle -= speed;
        if (ringAngle <= upper) {
            ringAngle = target;
            speed = 0.0f;
        }
    } else if (ringAngle < lower) {
        speed += kRingAccel;
        ringAngle += speed;
        if (ringAngle >= lower) {
            ringAngle = target;
            speed = 0.0f;
        }
    }
}

void Title::StepIdle() {
    if (idleFrames < kIdleLimit) {
        // After a press or direction has reset the idle count following a demo fade (subState 1),
        // everything is restored at once. Otherwise the menu creeps in by 1 per frame.
        if (idleFrames == 0 && subState == 1) {
            streakAlpha = kStreakFull;
            logoAlpha = 255;
            menuAlpha = 255;
            subState = -1;
        } else if (menuAlpha < 255) {
            menuAlpha += 1;
        }
        return;
    }
    subState = 1;
    // Each alpha falls by 4 a frame and stops at 3 or below. From 255 this takes 63 frames to
    // reach 3.
    for (int32_t* a : {&streakAlpha, &logoAlpha, &menuAlpha, &alpha, &demoLogoAlpha}) {
        if (*a > 3) {
            *a -= 4;
        }
    }
    // The demo is built only after all five alphas have faded below 4.
    if (streakAlpha < 4 && logoAlpha < 4 && menuAlpha < 4 && alpha < 4 && demoLogoAlpha < 4) {
        BuildDemo();
    }
}

void Title::StepIntro() {
    if (phaseTimer < kIntroFrames) {
        phaseTimer += 1;
    }
    // After kIntroFrames the intro hands over to the menu. The logo starts fading in at frame 100.
    if (phaseTimer >= kIntroFrames) {
        phaseTimer = 0;
        state = kMenu;
    }
    if (phaseTimer > 100 && logoAlpha < 255) {
        logoAlpha += 1;
    }
    // The streak grows toward 30 by 0.5, the same size that EnterMenu sets at once.
    if (streakScaleX < 30.0f) {
        streakScaleX += 0.1f;
    }
    if (streakScaleY < 0.5f) {
        streakScaleY += 0.01f;
    }
    if (streakAlpha < kStreakFull) {
        streakAlpha += 1;
    }
}

void Title::DigestFields(StateSink& s) const {
    // The base fields come first, then the title's own fields, each under its own name.
    TaskEx::DigestFields(s);
    s.Add("buttonLatch", buttonLatch);
    s.Add("directionLatch", directionLatch);
    s.Add("phaseTimer", phaseTimer);
    s.Add("idleFrames", idleFrames);
    s.Add("difficultyIndex", difficultyIndex);
    s.Add("difficultyCode", difficultyCode);
    s.Add("logoAlpha", logoAlpha);
    s.Add("demoLogoAlpha", demoLogoAlpha);
    s.Add("menuAlpha", menuAlpha);
    s.Add("streakScaleX", streakScaleX);
    s.Add("streakScaleY", streakScaleY);
    s.Add("streakX", streakX);
    s.Add("streakY", streakY);
    s.Add("streakAlpha", streakAlpha);
    s.Add("animTimerA", animTimerA);
    s.Add("animTimerB", animTimerB);
    s.Add("animFrameA", animFrameA);
    s.Add("animFrameB", animFrameB);
    s.Add("ringAngle", ringAngle);
}
