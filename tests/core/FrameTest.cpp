// The frame function, start-up and shutdown, driven through the headless harness.
#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

#include "core/InputDevices.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "platform/NullGraphics.h"

namespace FrameTest_file {

namespace {

// A task that counts its updates and draws in its own fields.
class CountingTask : public TaskEx {
  public:
    // Probe finds this task through group 600. Updates bump counter and draws bump counter2, both
    // TaskEx fields.
    CountingTask() { groupId = 600; }
    void Update() override { ++counter; }
    void Draw(platform::Sprite*) override { ++counter2; }
};

class FrameTest : public ::testing::Test {
  protected:
    // Order matters: the music task and the title scenes are removed only after Start has made
    // them, and the probe is added last.
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        ResetKeyMap();
        // The music task answers musicControl requests at once; these tests read the requests.
        DeleteTask(FindTaskByGroup(TaskGroup::OggMusic, 0));
        // The first scene would take the keys these tests press as a skip to the title.
        while (TaskEx* scene = FindTaskByGroup(TaskGroup::Title, 0)) {
            DeleteTask(scene);
        }
        ASSERT_NE(CreateTask<CountingTask>(0.5f), nullptr);
    }
    // Returns the first task in group 600, which is the CountingTask made in SetUp.
    static TaskEx* Probe() { return FindTaskByGroup(600, 0); }
    // This is the state the pause tests treat as a run. PauseKeyIsIgnoredInMenusAndStoryScenes
    // shows that titlePhase 1 or stageId 9999 blocks the pause.
    void EnterRun() {
        titlePhase = -1;
        stageId = 0;
        runState = kRunRunning;
    }
    GameHarness h{HarnessBackend::Null, false};
};

// Pausing happens on the press, not while the key is held. Updates stop while draws go on, so
// three steps add 3 draws and no updates. After a resume with the key still down, only a release
// and a new press pause again.
TEST_F(FrameTest, PauseKeyPausesOnceWhileHeldAndOnlyDuringARun) {
    EnterRun();
    h.SetKey(platform::kc::Q, true);
    h.Step();
    EXPECT_EQ(runState, kRunPaused);
    EXPECT_EQ(musicControl, -1);
    const int32_t updates = Probe()->counter;
    const int32_t draws = Probe()->counter2;
    h.Step(3);
    EXPECT_EQ(Probe()->counter, updates) << "no update while paused";
    EXPECT_EQ(Probe()->counter2, draws + 3) << "every draw still runs";

    // The pause menu resumes the run while the key is still held: no second pause.
    runState = kRunRunning;
    h.Step();
    EXPECT_EQ(runState, kRunRunning);
    h.SetKey(platform::kc::Q, false);
    h.Step();
    h.SetKey(platform::kc::Q, true);
    h.Step();
    EXPECT_EQ(runState, kRunPaused);
}

TEST_F(FrameTest, TheControllersPauseButtonPausesARun) {
    EnterRun();
    // One step is run after plugging in the controller, so it is picked up before its button is
    // pressed.
    ASSERT_TRUE(h.Input().PlugController(1));
    h.Step();
    h.Input().SetControllerButton(1, 9, true); // the button of the pause slot in the default map
    h.Step();
    EXPECT_EQ(runState, kRunPaused);
}

TEST_F(FrameTest, PauseKeyIsIgnoredInMenusAndStoryScenes) {
    struct Case {
        int32_t titlePhase, stageId;
    } cases[] = {{1, 0}, {-1, 9999}, {1, 9999}};
    // The key is released after each case, so every case starts from a fresh press.
    for (const Case& c : cases) {
        titlePhase = c.titlePhase;
        stageId = c.stageId;
        runState = kRunRunning;
        h.SetKey(platform::kc::Q, true);
        h.Step();
        EXPECT_EQ(runState, kRunRunning) << c.titlePhase << "/" << c.stageId;
        h.SetKey(platform::kc::Q, false);
        h.Step();
    }
}

// Two steps take frames 58 to 59, then 60, which wraps to 0. The wrap carries seconds 59 to 0,
// minutes 59 to 0 and hours 4 to 5.
TEST_F(FrameTest, PlayClockCountsEveryFrameAndCarries) {
    playTimeFrames = 58;
    playTimeSeconds = 59;
    playTimeMinutes = 59;
    playTimeHours = 4;
    h.Step(2);
    EXPECT_EQ(playTimeFrames, 0);
    EXPECT_EQ(playTimeSeconds, 0);
    EXPECT_EQ(playTimeMinutes, 0);
    EXPECT_EQ(playTimeHours, 5);
}

// Minutes still wrap to 0, but hours hold at INT32_MAX instead of adding one.
TEST_F(FrameTest, ThePlayClockStopsAtItsLargestHourInsteadOfOverflowing) {
    playTimeFrames = 59;
    playTimeSeconds = 59;
    playTimeMinutes = 59;
    playTimeHours = INT32_MAX;
    h.Step();
    EXPECT_EQ(playTimeMinutes, 0);
    EXPECT_EQ(playTimeHours, INT32_MAX);
}

// Once inactive, five steps bring no update, draw or present. The frame clock still moves by 5
// (mod 60), and exactly 1 ms of sleep is added per step.
TEST_F(FrameTest, InactiveWindowOnlyCountsTheClockAndSleeps) {
    h.Window().Inject({platform::WindowEventType::Deactivate});
    h.Step();
    ASSERT_EQ(appActive, 0);
    const int32_t updates = Probe()->counter;
    const int32_t draws = Probe()->counter2;
    const uint64_t presents = h.Null()->PresentCount();
    const int32_t frames = playTimeFrames;
    const int slept = h.System().SleptMs();
    h.Step(5);
    EXPECT_EQ(Probe()->counter, updates);
    EXPECT_EQ(Probe()->counter2, draws);
    EXPECT_EQ(h.Null()->PresentCount(), presents);
    EXPECT_EQ(playTimeFrames, (frames + 5) % 60);
    EXPECT_EQ(h.System().SleptMs(), slept + 5);
}

// Deactivating during a run sets musicControl to -1, and activating pauses the run and sets it to
// 64. In the front end, both events in one step leave the run going and set it to 1.
TEST_F(FrameTest, ReactivationPausesARunButResumesTheFrontEnd) {
    EnterRun();
    h.Window().Inject({platform::WindowEventType::Deactivate});
    h.Step();
    EXPECT_EQ(musicControl, -1);
    h.Window().Inject({platform::WindowEventType::Activate});
    h.Step();
    EXPECT_EQ(appActive, 1);
    EXPECT_EQ(runState, kRunPaused);
    EXPECT_EQ(musicControl, 64);

    titlePhase = 1;
    runState = kRunRunning;
    h.Window().Inject({platform::WindowEventType::Deactivate});
    h.Window().Inject({platform::WindowEventType::Activate});
    h.Step();
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(musicControl, 1);
}

TEST(StartUpTest, FatalAndQuitRunStatesEndTheProgramAtTheNextFrame) {
    for (int32_t code : {kRunFatal, kRunQuit}) {
        // Each code gets a fresh harness, so the second pass starts from a new window and arena.
        GameHarness run{HarnessBackend::Null, false};
        ASSERT_TRUE(run.Start());
        run.Step(2);
        runState = code;
        EXPECT_FALSE(run.Step(3));
        EXPECT_FALSE(run.Window().Exists());
        EXPECT_EQ(taskArenaBase, nullptr) << "the window's destruction ran every task's destructor";
        EXPECT_EQ(run.Finish(), 0);
    }
}

// Takes a sixtieth of a second of the fake clock every update, as a frame paced by the display would.
class SlowTask : public TaskEx {
  public:
    explicit SlowTask(platform::HeadlessSystem* s) : system(s) {}
    // Each update advances the headless clock by about 16.67 ms, so 60 frames fill one second.
    void Update() override { system->AdvanceMs(1000.0 / 60.0); }
    platform::HeadlessSystem* system;
};

// A second that ends inside a frame carries its overshoot into the next one: at 400 ms a frame the
// first count comes after three frames (1200 ms, 200 carried), the next after two more.
TEST_F(FrameTest, TheFrameRateCountCarriesTheOvershootOfItsSecond) {
    struct VerySlowTask : TaskEx {
        explicit VerySlowTask(platform::HeadlessSystem* s) : system(s) {}
        void Update() override { system->AdvanceMs(400.0); }
        platform::HeadlessSystem* system;
    };
    // Both counters are cleared so that the count starts from this test's first frame.
    renderCount = 0;
    statTimeMs = 0.0;
    CreateTask<VerySlowTask>(0.9f, &h.System());
    h.Step(3);
    EXPECT_EQ(framesPerSecond, 3);
    EXPECT_NEAR(statTimeMs, 200.0, 1.0);
    // The carried 200 ms plus two frames of 400 ms is exactly 1000, so the count is 2 with nothing
    // left over.
    h.Step(2);
    EXPECT_EQ(framesPerSecond, 2);
    EXPECT_NEAR(statTimeMs, 0.0, 1.0);
}

TEST_F(FrameTest, StatisticsCountFramesPerSecond) {
    CreateTask<SlowTask>(0.9f, &h.System());
    // Sixty-one frames of about 16.67 ms cross one second, so the count is about 60. The range
    // allows for the second's boundary falling on either side of a frame.
    h.Step(61);
    EXPECT_GE(framesPerSecond, 59);
    EXPECT_LE(framesPerSecond, 61);
}

TEST(StartUpTest, FirstTaskIsTheOpeningSceneWithItsGlobals) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    TaskEx* op1 = FindTaskByGroup(TaskGroup::Title, 0);
    ASSERT_NE(op1, nullptr);
    EXPECT_EQ(op1->kind, 19);
    EXPECT_EQ(op1->priority, 0.3f);
    EXPECT_EQ(titlePhase, 1);
    EXPECT_EQ(stageId, 9999);
    EXPECT_EQ(gamePhase, 4);
    EXPECT_EQ(playerHitState, 62);
    EXPECT_EQ(forwardSpeed, 0.02f) << "the last waiting scene's constructor sets it last";
    EXPECT_EQ(runState, kRunRunning) << "start-up sets the run state after the loads";
    h.Step(300);
    // The caption has faded in below the picture; the corners stay black.
    int lit = 0;
    // Every fourth pixel in the caption band is sampled: 14 rows by 62 columns, 868 samples. Alpha
    // is masked off, so only colour counts as lit.
    for (int y = 556; y < 612; y += 4) {
        for (int x = 76; x < 324; x += 4) {
            lit += (h.Pixel(x, y) & 0x00FFFFFFu) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
    // The corner must be fully opaque black.
    EXPECT_EQ(h.Pixel(2, 2), 0xFF000000u);
}

// A second copy stops before any window is made. It shows exactly one message and exits with code
// 0.
TEST(StartUpTest, SecondInstanceShowsItsMessageAndExitsWithZero) {
    GameHarness h{HarnessBackend::Null, false};
    h.System().SetOtherInstanceRunning(true);
    EXPECT_FALSE(h.Start());
    EXPECT_EQ(h.ExitCode(), 0);
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "多重起動不可");
    EXPECT_EQ(h.System().Messages()[0].text, "既に起動していますよ");
    EXPECT_FALSE(h.Window().Exists());
}

TEST(StartUpTest, ALockFileThatCannotBeMadeIsNamedNotTakenForASecondCopy) {
    GameHarness h{HarnessBackend::Null, false};
    // The lock problem text must appear inside the message, so the user sees what went wrong.
    h.System().SetInstanceLockProblem("Ostrevane.lock: Is a directory");
    EXPECT_FALSE(h.Start());
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "起動できません");
    EXPECT_NE(h.System().Messages()[0].text.find("Ostrevane.lock: Is a directory"), std::string::npos);
    EXPECT_FALSE(h.Window().Exists());
}

// The first message names the first archive that failed to load, yet Start succeeds, the run state
// is running and frames go on.
TEST(StartUpTest, MissingArchivesShowTheirMessagesButStartUpGoesOn) {
    GameHarness h{HarnessBackend::Null, false};
    ASSERT_TRUE(h.Start());
    const auto& msgs = h.System().Messages();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs[0].caption, "確認");
    EXPECT_EQ(msgs[0].text, "[DATA/GDAT/a-player1.gdat]のロードに失敗");
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_TRUE(h.Step(3));
}

// Escape destroys the window exactly once. The shutdown that follows releases the instance lock
// and enables the screen saver again.
TEST(StartUpTest, EscapeClosesTheWindowAndTheProgramEndsWithZero) {
    GameHarness h{HarnessBackend::Null, false};
    ASSERT_TRUE(h.Start());
    h.Step(2);
    h.Window().Inject({platform::WindowEventType::KeyDown, platform::WindowKey::Escape});
    EXPECT_FALSE(h.Step(3));
    EXPECT_EQ(h.Window().DestroyCount(), 1);
    EXPECT_EQ(h.Finish(), 0);
    EXPECT_FALSE(h.System().LockHeld());
    EXPECT_TRUE(h.System().ScreenSaverEnabled());
}

TEST(StartUpTest, ShutdownWritesTheSaveFile) {
    GameHarness h{HarnessBackend::Null, false};
    ASSERT_TRUE(h.Start());
    soundVolume = 55; // a setting changed during the session
    h.Window().Inject({platform::WindowEventType::KeyDown, platform::WindowKey::Escape});
    h.Step(3);
    EXPECT_EQ(h.Finish(), 0);
    std::ifstream in(h.GameDir() + "/Sdata.dat", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The save file must be exactly 2800 bytes.
    ASSERT_EQ(bytes.size(), 2800u);
    // Only the first byte of the sixth 32-bit word (offset 5 × 4 = 20) is checked against the new
    // volume.
    EXPECT_EQ(static_cast<uint8_t>(bytes[5 * 4]), 55) << "the volume word";
}

TEST(StartUpTest, NoWindowMeansAnEarlyExit) {
    GameHarness h{HarnessBackend::Null, false};
    // If the window cannot be created, Start fails with exit code 0 and the instance lock is
    // released.
    h.Window().FailCreate(true);
    EXPECT_FALSE(h.Start());
    EXPECT_EQ(h.ExitCode(), 0);
    EXPECT_FALSE(h.System().LockHeld());
}

} // namespace

} // namespace FrameTest_file
