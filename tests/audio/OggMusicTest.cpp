// The music task through the headless harness: commands, the two players, pause and resume
// requests, fades, the pause menu, and the start-up failures.
#include <gtest/gtest.h>

#include "audio/AudioFixtures.h"
#include "core/InputDevices.h"
#include "core/Ogg_music.h"
#include "core/TaskArena.h"
#include "core/VoxLibrary.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"

namespace OggMusicTest_file {

namespace {

// This is one frame at 60 frames per second, about 16.67 ms. Step counts are multiplied by it to
// predict play positions.
constexpr double kFrameMs = 1000.0 / 60.0;

class OggMusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The trailing numbers are the effect ids these sounds play as; PlaySeCount matches those
        // ids.
        audiotest::WriteFile("DATA/wav/a-pause.wav", audiotest::MakeWav(100));   // 4
        audiotest::WriteFile("DATA/wav/a-caution.wav", audiotest::MakeWav(100)); // 22
        ASSERT_TRUE(h.Start());
        // Only the tests drive the music task here: the opening's scenes, which open and fade their
        // own tracks, go.
        while (TaskEx* scene = FindTaskByGroup(TaskGroup::Title, 0)) {
            DeleteTask(scene);
        }
        ResetKeyMap();
        audiotest::WriteOggStandIn("DATA/music/STAGE0-1.ogg");
        audiotest::WriteOggStandIn("DATA/music/boss1.ogg");
        ASSERT_NE(Music(), nullptr);
        // The calls made during start-up are cleared so the assertions see only what each test
        // does.
        h.Audio().ClearCalls();
    }
    static Ogg_music* Music() { return static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0)); }
    // These dereference the harness voice found for the player's handle, which the tests expect to
    // exist.
    const platform::MusicVoice& Stage() { return *h.Audio().Voice(Music()->stagePlayer.handle); }
    const platform::MusicVoice& Boss() { return *h.Audio().Voice(Music()->bossPlayer.handle); }
    void PlayStageTrack() { Music()->Command(67, "DATA/music/STAGE0-1.ogg", 0.0f); }
    // A run in progress, paused.
    void PauseRun() {
        // titlePhase -1 with stageId 0 is what the tests use as a run in progress; the pause is
        // set directly, without the pause key.
        titlePhase = -1;
        stageId = 0;
        runState = kRunPaused;
    }
    // This counts PlayEffect calls with effect id `id` since the last ClearCalls.
    int PlaySeCount(int id) {
        int n = 0;
        for (const auto& c : h.Audio().CallsNamed("PlayEffect")) {
            n += c.id == id ? 1 : 0;
        }
        return n;
    }
    GameHarness h{HarnessBackend::Null, false};
};

TEST_F(OggMusicTest, TheFirstSceneMakesTheMusicTaskWithTwoPlayers) {
    // The music task starts with state 2, fadeState -1, the stage channel and a single library
    // load.
    EXPECT_FLOAT_EQ(Music()->priority, 0.999991f);
    EXPECT_EQ(Music()->channel, Ogg_music::kStageChannel);
    EXPECT_EQ(Music()->state, 2);
    EXPECT_EQ(Music()->fadeState, -1);
    EXPECT_FLOAT_EQ(Music()->volume, 0.2f) << "the default volume setting, 20";
    EXPECT_TRUE(Music()->stagePlayer.Valid());
    EXPECT_TRUE(Music()->bossPlayer.Valid());
    EXPECT_NE(Music()->stagePlayer.handle, Music()->bossPlayer.handle);
    EXPECT_EQ(VoxLibraryLoads(), 1);
}

TEST_F(OggMusicTest, OpenAndPlayStartsTheTrackAtTheMusicVolume) {
    EXPECT_EQ(Music()->Command(67, "DATA/music/STAGE0-1.ogg", 0.0f), 1);
    EXPECT_EQ(h.Audio().TrackOf(Music()->stagePlayer.handle), "DATA/music/STAGE0-1.ogg");
    EXPECT_EQ(Stage().mode(), platform::MusicVoice::Mode::Playing);
    EXPECT_FLOAT_EQ(Music()->stagePlayer.GetVolume(), 0.2f);
    EXPECT_EQ(Boss().mode(), platform::MusicVoice::Mode::Stopped) << "only the current channel";
}

// Channel 13 is the boss player and any other channel the stage player. Code 71 truncates its
// argument toward zero on channel 46 (3.9 to 3, -2.5 to -2) but passes 5 on channel 13. Code 55
// with 0 fades over 8000 ms. Code 70 on the boss channel makes no call. Channel 7 and unknown
// codes make no call, and every command except 70 returns 1.
TEST_F(OggMusicTest, CommandsActOnTheCurrentChannelsPlayer) {
    struct Case {
        int32_t channel, code;
        float argument;
        const char* op; // the player call the command makes, "" none
        int32_t n;      // its integer argument
        int32_t result;
    } cases[] = {
        {46, 59, 0.0f, "MusicPause", 0, 1},
        {46, 65, 0.0f, "MusicStop", 0, 1},
        {46, 68, 0.0f, "MusicOpen", 0, 1},
        {46, 71, 3.9f, "MusicSetIntParam", 3, 1},
        {46, 71, -2.5f, "MusicSetIntParam", -2, 1},
        {13, 71, 3.9f, "MusicSetIntParam", 5, 1},
        {46, 72, 0.25f, "MusicSetFloatParam", 0, 1},
        {46, 55, 1500.7f, "MusicFade", 1500, 1},
        {46, 55, 0.0f, "MusicFade", 8000, 1},
        {13, 55, 250.0f, "MusicFade", 250, 1},
        {46, 70, 0.0f, "MusicIsPlaying", 0, -1},
        {13, 70, 0.0f, "", 0, 1},
        {7, 67, 0.0f, "", 0, 1},
        {46, 12345, 0.0f, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " code " << c.code);
        Music()->channel = c.channel;
        h.Audio().ClearCalls();
        EXPECT_EQ(Music()->Command(c.code, "DATA/music/STAGE0-1.ogg", c.argument), c.result);
        // `expected` is copied after the command, so it holds the handles the command used.
        const MusicPlayer expected = c.channel == 13 ? Music()->bossPlayer : Music()->stagePlayer;
        bool seen = false;
        for (const auto& call : h.Audio().Calls()) {
            if (call.op == c.op) {
                seen = true;
                EXPECT_EQ(call.id, expected.handle);
                if (c.code == 71 || c.code == 55) {
                    EXPECT_EQ(call.n, c.n);
                }
            }
            // Any call whose name starts with "Music" must target the expected player.
            EXPECT_TRUE(call.op.rfind("Music", 0) != 0 || call.id == expected.handle) << call.op;
        }
        if (c.op[0] != '\0') {
            EXPECT_TRUE(seen) << c.op;
        } else {
            // An empty op means the command made no audio call at all.
            EXPECT_EQ(h.Audio().Calls().size(), 0u);
        }
    }
}

TEST_F(OggMusicTest, IsPlayingCommandAnswersForTheStageChannel) {
    EXPECT_EQ(Music()->Command(70, nullptr, 0.0f), -1);
    PlayStageTrack();
    EXPECT_EQ(Music()->Command(70, nullptr, 0.0f), 1);
}

TEST_F(OggMusicTest, VolumeCommandTakesTheVolumeSetting) {
    PlayStageTrack();
    soundVolume = 65;
    Music()->Command(69, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(Music()->volume, 0.65f);
    EXPECT_FLOAT_EQ(Music()->stagePlayer.GetVolume(), 0.65f);
}

TEST_F(OggMusicTest, AMissingTrackLeavesThePlayerSilentAndTheGameRunning) {
    Music()->Command(67, "DATA/music/nothing-here.ogg", 0.0f);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0);
    EXPECT_EQ(Music()->Command(70, nullptr, 0.0f), -1);
    EXPECT_TRUE(h.Step(3));
}

// The fade runs over 8000 ms while the boss track starts on the other channel. After 60 frames
// (1000 ms) both positions have advanced, so both players run at once.
TEST_F(OggMusicTest, TheTwoPlayersSoundTogether) {
    PlayStageTrack();
    Music()->Command(55, nullptr, 0.0f); // the stage track fades out while the boss track starts
    Music()->channel = Ogg_music::kBossChannel;
    Music()->Command(67, "DATA/music/boss1.ogg", 0.0f);
    h.Step(60);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
    EXPECT_EQ(Music()->bossPlayer.IsPlaying(), 1);
    EXPECT_LT(Music()->stagePlayer.GetVolume(), 0.2f);
    EXPECT_FLOAT_EQ(Music()->bossPlayer.GetVolume(), 0.2f);
    EXPECT_NEAR(Boss().positionMs(), 1000.0, 1.0);
    EXPECT_NEAR(Stage().positionMs(), 1000.0, 1.0);
}

// Setting 70 gives 0.7. After 30 frames (500 ms) the volume is half, 0.35. After 61 frames in all
// (about 1017 ms) it is exactly 0 and fadeState is back to -1. The fade lowers the volume but does
// not stop the track.
TEST_F(OggMusicTest, AFadeOutEndsAtExactlyZeroWithTheTrackStillPlaying) {
    soundVolume = 70;
    Music()->Command(69, nullptr, 0.0f);
    PlayStageTrack();
    Music()->Command(55, nullptr, 1000.0f);
    EXPECT_EQ(Music()->fadeState, 1);
    h.Step(30);
    EXPECT_NEAR(Music()->stagePlayer.GetVolume(), 0.35f, 0.01f);
    EXPECT_EQ(Music()->fadeState, 1);
    h.Step(31);
    EXPECT_EQ(Music()->stagePlayer.GetVolume(), 0.0f);
    EXPECT_EQ(Music()->fadeState, -1) << "the task saw the fade end";
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
}

// musicControl -1 asks for a pause and 1 for a resume; 64 means the request was served. The pause
// lands on frame 61, and state 1 records that the track was playing. The position stays frozen for
// 120 frames and then advances again.
TEST_F(OggMusicTest, PauseKeepsThePositionAndResumeGoesOnFromIt) {
    PlayStageTrack();
    h.Step(60);
    musicControl = -1;
    h.Step();
    EXPECT_EQ(musicControl, 64);
    EXPECT_EQ(Music()->state, 1) << "it was playing";
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0);
    const double kept = Stage().positionMs();
    EXPECT_NEAR(kept, 61 * kFrameMs, 1.0);
    h.Step(120);
    EXPECT_DOUBLE_EQ(Stage().positionMs(), kept);
    musicControl = 1;
    h.Step();
    EXPECT_EQ(musicControl, 64);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
    h.Step(30);
    EXPECT_NEAR(Stage().positionMs(), kept + 30 * kFrameMs, 1.0);
    EXPECT_FLOAT_EQ(Music()->stagePlayer.GetVolume(), 0.2f);
}

// A resume request stays at 1 until something was paused. Stopping with code 65 leaves state 2, so
// the request still waits. A pause while stopped sets state -1, after which the resume is served
// but plays nothing.
TEST_F(OggMusicTest, ResumeWaitsWhenNothingWasPaused) {
    PlayStageTrack();
    musicControl = 1; // playing: nothing to resume, the request waits
    h.Step(3);
    EXPECT_EQ(musicControl, 1);
    Music()->Command(65, nullptr, 0.0f);
    h.Step();
    EXPECT_EQ(musicControl, 1) << "never paused (state 2): still waiting";
    musicControl = -1; // stopped: the memo says it was not playing
    h.Step();
    EXPECT_EQ(Music()->state, -1);
    musicControl = 1;
    h.Step();
    EXPECT_EQ(musicControl, 64);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0) << "what was not playing stays quiet";
}

// 240 frames are half of the 8000 ms fade, and the pause lands one frame later. On resume, exactly
// one MusicFade call goes from the held volume to 0 over the remaining fadeMs, and 241 more frames
// cover that time.
TEST_F(OggMusicTest, PausingHalfWayThroughAFadeFadesTheRestOverHalfTheTime) {
    PlayStageTrack();
    Music()->Command(55, nullptr, 0.0f); // 8000 ms
    h.Step(240);                         // 4000 ms
    musicControl = -1;
    h.Step();
    EXPECT_NEAR(Music()->fadeMs, 4000 - kFrameMs, 3.0);
    const float left = Music()->stagePlayer.GetVolume();
    h.Step(100);
    EXPECT_FLOAT_EQ(Music()->stagePlayer.GetVolume(), left) << "a paused fade stands still";
    EXPECT_EQ(Music()->fadeState, 1);
    h.Audio().ClearCalls();
    musicControl = 1;
    h.Step();
    const auto fades = h.Audio().CallsNamed("MusicFade");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_FLOAT_EQ(fades[0].a, left);
    EXPECT_EQ(fades[0].b, 0.0f);
    EXPECT_EQ(fades[0].n, Music()->fadeMs);
    h.Step(241);
    EXPECT_EQ(Music()->stagePlayer.GetVolume(), 0.0f);
    EXPECT_EQ(Music()->fadeState, -1);
}

// The remaining time is planned as the held volume's share of full volume 1, not of the task's
// volume 0. For example, a held 0.4 gives about 3200 ms.
TEST_F(OggMusicTest, PausingAFadeAtMusicVolumeZeroDoesNotDivideByZero) {
    // The task's volume is 0 while the player was set louder by hand (as a volume screen does).
    soundVolume = 0;
    Music()->Command(69, nullptr, 0.0f);
    Music()->Command(68, "DATA/music/STAGE0-1.ogg", 0.0f);
    Music()->stagePlayer.SetVolume(0.5f);
    Music()->stagePlayer.Play();
    Music()->Command(55, nullptr, 0.0f);
    h.Step(10);
    const float left = Music()->stagePlayer.GetVolume();
    musicControl = -1;
    h.Step();
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0);
    EXPECT_NEAR(Music()->fadeMs, left * 8000.0f, 10.0f) << "planned against full volume (one frame later)";
    musicControl = 1;
    h.Step();
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
    // fadeMs / 16 frames of about 16.67 ms each already cover fadeMs milliseconds; 2 frames are
    // added as margin.
    h.Step(Music()->fadeMs / 16 + 2);
    EXPECT_EQ(Music()->stagePlayer.GetVolume(), 0.0f);
    EXPECT_EQ(Music()->fadeState, -1);
}

// Outside a run, losing the focus pauses the music and regaining it resumes at once; the request
// is served (64).
TEST_F(OggMusicTest, ActivationAtTheTitleResumesAtOnce) {
    PlayStageTrack();
    h.Window().Inject({platform::WindowEventType::Deactivate});
    h.Step();
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0) << "paused while inactive";
    h.Window().Inject({platform::WindowEventType::Activate});
    h.Step();
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
    EXPECT_EQ(musicControl, 64);
}

// During a run, regaining the focus leaves the run paused and the music silent until C confirms
// continue.
TEST_F(OggMusicTest, ActivationDuringARunLeavesTheMusicPausedUntilContinue) {
    PlayStageTrack();
    titlePhase = -1;
    stageId = 0;
    h.Window().Inject({platform::WindowEventType::Deactivate});
    h.Step();
    h.Window().Inject({platform::WindowEventType::Activate});
    h.Step(5);
    EXPECT_EQ(runState, kRunPaused);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0);
    h.SetKey(platform::kc::C, true); // confirm "continue"
    h.Step();
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
}

// ---- Pause menu ----

TEST_F(OggMusicTest, AKeyHeldIntoThePauseConfirmsNothingUntilReleased) {
    // A key held into the pause confirms nothing. After its release, X confirms continue and plays
    // effect 4 once more. The resume may still be pending or already served, so either value is
    // accepted.
    PauseRun();
    h.SetKey(platform::kc::Q, true); // the pause key, still held
    h.Step(5);
    EXPECT_EQ(runState, kRunPaused);
    h.SetKey(platform::kc::Q, false);
    h.Step();
    EXPECT_EQ(runState, kRunPaused);
    const int pauseSounds = PlaySeCount(4);
    h.SetKey(platform::kc::X, true);
    h.Step();
    EXPECT_EQ(runState, kRunRunning) << "continue";
    EXPECT_EQ(musicControl == 1 || musicControl == 64, true);
    EXPECT_EQ(PlaySeCount(4), pauseSounds + 1);
}

// One Q press pauses both the run and the music in the same frame. C must come after Q's release.
TEST_F(OggMusicTest, ContinueResumesTheRunAndItsMusic) {
    PlayStageTrack();
    titlePhase = -1;
    stageId = 0;
    h.SetKey(platform::kc::Q, true); // the pause key
    h.Step();
    EXPECT_EQ(runState, kRunPaused);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0);
    h.SetKey(platform::kc::Q, false);
    h.Step();
    h.SetKey(platform::kc::C, true);
    h.Step();
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(musicControl, 64) << "the resume was served in the same frame";
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
}

// Losing the focus while the pause menu is up must not overwrite what the pause kept (the music was
// playing): continue brings it back.
TEST_F(OggMusicTest, ADeactivationWhilePausedKeepsTheMusicForContinue) {
    // The pause's memo that the music was playing must survive the focus loss and return.
    PlayStageTrack();
    titlePhase = -1;
    stageId = 0;
    h.SetKey(platform::kc::Q, true);
    h.Step();
    h.SetKey(platform::kc::Q, false);
    h.Step();
    ASSERT_EQ(runState, kRunPaused);
    h.Window().Inject({platform::WindowEventType::Deactivate});
    h.Step();
    h.Window().Inject({platform::WindowEventType::Activate});
    h.Step(3);
    h.SetKey(platform::kc::C, true);
    h.Step();
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 1);
}

// The pause menu takes a controller's buttons as well as the keyboard's.
TEST_F(OggMusicTest, AControllerButtonConfirmsThePauseMenu) {
    // Two frames pass after plugging controller 1 before its button 0 is pressed.
    PlayStageTrack();
    PauseRun();
    ASSERT_TRUE(h.Input().PlugController(1));
    h.Step(2);
    h.Input().SetControllerButton(1, 0, true);
    h.Step();
    EXPECT_EQ(runState, kRunRunning) << "continue";
}

TEST_F(OggMusicTest, TheCursorMovesOncePerPressAndHidesTheMenuBelowQuit) {
    PauseRun();
    // The first frame with no key held lets the menu take presses; the next frame's draw count is
    // the shown baseline.
    h.Step(); // no key: latches open
    int32_t before = drawCount;
    h.Step();
    const int32_t shown = drawCount - before;
    EXPECT_EQ(Music()->counter2, Ogg_music::kCursorContinue);

    // Down held for 3 frames moves the cursor once and plays effect 22 once.
    h.SetKey(platform::kc::Down, true);
    h.Step(3);
    EXPECT_EQ(Music()->counter2, Ogg_music::kCursorQuit) << "a held key moves once";
    EXPECT_EQ(PlaySeCount(22), 1);
    h.SetKey(platform::kc::Down, false);
    h.Step();
    h.SetKey(platform::kc::Down, true);
    h.Step();
    EXPECT_EQ(Music()->counter2, Ogg_music::kCursorHidden);
    h.SetKey(platform::kc::Down, false);
    before = drawCount;
    h.Step();
    // The hidden menu draws 6 fewer items than the shown one.
    EXPECT_EQ(shown - (drawCount - before), 6) << "hidden: no panel, frame, heading, items or cursor";
    h.SetKey(platform::kc::C, true);
    h.Step();
    EXPECT_EQ(runState, kRunPaused) << "a choice with the menu hidden does nothing";
    h.SetKey(platform::kc::C, false);
    // Up from the hidden position goes to quit and does not repeat while held. Two further presses
    // stop at continue.
    h.SetKey(platform::kc::Up, true);
    h.Step();
    EXPECT_EQ(Music()->counter2, Ogg_music::kCursorQuit);
    h.Step(3);
    EXPECT_EQ(Music()->counter2, Ogg_music::kCursorQuit);
    h.SetKey(platform::kc::Up, false);
    h.Step();
    h.SetKey(platform::kc::Up, true);
    h.Step();
    h.SetKey(platform::kc::Up, false);
    h.Step();
    h.SetKey(platform::kc::Up, true);
    h.Step();
    EXPECT_EQ(Music()->counter2, Ogg_music::kCursorContinue) << "never above continue";
}

// From continue, one Down reaches quit, and V confirms it. That sets the quit run state and phase
// 8, and pauses the music in the same frame. The next update puts the cursor back on continue.
TEST_F(OggMusicTest, QuitGoesToTheMenusAndPausesTheMusic) {
    PlayStageTrack();
    PauseRun();
    h.Step();
    h.SetKey(platform::kc::Down, true);
    h.Step();
    h.SetKey(platform::kc::Down, false);
    h.SetKey(platform::kc::V, true);
    h.Step();
    EXPECT_EQ(runState, kRunQuitToMenu);
    EXPECT_EQ(gamePhase, 8);
    EXPECT_EQ(musicControl, 64) << "served in the same frame";
    EXPECT_EQ(Music()->stagePlayer.IsPlaying(), 0);
    h.SetKey(platform::kc::V, false);
    h.Step();
    EXPECT_EQ(Music()->counter2, Ogg_music::kCursorContinue) << "the update puts the cursor back";
}

// ---- Start-up failures ----

class OggMusicStartTest : public ::testing::Test {
  protected:
    // This collects the texts of the system messages that carry the start-up failure caption.
    std::vector<std::string> StartupTexts() {
        std::vector<std::string> out;
        for (const auto& m : h.System().Messages()) {
            if (m.caption == "起動できません") {
                out.push_back(m.text);
            }
        }
        return out;
    }
    GameHarness h{HarnessBackend::Null, false};
};

// Case 1 has no audio device: two failure texts and no player made. Case 2 allows no new player:
// both creations fail, giving two texts. Case 3 allows one: one player made and one text. Every
// case sets the fatal run state while the window stays, and deleting the task releases the players
// it made. The next step then ends the program.
TEST_F(OggMusicStartTest, FailuresSayWhyAndEndTheProgramAtTheNextFrame) {
    struct Case {
        bool audio;
        int playerLimit;
        std::vector<std::string> texts;
        int players;
    } cases[] = {
        {false, 8, {"Vox_d.dllの読み込みに失敗しました", "oggサウンドドライバ取得に失敗しました"}, 0},
        {true, 0, {"oggサウンドドライバ生成に失敗しました", "oggサウンドドライバ生成に失敗しました"}, 0},
        {true, 1, {"oggサウンドドライバ生成に失敗しました"}, 1},
    };
    ASSERT_TRUE(h.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front());
        runState = kRunRunning;
        h.System().ClearMessages();
        // The music task is removed first, so only the new task's players are counted.
        KillTasksOfGroup(nullptr, TaskGroup::OggMusic);
        platform::Platform p = platform::Current();
        p.audio = c.audio ? &h.Audio() : nullptr;
        platform::SetCurrent(p);
        // The limit is relative: c.playerLimit new players on top of those already alive.
        h.Audio().SetPlayerLimit(c.playerLimit + h.Audio().LivePlayers());
        const int before = h.Audio().LivePlayers();
        Ogg_music* music = CreateTask<Ogg_music>(0.999991f);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(StartupTexts(), c.texts);
        EXPECT_EQ(h.Audio().LivePlayers() - before, c.players);
        EXPECT_EQ(runState, kRunFatal);
        EXPECT_NE(mainWindow, nullptr) << "the window is not destroyed during the frame";
        music->Command(67, "DATA/music/x.ogg", 0.0f); // a missing player is never called
        DeleteTask(music);
        EXPECT_EQ(h.Audio().LivePlayers(), before);
        p.audio = &h.Audio();
        platform::SetCurrent(p);
    }
    EXPECT_FALSE(h.Step(2)) << "the next frame ends the program";
}

// Each music task adds one library load, and deleting it drops that load. Finish drops the last
// load and every player.
TEST_F(OggMusicStartTest, EachTaskLoadsTheLibraryOnceAndFreesIt) {
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(VoxLibraryLoads(), 1);
    Ogg_music* second = CreateTask<Ogg_music>(0.5f);
    EXPECT_EQ(VoxLibraryLoads(), 2);
    DeleteTask(second);
    EXPECT_EQ(VoxLibraryLoads(), 1);
    h.Finish();
    EXPECT_EQ(VoxLibraryLoads(), 0);
    EXPECT_EQ(h.Audio().LivePlayers(), 0);
}

} // namespace

} // namespace OggMusicTest_file
