// Every boss fought from its entry through its phases to its destruction and the result board, on
// NORMAL, by test code alone (BossFightScripts.cpp): the fight's events and its state's trace are
// kept in tests/bosses/fights/<boss>.txt, and each flight must give the events again line for line
// and pass every checkpoint of the trace, so a change to any boss's behaviour fails the test named
// after that boss with the first event that moved and the first frame and fields that differ.
//
// The kept fights are made again with the switch of the kept autopilot runs:
//   cd build/test && OSTREVANE_REGENERATE_REPLAYS=1 ./ostrevane_tests --gtest_filter='*BossFight.*'
// (OSTREVANE_REGENERATE_STAGE=N beside it makes only stage N's fight again.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BossFightRun.h"
#include "BossFightScripts.h"
#include "harness/GameHarness.h"
#include "harness/KeptTrace.h"
#include "harness/TestPaths.h"

namespace BossFightTest_file {

namespace {

using bossfight::FightScript;
using bossfight::Flight;

// In a kept file the event lines come first, then this line, then the trace's text.
constexpr const char* kTraceMark = "state trace";

constexpr const char* kStale = "\nIf the change is meant, make the kept fights again with "
                               "OSTREVANE_REGENERATE_REPLAYS=1 (tests/README.md, the kept boss fights).";

bool Regenerating(int32_t stage) {
    const char* v = std::getenv("OSTREVANE_REGENERATE_REPLAYS");
    if (v == nullptr || std::string(v) != "1") {
        return false;
    }
    const char* only = std::getenv("OSTREVANE_REGENERATE_STAGE");
    return only == nullptr || *only == '\0' || std::atoi(only) == stage;
}

std::string KeptPath(const FightScript& s) {
    return std::string(test::SourceDir()) + "/tests/bosses/fights/" + s.boss + ".txt";
}

bool WriteKept(const std::string& path, const Flight& flight) {
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    for (const std::string& line : flight.events) {
        out << line << '\n';
    }
    out << kTraceMark << '\n' << flight.trace.Text();
    return static_cast<bool>(out);
}

// False (with the reason in `error`) for a file that is missing, has no trace or no checkpoint.
bool ReadKept(const std::string& path, Flight& kept, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no kept fight at " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line) && line != kTraceMark) {
        kept.events.push_back(line);
    }
    if (line != kTraceMark) {
        error = path + " has no \"" + kTraceMark + "\" line";
        return false;
    }
    std::ostringstream trace;
    trace << in.rdbuf();
    if (!kept.trace.Parse(trace.str(), error)) {
        error = path + ", the trace: " + error;
        return false;
    }
    if (kept.trace.Checkpoints().empty()) {
        error = path + " has no checkpoints";
        return false;
    }
    return true;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A fight worth keeping is whole: the core burned, the board showed and the program ran on.
void ExpectWhole(const FightScript& s, const Flight& flown) {
    EXPECT_TRUE(Has(flown.events, " burns " + std::to_string(s.coreKind) + " ")) << "the core never burned";
    EXPECT_TRUE(Has(flown.events, " game phase 31")) << "no result board";
    EXPECT_FALSE(Has(flown.events, "the program ended")) << flown.events.back();
}

class BossFight : public ::testing::TestWithParam<FightScript> {};

TEST_P(BossFight, FliesAsKeptFromEntryToBoard) {
    const FightScript& s = GetParam();
    if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
        GTEST_SKIP() << "no data tool";
    }
    const std::string path = KeptPath(s);
    if (Regenerating(s.stage)) {
        const Flight flown = bossfight::FlyFight(s);
        ExpectWhole(s, flown);
        ASSERT_FALSE(testing::Test::HasFailure()) << "a broken fight is not kept";
        ASSERT_TRUE(WriteKept(path, flown)) << path;
        return;
    }
    Flight kept;
    std::string error;
    ASSERT_TRUE(ReadKept(path, kept, error)) << error << kStale;
    KeptTraceCheck check(kept.trace);
    const Flight flown = bossfight::FlyFight(s, &check);
    const std::string event = bossfight::FirstDifference(kept.events, flown.events);
    EXPECT_TRUE(event.empty() && !check.Departed())
        << s.boss << "'s fight no longer flies as kept (frames count from the boss's placement):"
        << "\n  first differing event: " << (event.empty() ? "none, every event as kept" : event)
        << "\n  the state: " << (check.Departed() ? check.Description() : "as kept at every checkpoint")
        << kStale;
    ExpectWhole(s, flown);
}

std::string FightName(const ::testing::TestParamInfo<FightScript>& info) {
    return info.param.boss;
}

INSTANTIATE_TEST_SUITE_P(Kept, BossFight, ::testing::ValuesIn(bossfight::Fights()), FightName);

} // namespace

} // namespace BossFightTest_file
