#pragma once
// A boss fought in a whole run, per difficulty: the game on the stand-in data from the stage
// select, frames in which the ship is kept out of harm so the run turns on the fight alone, and a
// wait for a condition with a frame limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/globals.h"
#include "frontend/StageSelectFixture.h"
#include "harness/StageRuns.h"

namespace bossrun {

using stageruns::DifficultyName;

class BossRunTest : public selecttest::StageSelectTest, public ::testing::WithParamInterface<int32_t> {
  protected:
    // One frame; nothing hurts the ship.
    bool Frame() {
        playerHitState = 62;
        return h.Step();
    }
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (!Frame()) {
                return ::testing::AssertionFailure() << "the program ended waiting for " << what;
            }
        }
        return done() ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
    }
};

} // namespace bossrun
