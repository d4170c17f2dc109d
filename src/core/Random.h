#pragma once
// The game's random numbers: the 15-bit linear congruential generator every run draws from.
// A replay reproduces a run only if every draw happens in the same order, so game code never uses
// the C library generator or the standard random engines, and never makes two draws in one
// expression.
#include <cstdint>

constexpr int32_t kRandMax = 32767;

// 0..32767; state = state * 214013 + 2531011, result = (state >> 16) & 0x7fff.
int32_t GameRand();
void GameSrand(uint32_t seed);
// The generator's state, for the state digest and tests.
uint32_t GameRandState();
// How many numbers have been drawn since start (tests count the draws a step makes).
uint64_t GameRandCount();
