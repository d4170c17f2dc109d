// Every boss fought from its entry through its phases to its destruction and the result board, on
// NORMAL, by test code alone (BossFightScripts.cpp): the fight's facts are kept in
// tests/bosses/fights/<boss>.txt and each flight must give them again line for line, so a change
// to any boss's behaviour fails the test named after that boss at the first fact that moved.
//
// The kept fights are made again with the switch of the kept autopilot runs:
//   cd build/test && OSTREVANE_REGENERATE_REPLAYS=1 ./ostrevane_tests --gtest_filter='*BossFight.*'
// (OSTREVANE_REGENERATE_STAGE=N beside it makes only stage N's fight again.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BossFightRun.h"
#include "BossFightScripts.h"
#include "harness/GameHarness.h"
#include "harness/TestPaths.h"

namespace BossFightTest_file {

namespace {

using bossfight::FightScript;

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

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    return static_cast<bool>(out);
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class BossFight : public ::testing::TestWithParam<FightScript> {};

TEST_P(BossFight, FliesAsKeptFromEntryToBoard) {
    const FightScript& s = GetParam();
    if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
        GTEST_SKIP() << "no data tool";
    }
    const std::vector<std::string> flown = bossfight::FlyFight(s);
    // A kept fight must be whole: the core burned, the fight ended and the board showed.
    ASSERT_TRUE(Has(flown, " burns " + std::to_string(s.coreKind) + " ")) << "the core never burned";
    ASSERT_TRUE(Has(flown, " game phase 31")) << "no result board";
    ASSERT_TRUE(Has(flown, " end digest ")) << flown.back();
    const std::string path = KeptPath(s);
    if (Regenerating(s.stage)) {
        ASSERT_TRUE(WriteLines(path, flown)) << path;
        return;
    }
    const std::vector<std::string> kept = ReadLines(path);
    ASSERT_FALSE(kept.empty()) << "no kept fight at " << path;
    const std::string first = bossfight::FirstDifference(kept, flown);
    EXPECT_EQ(first, "")
        << s.boss << "'s fight no longer flies as kept; first difference at " << first
        << " (frames from the boss's placement). If the change is meant, make the kept fights "
           "again with OSTREVANE_REGENERATE_REPLAYS=1 (README, Tests).";
}

std::string FightName(const ::testing::TestParamInfo<FightScript>& info) {
    return info.param.boss;
}

INSTANTIATE_TEST_SUITE_P(Kept, BossFight, ::testing::ValuesIn(bossfight::Fights()), FightName);

} // namespace

} // namespace BossFightTest_file
