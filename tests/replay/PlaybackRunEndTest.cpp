// Where a playback ends when its run is over before the file's end word: a run that ends by its
// stage's commit (a lost mission and its board) ends its playback in the commit's frame, as the end
// word the game wrote there does, and the game's replay list comes back (so does the final
// stage's road into the ending); a run that ends in a game over still plays on to its end word.
// Also the score in the trailer of a recording the replay tool makes, read as the replay list
// reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/Replay.h"
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"
#include "harness/QuietReplayRunner.h"
#include "harness/StageRuns.h"
#include "harness/TestPaths.h"
#include "hud/Score.h"
#include "platform/Input.h"
#include "replay/RandomPlayer.h"
#include "replay/ReplayFixture.h"

namespace PlaybackRunEndTest_file {

namespace fs = std::filesystem;

namespace {

namespace kc = platform::kc;

constexpr int32_t kEasy = 29, kHard = 28;

struct RandomRun {
    int32_t stage;
    int32_t difficulty;
    int32_t seed;
    uint32_t player;
};
// The random player loses stage 4's escort mission: the board follows and the stage commits.
constexpr RandomRun kLostMission{.stage = 4, .difficulty = kEasy, .seed = 9104, .player = 23};
// On HARD the random player loses its last ship on stage 6: the game-over screen.
constexpr RandomRun kGameOver{.stage = 6, .difficulty = kHard, .seed = 9306, .player = 60};
constexpr int kFrameLimit = 6000;

// A run the game itself ended and saved: the digest of every frame while its key recorder lived,
// and the file the recorder wrote as it went.
struct SavedRun {
    std::vector<uint64_t> digests;
    std::vector<unsigned char> file;
    bool gameOver = false;
    size_t gameOverFrame = 0; // the first frame with the game-over screen (1-based)
};

std::vector<std::string> SavedReplays() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator("DATA/Replay")) {
        if (e.path().filename().string().rfind("Repdata", 0) == 0) {
            files.push_back(e.path().string());
        }
    }
    return files;
}

// Plays the random run in the current game folder until the game ends it.
SavedRun RecordUntilTheGameEndsIt(const RandomRun& c) {
    SavedRun r;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    run.BeginRecord(c.stage, c.difficulty, c.seed);
    RandomPlayer player(c.player);
    for (int f = 0; f < kFrameLimit; ++f) {
        player.Drive(f, run);
        if (!run.Step()) {
            ADD_FAILURE() << "the program ended in frame " << f + 1;
            return r;
        }
        if (FindTaskByGroup(TaskGroup::KeyGet, 0) == nullptr) {
            break; // the recorder went with the run, saving it
        }
        r.digests.push_back(StateDigest());
        if (!r.gameOver && FindTaskByGroup(TaskGroup::GameOver, 0) != nullptr) {
            r.gameOver = true;
            r.gameOverFrame = r.digests.size();
        }
    }
    run.Finish();
    const std::vector<std::string> saved = SavedReplays();
    EXPECT_EQ(saved.size(), 1u) << "the game saves the run it ended";
    if (saved.size() == 1) {
        r.file = ReadBytes(saved[0]);
        fs::remove(saved[0]);
    }
    return r;
}

uint32_t Word(const std::vector<unsigned char>& bytes, int i) {
    const size_t at = static_cast<size_t>(i) * 4;
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void SetWord(std::vector<unsigned char>& bytes, int i, uint32_t value) {
    for (int b = 0; b < 4; ++b) {
        bytes[static_cast<size_t>(i) * 4 + static_cast<size_t>(b)] =
            static_cast<unsigned char>(value >> (8 * b));
    }
}

int EndWordIndex(const std::vector<unsigned char>& bytes) {
    for (int i = 0; i <= ReplayFile::kLastFrameIndex; ++i) {
        if (Word(bytes, i) == ReplayFile::kEndWord) {
            return i;
        }
    }
    return -1;
}

// The file with its end word `later` frames further on (the frames between hold the key word of the
// frame before the old place, as if the player had held on), or with none at all when `later` is 0.
std::vector<unsigned char> EndWordMoved(const std::vector<unsigned char>& file, int later) {
    std::vector<unsigned char> out = file;
    const int at = EndWordIndex(file);
    if (at < 0) {
        ADD_FAILURE() << "the file has no end word to move";
        return out;
    }
    const uint32_t held = at > 0 ? Word(file, at - 1) : 0u;
    for (int i = at; i < at + later || (later == 0 && i == at); ++i) {
        SetWord(out, i, held);
    }
    if (later > 0) {
        SetWord(out, at + later, ReplayFile::kEndWord);
    }
    return out;
}

// The digests of a playback in this process, one per frame while its key recorder lives.
std::vector<uint64_t> PlayBack(const std::vector<unsigned char>& file, const std::string& path) {
    WriteBytes(path, file);
    std::vector<uint64_t> digests;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    std::string error;
    EXPECT_TRUE(run.BeginPlay(path, error)) << error;
    while (run.Step() && digests.size() <= static_cast<size_t>(ReplayFile::kLastFrameIndex) + 10) {
        digests.push_back(StateDigest());
    }
    return digests;
}

bool HaveData() {
    return !GameHarness::DataToolPath().empty() || std::getenv("OSTREVANE_TEST_DATA") != nullptr;
}

// The lost mission's run, recorded once for the suite.
class PlaybackRunEnd : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!HaveData()) {
            return;
        }
        GameHarness scratch(HarnessBackend::Null, true);
        lostMission_ = std::make_unique<SavedRun>(RecordUntilTheGameEndsIt(kLostMission));
    }
    static void TearDownTestSuite() { lostMission_.reset(); }
    void SetUp() override {
        if (!HaveData()) {
            GTEST_SKIP() << "no data tool";
        }
        ASSERT_NE(lostMission_, nullptr);
        const SavedRun& r = *lostMission_;
        ASSERT_EQ(r.file.size(), ReplayFile::kBytes);
        ASSERT_FALSE(r.gameOver);
        ASSERT_GT(r.digests.size(), 600u) << "the run ended soon after its start";
        // The game wrote the end word where the stage committed.
        ASSERT_GT(EndWordIndex(r.file), 0);
    }

    static std::unique_ptr<SavedRun> lostMission_;
};
std::unique_ptr<SavedRun> PlaybackRunEnd::lostMission_;

TEST_F(PlaybackRunEnd, AStageThatCommitsBeforeTheEndWordEndsThePlaybackWhereTheRunEnded) {
    GameHarness h(HarnessBackend::Null, true);
    const SavedRun& r = *lostMission_;
    // 0: no end word at all (the recording cap used to end such a playback).
    for (const int later : {1, 300, 0}) {
        SCOPED_TRACE("end word " +
                     (later == 0 ? std::string("removed") : std::to_string(later) + " frames later"));
        const std::vector<uint64_t> played =
            PlayBack(EndWordMoved(r.file, later), h.GameDir() + "/moved.dat");
        // Frame by frame, ending in the frame the run ended.
        EXPECT_TRUE(stageruns::SameEveryFrame(r.digests, played));
    }
}

TEST_F(PlaybackRunEnd, TheGamesReplayListComesBackAfterSuchAPlayback) {
    const SavedRun& r = *lostMission_;
    GameHarness h(HarnessBackend::Null, true);
    std::error_code ec;
    for (const std::string& f : SavedReplays()) {
        fs::remove(f, ec);
    }
    const char* name = ReplayFile::SlotPath(static_cast<int32_t>(Word(r.file, ReplayTrailer::kSlotWord)));
    ASSERT_NE(name, nullptr);
    WriteBytes(name, EndWordMoved(r.file, 300));
    ASSERT_TRUE(h.Start());
    // The list as the title opens it: on an empty task list.
    while (taskListHead != nullptr) {
        DeleteTask(taskListHead);
    }
    CompactTaskArena();
    ASSERT_NE(CreateTask<Replay>(0.5f), nullptr);
    const auto list = [] { return static_cast<Replay*>(FindTaskByGroup(TaskGroup::Replay, 0)); };
    const auto running = [] {
        return FindTaskByGroup(TaskGroup::Stage, 0) != nullptr &&
               FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr;
    };
    ASSERT_EQ(list()->FileCount(), 1);
    ASSERT_TRUE(h.Step(2));
    h.SetKey(kc::X, true);
    ASSERT_TRUE(h.Step(3));
    h.SetKey(kc::X, false);
    int waited = 0;
    for (; !running() && waited < 300; ++waited) {
        ASSERT_TRUE(h.Step(1));
    }
    ASSERT_TRUE(running()) << "the chosen file's playback did not start";
    EXPECT_EQ(replayPlayback, 1);
    const auto playing = [] { return FindTaskByGroup(TaskGroup::KeyGet, 0) != nullptr; };
    int frames = 0;
    for (; playing() && frames < static_cast<int>(r.digests.size()) + 600; ++frames) {
        ASSERT_TRUE(h.Step(1));
    }
    EXPECT_FALSE(playing()) << "the playback went on past the run's end";
    // Counted from the frame the run is built in: the same frames as the run, give or take the
    // list's frames around them.
    EXPECT_GE(frames, static_cast<int>(r.digests.size()) - 5) << "played to the run's end, not cut short";
    EXPECT_LE(frames, static_cast<int>(r.digests.size()) + 5);
    ASSERT_NE(list(), nullptr) << "the replay list is back";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::KeyGet), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Stage), 0);
    EXPECT_EQ(list()->FileCount(), 1);
    EXPECT_EQ(titlePhase, 1);
    EXPECT_TRUE(h.Running());
}

TEST(PlaybackRunEndGameOver, AGameOverPlaysOnToItsEndWord) {
    if (!HaveData()) {
        GTEST_SKIP() << "no data tool";
    }
    GameHarness h(HarnessBackend::Null, true);
    const SavedRun r = RecordUntilTheGameEndsIt(kGameOver);
    ASSERT_EQ(r.file.size(), ReplayFile::kBytes);
    ASSERT_TRUE(r.gameOver) << "the run did not end in a game over";
    // The game-over screen waits for the end word in a playback; its stage runs on under it.
    std::vector<uint64_t> played = PlayBack(EndWordMoved(r.file, 300), h.GameDir() + "/moved.dat");
    ASSERT_EQ(played.size(), r.digests.size() + 300);
    // Up to the screen the playback is the run (from there the run's screen counts, the playback's
    // waits).
    std::vector<uint64_t> compared = r.digests;
    compared.resize(r.gameOverFrame - 1);
    played.resize(compared.size());
    EXPECT_TRUE(stageruns::SameEveryFrame(compared, played));
}

// The final stage's road into the ending takes the run's key recorder with the run's other tasks:
// the kept stage-13 run's end word stands in that frame. Moved further on, the playback still ends
// there, back on the replay list, rather than playing the ending to a game-over screen that waits
// for an end word that never comes.
TEST(PlaybackRunEndFinalStage, TheRoadIntoTheEndingEndsThePlaybackAndTheListFollows) {
    if (!HaveData()) {
        GTEST_SKIP() << "no data tool";
    }
    GameHarness h(HarnessBackend::Null, true);
    const std::string kept = std::string(test::SourceDir()) + "/tests/replay/saved/stage13-normal";
    const std::vector<unsigned char> file = ReadBytes(kept + ".dat");
    ASSERT_EQ(file.size(), ReplayFile::kBytes);
    size_t keptFrames = 0;
    {
        std::ifstream txt(kept + ".txt");
        std::string word;
        ASSERT_TRUE(txt >> word >> keptFrames && word == "frames") << "the kept run's frame count";
    }
    const std::string path = h.GameDir() + "/moved.dat";
    WriteBytes(path, EndWordMoved(file, 300));
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    ASSERT_TRUE(quiet.started);
    std::string error;
    ASSERT_TRUE(run.BeginPlay(path, error)) << error;
    size_t frames = 0;
    while (run.Step() && frames <= keptFrames + 600) {
        ++frames;
    }
    EXPECT_EQ(frames, keptFrames);
    EXPECT_NE(FindTaskByGroup(TaskGroup::Replay, 0), nullptr) << "the replay list follows";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Stage), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 0);
    EXPECT_EQ(titlePhase, 1);
}

// A recording the replay tool makes ends where the run is cut, with its score task still running:
// the trailer keeps the score as it stands after the last recorded frame, and the replay list
// shows it.
TEST(ToolRecordingTrailer, KeepsTheRunsScoreAndTheReplayListShowsIt) {
    if (!HaveData()) {
        GTEST_SKIP() << "no data tool";
    }
    uint32_t score = 0;
    std::vector<unsigned char> file;
    {
        GameHarness scratch(HarnessBackend::Null, true);
        QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
        ReplayRunner& run = quiet.run;
        ASSERT_TRUE(quiet.started);
        run.BeginRecord(1, 2, 7920);
        RandomPlayer player(1);
        for (int f = 0; f < 3000; ++f) {
            player.Drive(f, run);
            ASSERT_TRUE(run.Step()) << "frame " << f + 1;
        }
        const auto* s = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0));
        ASSERT_NE(s, nullptr);
        score = s->score;
        ASSERT_TRUE(run.SaveRecording(scratch.GameDir() + "/tool.dat"));
        run.Finish();
        file = ReadBytes(scratch.GameDir() + "/tool.dat");
    }
    ASSERT_EQ(file.size(), ReplayFile::kBytes);
    ASSERT_GT(score, 0u) << "the run scored nothing: no proof";
    EXPECT_EQ(Word(file, ReplayTrailer::kScoreWord), score);

    GameHarness h(HarnessBackend::Null, true);
    std::error_code ec;
    for (const std::string& f : SavedReplays()) {
        fs::remove(f, ec);
    }
    WriteBytes("DATA/Replay/RepdataN0.dat", file);
    ASSERT_TRUE(h.Start());
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    const auto* list = CreateTask<Replay>(0.5f);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->FileCount(), 1);
    EXPECT_STREQ(list->paths[0], "DATA/Replay/RepdataN0.dat");
    EXPECT_EQ(list->scores[0], static_cast<int32_t>(score));
    EXPECT_EQ(list->difficulties[0], 2);
    EXPECT_STREQ(list->labels[0], "STAGE1-B");
}

} // namespace

} // namespace PlaybackRunEndTest_file
