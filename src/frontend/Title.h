#pragma once
// The title screen (group 28): the logo intro, the six-item ring menu, the difficulty the next run
// uses, the volume, and after 600 idle frames the attract demo, a stage-0 run that plays itself
// from "DATA/Replay/Titledata.dat" under the title's overlays.
#include <cstdint>

#include "core/Task.h"

struct InputEntry;

class Title : public TaskEx {
  public:
    // Set once the demo could not be built (its file, map or a sheet unreadable): the session
    // shows none after that.
    static bool demoUnavailable;
    // state
    static constexpr int32_t kFresh = 19, kMenu = 20, kLeaving = 21, kIntro = 22, kDemoCard = 23,
                             kDemoLogo = 24;
    // cursor (counter2)
    static constexpr int32_t kItemExit = 0, kItemStart = 1, kItemVolume = 2, kItemKeyConfig = 3,
                             kItemReplayList = 4, kItemDifficulty = 5;
    // difficultyIndex and the codes it stands for
    static constexpr int32_t kEasyIndex = -1, kNormalIndex = 0, kHardIndex = 1;
    static constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
    static constexpr int32_t kIdleLimit = 601;
    static constexpr int32_t kIntroFrames = 501;
    static constexpr float kItemStep = 0.785375f; // ring turn per item
    static constexpr float kRingTop = 7.068375f;  // ring angle of item 0
    static constexpr float kRingAccel = 0.0035f;
    static constexpr int kDemoLoadoutWords = 20;

    explicit Title(int32_t startState);
    // The difficulty is kept whichever way the title ends.
    ~Title() override;
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // Deletes the attract demo's tasks group by group; the title and the music stay.
    void KillDemoTasks();
    // The attract demo's globals and random seed, then its run's tasks; the key reader in
    // `keyGetMode` (playback for the demo, recording when the demo file is made).
    static void BuildAttractRun(int32_t keyGetMode);

    int32_t Cursor() const { return counter2; }
    float RingSpeed() const { return speed; }
    static int32_t IndexOfCode(int32_t code);
    static int32_t CodeOfIndex(int32_t index);
    // The ring angle at which item `cursor` rests.
    static float RingTarget(int32_t cursor);

    int32_t buttonLatch;
    int32_t directionLatch;
    int32_t phaseTimer; // logo intro frames; the demo caption's pulse
    int32_t idleFrames;
    int32_t difficultyIndex;
    int32_t difficultyCode;
    int32_t logoAlpha;
    int32_t demoLogoAlpha;
    int32_t menuAlpha;
    float streakScaleX, streakScaleY;
    float streakX, streakY;
    int32_t streakAlpha;
    int32_t animTimerA, animTimerB, animFrameA, animFrameB;
    float ringAngle;

  private:
    void StepAnimations();
    void StepLeaving();
    void OnButton();
    void EnterMenu();
    void Confirm();
    void StepMenu();
    void StepDirections(const InputEntry& e);
    void StepVolume(int32_t step);
    void StepRing();
    void StepIdle();
    void StepIntro();
    // The attract demo.
    void BuildDemo();
    void StepDemoCard();
    void StepDemoLogo();
    void PulseCaption();
    void EndDemo();
    void DrawLetterbox(platform::Sprite* sprite);
    void DrawMenu(platform::Sprite* sprite);
    void DrawCaptions(platform::Sprite* sprite);
    void DrawDemo(platform::Sprite* sprite);
    void DrawLogo(platform::Sprite* sprite, float x, int32_t a);
    void DrawStreak(platform::Sprite* sprite);
};

// Sets the music players' volume from soundVolume (a message box when there is no music task).
void ApplyMusicVolume();
