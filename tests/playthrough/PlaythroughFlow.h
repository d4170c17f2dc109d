#pragma once
// The road of a run as a player takes it, shared by the played-through tests: the opening and the
// title once, then per stage the stage select's cursor onto the stage's cell, the confirmation box,
// the start message, the ship flying by its keys, the stage's goal met through the game's own
// operations (the pools' destruction of the targets, the large targets' damage), the boss warning
// and music, the boss placed and brought down by the damage of the player's shots, the result board
// with its grade, the commit, and the stage select again with the record row and the replay file.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bosses/BossTraits.h"
#include "harness/GameHarness.h"
#include "harness/StageRuns.h"

class EnemyM;

namespace playthrough {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kPhasePlay = 2, kPhaseCleared = 11, kPhaseBossRequested = 12, kPhaseBossPlaced = 13,
                  kPhaseBossDown = 30, kPhaseBoard = 31, kPhaseMissionFailed = 1039, kPhaseShipLost = 9;

// How a stage's targets phase is won.
enum class Goal {
    PoolTargets,  // mission targets of the EnemyL pool, destroyed through the pool
    LargeTargets, // mission targets that are EnemyM objects, destroyed through their damage
    BossEscorts,  // no targets phase: the run opens in the boss sequence, whose escorts count
};

// What each stage's run is made of, as the player meets it.
struct StageFacts {
    int32_t stage;
    int32_t mapCell; // the stage-select cell
    Goal goal;
    int32_t targetKind;                   // the kind of its mission targets
    int32_t mapObjectsFrom, mapObjectsTo; // EnemyL kinds the stage places from its map (-1: none)
    int32_t startMessage;                 // the message window's number at the start (-1: none)
    int32_t bossMessage;                  // the message window's number before the boss
    BossClass bossClass;                  // the class of every object of its boss
    int32_t bossKind;                     // the boss object whose destruction ends the fight
    const char* bossTrack;                // the music of its boss
    bool stageMusicFades;                 // the stage music fades out before the boss
    const char* replayFile;               // where its best run is kept
};

// The large targets (EnemyM objects) of a kind, in list order.
std::vector<EnemyM*> LargeTargetsOf(int32_t kind);
// One shot of the player's gun on the first standing object of these kinds that can take it (a
// target, or the part of one through which it is destroyed); false when none took it.
bool ShootNextLargeTarget(const std::vector<int32_t>& kinds);

// The row of a stage id (a test's failure when the table has none).
const StageFacts& FactsOf(int32_t stage);

// The fixture: the game started headless on the stand-in data, one difficulty per case.
class PlaythroughFlow : public ::testing::TestWithParam<int32_t> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The start-up, then a save file in which every stage but these is cleared on that difficulty,
    // so the stage select opens the map's columns as it would for a player who got that far.
    void StartWithAllClearedBut(const std::vector<int32_t>& played, int32_t difficultyCode);

    // One frame; false once the program ended.
    bool Frame();
    // Steps until `done` holds, at most `limit` frames; false (with the reason) when it never did.
    ::testing::AssertionResult WaitFor(const char* what, int limit, const std::function<bool()>& done);
    // A press and release of one key, a few frames each (every screen acts on the press edge).
    void Tap(int key);

    void ThroughOpeningAndTitle(int32_t difficultyCode);
    // The stage select's cursor onto the stage's cell, the box, the run.
    void ChooseOnMap(const StageFacts& s);
    void PlayStage(const StageFacts& s, int32_t difficultyCode);
    void FlyAndMeetGoal(const StageFacts& s);
    void BossSequence(const StageFacts& s);
    void BossEscorts();
    void FightBoss(const StageFacts& s);
    void ResultBoardAndCommit(const StageFacts& s, int32_t difficultyCode);
    // Whether the message window opened that message since the run started.
    bool WindowOpened(int32_t number) const;

    GameHarness h{HarnessBackend::Null, true};
    int64_t (*savedClock_)() = nullptr;
    int frames_ = 0;
    std::vector<int32_t> windowMessages_; // the message window's numbers in the order it opened them
    int32_t shipsAtStart_ = 0;

  private:
    void PoolTargets(const StageFacts& s);
    void LargeTargets(const StageFacts& s);
    void NoteWindow();
};

// "Easy", "Normal", "Hard" for the cases' names.
using stageruns::DifficultyName;

} // namespace playthrough
