// The weapon-development board: what each entry shows for the ship's loadout, developing entries
// for ITEM points (prices doubling, every level limit, refusals), switching the main weapon and
// FULL RANGE, the cursor, opening and closing in its three places, leaving the garage, and the
// board following a destroyed ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "frontend/StageSelect.h"
#include "harness/DigestCoverage.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "player/SelectWeapon.h"
#include "player/Shield.h"
#include "player/ShipFixture.h"

namespace SelectWeaponTest_file {

namespace {

using shiptest::ShipTest;

class SelectWeaponTest : public ShipTest {
  protected:
    void SetUp() override {
        ShipTest::SetUp();
        // The board acts on keys only while the run is running (the paused case below shows it
        // does nothing otherwise), so each test starts unpaused with every key up.
        runState = kRunRunning;
        keyBits = 0;
    }
    // The run's tasks the board works with: the ship (with the loadout), its partners and the score.
    Player* Run(const int32_t* loadout = nullptr, int32_t points = 1000000) {
        // The partners and the ship come first and the score task last; a board reads the score's
        // ITEM points when it is made, as the 4321 in the construction test shows.
        Partners();
        Player* ship = Ship(loadout);
        // The board copies these points at construction and reads them again after each
        // development, so changing score->itemPoints directly is seen by the next press.
        score = CreateTask<Score>(0.4f, Score::kModeRun, points);
        return ship;
    }
    // A board made and brought to its open state.
    SelectWeapon* OpenBoard(int32_t kind = SelectWeapon::kRespawn) {
        auto* board = CreateTask<SelectWeapon>(0.951f, kind);
        // The 200-update bound covers every kind: the hangar board needs 128 updates to open, the
        // garage 64 and the respawn one.
        for (int i = 0; i < 200 && board->state != SelectWeapon::kStateOpen; ++i) {
            board->Update();
        }
        EXPECT_EQ(board->state, SelectWeapon::kStateOpen);
        // Construction sets all five latches to 1, so without this key-up update the first Press
        // would find fireLatch still set and be ignored.
        board->Update(); // open with no key down: the latches let go
        return board;
    }
    // One press of the main-weapon key on an entry, then the key released.
    void Press(SelectWeapon* board, int32_t entry) {
        // counter2 is the cursor's entry index, 0 to 16 for the grid and 17 for the exit; the
        // second Update with the key up clears the latch so the next Press counts again.
        board->counter2 = entry;
        keyBits = KeyBit::MainWeapon;
        board->Update();
        keyBits = 0;
        board->Update();
    }
    int LastSound() {
        // Returns 0 when nothing has played, so a press that makes no sound reads as 0 here.
        const std::vector<int> s = Sounds();
        return s.empty() ? 0 : s.back();
    }
    Score* score = nullptr;
};

// Positive statuses are prices, and for level items they double with the word: entry 12 gives 500
// at word 0 and 32000 at word 6, 500 × 2⁶; entry 10 at word 3 gives 4000, 500 × 8. The negative
// statuses depend on the entry, so word -1 gives -1 for entry 0, -2 for entry 5 and -3 for entry
// 6.
TEST_F(SelectWeaponTest, EachEntryShowsItsStatusForTheLoadoutWord) {
    struct Case {
        int32_t entry, word, status;
    } cases[] = {
        {0, 0, 2500},   {0, 1, -2},     {0, -1, -1},    {1, 0, 4000},  {2, 0, 3000},  {3, 0, 5000},
        {3, 1, -2},     {4, 0, 6000},   {4, 1, -1},     {5, 0, 1000},  {5, -1, -2},   {6, 0, 1000},
        {6, 2, 4000},   {6, -1, -3},    {7, 0, 3000},   {7, 1, 6000},  {8, 0, 50000}, {8, -2, -1},
        {8, -1, -2},    {9, 0, 500000}, {9, -1, -3},    {10, 0, 500},  {10, 3, 4000}, {11, 0, 3000},
        {11, 2, 12000}, {12, 0, 500},   {12, 6, 32000}, {13, 0, 1500}, {13, 1, 2000}, {13, 3, 8000},
        {14, 0, 1500},  {14, 1, 2000},  {14, -1, -3},   {15, 0, 2000}, {15, 2, 8000}, {16, 0, 2000},
        {16, -1, -3},   {17, 0, -99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectWeapon::StatusFor(c.entry, c.word), c.status)
            << "entry " << c.entry << " word " << c.word;
    }
}

TEST_F(SelectWeaponTest, ConstructionLaysOutTheEntriesFromTheShip) {
    // One loadout word per entry: 99 locks an entry, -1 marks it owned, and a positive word is a
    // level.
    int32_t loadout[20] = {};
    loadout[1] = -1; // LASER owned, and in use below
    loadout[3] = 99; // 5WAY SHOT locked
    loadout[9] = 99; // ETERNAL locked
    loadout[13] = 1; // MOBILTY UP! at level 1
    Player* ship = Run(loadout, 4321);
    // The main weapon's index marks that entry in use, so entry 1 shows kInUse rather than the
    // owned status its -1 word would give.
    ship->mainWeapon = 1;
    auto* board = CreateTask<SelectWeapon>(0.951f, SelectWeapon::kHangar);
    EXPECT_EQ(board->groupId, TaskGroup::SelectWeapon);
    EXPECT_EQ(board->state, SelectWeapon::kStateOpening);
    EXPECT_EQ(board->alpha, 0);
    EXPECT_EQ(board->itemPoints, 4321);
    // Every latch starts set, so a key already held when the board appears does nothing until it
    // is released.
    EXPECT_EQ(board->fireLatch + board->upLatch + board->downLatch + board->rightLatch + board->leftLatch, 5);
    EXPECT_EQ(std::string(board->currentLabel, 20), std::string(20, ' '));
    EXPECT_FLOAT_EQ(board->screenX, 224.0f);
    EXPECT_FLOAT_EQ(board->screenY, 192.0f);
    EXPECT_EQ(board->entryStatus[1], SelectWeapon::kInUse) << "the ship's main weapon";
    EXPECT_EQ(board->entryStatus[13], 2000) << "a reopened board asks the table's price for level 1";
    // A locked entry gets the UNKNOWN label and the icon at (0, 432), whatever weapon it holds.
    for (int32_t i : {3, 9}) {
        EXPECT_EQ(board->entryStatus[i], SelectWeapon::kLocked);
        EXPECT_STREQ(board->labels[i], "UNKNOWN      ");
        EXPECT_FLOAT_EQ(board->entryIcon[i][0], 0.0f);
        EXPECT_FLOAT_EQ(board->entryIcon[i][1], 432.0f);
    }
    EXPECT_STREQ(board->labels[4], "NAPARM SHOT  ");
    EXPECT_STREQ(board->labels[7], "M_CARRIER");
    EXPECT_STREQ(board->labels[13], "MOBILTY UP!  ");
    EXPECT_FLOAT_EQ(board->entryIcon[4][0], 192.0f);
    EXPECT_FLOAT_EQ(board->entryIcon[4][3], 432.0f);
    // The exit entry alone uses texture 1, its own icon and no equip index (-1); the other entries
    // use texture 19 and equip their own index.
    EXPECT_EQ(board->entryTexture[17], 1);
    EXPECT_FLOAT_EQ(board->entryIcon[17][0], 336.0f);
    EXPECT_FLOAT_EQ(board->entryIcon[17][2], 512.0f);
    EXPECT_EQ(board->entryEquip[17], -1);
    EXPECT_EQ(board->entryStatus[17], SelectWeapon::kExitStatus);
    // The grid has three columns of six: the target x is 224 + 176 × (i / 6) and the target y is
    // 192 + 64 × (i % 6), so entry 13 goes to column 2, row 1, at (576, 256).
    for (int32_t i = 0; i < 18; ++i) {
        EXPECT_EQ(board->entryAlpha[i], 0) << i;
        EXPECT_FLOAT_EQ(board->entryX[i], 224.0f) << "every entry starts in the top-left place";
        EXPECT_FLOAT_EQ(board->entryY[i], 192.0f);
        EXPECT_FLOAT_EQ(board->entryTargetX[i], 224.0f + 176.0f * static_cast<float>(i / 6)) << i;
        EXPECT_FLOAT_EQ(board->entryTargetY[i], 192.0f + 64.0f * static_cast<float>(i % 6)) << i;
        if (i < 17) {
            EXPECT_EQ(board->entryTexture[i], 19) << i;
            EXPECT_EQ(board->entryEquip[i], i);
        }
    }
}

TEST_F(SelectWeaponTest, WithoutAShipTheEntriesStayEmpty) {
    // No Run(): with no ship every status stays 0 and every label stays empty, and with no score
    // task the points stay 0.
    auto* board = CreateTask<SelectWeapon>(0.951f, SelectWeapon::kHangar);
    for (int32_t i = 0; i < 18; ++i) {
        EXPECT_EQ(board->entryStatus[i], 0);
        EXPECT_EQ(board->labels[i][0], '\0');
    }
    EXPECT_EQ(board->itemPoints, 0) << "no score task";
}

// The garage board's left edge is 160 rather than 224, and the exit entry ends at left + 352 and
// 192 + 64 × 5 = 512, the bottom of the third column.
TEST_F(SelectWeaponTest, TheEntriesSlideOutIn128FramesOr64InTheGarage) {
    Run();
    struct Case {
        int32_t kind;
        int frames;
        float left;
    } cases[] = {{SelectWeapon::kHangar, 128, 224.0f},
                 {SelectWeapon::kGarage, 64, 160.0f},
                 {SelectWeapon::kRespawn, 1, 224.0f}};
    for (const Case& c : cases) {
        auto* board = CreateTask<SelectWeapon>(0.951f, c.kind);
        int frames = 0;
        // The 500-frame cap ends the loop if a board never leaves its opening state.
        while (board->state == SelectWeapon::kStateOpening && frames < 500) {
            board->Update();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.kind;
        EXPECT_EQ(board->alpha, 255);
        EXPECT_FLOAT_EQ(board->entryX[17], c.left + 352.0f);
        EXPECT_FLOAT_EQ(board->entryY[17], 512.0f);
        EXPECT_EQ(board->entryAlpha[11], 255);
        // Each case deletes its board so the next kind opens with no other board present.
        DeleteTask(board);
    }
}

TEST_F(SelectWeaponTest, DevelopingMobilityCosts1500AndTheNextLevelShows3000) {
    Player* ship = Run(nullptr, 5000);
    SelectWeapon* board = OpenBoard();
    // Word 0 costs 1500, but after the development the board shows 3000, while a board built at
    // level 1 asks StatusFor(13, 1) = 2000; the test pins both numbers.
    Press(board, 13);
    EXPECT_EQ(LastSound(), 60);
    EXPECT_EQ(score->itemPoints, 3500);
    EXPECT_EQ(board->entryStatus[13], 3000);
    EXPECT_EQ(ship->loadout[13], 1);
    EXPECT_EQ(board->itemPoints, 3500) << "refreshed from the score task";
    DeleteTask(board);
    EXPECT_EQ(OpenBoard()->entryStatus[13], 2000) << "reopened at level 1: 1000 x 2";
}

TEST_F(SelectWeaponTest, TooFewPointsRefuseAndChangeNothing) {
    Player* ship = Run(nullptr, 3999);
    SelectWeapon* board = OpenBoard();
    Press(board, 1); // LASER, 4000
    // 3999 is one short of LASER's 4000: the refusal sound plays and the points, the status, the
    // loadout word and the default gun all stay as they were.
    EXPECT_EQ(LastSound(), 61);
    EXPECT_EQ(score->itemPoints, 3999);
    EXPECT_EQ(board->entryStatus[1], 4000);
    EXPECT_EQ(ship->loadout[1], 0);
    EXPECT_EQ(ship->mainWeapon, Player::kDefaultGun);
    // With exactly the price the development goes through and leaves 0 points, so the check
    // accepts points equal to the price.
    score->itemPoints = 4000;
    Press(board, 1);
    EXPECT_EQ(LastSound(), 60) << "exactly enough is enough";
    EXPECT_EQ(score->itemPoints, 0);
}

TEST_F(SelectWeaponTest, WithoutAScoreTaskAPricePressDoesNothing) {
    Player* ship = Run();
    DeleteTask(score);
    SelectWeapon* board = OpenBoard();
    // Clearing the calls here means any sound in the list comes from this press alone.
    h.Audio().ClearCalls();
    // Without a score task the press plays no sound at all, unlike a refusal for too few points,
    // which plays 61.
    Press(board, 10);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(board->entryStatus[10], 500);
    EXPECT_EQ(ship->loadout[10], 0);
}

// Each level item is bought until its top, and every price doubles the one before it; entries 5
// and 8 reach -2 at the top and the rest reach -3.
TEST_F(SelectWeaponTest, EveryLevelItemDevelopsToItsLimitWithDoublingPrices) {
    struct Case {
        int32_t entry;
        int buys;     // developments until the top
        int32_t last; // the status at the top
    } cases[] = {{5, 1, -2},  {6, 5, -3},  {7, 5, -3},  {8, 1, -2},  {9, 1, -3},  {10, 9, -3},
                 {11, 3, -3}, {12, 7, -3}, {13, 4, -3}, {14, 5, -3}, {15, 3, -3}, {16, 3, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case starts from an empty arena: every task but one new empty task is removed
        // before compacting.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        CompactTaskArena(); // the ship control's replay log is large
        // 100000000 points cover every series here; entry 10's nine buys cost 500 × (2⁹ − 1) =
        // 255500.
        Player* ship = Run(nullptr, 100000000);
        SelectWeapon* board = OpenBoard();
        int32_t price = board->entryStatus[c.entry];
        for (int n = 0; n < c.buys; ++n) {
            const int32_t before = score->itemPoints;
            // An ASSERT, so a case stops once the entry has no positive price left to pay.
            ASSERT_GT(price, 0) << "buy " << n;
            Press(board, c.entry);
            EXPECT_EQ(LastSound(), 60);
            EXPECT_EQ(before - score->itemPoints, price) << "buy " << n;
            // The last buy shows the top status instead of a doubled price.
            if (n + 1 < c.buys) {
                EXPECT_EQ(board->entryStatus[c.entry], 2 * price);
            }
            price = board->entryStatus[c.entry];
        }
        EXPECT_EQ(board->entryStatus[c.entry], c.last);
        EXPECT_EQ(ship->loadout[c.entry], -1) << "the loadout word holds the top";
        const int32_t before = score->itemPoints;
        Press(board, c.entry);
        // Only -3 tops refuse with 61; a -2 top is an entry in use, so pressing it again does not
        // refuse.
        if (c.last == -3) {
            EXPECT_EQ(LastSound(), 61) << "nothing above the top";
        }
        if (c.entry != 8) {
            EXPECT_EQ(score->itemPoints, before);
        }
    }
}

TEST_F(SelectWeaponTest, ABoughtWeaponGoesInUseAndReleasesThePreviousOne) {
    Player* ship = Run(nullptr, 100000);
    SelectWeapon* board = OpenBoard();
    // Buying a main weapon charges its price, sets its word to 1 and puts it in use; the weapon it
    // replaces gets the owned word -1.
    Press(board, 0); // WIDE SHOT
    EXPECT_EQ(board->entryStatus[0], SelectWeapon::kInUse);
    EXPECT_EQ(ship->mainWeapon, 0);
    EXPECT_EQ(ship->loadout[0], 1);
    Press(board, 1); // LASER
    EXPECT_EQ(board->entryStatus[1], SelectWeapon::kInUse);
    EXPECT_EQ(board->entryStatus[0], SelectWeapon::kOwned);
    EXPECT_EQ(ship->loadout[0], -1);
    EXPECT_EQ(ship->loadout[1], 1);
    EXPECT_EQ(ship->mainWeapon, 1);
    // The two purchases cost 2500 + 4000; later switches between owned weapons charge nothing
    // more.
    EXPECT_EQ(score->itemPoints, 100000 - 2500 - 4000);
    // An owned weapon is chosen without cost.
    Press(board, 0);
    // Choosing an owned weapon plays 19, unlike the 60 of a purchase.
    EXPECT_EQ(LastSound(), 19);
    EXPECT_EQ(board->entryStatus[0], SelectWeapon::kInUse);
    EXPECT_EQ(board->entryStatus[1], SelectWeapon::kOwned);
    EXPECT_EQ(ship->loadout[1], -1);
    EXPECT_EQ(ship->mainWeapon, 0);
    EXPECT_EQ(score->itemPoints, 100000 - 6500);
    // The weapon in use pressed again: back to the default gun.
    Press(board, 0);
    // Pressing the weapon in use plays 54 and leaves its word at -1 while the ship goes back to
    // the default gun.
    EXPECT_EQ(LastSound(), 54);
    EXPECT_EQ(board->entryStatus[0], SelectWeapon::kOwned);
    EXPECT_EQ(ship->loadout[0], -1);
    EXPECT_EQ(ship->mainWeapon, Player::kDefaultGun);
    // Owned but not a main weapon: refused.
    const int32_t points = score->itemPoints;
    // Entry 12 is a level item; its status is forced to owned here so the main-weapon switch can
    // be shown to refuse it.
    board->entryStatus[12] = SelectWeapon::kOwned;
    Press(board, 12);
    EXPECT_EQ(LastSound(), 61);
    EXPECT_EQ(score->itemPoints, points);
}

TEST_F(SelectWeaponTest, WithSmartGunOwnedReleasingAWeaponReturnsToIt) {
    Player* ship = Run(nullptr, 100000);
    SelectWeapon* board = OpenBoard();
    // Entry 5 is bought into use and stays there: pressing it again is refused, and choosing 5WAY
    // SHOT leaves its status in use.
    Press(board, 5);
    EXPECT_EQ(board->entryStatus[5], SelectWeapon::kInUse);
    EXPECT_EQ(ship->mainWeapon, 5);
    Press(board, 5);
    EXPECT_EQ(LastSound(), 61) << "SMART GUN LV2 in use cannot be pressed";
    Press(board, 3); // 5WAY SHOT
    EXPECT_EQ(ship->mainWeapon, 3);
    EXPECT_EQ(board->entryStatus[5], SelectWeapon::kInUse) << "not a main weapon: it stays";
    h.Audio().ClearCalls();
    // Clearing first shows that releasing 5WAY SHOT plays one sound and hands the ship back to
    // entry 5, not to the default gun.
    Press(board, 3);
    EXPECT_EQ(ship->mainWeapon, 5);
    EXPECT_EQ(board->entryStatus[3], SelectWeapon::kOwned);
    EXPECT_EQ(Sounds(), std::vector<int>{54}) << "one sound";
}

TEST_F(SelectWeaponTest, FullRangeTogglesWithoutCostOnceBought) {
    Player* ship = Run(nullptr, 60000);
    SelectWeapon* board = OpenBoard();
    // FULL RANGE costs 50000 once (60000 leaves 10000); after that its word switches between -1
    // (in use) and -2 (owned), playing 54 to switch off and 19 to switch on, with no further
    // charge.
    Press(board, 8);
    EXPECT_EQ(score->itemPoints, 10000);
    EXPECT_EQ(board->entryStatus[8], SelectWeapon::kInUse);
    EXPECT_EQ(ship->loadout[8], -1);
    Press(board, 8);
    EXPECT_EQ(LastSound(), 54);
    EXPECT_EQ(board->entryStatus[8], SelectWeapon::kOwned);
    EXPECT_EQ(ship->loadout[8], -2);
    Press(board, 8);
    EXPECT_EQ(LastSound(), 19);
    EXPECT_EQ(board->entryStatus[8], SelectWeapon::kInUse);
    EXPECT_EQ(ship->loadout[8], -1);
    EXPECT_EQ(score->itemPoints, 10000);
    // Choosing a main weapon leaves FULL RANGE alone.
    Press(board, 2);
    EXPECT_EQ(board->entryStatus[8], SelectWeapon::kInUse);
}

TEST_F(SelectWeaponTest, LockedEntriesRefusePressesAndEntriesTenOnAreNeverLocked) {
    int32_t loadout[20] = {};
    // Only words 0 to 9 are set to 99; words 10 on stay 0, so those entries keep their names.
    std::fill(loadout, loadout + 10, 99);
    Player* ship = Run(loadout, 100000);
    SelectWeapon* board = OpenBoard();
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(board->entryStatus[i], SelectWeapon::kLocked) << i;
        Press(board, i);
        EXPECT_EQ(LastSound(), 61);
    }
    for (int32_t i = 10; i < 17; ++i) {
        EXPECT_NE(board->entryStatus[i], SelectWeapon::kLocked) << i;
        EXPECT_STRNE(board->labels[i], "UNKNOWN      ");
    }
    EXPECT_EQ(score->itemPoints, 100000);
    EXPECT_EQ(ship->loadout[0], 99);
}

TEST_F(SelectWeaponTest, AHeldKeyPressesOnceAndPausedOrUnreleasedKeysDoNothing) {
    Run(nullptr, 100000);
    SelectWeapon* board = OpenBoard();
    board->counter2 = 10;
    // The sub-weapon key also presses: held for five updates it develops MISSILE once, from 500 to
    // 1000.
    keyBits = KeyBit::SubWeapon;
    for (int i = 0; i < 5; ++i) {
        board->Update();
    }
    EXPECT_EQ(board->entryStatus[10], 1000) << "one development for one press";
    keyBits = 0;
    board->Update();
    // Setting fireLatch stands for a key already down when the board last looked, so the
    // lock-on-mode key that follows is ignored.
    board->fireLatch = 1; // a key that was down when the board last looked
    keyBits = KeyBit::LockOnMode;
    board->Update();
    EXPECT_EQ(board->entryStatus[10], 1000);
    keyBits = 0;
    board->Update();
    // While paused a held main-weapon key develops nothing, and the board clears fireLatch.
    runState = kRunPaused;
    keyBits = KeyBit::MainWeapon;
    board->Update();
    EXPECT_EQ(board->entryStatus[10], 1000) << "nothing while paused";
    EXPECT_EQ(board->fireLatch, 0);
}

TEST_F(SelectWeaponTest, TheCursorMovesOneStepPerPressWithinTheGrid) {
    Run();
    SelectWeapon* board = OpenBoard();
    // Up and down move within a column of six and stop at its ends; right and left move six
    // entries between columns and stop at the grid's edges, so 16 stays put on right and 3 on
    // left, and the exit (17) does not move down.
    struct Step {
        uint32_t key;
        int32_t from, to;
    } steps[] = {
        {KeyBit::Up, 0, 0},     {KeyBit::Down, 0, 1},    {KeyBit::Down, 5, 5},    {KeyBit::Up, 5, 4},
        {KeyBit::Right, 4, 10}, {KeyBit::Right, 10, 16}, {KeyBit::Right, 16, 16}, {KeyBit::Left, 16, 10},
        {KeyBit::Left, 3, 3},   {KeyBit::Down, 17, 17},
    };
    for (const Step& s : steps) {
        board->counter2 = s.from;
        h.Audio().ClearCalls();
        keyBits = s.key;
        board->Update();
        // A second update with the key still held moves nothing, and sound 22 plays only when the
        // cursor actually moved.
        board->Update(); // held: no second step
        keyBits = 0;
        board->Update();
        EXPECT_EQ(board->counter2, s.to) << s.from;
        EXPECT_EQ(Played(22), s.from != s.to ? 1 : 0) << s.from;
    }
    board->counter2 = 13;
    // With no key down, one update copies the entry's label and moves the board's screen position
    // to entry 13's grid place, (576, 256).
    board->Update();
    EXPECT_EQ(std::string(board->currentLabel), "MOBILTY UP!  ");
    EXPECT_FLOAT_EQ(board->screenX, 224.0f + 2 * 176.0f);
    EXPECT_FLOAT_EQ(board->screenY, 192.0f + 64.0f);
}

TEST_F(SelectWeaponTest, ExitClosesTheBoardAndTheTargetsDoneCloseItToo) {
    Run();
    // Two ways close a hangar board: pressing the exit entry, which plays 52, or gamePhase
    // changing from 2 to 11.
    for (bool byPhase : {false, true}) {
        SCOPED_TRACE(byPhase);
        gamePhase = 2;
        SelectWeapon* board = OpenBoard(SelectWeapon::kHangar);
        if (byPhase) {
            gamePhase = 11;
            board->Update();
        } else {
            board->counter2 = 17;
            keyBits = KeyBit::MainWeapon;
            board->Update();
            keyBits = 0;
            EXPECT_EQ(Played(52), 1);
        }
        ASSERT_EQ(board->state, SelectWeapon::kStateLeft);
        // Once left, the task lasts 64 updates; after the first, the board's alpha is down by 8
        // and the cursor scale is 1.02.
        int frames = 0;
        while (CountTasksOfGroup(TaskGroup::SelectWeapon) > 0 && frames < 500) {
            if (frames == 1) {
                EXPECT_EQ(board->alpha, 255 - 8);
                EXPECT_FLOAT_EQ(board->cursorScale, 1.02f);
            }
            board->Update();
            ++frames;
        }
        EXPECT_EQ(frames, 64) << "the entries fade by 4 a frame";
        h.Audio().ClearCalls();
    }
}

TEST_F(SelectWeaponTest, LeavingTheGarageRebuildsTheStageMapAndKeepsTheLoadout) {
    ::stageId = 9998; // the garage's score task touches no record
    auto* select = CreateTask<StageSelect>(0.1f);
    select->state = StageSelect::kStateGarage;
    select->itemPoints = 0;
    Player* ship = Run(nullptr, 20000);
    ship->kind = PlayerKind::Garage;
    CreateTask<Shield>(0.9f, 3000, 0);
    CreateTask<LifeBar>(0.9f, 11, 0);
    CreateTask<option>(0.671f, 0, option::kPod, 0.0f, 0.0f);
    // The lock-on starts at 70; after one MISSILE development the stage select records 80.
    Lock()->counter2 = 70;
    SelectWeapon* board = OpenBoard(SelectWeapon::kGarage);
    Press(board, 10); // MISSILE, 500
    Press(board, 17);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Shield), 0) << "at once";
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::LifeBar), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Player), 1) << "the rest waits for the fade";
    // 200 updates are more than the 64 the fade takes.
    for (int i = 0; i < 200 && CountTasksOfGroup(TaskGroup::SelectWeapon) > 0; ++i) {
        board->Update();
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::SelectWeapon), 0);
    // After the fade the stage select is back on its map and the run's tasks are gone except the
    // ship control, now inactive, and a compaction is requested.
    EXPECT_EQ(select->state, StageSelect::kStateMap);
    EXPECT_EQ(select->missiles, 80) << "the lock-on's maximum after the development";
    for (int32_t group :
         {TaskGroup::KeyGet, TaskGroup::Player, TaskGroup::LockOn, TaskGroup::Score, TaskGroup::Option}) {
        EXPECT_EQ(CountTasksOfGroup(group), 0) << group;
    }
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::ControlPlayer), 1);
    EXPECT_EQ(Controller()->mode, ControlPlayer::kModeInactive);
    EXPECT_EQ(compactionRequest, 1);
    EXPECT_EQ(select->loadout[10], 1) << "the ship handed its loadout back";
    // 19500 is the 20000 points less the 500 MISSILE development.
    EXPECT_EQ(select->itemPoints, 19500) << "and the score its points";
}

TEST_F(SelectWeaponTest, ADestroyedShipFadesTheBoardOutFromAnyState) {
    Player* ship = Run();
    auto* board = CreateTask<SelectWeapon>(0.951f, SelectWeapon::kRespawn);
    // One update opens a respawn board; the ship is then destroyed while the board is open.
    board->Update();
    ship->state = PlayerState::Destroyed;
    board->Update();
    // Each fading update lowers the board's and the entries' alpha by 2, and the task is gone 128
    // updates after the fade starts.
    EXPECT_EQ(board->alpha, 253);
    EXPECT_EQ(board->entryAlpha[4], 253);
    int frames = 1;
    while (CountTasksOfGroup(TaskGroup::SelectWeapon) > 0 && frames < 500) {
        board->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 128);
}

TEST_F(SelectWeaponTest, DigestCoversEveryField) {
    Run();
    // The check covers a hangar board built with a ship present, so the laid-out entry fields are
    // filled.
    ExpectDigestCoversFields(*CreateTask<SelectWeapon>(0.951f, SelectWeapon::kHangar));
}

} // namespace

} // namespace SelectWeaponTest_file
