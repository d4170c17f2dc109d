#pragma once
// A run with only the ship, its key recorder and whatever a test adds, on the headless platform.
#include <gtest/gtest.h>

#include "core/InputDevices.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "player/Player.h"

// Moves the camera by the two speeds along the heading, as every stage's scroll step does.
class CameraMover : public TaskEx {
  public:
    CameraMover() { groupId = 601; }
    void Update() override;
};

class KeyGetFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    // An empty task list and the globals of free flight in stage 0.
    void Reset();
    // The key recorder in the given mode; the ship at level `level`.
    KeyGet* MakeRun(int32_t mode = KeyGet::kModeRecord, int32_t level = 0);
    static KeyGet* Recorder() { return static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0)); }
    static Player* Ship() { return static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0)); }
    // One update of the key recorder with these keys held (keyboard codes).
    void Hold(std::initializer_list<int> keys);

    GameHarness h{HarnessBackend::Null, false};
};
