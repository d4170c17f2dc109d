// Stages finished by input alone: the autopilot flies each stage on NORMAL from the title to its
// result board, and the replay the game saved of that run is kept under tests/replay/saved/. The
// kept files play back (in this process and in a fresh one, through the replay tool) to the result
// board with the digest and score the run had, and with its state every 100 frames on the way: each
// .dat has a .txt beside it with the run's digest trace (harness/KeptTrace.h), so that a playback
// that parts from the run names the first checkpoint and the field families that differ there.
//
// The runs themselves are flown only when the kept files are made again:
//   cd build/test && OSTREVANE_REGENERATE_REPLAYS=1 ./ostrevane_tests --gtest_filter='*AutopilotReplay*'
// Any change to the game's behaviour makes the kept files stale; the failure then says where the
// playback parted from the run, and tests/README.md how to tell a fault from an intended change.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/ReplayRunner.h"
#include "frontend/StageSelect.h"
#include "harness/AutopilotRun.h"
#include "harness/GameHarness.h"
#include "harness/KeptTrace.h"
#include "hud/Score.h"

namespace AutopilotReplayTest_file {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kNormal = 2;
constexpr int kRecordingCap = KeyGet::kLastFrameIndex;

// A stage the autopilot finishes, and where its run is kept.
struct StageRun {
    int32_t stage;
    int32_t mapCell;
    const char* kept; // its name under tests/replay/saved/
    // The pilot survives the fight until the boss's core runs out of time and leaves (the board
    // follows as after a kill); false: the boss falls to the ship's shots.
    bool bossTimesOut = false;
    // The map cells of stages flown first in the same session, as a player earns ITEM points and
    // finds weapons before a hard stage (their runs are not kept). AUTOPILOT_FLY_BEFORE ("3,0")
    // stands in for the list when set.
    std::vector<int32_t> flownBefore = {};
};

std::vector<int32_t> FlownBefore(const StageRun& s) {
    const char* env = std::getenv("AUTOPILOT_FLY_BEFORE");
    if (env == nullptr) {
        return s.flownBefore;
    }
    std::vector<int32_t> cells;
    for (const char* p = env; *p != '\0';) {
        char* end = nullptr;
        const long cell = std::strtol(p, &end, 10);
        if (end == p) {
            break;
        }
        cells.push_back(static_cast<int32_t>(cell));
        p = *end == ',' ? end + 1 : end;
    }
    return cells;
}

bool Regenerating() {
    const char* v = std::getenv("OSTREVANE_REGENERATE_REPLAYS");
    return v != nullptr && std::string(v) == "1";
}

// OSTREVANE_REGENERATE_STAGE=N makes only stage N's kept run again; the others are played back.
bool RegeneratingStage(int32_t stage) {
    if (!Regenerating()) {
        return false;
    }
    const char* only = std::getenv("OSTREVANE_REGENERATE_STAGE");
    return only == nullptr || *only == '\0' || std::atoi(only) == stage;
}

std::string SavedDir() {
    return std::string(test::SourceDir()) + "/tests/replay/saved";
}

constexpr const char* kStale =
    "\nThe kept run no longer plays back as it was flown. tests/README.md (kept runs) says how to "
    "tell a fault from an intended change; only for an intended one, fly the kept runs again with\n"
    "  OSTREVANE_REGENERATE_REPLAYS=1 ./ostrevane_tests --gtest_filter='*AutopilotReplay*'\n"
    "(OSTREVANE_REGENERATE_STAGE=N for stage N alone) and say in the commit why they moved.";

// What a kept run reached, kept next to its file with its trace.
struct Expected {
    int64_t frames = 0;
    uint64_t digest = 0;
    uint32_t score = 0;
    int32_t phase = 0;
    // Ran into the frame limit it was given, without an end.
    bool stopped = false;
    // The phase and score are the last frame's (the replay tool's state lines come every so many
    // frames; the final digest holds both in any case).
    bool endSeen = true;
    bool From(const KeptTrace& t) {
        char* end = nullptr;
        const std::string digestText = t.Get("digest");
        digest = std::strtoull(digestText.c_str(), &end, 16);
        if (digestText.size() != 16 || *end != '\0') {
            return false;
        }
        frames = std::atoll(t.Get("frames").c_str());
        score = static_cast<uint32_t>(std::strtoul(t.Get("score").c_str(), nullptr, 10));
        phase = std::atoi(t.Get("phase").c_str());
        return frames > 0 && !t.Get("score").empty() && !t.Get("phase").empty();
    }
    std::string DigestText() const {
        char text[32];
        std::snprintf(text, sizeof text, "%016" PRIx64, digest);
        return text;
    }
    void Into(KeptTrace& t) const {
        t.Set("frames", std::to_string(frames));
        t.Set("digest", DigestText());
        t.Set("score", std::to_string(score));
        t.Set("phase", std::to_string(phase));
    }
    std::string Text() const {
        return std::to_string(frames) + " frames, phase " + std::to_string(phase) + ", score " +
               std::to_string(score) + ", digest " + DigestText();
    }
};

// Whether the playback's key reader meets the end word at the start of its next update.
bool EndsNextFrame() {
    const auto* k = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    if (k == nullptr || k->mode != KeyGet::kModePlayback) {
        return false;
    }
    const int32_t i =
        sceneFrame > KeyGet::kLastFrameIndex ? KeyGet::kLastFrameIndex : (sceneFrame < 0 ? 0 : sceneFrame);
    return k->keyLog[i] == ReplayFile::kEndWord;
}

// What a playback in this process keeps on its way, besides what it reaches.
struct Watch {
    std::vector<uint64_t>* all = nullptr; // the digest of every frame
    int inspect = 0;                      // the frame whose whole state goes into `state`
    std::vector<StateField>* state = nullptr;
    KeptTrace* record = nullptr;       // a checkpoint every KeptTrace::kEvery frames and at the last
    KeptTraceCheck* check = nullptr;   // followed frame by frame
    int64_t limit = kRecordingCap + 2; // frames at most
};

// A playback of `file` in this process, in a fresh game folder: the frames it ran, the digest and
// score of its last frame, and what `watch` asks for on the way.
Expected PlayHere(const std::string& file, const Watch& watch = {}) {
    Expected got;
    std::vector<uint64_t>* all = watch.all;
    GameHarness folder{HarnessBackend::Null, true};
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Null);
    p.system.SetQuiet(true);
    ReplayRunner run(p);
    EXPECT_TRUE(run.Start());
    std::string error;
    EXPECT_TRUE(run.BeginPlay(file, error)) << error;
    for (;;) {
        // The end word's frame is no frame of the run: the state before it is the run's last.
        const bool last = EndsNextFrame();
        if (last && all == nullptr) {
            got.digest = StateDigest();
        }
        if (last && watch.record != nullptr) {
            watch.record->RecordLive(got.frames);
        }
        if (got.frames >= watch.limit) {
            got.stopped = true;
            break;
        }
        if (!run.Step()) {
            break;
        }
        ++got.frames;
        got.phase = gamePhase;
        if (const auto* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            got.score = score->score;
        }
        if (all != nullptr) {
            all->push_back(StateDigest());
            got.digest = all->back();
        }
        if (got.frames == watch.inspect && watch.state != nullptr) {
            *watch.state = CollectState();
        }
        if (watch.record != nullptr && KeptTrace::Due(got.frames)) {
            watch.record->RecordLive(got.frames);
        }
        if (watch.check != nullptr) {
            watch.check->AfterLive(got.frames);
        }
    }
    if (watch.check != nullptr) {
        watch.check->End(got.frames);
    }
    return got;
}

std::string ReplayTool() {
    return std::string("'") + test::BinaryDir() + "/ostrevane-replay'";
}

// The whole state of frame `frame` of a playback of `file` through the replay tool, in a fresh copy
// of the stand-in folder (the tool's dump of that frame, on its error output, kept apart from its
// lines: a line of each could otherwise meet in the middle). The tool is left at the next frame.
std::vector<StateField> StateInFreshProcess(const std::string& file, int64_t frame) {
    std::vector<StateField> state;
    GameHarness fresh{HarnessBackend::Null, true};
    const std::string dump = fresh.GameDir() + "/dump.txt";
    const std::string cmd = "OSTREVANE_REPLAY_DUMP=" + std::to_string(frame) + " " + ReplayTool() +
                            " play '" + fresh.GameDir() + "' '" + file + "' --every 1 2>'" + dump + "'";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << cmd;
        return state;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        long long at = 0;
        unsigned long long digest = 0;
        if (std::sscanf(line, "frame %lld digest %llx", &at, &digest) == 2 && at > frame) {
            break; // the dump is written; the tool ends at its next line, on the closed pipe
        }
    }
    pclose(pipe);
    // "NAME BITS", the bits in 16 hex digits; the tool's messages are no such line.
    std::ifstream in(dump);
    for (std::string text; std::getline(in, text);) {
        const size_t space = text.rfind(' ');
        if (space == std::string::npos || space == 0 || text.size() - space - 1 != 16 ||
            text.find_first_not_of("0123456789abcdef", space + 1) != std::string::npos) {
            continue;
        }
        state.push_back({text.substr(0, space), std::strtoull(text.c_str() + space + 1, nullptr, 16)});
    }
    return state;
}

// The same through the replay tool in a process of its own, in a fresh copy of the stand-in folder:
// the final digest and the last state line (the tool prints one every `every` frames, with the
// frame's digest, which goes into `all` when given, and to `check` with the final digest). A
// playback that runs `limit` frames without an end is left there.
Expected PlayInFreshProcess(const std::string& file, int64_t every, std::vector<uint64_t>* all = nullptr,
                            KeptTraceCheck* check = nullptr, int64_t limit = kRecordingCap + 2) {
    Expected got;
    GameHarness fresh{HarnessBackend::Null, true};
    const std::string folder = fresh.GameDir();
    const std::string cmd = ReplayTool() + " play '" + folder + "' '" + file + "' --every " +
                            std::to_string(every > 0 ? every : 1) + " 2>&1";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << cmd;
        return got;
    }
    const auto state = [&file](int64_t frame) {
        return [&file, frame] { return StateInFreshProcess(file, frame); };
    };
    long long stateFrame = -1;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        long long frames = 0;
        unsigned long long digest = 0;
        double seconds = 0, fps = 0;
        int phase = 0;
        unsigned score = 0;
        if (std::sscanf(line, "frames %lld seconds %lf fps %lf digest %llx", &frames, &seconds, &fps,
                        &digest) == 4) {
            got.frames = frames;
            got.digest = digest;
            if (check != nullptr) {
                check->After(frames, digest, state(frames));
            }
        } else if (std::sscanf(line, "frame %lld digest %llx", &frames, &digest) == 2) {
            if (all != nullptr) {
                all->push_back(digest);
            }
            if (check != nullptr) {
                check->After(frames, digest, state(frames));
            }
            if (frames >= limit) {
                got.frames = frames;
                got.stopped = true;
                break; // the tool ends at its next line, on the closed pipe
            }
        } else if (std::sscanf(line, "state frame=%lld phase=%d", &frames, &phase) == 2) {
            stateFrame = frames;
            got.phase = phase;
            if (const char* s = std::strstr(line, " score=");
                s != nullptr && std::sscanf(s, " score=%u", &score) == 1) {
                got.score = score;
            }
        }
    }
    got.endSeen = stateFrame == got.frames;
    const int status = pclose(pipe);
    if (!got.stopped) {
        EXPECT_EQ(status, 0) << cmd;
    }
    if (check != nullptr) {
        check->End(got.frames);
    }
    return got;
}

// The contents of the replay folder's files, to tell which one a run wrote.
std::map<std::string, std::string> ReplayFolder() {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("DATA/Replay", ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

// The one file that is new or changed since `before`; "" when none or more than one is.
std::string WrittenSince(const std::map<std::string, std::string>& before) {
    std::string written;
    int count = 0;
    for (const auto& [name, bytes] : ReplayFolder()) {
        const auto old = before.find(name);
        if (old == before.end() || old->second != bytes) {
            written = name;
            ++count;
        }
    }
    return count == 1 ? written : "";
}

// The first frame (from 1) whose digests differ, 0 when none does.
size_t FirstDifferingFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (size_t f = 0; f < a.size() && f < b.size(); ++f) {
        if (a[f] != b[f]) {
            return f + 1;
        }
    }
    return 0;
}

class AutopilotReplay : public ::testing::TestWithParam<StageRun> {
  protected:
    void SetUp() override {
        if (GameHarness::DataToolPath().empty()) {
            GTEST_SKIP() << "no data tool";
        }
    }
    // Flies the stage from the title and keeps the replay the game saved, with what it reached.
    void Regenerate(const StageRun& s);
    // Plays the kept file back and compares.
    void PlayBack(const StageRun& s);
    bool exploreOnly_ = false;
};

// A player's save that has cleared every stage on NORMAL, so that the whole map is open; made by the
// game itself (its key map and settings as a first start leaves them). Its path.
std::string SaveWithEveryStageCleared() {
    static const std::string path = [] {
        const std::string out =
            fs::temp_directory_path() / ("ostrevane-cleared-" + std::to_string(getpid()) + ".dat");
        GameHarness h{HarnessBackend::Null, true};
        if (!h.Start()) {
            return std::string();
        }
        for (int32_t row = 0; row < kStageRecordRows; ++row) {
            stageRecordsNormal[row][StageSelect::kCleared] = 1;
        }
        h.Finish(); // the save is written at exit
        std::error_code ec;
        fs::copy_file(h.GameDir() + "/Sdata.dat", out, fs::copy_options::overwrite_existing, ec);
        return ec ? std::string() : out;
    }();
    return path;
}

// Each run takes its seed from the clock: a fixed clock while it lives keeps the runs repeatable.
struct FixedClock {
    int64_t (*saved)() = StageSelect::wallClock;
    FixedClock() {
        StageSelect::wallClock = [] { return static_cast<int64_t>(1700000000); };
    }
    ~FixedClock() { StageSelect::wallClock = saved; }
};

void AutopilotReplay::Regenerate(const StageRun& s) {
    FixedClock clock;
    AutopilotRun::Flight flight;
    std::vector<uint64_t> live;
    size_t liveFrames = 0;
    std::string copy;
    {
        const std::string save = s.stage > 1 ? SaveWithEveryStageCleared() : "";
        GameHarness h{HarnessBackend::Null, true};
        if (!save.empty()) {
            fs::copy_file(save, h.GameDir() + "/Sdata.dat", fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(h.Start());
        AutopilotRun run(h);
        run.keepDigests = !exploreOnly_;
        ASSERT_TRUE(run.ToTheMenu());
        ASSERT_TRUE(run.ChooseDifficultyAndStart(kNormal));
        for (const int32_t cell : FlownBefore(s)) {
            AutopilotRun::Flight before;
            ASSERT_TRUE(run.StartStageAt(cell));
            const auto r = run.FlyToTheMap({}, kRecordingCap + 2000, before);
            const auto* select = static_cast<const StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
            std::printf("first stage %d: %d frames, board %d, ships lost %d, ITEM points now %d\n",
                        runStageId, before.frames, before.resultBoard ? 1 : 0, before.shipsLost,
                        select != nullptr ? select->itemPoints : -1);
            for (int32_t w = 0; select != nullptr && w < 10; ++w) {
                if (select->loadout[w] != 99) {
                    std::printf("  weapon %d unlocked (word %d)\n", w, select->loadout[w]);
                }
            }
            ASSERT_TRUE(r);
            ASSERT_NE(select, nullptr) << "the session did not come back to the map";
        }
        if (s.stage == 4) {
            ASSERT_TRUE(run.VisitGarage(s.stage)); // the fortress's missiles are bought first
        }
        const auto folderBefore = ReplayFolder();
        ASSERT_TRUE(run.StartStageAt(s.mapCell));
        EXPECT_EQ(runStageId, s.stage);
        const auto r = run.FlyToTheMap({}, kRecordingCap + 2000, flight);
        std::printf(
            "stage %d: %d frames, score %u, targets %d, ships lost %d, boss destroyed %d, timed out %d\n",
            s.stage, flight.frames, flight.score, flight.targets, flight.shipsLost,
            flight.bossDestroyed ? 1 : 0, flight.bossTimedOut ? 1 : 0);
        ASSERT_TRUE(r);
        ASSERT_TRUE(flight.resultBoard);
        EXPECT_EQ(flight.bossTimedOut, s.bossTimesOut) << "how the boss fight ended changed";
        EXPECT_EQ(flight.bossDestroyed, !s.bossTimesOut);
        ASSERT_LE(flight.frames, kRecordingCap) << "the run outlasted the recording cap";
        live = run.digests;
        liveFrames = live.size();
        if (run.finalCommitFrame > 0 && run.finalCommitFrame <= live.size()) {
            live.resize(run.finalCommitFrame - 1); // a playback departs from the run there (see AutopilotRun)
        }
        if (exploreOnly_) {
            return;
        }
        const std::string saved = WrittenSince(folderBefore);
        ASSERT_FALSE(saved.empty()) << "the game saved no replay of the run";
        copy = h.GameDir() + "/kept.dat";
        fs::copy_file(saved, copy, fs::copy_options::overwrite_existing);
        fs::create_directories(SavedDir());
        fs::copy_file(copy, SavedDir() + "/" + s.kept + ".dat", fs::copy_options::overwrite_existing);
    }
    // The trace is taken from the playback, which has just been shown to be the run frame by frame
    // (to the last stage's board frame where a playback leaves the record alone; the trace goes on
    // to the end of the file, as every later playback does).
    std::vector<uint64_t> played;
    KeptTrace trace;
    const Expected got = PlayHere(SavedDir() + "/" + s.kept + ".dat", {.all = &played, .record = &trace});
    ASSERT_EQ(FirstDifferingFrame(live, played), 0u) << "the saved replay does not play back the run";
    EXPECT_GE(played.size() + 2, liveFrames) << "the playback ends with the run";
    EXPECT_GE(got.phase, 31) << "the playback does not reach the result board";
    EXPECT_EQ(got.score, flight.score) << "the playback's score is not the run's";
    ASSERT_FALSE(trace.Checkpoints().empty());
    EXPECT_EQ(trace.Checkpoints().back().frame, got.frames) << "no checkpoint at the run's last frame";
    got.Into(trace);
    ASSERT_TRUE(trace.Write(SavedDir() + "/" + s.kept + ".txt"));
}

// One way of playing the kept file back against what the run reached: a departure from the trace
// names where the playback parted from the run; with none, the ends must agree as well.
void ComparePlayback(const StageRun& s, const char* where, const KeptTraceCheck& check, const Expected& got,
                     const Expected& want) {
    const std::string stage = "stage " + std::to_string(s.stage) + " " + where + ": ";
    if (check.Departed()) {
        ADD_FAILURE() << stage << check.Description() << "\n  the playback: " << got.Text()
                      << (got.stopped ? " (stopped there: no end in sight)" : "")
                      << "\n  the kept run: " << want.Text() << kStale;
        return;
    }
    EXPECT_FALSE(got.stopped) << stage << "the playback did not end" << kStale;
    EXPECT_EQ(got.frames, want.frames) << stage << "frames" << kStale;
    if (got.endSeen) {
        EXPECT_EQ(got.phase, want.phase) << stage << "phase" << kStale;
        EXPECT_EQ(got.score, want.score) << stage << "score" << kStale;
    }
    EXPECT_EQ(got.digest, want.digest) << stage << "final digest" << kStale;
}

void AutopilotReplay::PlayBack(const StageRun& s) {
    const std::string file = SavedDir() + "/" + s.kept + ".dat";
    const std::string text = SavedDir() + "/" + s.kept + ".txt";
    ASSERT_TRUE(fs::exists(file)) << file << " is missing" << kStale;
    KeptTrace kept;
    std::string error;
    ASSERT_TRUE(kept.Read(text, error))
        << "what the run reached is missing or unreadable: " << error << kStale;
    Expected want;
    ASSERT_TRUE(want.From(kept)) << text << " lacks the run's frames, digest, score or phase" << kStale;
    ASSERT_GE(want.phase, 31) << "the kept run never reached its result board" << kStale;
    ASSERT_FALSE(kept.Checkpoints().empty()) << text << " has no checkpoints" << kStale;
    ASSERT_EQ(kept.Checkpoints().back().frame, want.frames)
        << text << " does not reach the run's end" << kStale;

    KeptTraceCheck here(kept);
    const Expected got = PlayHere(file, {.check = &here, .limit = want.frames + KeptTrace::kOverrun});
    ComparePlayback(s, "in this process", here, got, want);

    KeptTraceCheck fresh(kept);
    const Expected other =
        PlayInFreshProcess(file, KeptTrace::kEvery, nullptr, &fresh, want.frames + KeptTrace::kOverrun);
    ComparePlayback(s, "in a fresh process", fresh, other, want);
}

// A playback that goes on past what its run kept (as a run that parts from its file may, never
// meeting the file's end) is stopped soon after, in this process and in a fresh one, and the check
// says where it went on: here the kept stage-0 run's first 1000 frames stand for a run of 1000.
TEST(AutopilotReplayBound, APlaybackThatOutlastsItsKeptRunIsStoppedAndSaysSo) {
    if (GameHarness::DataToolPath().empty()) {
        GTEST_SKIP() << "no data tool";
    }
    const std::string file = SavedDir() + "/stage00-normal.dat";
    KeptTrace whole, first;
    std::string error;
    ASSERT_TRUE(whole.Read(SavedDir() + "/stage00-normal.txt", error)) << error;
    for (size_t i = 0; i < whole.Checkpoints().size() && whole.Checkpoints()[i].frame <= 1000; ++i) {
        first.Add(whole.Checkpoints()[i].frame, whole.Checkpoints()[i].digest, whole.FamiliesAt(i));
    }
    ASSERT_EQ(first.Checkpoints().size(), 10u);
    const std::string wentOn = "first differs at frame 1001 (last agreeing 1000): the playback went on past "
                               "the kept run's last frame";

    KeptTraceCheck here(first);
    const Expected got = PlayHere(file, {.check = &here, .limit = 1000 + KeptTrace::kOverrun});
    EXPECT_TRUE(got.stopped);
    EXPECT_EQ(got.frames, 1000 + KeptTrace::kOverrun);
    EXPECT_EQ(here.Description(), wentOn);

    KeptTraceCheck fresh(first);
    const Expected other =
        PlayInFreshProcess(file, KeptTrace::kEvery, nullptr, &fresh, 1000 + KeptTrace::kOverrun);
    EXPECT_TRUE(other.stopped);
    EXPECT_EQ(other.frames, 1000 + KeptTrace::kOverrun);
    EXPECT_EQ(fresh.Description(), wentOn);
}

TEST_P(AutopilotReplay, FinishedByInputAloneAndPlayedBack) {
    if (RegeneratingStage(GetParam().stage)) {
        ASSERT_NO_FATAL_FAILURE(Regenerate(GetParam()));
    }
    PlayBack(GetParam());
}

const StageRun kStages[] = {
    {.stage = 0, .mapCell = 0, .kept = "stage00-normal", .bossTimesOut = true},
    {.stage = 1, .mapCell = 2, .kept = "stage01-normal", .bossTimesOut = true},
    {.stage = 2, .mapCell = 5, .kept = "stage02-normal", .bossTimesOut = true},
    {.stage = 3, .mapCell = 3, .kept = "stage03-normal", .bossTimesOut = true},
    {.stage = 6, .mapCell = 9, .kept = "stage06-normal", .bossTimesOut = true},
    {.stage = 7, .mapCell = 11, .kept = "stage07-normal", .bossTimesOut = true},
    {.stage = 8, .mapCell = 13, .kept = "stage08-normal", .bossTimesOut = true},
    {.stage = 9, .mapCell = 15, .kept = "stage09-normal", .bossTimesOut = true},
    {.stage = 10, .mapCell = 4, .kept = "stage10-normal", .bossTimesOut = false},
    {.stage = 11, .mapCell = 16, .kept = "stage11-normal", .bossTimesOut = true},
    {.stage = 12, .mapCell = 17, .kept = "stage12-normal", .bossTimesOut = true},
    {.stage = 13, .mapCell = 19, .kept = "stage13-normal", .bossTimesOut = false},
};

// The other stages, flown only when AUTOPILOT_EXPLORE is set: what the pilot reaches in each.
const StageRun kLaterStages[] = {
    {4, 7, "stage04-normal"},
};

// One session as a player plays it: the title's attract demo runs first, then stage 0 and stage 1
// on NORMAL in the same process, each with a visit to the mother ship and a purchase on the weapon
// board, a pause and its continue, and a ship lost. The replays the game saved of the two runs play
// back with the digest of every frame the run had, in this process and in a fresh one.
TEST(AutopilotSession, AfterTheDemoTwoStagesWithABoardVisitAPauseAndALostShipReplayFrameByFrame) {
    if (GameHarness::DataToolPath().empty()) {
        GTEST_SKIP() << "no data tool";
    }
    struct Leg {
        int32_t stage;
        int32_t mapCell;
        std::vector<uint64_t> live;
        std::string copy;
        int inspectFrame = 0; // INSPECT_STAGE and INSPECT_FRAME name a frame to compare field by field
        std::vector<StateField> inspected;
    };
    Leg legs[2];
    legs[0].stage = 0, legs[0].mapCell = 0;
    legs[1].stage = 1, legs[1].mapCell = 2;
    std::optional<FixedClock> clock(std::in_place);
    std::string keep = fs::temp_directory_path() / "ostrevane-session-XXXXXX";
    ASSERT_NE(mkdtemp(keep.data()), nullptr);
    {
        GameHarness h{HarnessBackend::Null, true};
        ASSERT_TRUE(h.Start());
        AutopilotRun run(h);
        ASSERT_TRUE(run.ToTheMenu());
        ASSERT_TRUE(run.WatchTheDemo(400));
        ASSERT_TRUE(run.ChooseDifficultyAndStart(kNormal));
        run.keepDigests = true;
        int shipsLost = 0;
        for (Leg& leg : legs) {
            SCOPED_TRACE("stage " + std::to_string(leg.stage));
            ASSERT_TRUE(run.StartStageAt(leg.mapCell));
            ASSERT_EQ(runStageId, leg.stage);
            if (const char* st = std::getenv("INSPECT_STAGE"); st != nullptr && std::atoi(st) == leg.stage) {
                leg.inspectFrame =
                    std::atoi(std::getenv("INSPECT_FRAME") ? std::getenv("INSPECT_FRAME") : "0");
            }
            run.inspectFrame = leg.inspectFrame;
            const auto folderBefore = ReplayFolder();
            AutopilotRun::Asks asks;
            asks.dockAfterTargets = 2;
            asks.pauseAt = 900;
            // Ships carry over from one stage to the next, and the pilot loses some on its own: it
            // is flown into the fire only in the last stage, and only if none was lost before.
            asks.loseShipAfterTargets = leg.stage == 1 && shipsLost == 0 ? 5 : -1;
            AutopilotRun::Flight flight;
            const auto r = run.FlyToTheMap(asks, kRecordingCap + 2000, flight);
            std::printf(
                "stage %d: %d frames, score %u, docks %d, purchases so far %d, pauses %d, ships lost %d\n",
                leg.stage, flight.frames, flight.score, flight.docks, run.pilot.Purchases(), flight.pauses,
                flight.shipsLost);
            ASSERT_TRUE(r);
            EXPECT_TRUE(flight.resultBoard);
            EXPECT_GE(flight.docks, 1) << "no visit to the mother ship";
            EXPECT_EQ(flight.pauses, 1);
            shipsLost += flight.shipsLost;
            // The stage's own file for a best run, a rotating one otherwise.
            const std::string saved = WrittenSince(folderBefore);
            ASSERT_FALSE(saved.empty()) << "the game saved no replay of the run";
            leg.copy = keep + "/stage" + std::to_string(leg.stage) + ".dat";
            fs::copy_file(saved, leg.copy, fs::copy_options::overwrite_existing);
            leg.live = run.digests;
            leg.inspected = run.inspected;
        }
        // Item points are earned in the first stage; the board sells with what there is.
        EXPECT_GE(run.pilot.Purchases(), 1) << "nothing bought on the weapon board";
        EXPECT_GE(shipsLost, 1) << "no ship lost";
    }
    clock.reset();
    for (const Leg& leg : legs) {
        SCOPED_TRACE("stage " + std::to_string(leg.stage));
        std::vector<uint64_t> here, fresh;
        PlayHere(leg.copy, {.all = &here});
        const size_t differs = FirstDifferingFrame(leg.live, here);
        EXPECT_EQ(differs, 0u) << "in this process";
        if (differs > 0 && static_cast<int>(differs) == leg.inspectFrame) {
            std::vector<StateField> st;
            PlayHere(leg.copy, {.inspect = static_cast<int>(differs), .state = &st});
            ADD_FAILURE() << "frame " << differs << " differs first in "
                          << FirstDifference(leg.inspected, st);
        }
        EXPECT_GE(here.size() + 2, leg.live.size()) << "the playback ends with the run";
        PlayInFreshProcess(leg.copy, 1, &fresh);
        EXPECT_EQ(FirstDifferingFrame(leg.live, fresh), 0u) << "in a fresh process";
        EXPECT_GE(fresh.size() + 2, leg.live.size()) << "the playback ends with the run";
    }
    std::error_code ec;
    fs::remove_all(keep, ec);
}

// Flies a stage from the title as the regeneration does, without keeping anything: what the pilot
// reaches in a stage whose run is not kept yet (AUTOPILOT_EXPLORE=1).
class AutopilotExplore : public AutopilotReplay {};

TEST_P(AutopilotExplore, FlownFromTheTitle) {
    exploreOnly_ = true;
    Regenerate(GetParam());
}

std::string StageName(const ::testing::TestParamInfo<StageRun>& info) {
    return "Stage" + std::to_string(info.param.stage) + "Normal";
}

INSTANTIATE_TEST_SUITE_P(Stages, AutopilotReplay, ::testing::ValuesIn(kStages), StageName);
// Listed only when asked for.
std::vector<StageRun> ExploredStages() {
    if (std::getenv("AUTOPILOT_EXPLORE") == nullptr) {
        return {};
    }
    return std::vector<StageRun>(std::begin(kLaterStages), std::end(kLaterStages));
}
INSTANTIATE_TEST_SUITE_P(LaterStages, AutopilotExplore, ::testing::ValuesIn(ExploredStages()), StageName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AutopilotExplore);

} // namespace

} // namespace AutopilotReplayTest_file
