// The replay list as a player meets it: from the title to the list of two recorded stage-0 runs,
// the second one watched to its end and back on the list, the first one left through the pause
// menu and back on the list again, then RETURN to the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/Replay.h"
#include "frontend/ReplayRunner.h"
#include "frontend/Title.h"
#include "harness/GameHarness.h"
#include "harness/QuietReplayRunner.h"
#include "platform/Input.h"
#include "replay/ReplayFixture.h"

namespace ReplayListPlaythroughTest_file {

namespace fs = std::filesystem;

namespace {

namespace kc = platform::kc;

struct Recording {
    int32_t seed;
    int frames;
    uint32_t held; // the key word held after the launch
    int32_t slot;  // the file it is kept in
    int32_t score;
    const char* name;
};
constexpr Recording kFirst{
    .seed = 111, .frames = 150, .held = KeyBit::Up, .slot = 0, .score = 4200, .name = "Repdata00.dat"};
constexpr Recording kSecond{.seed = 222,
                            .frames = 210,
                            .held = KeyBit::Up | KeyBit::Left,
                            .slot = 14,
                            .score = 1300,
                            .name = "RepdataN0.dat"};

// A stage-0 run recorded as the stage select starts one, kept as the recorder keeps it.
std::vector<unsigned char> Record(const Recording& r, const std::string& scratch) {
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    run.BeginRecord(0, 29, r.seed);
    for (int f = 0; f < r.frames; ++f) {
        run.SetInput(f < 120 ? 0u : r.held, false, 0, 0);
        EXPECT_TRUE(run.Step()) << "frame " << f + 1;
    }
    EXPECT_TRUE(run.SaveRecording(scratch));
    run.Finish();
    std::vector<unsigned char> bytes = ReadBytes(scratch);
    // The recorder saves a run that scored, in the file of its slot.
    const auto put = [&bytes](int word, int32_t value) {
        for (int b = 0; b < 4; ++b) {
            bytes[static_cast<size_t>(4 * word + b)] =
                static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * b));
        }
    };
    put(ReplayTrailer::kSlotWord, r.slot);
    put(ReplayTrailer::kScoreWord, r.score);
    return bytes;
}

class PlaythroughReplayList : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
            GTEST_SKIP() << "no data tool";
        }
        std::vector<unsigned char> first, second;
        {
            GameHarness scratch(HarnessBackend::Null, true);
            first = Record(kFirst, scratch.GameDir() + "/first.dat");
            second = Record(kSecond, scratch.GameDir() + "/second.dat");
        }
        ASSERT_EQ(first.size(), ReplayFile::kBytes);
        ASSERT_EQ(second.size(), ReplayFile::kBytes);
        h = std::make_unique<GameHarness>(HarnessBackend::Null, true);
        WriteBytes(std::string("DATA/Replay/") + kFirst.name, first);
        WriteBytes(std::string("DATA/Replay/") + kSecond.name, second);
        ASSERT_TRUE(h->Start());
    }

    bool Frame() { return h->Step(1); }
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }
    void Tap(int key) {
        h->SetKey(key, true);
        for (int n = 0; n < 3; ++n) {
            Frame();
        }
        h->SetKey(key, false);
        for (int n = 0; n < 3; ++n) {
            Frame();
        }
    }
    static Replay* List() { return static_cast<Replay*>(FindTaskByGroup(TaskGroup::Replay, 0)); }
    static bool ListUp() { return List() != nullptr && CountTasksOfGroup(TaskGroup::FadeInOut) == 0; }
    static bool RunGoing() {
        return FindTaskByGroup(TaskGroup::Stage, 0) != nullptr &&
               FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr;
    }
    // Moves the list's cursor to `row` and chooses it (after one frame with nothing held: a key held
    // as the list opens does nothing).
    void Choose(int32_t row) {
        Frame();
        for (int n = 0; n < 21 && List()->Cursor() != row; ++n) {
            Tap(kc::Down);
        }
        ASSERT_EQ(List()->Cursor(), row);
        Tap(kc::X);
    }

    std::unique_ptr<GameHarness> h;
};

TEST_F(PlaythroughReplayList, TitleToTheListWatchARunQuitOneAndReturn) {
    // The opening gives way to the title at a press; the next press ends its intro.
    ASSERT_TRUE(WaitFor("the title", 10, [] { return CountTasksOfGroup(TaskGroup::Title) > 0; }));
    Frame();
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the title", 30, [] { return FindTaskByGroup(TaskGroup::Title, 0) != nullptr; }));
    Tap(kc::X);
    auto title = [] { return static_cast<Title*>(FindTaskByGroup(TaskGroup::Title, 0)); };
    ASSERT_EQ(title()->state, Title::kMenu);
    for (int n = 0; n < 3; ++n) {
        Tap(kc::Down);
        ASSERT_TRUE(WaitFor("the ring at rest", 100, [&] { return title()->RingSpeed() == 0.0f; }));
    }
    ASSERT_EQ(title()->Cursor(), Title::kItemReplayList);
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the replay list", 300, ListUp));
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 0);

    // The two recorded runs, in name order.
    ASSERT_EQ(List()->FileCount(), 2);
    EXPECT_STREQ(List()->paths[0], "DATA/Replay/Repdata00.dat");
    EXPECT_STREQ(List()->paths[1], "DATA/Replay/RepdataN0.dat");
    EXPECT_STREQ(List()->labels[0], "STAGE1-A");
    EXPECT_STREQ(List()->labels[1], "STAGE1-A");
    EXPECT_EQ(List()->scores[0], kFirst.score);
    EXPECT_EQ(List()->scores[1], kSecond.score);
    EXPECT_STREQ(List()->labels[2], "NO DATA ");

    // The second run plays to its end, then the list is back.
    Choose(1);
    ASSERT_TRUE(WaitFor("the playback", 300, RunGoing));
    EXPECT_EQ(replayPlayback, 1);
    EXPECT_EQ(replaySlot, kSecond.slot);
    EXPECT_EQ(randomSeed, kSecond.seed);
    EXPECT_EQ(stageId, 0);
    int runFrames = 0;
    while (RunGoing() && runFrames < kSecond.frames + 50) {
        ASSERT_TRUE(Frame());
        ++runFrames;
    }
    EXPECT_FALSE(RunGoing());
    EXPECT_GE(runFrames, kSecond.frames - 10) << "played to its end, not cut short";
    ASSERT_TRUE(WaitFor("the list after the playback", 10, ListUp));
    EXPECT_EQ(List()->FileCount(), 2);
    EXPECT_EQ(List()->Cursor(), 0);
    EXPECT_EQ(titlePhase, 1);

    // The first run, left through the pause menu.
    Choose(0);
    ASSERT_TRUE(WaitFor("the playback", 300, RunGoing));
    EXPECT_EQ(randomSeed, kFirst.seed);
    for (int n = 0; n < 40; ++n) {
        ASSERT_TRUE(Frame());
    }
    Tap(kc::Q); // the PAUSE key
    ASSERT_EQ(runState, kRunPaused);
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    ASSERT_NE(music, nullptr);
    for (int n = 0; n < 3 && music->counter2 != Ogg_music::kCursorQuit; ++n) {
        Tap(kc::Down);
    }
    ASSERT_EQ(music->counter2, Ogg_music::kCursorQuit);
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the list after the quit", 30, ListUp));
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_FALSE(RunGoing());

    // RETURN, one row up from the first.
    Tap(kc::Up);
    ASSERT_EQ(List()->Cursor(), Replay::kRowReturn);
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the title", 300, [] { return FindTaskByGroup(TaskGroup::Title, 0) != nullptr; }));
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(replayPlayback, -1);
    EXPECT_EQ(titlePhase, 1);
    EXPECT_TRUE(h->Running());
}

} // namespace

} // namespace ReplayListPlaythroughTest_file
