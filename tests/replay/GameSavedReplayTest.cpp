// A replay the game itself saves, after the attract demo and a run reached from the title in the
// same process, plays back to the run it recorded: frame by frame in the same process and in a
// fresh one (the replay tool).
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/ReplayRunner.h"
#include "frontend/StageSelect.h"
#include "frontend/Title.h"
#include "frontend/YesNo.h"
#include "harness/AutopilotRun.h"
#include "harness/GameHarness.h"
#include "hud/Score.h"
#include "platform/Input.h"
#include "player/SelectWeapon.h"

namespace GameSavedReplayTest_file {

namespace fs = std::filesystem;

namespace {

namespace kc = platform::kc;

// Keys held from a frame of the run on (counted from the frame the run is built), until the next
// line: launch, fly and turn, both weapons, LOCK-ON MODE, a pause and its continue.
struct Held {
    int frame;
    std::vector<int> keys;
};
const Held kRunScript[] = {
    {0, {}},
    {140, {kc::Up}},
    {200, {kc::Up, kc::C}},
    {330, {kc::Up, kc::Left, kc::C}},
    {380, {kc::Up, kc::X, kc::C}},
    {450, {kc::Up, kc::Right, kc::V}},
    {520, {kc::Q}}, // PAUSE
    {524, {}},
    {560, {kc::Q}}, // and on again
    {564, {kc::Up, kc::Left}},
    {640, {kc::Down, kc::C}},
    {700, {kc::Up, kc::X, kc::Z}},
    {760, {kc::Up, kc::C}},
    {900, {kc::Up, kc::Right, kc::C}},
    {1000, {kc::Up, kc::C}},
    {1300, {kc::Up, kc::Left, kc::C}},
    {1400, {kc::Up, kc::C, kc::V}},
};
constexpr int kRunFrames = 1800;

template <class T> T* FirstOf(int32_t group) {
    return dynamic_cast<T*>(FindTaskByGroup(group, 0));
}

bool KeyReaderAlive() {
    return FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr;
}

class GameSavedReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedClock_ = StageSelect::wallClock;
        StageSelect::wallClock = [] { return static_cast<int64_t>(1234567); };
        if (GameHarness::DataToolPath().empty()) {
            GTEST_SKIP() << "no data tool";
        }
        ASSERT_TRUE(h.Start());
    }
    void TearDown() override { StageSelect::wallClock = savedClock_; }

    // One frame; the digest of every frame of a run (from the frame it is built) is kept.
    // Frames that run no update (the pause, and the frame that leaves it) are not the run's: a
    // playback has none of them.
    bool Frame() {
        const bool pausedBefore = runState == kRunPaused;
        const bool on = h.Step(1);
        if (KeyReaderAlive() && !pausedBefore && runState != kRunPaused) {
            live.push_back(StateDigest());
            if (static_cast<int>(live.size()) == inspectFrame) {
                inspected = CollectState();
            }
        }
        return on;
    }
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done) {
        for (int n = 0; n < limit && !done(); ++n) {
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no " << what;
    }
    void Tap(int key) {
        h.SetKey(key, true);
        for (int n = 0; n < 3; ++n) {
            Frame();
        }
        h.SetKey(key, false);
        for (int n = 0; n < 3; ++n) {
            Frame();
        }
    }

    void ToTheMenuThroughTheDemo();
    void StartStageFromTheMap(int32_t cell);
    void PlayScriptedRun();

    GameHarness h{HarnessBackend::Null, true};
    int64_t (*savedClock_)() = nullptr;
    std::vector<uint64_t> live;
    // The whole state of one frame of the run, to name what differs.
    int inspectFrame = 0;
    std::vector<StateField> inspected;
};

void GameSavedReplayTest::ToTheMenuThroughTheDemo() {
    ASSERT_TRUE(WaitFor("the opening", 10, [] { return CountTasksOfGroup(TaskGroup::Title) > 0; }));
    Frame();
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the title", 30, [] { return FirstOf<Title>(TaskGroup::Title) != nullptr; }));
    Tap(kc::X);
    ASSERT_EQ(FirstOf<Title>(TaskGroup::Title)->state, Title::kMenu);
    // Left alone, the title plays its demo; a while of it, then a press brings the menu back.
    ASSERT_TRUE(WaitFor("the attract demo", 1500, [] {
        const Title* t = FirstOf<Title>(TaskGroup::Title);
        return t != nullptr && t->state == Title::kDemoCard;
    }));
    for (int n = 0; n < 400; ++n) {
        ASSERT_TRUE(Frame());
    }
    ASSERT_TRUE(KeyReaderAlive()) << "the demo flies";
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the menu again", 60, [] {
        const Title* t = FirstOf<Title>(TaskGroup::Title);
        return t != nullptr && t->state == Title::kMenu && !KeyReaderAlive();
    }));
    live.clear();
    ASSERT_EQ(FirstOf<Title>(TaskGroup::Title)->Cursor(), Title::kItemStart);
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the stage select", 300, [] {
        const TaskEx* s = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return s != nullptr && s->state == StageSelect::kStateMap;
    }));
}

void GameSavedReplayTest::StartStageFromTheMap(int32_t cell) {
    auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    ASSERT_NE(select, nullptr);
    for (int n = 0; n < 4 && select->Cursor() != cell; ++n) {
        Tap(select->Cursor() < cell ? kc::Right : kc::Left);
        select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    }
    ASSERT_EQ(select->Cursor(), cell);
    const auto boxShown = [] {
        const TaskEx* box = FindTaskByGroup(TaskGroup::YesNo, 0);
        return box != nullptr && box->state == YesNo::kShown;
    };
    for (int n = 0; n < 3 && !boxShown(); ++n) {
        Tap(kc::X);
    }
    ASSERT_TRUE(boxShown());
    Tap(kc::Down);
    live.clear();
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the run", 300, KeyReaderAlive));
}

// The script, then the run ends as a player ends it from the pause menu: the score hands over,
// the key reader saves the run's file.
void GameSavedReplayTest::PlayScriptedRun() {
    const size_t first = live.size();
    size_t next = 0;
    std::vector<int> held;
    for (int f = static_cast<int>(first); f < kRunFrames; ++f) {
        while (next < std::size(kRunScript) && kRunScript[next].frame <= f) {
            for (int k : held) {
                h.SetKey(k, false);
            }
            held = kRunScript[next].keys;
            for (int k : held) {
                h.SetKey(k, true);
            }
            ++next;
        }
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(KeyReaderAlive()) << "frame " << f;
    }
    for (int k : held) {
        h.SetKey(k, false);
    }
    const auto* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0));
    ASSERT_NE(score, nullptr);
    ASSERT_GT(score->score, 0u) << "a run that scored nothing saves no replay";
    // PAUSE, down to QUIT, confirm: the run ends and its key reader saves the file.
    Tap(kc::Q);
    ASSERT_EQ(runState, kRunPaused);
    Tap(kc::Down);
    Tap(kc::C);
    ASSERT_TRUE(WaitFor("the end of the run", 120, [] { return !KeyReaderAlive(); }));
}

// The digests of a playback of `file` in this process, one a frame, as the tool counts them; the
// score of its last frame in `lastScore` when given.
std::vector<uint64_t> PlayHere(const std::string& file, int inspect = 0,
                               std::vector<StateField>* state = nullptr, uint32_t* lastScore = nullptr) {
    std::vector<uint64_t> out;
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    EXPECT_TRUE(run.Start());
    std::string error;
    EXPECT_TRUE(run.BeginPlay(file, error)) << error;
    while (run.Step()) {
        out.push_back(StateDigest());
        if (static_cast<int>(out.size()) == inspect && state != nullptr) {
            *state = CollectState();
        }
        if (const auto* score = FirstOf<Score>(TaskGroup::Score); score != nullptr && lastScore != nullptr) {
            *lastScore = score->score;
        }
    }
    return out;
}

// The same through the replay tool in a process of its own, in a copy of the game folder.
std::vector<uint64_t> PlayInFreshProcess(const std::string& file, const std::string& folder) {
    std::vector<uint64_t> out;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    fs::copy("DATA", fs::path(folder) / "DATA", fs::copy_options::recursive);
    const std::string cmd = std::string("'") + test::BinaryDir() + "/ostrevane-replay' play '" + folder +
                            "' '" + file + "' --every 1 2>/dev/null";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << cmd;
        return out;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        long long frame = 0;
        unsigned long long digest = 0;
        if (std::sscanf(line, "frame %lld digest %llx", &frame, &digest) == 2) {
            out.push_back(digest);
        }
    }
    EXPECT_EQ(pclose(pipe), 0) << cmd;
    return out;
}

size_t FirstDifferingFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t f = 0; f < a.size() && f < b.size(); ++f) {
        if (a[f] != b[f]) {
            return f + 1;
        }
    }
    return 0;
}

TEST_F(GameSavedReplayTest, AStageZeroRunFromTheTitleAfterTheDemoPlaysBackFrameByFrame) {
    inspectFrame = std::getenv("INSPECT") ? std::atoi(std::getenv("INSPECT")) : 0;
    ASSERT_NO_FATAL_FAILURE(ToTheMenuThroughTheDemo());
    ASSERT_NO_FATAL_FAILURE(StartStageFromTheMap(0));
    ASSERT_NO_FATAL_FAILURE(PlayScriptedRun());
    const std::string file = h.GameDir() + "/DATA/Replay/Repdata00.dat";
    ASSERT_TRUE(fs::exists(file)) << "the game saved no replay";
    const std::string copy = h.GameDir() + "/run0.dat";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    const std::vector<uint64_t> recorded = live;
    ASSERT_GE(recorded.size(), static_cast<size_t>(kRunFrames) - 60) << "the pause is no frame of the run";
    h.Finish();

    // In this process, after all that it has run.
    const std::vector<uint64_t> here = PlayHere(copy);
    EXPECT_GE(here.size() + 2, recorded.size()) << "the playback ends with the recording";
    EXPECT_EQ(FirstDifferingFrame(recorded, here), 0u) << "in the same process";
    if (inspectFrame > 0) {
        std::vector<StateField> st;
        PlayHere(copy, inspectFrame, &st);
        std::printf("frame %d differs first in %s\n", inspectFrame, FirstDifference(inspected, st).c_str());
    }
    // In a fresh process, in another folder.
    const std::vector<uint64_t> fresh = PlayInFreshProcess(copy, h.GameDir() + "/fresh");
    EXPECT_GE(fresh.size() + 2, recorded.size());
    EXPECT_EQ(FirstDifferingFrame(recorded, fresh), 0u) << "in a fresh process";
}

// ---- Runs with pauses ----

// A stage flown by the autopilot from the title, paused twice and ended from the pause menu. The
// first pause is taken on the weapon board of a visit to the mother ship, once it has seen every
// key released, and left with a weapon key; it and a cursor key pressed in the pause are still held as
// the run goes on, and the board takes neither (the menu had them), live or played back. The second
// is left with the pause key, held on into the run as well.
struct PausedRun {
    int32_t stage;
    int32_t mapCell;
    int32_t difficulty;
    int frames;      // frames flown before the quit
    int secondPause; // the frame of the second pause
};

const PausedRun kPausedRuns[] = {
    {.stage = 0, .mapCell = 0, .difficulty = 2, .frames = 2200, .secondPause = 1700},
    {.stage = 1, .mapCell = 2, .difficulty = 28, .frames = 2200, .secondPause = 1300},
    {.stage = 11, .mapCell = 16, .difficulty = 29, .frames = 5000, .secondPause = 1500},
};

// A save in which every stage of `difficulty` is cleared, so that the whole map is open. Its path.
std::string SaveWithEveryStageCleared(int32_t difficulty, const std::string& folder) {
    GameHarness h{HarnessBackend::Null, true};
    if (!h.Start()) {
        return "";
    }
    int32_t(*rows)[10] = StageSelect::RecordsOf(difficulty);
    for (int32_t row = 0; row < kStageRecordRows; ++row) {
        rows[row][StageSelect::kCleared] = 1;
    }
    h.Finish(); // the save is written at exit
    const std::string out = folder + "/cleared.dat";
    std::error_code ec;
    fs::copy_file(h.GameDir() + "/Sdata.dat", out, fs::copy_options::overwrite_existing, ec);
    return ec ? "" : out;
}

// The weapon board is open and has seen every key released since: the next press is its own.
bool BoardTakesTheNextPress() {
    const auto* b = FirstOf<SelectWeapon>(TaskGroup::SelectWeapon);
    return b != nullptr && b->state == SelectWeapon::kStateOpen &&
           b->fireLatch + b->upLatch + b->downLatch + b->rightLatch + b->leftLatch == 0;
}

// The frame index of a replay's end word among its key words, -1 without one.
int32_t EndIndex(const std::vector<uint32_t>& keys) {
    for (int32_t i = 0; i <= ReplayFile::kLastFrameIndex; ++i) {
        if (keys[i] == ReplayFile::kEndWord) {
            return i;
        }
    }
    return -1;
}

class PausedRunReplay : public ::testing::TestWithParam<PausedRun> {
  protected:
    void SetUp() override {
        if (GameHarness::DataToolPath().empty()) {
            GTEST_SKIP() << "no data tool";
        }
        savedClock_ = StageSelect::wallClock;
        StageSelect::wallClock = [] { return static_cast<int64_t>(1797374101); };
        ASSERT_NE(mkdtemp(keep_.data()), nullptr);
    }
    void TearDown() override {
        StageSelect::wallClock = savedClock_;
        std::error_code ec;
        fs::remove_all(keep_, ec);
    }
    // Flies the run of `c` from the title (with `save` as the save file when given), pausing as the
    // cases say, quits it from the pause menu and keeps the replay the game saved as `copy`: every
    // frame's digest in `live`, the score before the quit in `liveScore`.
    void FlyAndQuit(const PausedRun& c, const std::string& save, const std::string& copy,
                    std::vector<uint64_t>& live, uint32_t& liveScore) {
        GameHarness h{HarnessBackend::Null, true};
        if (!save.empty()) {
            fs::copy_file(save, h.GameDir() + "/Sdata.dat", fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(h.Start());
        AutopilotRun run(h);
        ASSERT_TRUE(run.ToTheMenu());
        ASSERT_TRUE(run.ChooseDifficultyAndStart(c.difficulty));
        run.keepDigests = true;
        ASSERT_TRUE(run.StartStageAt(c.mapCell));
        ASSERT_EQ(runStageId, c.stage);
        run.pilot.RequestDock();
        bool boardPause = false, secondPause = false;
        for (int f = 0; f < c.frames; ++f) {
            if (!boardPause && BoardTakesTheNextPress()) {
                // The board's cursor key is pressed in the pause, the weapon key confirms; both are
                // held on into the run.
                const int cursorKey =
                    FirstOf<SelectWeapon>(TaskGroup::SelectWeapon)->counter2 < 12 ? kc::Right : kc::Left;
                Autopilot::Hold(h, 0);
                run.Tap(kc::Q);
                ASSERT_EQ(runState, kRunPaused) << "frame " << f;
                h.SetKey(cursorKey, true);
                ASSERT_TRUE(run.Frame());
                run.Tap(kc::C); // "continue"
                ASSERT_NE(runState, kRunPaused);
                h.SetKey(cursorKey, false);
                boardPause = true;
            }
            if (f == c.secondPause) {
                Autopilot::Hold(h, 0);
                run.Tap(kc::Q);
                ASSERT_EQ(runState, kRunPaused);
                run.Tap(kc::Q);
                ASSERT_NE(runState, kRunPaused);
                secondPause = true;
            }
            Autopilot::Hold(h, run.pilot.Keys());
            ASSERT_TRUE(run.Frame());
            ASSERT_TRUE(KeyReaderAlive()) << "the run ended in frame " << f;
        }
        ASSERT_TRUE(boardPause) << "the weapon board never opened";
        ASSERT_TRUE(secondPause);
        Autopilot::Hold(h, 0);
        const auto* score = FirstOf<Score>(TaskGroup::Score);
        ASSERT_NE(score, nullptr);
        liveScore = score->score;
        ASSERT_GT(liveScore, 0u) << "a run that scored nothing saves no replay";
        // PAUSE, down to QUIT, confirm: the run ends and its key reader saves the file.
        run.Tap(kc::Q);
        ASSERT_EQ(runState, kRunPaused);
        run.Tap(kc::Down);
        run.Tap(kc::C);
        ASSERT_TRUE(run.WaitFor("the end of the run", 120, [] { return !KeyReaderAlive(); }));
        live = run.digests;
        const std::string file = h.GameDir() + "/" + ReplayFile::SlotPath(c.stage);
        ASSERT_TRUE(fs::exists(file)) << "the game saved no replay";
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    }
    int64_t (*savedClock_)() = nullptr;
    std::string keep_ = fs::temp_directory_path() / "ostrevane-paused-XXXXXX";
};

TEST_P(PausedRunReplay, PlaysBackToTheTrailersFrameAndScore) {
    const PausedRun& c = GetParam();
    const std::string save = c.stage > 1 ? SaveWithEveryStageCleared(c.difficulty, keep_) : "";
    ASSERT_TRUE(c.stage <= 1 || !save.empty());
    std::vector<uint64_t> live;
    uint32_t liveScore = 0;
    const std::string copy = keep_ + "/run.dat";
    ASSERT_NO_FATAL_FAILURE(FlyAndQuit(c, save, copy, live, liveScore));
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read(copy, keys.data(), xs.data(), ys.data()), ReplayFile::ReadResult::Ok);
    const ReplayTrailer trailer = ReplayTrailer::FromKeys(keys.data());
    EXPECT_EQ(trailer.score, static_cast<int32_t>(liveScore)) << "the trailer's score is the run's";
    // The run's frames, from the one that built it: every index up to the end word's.
    const int32_t end = EndIndex(keys);
    EXPECT_EQ(live.size(), static_cast<size_t>(end) + 1) << "the end word stands after the run's last frame";

    GameHarness folder{HarnessBackend::Null, true}; // a fresh game folder to play back in
    uint32_t playedScore = 0;
    const std::vector<uint64_t> here = PlayHere(copy, 0, nullptr, &playedScore);
    EXPECT_EQ(here.size(), static_cast<size_t>(end) + 1) << "the playback ends at the trailer's frame";
    EXPECT_EQ(playedScore, static_cast<uint32_t>(trailer.score))
        << "the playback ends at the trailer's score";
    EXPECT_EQ(FirstDifferingFrame(live, here), 0u) << "in this process";
    const std::vector<uint64_t> fresh = PlayInFreshProcess(copy, keep_ + "/fresh");
    EXPECT_EQ(fresh.size(), here.size());
    EXPECT_EQ(FirstDifferingFrame(live, fresh), 0u) << "in a fresh process";
}

std::string PausedRunName(const ::testing::TestParamInfo<PausedRun>& info) {
    return "Stage" + std::to_string(info.param.stage);
}

INSTANTIATE_TEST_SUITE_P(Stages, PausedRunReplay, ::testing::ValuesIn(kPausedRuns), PausedRunName);

} // namespace

} // namespace GameSavedReplayTest_file
