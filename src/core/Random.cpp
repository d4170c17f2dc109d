#include "Random.h"

namespace {
uint32_t g_state = 1;
}

int32_t GameRand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int32_t>((g_state >> 16) & 0x7fffu);
}

void GameSrand(uint32_t seed) {
    g_state = seed;
}

uint32_t GameRandState() {
    return g_state;
}
