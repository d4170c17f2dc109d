// The stage-select screen frame by frame: the cursor rule, the rank gate, the garage item, the
// latches, the intro, the garage and the start of a run.
#include <gtest/gtest.h>

#include <vector>

#include "StageSelectFixture.h"
#include "core/FadeInOut.h"
#include "core/KeyGet.h"
#include "core/Random.h"

namespace StageSelectMapTest_file {

namespace {

using selecttest::StageSelectTest;
namespace kc = platform::kc;

// Drives the stage-select screen frame by frame through Update and checks what each frame leaves
// in the screen's fields, in the globals and in the sounds played. The cursor tables are tested
// directly through the static MoveCursor, StageOfCell and CellHasStage. The other tests go through
// MapTest: it makes a screen with Make, puts it past its intro, clears its latches, and then feeds
// keys with Hold and ReleaseAll. A held key moves or confirms only once, so each press is a Tap,
// one frame held and one frame released. The garage, mechanic and playback tests check the tasks
// the screen creates and the globals it sets.
TEST(StageSelectCursor, MoveCursorLandsOnStageCells) {
    // Each case is a start cell, a direction code and the cell expected. As the table shows, 500
    // takes 0 to 3 and 3 to 7. A move off an edge keeps the cell, as 501 from 0 or 500 from 19 do.
    // An unknown code such as 999 also leaves the cell where it is.
    struct Case {
        int32_t cell, direction, to;
    } cases[] = {
        {17, 500, 19}, {4, 501, 0},   {7, 503, 7},   {11, 502, 9},  {0, 503, 2},   {2, 502, 0},
        {0, 500, 3},   {3, 500, 7},   {13, 500, 16}, {19, 501, 16}, {9, 503, 11},  {15, 503, 16},
        {16, 503, 17}, {17, 503, 19}, {15, 502, 13}, {0, 501, 0},   {19, 500, 19}, {5, 999, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageSelect::MoveCursor(c.cell, c.direction), c.to) << c.cell << " " << c.direction;
    }
}

TEST(StageSelectCursor, CellsAndTheirStages) {
    // Cells 0 to 20, with -1 where a cell holds no stage. No cell holds stage 5. Cell 20 is the
    // one the run tests use as a cell that starts no run.
    const int32_t stages[21] = {0, -1, 1, 3, 10, 2, -1, 4, -1, 6, -1, 7, -1, 8, -1, 9, 11, 12, -1, 13, -1};
    for (int32_t cell = 0; cell < 21; ++cell) {
        EXPECT_EQ(StageSelect::StageOfCell(cell), stages[cell]) << cell;
        EXPECT_EQ(StageSelect::CellHasStage(cell), stages[cell] >= 0) << cell;
    }
    // Cells past either end of the table report no stage rather than reading outside it.
    EXPECT_FALSE(StageSelect::CellHasStage(21));
    EXPECT_FALSE(StageSelect::CellHasStage(-1));
}

// A screen past its intro with no key held.
class MapTest : public StageSelectTest {
  protected:
    // An introLevel of 255 counts as a finished intro, so the first press is not spent ending the
    // intro. Zero latches make the very next key count as a new press.
    StageSelect* Ready(int32_t rank) {
        StageSelect* s = Make();
        s->mapRank = rank;
        s->introLevel = 255;
        s->buttonLatch = 0;
        s->directionLatch = 0;
        return s;
    }
    // One frame with `code` held, then one with nothing held.
    void Tap(StageSelect* s, int code) {
        Hold(code, true);
        s->Update();
        // The released frame clears the latch, so the next Tap is read as a fresh press.
        ReleaseAll();
        s->Update();
    }
};

TEST_F(MapTest, TheRankGatesHowFarUpTheCursorGoes) {
    StageSelect* s = Ready(0);
    Tap(s, kc::Up);
    EXPECT_EQ(s->counter, 0); // rank 0: column 0 only
    Tap(s, kc::Right);
    EXPECT_EQ(s->counter, 2);
    // The rank is read on every frame, so raising it mid-test opens column 1 at once: Up from cell
    // 2 now reaches 5.
    s->mapRank = 1;
    Tap(s, kc::Up);
    EXPECT_EQ(s->counter, 5);
    Tap(s, kc::Up);
    EXPECT_EQ(s->counter, 5); // column 2 is shut at rank 1
    Tap(s, kc::Down);
    EXPECT_EQ(s->counter, 2);
    s->mapRank = 7;
    // Eight Ups at rank 7 climb from cell 2 to the top of the last column; any Ups left over stay
    // on 19.
    for (int i = 0; i < 8; ++i) {
        Tap(s, kc::Up);
    }
    EXPECT_EQ(s->counter, 19); // the last column, whatever the row
}

TEST_F(MapTest, TheCursorSetsTheStageTheLetterTheMarkerAndTheShownRecord) {
    // Stage 10 sits on cell 4, so these rows are what the shown record must copy once the cursor
    // lands there.
    stageRecordsNormal[10][StageSelect::kBestScore] = 5555;
    stageRecordsNormal[10][StageSelect::kBestPoints] = 640;
    stageRecordsNormal[10][StageSelect::kCleared] = 1;
    StageSelect* s = Ready(1);
    // A run committed since the screen was made (making it clears the last runs).
    stageRecordsNormal[10][StageSelect::kLastScore] = 44;
    stageRecordsNormal[10][StageSelect::kLastPoints] = 33;
    Tap(s, kc::Up); // cell 3: stage 3
    Tap(s, kc::Right);
    EXPECT_EQ(s->counter, 4);
    EXPECT_EQ(s->stageId, 10);
    EXPECT_EQ(s->worldLetterIndex, 4); // column 1, second stage of the column
    EXPECT_EQ(s->screenX, 880.0f);
    EXPECT_EQ(s->screenY, 560.0f);
    EXPECT_EQ(s->shownBestScore, 5555);
    EXPECT_EQ(s->shownBestPoints, 640);
    EXPECT_EQ(s->shownLastScore, 44);
    EXPECT_EQ(s->shownLastPoints, 33);
    EXPECT_EQ(s->shownCleared, 1);
    // Sound 22 is expected once per cursor move, here for the Up and the Right.
    EXPECT_EQ(Played(22), 2);
}

TEST_F(MapTest, RightOnCellTwoMovesTheFocusToTheGarageItemAndLeftBringsItBack) {
    StageSelect* s = Ready(0);
    Tap(s, kc::Right);
    ASSERT_EQ(s->counter, 2);
    // Clearing the record of calls makes Played count only the moves to and from the garage item.
    h.Audio().ClearCalls();
    Tap(s, kc::Right);
    EXPECT_EQ(s->focus, StageSelect::kFocusGarage);
    EXPECT_EQ(s->screenX, 1040.0f);
    EXPECT_EQ(Played(22), 1);
    // A second Right while on the garage item keeps the focus there and plays nothing.
    Tap(s, kc::Right);
    EXPECT_EQ(s->focus, StageSelect::kFocusGarage);
    EXPECT_EQ(Played(22), 1);
    Tap(s, kc::Up);
    EXPECT_EQ(s->counter, 2); // up stays on the map's side
    // Left returns to the map at the same cell 2 the cursor left. It plays sound 22 a second time.
    Tap(s, kc::Left);
    EXPECT_EQ(s->focus, StageSelect::kFocusMap);
    EXPECT_EQ(s->counter, 2);
    EXPECT_EQ(Played(22), 2);
}

TEST_F(MapTest, AHeldDirectionMovesOneStep) {
    StageSelect* s = Ready(7);
    // Ten frames with Up held move the cursor once, from 0 to 3.
    Hold(kc::Up, true);
    for (int i = 0; i < 10; ++i) {
        s->Update();
    }
    EXPECT_EQ(s->counter, 3);
    // One released frame clears the direction latch, so the next hold moves again, from 3 to 7.
    ReleaseAll();
    s->Update();
    Hold(kc::Up, true);
    s->Update();
    EXPECT_EQ(s->counter, 7);
}

// Make leaves the intro unfinished. The first press only jumps introLevel to 255, even with the
// garage focused, and confirms nothing.
TEST_F(MapTest, TheFirstPressOnlyEndsTheIntro) {
    StageSelect* s = Make();
    s->buttonLatch = 0;
    s->focus = StageSelect::kFocusGarage;
    Hold(kc::X, true);
    s->Update();
    EXPECT_EQ(s->introLevel, 255);
    EXPECT_EQ(s->state, StageSelect::kStateMap); // no garage yet
    // The release is needed before the second press counts. Only then does the garage open.
    ReleaseAll();
    s->Update();
    Hold(kc::X, true);
    s->Update();
    EXPECT_EQ(s->state, StageSelect::kStateGarage);
}

// X is held before Make, so the screen starts latched. Five held frames confirm nothing, and the
// latch drops only on the release.
TEST_F(MapTest, AButtonHeldWhenTheScreenIsMadeWaitsForItsRelease) {
    Hold(kc::X, true);
    StageSelect* s = Make();
    s->focus = StageSelect::kFocusGarage;
    s->introLevel = 255;
    for (int i = 0; i < 5; ++i) {
        s->Update();
    }
    EXPECT_EQ(s->state, StageSelect::kStateMap);
    ReleaseAll();
    s->Update();
    EXPECT_EQ(s->buttonLatch, 0);
}

TEST_F(MapTest, PauseDoesNotConfirm) {
    StageSelect* s = Ready(0);
    s->focus = StageSelect::kFocusGarage;
    Tap(s, kc::Q); // the keyboard's PAUSE
    EXPECT_EQ(s->state, StageSelect::kStateMap);
    Tap(s, kc::G); // function 8 confirms
    EXPECT_EQ(s->state, StageSelect::kStateGarage);
}

// Controller 1's buttons 6, 8 and 9 each get a held frame and a released frame, so the latch
// clears between them. Button 7 confirms.
TEST_F(MapTest, ControllerFunctionsSixEightAndNineDoNotConfirm) {
    ASSERT_TRUE(h.Input().PlugController(1));
    StageSelect* s = Ready(0);
    s->focus = StageSelect::kFocusGarage;
    for (int button : {6, 8, 9}) {
        h.Input().SetControllerButton(1, button, true);
        s->Update();
        EXPECT_EQ(s->state, StageSelect::kStateMap) << button;
        h.Input().SetControllerButton(1, button, false);
        s->Update();
    }
    h.Input().SetControllerButton(1, 7, true);
    s->Update();
    EXPECT_EQ(s->state, StageSelect::kStateGarage);
}

// From 0, 62 frames at +4 reach 248 and the next frame reaches 252. The one after would give 256,
// which is held at 255.
TEST_F(MapTest, TheIntroGrowsByFourUpTo255) {
    StageSelect* s = Make();
    for (int i = 0; i < 62; ++i) {
        s->Update();
    }
    EXPECT_EQ(s->introLevel, 248);
    s->Update();
    EXPECT_EQ(s->introLevel, 252);
    s->Update();
    EXPECT_EQ(s->introLevel, 255);
}

TEST_F(MapTest, TheGarageBuildsItsTestSetup) {
    StageSelect* s = Ready(0);
    s->focus = StageSelect::kFocusGarage;
    s->itemPoints = 777;
    Tap(s, kc::X);
    EXPECT_EQ(s->state, StageSelect::kStateGarage);
    EXPECT_EQ(stageId, 9998);
    const TaskEx* keys = FindTaskByGroup(TaskGroup::KeyGet, 0);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(static_cast<const KeyGet*>(keys)->mode, KeyGet::kModeGarage);
    const TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->kind, 3000);
    EXPECT_FLOAT_EQ(ship->priority, 0.2f);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Score, 0)->kind, 3000);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::SelectWeapon, 0)->kind, 3000);
    std::vector<int32_t> gauges;
    // Collects the kind of every LifeBar task in index order, stopping at the first index
    // FindTaskByGroup has no task for.
    for (int i = 0; FindTaskByGroup(TaskGroup::LifeBar, i) != nullptr; ++i) {
        gauges.push_back(FindTaskByGroup(TaskGroup::LifeBar, i)->kind);
    }
    EXPECT_EQ(gauges, (std::vector<int32_t>{3000, 11, 12, 13, 14}));
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Shield, 0)->kind, 3000);
    // Sound 36 is expected to play once, on entering the garage.
    EXPECT_EQ(Played(36), 1);
    // A whole frame of the garage, so the suite's drawn-cell record holds its picture.
    EXPECT_TRUE(h.Step(1));
}

TEST_F(MapTest, TheMechanicReactsToTheBoardAndDrawsItsRandomNumbersInOrder) {
    StageSelect* s = Ready(0);
    s->focus = StageSelect::kFocusGarage;
    s->state = StageSelect::kStateGarage;
    // A bare TaskEx in the SelectWeapon group serves as the board. The mechanic copies its
    // counter2 into boardEntry.
    TaskEx* board = CreateTask<TaskEx>(0.9f);
    board->groupId = TaskGroup::SelectWeapon;
    board->counter2 = 17;
    // A fixed seed makes this frame's draws repeatable.
    GameSrand(1);
    s->Update();
    EXPECT_EQ(s->boardEntry, 17);
    EXPECT_EQ(s->mechanicState, 6);
    EXPECT_EQ(s->mechanicFrameLength, 8);
    EXPECT_EQ(s->mechanicTimer, 1);
    // The face steps once its length has passed, looping over frames 8-11.
    for (int i = 0; i < 8; ++i) {
        s->Update();
    }
    EXPECT_EQ(s->mechanicFrame, 9);
    // A new board entry of 3 sets the face to frame 4 and marks the mechanic idle within one
    // frame.
    board->counter2 = 3;
    s->Update();
    EXPECT_EQ(s->boardEntry, 3);
    EXPECT_EQ(s->mechanicFrame, 4);
    EXPECT_EQ(s->mechanicIdle, 1);

    // The order of the draws: the mechanic's roll, its new face length, then the background pieces'
    // tests and positions. A seed whose roll starts a blink and whose first piece appears.
    uint32_t seed = 1;
    int32_t length = 0, pieces = 0;
    // Tries seeds from 1 upward, repeating the draws in the same order Update makes them. It stops
    // at the first seed whose roll is 10 mod 40, which starts a blink, and whose first piece test
    // is 7 mod 20. The second test is drawn after the first piece's x, and it decides whether a
    // second piece appears.
    for (;; ++seed) {
        GameSrand(seed);
        const int32_t roll = GameRand();
        length = GameRand() % 7 + 1;
        const int32_t first = GameRand();
        if (roll % 40 != 10 || first % 20 != 7) {
            continue;
        }
        (void)GameRand(); // its x
        const int32_t second = GameRand();
        pieces = 1 + (second % 20 == 7 ? 1 : 0);
        break;
    }
    // State 0 makes the mechanic roll on this frame.
    s->mechanicState = 0;
    const int32_t piecesBefore = CountTasksOfGroup(TaskGroup::Object);
    // Reseeding with the seed found makes Update draw exactly the sequence reckoned above.
    GameSrand(seed);
    s->Update();
    EXPECT_EQ(s->mechanicState, 1);
    EXPECT_EQ(s->mechanicFrameLength, length);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Object) - piecesBefore, pieces);
}

TEST_F(StageSelectTest, APlaybackScreenStartsTheRunOnTheFirstBlackFrame) {
    StageSelect* s = Make(StageSelect::kModePlayback);
    // The screen confirms while the fade is still running, but it does not start the run until the
    // fade reports black.
    FadeInOut* fade = CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingOut);
    fade->state = FadeInOut::kFadingOut;
    s->Update();
    EXPECT_EQ(s->state, StageSelect::kStateConfirmed);
    fade->state = FadeInOut::kBlack;
    replaySlot = 99; // no such file: the run is still built, and the program told to end
    s->Update();
    EXPECT_EQ(s->state, StageSelect::kStateIdle);
    EXPECT_EQ(runState, kRunFatal);
}

} // namespace

} // namespace StageSelectMapTest_file
