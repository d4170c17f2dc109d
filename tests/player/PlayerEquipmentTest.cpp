// Equipment codes put into effect, the grade ladder and the strip after a loss.
#include <algorithm>
#include <functional>
#include <iterator>

#include "ShipFixture.h"

namespace shiptest {
namespace PlayerEquipmentTest_file {
namespace {

class PlayerEquipmentTest : public ShipTest {};

// One row of the code table: mode and code for ApplyEquipment, the loadout word before and after,
// the expected return, and an optional check on the ship, lock-on and controller. In the words, -1
// stands for the top level, and 99 is a word the reset leaves alone.
struct EquipCase {
    const char* name;
    int32_t mode, code;
    int32_t before; // the code's word before the call (where it matters)
    int32_t after;  // the code's word after
    // ApplyEquipment's return: 0 when refused, 1 otherwise in these rows.
    int32_t result;
    // Null when only the word and the return matter.
    std::function<void(Player*, LockOn*, ControlPlayer*)> check;
};

TEST_F(PlayerEquipmentTest, EachCodeAndModeTakesEffect) {
    const std::vector<EquipCase> cases = {
        {"wide shot", 0, 0, 0, 1, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             EXPECT_EQ(p->mainWeapon, 0);
             EXPECT_EQ(p->fireInterval, 80u);
             EXPECT_EQ(c->weaponIcon, 1);
         }},
        {"laser", 0, 1, 0, 1, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             EXPECT_EQ(p->fireInterval, 1u);
             EXPECT_EQ(c->weaponIcon, 2);
         }},
        {"tail shot", 0, 2, -1, 1, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             EXPECT_EQ(p->fireInterval, 85u);
             EXPECT_EQ(c->weaponIcon, 4);
         }},
        {"5way shot", 0, 3, 0, 1, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             EXPECT_EQ(p->fireInterval, 80u);
             EXPECT_EQ(c->weaponIcon, 5);
         }},
        {"naparm shot", 0, 4, 0, 1, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             EXPECT_EQ(p->fireInterval, 500u);
             EXPECT_EQ(c->weaponIcon, 18);
         }},
        {"smart gun replaces the default gun", 0, 5, 0, -1, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             EXPECT_EQ(p->mainWeapon, 5);
             EXPECT_EQ(p->fireInterval, 80u);
             EXPECT_EQ(c->weaponIcon, 0);
         }},
        {"default gun", 1, 77, 0, 0, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             // Mode 1 with code 77 equips the default gun at interval 65 and icon 10, the same
             // values the strip after a loss restores.
             EXPECT_EQ(p->mainWeapon, 77);
             EXPECT_EQ(p->fireInterval, 65u);
             EXPECT_EQ(c->weaponIcon, 10);
         }},
        {"option at five pods refuses", 0, 6, -1, -1, 0,
         [](Player*, LockOn*, ControlPlayer*) { EXPECT_EQ(Pods(), 0); }},
        {"option reset keeps a lock", 4, 6, 99, 99, 1, nullptr},
        {"option reset", 4, 6, 3, 0, 1, nullptr},
        {"option pod lost at five", -1, 6, -1, 4, 1, nullptr},
        {"option pod lost", -1, 6, 2, 1, 1, nullptr},
        {"carrier up to the top", 0, 7, 4, -1, 1,
         [](Player*, LockOn*, ControlPlayer* c) { EXPECT_EQ(c->carrierLevel, 5); }},
        {"carrier down from the top", 1, 7, -1, 4, 1,
         [](Player*, LockOn*, ControlPlayer* c) { EXPECT_EQ(c->carrierLevel, 4); }},
        {"carrier down at 0 stays 0", 1, 7, 0, 0, 1, nullptr},
        {"carrier other mode", 4, 7, 3, 0, 1, nullptr},
        {"full range on", 0, 8, 0, -1, 1,
         [](Player*, LockOn* l, ControlPlayer*) {
             // Full range stores -1 and sets the cursor's targetScale to 12. Switching it off
             // stores -2 and restores scale 0.4 and a cursor distance of 300.
             EXPECT_EQ(l->fullRange, 1);
             EXPECT_FLOAT_EQ(l->targetScale, 12.0f);
         }},
        {"full range switched off", 1, 8, -1, -2, 1,
         [](Player*, LockOn* l, ControlPlayer*) {
             EXPECT_EQ(l->fullRange, -1);
             EXPECT_FLOAT_EQ(l->scaleX, 0.4f);
             EXPECT_FLOAT_EQ(l->cursorDistance, 300.0f);
         }},
        {"full range reset", 4, 8, -1, 0, 1, nullptr},
        {"eternal on", 0, 9, 0, -1, 1, nullptr},
        {"eternal reset", 4, 9, -1, 0, 1, nullptr},
        {"eternal other mode", 1, 9, -1, -1, 1, nullptr},
        {"missile up", 0, 10, 2, 3, 1,
         [](Player*, LockOn* l, ControlPlayer*) {
             EXPECT_EQ(l->counter, 60);
             EXPECT_EQ(l->counter2, 60);
         }},
        {"missile to the top", 0, 10, 8, -1, 1, nullptr},
        {"missile reset", 4, 10, 5, 0, 1,
         [](Player*, LockOn* l, ControlPlayer*) {
             // The missile reset sets both counters to 50.
             EXPECT_EQ(l->counter, 50);
             EXPECT_EQ(l->counter2, 50);
         }},
        {"wide range to the top", 0, 11, 2, -1, 1,
         [](Player*, LockOn* l, ControlPlayer* c) {
             // Wide range at the top stores -1 with a hit half-width of 16 and shows level 3. The
             // reset puts the half-width back to 4.
             EXPECT_FLOAT_EQ(l->hitHalfW, 16.0f);
             EXPECT_EQ(c->wideRangeLevel, 3);
         }},
        {"wide range reset", 4, 11, 2, 0, 1,
         [](Player*, LockOn* l, ControlPlayer*) { EXPECT_FLOAT_EQ(l->hitHalfW, 4.0f); }},
        {"auto get at the top refuses", 0, 12, -1, -1, 0,
         [](Player* p, LockOn*, ControlPlayer*) {
             // A refused buy at the top leaves the largest radius, 464, switched on.
             EXPECT_FLOAT_EQ(p->autoGetRadius, 464.0f);
             EXPECT_EQ(p->autoGetActive, 1);
         }},
        {"auto get up", 0, 12, 2, 3, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             // Auto get level 3 gives radius 208. The reset gives 16 and switches it off.
             EXPECT_FLOAT_EQ(p->autoGetRadius, 208.0f);
             EXPECT_EQ(c->itemCatcherLevel, 3);
         }},
        {"auto get reset", 4, 12, 3, 0, 1,
         [](Player* p, LockOn*, ControlPlayer*) {
             EXPECT_FLOAT_EQ(p->autoGetRadius, 16.0f);
             EXPECT_EQ(p->autoGetActive, -1);
         }},
        {"mobility to the top", 0, 13, 3, -1, 1,
         [](Player*, LockOn*, ControlPlayer* c) {
             // The KeyGet task's serial follows the mobility level: 4 at the top, 0 after the
             // reset.
             EXPECT_EQ(FindTaskByGroup(TaskGroup::KeyGet, 0)->serial, 4);
             EXPECT_EQ(c->mobilityLevel, 4);
         }},
        {"mobility reset", 4, 13, 3, 0, 1,
         [](Player*, LockOn*, ControlPlayer*) {
             EXPECT_EQ(FindTaskByGroup(TaskGroup::KeyGet, 0)->serial, 0);
         }},
        {"technical up", 0, 14, 1, 2, 1,
         [](Player*, LockOn* l, ControlPlayer* c) {
             // Technical level 2 gives a reload period of 8. At the top the period is 2 while the
             // word stays -1 and the controller shows 5. The reset gives 12 and restarts the
             // countdown at 12.
             EXPECT_EQ(l->reloadPeriod, 8);
             EXPECT_EQ(c->technicalLevel, 2);
         }},
        {"technical at the top keeps its level but shows 5", 0, 14, -1, -1, 1,
         [](Player*, LockOn* l, ControlPlayer* c) {
             EXPECT_EQ(l->reloadPeriod, 2);
             EXPECT_EQ(c->technicalLevel, 5);
         }},
        {"technical reset", 4, 14, 3, 0, 1,
         [](Player*, LockOn* l, ControlPlayer*) {
             EXPECT_EQ(l->reloadPeriod, 12);
             EXPECT_EQ(l->reloadCountdown, 12);
         }},
        {"shield up adds to the shield, no refill", 0, 15, 1, 2, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             // Shield up from level 2 adds 64 to both the shield and its maximum (100 to 164, 128
             // to 192) rather than filling it, and raises the rate from 2 to 3.
             EXPECT_FLOAT_EQ(p->shield, 164.0f);
             EXPECT_FLOAT_EQ(p->shieldMax, 192.0f);
             EXPECT_EQ(p->shieldRate, 3);
             EXPECT_EQ(c->shieldUpLevel, 2);
         }},
        {"shield up reset", 4, 15, 2, 0, 1,
         [](Player* p, LockOn*, ControlPlayer*) {
             EXPECT_FLOAT_EQ(p->shield, 64.0f);
             EXPECT_EQ(p->shieldRate, 1);
         }},
        {"bomb up to the top", 0, 16, 2, -1, 1,
         [](Player* p, LockOn*, ControlPlayer* c) {
             // Bomb up adds 64 to hp and maxHp, raises bombLevel from 2 to 3, and shows 4 with its
             // word at the top.
             EXPECT_FLOAT_EQ(p->hp, 164.0f);
             EXPECT_FLOAT_EQ(p->maxHp, 192.0f);
             EXPECT_EQ(p->bombLevel, 3);
             EXPECT_EQ(c->bombUpLevel, 4);
         }},
        {"unknown code", 0, 19, 5, 5, 1, nullptr},
    };
    // Each case empties the task list and compacts the arena before rebuilding the partners and
    // the ship, so nothing carries over from the previous case.
    for (const EquipCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (taskListHead != nullptr) {
            DeleteTask(taskListHead);
        }
        CompactTaskArena();
        Partners();
        Player* p = Ship();
        // Known middle values for the shield and bomb gauges let the up cases show the 64 added to
        // both value and maximum.
        p->shield = 100.0f;
        p->shieldMax = 128.0f;
        p->shieldRate = 2;
        p->hp = 100.0f;
        p->maxHp = 128.0f;
        p->bombLevel = 2;
        // A code past the loadout (the default gun, 77) has no word of its own.
        const bool hasWord = c.code >= 0 && c.code < Player::kLoadoutWords;
        if (hasWord) {
            p->loadout[c.code] = c.before;
        }
        EXPECT_EQ(p->ApplyEquipment(c.mode, c.code), c.result);
        if (hasWord) {
            EXPECT_EQ(p->loadout[c.code], c.after);
        }
        if (c.check) {
            c.check(p, Lock(), Controller());
        }
    }
}

// Word 6 is set to 3 after the ship is made, so the pods come only from these buys. The first gets
// index 3 and stores 4, the second gets index 4 and stores -1 for five, and a third is refused
// with the count unchanged.
TEST_F(PlayerEquipmentTest, OptionBuysAPodWithTheNextIndexAndAFifthIsStoredAsTheTop) {
    Partners();
    Player* p = Ship();
    p->loadout[6] = 3;
    ASSERT_EQ(p->ApplyEquipment(0, 6), 1);
    EXPECT_EQ(p->loadout[6], 4);
    ASSERT_EQ(Pods(), 1);
    EXPECT_EQ(static_cast<option*>(FindTaskByGroup(TaskGroup::Option, 0))->podIndex, 3);
    ASSERT_EQ(p->ApplyEquipment(0, 6), 1);
    EXPECT_EQ(p->loadout[6], -1);
    ASSERT_EQ(Pods(), 2);
    EXPECT_EQ(static_cast<option*>(FindTaskByGroup(TaskGroup::Option, 1))->podIndex, 4);
    EXPECT_EQ(p->ApplyEquipment(0, 6), 0);
    EXPECT_EQ(Pods(), 2);
}

TEST_F(PlayerEquipmentTest, AMissingPartnerTaskSkipsEverything) {
    // A KeyGet and a LockOn exist but no controller, so these calls return 0 and change nothing:
    // word 0 stays 0, the default gun 77 stays, and shieldMax stays 64.
    const int32_t empty[20] = {};
    CreateTask<KeyGet>(KeyGet::kPriority, empty, KeyGet::kModeRecord, 3, 50, 0);
    CreateTask<LockOn>(0.79f, 0, 50, 0, 512.0f, 556.0f, 0, 0);
    Player* p = Ship(); // no controller
    EXPECT_EQ(p->ApplyEquipment(0, 0), 0);
    EXPECT_EQ(p->loadout[0], 0);
    EXPECT_EQ(p->mainWeapon, 77);
    EXPECT_EQ(p->ApplyEquipment(0, 15), 0);
    EXPECT_FLOAT_EQ(p->shieldMax, 64.0f);
}

TEST_F(PlayerEquipmentTest, TheLadderGivesTheHighestLevelTheGradeTotalReaches) {
    struct Case {
        int32_t code, total, level;
    };
    // Rows are code, grade total, level. For missile code 10 the level is 1 at 1, 2 at 4 and 8 at
    // 31, and stops at 9 from 32. Codes 14 and 6 give 0 even at 40.
    const Case cases[] = {
        {10, 0, 0},  {10, 1, 1}, {10, 3, 1},  {10, 4, 2},  {10, 31, 8}, {10, 32, 9}, {10, 40, 9},
        {11, 8, 0},  {11, 9, 1}, {11, 19, 2}, {11, 29, 3}, {12, 2, 1},  {12, 22, 4}, {12, 23, 5},
        {12, 34, 7}, {13, 3, 1}, {13, 15, 2}, {13, 30, 3}, {13, 31, 4}, {15, 4, 0},  {15, 5, 1},
        {15, 27, 3}, {16, 7, 1}, {16, 20, 1}, {16, 21, 2}, {16, 33, 3}, {14, 40, 0}, {6, 40, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Player::LadderLevel(c.code, c.total), c.level) << c.code << " at " << c.total;
    }
}

TEST_F(PlayerEquipmentTest, RaiseUsesTheDifficultysTotalAndNeverLowersALevel) {
    Partners();
    Player* p = Ship();
    struct Case {
        // Mode 87 reads the current difficulty's grade total (2 reads normal, 29 easy, 28 hard in
        // these rows). Missiles come out at 50 plus 10 per level, 140 at the top level 9. The word
        // never drops: a stored 6 stays 6 when the ladder gives 2, giving 110.
        int32_t difficultyCode, easy, normal, hard, before, afterWord, missiles;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 0, 0, 50},    // nothing earned: 50 missiles
        {2, 0, 40, 0, 0, -1, 140}, // the top level, stored as -1
        {29, 12, 0, 0, 0, 4, 90},  // EASY's total
        {28, 0, 40, 8, 0, 3, 80},  // HARD's total
        {2, 0, 4, 0, 6, 6, 110},   // the ladder gives 2, the word keeps 6
        {2, 0, 0, 0, -1, -1, 140}, // -1 counts as the top
    };
    for (const Case& c : cases) {
        difficulty = c.difficultyCode;
        gradeTotalEasy = c.easy;
        gradeTotalNormal = c.normal;
        gradeTotalHard = c.hard;
        p->loadout[10] = c.before;
        EXPECT_EQ(p->ApplyEquipment(87, 10), 1);
        EXPECT_EQ(p->loadout[10], c.afterWord);
        EXPECT_EQ(Lock()->counter, c.missiles);
        EXPECT_EQ(Lock()->counter2, c.missiles);
    }
}

TEST_F(PlayerEquipmentTest, RaiseOfWideRangeLeavesAFullRangeCursorAlone) {
    Partners();
    Player* p = Ship();
    // A normal total of 19 puts wide range at level 2. With full range switched on first, the
    // raise writes the word but leaves the cursor's half-width and the lock-on's level as they
    // were.
    gradeTotalNormal = 19;
    p->ApplyEquipment(0, 8);
    p->ApplyEquipment(87, 11);
    EXPECT_EQ(p->loadout[11], 2);
    EXPECT_FLOAT_EQ(Lock()->hitHalfW, 12.0f);
    EXPECT_EQ(Lock()->wideRangeLevel, 0);
    p->ApplyEquipment(1, 8);
    EXPECT_FLOAT_EQ(Lock()->hitHalfW, 4.0f); // the stored lock-on level is still 0
}

TEST_F(PlayerEquipmentTest, AutoGetResetThenRaiseSwitchesItOnAtTheSmallestRadius) {
    Partners();
    Player* p = Ship();
    // The reset stores 0 and switches auto get off; a raise from there turns it back on at radius
    // 16.
    p->ApplyEquipment(4, 12);
    EXPECT_EQ(p->autoGetActive, -1);
    p->ApplyEquipment(87, 12);
    EXPECT_EQ(p->autoGetActive, 1);
    EXPECT_FLOAT_EQ(p->autoGetRadius, 16.0f);
}

TEST_F(PlayerEquipmentTest, ResetOnLossDoesNothingUnlessTheShipIsDestroyed) {
    Partners();
    // A flying ship keeps every word and its weapon through this call.
    int32_t loadout[20] = {1, -1, 0, 0, 0, -1, 3, 2, -1, -1, 5, 2, 3, 2, 3, 2, 2};
    Player* p = Ship(loadout);
    p->state = PlayerState::Flying;
    int32_t before[20];
    std::copy(std::begin(p->loadout), std::end(p->loadout), before);
    const int32_t weapon = p->mainWeapon;
    p->ResetEquipmentOnLoss();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(p->loadout[i], before[i]) << i;
    }
    EXPECT_EQ(p->mainWeapon, weapon);
}

TEST_F(PlayerEquipmentTest, ResetOnLossStripsTheShipInItsOrder) {
    Partners();
    gradeTotalNormal = 9; // ladder: missile 3, wide range 1, auto get 2, mobility 1, shield 1, bomb 1
    int32_t loadout[20] = {1, -1, 0, 0, 0, -1, 3, 2, 0, -1, 5, 2, 6, 3, 4, 2, 2};
    Player* p = Ship(loadout);
    ASSERT_EQ(p->mainWeapon, 0);
    // FULL RANGE is switched on before the loss, so the strip has to turn it off before wide range
    // is raised again.
    p->ApplyEquipment(0, 8); // FULL RANGE on before the loss
    p->energy = 12.0f;
    p->state = PlayerState::Destroyed;
    // A countdown of 11 shows the technical reload being applied again, ending at 3 with period 4.
    Lock()->reloadCountdown = 11;
    p->ResetEquipmentOnLoss();

    EXPECT_EQ(p->loadout[0], 0);  // the equipped weapon is lost
    EXPECT_EQ(p->loadout[1], -1); // an owned one stays
    EXPECT_EQ(p->loadout[5], 0);
    EXPECT_EQ(p->mainWeapon, 77);
    EXPECT_EQ(p->fireInterval, 65u);
    EXPECT_EQ(Controller()->weaponIcon, 10);
    // The energy gauge is refilled to 256, and the full range and eternal words are cleared.
    EXPECT_FLOAT_EQ(p->energy, 256.0f);
    EXPECT_EQ(p->loadout[8], 0);
    EXPECT_EQ(p->loadout[9], 0);
    // Full range went first, so wide range's raise reached the cursor.
    EXPECT_EQ(Lock()->fullRange, -1);
    EXPECT_FLOAT_EQ(Lock()->hitHalfW, 8.0f);
    EXPECT_EQ(p->loadout[11], 1);
    EXPECT_EQ(p->loadout[12], 2);
    EXPECT_EQ(p->loadout[13], 1);
    EXPECT_EQ(p->loadout[15], 1);
    EXPECT_EQ(p->loadout[16], 1);
    // Missile level 3 from the ladder gives 50 + 10 × 3 = 80 missiles. The option word drops to 0,
    // while words 7 and 14 keep their levels.
    EXPECT_EQ(p->loadout[10], 3);
    EXPECT_EQ(Lock()->counter, 80);
    EXPECT_EQ(p->loadout[6], 0);
    EXPECT_EQ(p->loadout[7], 2);  // kept
    EXPECT_EQ(p->loadout[14], 4); // kept, and its reload applied again
    EXPECT_EQ(Lock()->reloadPeriod, 4);
    EXPECT_EQ(Lock()->reloadCountdown, 3); // 11 - 2 x 4
    // Ladder level 1 for shield and bomb brings both maxima back to 128.
    EXPECT_FLOAT_EQ(p->shieldMax, 128.0f);
    EXPECT_FLOAT_EQ(p->maxHp, 128.0f);
}

TEST_F(PlayerEquipmentTest, ResetOnLossKeepsLockedWords) {
    Partners();
    // Words 0 to 9 are set to 99 and the rest are 0; every 99 must survive the strip.
    int32_t loadout[20] = {99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    Player* p = Ship(loadout);
    p->state = PlayerState::Destroyed;
    p->ResetEquipmentOnLoss();
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(p->loadout[i], 99) << i;
    }
}

} // namespace
} // namespace PlayerEquipmentTest_file
} // namespace shiptest

