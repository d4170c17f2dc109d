#pragma once
// A scripted player for recorded runs, shared by the replay tests and the boss-fight replays.
#include <cstdint>

#include "core/KeyGet.h"

// A player that holds a random mix of directions, LOCK-ON MODE and both weapons for a random number
// of frames, now and then with the stick instead. Its own generator: the game's random sequence
// belongs to the run.
class RandomPlayer {
  public:
    explicit RandomPlayer(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // The input from this frame on, when it changes.
    bool Next(int frame, uint32_t& bits, bool& stick, int32_t& x, int32_t& y) {
        if (frame < until_) {
            return false;
        }
        const uint32_t r = Draw();
        static const uint32_t kMoves[] = {KeyBit::Up,
                                          KeyBit::Up,
                                          KeyBit::Up | KeyBit::Right,
                                          KeyBit::Up | KeyBit::Left,
                                          KeyBit::Up | KeyBit::LockOnMode,
                                          KeyBit::Right,
                                          KeyBit::Left,
                                          KeyBit::Down,
                                          0u};
        bits = kMoves[r % 9] | ((r >> 8) % 3 != 0 ? KeyBit::MainWeapon : 0u) |
               ((r >> 12) % 7 == 0 ? KeyBit::SubWeapon : 0u);
        stick = (r >> 20) % 8 == 0;
        const uint32_t axes = Draw();
        x = static_cast<int32_t>(axes % 2001) - 1000;
        y = static_cast<int32_t>((axes >> 11) % 2001) - 1000;
        until_ = frame + 10 + static_cast<int>((r >> 16) % 50);
        return true;
    }

    // Gives a run (anything with SetInput(bits, stick, x, y)) the input of this frame, when it changes.
    template <class Run> void Drive(int frame, Run& run) {
        uint32_t bits = 0;
        bool stick = false;
        int32_t x = 0, y = 0;
        if (Next(frame, bits, stick, x, y)) {
            run.SetInput(bits, stick, x, y);
        }
    }

  private:
    uint32_t Draw() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t state_;
    int until_ = 0;
};
