// The attract demo: what it builds, that it plays the demo file the same way every time, a button
// ending it, and its two endings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "TitleFixture.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/ReplayFile.h"
#include "frontend/Op1.h"
#include "frontend/TitleDemoBuilder.h"
#include "frontend/StageSelect.h"
#include "frontend/TitleDemoRecorder.h"
#include "harness/DigestCoverage.h"
#include "harness/StageRuns.h"
#include "hud/LifeBar.h"

namespace TitleDemoTest_file {

namespace {

using titletest::TitleTest;
namespace kc = platform::kc;

// The groups of the demo's tasks, one entry per task in creation order.
const std::vector<int32_t> kDemoTaskGroups = {39, 10, 35, 20, 5,  38, 21, 0,  3,  22, 42,
                                              23, 8,  17, 17, 12, 34, 27, 46, 14, 11, 32};

class TitleDemoTest : public TitleTest {
  protected:
    // A title whose idle fade-down has just finished: its next update builds the demo.
    Title* FadedDown() {
        Title* t = MenuAtRest();
        t->idleFrames = 700;
        t->subState = 1;
        t->menuAlpha = t->logoAlpha = t->streakAlpha = 3;
        return t;
    }
};

// Seeds the serial counter with a value a fresh game would not have, so the build starts from a
// world that has already made objects.
TEST_F(TitleDemoTest, TheDemoBuildsItsStageZeroRun) {
    objectSerial = 12345;
    Title* t = FadedDown();
    // With every alpha at 3 and the fade-down under way, this single update builds the whole demo
    // run.
    t->Update();
    ASSERT_EQ(t->state, Title::kDemoCard);
    EXPECT_EQ(stageId, 0);
    EXPECT_EQ(replayPlayback, 1);
    EXPECT_EQ(difficulty, 29);
    EXPECT_EQ(titlePhase, 1) << "the key reader plays the demo file";
    // Some groups, such as 17, appear more than once in the list, so the check asks for at least
    // one task per group rather than an exact count.
    for (int32_t g : kDemoTaskGroups) {
        EXPECT_GE(CountTasksOfGroup(g), 1) << "group " << g;
    }
    const auto* keys = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->mode, KeyGet::kModePlayback);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Stage, 0)->kind, 28) << "the stage's attract mode";
    // The energy gauge is set up in place.
    const auto* gauge = static_cast<const LifeBar*>(FindTaskByGroup(TaskGroup::LifeBar, 1));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->kind, 42);
    EXPECT_EQ(gauge->frame, 3);
    EXPECT_EQ(gauge->counter2, 1);
    // The gauge's place, sheet columns 256 to 512 and half scale are checked as exact values.
    EXPECT_FLOAT_EQ(gauge->screenX, 934.0f);
    EXPECT_FLOAT_EQ(gauge->screenY, 300.0f);
    EXPECT_FLOAT_EQ(gauge->srcLeft, 256.0f);
    EXPECT_FLOAT_EQ(gauge->srcRight, 512.0f);
    EXPECT_FLOAT_EQ(gauge->barScale, 0.5f);
    EXPECT_EQ(gauge->fillRed, 255);
    EXPECT_EQ(gauge->frameAlpha, 255);
}

// Five whole-task frames run first so the demo is under way before the button ends it.
TEST_F(TitleDemoTest, AButtonEndsTheDemoAndShowsTheMenuAtFullBrightness) {
    Title* t = FadedDown();
    t->Update();
    ASSERT_EQ(t->state, Title::kDemoCard);
    for (int n = 0; n < 5; ++n) {
        UpdateAllTasks(); // may compact the arena: the title is found again below
    }
    // The title pointer taken before the frames may no longer be valid, so it is looked up again
    // before it is used.
    t = TheTitle();
    ASSERT_NE(t, nullptr);
    // The button is held, not tapped: the single update below must see it pressed.
    Hold(kc::X, true);
    t->Update();
    EXPECT_EQ(t->state, Title::kMenu);
    EXPECT_EQ(t->menuAlpha, 255);
    EXPECT_EQ(t->logoAlpha, 255);
    EXPECT_FLOAT_EQ(t->streakX, 512.0f);
    // Ending the demo removes every task the build made, in each listed group.
    for (int32_t g : kDemoTaskGroups) {
        EXPECT_EQ(CountTasksOfGroup(g), 0) << "group " << g;
    }
    // The title survives the teardown at the same address.
    EXPECT_EQ(TheTitle(), t);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::OggMusic), 1) << "the music stays";
    // Ending the demo leaves one request for the arena to compact itself.
    EXPECT_EQ(compactionRequest, 1);
}

// The card fades in first; its end is seen as subState leaving -1.
TEST_F(TitleDemoTest, TheOverlayTimeline) {
    Title* t = FadedDown();
    t->Update();
    // The count starts at 1 because the build's update already ran the card's first step: 63
    // updates at 4 a frame give 63 × 4 = 252.
    int frames = 1;
    while (t->subState == -1) {
        t->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 63) << "the card fades in by 4 a frame";
    EXPECT_EQ(t->alpha, 252);
    // One more update moves the card on to its caption, whose alpha starts small.
    t->Update();
    EXPECT_EQ(t->logoAlpha, 5) << "the caption pulses";
    while (t->state == Title::kDemoCard) {
        t->Update();
        // The limit makes a card that never ends fail the test instead of looping forever.
        ASSERT_LT(++frames, 1200);
    }
    EXPECT_EQ(t->state, Title::kDemoLogo);
    // The second overlay starts at x 400 with a horizontal streak scale of 26.
    EXPECT_FLOAT_EQ(t->screenX, 400.0f);
    EXPECT_FLOAT_EQ(t->streakScaleX, 26.0f);
    EXPECT_EQ(t->idleFrames, 1) << "the second overlay's first frame runs at once";
    EXPECT_EQ(t->demoLogoAlpha, 1);
}

// The demo at its last frame: the next update ends it.
class TitleDemoEndTest : public TitleDemoTest {
  protected:
    // Builds the demo for real, then jumps the title to the logo overlay with a frame count high
    // enough that the next update ends the demo.
    Title* AtTheEnd() {
        Title* t = FadedDown();
        t->Update();
        t->state = Title::kDemoLogo;
        t->idleFrames = 1600;
        return t;
    }
};

// With the music left as the build set it, ending the demo starts the opening again from its first
// scene.
TEST_F(TitleDemoEndTest, WithTheMusicSilentTheOpeningStartsAgain) {
    Title* t = AtTheEnd();
    t->Update();
    // Op1 now holds slot 0 of the Title group, where the title was.
    const TaskEx* op = FindTaskByGroup(TaskGroup::Title, 0);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->kind, Op1::kKind);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 7)
        << "the title deleted itself: the opening's seven scenes stand";
    // The demo's key reader is gone along with the rest of the run.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 0);
}

// A music task on any channel but the stage one sends the title back to its logo intro instead of
// the opening.
TEST_F(TitleDemoEndTest, WithTheMusicOnAnotherChannelTheLogoIntroFollows) {
    Title* t = AtTheEnd();
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    ASSERT_NE(music, nullptr);
    // The boss channel is written straight into the task so the end of the demo sees it.
    music->channel = Ogg_music::kBossChannel;
    t->Update();
    ASSERT_EQ(TheTitle(), t);
    EXPECT_EQ(t->state, Title::kIntro);
    EXPECT_EQ(t->idleFrames, 0);
    // The intro starts from x 512 with the streak at its normal width, so nothing is left over
    // from the demo overlay.
    EXPECT_FLOAT_EQ(t->screenX, 512.0f);
    EXPECT_FLOAT_EQ(t->streakScaleX, 1.0f);
    for (int32_t g : kDemoTaskGroups) {
        EXPECT_EQ(CountTasksOfGroup(g), 0) << "group " << g;
    }
}

// Stage music that is actually playing also leads to the intro, as in the boss-channel case.
TEST_F(TitleDemoEndTest, WithTheStageMusicPlayingTheLogoIntroFollows) {
    Title* t = AtTheEnd();
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    ASSERT_NE(music, nullptr);
    // The demo build leaves the music on the stage channel, so only the playing state separates
    // this case from the silent one.
    ASSERT_EQ(music->channel, Ogg_music::kStageChannel);
    music->stagePlayer.Open("DATA/music/STAGE0-1.ogg");
    music->stagePlayer.Play();
    // The Null backend may report that nothing is playing; if so the case cannot be set up and the
    // test is skipped.
    if (music->stagePlayer.IsPlaying() == 0) {
        GTEST_SKIP() << "the headless music player does not play";
    }
    t->Update();
    ASSERT_EQ(TheTitle(), t);
    EXPECT_EQ(t->state, Title::kIntro);
}

// Runs the demo through the frame loop and keeps each frame's digest; with `runFrames` above 0 a
// stage-0 run started from the stage select plays that many frames first in the same game.
std::vector<uint64_t> DemoDigests(int frames, float& cameraTravel, int runFrames = 0) {
    // Each call builds its own headless game, so two calls do not share tasks or frames.
    GameHarness h{HarnessBackend::Null, true};
    EXPECT_TRUE(h.Start());
    // Leaves only one blank task, so the run starts from an empty task list as the fixture does.
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    if (runFrames > 0) {
        // The earlier run is a map-mode stage select on stage 0 at difficulty 2 with seed 77; its
        // frames give out serials the demo must not depend on.
        difficulty = 2;
        StageSelect* select = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
        select->stageId = 0;
        select->StartStageSeeded(77);
        h.Step(runFrames);
        EXPECT_GT(objectSerial, 10000) << "the run has made its objects";
        // The run's tasks are cleared before the title is made, but the globals the run changed
        // are kept.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
    }
    savedDifficulty = 2;
    // With the latches clear and the idle count already past 600, the fade-down starts on the
    // first step; 255 falls by 4 a frame to 255 − 4 × 63 = 3, and the demo is built when the
    // alphas drop below 4.
    Title* t = CreateTask<Title>(0.9f, Title::kMenu);
    t->buttonLatch = t->directionLatch = 0;
    t->menuAlpha = 255;
    t->idleFrames = 700;
    std::vector<uint64_t> out;
    float x0 = 0.0f, y0 = 0.0f;
    // The loop stops early if the harness stops running.
    for (int n = 0; n < frames && h.Running(); ++n) {
        h.Step(1);
        const TaskEx* title = FindTaskByGroup(TaskGroup::Title, 0);
        // The camera is noted only once, at the first card frame, while no digest has been stored
        // yet.
        if (title != nullptr && title->state == Title::kDemoCard && out.empty()) {
            x0 = cameraX, y0 = cameraY;
        }
        // Every state numbered at or above the card counts as the demo here, so the logo overlay
        // frames are kept as well.
        if (title != nullptr && title->state >= Title::kDemoCard) {
            out.push_back(h.Digest());
        }
    }
    // The result is the squared distance, so the caller's limit of 100 means the camera moved more
    // than 10 units.
    cameraTravel = (cameraX - x0) * (cameraX - x0) + (cameraY - y0) * (cameraY - y0);
    return out;
}

TEST(TitleDemoRun, TheDemoPlaysTheSameEveryTime) {
    float travelA = 0.0f, travelB = 0.0f;
    // The globals are reset before each run so that both start from the same values.
    ResetProcessGlobals();
    const std::vector<uint64_t> a = DemoDigests(400, travelA);
    ResetProcessGlobals();
    const std::vector<uint64_t> b = DemoDigests(400, travelB);
    // About 64 of the 400 frames pass before the demo is built, so more than 300 demo frames are
    // expected.
    ASSERT_GT(a.size(), 300u);
    EXPECT_EQ(a, b);
    EXPECT_GT(travelA, 100.0f) << "the recorded input flies the ship";
}

// The demo plays from the world its build resets, the serial count of its objects included: one
// started after a run (whose objects took serials from 10000 on) agrees with one in a fresh game.
TEST(TitleDemoRun, TheDemoAfterARunPlaysAsInAFreshGame) {
    float travelA = 0.0f, travelB = 0.0f;
    ResetProcessGlobals();
    // The fresh game and the game that ran stage 0 for 200 frames first must give the same
    // digests.
    const std::vector<uint64_t> fresh = DemoDigests(300, travelA);
    ResetProcessGlobals();
    const std::vector<uint64_t> afterRun = DemoDigests(300, travelB, 200);
    ASSERT_GT(fresh.size(), 200u);
    EXPECT_TRUE(stageruns::SameEveryFrame(fresh, afterRun));
}

} // namespace

namespace {

// The whole demo as makedata records it: the pilot hunts the stage's targets and destroys one.
TEST(TitleDemoRecording, TheRecordedDemoDestroysATarget) {
    ResetProcessGlobals();
    // The harness is kept for the whole test and released when the test ends.
    std::unique_ptr<GameHarness> h = std::make_unique<GameHarness>(HarnessBackend::Null, true);
    const title_demo_recorder::Result rec =
        title_demo_recorder::Record("DATA/Replay/full.dat", title_demo_recorder::kFrames);
    ASSERT_TRUE(rec.ok) << rec.error;
    EXPECT_GE(rec.targetsDestroyed, 1);
    EXPECT_GT(rec.score, 0);
}

// The demo file made by the game itself plays back under the title exactly as it was flown.
TEST(TitleDemoRecording, ThePlaybackUnderTheTitleFollowsTheRecordedFlight) {
    ResetProcessGlobals();
    std::unique_ptr<GameHarness> h = std::make_unique<GameHarness>(HarnessBackend::Null, true);
    const int frames = 600;
    // A 600-frame recording written to the file the title plays, which also records the camera on
    // every frame.
    const title_demo_recorder::Result rec = title_demo_recorder::Record("DATA/Replay/Titledata.dat", frames);
    ASSERT_TRUE(rec.ok) << rec.error;
    ASSERT_EQ(rec.cameraX.size(), static_cast<size_t>(frames));
    // Recording must not write a save file into the working folder.
    EXPECT_FALSE(std::filesystem::exists("Sdata.dat")) << "the recording leaves no save file";
    // The trailer of an attract run: EASY, seed 2, stage 0, the demo's ships, missiles and points.
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read("DATA/Replay/Titledata.dat", keys.data(), xs.data(), ys.data()),
              ReplayFile::ReadResult::Ok);
    // The difficulty code 29 matches the one the demo build sets in the tests above.
    EXPECT_EQ(keys[59972], 29u);
    EXPECT_EQ(keys[59998], 2u);
    EXPECT_EQ(keys[59999], 0u);
    EXPECT_EQ(keys[59974], 3u);
    EXPECT_EQ(keys[59975], 100u);
    EXPECT_EQ(keys[59976], 100000u);
    // The frame-200 key word must contain the main weapon bit.
    EXPECT_NE(keys[200] & KeyBit::MainWeapon, 0u) << "the pilot flies and fires";
    // A second recording gives the same bytes.
    ASSERT_TRUE(title_demo_recorder::Record("DATA/Replay/again.dat", frames).ok);
    // Both files are opened in binary mode so the bytes compare exactly.
    std::ifstream a("DATA/Replay/Titledata.dat", std::ios::binary),
        b("DATA/Replay/again.dat", std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being read as a function
    // declaration.
    const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    // The file has the fixed size kBytes, so the comparison below covers the whole file.
    EXPECT_EQ(bytesA.size(), ReplayFile::kBytes);
    EXPECT_TRUE(bytesA == bytesB) << "the recording is the same every time";

    // The harness is started only now, after both recordings, so the playback below begins from a
    // freshly started game.
    ASSERT_TRUE(h->Start());
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    Title* t = CreateTask<Title>(0.9f, Title::kMenu);
    t->buttonLatch = t->directionLatch = 0;
    t->menuAlpha = 255;
    t->idleFrames = 700;
    // menuAlpha is set to 0 after being set to 255 above; with every alpha 0, below 4, the first
    // step builds the demo with no fade-down.
    t->logoAlpha = t->streakAlpha = 0;
    t->menuAlpha = 0;
    // Its first frame builds the demo, as the recorder's first frame built the run.
    int compared = 0;
    for (int n = 0; n < frames; ++n) {
        h->Step(1);
        // The floats must be exactly equal: playback must follow the recording bit for bit, not
        // just closely.
        ASSERT_EQ(cameraX, rec.cameraX[n]) << "frame " << n;
        ASSERT_EQ(cameraY, rec.cameraY[n]) << "frame " << n;
        ASSERT_EQ(viewAngle, rec.viewAngle[n]) << "frame " << n;
        ++compared;
    }
    EXPECT_EQ(compared, frames);
    // Measured from frame 150, after the build and the card; the squared distance above 10000
    // means more than 100 units.
    const float dx = rec.cameraX.back() - rec.cameraX[150], dy = rec.cameraY.back() - rec.cameraY[150];
    EXPECT_GT(dx * dx + dy * dy, 10000.0f) << "the ship flies";
    EXPECT_NE(rec.viewAngle.back(), rec.viewAngle[150]) << "and turns";
}

} // namespace

namespace {

TEST_F(TitleDemoTest, TheBuilderBuildsTheRunOnceAndGoes) {
    // The second argument gives randomSeed 2, as checked below.
    auto* b = CreateTask<TitleDemoBuilder>(TitleDemoBuilder::kPriority, 2);
    // Fails if the builder's digest leaves out any of its fields.
    ExpectDigestCoversFields(*b);
    // One update builds the run in record mode and removes the builder, which sat in the Title
    // group.
    b->Update();
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 0) << "the builder went";
    const auto* keys = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->mode, KeyGet::kModeRecord);
    EXPECT_EQ(randomSeed, 2);
}

} // namespace

namespace {

// A demo that cannot be built says so once; the title stays on its menu and the program runs on.
class BrokenDemoTest : public TitleDemoTest {
  protected:
    // demoUnavailable is static, so it is cleared here or a failed case would turn the demo off
    // for every later test.
    void TearDown() override { Title::demoUnavailable = false; }
};

TEST_F(BrokenDemoTest, ADamagedDemoFileOrStageMapLeavesTheTitleOnItsMenu) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"demo file missing", [] { fs::remove("DATA/Replay/Titledata.dat"); }},
        {"demo file a folder",
         [] {
             fs::remove("DATA/Replay/Titledata.dat");
             fs::create_directory("DATA/Replay/Titledata.dat");
         }},
        {"demo file truncated", [] { fs::resize_file("DATA/Replay/Titledata.dat", 1000); }},
        {"stage map damaged", [] { std::ofstream("DATA/map/Stage0-1.gmap", std::ios::binary) << "x,0,0,"; }},
    };
    // The process id keeps the backup folder apart from those of other test processes.
    const fs::path keep = fs::temp_directory_path() / ("broken-demo-" + std::to_string(::getpid()));
    fs::remove_all(keep);
    fs::create_directories(keep);
    // The whole DATA tree is copied once so each case can start from an intact copy.
    fs::copy("DATA", keep / "DATA", fs::copy_options::recursive);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the intact data before each case so the damage from one case does not carry
        // into the next.
        fs::remove_all("DATA");
        fs::copy(keep / "DATA", "DATA", fs::copy_options::recursive);
        c.damage();
        // The flag is cleared so each case attempts the load again and shows its own message.
        Title::demoUnavailable = false;
        // Each case starts with an empty task list and no messages, so the counts below belong to
        // this case alone.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.System().ClearMessages();
        Title* t = FadedDown();
        t->Update();
        EXPECT_EQ(runState, kRunRunning);
        EXPECT_EQ(t->state, Title::kMenu);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 0);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Stage), 0);
        // The failed load reports one message, and the title does not build anything.
        EXPECT_EQ(h.System().Messages().size(), 1u) << "its load message, once";
        // The next idle period skips the demo without a word.
        t->idleFrames = 700;
        t->subState = 1;
        t->menuAlpha = t->logoAlpha = t->streakAlpha = 3;
        t->Update();
        EXPECT_EQ(t->state, Title::kMenu);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 0);
        EXPECT_EQ(h.System().Messages().size(), 1u);
        // Step returns true while the game keeps running.
        EXPECT_TRUE(h.Step(2)) << "the program runs on";
    }
    // Puts the intact data back for later tests and deletes the backup.
    fs::remove_all("DATA");
    fs::copy(keep / "DATA", "DATA", fs::copy_options::recursive);
    fs::remove_all(keep);
}

} // namespace

} // namespace TitleDemoTest_file
