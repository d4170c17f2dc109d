// The lock-on: cursor, missile locks and bomb locks, the missile stock and the carrier call.
#include <algorithm>
#include <cmath>

#include "ShipFixture.h"
#include "core/Random.h"
#include "harness/DigestCoverage.h"

namespace shiptest {
namespace LockOnTest_file {
namespace {

// Drives the lock-on task of the fixture's ship one Update at a time and reads back what it did:
// the lock state, the missile stock in counter, the lock tests and markers recorded by the
// partners object, and any carrier options it called. SetUp puts the ship in flight, sets both
// stock words to 12 and creates pool tasks in the EnemyShot2 and EnemyL groups that the cases rely
// on or remove. Each case then sets loadout words, the partners' answers and the held keys, so the
// lock-on's choices can be traced frame by frame.
class LockOnTest : public ShipTest {
  protected:
    void SetUp() override {
        ShipTest::SetUp();
        Partners(12);
        ship = Ship();
        ship->state = PlayerState::Flying;
        Lock()->counter = Lock()->counter2 = 12; // the ship's grade raise made it 50
        // The EnemyShot2 pool is what a boss lock needs; ABossLockWithoutTheBulletPoolMakesNoLock
        // deletes it to show the lock then fails.
        CreateTask<PoolStandIn>(0.799f, TaskGroup::EnemyShot2);
        CreateTask<PoolStandIn>(0.5f, TaskGroup::EnemyL);
    }
    // Walks the Option group from index 0 until FindTaskByGroup returns null, counting only
    // carrier-kind options.
    static int Carriers() {
        int n = 0;
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Option, i); ++i) {
            n += t->kind == option::kCarrier ? 1 : 0;
        }
        return n;
    }
    Player* ship = nullptr;
};

TEST_F(LockOnTest, ConstructionFromTheLoadoutWords) {
    // The value 2 comes back as reload period, countdown and wide-range level; the 12 for hit
    // half-width and target scale matches what SetWideRange(2) gives below.
    LockOn* l = CreateTask<LockOn>(0.79f, -1, 80, 0, 512.0f, 556.0f, 2, -1);
    EXPECT_EQ(l->counter, 80);
    EXPECT_EQ(l->counter2, 80);
    EXPECT_EQ(l->reloadPeriod, 2);
    EXPECT_EQ(l->reloadCountdown, 2);
    EXPECT_EQ(l->wideRangeLevel, 2);
    EXPECT_EQ(l->fullRange, 1);
    EXPECT_FLOAT_EQ(l->hitHalfW, 12.0f);
    EXPECT_FLOAT_EQ(l->targetScale, 12.0f);
    EXPECT_EQ(l->launchSide, 37);
    // Fails if any field of the lock-on is left out of its digest, so a new field must be added
    // there too.
    ExpectDigestCoversFields(*l);
}

TEST_F(LockOnTest, TwelveMissilesMakeTwelveLocksOneEverySixFramesThenCallTheCarrier) {
    // Loadout word 7 is spent by the carrier call: it reads 1 afterwards.
    ship->loadout[7] = 2;
    // With 100 lockable targets the search never runs dry, so only the empty stock ends the loop.
    partners.lockable = 100;
    LockOn* l = Lock();
    keyBits = KeyBit::LockOnMode;
    // A fixed seed makes the frame count and the carrier's position repeat on every run.
    GameSrand(1);
    int frames = 0;
    // The 200-frame cap ends the loop even if the stock never empties; the expected count is far
    // below it.
    while (l->counter > 0 && frames < 200) {
        l->Update();
        ++frames;
    }
    // 12 locks, the first on frame 1 and each of the other 11 six frames after the last: 1 + 66 =
    // 67 updates.
    EXPECT_EQ(frames, 1 + 11 * 6); // a lock, then a wait of hp / 32 = 4 frames past the lock frame
    const auto& tests = partners.lockTests;
    // Every search here is a missile search, mode 0; mode 1 is the bomb search seen once the stock
    // is empty.
    EXPECT_EQ(std::count_if(tests.begin(), tests.end(), [](const auto& t) { return t.mode == 0; }),
              static_cast<long>(tests.size()));
    // The launch side alternates, starting at 37.
    EXPECT_FLOAT_EQ(tests[0].value, 37.0f);
    EXPECT_FLOAT_EQ(tests[1].value, 39.0f);
    EXPECT_FLOAT_EQ(tests[2].value, 37.0f);
    // The box is the cursor, half-size 4: the first search still sees where the lock-on was made,
    // the later ones 300 px above the ship.
    EXPECT_FLOAT_EQ(tests[0].left, 512.0f - 4.0f);
    // Bottom is centre + 4, so screen y grows downward: the centre sits at anchor y − 300.
    EXPECT_FLOAT_EQ(tests[1].left, viewAnchorX - 4.0f);
    EXPECT_FLOAT_EQ(tests[1].bottom, viewAnchorY - 300.0f + 4.0f);
    // Out of missiles: the carrier is called at x = 41 mod 800 with the maximum as its stock.
    EXPECT_EQ(l->counter, 0);
    EXPECT_EQ(Carriers(), 1);
    // Taken as the carrier because the count above found exactly one carrier in the group.
    const auto* carrier = static_cast<option*>(FindTaskByGroup(TaskGroup::Option, 0));
    EXPECT_FLOAT_EQ(carrier->screenX, 41.0f);
    // The carrier gets 12, the cap held in counter2, not the 0 left in counter.
    EXPECT_EQ(carrier->counter, 12);
    EXPECT_EQ(ship->loadout[7], 1);
    EXPECT_EQ(l->carrierConnecting, 1);
    EXPECT_EQ(Played(47), 1);
    keyBits = 0;
    // With the stock at 0 the tint turns red: full red, no green.
    l->Update(); // the tint follows on the next frame
    EXPECT_EQ(l->tintR, 255);
    EXPECT_EQ(l->tintG, 0);
}

TEST_F(LockOnTest, NoSecondCarrierWhileOneIsOut) {
    ship->loadout[7] = 2;
    // A carrier already out blocks the call: the stock still runs out, but loadout word 7 stays at
    // 2.
    CreateTask<option>(0.671f, 5, option::kCarrier, 0.0f, 0.0f);
    partners.lockable = 1;
    Lock()->counter = 1;
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    EXPECT_EQ(Lock()->counter, 0);
    EXPECT_EQ(Carriers(), 1);
    EXPECT_EQ(ship->loadout[7], 2);
}

TEST_F(LockOnTest, WithoutACarrierFullRangeIsLost) {
    ship->ApplyEquipment(0, 8);
    // With loadout word 7 at 0 there is no carrier to call, so emptying the stock clears full
    // range to -1 and word 8 to 0 and plays sound 45.
    ship->loadout[7] = 0;
    partners.lockable = 1;
    Lock()->counter = 1;
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    EXPECT_EQ(Lock()->fullRange, -1);
    EXPECT_EQ(ship->loadout[8], 0);
    EXPECT_EQ(Played(45), 1);
    EXPECT_EQ(Carriers(), 0);
}

TEST_F(LockOnTest, TheMotherShipBlocksLocksOutsideFullRange) {
    CreateTask<PoolStandIn>(0.5f, TaskGroup::Mother);
    // Over the mother ship and without full range, ten held frames ask for no search box at all
    // and spend no missile.
    partners.overMother = true;
    partners.lockable = 5;
    keyBits = KeyBit::LockOnMode;
    for (int i = 0; i < 10; ++i) {
        Lock()->Update();
    }
    EXPECT_EQ(Lock()->counter, 12);
    EXPECT_TRUE(partners.lockTests.empty());
}

TEST_F(LockOnTest, BossAndObjectLocksPlaceMarkersAtTheirSerial) {
    auto* boss = CreateTask<PoolStandIn>(0.5f, TaskGroup::Boss);
    boss->serial = 777;
    boss->maxHp = 100.0f;
    // The box the partners report for the boss returns as the marker's scale.
    partners.bossBox = 3;
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    ASSERT_EQ(partners.markers.size(), 1u);
    const auto& m = partners.markers[0];
    // The marker carries the boss's serial in timer, the box in scale and 37 in angle, the launch
    // side the missile searches start on.
    EXPECT_EQ(m.type, 16);
    EXPECT_FLOAT_EQ(m.x, 9999.0f);
    EXPECT_FLOAT_EQ(m.angle, 37.0f);
    EXPECT_FLOAT_EQ(m.speed, 50.0f);
    EXPECT_EQ(m.timer, 777);
    EXPECT_FLOAT_EQ(m.scale, 3.0f);
    // A boss lock spends one missile like any other lock.
    EXPECT_EQ(Lock()->counter, 11);
    EXPECT_EQ(Lock()->state, LockOn::kLocked);
    // An immune boss is passed over.
    boss->maxHp = 99999.0f;
    // The state is forced back to searching so the lock wait left by the first lock cannot be what
    // stops the second marker.
    Lock()->state = LockOn::kSearching;
    Lock()->Update();
    EXPECT_EQ(partners.markers.size(), 1u);
}

TEST_F(LockOnTest, ABossLockWithoutTheBulletPoolMakesNoLock) {
    // Without the EnemyShot2 pool the boss lock spends nothing and the lock-on keeps searching.
    DeleteTask(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
    auto* boss = CreateTask<PoolStandIn>(0.5f, TaskGroup::Boss);
    boss->maxHp = 100.0f;
    partners.bossBox = 0;
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    EXPECT_EQ(Lock()->counter, 12);
    EXPECT_EQ(Lock()->state, LockOn::kSearching);
}

TEST_F(LockOnTest, WithNoMissileTheKeyPlacesBombMarkersForFree) {
    Lock()->counter = 0;
    Lock()->Update(); // the cursor takes its place without missiles
    partners.lockable = 1;
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    ASSERT_EQ(partners.lockTests.size(), 1u);
    EXPECT_EQ(partners.lockTests[0].mode, 1);
    EXPECT_FLOAT_EQ(partners.lockTests[0].value, 240.0f); // the cursor distance without missiles
    EXPECT_EQ(Lock()->state, LockOn::kLocked);
    // Bomb markers cost nothing: the stock stays at 0.
    EXPECT_EQ(Lock()->counter, 0);
    // The bomb wait is 32 frames.
    for (int i = 0; i < 32; ++i) {
        Lock()->Update();
    }
    EXPECT_EQ(Lock()->state, LockOn::kLocked);
    // Locked through 32 updates after the lock frame and searching on the 33rd.
    Lock()->Update();
    EXPECT_EQ(Lock()->state, LockOn::kSearching);
}

TEST_F(LockOnTest, ABombMarkerOnALargeObjectReadsOnlyTheBoxesItHas) {
    Lock()->counter = 0;
    Lock()->Update(); // the cursor takes its place without missiles
    auto* obj = CreateTask<PoolStandIn>(0.5f, TaskGroup::EnemyM);
    // Kind 200 is what this test uses to make the EnemyM object a large one with its own boxes.
    obj->kind = 200;
    obj->serial = 4321;
    obj->hitHalfW = obj->hitHalfH = 8.0f;
    partners.boxCount = 70; // more than the 50 an object can hold
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    // Boxes are read by index 0 to 49 and no further although 70 are reported; none lies under the
    // cursor, so no marker is placed.
    ASSERT_EQ(partners.boxesRead.size(), 50u);
    EXPECT_EQ(partners.boxesRead.back(), 49);
    EXPECT_TRUE(partners.markers.empty());
    // A box under the cursor in the second half: the side word and a marker at the serial.
    partners.boxesRead.clear();
    partners.boxCount = 10;
    // Box 7 is put exactly at the cursor, so it is the box hit and its index returns as the
    // marker's scale.
    partners.hitBox = 7;
    partners.hitBoxX = Lock()->screenX;
    partners.hitBoxY = Lock()->screenY;
    Lock()->Update();
    ASSERT_EQ(partners.markers.size(), 1u);
    EXPECT_EQ(partners.markers[0].type, 23);
    EXPECT_EQ(partners.markers[0].timer, 4321);
    EXPECT_FLOAT_EQ(partners.markers[0].scale, 7.0f);
    EXPECT_FLOAT_EQ(partners.markers[0].speed, 240.0f);
    // The marker lies 240 px from the camera at angle 1.57075, the cursor distance without
    // missiles.
    EXPECT_FLOAT_EQ(partners.markers[0].x, cameraX - 240.0f * std::cos(1.57075f));
    EXPECT_FLOAT_EQ(partners.markers[0].y, cameraY - 240.0f * std::sin(1.57075f));
    EXPECT_EQ(partners.modeWord, 502);
    EXPECT_EQ(Lock()->state, LockOn::kLocked);
}

TEST_F(LockOnTest, ReleasingTheKeyKeepsTheLockAndTheWaitGoesOnWhenHeldAgain) {
    partners.lockable = 2;
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    ASSERT_EQ(Lock()->state, LockOn::kLocked);
    // lockWait counts down only while the key is held: two held frames leave it at 2, the 20
    // released ones keep it there, and three more held frames end the lock.
    Lock()->Update();
    Lock()->Update();
    keyBits = 0;
    for (int i = 0; i < 20; ++i) {
        Lock()->Update();
    }
    EXPECT_EQ(Lock()->state, LockOn::kLocked);
    EXPECT_EQ(Lock()->lockWait, 2);
    keyBits = KeyBit::LockOnMode;
    Lock()->Update();
    Lock()->Update();
    Lock()->Update();
    EXPECT_EQ(Lock()->state, LockOn::kSearching);
}

TEST_F(LockOnTest, TintFollowsTheStock) {
    LockOn* l = Lock();
    l->state = LockOn::kLocked;
    l->counter = 5;
    keyBits = 0;
    // With a stock of 5 the tint is green without blue; at 10 blue is full.
    l->Update();
    EXPECT_EQ(l->tintB, 0);
    EXPECT_EQ(l->tintG, 255);
    l->counter = 10;
    l->Update();
    EXPECT_EQ(l->tintB, 255);
}

TEST_F(LockOnTest, WideRangeTwoGrowsWhileHeldAndShrinksWhenReleased) {
    LockOn* l = Lock();
    // SetWideRange(2) leaves the hit half-width at 12; scaleX then climbs to about 0.6 in 60 held
    // frames, ending at or above it, and falls to about 0.3 in 60 released ones, ending at or
    // below it.
    l->SetWideRange(2);
    EXPECT_FLOAT_EQ(l->hitHalfW, 12.0f);
    keyBits = KeyBit::LockOnMode;
    for (int i = 0; i < 60; ++i) {
        l->Update();
    }
    EXPECT_NEAR(l->scaleX, 0.6f, 0.013f);
    EXPECT_GE(l->scaleX, 0.6f);
    keyBits = 0;
    for (int i = 0; i < 60; ++i) {
        l->Update();
    }
    EXPECT_NEAR(l->scaleX, 0.3f, 0.013f);
    EXPECT_LE(l->scaleX, 0.3f);
}

TEST_F(LockOnTest, AddMissilesCodes) {
    LockOn* l = Lock();
    struct Case {
        const char* name;
        int32_t stock, countdown, amount;
        int32_t result, stockAfter, countdownAfter;
    };
    // Return codes traced from the table: 0 when already full; 1 for a refill to the top (9999), a
    // plain amount reaching the top, or a timed add (7777) that only counts its countdown down; 5
    // when a missile goes in below the top, the countdown being reset to the period for 7777 and
    // to 4 for 8888; 2 when a timed add fills the stock.
    const Case cases[] = {
        {"full", 12, 5, 1, 0, 12, 5},
        {"refill", 3, 5, 9999, 1, 12, 5},
        {"timed, counting", 3, 5, 7777, 1, 3, 4},
        {"timed, one in", 3, 0, 7777, 5, 4, 12},
        {"timed, filled", 11, 0, 7777, 2, 12, 12},
        {"fast", 3, 0, 8888, 5, 4, 4},
        {"amount exactly to the top", 2, 5, 10, 1, 12, 5},
        {"amount past the top", 5, 5, 10, 1, 12, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l->counter = c.stock;
        l->reloadCountdown = c.countdown;
        // The period of 12 is what a timed add writes back to the countdown when it lets a missile
        // in.
        l->reloadPeriod = 12;
        EXPECT_EQ(l->AddMissiles(c.amount), c.result);
        EXPECT_EQ(l->counter, c.stockAfter);
        EXPECT_EQ(l->reloadCountdown, c.countdownAfter);
    }
    // Only passing the top shows the text.
    const auto t = Texts();
    // Of all the cases only the one going past the top shows the text, so it appears exactly once.
    EXPECT_EQ(std::count(t.begin(), t.end(), std::string("MISSILE         OK")), 1);
}

TEST_F(LockOnTest, NothingWhileDockedAndHiddenWhileTheShipIsDestroyed) {
    partners.lockable = 3;
    keyBits = KeyBit::LockOnMode;
    // Dock state 80 stops the search altogether.
    playerDockState = 80;
    Lock()->Update();
    EXPECT_TRUE(partners.lockTests.empty());
    playerDockState = 2;
    // A destroyed ship hides the cursor at alpha 0 and makes no search; flying again brings alpha
    // back to 255.
    ship->state = PlayerState::Destroyed;
    Lock()->Update();
    EXPECT_EQ(Lock()->alpha, 0);
    EXPECT_TRUE(partners.lockTests.empty());
    ship->state = PlayerState::Flying;
    Lock()->Update();
    EXPECT_EQ(Lock()->alpha, 255);
}

TEST_F(LockOnTest, TheCursorIsDrawnFromItsSheetExceptInTheDock) {
    texttest::DrawProbe probe;
    // A 512×512 sheet in slot 21 lets the source rectangle be read back in texels.
    probe.GiveSlot(21, 512, 512);
    Lock()->Update();
    // Dock states 80, 81 and 64 each draw nothing.
    for (int32_t dock : {80, 81, 64}) {
        playerDockState = dock;
        Lock()->Draw(probe.Sprite());
    }
    EXPECT_TRUE(probe.Log().empty());
    playerDockState = 2;
    Lock()->angle = 0.0f; // unturned, so the quad's width is the cell's
    Lock()->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 1u);
    EXPECT_EQ(probe.Log()[0].texture, textureSlots[21]);
    const auto src = texttest::DrawProbe::Source(probe.Log()[0], 512, 512);
    // The cursor's cell starts at row 256 and is 64 texels wide, drawn at 0.4 of that width, about
    // 25.6 px.
    EXPECT_EQ(src.top, 256);
    EXPECT_EQ(src.right - src.left, 64);
    EXPECT_NEAR(texttest::DrawProbe::Size(probe.Log()[0]).x, 64.0f * 0.4f, 0.5f);
}

TEST_F(LockOnTest, TheLockOnGoesWithTheShip) {
    // Once the ship is deleted, a single update removes the lock-on as well, so Lock() finds none.
    DeleteTask(ship);
    Lock()->Update();
    EXPECT_EQ(Lock(), nullptr);
}

} // namespace
} // namespace LockOnTest_file
} // namespace shiptest

