#pragma once
// Whole runs of a stage, started as the stage select starts them: the names of the difficulty
// codes for parameterised run tests, the state digest of every frame of a run from one fixed seed,
// and the first frame at which two such runs part.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stageruns {

// EASY, NORMAL and HARD as the game codes them.
inline constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;

// "Easy", "Normal" or "Hard" for a difficulty code.
std::string DifficultyWord(int32_t difficultyCode);
// The same as the name of a parameterised test's difficulty code.
std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& info);

// A run of `stage` on `difficulty` in a headless game of its own, started from the stage select
// with the wall clock fixed, so that every such run draws the same seed. Before frame f (0, 1, ...)
// `before(f)` runs; it ends the run by answering false. The run ends anyway after `frameLimit`
// frames or when the program ends. The digest after every frame.
std::vector<uint64_t> RunDigests(int32_t stage, int32_t difficulty, int frameLimit,
                                 const std::function<bool(int)>& before);

// The first frame (1-based) at which two runs part: a frame whose digests differ, or the frame
// after the shorter run's end; 0 when both are equally long and agree in every frame.
size_t FirstDifferingFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);

// Success when both runs are equally long and agree in every frame; otherwise the frame at which
// they part.
::testing::AssertionResult SameEveryFrame(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);

} // namespace stageruns
