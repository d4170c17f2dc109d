#pragma once
// The game generator's values after `seed`, in order, for tests that pin the draws a step makes;
// the generator is seeded with `seed` again, so the step under test makes the same draws.
#include <cstdint>
#include <vector>

#include "core/Random.h"

inline std::vector<int32_t> Draws(uint32_t seed, int n) {
    GameSrand(seed);
    std::vector<int32_t> r;
    for (int i = 0; i < n; ++i) {
        r.push_back(GameRand());
    }
    GameSrand(seed);
    return r;
}
