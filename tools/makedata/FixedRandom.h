#pragma once
// The data tool's own random numbers: a fixed-seed generator, so every run makes the same bytes.
#include <cstdint>

class FixedRandom {
  public:
    explicit FixedRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) {
            state_ = 1; // xorshift never leaves 0
        }
    }
    uint32_t Next() {
        // xorshift32
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1).
    float Signed() { return static_cast<float>(Next() >> 8) / 8388608.0f - 1.0f; }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

  private:
    uint32_t state_;
};
