/*
 * Holds the generator state and a draw count; each GameRand advances both, while GameSrand resets
 * the state but not the count.
 */
#include "Random.h"

namespace {
uint32_t g_state = 1;
uint64_t g_count = 0;
} // namespace

int32_t GameRand() {
    ++g_count;
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int32_t>((g_state >> 16) & 0x7fffu);
}

void GameSrand(uint32_t seed) {
    g_state = seed;
}

uint32_t GameRandState() {
    return g_state;
}

uint64_t GameRandCount() {
    return g_count;
}
