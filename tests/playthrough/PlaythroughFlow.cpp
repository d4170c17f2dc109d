/*
 * Plays stages headlessly the way a player would, on one difficulty per case: it walks the
 * opening, title and stage select by key taps, then flies each run, meets its goal, drives the
 * boss in and down, and checks the result board, the saved record row and the replay file. Every
 * step advances the game only through Frame, which steps the harness once and logs the message
 * window's number into windowMessages_. WaitFor and Tap are built on Frame, and the game's globals
 * (gamePhase, targetsDestroyed, bossFrame) are read directly between frames. PlayStage runs its
 * phases in a fixed order, each starting from the screen the one before it left. ChooseOnMap
 * clears the window log and the audio call log, so later checks see only the current run.
 */
#include "playthrough/PlaythroughFlow.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "bosses/Boss.h"
#include "core/Ogg_music.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/Sdata.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "frontend/StageSelect.h"
#include "frontend/Title.h"
#include "frontend/YesNo.h"
#include "platform/Input.h"
#include "player/ControlPlayer.h"
#include "stages/StageBase.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace playthrough {

namespace kc = platform::kc;

namespace {

// The stages a player reaches from the stage select, with what the test expects of each.
const StageFacts kFacts[] = {
    {.stage = 0,
     .mapCell = 0,
     .goal = Goal::PoolTargets,
     .targetKind = 302,
     .mapObjectsFrom = -1,
     .mapObjectsTo = -1,
     .startMessage = 6,
     .bossMessage = 12,
     .bossClass = BossClass::Boss0,
     .bossKind = 10001,
     .bossTrack = "DATA/music/boss1.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata00.dat"},
    {.stage = 1,
     .mapCell = 2,
     .goal = Goal::PoolTargets,
     .targetKind = 300,
     .mapObjectsFrom = -1,
     .mapObjectsTo = -1,
     .startMessage = 6,
     .bossMessage = 12,
     .bossClass = BossClass::Boss1,
     .bossKind = 10002,
     .bossTrack = "DATA/music/boss1-B.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata01.dat"},
    {.stage = 2,
     .mapCell = 5,
     .goal = Goal::PoolTargets,
     .targetKind = 301,
     .mapObjectsFrom = 103,
     .mapObjectsTo = 103,
     .startMessage = 6,
     .bossMessage = 12,
     .bossClass = BossClass::Boss2,
     .bossKind = 10003,
     .bossTrack = "DATA/music/boss1-3c.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata04.dat"},
    {.stage = 3,
     .mapCell = 3,
     .goal = Goal::PoolTargets,
     .targetKind = 400,
     .mapObjectsFrom = -1,
     .mapObjectsTo = -1,
     .startMessage = 6,
     .bossMessage = 14,
     .bossClass = BossClass::Boss3,
     .bossKind = 10004,
     .bossTrack = "DATA/music/boss3.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata02.dat"},
    {.stage = 4,
     .mapCell = 7,
     .goal = Goal::BossEscorts,
     .targetKind = -1,
     .mapObjectsFrom = 105,
     .mapObjectsTo = 107,
     .startMessage = -1,
     .bossMessage = 9,
     .bossClass = BossClass::Boss4,
     .bossKind = 10006,
     .bossTrack = "DATA/music/boss4.ogg",
     .stageMusicFades = false,
     .replayFile = "DATA/Replay/Repdata05.dat"},
    {.stage = 6,
     .mapCell = 9,
     .goal = Goal::PoolTargets,
     .targetKind = 401,
     .mapObjectsFrom = 104,
     .mapObjectsTo = 104,
     .startMessage = 6,
     .bossMessage = 20,
     .bossClass = BossClass::Boss5,
     .bossKind = 10008,
     .bossTrack = "DATA/music/boss3-1.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata06.dat"},
    {.stage = 7,
     .mapCell = 11,
     .goal = Goal::PoolTargets,
     .targetKind = 405,
     .mapObjectsFrom = 700,
     .mapObjectsTo = 865,
     .startMessage = 6,
     .bossMessage = 18,
     .bossClass = BossClass::Boss6,
     .bossKind = 10009,
     .bossTrack = "DATA/music/boss3-2.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata07.dat"},
    {.stage = 9,
     .mapCell = 15,
     .goal = Goal::LargeTargets,
     .targetKind = 200,
     .mapObjectsFrom = -1,
     .mapObjectsTo = -1,
     .startMessage = 6,
     .bossMessage = 24,
     .bossClass = BossClass::Boss9,
     .bossKind = 10012,
     .bossTrack = "DATA/music/boss9-1.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata09.dat"},
    {.stage = 10,
     .mapCell = 4,
     .goal = Goal::PoolTargets,
     .targetKind = 304,
     .mapObjectsFrom = 700,
     .mapObjectsTo = 865,
     .startMessage = 6,
     .bossMessage = 21,
     .bossClass = BossClass::Boss7,
     .bossKind = 10010,
     .bossTrack = "DATA/music/boss10.ogg",
     .stageMusicFades = true,
     .replayFile = "DATA/Replay/Repdata03.dat"},
};

// Scans the group's tasks in index order and returns the first one that casts to T, so tasks of
// other types in the same group are passed over; nullptr when the group is empty or nothing
// matches.
template <class T> T* FirstOf(int32_t group) {
    const int32_t n = CountTasksOfGroup(group);
    for (int32_t i = 0; i < n; ++i) {
        if (T* t = dynamic_cast<T*>(FindTaskByGroup(group, i))) {
            return t;
        }
    }
    return nullptr;
}

// Exact strcmp against the text of each live message task, so it sees only messages on screen now,
// not ones already gone.
bool MessageShown(const char* text) {
    const int32_t n = CountTasksOfGroup(TaskGroup::Message);
    for (int32_t i = 0; i < n; ++i) {
        const auto* m = dynamic_cast<const message*>(FindTaskByGroup(TaskGroup::Message, i));
        if (m != nullptr && std::strcmp(m->text, text) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Linear search by stage id, so stages missing from the table (5 and 8, for example) are not
// found.
const StageFacts& FactsOf(int32_t stage) {
    for (const StageFacts& f : kFacts) {
        if (f.stage == stage) {
            return f;
        }
    }
    // The failure is non-fatal and the first row comes back, so the caller goes on with stage 0's
    // facts and more failures follow.
    ADD_FAILURE() << "no facts for stage " << stage;
    return kFacts[0];
}

void PlaythroughFlow::SetUp() {
    // Saved before the override so TearDown can put it back; gtest still calls TearDown after a
    // skip in SetUp, and the clock is already replaced by then.
    savedClock_ = StageSelect::wallClock;
    // Each run takes its seed from the clock: a fixed clock keeps the test repeatable.
    StageSelect::wallClock = [] { return static_cast<int64_t>(1700000000); };
    // Runs only when a data tool path is set or OSTREVANE_TEST_DATA is present in the environment.
    if (GameHarness::DataToolPath().empty() && std::getenv("OSTREVANE_TEST_DATA") == nullptr) {
        GTEST_SKIP() << "no data tool";
    }
}

void PlaythroughFlow::TearDown() {
    StageSelect::wallClock = savedClock_;
}

// The fatal assertions here return from this method only, so the caller goes on unless it checks
// for fatal failures.
void PlaythroughFlow::StartWithAllClearedBut(const std::vector<int32_t>& played, int32_t difficultyCode) {
    ASSERT_TRUE(h.Start());
    // The start-up read no save file; the one written here is read back as the next start would.
    int32_t(*rows)[10] = StageSelect::RecordsOf(difficultyCode);
    // The listed stages are the ones seeded; a stage in `played` is marked not cleared (0) and
    // every other listed stage cleared (1).
    for (const int32_t stage : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}) {
        bool plays = false;
        for (const int32_t p : played) {
            plays = plays || p == stage;
        }
        rows[stage][StageSelect::kCleared] = plays ? 0 : 1;
    }
    SaveSdata();
    // All kStageRecordRows rows are wiped between save and load, so any nonzero value afterwards
    // came from the file.
    std::memset(rows, 0, sizeof(int32_t) * 10 * kStageRecordRows);
    LoadSdata();
    ASSERT_TRUE(h.System().Messages().empty()) << "the save file was refused";
    int32_t cleared = 0;
    // Counts cleared rows across the whole table. For example, played = {0} gives 13 - 1 = 12; a
    // repeated stage in `played`, or one outside the seeded list, makes the count differ from the
    // expectation.
    for (int32_t r = 0; r < kStageRecordRows; ++r) {
        cleared += rows[r][StageSelect::kCleared] == 1 ? 1 : 0;
    }
    ASSERT_EQ(cleared, 13 - static_cast<int32_t>(played.size())) << "the records came back from the file";
}

bool PlaythroughFlow::Frame() {
    // frames_ counts every stepped frame, including those spent inside Tap and WaitFor.
    ++frames_;
    const bool running = h.Step(1);
    // The window is sampled after the step, so the log reflects the state each frame ends in.
    NoteWindow();
    return running;
}

void PlaythroughFlow::NoteWindow() {
    // Only the first task of the group is looked at, and it is cast without a check to a
    // ControlMessage.
    const auto* window = static_cast<const ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    if (window == nullptr) {
        return;
    }
    // A number is appended only when it differs from the last one logged. One window held open
    // across many frames gives one entry, but a message that opens again after another appears
    // twice.
    if (windowMessages_.empty() || windowMessages_.back() != window->messageNumber) {
        windowMessages_.push_back(window->messageNumber);
    }
}

bool PlaythroughFlow::WindowOpened(int32_t number) const {
    // Searches the log since ChooseOnMap last cleared it, so windows from earlier runs do not
    // count.
    for (const int32_t n : windowMessages_) {
        if (n == number) {
            return true;
        }
    }
    return false;
}

::testing::AssertionResult PlaythroughFlow::WaitFor(const char* what, int limit,
                                                    const std::function<bool()>& done) {
    // `done` is checked before each frame, so a condition already true costs no frame. At most
    // `limit` frames are stepped and `done` is called up to limit + 1 times; for example, limit 5
    // gives 5 frames and 6 checks. Since `done` may act on the game (LargeTargets fires a shot
    // from it), every call matters.
    for (int n = 0; n < limit; ++n) {
        if (done()) {
            return ::testing::AssertionSuccess();
        }
        if (!Frame()) {
            return ::testing::AssertionFailure() << "the program ended waiting for " << what;
        }
        // Any GameOver task ends the wait as a failure, even if `done` would have held later.
        if (CountTasksOfGroup(TaskGroup::GameOver) > 0) {
            return ::testing::AssertionFailure() << "game over while waiting for " << what;
        }
    }
    return done() ? ::testing::AssertionSuccess()
                  : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
}

void PlaythroughFlow::Tap(int key) {
    // Held for 3 frames and released for 3, so a tap costs 6 frames; whether the program ended
    // during those frames is not checked here.
    h.SetKey(key, true);
    for (int n = 0; n < 3; ++n) {
        Frame();
    }
    h.SetKey(key, false);
    for (int n = 0; n < 3; ++n) {
        Frame();
    }
}

void PlaythroughFlow::ThroughOpeningAndTitle(int32_t difficultyCode) {
    // The opening gives way to the title at a press.
    ASSERT_TRUE(WaitFor("the opening", 10, [] { return CountTasksOfGroup(TaskGroup::Title) > 0; }));
    // One more frame after the title task appears, before the press.
    Frame();
    Tap(kc::X);
    ASSERT_TRUE(WaitFor("the title", 30, [] { return FirstOf<Title>(TaskGroup::Title) != nullptr; }));
    // Its intro ends at the next press; the menu rests on START.
    Tap(kc::X);
    Title* t = FirstOf<Title>(TaskGroup::Title);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->state, Title::kMenu);
    ASSERT_EQ(t->Cursor(), Title::kItemStart);
    const auto ringAtRest = [] {
        const Title* title = FirstOf<Title>(TaskGroup::Title);
        return title != nullptr && title->RingSpeed() == 0.0f;
    };
    // Down to the difficulty item, left or right to the difficulty, back up to START.
    for (int n = 0; n < 4; ++n) {
        Tap(kc::Down);
        ASSERT_TRUE(WaitFor("the ring at rest", 100, ringAtRest));
    }
    t = FirstOf<Title>(TaskGroup::Title);
    ASSERT_EQ(t->Cursor(), Title::kItemDifficulty);
    // At most 3 sideways taps; the direction comes from comparing the wanted code's index with the
    // current one, and the loop stops as soon as the codes match. The Title is looked up again on
    // every check rather than kept.
    for (int n = 0; n < 3 && FirstOf<Title>(TaskGroup::Title)->difficultyCode != difficultyCode; ++n) {
        const int32_t index = FirstOf<Title>(TaskGroup::Title)->difficultyIndex;
        Tap(Title::IndexOfCode(difficultyCode) > index ? kc::Right : kc::Left);
    }
    ASSERT_EQ(FirstOf<Title>(TaskGroup::Title)->difficultyCode, difficultyCode);
    for (int n = 0; n < 4; ++n) {
        Tap(kc::Up);
        ASSERT_TRUE(WaitFor("the ring at rest", 100, ringAtRest));
    }
    ASSERT_EQ(FirstOf<Title>(TaskGroup::Title)->Cursor(), Title::kItemStart);
    Tap(kc::X);
    // The select counts as reached only when its state is kStateMap, not merely when its task
    // exists.
    ASSERT_TRUE(WaitFor("the stage select", 300, [] {
        const TaskEx* s = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return s != nullptr && s->state == StageSelect::kStateMap;
    }));
    // `difficulty` is the game global that the title set from its menu choice.
    EXPECT_EQ(difficulty, difficultyCode);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 0);
}

void PlaythroughFlow::ChooseOnMap(const StageFacts& s) {
    // Looked up again at each use rather than kept, since the taps step frames in between.
    const auto select = [] { return static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0)); };
    ASSERT_NE(select(), nullptr);
    ASSERT_EQ(select()->state, StageSelect::kStateMap);
    // Up the map's columns to the stage's, then along the column to its cell. The way up is open
    // only as far as the map rank allows.
    const int32_t column = s.mapCell / 3;
    // At most 7 up taps; if the map rank keeps the column closed, the assertion after the loop
    // reports the rank.
    for (int n = 0; n < 7 && select()->Cursor() / 3 < column; ++n) {
        Tap(kc::Up);
    }
    ASSERT_EQ(select()->Cursor() / 3, column)
        << "the map did not open column " << column << " (rank " << select()->mapRank << ")";
    for (int n = 0; n < 3 && select()->Cursor() != s.mapCell; ++n) {
        Tap(select()->Cursor() < s.mapCell ? kc::Right : kc::Left);
    }
    ASSERT_EQ(select()->Cursor(), s.mapCell);
    EXPECT_EQ(select()->stageId, s.stage) << "the cell's stage";
    // A first press may only complete the map's intro; the next opens the box.
    const auto boxShown = [] {
        const TaskEx* box = FindTaskByGroup(TaskGroup::YesNo, 0);
        return box != nullptr && box->state == YesNo::kShown;
    };
    for (int n = 0; n < 3 && !boxShown(); ++n) {
        Tap(kc::X);
    }
    ASSERT_TRUE(boxShown()) << "the confirmation box did not open";
    // One Down moves the box cursor to kYes, which the next line asserts before the confirming
    // press.
    Tap(kc::Down);
    ASSERT_EQ(static_cast<const YesNo*>(FindTaskByGroup(TaskGroup::YesNo, 0))->Cursor(), YesNo::kYes);
    // The ship count is taken while still on the map, before the run starts.
    shipsAtStart_ = select()->ships;
    // Only this run's sound calls from here on (the music task outlives the runs).
    h.Audio().ClearCalls();
    Tap(kc::X);
    // Cleared after the confirming tap, so windows logged during that tap's 6 frames are dropped
    // and the run's log starts here.
    windowMessages_.clear();
    // The run counts as started once a Stage task exists.
    ASSERT_TRUE(WaitFor("the run", 300, [] { return FindTaskByGroup(TaskGroup::Stage, 0) != nullptr; }));
    EXPECT_EQ(stageId, s.stage);
    EXPECT_EQ(runStageId, s.stage);
    // The seed equals the value of the fixed clock set in SetUp.
    EXPECT_EQ(randomSeed, 1700000000);
}

// The start message, then the ship launches and flies by its keys while the stage's goal is met.
void PlaythroughFlow::FlyAndMeetGoal(const StageFacts& s) {
    // The run's first scene frame must come within 5 frames of the run starting.
    ASSERT_TRUE(WaitFor("the first scene frame", 5, [] { return sceneFrame >= 1; }));
    const float startAngle = viewAngle;
    const float startX = cameraX, startY = cameraY;
    if (s.goal == Goal::BossEscorts) {
        EXPECT_EQ(gamePhase, kPhaseCleared) << "the run opens in the boss sequence";
    } else {
        EXPECT_EQ(gamePhase, kPhasePlay);
        // Stage 9 needs one target fewer than the rest: 6 instead of 7 on easy, 9 instead of 10
        // otherwise.
        if (s.stage != 9) {
            EXPECT_EQ(targetsNeeded, difficulty == kEasy ? 7 : 10);
        } else {
            EXPECT_EQ(targetsNeeded, difficulty == kEasy ? 6 : 9);
        }
    }

    // Out of the mother ship and away, turning now and then.
    const int flight = 240;
    // Up stays held through the flight and into BossSequence; PlayStage releases it only after
    // that.
    h.SetKey(kc::Up, true);
    for (int n = 0; n < flight; ++n) {
        // Left is held for 20 frames out of every 80 (frames 0-19, 80-99 and 160-179), which gives
        // three turns in 240 frames.
        h.SetKey(kc::Left, n % 80 < 20);
        ASSERT_TRUE(Frame());
    }
    h.SetKey(kc::Left, false);
    EXPECT_NE(viewAngle, startAngle) << "the ship turned";
    EXPECT_TRUE(cameraX != startX || cameraY != startY) << "the ship flew";
    if (s.startMessage >= 0) {
        EXPECT_TRUE(WindowOpened(s.startMessage)) << "the start message " << s.startMessage;
    }
    if (s.mapObjectsFrom >= 0) {
        // The objects the stage places from its map stand in the pool.
        const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        ASSERT_NE(pool, nullptr);
        int placed = 0;
        // Counts pool entries whose kind falls in the inclusive range; for example, 700..865
        // counts any kind between those bounds.
        for (int32_t i = 0; i < pool->usedCount(); ++i) {
            placed += pool->e.kind[i] >= s.mapObjectsFrom && pool->e.kind[i] <= s.mapObjectsTo ? 1 : 0;
        }
        EXPECT_GT(placed, 0) << "no map object of kinds " << s.mapObjectsFrom << ".." << s.mapObjectsTo;
    }

    switch (s.goal) {
    case Goal::PoolTargets:
        ASSERT_NO_FATAL_FAILURE(PoolTargets(s));
        break;
    case Goal::LargeTargets:
        ASSERT_NO_FATAL_FAILURE(LargeTargets(s));
        break;
    case Goal::BossEscorts:
        // Nothing to do here for this goal; the escorts are handled by BossEscorts after
        // BossSequence.
        break; // the escorts come with the boss
    }
}

// The targets fall one by one through the pool's own destruction, each counted at once.
void PlaythroughFlow::PoolTargets(const StageFacts& s) {
    auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    ASSERT_NE(pool, nullptr);
    // The pool must hold exactly targetsNeeded entries of the target kind before any is destroyed.
    ASSERT_EQ(pool->CountKind(s.targetKind), targetsNeeded) << "the placer puts exactly the targets needed";
    EXPECT_EQ(targetsDestroyed, 0);
    int destroyed = 0;
    // Walks the pool's entries by index and stops early once the phase leaves kPhasePlay; the pool
    // is looked up again after every frame rather than kept.
    for (int32_t i = 0; i < EnemyL::kEntries && gamePhase == kPhasePlay; ++i) {
        pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        // Entries of other kinds are passed over, as are entries in state 45; BossEscorts applies
        // the same state test.
        if (pool->e.kind[i] != s.targetKind || pool->e.state[i] == 45) {
            continue;
        }
        const int32_t before = targetsDestroyed;
        // A damage of 9000 is passed to the pool's own destruction; the count must rise at once,
        // before any frame is stepped.
        pool->DestroyEntry(EntryIndex(i), 9000.0f);
        ++destroyed;
        EXPECT_EQ(targetsDestroyed, before + 1) << "entry " << i;
        // One frame is stepped after each kill, so the stage can react to the count between kills.
        ASSERT_TRUE(Frame());
    }
    EXPECT_EQ(destroyed, targetsNeeded);
    EXPECT_EQ(targetsDestroyed, targetsNeeded);
    EXPECT_EQ(gamePhase, kPhaseCleared) << "the stage saw the count reached";
}

std::vector<EnemyM*> LargeTargetsOf(int32_t kind) {
    // Collects every EnemyM task of the kind, in group index order; an empty vector when there are
    // none.
    std::vector<EnemyM*> out;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t i = 0; i < n; ++i) {
        auto* m = dynamic_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, i));
        if (m != nullptr && m->kind == kind) {
            out.push_back(m);
        }
    }
    return out;
}

bool ShootNextLargeTarget(const std::vector<int32_t>& kinds) {
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t i = 0; i < n; ++i) {
        auto* m = dynamic_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, i));
        // Objects that are null, already at hp 0 or below, or whose maxHp is kImmune or kOverBoss
        // are passed over.
        if (m == nullptr || m->hp <= 0.0f || m->maxHp == EnemyM::kImmune || m->maxHp == EnemyM::kOverBoss) {
            continue;
        }
        for (const int32_t kind : kinds) {
            if (m->kind == kind) {
                // The first matching object takes Damage(1, 50.0f) and the search ends there, so
                // the result is false both when it refused the shot and when no object matched.
                return m->Damage(1, 50.0f) == EnemyM::kTaken;
            }
        }
    }
    return false;
}

// The large targets take the damage of the player's shots until each is counted.
void PlaythroughFlow::LargeTargets(const StageFacts& s) {
    // The number of EnemyM objects of the target kind must equal targetsNeeded.
    ASSERT_EQ(static_cast<int32_t>(LargeTargetsOf(s.targetKind).size()), targetsNeeded)
        << "the placer puts exactly the targets needed";
    EXPECT_EQ(targetsDestroyed, 0);
    // One wait per target, at most 600 frames each. Since WaitFor checks before every frame, each
    // frame gets at most one shot, and shooting stops as soon as the count rises.
    for (int32_t k = 0; k < targetsNeeded && gamePhase == kPhasePlay; ++k) {
        const int32_t before = targetsDestroyed;
        // Each frame one shot on the next standing target until it is counted.
        ASSERT_TRUE(WaitFor("a large target down", 600,
                            [&] {
                                if (targetsDestroyed > before) {
                                    return true;
                                }
                                ShootNextLargeTarget({s.targetKind});
                                return false;
                            }))
            << "target " << k;
        EXPECT_EQ(targetsDestroyed, before + 1) << "target " << k;
    }
    EXPECT_EQ(targetsDestroyed, targetsNeeded);
    // The phase may lag the last count by up to 5 frames.
    ASSERT_TRUE(WaitFor("the targets phase over", 5, [] { return gamePhase == kPhaseCleared; }));
}

// The warning, the boss music, and the boss placed.
void PlaythroughFlow::BossSequence(const StageFacts& s) {
    // The warning must appear within 200 frames.
    ASSERT_TRUE(WaitFor("the boss warning", 200, [] { return CountTasksOfGroup(TaskGroup::Warning) > 0; }));
    const auto bossMusic = [] {
        const auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
        // The boss music counts as on only when the music task's channel is 13 and its boss player
        // reports playing; IsPlaying is called through const_cast because the lambda holds a const
        // pointer.
        return music != nullptr && music->channel == 13 &&
               const_cast<Ogg_music*>(music)->bossPlayer.IsPlaying();
    };
    ASSERT_TRUE(WaitFor("the boss music", 800, bossMusic));
    const auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    // The track is found from the handle of the boss player through the audio backend's log.
    EXPECT_EQ(h.Audio().TrackOf(music->bossPlayer.handle), s.bossTrack);
    bool stageMusicFaded = false;
    // Only the MusicFade calls logged since ChooseOnMap cleared the log are scanned. A fade counts
    // only when it is aimed at the stage player's handle with b equal to 0.
    for (const platform::AudioCall& c : h.Audio().CallsNamed("MusicFade")) {
        stageMusicFaded = stageMusicFaded || (c.id == music->stagePlayer.handle && c.b == 0.0f);
    }
    EXPECT_EQ(stageMusicFaded, s.stageMusicFades) << "the stage music's fade before the boss";
    // Both the phase and at least one Boss task are required.
    ASSERT_TRUE(WaitFor("the boss", 300, [] {
        return gamePhase == kPhaseBossPlaced && CountTasksOfGroup(TaskGroup::Boss) > 0;
    }));
    // The boss message is matched against the whole window log of the run, so a window that opened
    // and closed earlier still counts.
    ASSERT_TRUE(WaitFor("the boss message", 200, [&s, this] { return WindowOpened(s.bossMessage); }));
}

// The boss's escorts (riders on its parts and its thrusters) fall through the pools' own destruction;
// each counts in bossFrame, and enough of them open the boss's weak point.
void PlaythroughFlow::BossEscorts() {
    // Escorts are destroyed until bossFrame reaches 45.
    constexpr int32_t kWeakPointOpens = 45;
    EXPECT_EQ(bossFrame, 0);
    int destroyed = 0;
    // Each check first tests the count, then destroys every rider of kinds 2000-2002 whose hp is
    // not kImmuneHp, and every pool entry of kind 3002 not in state 45. Up to 3000 frames are
    // allowed.
    ASSERT_TRUE(WaitFor("the escorts down", 3000, [&destroyed] {
        if (bossFrame >= kWeakPointOpens) {
            return true;
        }
        if (auto* riders = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
            for (int32_t i = 0; i < riders->usedCount(); ++i) {
                const int32_t k = riders->e.kind[i];
                if (k >= 2000 && k <= 2002 && riders->e.hp[i] != EnemyH::kImmuneHp) {
                    riders->DestroyEntry(0, 9000.0f, EntryIndex(i));
                    ++destroyed;
                }
            }
        }
        if (auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0))) {
            for (int32_t i = 0; i < pool->usedCount(); ++i) {
                if (pool->e.kind[i] == 3002 && pool->e.state[i] != 45) {
                    pool->DestroyEntry(EntryIndex(i), 9000.0f);
                    ++destroyed;
                }
            }
        }
        return false;
    }));
    // Every destroy call must have added exactly one to bossFrame.
    EXPECT_EQ(bossFrame, destroyed) << "every escort destroyed counted once";
}

// The player's shots on every boss object that takes them, frame by frame, until the fight ends.
void PlaythroughFlow::FightBoss(const StageFacts& s) {
    bool sawBossDown = false;
    int hits = 0;
    int decisiveHits = 0;
    int32_t timeOutFrame = 0;
    // The time-out comes from the first boss task's traits and stays 0 when there is none, which
    // turns off the check at the end.
    if (const auto* first = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, 0))) {
        timeOutFrame = first->Traits().timeOutFrame;
    }
    // At most 6000 frames, ending early on the first frame the phase reads kPhaseBossDown.
    for (int n = 0; n < 6000 && !sawBossDown; ++n) {
        const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
        for (int32_t k = 0; k < count; ++k) {
            auto* boss = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
            ASSERT_NE(boss, nullptr);
            ASSERT_EQ(boss->Class(), s.bossClass)
                << "an object of another boss in the fight (kind " << boss->kind << ")";
            // Objects that are immune, not in kInPlay or kHitFlash, or below 0 hp are passed over.
            if (boss->maxHp == Boss::kImmune ||
                (boss->state != Boss::kInPlay && boss->state != Boss::kHitFlash) || boss->hp < 0.0f) {
                continue;
            }
            // Four shots of 20 per eligible object per frame, each required to return kTaken;
            // decisiveHits counts only the shots on the object whose kind is bossKind.
            for (int shot = 0; shot < 4; ++shot) {
                EXPECT_EQ(DamageBoss(boss, 20.0f), Boss::kTaken);
                ++hits;
                decisiveHits += boss->kind == s.bossKind ? 1 : 0;
            }
        }
        ASSERT_TRUE(Frame());
        ASSERT_EQ(CountTasksOfGroup(TaskGroup::GameOver), 0) << "game over in the boss fight";
        sawBossDown = gamePhase == kPhaseBossDown;
        // A ship lost to the boss's fire comes back in the air (phase 9 while it does).
        ASSERT_TRUE(gamePhase == kPhaseBossPlaced || gamePhase == kPhaseBossDown ||
                    gamePhase == kPhaseShipLost)
            << "phase " << gamePhase << " in the boss fight after " << n << " frames, " << count
            << " boss objects";
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(decisiveHits, 0) << "the shots never reached boss object " << s.bossKind;
    ASSERT_TRUE(sawBossDown) << "the boss was never destroyed";
    // A positive time-out means the boss had to fall before bossFrame reached it.
    if (timeOutFrame > 0) {
        EXPECT_LT(bossFrame, timeOutFrame) << "the shots ended the fight, not the boss's time-out";
    }
}

void PlaythroughFlow::ResultBoardAndCommit(const StageFacts& s, int32_t difficultyCode) {
    ASSERT_TRUE(WaitFor("the result board", 400, [] { return gamePhase == kPhaseBoard; }));
    ASSERT_TRUE(WaitFor("the grade", 1000, [] { return MessageShown("TOTAL RANK"); }));
    const int32_t points = rankingPoints;
    EXPECT_GT(points, 0);
    // The grade text is looked up from points / 5; for example, 600 points gives index 120.
    EXPECT_TRUE(MessageShown(StageBase::GradeText(points / 5)))
        << "grade " << StageBase::GradeText(points / 5);
    EXPECT_TRUE(MessageShown("STAGE CLEAR"));

    // The board fades out and the result is committed: the map again, the run's tasks gone.
    ASSERT_TRUE(WaitFor("the stage select again", 1500, [] {
        const TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
        return select != nullptr && select->state == StageSelect::kStateMap &&
               FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
    }));
    // None of these groups may still hold tasks once the map is back.
    for (int32_t group :
         {TaskGroup::Player, TaskGroup::EnemyL, TaskGroup::EnemyH, TaskGroup::EnemyM, TaskGroup::Boss,
          TaskGroup::KeyGet, TaskGroup::Score, TaskGroup::EnemyShot2, TaskGroup::MyShot2}) {
        EXPECT_EQ(CountTasksOfGroup(group), 0) << "group " << group << " outlived the run";
    }
    // Exactly one YesNo task is left waiting on the map.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::YesNo), 1);
    const auto* select = static_cast<const StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    EXPECT_EQ(select->Cursor(), 0) << "the map starts over at its first cell";

    // The record of the stage on this difficulty.
    const int32_t* row = StageSelect::RecordsOf(difficultyCode)[s.stage];
    EXPECT_GT(row[StageSelect::kBestScore], 0);
    EXPECT_EQ(row[StageSelect::kLastScore], row[StageSelect::kBestScore]) << "the first run is the best";
    EXPECT_EQ(row[StageSelect::kLastPoints], points);
    EXPECT_EQ(row[StageSelect::kBestPoints], points);
    // Cleared is 1 when points / 5 is at least 105 (that is, 525 points or more) and -1 otherwise.
    EXPECT_EQ(row[StageSelect::kCleared], points / 5 >= 105 ? 1 : -1);
    EXPECT_EQ(row[StageSelect::kGrade], StageSelect::GradeOfPoints(points));
    // The other difficulties' best scores for this stage must still be 0.
    for (int32_t other : {kEasy, kNormal, kHard}) {
        if (other != difficultyCode) {
            EXPECT_EQ(StageSelect::RecordsOf(other)[s.stage][StageSelect::kBestScore], 0)
                << "another difficulty's record moved";
        }
    }

    // The run's replay, in the stage's own file.
    std::vector<uint32_t> keys(ReplayFile::kValues);
    std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    ASSERT_EQ(ReplayFile::Read(s.replayFile, keys.data(), xs.data(), ys.data()), ReplayFile::ReadResult::Ok)
        << s.replayFile;
    // The stage, difficulty, seed and map cursor are read back from the trailer stored in the key
    // data.
    const ReplayTrailer t = ReplayTrailer::FromKeys(keys.data());
    EXPECT_EQ(t.stageId, s.stage);
    EXPECT_EQ(t.difficulty, difficultyCode);
    EXPECT_EQ(t.seed, 1700000000);
    EXPECT_EQ(t.cursor, s.mapCell);
}

void PlaythroughFlow::PlayStage(const StageFacts& s, int32_t difficultyCode) {
    // Every failure in this stage's steps is tagged with the stage id.
    SCOPED_TRACE(::testing::Message() << "stage " << s.stage);
    // Each step is checked for fatal failures, so a fatal failure in one step ends the stage
    // before the next step runs.
    ASSERT_NO_FATAL_FAILURE(ChooseOnMap(s));
    ASSERT_NO_FATAL_FAILURE(FlyAndMeetGoal(s));
    ASSERT_NO_FATAL_FAILURE(BossSequence(s));
    // Released only after the boss sequence; Up was held from the flight onward.
    h.SetKey(kc::Up, false);
    // Only the BossEscorts goal runs the escort step between the boss sequence and the fight.
    if (s.goal == Goal::BossEscorts) {
        ASSERT_NO_FATAL_FAILURE(BossEscorts());
    }
    ASSERT_NO_FATAL_FAILURE(FightBoss(s));
    ASSERT_NO_FATAL_FAILURE(ResultBoardAndCommit(s, difficultyCode));
}

} // namespace playthrough
