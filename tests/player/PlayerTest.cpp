// The ship task: construction by kind, the hand-back of the loadout, the draw and the digest.
#include "ShipFixture.h"
#include "core/Random.h"
#include "frontend/StageSelect.h"
#include "harness/DigestCoverage.h"

namespace shiptest {
namespace PlayerTest_file {
namespace {

class PlayerTest : public ShipTest {};

// A run ship built from a loadout that is zero except words 12, 15 and 16 starts in Launch at
// scale 0.75. It sits at the view anchor on screen and at the camera in the world, and its gauges,
// frame, main weapon, interval, energy par and priority request all come from the constructor.
TEST_F(PlayerTest, ARunShipStartsAtTheAnchorWithItsGaugesFromTheLoadout) {
    Partners();
    int32_t loadout[20] = {};
    loadout[12] = 2;  // ITEM AUTO GET
    loadout[15] = 1;  // SHIELD_UP
    loadout[16] = -1; // BOMB_UP at the top
    Player* p = Ship(loadout);
    EXPECT_EQ(p->state, PlayerState::Launch);
    EXPECT_FLOAT_EQ(p->scale, 0.75f);
    EXPECT_FLOAT_EQ(p->screenX, viewAnchorX);
    EXPECT_FLOAT_EQ(p->screenY, viewAnchorY);
    EXPECT_FLOAT_EQ(p->worldX, cameraX);
    EXPECT_EQ(p->bombLevel, 4);
    EXPECT_FLOAT_EQ(p->maxHp, 256.0f);
    EXPECT_EQ(p->shieldRate, 2);
    EXPECT_FLOAT_EQ(p->shieldMax, 128.0f);
    EXPECT_FLOAT_EQ(p->autoGetRadius, 144.0f);
    EXPECT_EQ(p->autoGetActive, 1);
    EXPECT_EQ(p->frame, 4);
    EXPECT_EQ(p->mainWeapon, 77);
    EXPECT_EQ(p->fireInterval, 65u);
    EXPECT_EQ(p->energyPar, 4824);
    EXPECT_EQ(p->priorityRequest, 2);
    // Every trail entry starts at the camera point, so the trail begins collapsed onto the ship;
    // ASSERT stops at the first wrong entry instead of flooding the output.
    for (int i = 0; i < Player::kTrailLength; ++i) {
        ASSERT_FLOAT_EQ(p->trailX[i], cameraX);
        ASSERT_FLOAT_EQ(p->trailY[i], cameraY);
    }
}

// Maps the option word (loadout[6]) to a pod count: -1 gives 5, 3 gives 3, and both 0 and 99 give
// none.
TEST_F(PlayerTest, PodsFollowTheOptionWord) {
    struct Case {
        int32_t word;
        int pods;
    };
    for (const Case c : {Case{-1, 5}, Case{99, 0}, Case{3, 3}, Case{0, 0}}) {
        // Each case needs an empty task list, or the previous case's ship and pods would still be
        // found by group and counted with the new ones.
        while (taskListHead != nullptr) {
            DeleteTask(taskListHead);
        }
        CompactTaskArena();
        int32_t loadout[20] = {};
        loadout[6] = c.word;
        Ship(loadout);
        ASSERT_EQ(Pods(), c.pods) << c.word;
        // The i-th task found in the Option group must carry podIndex i, so the pods are numbered
        // 0 to n-1 without gaps.
        for (int i = 0; i < c.pods; ++i) {
            EXPECT_EQ(static_cast<option*>(FindTaskByGroup(TaskGroup::Option, i))->podIndex, i);
        }
    }
}

// Words 2 and 4 are equipped and the smart gun (word 5) is owned, yet the ship takes weapon 2, the
// lowest index, with its interval 85; owning the smart gun does not override an equipped weapon.
TEST_F(PlayerTest, OnlyTheLowestEquippedMainWeaponIsTaken) {
    Partners();
    int32_t loadout[20] = {};
    loadout[2] = 1;
    loadout[4] = 1;
    loadout[5] = -1;
    Player* p = Ship(loadout);
    EXPECT_EQ(p->mainWeapon, 2);
    EXPECT_EQ(p->fireInterval, 85u);
}

// With only the smart gun owned, weapon 5 becomes the main gun at interval 80, instead of the
// default 77 at 65 seen in the first test.
TEST_F(PlayerTest, SmartGunOwnedStartsAsTheMainGun) {
    int32_t loadout[20] = {};
    loadout[5] = -1;
    Player* p = Ship(loadout);
    EXPECT_EQ(p->mainWeapon, 5);
    EXPECT_EQ(p->fireInterval, 80u);
}

// With gradeTotalNormal at 40, the attract ship leaves loadout[10] at 0 and the lock counter at
// 50. A run ship sets loadout[10] to -1 and the counter reaches 140. The demo is deleted first so
// the run ship is the only one.
TEST_F(PlayerTest, TheAttractRunSkipsTheGradeRaise) {
    Partners();
    gradeTotalNormal = 40;
    Player* demo = Ship(nullptr, PlayerKind::Attract);
    EXPECT_EQ(demo->loadout[10], 0);
    EXPECT_EQ(Lock()->counter, 50);
    DeleteTask(demo);
    Player* run = Ship();
    EXPECT_EQ(run->loadout[10], -1);
    EXPECT_EQ(Lock()->counter, 140);
}

// The opening kind ignores the loadout it is given: all twenty words of 3 end as 0 and no pods are
// built. Its screen position comes straight from the arguments 64 and 100.
TEST_F(PlayerTest, TheOpeningShipWaitsHiddenWithAnEmptyLoadout) {
    int32_t loadout[20];
    std::fill(std::begin(loadout), std::end(loadout), 3);
    Player* p = CreateTask<Player>(0.67f, 64.0f, 100.0f, 4.0f, PlayerKind::Opening, 77, loadout, 0);
    EXPECT_EQ(p->state, PlayerState::Destroyed);
    EXPECT_FLOAT_EQ(p->scale, 2.5f);
    EXPECT_FLOAT_EQ(p->screenX, 64.0f);
    EXPECT_FLOAT_EQ(p->screenY, 100.0f);
    EXPECT_FLOAT_EQ(p->climbImpulse, 500.0f);
    EXPECT_FLOAT_EQ(p->speed, 10.0f);
    for (int32_t w : p->loadout) {
        EXPECT_EQ(w, 0);
    }
    EXPECT_EQ(Pods(), 0);
    // It holds still until the opening scene takes it.
    p->Update();
    EXPECT_FLOAT_EQ(p->screenX, 64.0f);
    EXPECT_EQ(p->state, PlayerState::Destroyed);
}

// The source cell 128 to 160 is frame 4 times the 32 px cell width, the level frame. The Update
// must not touch the generator, which the count of draws proves.
TEST_F(PlayerTest, TheGaragePreviewStandsStill) {
    Player* p = Ship(nullptr, PlayerKind::Garage);
    EXPECT_EQ(p->state, PlayerState::Flying);
    EXPECT_FLOAT_EQ(p->screenX, 256.0f);
    EXPECT_FLOAT_EQ(p->screenY, 590.0f);
    EXPECT_FLOAT_EQ(p->srcLeft, 128.0f);
    EXPECT_FLOAT_EQ(p->srcRight, 160.0f);
    const uint64_t draws = GameRandCount();
    p->Update();
    EXPECT_EQ(GameRandCount(), draws); // not even the flame flicker
}

// On stage 13 the ship skips Launch and starts Protected with timer 30, at full scale 1.0 and with
// priority request 81 rather than the 2 a normal run gets.
TEST_F(PlayerTest, TheFinalStageStartsTheShipInFlightProtected) {
    stageId = 13;
    Player* p = Ship();
    EXPECT_EQ(p->state, PlayerState::Protected);
    EXPECT_EQ(p->protectTimer, 30);
    EXPECT_EQ(p->protectActive, 1);
    EXPECT_FLOAT_EQ(p->scale, 1.0f);
    EXPECT_EQ(p->priorityRequest, 81);
}

// Kind 5 is none of the named kinds: it raises exactly one message with a fixed text and caption
// and sets runState to fatal. The ship still falls back to a usable build: full hp of 128, Launch,
// and Flying after one Update.
TEST_F(PlayerTest, AnUnknownKindIsReportedAndStillBuildsAWorkingShip) {
    int32_t loadout[20] = {};
    loadout[16] = 1;
    Player* p = CreateTask<Player>(0.67f, 0.0f, 0.0f, 4.0f, 5, 77, loadout, 4824);
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].text, "要確認！！player");
    EXPECT_EQ(h.System().Messages()[0].caption, "確認");
    EXPECT_EQ(runState, kRunFatal);
    EXPECT_EQ(p->state, PlayerState::Launch);
    EXPECT_FLOAT_EQ(p->maxHp, 128.0f);
    EXPECT_FLOAT_EQ(p->hp, 128.0f);
    EXPECT_FLOAT_EQ(p->scale, 0.75f);
    p->Update();
    EXPECT_EQ(p->state, PlayerState::Flying);
    // Restores the running state so the fatal flag set above does not carry past this test.
    runState = kRunRunning;
}

// The destructor copies all 20 loadout words into the StageSelect task. The distinct values 100+i
// make a shifted or partial copy fail.
TEST_F(PlayerTest, TheDestructorHandsTheLoadoutToTheStageSelect) {
    auto* select = CreateTask<StageSelect>(0.5f);
    ASSERT_NE(select, nullptr);
    int32_t loadout[20] = {};
    Player* p = Ship(loadout);
    for (int i = 0; i < 20; ++i) {
        p->loadout[i] = 100 + i;
    }
    DeleteTask(p);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(select->loadout[i], 100 + i);
    }
    // Without a stage select the copy is simply lost.
    DeleteTask(select);
    // With the StageSelect gone, building and deleting a ship must still complete without it.
    DeleteTask(Ship(loadout));
}

// UpdateBankFrame returns the sign of the counter and moves a nonzero counter one step toward
// zero. With counter 1 it returns 1 and leaves the level frame 4. With -200 it returns -1, the
// counter becomes -199, and frame 0 puts the source rect at the sheet origin.
TEST_F(PlayerTest, TheBankFrameEasesTowardLevel) {
    Player* p = Ship();
    p->counter = 1;
    EXPECT_EQ(p->UpdateBankFrame(), 1);
    EXPECT_EQ(p->frame, 4);
    p->counter = -200;
    EXPECT_EQ(p->UpdateBankFrame(), -1);
    EXPECT_EQ(p->counter, -199);
    EXPECT_EQ(p->frame, 0);
    EXPECT_FLOAT_EQ(p->srcTop, 0.0f);
    EXPECT_FLOAT_EQ(p->srcLeft, 0.0f);
}

// RunBankFrame groups the bank into bands of six around the level frame 4. For example, a bank of
// 13 falls in the third band above level and gives frame 7. Banks of 19 and 24 both sit at 8, and
// the negative side mirrors this down to frame 0.
TEST_F(PlayerTest, BankFramesByScale) {
    struct Case {
        int32_t bank, run;
    };
    const Case cases[] = {{0, 4},  {1, 5},  {6, 5},  {7, 6},   {12, 6},  {13, 7},  {18, 7},  {19, 8}, {24, 8},
                          {-1, 3}, {-6, 3}, {-7, 2}, {-12, 2}, {-13, 1}, {-18, 1}, {-19, 0}, {-24, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Player::RunBankFrame(c.bank), c.run) << c.bank;
    }
    // WideBankFrame steps from 5 to 6 between banks 60 and 61. With second arguments 4 and 2,
    // banks of -240 and 241 give 0 and 2.
    EXPECT_EQ(Player::WideBankFrame(60, 0), 5);
    EXPECT_EQ(Player::WideBankFrame(61, 0), 6);
    EXPECT_EQ(Player::WideBankFrame(-240, 4), 0);
    EXPECT_EQ(Player::WideBankFrame(241, 2), 2);
}

// Runs the digest check over a freshly built run ship.
TEST_F(PlayerTest, DigestCoversEveryField) {
    ExpectDigestCoversFields(*Ship());
}

// ---- drawing ----

class PlayerDrawTest : public PlayerTest {
  protected:
    // Slot 0 gets a 512 by 512 texture, so ship-sheet draws are logged and their UVs can be turned
    // back into texel rects by Src.
    void SetUp() override {
        PlayerTest::SetUp();
        probe.GiveSlot(0, 512, 512);
    }
    // The draws of slot 0, in order.
    std::vector<platform::NullGraphics::DrawRecord> Draws() {
        // Copies the probe log into a vector the tests can index and size.
        return std::vector<platform::NullGraphics::DrawRecord>(probe.Log().begin(), probe.Log().end());
    }
    static platform::RectI Src(const platform::NullGraphics::DrawRecord& r) {
        return texttest::DrawProbe::Source(r, 512, 512);
    }
    texttest::DrawProbe probe;
};

// Sets up every layer at once and checks that the five draws come out in the order shadow, flame,
// ship, aura, bubble.
TEST_F(PlayerDrawTest, ShadowFlameShipAuraAndBubbleInOrder) {
    Player* p = Ship();
    p->state = PlayerState::Flying;
    p->scale = 1.0f;
    p->frame = 6;
    p->srcLeft = 192.0f;
    p->srcTop = 0.0f;
    p->srcRight = 224.0f;
    p->srcBottom = 32.0f;
    p->flameFlicker = 2;
    p->shadowMode = 3;
    p->shadowScale = 0.4f;
    p->shadowOffsetX = 64.0f;
    p->auraColour = 2;
    p->protectActive = 1;
    p->protectTimer = 0;
    p->shield = p->shieldMax; // full: green bubble
    p->Draw(probe.Sprite());
    const auto d = Draws();
    ASSERT_EQ(d.size(), 5u);
    // Shadow: the ship's cell in black at alpha 80, at the offset point, scaled.
    EXPECT_EQ(d[0].firstQuad.color, 0x50000000u);
    // Shadow width is the 32 px cell times shadowScale 0.4, which is 12.8.
    EXPECT_NEAR(texttest::DrawProbe::Centre(d[0]).x, viewAnchorX + 64.0f, 0.01f);
    EXPECT_NEAR(texttest::DrawProbe::Size(d[0]).x, 32.0f * 0.4f, 0.01f);
    // Flame: cell 3 of the flicker row 2, hanging below the ship.
    EXPECT_EQ(Src(d[1]).left, 72);
    EXPECT_EQ(Src(d[1]).top, 65);
    EXPECT_EQ(d[1].firstQuad.color, 0x80FFFFFFu);
    EXPECT_NEAR(d[1].firstQuad.pos[0].y, viewAnchorY + 8.0f, 0.01f);
    // The ship, white.
    EXPECT_EQ(Src(d[2]).left, 192);
    EXPECT_EQ(d[2].firstQuad.color, 0xFFFFFFFFu);
    // Aura: yellow.
    EXPECT_EQ(Src(d[3]).left, 448);
    EXPECT_EQ(d[3].firstQuad.color & 0x00FFFFFFu, 0x00D4D400u);
    // Bubble: alpha 90, green for a full shield.
    EXPECT_EQ(Src(d[4]).left, 96);
    EXPECT_EQ(Src(d[4]).top, 280);
    EXPECT_EQ(d[4].firstQuad.color, 0x5A00FF00u);
}

// A hit paints the ship solid red whatever the other fields are. With no hit, an alarm
// (shieldWorking -1) puts the pulse 96, which is 0x60, into green and blue, giving 0xFFFF6060. A
// working shield leaves the ship white.
TEST_F(PlayerDrawTest, ShipColourShowsHitsAndTheShieldAlarm) {
    Player* p = Ship();
    p->flameMode = 0; // the ship alone
    struct Case {
        int32_t hit, working, pulse;
        uint32_t colour;
    };
    const Case cases[] = {{1, 1, 255, 0xFFFF0000u}, {-1, -1, 96, 0xFFFF6060u}, {-1, 1, 96, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        probe.Clear();
        p->hitThisFrame = c.hit;
        p->shieldWorking = c.working;
        p->alarmPulse = c.pulse;
        p->Draw(probe.Sprite());
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(Draws()[0].firstQuad.color, c.colour);
    }
}

// Aura colour 1 is orange-red, 2 is yellow, and both 3 and 7 give cyan. Each case is reseeded so
// the same draw decides the alpha every time.
TEST_F(PlayerDrawTest, AuraColoursAndItsRandomAlphaDrawnEveryFrame) {
    Player* p = Ship();
    p->flameMode = 0;
    struct Case {
        int32_t colour;
        uint32_t rgb;
    };
    const Case cases[] = {{1, 0xFF2000u}, {2, 0xD4D400u}, {7, 0x00FFFFu}, {3, 0x00FFFFu}};
    for (const Case& c : cases) {
        probe.Clear();
        p->auraColour = c.colour;
        GameSrand(1234);
        p->Draw(probe.Sprite());
        ASSERT_EQ(Draws().size(), 2u);
        EXPECT_EQ(Draws()[1].firstQuad.color & 0xFFFFFFu, c.rgb);
        // The seeded generator's first draw from 1234 is 4068: even, so alpha 128.
        EXPECT_EQ(Draws()[1].firstQuad.color >> 24, 128u);
    }
    // A sequence of frames follows the generator, one draw a frame.
    GameSrand(1);
    const uint32_t expected[] = {255, 255, 128, 128, 255}; // 41, 18467, 6334, 26500, 19169: odd is 255
    for (uint32_t a : expected) {
        probe.Clear();
        p->Draw(probe.Sprite());
        EXPECT_EQ(Draws()[1].firstQuad.color >> 24, a);
    }
    // Paused: 128 and no draw.
    runState = kRunPaused;
    const uint64_t before = GameRandCount();
    probe.Clear();
    p->Draw(probe.Sprite());
    EXPECT_EQ(Draws()[1].firstQuad.color >> 24, 128u);
    EXPECT_EQ(GameRandCount(), before);
    runState = kRunRunning;
    // No aura: nothing drawn and nothing drawn from the generator.
    p->auraColour = -1;
    probe.Clear();
    p->Draw(probe.Sprite());
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(GameRandCount(), before);
}

// The flicker is chosen in Update as the draw mod 4, so each frame's value follows the seeded
// sequence. For example, 41 mod 4 is 1, then 18467 gives 3 and 6334 gives 2.
TEST_F(PlayerDrawTest, TheFlameFlickerIsDrawnOnceAFrameInUpdate) {
    Player* p = Ship();
    p->state = PlayerState::Flying;
    playerDockState = 2;
    GameSrand(1);
    const int32_t expected[] = {41 % 4, 18467 % 4, 6334 % 4};
    for (int32_t f : expected) {
        p->Update();
        EXPECT_EQ(p->flameFlicker, f);
    }
}

// With shieldMax 100, a ratio of 0.75 gives yellow-green, 0.40 gives orange, and 0.25 or less
// gives red. Alpha here is 0x3C with timer 10, against 0x5A at timer 0 in the order test.
TEST_F(PlayerDrawTest, BubbleColourFollowsTheShieldRatio) {
    Player* p = Ship();
    p->flameMode = 0;
    p->protectActive = 1;
    p->protectTimer = 10;
    p->shieldMax = 100.0f;
    struct Case {
        float shield;
        uint32_t rgb;
    };
    const Case cases[] = {{75.0f, 0x80FF00u}, {40.0f, 0xFF9900u}, {25.0f, 0xFF0000u}, {0.0f, 0xFF0000u}};
    for (const Case& c : cases) {
        probe.Clear();
        p->shield = c.shield;
        p->Draw(probe.Sprite());
        ASSERT_EQ(Draws().size(), 2u);
        EXPECT_EQ(Draws()[1].firstQuad.color, 0x3C000000u | c.rgb) << c.shield;
    }
    p->protectTimer = 30; // the bubble is gone
    probe.Clear();
    p->Draw(probe.Sprite());
    EXPECT_EQ(Draws().size(), 1u);
}

// A zero shadowScale drops only the shadow, while a zero ship scale drops every draw. Any draw
// that remains must have finite positions.
TEST_F(PlayerDrawTest, ZeroScalesDrawNothingAndDoNotFail) {
    Player* p = Ship();
    p->flameMode = 0;
    p->shadowMode = 3;
    p->shadowScale = 0.0f;
    p->Draw(probe.Sprite());
    EXPECT_EQ(Draws().size(), 1u); // the ship only
    probe.Clear();
    p->scale = 0.0f;
    p->Draw(probe.Sprite());
    EXPECT_EQ(Draws().size(), 0u);
    for (const auto& r : Draws()) {
        EXPECT_TRUE(std::isfinite(r.firstQuad.pos[0].x));
    }
}

// Destroyed hides every layer, even with an aura colour set.
TEST_F(PlayerDrawTest, NothingInStateDestroyed) {
    Player* p = Ship();
    p->state = PlayerState::Destroyed;
    p->auraColour = 1;
    p->Draw(probe.Sprite());
    EXPECT_EQ(Draws().size(), 0u);
}

} // namespace
} // namespace PlayerTest_file
} // namespace shiptest

