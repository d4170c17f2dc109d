// The title's input machine frame by frame: the held-key latch, the intro, the ring, the volume and
// difficulty items, the idle fade-down and each menu entry.
#include <gtest/gtest.h>

#include "TitleFixture.h"
#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "frontend/StageSelect.h"
#include "frontend/YesNo.h"
#include "harness/DigestCoverage.h"

namespace TitleTest_file {

namespace {

using titletest::TitleTest;
namespace kc = platform::kc;

TEST_F(TitleTest, ConstructionSetsTheMenuGlobalsAndMakesTheMusicTask) {
    // Each global starts from a value the constructor must overwrite.
    gamePhase = 2, stageId = 3, titlePhase = -1, replayPlayback = 1;
    Title* t = CreateTask<Title>(0.9f, Title::kFresh);
    EXPECT_EQ(gamePhase, 8);
    EXPECT_EQ(stageId, 9999);
    EXPECT_EQ(titlePhase, 1);
    EXPECT_EQ(replayPlayback, -1);
    EXPECT_EQ(t->groupId, TaskGroup::Title);
    EXPECT_EQ(t->Cursor(), Title::kItemStart);
    EXPECT_EQ(t->subState, -1);
    EXPECT_FLOAT_EQ(t->ringAngle, 6.283f);
    // Exact equality: the starting angle is the same float RingTarget gives for start.
    EXPECT_EQ(t->ringAngle, Title::RingTarget(Title::kItemStart)) << "the ring starts at rest on start";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::OggMusic), 1);
    for (int slot : {5, 15, 16, 22, 24, 25, 27}) {
        EXPECT_NE(textureSlots[slot], nullptr) << slot;
    }
    EXPECT_EQ(runState, kRunRunning) << "every sheet is in the stand-in data";
}

TEST_F(TitleTest, TheSavedDifficultyGivesIndexAndCode) {
    struct Case {
        int32_t saved, index, code;
    } cases[] = {{29, -1, 29}, {2, 0, 2}, {28, 1, 28}, {0, 0, 2}, {5, 0, 2}, {-1, 0, 2}};
    for (const Case& c : cases) {
        savedDifficulty = c.saved;
        Title* t = CreateTask<Title>(0.9f, Title::kIntro);
        EXPECT_EQ(t->difficultyIndex, c.index) << c.saved;
        EXPECT_EQ(t->difficultyCode, c.code) << c.saved;
        // The title is deleted each round so only one exists while the next case is built.
        DeleteTask(t);
        // An unknown code is stored back as NORMAL, so the run and the save file agree.
        EXPECT_EQ(savedDifficulty, c.code) << c.saved;
        EXPECT_EQ(difficulty, c.code) << c.saved;
    }
}

TEST_F(TitleTest, AButtonHeldAtCreationWaitsForItsRelease) {
    Hold(kc::X, true);
    Title* t = CreateTask<Title>(0.9f, Title::kIntro);
    // The held button is not taken as a press while it stays down from creation.
    for (int n = 0; n < 5; ++n) {
        t->Update();
    }
    EXPECT_EQ(t->state, Title::kIntro);
    // One frame with nothing held clears the latch, so the next press counts.
    ReleaseAll();
    t->Update();
    Hold(kc::X, true);
    t->Update();
    EXPECT_EQ(t->state, Title::kMenu);
    EXPECT_EQ(t->menuAlpha, 255);
    EXPECT_EQ(t->logoAlpha, 255);
    // Entering the menu from the intro puts the streak at alpha 192 and horizontal scale 30.
    EXPECT_EQ(t->streakAlpha, 192);
    EXPECT_FLOAT_EQ(t->streakScaleX, 30.0f);
}

TEST_F(TitleTest, AFreshTitleTurnsIntoTheIntroAndTheIntroIntoTheMenu) {
    Title* t = CreateTask<Title>(0.9f, Title::kFresh);
    t->Update();
    EXPECT_EQ(t->state, Title::kIntro);
    // A fresh title turns into the intro and runs the intro's first frame in the same update.
    EXPECT_EQ(t->phaseTimer, 1) << "the intro runs in the same frame";
    for (int n = 1; n < 500; ++n) {
        t->Update();
    }
    EXPECT_EQ(t->state, Title::kIntro);
    EXPECT_EQ(t->logoAlpha, 255);
    t->Update();
    // 500 updates stay in the intro with the logo fully shown; the 501st opens the menu with
    // menuAlpha at 0.
    EXPECT_EQ(t->state, Title::kMenu) << "501 intro frames";
    EXPECT_EQ(t->menuAlpha, 0);
    t->Update();
    EXPECT_EQ(t->menuAlpha, 1) << "the menu fades in by 1 a frame";
}

TEST_F(TitleTest, TheRingAcceleratesTowardTheItemAndSnapsOntoIt) {
    Title* t = MenuAtRest();
    Hold(kc::Down, true);
    t->Update();
    EXPECT_EQ(t->Cursor(), 2);
    EXPECT_EQ(Played(60), 1);
    // The speed grows by 0.0035 each frame the key is held, 0.0035 then 0.007, and Down turns the
    // angle downward.
    EXPECT_FLOAT_EQ(t->RingSpeed(), 0.0035f);
    EXPECT_FLOAT_EQ(t->ringAngle, 6.283f - 0.0035f);
    t->Update();
    EXPECT_EQ(t->Cursor(), 2) << "one step per press";
    EXPECT_FLOAT_EQ(t->RingSpeed(), 0.007f);
    ReleaseAll();
    // The count starts at 2 for the two updates already run; the ring must stop in fewer than 30.
    int frames = 2;
    while (t->RingSpeed() != 0.0f && frames < 100) {
        t->Update();
        ++frames;
    }
    EXPECT_EQ(t->ringAngle, Title::RingTarget(2)) << "stops dead on the item";
    EXPECT_LT(frames, 30);
    // Up goes the other way and snaps the same.
    Tap(t, kc::Up);
    Tap(t, kc::Up);
    EXPECT_EQ(t->Cursor(), 0);
    for (int n = 0; n < 100 && t->RingSpeed() != 0.0f; ++n) {
        t->Update();
    }
    EXPECT_EQ(t->ringAngle, Title::RingTarget(0));
    // From start (6.283) to item 0 is 7.068375 − 6.283 = 0.785375, about an eighth of a turn.
    EXPECT_FLOAT_EQ(Title::RingTarget(0), 7.068375f);
    Tap(t, kc::Up);
    EXPECT_EQ(t->Cursor(), 0) << "no wrap at the top";
}

TEST_F(TitleTest, ConfirmingWhileTheRingTurnsStartsNothing) {
    Title* t = MenuAtRest();
    // From start, Up moves to item 0.
    Tap(t, kc::Up); // to exit; the ring now turns
    ASSERT_NE(t->RingSpeed(), 0.0f);
    Tap(t, kc::X);
    EXPECT_EQ(t->state, Title::kMenu);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0);
    // Sound 36 is the confirm sound that leaving plays, so its absence means nothing started.
    EXPECT_EQ(Played(36), 0);
}

TEST_F(TitleTest, ThePressDuringTheFadeInOnlyCompletesIt) {
    Title* t = MenuAtRest();
    t->menuAlpha = 40;
    t->logoAlpha = 40;
    t->streakAlpha = 10;
    // A press while the menu fades in only brings the alphas to full and leaves the menu.
    Tap(t, kc::X);
    EXPECT_EQ(t->menuAlpha, 255);
    EXPECT_EQ(t->logoAlpha, 255);
    EXPECT_EQ(t->streakAlpha, 192);
    EXPECT_EQ(t->state, Title::kMenu);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0);
}

TEST_F(TitleTest, TheVolumeMovesInStepsOfFiveWithinItsRange) {
    Title* t = MenuAtRest();
    GoTo(t, Title::kItemVolume);
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    ASSERT_NE(music, nullptr);
    h.Audio().ClearCalls();
    struct Case {
        int32_t before;
        int key;
        int32_t after;
        int sounds;
    } cases[] = {{50, kc::Right, 55, 1}, {50, kc::Left, 45, 1},   {100, kc::Right, 100, 0},
                 {0, kc::Left, 0, 0},    {95, kc::Right, 100, 1}, {5, kc::Left, 0, 1}};
    for (const Case& c : cases) {
        soundVolume = c.before;
        // -1 marks the music volume as unwritten, so the test can tell whether a step wrote it.
        music->volume = -1.0f;
        const int before = Played(22);
        Tap(t, c.key);
        EXPECT_EQ(soundVolume, c.after) << c.before;
        EXPECT_EQ(Played(22) - before, c.sounds) << c.before;
        if (c.sounds != 0) {
            // A changed volume is handed to the music as a fraction: 55 becomes 0.55.
            EXPECT_FLOAT_EQ(music->volume, static_cast<float>(c.after) / 100.0f) << c.before;
        } else {
            EXPECT_EQ(music->volume, -1.0f) << "an unchanged volume leaves the music alone";
        }
    }
    // Held, it moves once.
    soundVolume = 50;
    Hold(kc::Right, true);
    // Ten frames with Right held move the volume only once, from 50 to 55.
    for (int n = 0; n < 10; ++n) {
        t->Update();
    }
    EXPECT_EQ(soundVolume, 55);
    ReleaseAll();
}

TEST_F(TitleTest, WithoutAMusicTaskTheVolumeStepReportsOncePerStepNotEveryFrame) {
    Title* t = MenuAtRest();
    GoTo(t, Title::kItemVolume);
    KillTasksOfGroup(t, TaskGroup::OggMusic);
    // Without a music task, thirty frames with no key held must not report anything.
    for (int n = 0; n < 30; ++n) {
        t->Update();
    }
    EXPECT_TRUE(h.System().Messages().empty()) << "idle frames ask nothing of the music";
    soundVolume = 50;
    Hold(kc::Right, true);
    for (int n = 0; n < 10; ++n) {
        t->Update();
    }
    ReleaseAll();
    t->Update();
    // The ten held frames and the release give a single step, and so a single message.
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "サウンド再生できません");
    EXPECT_EQ(soundVolume, 55) << "the setting still changes";
}

TEST_F(TitleTest, TheDifficultyMovesBetweenEasyAndHardWithoutWrapping) {
    savedDifficulty = 2;
    Title* t = MenuAtRest();
    GoTo(t, Title::kItemDifficulty);
    h.Audio().ClearCalls();
    struct Step {
        int key;
        int32_t index, code, sounds;
    } steps[] = {{kc::Right, 1, 28, 1}, {kc::Right, 1, 28, 1}, {kc::Left, 0, 2, 2},
                 {kc::Left, -1, 29, 3}, {kc::Left, -1, 29, 3}, {kc::Right, 0, 2, 4}};
    for (const Step& s : steps) {
        Tap(t, s.key);
        EXPECT_EQ(t->difficultyIndex, s.index);
        EXPECT_EQ(t->difficultyCode, s.code);
        EXPECT_EQ(Played(22), s.sounds);
    }
    // Confirm on the difficulty item does not leave the menu.
    Tap(t, kc::X);
    EXPECT_EQ(t->state, Title::kMenu) << "confirm on the difficulty does nothing";
}

TEST_F(TitleTest, SixHundredIdleFramesFadeTheMenuDownAndADirectionRestoresIt) {
    Title* t = MenuAtRest(); // idleFrames 1 after the tap's second frame
    while (t->idleFrames < 600) {
        t->Update();
    }
    // At 600 idle frames the menu is still at full brightness; the fade-down starts on frame 601.
    EXPECT_EQ(t->menuAlpha, 255);
    EXPECT_EQ(t->subState, -1);
    t->Update();
    EXPECT_EQ(t->idleFrames, 601);
    EXPECT_EQ(t->subState, 1);
    EXPECT_EQ(t->menuAlpha, 251);
    EXPECT_EQ(t->logoAlpha, 251);
    // The first fade-down step takes 4 from each alpha: 255 to 251 and 192 to 188.
    EXPECT_EQ(t->streakAlpha, 188);
    for (int n = 0; n < 10; ++n) {
        t->Update();
    }
    Hold(kc::Left, true);
    // A direction pressed during the fade-down restores full brightness and restarts the idle
    // count.
    t->Update();
    ReleaseAll();
    EXPECT_EQ(t->menuAlpha, 255);
    EXPECT_EQ(t->logoAlpha, 255);
    EXPECT_EQ(t->streakAlpha, 192);
    EXPECT_EQ(t->subState, -1);
    EXPECT_EQ(t->idleFrames, 0);
}

TEST_F(TitleTest, AButtonDuringTheFadeDownRestoresWithoutAnAction) {
    Title* t = MenuAtRest();
    while (t->idleFrames < 620) {
        t->Update();
    }
    ASSERT_LT(t->menuAlpha, 255);
    Tap(t, kc::X);
    EXPECT_EQ(t->state, Title::kMenu);
    EXPECT_EQ(t->menuAlpha, 255);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0);
    // The tap's second frame has already counted one or two idle frames again, so the count is
    // small but not 0.
    EXPECT_LT(t->idleFrames, 3);
}

TEST_F(TitleTest, TheDemoIsBuiltOnceEveryAlphaIsBelowFour) {
    Title* t = MenuAtRest();
    while (t->idleFrames < 662) {
        t->Update();
    }
    EXPECT_EQ(t->state, Title::kMenu);
    // From 251 at frame 601, 61 more steps of 4 give 251 − 244 = 7 at frame 662; the next step
    // would drop it to 3.
    EXPECT_EQ(t->menuAlpha, 7);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 0);
    t->Update();
    EXPECT_EQ(t->state, Title::kDemoCard);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Stage), 1);
    EXPECT_EQ(stageId, 0);
    EXPECT_EQ(replayPlayback, 1);
    EXPECT_EQ(difficulty, 29);
    // Building the demo also runs the card's first fade-in step, so the card is at 4.
    EXPECT_EQ(t->alpha, 4) << "the card's first step runs in the same frame";
}

// The entries that leave: confirm, the fade, then what follows on black.
class TitleEntryTest : public TitleTest {
  protected:
    // Confirms on `item` and checks the fade-out starts, then skips waiting out the fade by
    // setting it straight to black for the final update.
    void LeaveBy(Title* t, int32_t item) {
        GoTo(t, item);
        h.Audio().ClearCalls();
        Tap(t, kc::X);
        ASSERT_EQ(t->state, Title::kLeaving);
        EXPECT_EQ(Played(36), 1);
        TaskEx* fade = FindTaskByGroup(TaskGroup::FadeInOut, 0);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->state, FadeInOut::kFadingOut);
        t->Update();
        // While the fade is not black the title stays and does not act.
        ASSERT_EQ(TheTitle(), t) << "waits for black";
        fade->state = FadeInOut::kBlack;
        t->Update();
    }
};

TEST_F(TitleEntryTest, StartOpensTheStageSelectWithItsBox) {
    // Saved code 28 is carried unchanged into the run's difficulty.
    savedDifficulty = 28;
    Title* t = MenuAtRest();
    LeaveBy(t, Title::kItemStart);
    EXPECT_EQ(TheTitle(), nullptr);
    EXPECT_EQ(titlePhase, -1);
    EXPECT_EQ(difficulty, 28);
    EXPECT_EQ(savedDifficulty, 28);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::StageSelect), 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::YesNo), 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::TimeCount), 1);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::ControlPlayer), 1);
}

TEST_F(TitleEntryTest, ExitEndsTheProgramAfterTheFade) {
    Title* t = MenuAtRest();
    LeaveBy(t, Title::kItemExit);
    // Exit sets the run state to quit once the screen is black, and the title is gone.
    EXPECT_EQ(runState, kRunQuit);
    EXPECT_EQ(TheTitle(), nullptr);
}

TEST_F(TitleEntryTest, TheValueItemsDoNothingOnConfirm) {
    Title* t = MenuAtRest();
    for (int32_t item : {Title::kItemVolume, Title::kItemDifficulty}) {
        GoTo(t, item);
        h.Audio().ClearCalls();
        Tap(t, kc::X);
        EXPECT_EQ(t->state, Title::kMenu) << item;
        EXPECT_EQ(Played(36), 0) << item;
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0) << item;
    }
}

TEST_F(TitleEntryTest, TheKeyConfigurationAndReplayEntriesOpenTheirScreensAlone) {
    struct Case {
        int32_t item;
        int32_t group;
    };
    for (const Case c :
         {Case{Title::kItemKeyConfig, TaskGroup::Config}, Case{Title::kItemReplayList, TaskGroup::Replay}}) {
        // Each case starts from an empty task list, so one case's screen does not count in the
        // next.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        Title* t = MenuAtRest();
        LeaveBy(t, c.item);
        EXPECT_EQ(TheTitle(), nullptr) << c.item;
        ASSERT_EQ(CountTasksOfGroup(c.group), 1) << c.item;
        const TaskEx* screen = FindTaskByGroup(c.group, 0);
        // The opened screen is created at priority 0.5.
        EXPECT_EQ(screen->priority, 0.5f) << c.item;
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0) << "the title's fade went with it";
        EXPECT_EQ(titlePhase, 1) << c.item;
    }
}

TEST_F(TitleTest, DigestCoversEveryField) {
    Title* t = CreateTask<Title>(0.9f, Title::kIntro);
    // Fails if the title's digest leaves out any of its fields.
    ExpectDigestCoversFields(*t);
}

} // namespace

} // namespace TitleTest_file
