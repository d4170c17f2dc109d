// The ship in a run: hangar, resupply, launch, free flight, the roll, the shadow and the start
// positions.
#include <algorithm>
#include <cmath>

#include "ShipFixture.h"

namespace shiptest {
namespace PlayerFlightTest_file {
namespace {

class PlayerFlightTest : public ShipTest {
  protected:
    void SetUp() override {
        ShipTest::SetUp();
        Partners();
        CreateTask<PoolStandIn>(0.9f, TaskGroup::Shield);
        CreateTask<PoolStandIn>(0.799f, TaskGroup::EnemyShot2);
    }
    // These return the first task of their group. Tests write the KeyGet task's subState to step
    // the ship through docking: 64 while it aligns, and 8 once it is held.
    static TaskEx* Control() { return FindTaskByGroup(TaskGroup::KeyGet, 0); }
    static TaskEx* Gauge() { return FindTaskByGroup(TaskGroup::Shield, 0); }
    // One frame as the run has it: KeyGet reads and clears the ship's request first.
    int32_t Frame(Player* p) {
        // The ship's request is saved before it is overwritten with 2. The return value is
        // therefore what the ship asked for during the previous frame. After the launch run this
        // is 81.
        const int32_t asked = p->priorityRequest;
        p->priorityRequest = 2;
        p->Update();
        return asked;
    }
    // This searches a copy of Texts() for an exact match, spacing included. "MISSILE      OK" and
    // "MISSILE OK" are different texts.
    bool HasText(const std::string& text) {
        const auto t = Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

TEST_F(PlayerFlightTest, LaunchFlyDockResupplyAndLaunchAgain) {
    Player* p = Ship();
    // Stage start: into the hangar.
    Lock()->counter = 20;
    p->PrepareStart(4);
    // PrepareStart can write playerDockState itself (on stage 11 it leaves 2), so the hangar value
    // is set after it.
    playerDockState = 80;
    EXPECT_EQ(p->state, PlayerState::Docked);
    EXPECT_FLOAT_EQ(p->scale, 0.75f);
    EXPECT_EQ(p->shadowMode, 3);
    EXPECT_EQ(Lock()->counter, 50); // missiles back to the maximum
    EXPECT_EQ(Gauge()->state, 1);
    EXPECT_EQ(partners.cancelAll, 1);

    // Aligning with the dock.
    Control()->subState = 64;
    // This is a plain Update rather than Frame. priorityRequest keeps the 80 the ship asked for,
    // and the next check can read it.
    p->Update();
    EXPECT_EQ(p->state, PlayerState::Protected);
    EXPECT_EQ(p->priorityRequest, 80);
    EXPECT_EQ(p->resupplyBanners, 0);
    // Held in the hangar: full gauges, only the missile banner shows at the stage start.
    Control()->subState = 8;
    // With the gauges already full at the stage start, ten held frames produce exactly one banner,
    // for the missiles.
    for (int i = 0; i < 10; ++i) {
        Frame(p);
    }
    EXPECT_EQ(p->resupplyBanners, 1);
    EXPECT_EQ(p->missileBannerShown, 1);
    EXPECT_TRUE(HasText("MISSILE      OK"));
    EXPECT_FALSE(HasText("SHIELD       OK"));

    // The launch run, then out of the hull.
    playerDockState = 64;
    Frame(p);
    playerDockState = 81;
    int frames = 0;
    while (playerDockState == 81 && frames < 200) {
        Frame(p);
        ++frames;
    }
    EXPECT_EQ(frames, 73); // 0.75 to 1.0 by 0.0035, then one frame to finish
    EXPECT_EQ(p->state, PlayerState::Protected);
    EXPECT_EQ(p->protectTimer, 30);
    EXPECT_EQ(p->protectActive, 1);
    EXPECT_FLOAT_EQ(p->scale, 1.0f);
    EXPECT_EQ(playerDockState, 2);

    // Free flight: protection ends 91 frames later, then the launch state gives way to flight.
    cameraX += 50.0f;
    // 81 is what the ship asked for while launching. Frame returns it because it reads the request
    // before resetting it to 2.
    int32_t asked = Frame(p);
    EXPECT_EQ(asked, 81);
    EXPECT_FLOAT_EQ(p->trailX[0], cameraX);
    EXPECT_EQ(p->trailIndex, 1);
    // After these 90 frames protectActive is already -1, but the state still reads Launch until
    // one more frame passes.
    for (int i = 0; i < 90; ++i) {
        Frame(p);
    }
    EXPECT_EQ(p->state, PlayerState::Launch);
    EXPECT_EQ(p->protectActive, -1);
    Frame(p);
    EXPECT_EQ(p->state, PlayerState::Flying);
    EXPECT_EQ(p->alpha, 255);

    // Worn gauges, then the dock light is touched.
    p->hp = 10.0f;
    p->bombLevel = 0;
    p->maxHp = 64.0f;
    p->shield = 30.0f;
    p->energy = 100.0f;
    Lock()->counter = 45;
    playerDockState = 80;
    Control()->subState = 64;
    Frame(p);
    EXPECT_EQ(p->state, PlayerState::Protected);
    EXPECT_EQ(p->priorityRequest, 80);
    // 30 - 0.1 = 29.9. One aligning frame takes 0.1 off the shield before any refill starts.
    EXPECT_FLOAT_EQ(p->shield, 29.9f);
    Control()->subState = 8;
    EXPECT_EQ(Frame(p), 80); // read by the ship control on the next frame
    frames = 0;
    // This is bounded at 2000 frames, so a resupply that never reaches kResupplyComplete fails the
    // checks below instead of looping forever.
    while (p->resupplyBanners != Player::kResupplyComplete && frames < 2000) {
        Frame(p);
        ++frames;
    }
    EXPECT_EQ(p->resupplyBanners, Player::kResupplyComplete);
    EXPECT_FLOAT_EQ(p->hp, p->maxHp);
    EXPECT_EQ(p->bombLevel, 1);
    EXPECT_FLOAT_EQ(p->shield, p->shieldMax);
    EXPECT_FLOAT_EQ(p->energy, p->energyMax);
    EXPECT_EQ(Lock()->counter, 50);
    // All six banners must have shown by the time the resupply completes. The streamed text names
    // whichever one is missing.
    for (const char* text : {"POWER SLAVE  OK", "SHIELD       OK", "WEAPON       OK", "MISSILE      OK",
                             "ALL CLEAR", "LV1 COMPLETION"}) {
        EXPECT_TRUE(HasText(text)) << text;
    }

    // And out again.
    playerDockState = 64;
    Frame(p);
    playerDockState = 81;
    // This loop has no bound. It relies on the first launch run already having been shown to end.
    while (playerDockState == 81) {
        Frame(p);
    }
    EXPECT_EQ(p->state, PlayerState::Protected);
}

// From free flight, with the dock at 80 and the control held at 8, twenty frames complete the
// resupply. "ALL CLEAR" must appear exactly once, so it is not repeated on the frames after
// completion.
TEST_F(PlayerFlightTest, DockingFromFlightRefillsEveryGaugeAndAnnouncesIt) {
    Player* p = Ship();
    p->state = PlayerState::Flying;
    playerDockState = 80;
    Control()->subState = 8;
    for (int i = 0; i < 20; ++i) {
        Frame(p);
    }
    EXPECT_EQ(p->resupplyBanners, Player::kResupplyComplete);
    const auto t = Texts();
    EXPECT_EQ(std::count(t.begin(), t.end(), std::string("ALL CLEAR")), 1);
    // Sounds: four OK chimes.
    const auto s = Sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), 58), 4);
}

// The dock takes 0.1 of every gauge as the ship comes in, so that the resupply announces it; a ship
// that leaves again before the resupply charges its bomb gauge in flight up to the full mark.
TEST_F(PlayerFlightTest, ADockTouchedAndLeftBeforeTheResupplyLeavesTheGaugeFullNotOver) {
    Player* p = Ship();
    p->state = PlayerState::Flying;
    // 64 - 0.1 = 63.9 after the one aligning frame below.
    p->hp = p->maxHp = 64.0f;
    p->bombLevel = 1;
    playerDockState = 80;
    Control()->subState = 64; // aligning with the dock
    Frame(p);
    EXPECT_FLOAT_EQ(p->hp, 63.9f);
    playerDockState = 2;
    // The aligning frame moved the ship to Protected, so flight is restored by hand before the
    // recharge is watched.
    p->state = PlayerState::Flying;
    keyBits = 0;
    for (int i = 0; i < 3; ++i) {
        Frame(p);
        // This is an exact comparison. hp must land on 64.0 in the first frame and stay there in
        // the next two, never above maxHp.
        EXPECT_EQ(p->hp, 64.0f) << i;
    }
    EXPECT_EQ(p->bombLevel, 1);
}

// Stage 6 starts at scale 1.2 with shadow mode 4. One aligning frame asks for 82 instead of 80 and
// grows the scale by 0.004, from 1.2 to 1.204. The run is then started from 1.25 and must end back
// at 1.0 in Launch, not Protected.
TEST_F(PlayerFlightTest, TheLargeHullStagesGrowTheShipAndLaunchInTheLaunchState) {
    stageId = 6;
    Player* p = Ship();
    p->PrepareStart(4);
    EXPECT_FLOAT_EQ(p->scale, 1.2f);
    EXPECT_EQ(p->shadowMode, 4);
    playerDockState = 80;
    Control()->subState = 64;
    Frame(p);
    EXPECT_EQ(p->priorityRequest, 82);
    EXPECT_NEAR(p->scale, 1.204f, 1e-5f);
    playerDockState = 81;
    p->scale = 1.25f;
    int frames = 0;
    while (playerDockState == 81 && frames < 200) {
        Frame(p);
        ++frames;
    }
    EXPECT_EQ(p->state, PlayerState::Launch);
    EXPECT_FLOAT_EQ(p->scale, 1.0f);
    EXPECT_GT(frames, 56);
}

// Phase 110 holds the ship. Even with Right and the main weapon held, one Update puts subState
// back to 8 from the banking 39, zeroes the bank counter and fires nothing.
TEST_F(PlayerFlightTest, PhasesThatFreezeTheShip) {
    Player* p = Ship();
    p->state = PlayerState::Flying;
    p->subState = 39;
    gamePhase = 110;
    keyBits = KeyBit::Right | KeyBit::MainWeapon;
    p->Update();
    EXPECT_EQ(p->subState, 8);
    EXPECT_EQ(p->counter, 0);
    EXPECT_TRUE(partners.shots.empty());
}

// The first frame with Right only sets subState 39, and the counter stays 0. Thirty more frames
// bank it to 24 (cell 8). Ten frames with no key take one step each, 24 - 10 = 14 (cell 7).
TEST_F(PlayerFlightTest, BankingStartsAFrameAfterTheKeyAndEasesBack) {
    Player* p = Ship();
    p->state = PlayerState::Flying;
    keyBits = KeyBit::Right;
    p->Update();
    EXPECT_EQ(p->counter, 0);
    EXPECT_EQ(p->subState, 39);
    for (int i = 0; i < 30; ++i) {
        p->Update();
    }
    EXPECT_EQ(p->counter, 24);
    EXPECT_EQ(p->frame, 8);
    keyBits = 0;
    for (int i = 0; i < 10; ++i) {
        p->Update();
    }
    EXPECT_EQ(p->counter, 14);
    EXPECT_EQ(p->frame, 7);
}

// Taps a key: held for `held` frames, then released for `gap` frames.
void Tap(Player* p, uint32_t key, int held, int gap) {
    keyBits = key;
    for (int i = 0; i < held; ++i) {
        p->Update();
    }
    keyBits = 0;
    for (int i = 0; i < gap; ++i) {
        p->Update();
    }
}

TEST_F(PlayerFlightTest, ADoubleTapRollsThroughDiveAndClimb) {
    CreateTask<PoolStandIn>(0.68f, TaskGroup::MyShot2);
    Player* p = Ship();
    p->state = PlayerState::Flying;
    p->scale = 1.0f;
    // The first tap leaves the detector at 52. Pressing Up again on the next frame starts the
    // roll: Protected, request 85, and sound 40 played once.
    Tap(p, KeyBit::Up, 2, 3);
    EXPECT_EQ(p->tapState, 52);
    keyBits = KeyBit::Up;
    p->Update();
    EXPECT_EQ(p->rollStart, 1);
    EXPECT_EQ(p->state, PlayerState::Protected);
    EXPECT_EQ(p->priorityRequest, 85);
    EXPECT_EQ(Played(40), 1);
    keyBits = 0;
    int frames = 0;
    // A rollTimer of 9999 marks the dive and 8888 the climb. The 20-frame bound stops a roll that
    // never reaches its dive.
    while (p->rollTimer != 9999 && frames < 20) {
        p->Update();
        ++frames;
    }
    EXPECT_EQ(p->tapState, 88888);
    EXPECT_EQ(p->counter, 24);
    // The dive: no shot is fired.
    keyBits = KeyBit::MainWeapon;
    // The same cooldown of 1000 is set before both attempts, and the climb fires with it. The
    // dive's missing shot therefore comes from the roll, not the cooldown.
    p->fireCooldown = 1000;
    p->Update();
    EXPECT_TRUE(partners.shots.empty());
    EXPECT_FLOAT_EQ(p->srcTop, 128.0f);
    keyBits = 0;
    while (p->rollTimer == 9999) {
        p->Update();
    }
    EXPECT_LE(p->scale, 0.8f);
    EXPECT_EQ(p->rollTimer, 8888);
    // The climb fires.
    keyBits = KeyBit::MainWeapon;
    p->fireCooldown = 1000;
    p->Update();
    EXPECT_EQ(partners.shots.size(), 1u);
    keyBits = 0;
    while (p->rollTimer == 8888) {
        p->Update();
    }
    EXPECT_EQ(p->state, PlayerState::Launch);
    EXPECT_EQ(p->priorityRequest, 86);
    EXPECT_EQ(p->counter, -23); // -24 after a right roll, then the bank eases one step
    EXPECT_FLOAT_EQ(p->scale, 1.0f);
    // The detector stays blocked until the roll value expires.
    int blocked = 0;
    // Counts frames until the detector returns to -1. It must take 17, bounded at 40.
    while (p->tapState != -1 && blocked < 40) {
        p->Update();
        ++blocked;
    }
    EXPECT_EQ(blocked, 17);
}

// Each case presses Up, releases it (holding the case's side key) for two frames, then holds Up
// for two frames. rollStart must stay -1.
TEST_F(PlayerFlightTest, TapsThatDoNotRoll) {
    struct Case {
        const char* name;
        int32_t stage;
        int32_t carrier;
        // This key is held instead of nothing during the two release frames, so a side key there
        // must cancel the double tap.
        uint32_t side; // held while the first tap is released
        int32_t finalTile;
    };
    const Case cases[] = {
        {"stage 6 never rolls", 6, -1, 0, -1},
        {"the carrier docked", 0, 1, 0, -1},
        {"a side key held on release", 0, -1, KeyBit::Left, -1},
        {"final stage off its roll tiles", 13, -1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stageId = c.stage;
        partners.tile = c.finalTile;
        Player* p = Ship();
        p->state = PlayerState::Flying;
        p->carrierLinked = c.carrier;
        keyBits = KeyBit::Up;
        p->Update();
        keyBits = c.side;
        p->Update();
        p->Update();
        keyBits = KeyBit::Up;
        p->Update();
        p->Update();
        EXPECT_EQ(p->rollStart, -1);
        DeleteTask(p);
    }
    // On the final stage's roll tiles it rolls.
    stageId = 13;
    // On stage 13, tile 17 allows the roll where tile 5 did not. There even a double tap of the
    // main weapon, held one frame with a two-frame gap, starts it.
    partners.tile = 17;
    Player* p = Ship();
    p->state = PlayerState::Flying;
    Tap(p, KeyBit::MainWeapon, 1, 2);
    keyBits = KeyBit::MainWeapon;
    p->Update();
    EXPECT_EQ(p->rollStart, 1);
}

TEST_F(PlayerFlightTest, ShadowPlacementByMode) {
    struct Case {
        int32_t mode, stage, tile;
        bool flight;
        float scale, offset, shadowScale;
        int32_t modeAfter;
    };
    const Case cases[] = {
        {2, 0, -1, true, 0.9f, -2.0f, 0.875f, 2}, {3, 0, -1, false, 0.8f, 24.0f, 0.6f, 3},
        {3, 0, -1, true, 0.8f, 44.0f, 0.35f, 3},  {4, 0, -1, true, 1.0f, 8.0f, 1.0f, 4},
        {4, 13, 17, true, 1.0f, 8.0f, 0.0f, 4},   {3, 9, 0, true, 1.0f, 64.0f, 0.0f, 3},
        {3, 3, 63, true, 1.0f, 64.0f, 0.0f, 3},   {999, 0, -1, false, 1.0f, 64.0f, 0.0f, 3},
    };
    // This is the heading the ending locks to. With it, shadowOffsetX comes out within 0.01 of
    // zero in every case.
    viewAngle = 1.57075f;
    for (const Case& c : cases) {
        // Mode × 100 + stage labels each case, for example 313 for mode 3 on stage 13.
        SCOPED_TRACE(c.mode * 100 + c.stage);
        stageId = c.stage;
        partners.tile = c.tile;
        Player* p = Ship();
        p->state = PlayerState::Flying;
        p->shadowMode = c.mode;
        p->scale = c.scale;
        p->protectActive = 1; // keeps the state out of the way
        // 81 puts the ship in the launch run, and 2 in free flight. Mode 3 at scale 0.8 gives
        // offset 24 and shadow scale 0.6 while launching, but 44 and 0.35 in flight. Mode 999 is
        // not kept and comes out as 3.
        playerDockState = c.flight ? 2 : 81;
        if (!c.flight) {
            p->scale = c.scale - 0.0035f; // the launched step grows it first
        }
        p->Update();
        EXPECT_NEAR(p->shadowOffsetY, c.offset, 1e-3f);
        EXPECT_NEAR(p->shadowOffsetX, 0.0f, 1e-2f);
        EXPECT_NEAR(p->shadowScale, c.shadowScale, 1e-5f);
        EXPECT_EQ(p->shadowMode, c.modeAfter);
        DeleteTask(p);
    }
}

// From Destroyed, mode 2 gives Flying at scale 0.75 with the loadout cleared, the shield marked
// working and no aura. On stage 11, mode 13 starts in Protected with request 81 and the dock state
// 2.
TEST_F(PlayerFlightTest, PrepareStartByModeAndStage) {
    Player* p = Ship();
    p->state = PlayerState::Destroyed;
    p->loadout[0] = 1;
    p->mainWeapon = 0;
    p->shieldWorking = -1;
    p->auraColour = 2;
    p->PrepareStart(2);
    EXPECT_EQ(p->state, PlayerState::Flying);
    EXPECT_EQ(p->loadout[0], 0); // stripped first
    EXPECT_FLOAT_EQ(p->scale, 0.75f);
    EXPECT_EQ(p->shieldWorking, 1);
    EXPECT_EQ(p->auraColour, -1);

    stageId = 11;
    p->state = PlayerState::Destroyed;
    p->PrepareStart(13);
    EXPECT_EQ(p->state, PlayerState::Protected);
    EXPECT_EQ(p->protectActive, 1);
    EXPECT_EQ(p->priorityRequest, 81);
    EXPECT_EQ(playerDockState, 2);
    EXPECT_EQ(p->shadowMode, 0);

    stageId = 13;
    p->hp = 3.0f;
    p->state = PlayerState::Destroyed;
    p->PrepareStart(2);
    EXPECT_FLOAT_EQ(p->hp, p->maxHp);
    EXPECT_FLOAT_EQ(p->scale, 0.75f);
    EXPECT_EQ(p->shadowMode, 4);
    // The state is not reset to Destroyed before this call. Only the scale, 0.8 for mode 4, is
    // checked.
    p->PrepareStart(4);
    EXPECT_FLOAT_EQ(p->scale, 0.8f);

    // A new section of the final stage touches neither the state nor the gauges.
    p->state = PlayerState::Flying;
    p->hp = 5.0f;
    p->shield = 7.0f;
    p->trailX[9] = -1.0f;
    // Saved so the check after mode 40 shows it adds no cancelAll call.
    const int cancels = partners.cancelAll;
    p->PrepareStart(40);
    EXPECT_EQ(p->state, PlayerState::Flying);
    EXPECT_FLOAT_EQ(p->hp, 5.0f);
    EXPECT_FLOAT_EQ(p->shield, 7.0f);
    EXPECT_FLOAT_EQ(p->scale, 1.25f);
    EXPECT_EQ(p->shadowMode, 4);
    EXPECT_FLOAT_EQ(p->trailX[9], cameraX);
    EXPECT_EQ(partners.cancelAll, cancels);
}

TEST_F(PlayerFlightTest, TheShieldRegeneratesFasterWithNoKeyAndComesBackWithAChime) {
    Player* p = Ship();
    p->state = PlayerState::Flying;
    p->shield = 10.0f;
    p->Update();
    // With no key the shield gains 2/25 = 0.08 in a frame.
    EXPECT_FLOAT_EQ(p->shield, 10.0f + 2.0f / 25.0f);
    keyBits = KeyBit::Up;
    p->Update();
    // With Up held the gain is 2/100 = 0.02.
    EXPECT_FLOAT_EQ(p->shield, 10.0f + 2.0f / 25.0f + 2.0f / 100.0f);
    keyBits = 0;
    // A shield marked not working, just under full, with the alarm mid-pulse and the gauge task
    // off. One frame must restore all of them together and play sounds 38 and 5 once each.
    p->shieldWorking = -1;
    p->shield = 63.9f;
    p->alarmPulse = 4;
    Gauge()->state = -1;
    p->Update();
    EXPECT_EQ(p->shieldWorking, 1);
    EXPECT_EQ(p->chimeTimer, 30);
    EXPECT_EQ(Gauge()->state, 1);
    EXPECT_EQ(p->alarmPulse, 255);
    EXPECT_EQ(Played(38), 1);
    EXPECT_EQ(Played(5), 1);
    EXPECT_TRUE(HasText("SHIELD ALL RECOVERY"));
}

} // namespace
} // namespace PlayerFlightTest_file
} // namespace shiptest

