// A recorded run played back from its saved file must reproduce the run's state in every frame,
// in any game folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/Sdata.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/m/EnemyMPartners.h"
#include "frontend/ReplayRunner.h"
#include "frontend/StageSelect.h"
#include "harness/GameHarness.h"
#include "harness/KeptTrace.h"
#include "harness/QuietReplayRunner.h"
#include "replay/RandomPlayer.h"

namespace ReplaySyncTest_file {

namespace fs = std::filesystem;

namespace {

struct Held {
    int frame;
    uint32_t bits;
    bool stick;
    int32_t x, y;
};

// Launch, fly up and fire, turn both ways, strafe in LOCK-ON MODE, a stick in the middle, brake.
const Held kScript[] = {
    {0, 0, false, 0, 0},
    {130, KeyBit::Up | KeyBit::MainWeapon, false, 0, 0},
    {200, KeyBit::Up | KeyBit::Left, false, 0, 0},
    {240, KeyBit::LockOnMode | KeyBit::Right | KeyBit::SubWeapon, false, 0, 0},
    {270, 0, true, 640, -900},
    {300, KeyBit::Down, false, 0, 0},
    {330, KeyBit::Up | KeyBit::Down | KeyBit::MainWeapon, false, 0, 0},
};
constexpr int kFrames = 360;

// The digest of every frame of a run; with `inspect` > 0 also the whole state of that frame (the
// run stops there then).
struct RunTrace {
    std::vector<uint64_t> digests;
    std::vector<StateField> inspected;
    // The first frame that shows the game-over screen (0: none). From there on a run and its
    // playback part: the screen counts and takes a button in the run, and waits for the replay's
    // end in a playback.
    size_t gameOverFrame = 0;
    // A playback stopped by its bound, without an end.
    bool stopped = false;
};

void NoteGameOver(RunTrace& r) {
    if (r.gameOverFrame == 0 && FindTaskByGroup(TaskGroup::GameOver, 0) != nullptr) {
        r.gameOverFrame = r.digests.size();
    }
}

RunTrace RecordRun(const std::string& out, int inspect = 0) {
    RunTrace r;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    run.BeginRecord(0, 29, 20240601);
    size_t next = 0;
    for (int f = 0; f < kFrames; ++f) {
        while (next < std::size(kScript) && kScript[next].frame <= f) {
            run.SetInput(kScript[next].bits, kScript[next].stick, kScript[next].x, kScript[next].y);
            ++next;
        }
        EXPECT_TRUE(run.Step()) << "frame " << f + 1;
        r.digests.push_back(StateDigest());
        if (f + 1 == inspect) {
            r.inspected = CollectState();
            return r;
        }
    }
    if (inspect == 0) {
        EXPECT_TRUE(run.SaveRecording(out));
    }
    return r;
}

// A playback of `file`, whose run was `recordedFrames` long: bounded as a kept run's playback is, so
// that one that parts from its run and never meets the file's end is stopped soon after the run's end.
RunTrace PlayRun(const std::string& file, size_t recordedFrames, int inspect = 0) {
    RunTrace r;
    const size_t bound = recordedFrames + static_cast<size_t>(KeptTrace::kOverrun);
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    std::string error;
    EXPECT_TRUE(run.BeginPlay(file, error)) << error;
    while (run.Step()) {
        r.digests.push_back(StateDigest());
        NoteGameOver(r);
        if (static_cast<int>(r.digests.size()) == inspect) {
            r.inspected = CollectState();
            break;
        }
        if (r.digests.size() >= bound) {
            r.stopped = true;
            break;
        }
    }
    return r;
}

// The first frame whose digests differ (1-based), 0 when they agree frame by frame.
size_t FirstDifferingFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t f = 0; f < a.size() && f < b.size(); ++f) {
        if (a[f] != b[f]) {
            return f + 1;
        }
    }
    return 0;
}

uint64_t ValueOf(const std::vector<StateField>& s, const char* name) {
    for (const StateField& v : s) {
        if (v.name == name) {
            return v.bits;
        }
    }
    return 0;
}

TEST(ReplaySync, PlaybackOfTheSavedFileMatchesTheRecordingFrameByFrame) {
    // A game folder of its own (the harness makes it and goes there).
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/Replay")) {
        GTEST_SKIP() << "no data tool";
    }
    const std::string file = h.GameDir() + "/sync.dat";
    const RunTrace recorded = RecordRun(file);
    const RunTrace played = PlayRun(file, recorded.digests.size());

    ASSERT_EQ(played.digests.size(), recorded.digests.size())
        << "the playback must end right after the last recorded frame";
    if (const size_t f = FirstDifferingFrame(recorded.digests, played.digests); f != 0) {
        // Both runs again up to that frame, to name the field: "task[3].Efect4.worldX[37]".
        const std::string field = FirstDifference(RecordRun(file, static_cast<int>(f)).inspected,
                                                  PlayRun(file, kFrames, static_cast<int>(f)).inspected);
        FAIL() << "frame " << f << " first differs in " << field;
    }
    // The run went somewhere: the camera moved and the heading turned.
    const std::vector<StateField> first = RecordRun(file, 1).inspected;
    const std::vector<StateField> last = RecordRun(file, kFrames).inspected;
    EXPECT_NE(ValueOf(last, "cameraY"), ValueOf(first, "cameraY"));
    EXPECT_NE(ValueOf(last, "viewAngle"), ValueOf(first, "viewAngle"));
}

// A save file of 700 words as the game writes it (check word included): stage 0 on EASY has the
// record `stage0Best`; `variant` 0 or 1 picks one of two sets of everything a replay does not
// carry.
void WriteSave(const std::string& path, int variant, int32_t stage0Best) {
    SaveWords w{};
    const uint32_t v = static_cast<uint32_t>(variant);
    w[3] = v * 2;                  // story progress
    w[5] = 20 + v * 65;            // sound volume
    for (int i = 0; i < 20; ++i) { // key map: the two variants differ in every slot
        w[6 + i] = static_cast<uint32_t>(i < 10 ? 0x10 + i + v * 0x20 : (i - 10 + v * 5) % 10);
    }
    w[26] = 7 + v * 40, w[27] = 3 + v, w[28] = 1 + v * 9;                     // play time
    w[29] = v == 0 ? 2u : 28u;                                                // last chosen difficulty
    w[32] = 50000 + v * 1234, w[42] = 10000 + v * 77, w[52] = 10000 + v * 99; // ITEM points
    w[33] = v * 5, w[43] = v * 6, w[53] = v * 7;                              // grade totals
    for (int table : {100, 300, 500}) {
        for (int row = 0; row < 18; ++row) {
            for (int word = 0; word < 10; ++word) {
                w[table + row * 10 + word] = variant == 0 ? 0u : static_cast<uint32_t>(900 + row * 10 + word);
            }
        }
    }
    for (int word = 0; word < 10; ++word) { // the run's own row is the same in both
        w[100 + word] = word == 0 ? static_cast<uint32_t>(stage0Best) : 0u;
    }
    for (int table : {280, 480, 680}) {
        for (int flag = 0; flag < 10; ++flag) {
            w[table + flag] = variant == 0 ? 99u : 0u;
        }
    }
    w[4] = SaveCheckWord(w);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    for (uint32_t word : w) {
        const unsigned char b[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16),
                                    static_cast<unsigned char>(word >> 24)};
        std::fwrite(b, 1, 4, f);
    }
    std::fclose(f);
}

// Plays `file` in a copy of the current game folder whose save file is `save`.
RunTrace PlayInFolder(const std::string& file, const std::string& folder, int variant, int32_t stage0Best) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    fs::copy("DATA", fs::path(folder) / "DATA", fs::copy_options::recursive);
    WriteSave(folder + "/Sdata.dat", variant, stage0Best);
    const fs::path back = fs::current_path();
    EXPECT_EQ(chdir(folder.c_str()), 0);
    RunTrace r = PlayRun(file, kFrames);
    EXPECT_EQ(chdir(back.c_str()), 0);
    return r;
}

TEST(ReplaySync, NothingOfTheSaveFileChangesTheDigestNotEvenTheStageRecord) {
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/Replay")) {
        GTEST_SKIP() << "no data tool";
    }
    const std::string file = h.GameDir() + "/settings.dat";
    RecordRun(file);
    const RunTrace a = PlayInFolder(file, h.GameDir() + "/folderA", 0, 4321);
    const RunTrace b = PlayInFolder(file, h.GameDir() + "/folderB", 1, 4321);
    ASSERT_EQ(a.digests.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(b.digests.size(), a.digests.size());
    EXPECT_EQ(FirstDifferingFrame(a.digests, b.digests), 0u)
        << "volume, key map, story, weapon flags or other records reached the digest";
    EXPECT_EQ(a.digests.back(), b.digests.back());

    // The run's own record (the score task's stage best starts from it) stays out too: the game
    // that saved a run has written its record by the time the run is played back.
    const RunTrace c = PlayInFolder(file, h.GameDir() + "/folderC", 0, 8765);
    ASSERT_EQ(c.digests.size(), a.digests.size());
    EXPECT_EQ(FirstDifferingFrame(a.digests, c.digests), 0u);
}

struct SyncCase {
    int32_t stage;
    int32_t difficulty;
    int32_t seed;
    uint32_t player;
    int frames = 5000;       // how long the random player plays
    bool wallPushes = false; // the ship runs into a wall that pushes it back
    bool endsEarly = false;  // the game itself ends the run before `frames` (a lost mission)
};

// Counts the pushes of the walls (the only pushes with flag 1) while it stands, and lets each
// take place.
class WallPushCounter : public EnemyMPartners {
  public:
    explicit WallPushCounter(int& pushes) : pushes_(pushes) { EnemyMPartners::SetOverride(this); }
    ~WallPushCounter() override { EnemyMPartners::SetOverride(nullptr); }
    void KnockBack(float x, float y, float limit, int32_t flag) override {
        pushes_ += flag == 1 ? 1 : 0;
        EnemyMPartners::KnockBack(x, y, limit, flag);
    }

  private:
    int& pushes_;
};

// What the recording did besides its digests: it must have flown and fired to prove anything.
struct LongRecording {
    RunTrace trace;
    int shotFrames = 0;   // frames with the ship's shots in the air
    int bulletFrames = 0; // frames with enemy bullets in the air
    int turnedFrames = 0; // frames with the heading away from the start's
    int movedFrames = 0;  // frames with the camera away from the start
    int32_t stageOfRun = -1;
    int wallPushes = 0; // pushes of the walls on the ship
    // How the run ended before its last frame: "" (it did not), "committed" (the stage's result
    // went to the stage select, which is the map again), "game over", or "lost" (neither).
    std::string end;
};

int LiveEntries(int32_t group) {
    const TaskEx* pool = FindTaskByGroup(group, 0);
    return pool != nullptr ? pool->LiveEntryCount() : 0;
}

// How the run that just lost its key recorder ended.
std::string HowTheRunEnded() {
    const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
    if (select != nullptr && select->state == StageSelect::kStateMap) {
        return "committed";
    }
    // Out of ships: the game-over screen, and after it the title, have replaced the run.
    if (FindTaskByGroup(TaskGroup::GameOver, 0) != nullptr ||
        FindTaskByGroup(TaskGroup::Title, 0) != nullptr) {
        return "game over";
    }
    std::string left = "lost, with phase " + std::to_string(gamePhase) + " and the tasks";
    if (Task* t = taskListHead) {
        do {
            left += " " + TaskClassName(t);
            t = t->next;
        } while (t != taskListHead);
    }
    return left;
}

// A random player's run of c.frames frames (fewer when the game ends it first, which then saves
// the run itself); with `inspect` > 0 the state of that frame instead.
LongRecording RecordRandomRun(const SyncCase& c, const std::string& out, int inspect = 0) {
    LongRecording r;
    QuietReplayRunner quiet(platform::HeadlessPlatform::Backend::Null);
    ReplayRunner& run = quiet.run;
    EXPECT_TRUE(quiet.started);
    run.BeginRecord(c.stage, c.difficulty, c.seed);
    RandomPlayer player(c.player);
    WallPushCounter pushes(r.wallPushes);
    // The stage select builds the run in its own update: the run's stage and start are read once
    // the first frame has run.
    float startAngle = 0.0f, startX = 0.0f, startY = 0.0f;
    for (int f = 0; f < c.frames; ++f) {
        player.Drive(f, run);
        if (!run.Step()) {
            r.end = "the program ended";
            break;
        }
        if (FindTaskByGroup(TaskGroup::KeyGet, 0) == nullptr) {
            r.end = HowTheRunEnded(); // its recorder went with the run, saving it
            break;
        }
        if (f == 0) {
            r.stageOfRun = stageId;
            startAngle = viewAngle;
            startX = cameraX;
            startY = cameraY;
        }
        r.trace.digests.push_back(StateDigest());
        NoteGameOver(r.trace);
        r.shotFrames += LiveEntries(TaskGroup::MyShot2) > 0 ? 1 : 0;
        r.bulletFrames += LiveEntries(TaskGroup::EnemyShot2) > 0 ? 1 : 0;
        r.turnedFrames += viewAngle != startAngle ? 1 : 0;
        r.movedFrames += cameraX != startX || cameraY != startY ? 1 : 0;
        if (f + 1 == inspect) {
            r.trace.inspected = CollectState();
            return r;
        }
    }
    if (inspect == 0 && r.end.empty()) {
        EXPECT_TRUE(run.SaveRecording(out)) << "the recorder must still be there to write the run";
    }
    return r;
}

// The replay files the game has saved in the current game folder.
std::vector<std::string> SavedReplays() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator("DATA/Replay")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Repdata", 0) == 0) {
            files.push_back(e.path().string());
        }
    }
    return files;
}

class ReplaySyncTable : public ::testing::TestWithParam<SyncCase> {};

TEST_P(ReplaySyncTable, ARandomPlayersLongRunPlaysBackWithTheSameDigestEveryFrame) {
    const SyncCase& c = GetParam();
    GameHarness h(HarnessBackend::Null, true);
    if (!fs::exists("DATA/Replay")) {
        GTEST_SKIP() << "no data tool";
    }
    ASSERT_TRUE(SavedReplays().empty());
    std::string file = h.GameDir() + "/long.dat";
    const LongRecording recorded = RecordRandomRun(c, file);
    ASSERT_EQ(recorded.stageOfRun, c.stage);
    if (c.endsEarly) {
        // The game ended the run through its own result path and saved it: that file plays back.
        ASSERT_TRUE(recorded.end == "committed" || recorded.end == "game over")
            << recorded.end << " after " << recorded.trace.digests.size() << " frames";
        ASSERT_GT(recorded.trace.digests.size(), 600u) << "the run ended soon after its start";
        if (const std::vector<std::string> saved = SavedReplays(); !saved.empty()) {
            ASSERT_EQ(saved.size(), 1u);
            file = saved[0];
        } else {
            // A run that scored nothing is not saved by the game: the same input up to the last
            // frame before its end is saved here.
            SyncCase upToTheEnd = c;
            upToTheEnd.frames = static_cast<int>(recorded.trace.digests.size());
            ASSERT_EQ(RecordRandomRun(upToTheEnd, file).trace.digests, recorded.trace.digests);
        }
    } else {
        ASSERT_EQ(recorded.end, "") << "the run ended after " << recorded.trace.digests.size() << " of "
                                    << c.frames << " frames";
        ASSERT_EQ(recorded.trace.digests.size(), static_cast<size_t>(c.frames));
    }
    // The player flew, turned and fired, and was fired at.
    EXPECT_GT(recorded.shotFrames, 100);
    EXPECT_GT(recorded.bulletFrames, 0) << recorded.end << " after " << recorded.trace.digests.size();
    EXPECT_GT(recorded.turnedFrames, 100);
    EXPECT_GT(recorded.movedFrames, 100);
    if (c.wallPushes) {
        EXPECT_GT(recorded.wallPushes, 0) << "the ship never ran into a wall";
    }

    const RunTrace played = PlayRun(file, recorded.trace.digests.size());
    // A run that ended in a game over is compared up to the screen, which both must reach together.
    std::vector<uint64_t> compared = recorded.trace.digests;
    if (recorded.trace.gameOverFrame != 0) {
        EXPECT_EQ(played.gameOverFrame, recorded.trace.gameOverFrame);
        compared.resize(recorded.trace.gameOverFrame - 1);
    }
    if (const size_t f = FirstDifferingFrame(compared, played.digests); f != 0) {
        const std::string field = FirstDifference(
            RecordRandomRun(c, h.GameDir() + "/again.dat", static_cast<int>(f)).trace.inspected,
            PlayRun(file, recorded.trace.digests.size(), static_cast<int>(f)).inspected);
        FAIL() << "frame " << f << " first differs in " << field;
    }
    ASSERT_EQ(played.digests.size(), recorded.trace.digests.size())
        << "the playback must end right after the last recorded frame"
        << (played.stopped ? " (stopped there: no end in sight)" : "");
}

std::string SyncCaseName(const ::testing::TestParamInfo<SyncCase>& info) {
    const int32_t d = info.param.difficulty;
    return "Stage" + std::to_string(info.param.stage) + (d == 29 ? "Easy" : d == 28 ? "Hard" : "Normal");
}

// Every stage on every difficulty, two stages to a CTest entry (the entries run side by side).
// Stage 4's random player loses the escort mission after some 1400 frames, stage 13's its first
// section within 2000, and on HARD stages 6 and 9 take its last ship within 4200: the game ends
// those runs (its result path or its game over) and saves them, and its own file plays back.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
INSTANTIATE_TEST_SUITE_P(Stages0And1, ReplaySyncTable,
                         ::testing::Values(SyncCase{0, kEasy, 7, 11}, SyncCase{0, kNormal, 1234567, 12},
                                           SyncCase{0, kHard, -99, 13}, SyncCase{1, kEasy, 42, 14},
                                           SyncCase{1, kNormal, 20240601, 15}, SyncCase{1, kHard, 777, 16}),
                         SyncCaseName);
INSTANTIATE_TEST_SUITE_P(Stages2And3, ReplaySyncTable,
                         ::testing::Values(SyncCase{2, kEasy, 9202, 31}, SyncCase{2, kNormal, 9102, 21},
                                           SyncCase{2, kHard, 9302, 32}, SyncCase{3, kEasy, 9203, 33},
                                           SyncCase{3, kNormal, 9303, 34}, SyncCase{3, kHard, 9103, 22}),
                         SyncCaseName);
INSTANTIATE_TEST_SUITE_P(Stages4And6, ReplaySyncTable,
                         ::testing::Values(SyncCase{4, kEasy, 9104, 23, 5000, false, true},
                                           SyncCase{4, kNormal, 9204, 35, 5000, false, true},
                                           SyncCase{4, kHard, 9304, 36, 5000, false, true},
                                           SyncCase{6, kEasy, 9206, 37}, SyncCase{6, kNormal, 9106, 24},
                                           SyncCase{6, kHard, 9306, 60, 5000, false, true}),
                         SyncCaseName);
INSTANTIATE_TEST_SUITE_P(Stages7And8, ReplaySyncTable,
                         ::testing::Values(SyncCase{7, kEasy, 9207, 39}, SyncCase{7, kNormal, 9307, 40},
                                           SyncCase{7, kHard, 9107, 25}, SyncCase{8, kEasy, 9208, 41},
                                           SyncCase{8, kNormal, 808, 17}, SyncCase{8, kHard, 9308, 42}),
                         SyncCaseName);
INSTANTIATE_TEST_SUITE_P(Stages9And10, ReplaySyncTable,
                         ::testing::Values(SyncCase{9, kEasy, 9109, 26}, SyncCase{9, kNormal, 9209, 43},
                                           SyncCase{9, kHard, 9309, 61, 5000, false, true},
                                           SyncCase{10, kEasy, 9210, 45},
                                           SyncCase{10, kNormal, 9110, 27, 5000, true},
                                           SyncCase{10, kHard, 9310, 46}),
                         SyncCaseName);
INSTANTIATE_TEST_SUITE_P(Stages11And12, ReplaySyncTable,
                         ::testing::Values(SyncCase{11, kEasy, 9211, 47}, SyncCase{11, kNormal, 9311, 48},
                                           SyncCase{11, kHard, 1111, 18}, SyncCase{12, kEasy, 9212, 49},
                                           SyncCase{12, kNormal, 1212, 12}, SyncCase{12, kHard, 9312, 50}),
                         SyncCaseName);
INSTANTIATE_TEST_SUITE_P(Stage13, ReplaySyncTable,
                         ::testing::Values(SyncCase{13, kEasy, 9213, 51, 5000, false, true},
                                           SyncCase{13, kNormal, 9313, 52, 5000, false, true},
                                           SyncCase{13, kHard, 9413, 63, 5000, false, true}),
                         SyncCaseName);

TEST(ReplaySync, ADamagedFileIsRefusedBeforeTheRun) {
    GameHarness h(HarnessBackend::Null, true);
    std::vector<char> junk(ReplayFile::kBytes, 0x7f);
    const std::string file = h.GameDir() + "/junk.dat";
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    ASSERT_TRUE(run.Start());
    std::string error;
    EXPECT_FALSE(run.BeginPlay(file, error));
    EXPECT_NE(error.find("not a replay file"), std::string::npos) << error;
}

} // namespace

} // namespace ReplaySyncTest_file
