#pragma once
// A player's session at the harness's keyboard: from the opening through the title (its attract
// demo, the difficulty), onto the stage select, into a stage, and the stage flown by the autopilot
// to its result board and back onto the map. Every frame of a run (from the frame it is built,
// pause frames aside) can leave its state digest, to compare a playback of the run's replay with.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "core/StateDigest.h"

class GameHarness;

class AutopilotRun {
  public:
    explicit AutopilotRun(GameHarness& h) : h_(h) {}

    // One frame; false once the program ended. Keeps the run's digest when asked to.
    bool Frame();
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done);
    // A press and release of one key, three frames each.
    void Tap(int key);

    // The opening, then the title's menu on START.
    ::testing::AssertionResult ToTheMenu();
    // Left alone on the menu the title plays its demo; `frames` of it, then a press for the menu.
    ::testing::AssertionResult WatchTheDemo(int frames);
    // The menu's difficulty entry onto `difficultyCode`, back to START and on to the stage select.
    ::testing::AssertionResult ChooseDifficultyAndStart(int32_t difficultyCode);
    // The map's cursor onto `cell`, the box confirmed: the run is built.
    ::testing::AssertionResult StartStageAt(int32_t cell);
    // From the map into the garage (right of the first column's last cell), the pilot's purchases
    // for stage `forStage` on its board, EXIT, and the map's focus back on the cells.
    ::testing::AssertionResult VisitGarage(int32_t forStage);

    // What the run did, for the test to check.
    struct Flight {
        int frames = 0;             // frames of the run flown (pause aside)
        int pauses = 0;             // pauses taken and continued
        int shipsLost = 0;          // times the ship was destroyed
        int docks = 0;              // visits flown into the mother ship's hangar
        bool bossDestroyed = false; // the boss went down to the ship (phase 30, no time-out)
        bool bossTimedOut = false;  // the boss's core ran out of time and left the fight
        bool resultBoard = false;
        bool gameOver = false;
        uint32_t score = 0;  // the run's score on its result board
        int32_t targets = 0; // targets destroyed by the end of the play phase
    };
    // Events a session asks of the flight: a visit to the board once `dockAfterTargets` targets are
    // down (-1 none), a pause at frame `pauseAt` (0 none), the ship flown into enemy fire until it
    // is lost once once `loseShipAfterTargets` targets are down (-1 none).
    struct Asks {
        int dockAfterTargets = -1;
        int pauseAt = 0;
        int loseShipAfterTargets = -1;
    };
    // The autopilot flies the run until the result board has been committed and the map is back
    // (the last stage: until its road has started the ending), or the run ends otherwise, or
    // `limit` frames pass.
    ::testing::AssertionResult FlyToTheMap(const Asks& asks, int limit, Flight& out);

    // The state digest of each frame of the current run, when `keepDigests` is set.
    bool keepDigests = false;
    std::vector<uint64_t> digests;
    // The last stage's board stores the record and resets the equipment in a live run only (a
    // playback leaves both alone): from this frame of `digests` (counted from 1) on, a playback's
    // state is not the run's. 0 when the run has no such frame.
    size_t finalCommitFrame = 0;
    // The whole state of one frame of the run (counted as the digests are), to name what differs.
    int inspectFrame = 0;
    std::vector<StateField> inspected;
    Autopilot pilot;

  private:
    bool InRun() const;
    void TraceLockOn() const;
    void DumpField() const;
    GameHarness& h_;
    float lastShield_ = 0.0f;
    int32_t lastState_ = 0;
    int trace_ = 0; // a line every so many frames (AUTOPILOT_TRACE), to see how a flight goes
};
