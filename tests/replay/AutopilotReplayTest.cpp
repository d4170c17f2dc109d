// Stages finished by input alone: the autopilot flies each stage on NORMAL from the title to its
// result board, and the replay the game saved of that run is kept under tests/replay/saved/. The
// kept files play back (in this process and in a fresh one, through the replay tool) to the result
// board with the digest and score the run had.
//
// The runs themselves are flown only when the kept files are made again:
//   cd build/test && OSTREVANE_REGENERATE_REPLAYS=1 ./ostrevane_tests --gtest_filter='*AutopilotReplay*'
// Any change to the game's behaviour makes the kept files stale; the failure then says so.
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
    "\nThe kept replay no longer plays back the run it recorded: if the game's behaviour "
    "changed on purpose, make the kept runs again with\n"
    "  OSTREVANE_REGENERATE_REPLAYS=1 ./ostrevane_tests --gtest_filter='*AutopilotReplay*'\n"
    "(see the README's test section).";

// What a kept run reached, written next to its file.
struct Expected {
    int64_t frames = 0;
    uint64_t digest = 0;
    uint32_t score = 0;
    int32_t phase = 0;
    bool Read(const std::string& path) {
        std::ifstream in(path);
        std::string key;
        int found = 0;
        while (in >> key) {
            if (key == "frames" && in >> frames) {
                ++found;
            } else if (key == "digest" && in >> std::hex >> digest >> std::dec) {
                ++found;
            } else if (key == "score" && in >> score) {
                ++found;
            } else if (key == "phase" && in >> phase) {
                ++found;
            }
        }
        return found == 4;
    }
    bool Write(const std::string& path) const {
        std::ofstream out(path);
        char digestText[32];
        std::snprintf(digestText, sizeof digestText, "%016" PRIx64, digest);
        out << "frames " << frames << "\ndigest " << digestText << "\nscore " << score << "\nphase " << phase
            << "\n";
        return static_cast<bool>(out);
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

// A playback of `file` in this process, in a fresh game folder: the frames it ran, the digest and
// score of its last frame, and the digest of every frame when `all` is given.
Expected PlayHere(const std::string& file, std::vector<uint64_t>* all = nullptr, int inspect = 0,
                  std::vector<StateField>* state = nullptr) {
    Expected got;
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
        if (got.frames == inspect && state != nullptr) {
            *state = CollectState();
        }
    }
    return got;
}

// The same through the replay tool in a process of its own, in a fresh copy of the stand-in folder:
// the final digest and the last state line (the tool prints one every `every` frames, with the
// frame's digest, which goes into `all` when given).
Expected PlayInFreshProcess(const std::string& file, int64_t every, std::vector<uint64_t>* all = nullptr) {
    Expected got;
    GameHarness fresh{HarnessBackend::Null, true};
    const std::string folder = fresh.GameDir();
    const std::string cmd = "'" + std::string(test::BinaryDir()) + "/ostrevane-replay' play '" + folder +
                            "' '" + file + "' --every " + std::to_string(every > 0 ? every : 1) + " 2>&1";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << cmd;
        return got;
    }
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
        } else if (std::sscanf(line, "frame %lld digest %llx", &frames, &digest) == 2) {
            if (all != nullptr) {
                all->push_back(digest);
            }
        } else if (std::sscanf(line, "state frame=%lld phase=%d", &frames, &phase) == 2) {
            got.phase = phase;
            if (const char* s = std::strstr(line, " score=");
                s != nullptr && std::sscanf(s, " score=%u", &score) == 1) {
                got.score = score;
            }
        }
    }
    EXPECT_EQ(pclose(pipe), 0) << cmd;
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
    std::vector<uint64_t> played;
    const Expected got = PlayHere(SavedDir() + "/" + s.kept + ".dat", &played);
    ASSERT_EQ(FirstDifferingFrame(live, played), 0u) << "the saved replay does not play back the run";
    EXPECT_GE(played.size() + 2, liveFrames) << "the playback ends with the run";
    EXPECT_GE(got.phase, 31) << "the playback does not reach the result board";
    EXPECT_EQ(got.score, flight.score) << "the playback's score is not the run's";
    ASSERT_TRUE(got.Write(SavedDir() + "/" + s.kept + ".txt"));
}

void AutopilotReplay::PlayBack(const StageRun& s) {
    const std::string file = SavedDir() + "/" + s.kept + ".dat";
    Expected want;
    ASSERT_TRUE(fs::exists(file)) << file << " is missing" << kStale;
    ASSERT_TRUE(want.Read(SavedDir() + "/" + s.kept + ".txt")) << "what the run reached is missing" << kStale;
    ASSERT_GE(want.phase, 31) << "the kept run never reached its result board" << kStale;

    const Expected here = PlayHere(file);
    EXPECT_EQ(here.frames, want.frames) << "in this process" << kStale;
    EXPECT_EQ(here.phase, want.phase) << "in this process" << kStale;
    EXPECT_EQ(here.score, want.score) << "in this process" << kStale;
    EXPECT_EQ(here.digest, want.digest) << "in this process" << kStale;

    const Expected fresh = PlayInFreshProcess(file, want.frames);
    EXPECT_EQ(fresh.frames, want.frames) << "in a fresh process" << kStale;
    EXPECT_EQ(fresh.phase, want.phase) << "in a fresh process" << kStale;
    EXPECT_EQ(fresh.score, want.score) << "in a fresh process" << kStale;
    EXPECT_EQ(fresh.digest, want.digest) << "in a fresh process" << kStale;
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
        PlayHere(leg.copy, &here);
        const size_t differs = FirstDifferingFrame(leg.live, here);
        EXPECT_EQ(differs, 0u) << "in this process";
        if (differs > 0 && static_cast<int>(differs) == leg.inspectFrame) {
            std::vector<StateField> st;
            PlayHere(leg.copy, nullptr, static_cast<int>(differs), &st);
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
