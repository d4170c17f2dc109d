// The valued items: what an item is worth and how big it is drawn, the drawn values in their order,
// the full pool, the life of an uncollected item, the pick-up and its refills, ITEM AUTO GET, the
// bounce off large enemies and the draw.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Random.h"
#include "harness/DigestCoverage.h"
#include "hud/Score.h"
#include "player/Item2.h"
#include "player/ShipLifeFixture.h"

namespace Item2Test_file {

namespace {

using shiplife::ShipLifeTest;

// Radians in one degree; it turns a whole-degree draw such as rh % 360 into the heading the pool
// stores.
constexpr float kDegree = 0.017453292f;

// Copies the game generator's state and steps it with the same multiply-and-add, so a test can
// predict each value the pool draws and count the draws by comparing the final states.
struct Reference {
    uint32_t state;
    int32_t Next() {
        state = state * 214013u + 2531011u;
        // Keeps bits 16 to 30 of the new state, so each draw lies in 0..32767 before the caller
        // takes it modulo 360, 20 or 60.
        return static_cast<int32_t>((state >> 16) & 0x7fff);
    }
};

class Item2Test : public ShipLifeTest {
  protected:
    // Each test builds a fresh pool at priority 0.679; the pool finds the ship, the Score task and
    // the camera on its own.
    Item2* Pool() { return CreateTask<Item2>(0.679f, 0); }
};

// Each row gives the raw value, the scene frame, the stage, the expected worth and the expected
// scale. On stage 0 a 2000 item drops to 990 at 9000 frames, while 4000 frames still leaves 1000
// whole. Worth never falls below 10, even for 5 or -50. On stages 8 and 13 the same 9000 frames
// leave the value untouched.
TEST_F(Item2Test, AnItemIsWorthLessLateInAScene) {
    struct Case {
        int32_t value;
        uint32_t frames;
        int32_t stage;
        int32_t worth;
        float scale;
    } cases[] = {
        {1000, 5000, 0, 900, 0.75f}, {2000, 9000, 0, 990, 0.75f},  {5, 0, 0, 10, 0.5f},
        {125, 100, 0, 120, 0.75f},   {1000, 3999, 0, 1000, 1.0f},  {1000, 4000, 0, 1000, 1.0f},
        {100, 13000, 0, 10, 0.5f},   {50000, 14000, 0, 10, 0.5f},  {100000, 4000000000u, 1, 10, 0.5f},
        {125, 9000, 8, 125, 0.75f},  {2000, 9000, 13, 2000, 1.0f}, {5, 0, 13, 10, 0.5f},
        {-50, 0, 8, 10, 0.5f},       {5000, 0, 0, 5000, 1.25f},    {10000, 0, 0, 10000, 1.5f},
        {4999, 0, 0, 4990, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.frames << " on stage " << c.stage);
        // The scale is looked up from the reduced worth and not from the raw value: 4999 becomes
        // 4990 and stays in the 1.0 band.
        EXPECT_EQ(Item2::ItemValue(c.value, c.frames, c.stage), c.worth);
        EXPECT_EQ(Item2::ItemScale(c.worth), c.scale);
    }
}

// Pins both sides of each band edge: 100 is the last 0.5 and 101 the first 0.75, then 1000, 5000
// and 10000 start the next bands.
TEST_F(Item2Test, TheSizeBandsMeetAtTheirBoundaries) {
    const struct {
        int32_t worth;
        float scale;
    } cases[] = {
        {100, 0.5f},  {101, 0.75f},  {999, 0.75f},  {1000, 1.0f},
        {4999, 1.0f}, {5000, 1.25f}, {9999, 1.25f}, {10000, 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Item2::ItemScale(c.worth), c.scale) << c.worth;
    }
}

TEST_F(Item2Test, ScatteredItemsCountTheSceneAndSentItemsTheBossFrames) {
    Item2* pool = Pool();
    auto* score = CreateTask<Score>(0.995f, Score::kModeRun, 0);
    // With scene frame 9000 and boss frame 0, a scattered kValued 2000 is cut to 990, while a
    // kTowardShip 2000 is timed by the boss frame and keeps its full worth.
    sceneFrame = 9000;
    bossFrame = 0;
    pool->AddItem(Item2::kValued, 1000.0f, 1000.0f, 0.0f, 2000);
    pool->AddItem(Item2::kTowardShip, 1000.0f, 1000.0f, 0.0f, 2000);
    // Type 7 is neither valued kind. It still takes a slot, but with worth 0, alpha 0 and scale 1,
    // and it keeps the given rotation.
    pool->AddItem(7, 1000.0f, 1000.0f, 0.5f, 2000);
    EXPECT_EQ(pool->itemValue[0], 990);
    EXPECT_EQ(pool->itemValue[1], 2000);
    EXPECT_EQ(pool->itemType[1], Item2::kValued) << "sent items become ordinary ones";
    EXPECT_EQ(pool->itemValue[2], 0) << "an inert entry is worth nothing";
    EXPECT_EQ(pool->itemAlpha[2], 0);
    EXPECT_EQ(pool->itemScale[2], 1.0f);
    EXPECT_EQ(pool->itemRotation[2], 0.5f);
    // Only the two valued items count toward itemsAppeared; the inert entry does not.
    EXPECT_EQ(score->itemsAppeared, 2);
    EXPECT_EQ(pool->usedCount(), 3);
    EXPECT_EQ(pool->LiveEntryCount(), 3);
}

TEST_F(Item2Test, NewItemsDrawTheirHeadingAndSpeedInOrder) {
    Item2* pool = Pool();
    cameraX = 500.0f;
    cameraY = 700.0f;
    // Seeds the generator and snapshots its state so Reference replays the same sequence the pool
    // will use.
    GameSrand(77);
    Reference ref{GameRandState()};
    pool->AddItem(Item2::kValued, 600.0f, 700.0f, 0.25f, 50);
    pool->AddItem(Item2::kTowardShip, 600.0f, 700.0f, 0.25f, 50);
    pool->AddItem(3, 600.0f, 700.0f, 0.25f, 50);
    // The draw order is: heading then speed for the scattered item, one speed draw for the sent
    // item, and nothing for type 3.
    const int32_t rh = ref.Next(), rs = ref.Next(), rs2 = ref.Next();
    EXPECT_EQ(GameRandState(), ref.state) << "three draws, none for an inert entry";

    const float heading = static_cast<float>(rh % 360) * kDegree;
    // rs % 20 runs 0..19, so a scattered item moves 0.1 to 2.0 per frame; a sent item gets the
    // same draw plus 1.0, which is 1.0 to 2.9.
    const float speed = static_cast<float>(rs % 20) / 10.0f + 0.1f;
    EXPECT_EQ(pool->itemHeading[0], heading);
    EXPECT_EQ(pool->itemSpeed[0], speed);
    EXPECT_EQ(pool->itemVelX[0], std::cos(heading) * speed);
    EXPECT_EQ(pool->itemVelY[0], std::sin(heading) * speed);
    EXPECT_EQ(pool->itemRotation[0], 0.25f) << "drawn turned by the given angle";

    // A sent item does not draw its heading. It takes the fixed angle pi.
    EXPECT_FLOAT_EQ(pool->itemHeading[1], 3.14159265f) << "toward the ship";
    EXPECT_EQ(pool->itemSpeed[1], static_cast<float>(rs2 % 20) / 10.0f + 1.0f);
    EXPECT_EQ(pool->itemMotion[0], Item2::kDrifting);
    EXPECT_EQ(pool->itemAlpha[0], 160);
    // The first cell's source rectangle starts at 128,320 and is 32 px square, ending at row 352.
    EXPECT_EQ(pool->itemCell[0][0], 128.0f);
    EXPECT_EQ(pool->itemCell[0][1], 320.0f);
    EXPECT_EQ(pool->itemCell[0][3], 352.0f);
    // The item is 100 px right of the camera at the camera's y, so it projects to x 500 and the
    // anchor's y.
    EXPECT_NEAR(pool->itemScreenX[0], 500.0f, 0.001f)
        << "100 px right of the camera, at the anchor's x + 100";
    EXPECT_NEAR(pool->itemScreenY[0], viewAnchorY, 0.001f);
}

TEST_F(Item2Test, AFullPoolDropsNewItems) {
    Item2* pool = Pool();
    // Adds one more than the capacity; the extra add is dropped and no slot is overwritten.
    for (int i = 0; i < Item2::kEntries + 1; ++i) {
        pool->AddItem(7, 0.0f, 0.0f, 0.0f, 10);
    }
    EXPECT_EQ(pool->usedCount(), Item2::kEntries);
    EXPECT_EQ(pool->LiveEntryCount(), Item2::kEntries);
    // ResetPool returns every slot to kFree with motion 2 and empties both counts.
    pool->ResetPool();
    EXPECT_EQ(pool->usedCount(), 0);
    EXPECT_EQ(pool->LiveEntryCount(), 0);
    EXPECT_EQ(pool->itemType[0], Item2::kFree);
    EXPECT_EQ(pool->itemMotion[0], 2);
}

TEST_F(Item2Test, AnUncollectedItemFadesBlinksAndGoes) {
    Item2* pool = Pool();
    pool->AddItem(7, 3000.0f, 3000.0f, 0.0f, 10); // an inert entry below
    pool->AddItem(Item2::kValued, 3000.0f, 3000.0f, 0.0f, 10);
    // Timeline: alpha stays 160 for 250 frames. On frames 251..350 it blinks, 255 on frames
    // divisible by 4 and 0 otherwise. The slot is freed on frame 351.
    for (int f = 1; f <= 351; ++f) {
        pool->Update();
        if (f <= 250) {
            ASSERT_EQ(pool->itemAlpha[1], 160) << f;
        } else if (f <= 350) {
            ASSERT_EQ(pool->itemAlpha[1], f % 4 == 0 ? 255 : 0) << f;
        }
        ASSERT_EQ(pool->itemType[1], f <= 350 ? Item2::kValued : Item2::kFree) << f;
    }
    // The freed top slot is trimmed from usedCount, but the trimming stops at the inert entry in
    // slot 0.
    EXPECT_EQ(pool->usedCount(), 1) << "trimmed to the inert entry, which stays";
    EXPECT_EQ(pool->itemType[0], 7);
}

TEST_F(Item2Test, TheCellStepsEveryTenFrames) {
    Item2* pool = Pool();
    pool->AddItem(Item2::kValued, 3000.0f, 3000.0f, 0.0f, 10);
    for (int f = 1; f <= 40; ++f) {
        pool->Update();
        // The cell index is (f / 10) % 4: frames 1..9 show cell 0, 10..19 cell 1, and frame 40
        // wraps back to 0. Each cell lies 32 px right of the previous one.
        const int cell = (f / 10) % 4;
        ASSERT_EQ(pool->itemCell[0][0], 128.0f + 32.0f * cell) << f;
        ASSERT_EQ(pool->itemCell[0][2], 160.0f + 32.0f * cell) << f;
    }
}

TEST_F(Item2Test, TouchingTheShipCollectsTheItemAndRefillsTheGauges) {
    struct Case {
        int32_t value;
        float refill, energy;
    } cases[] = {{50, 1.0f, 2.0f}, {500, 2.0f, 4.0f}, {5000, 4.0f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Kills everything except a placeholder task, so no ship, Score, pool or message is left
        // over from the previous case.
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.Audio().ClearCalls();
        auto* score = CreateTask<Score>(0.995f, Score::kModeRun, 0);
        score->itemPoints = 100;
        Player* ship = Ship();
        ship->hp = 100.0f;
        ship->shield = 10.0f;
        ship->energy = 200.0f;
        Item2* pool = Pool();
        // 10 px from the camera puts the item inside the ship's pick-up box on the first Update.
        pool->AddItem(Item2::kValued, cameraX + 10.0f, cameraY, 0.0f, c.value);
        pool->Update();
        EXPECT_EQ(pool->itemType[0], Item2::kFree);
        EXPECT_EQ(pool->usedCount(), 0);
        EXPECT_EQ(score->itemPoints, 100 + c.value);
        EXPECT_EQ(score->itemsCollected, 1);
        // A pick-up plays sound 59 and spawns a kind-10 message that shows the value as text.
        EXPECT_EQ(Sounds(), std::vector<int>{59});
        EXPECT_EQ(Texts(), std::vector<std::string>{std::to_string(c.value)});
        const auto* number = static_cast<const message*>(FindTaskByGroup(TaskGroup::Message, 0));
        EXPECT_EQ(number->kind, 10);
        EXPECT_FLOAT_EQ(ship->hp, 100.0f + c.refill);
        EXPECT_FLOAT_EQ(ship->shield, 10.0f + c.refill);
        EXPECT_FLOAT_EQ(ship->energy, 200.0f + c.energy);
    }
}

TEST_F(Item2Test, NothingIsCollectedByALostShipOrOutsideTheBox) {
    Player* ship = Ship();
    Item2* pool = Pool();
    pool->AddItem(Item2::kValued, cameraX + 19.0f, cameraY, 0.0f, 50); // 19 px: boxes of 6 and 12 apart
    // Zeroing the velocity keeps the item at exactly 19 px during the Update.
    pool->itemVelX[0] = pool->itemVelY[0] = 0.0f;
    pool->Update();
    EXPECT_EQ(pool->itemType[0], Item2::kValued);
    pool->AddItem(Item2::kValued, cameraX, cameraY, 0.0f, 50);
    // A ship in the Destroyed state does not collect, even though the item lies on it.
    ship->state = PlayerState::Destroyed;
    pool->Update();
    EXPECT_EQ(pool->itemType[1], Item2::kValued);
    // With the ship task deleted altogether, the item still stays.
    DeleteTask(ship);
    pool->Update();
    EXPECT_EQ(pool->itemType[1], Item2::kValued) << "without a ship nothing is collected";
}

TEST_F(Item2Test, WithoutAScoreTaskTheItemIsStillCollected) {
    Ship();
    Item2* pool = Pool();
    // The item sits on the ship, so it is freed even though no Score task exists to credit.
    pool->AddItem(Item2::kValued, cameraX, cameraY, 0.0f, 50);
    pool->Update();
    EXPECT_EQ(pool->itemType[0], Item2::kFree);
}

TEST_F(Item2Test, AutoGetDrawsItemsInOnlyWithinItsRadius) {
    Player* ship = Ship();
    Item2* pool = Pool();
    // Item 0 lies 81 px away, just outside the 80 px auto-get radius; item 1 lies 79 px away, just
    // inside.
    pool->AddItem(Item2::kValued, cameraX + 81.0f, cameraY, 0.0f, 50);
    pool->AddItem(Item2::kValued, cameraX, cameraY + 79.0f, 0.0f, 50);
    for (int i = 0; i < 2; ++i) {
        // The speed is zeroed too, so any movement seen below comes only from the pull.
        pool->itemVelX[i] = pool->itemVelY[i] = 0.0f;
        pool->itemSpeed[i] = 0.0f;
    }
    pool->Update();
    EXPECT_EQ(pool->itemMotion[1], Item2::kDrifting) << "without ITEM AUTO GET";
    ship->autoGetActive = 1;
    ship->autoGetRadius = 80.0f;
    pool->Update();
    EXPECT_EQ(pool->itemMotion[0], Item2::kDrifting);
    EXPECT_EQ(pool->itemMotion[1], Item2::kDrawnIn);
    // While drawn in, the speed grows 0.2 per frame and the item moves that far toward the ship:
    // 79 becomes 78.8, then 78.4 after speed 0.4.
    EXPECT_FLOAT_EQ(pool->itemSpeed[1], 0.2f);
    EXPECT_FLOAT_EQ(pool->itemY[1], cameraY + 78.8f);
    pool->Update();
    EXPECT_FLOAT_EQ(pool->itemSpeed[1], 0.4f);
    EXPECT_FLOAT_EQ(pool->itemY[1], cameraY + 78.4f);
    // An item already being drawn in is removed once the ship is lost; the drifting item 0 stays.
    ship->state = PlayerState::Destroyed;
    pool->Update();
    EXPECT_EQ(pool->itemType[1], Item2::kFree) << "drawn to a lost ship: gone";
    EXPECT_EQ(pool->itemType[0], Item2::kValued);
}

TEST_F(Item2Test, ItemsBounceOffLargeEnemiesOncePerObject) {
    Item2* pool = Pool();
    pool->AddItem(Item2::kValued, cameraX + 200.0f, cameraY, 0.0f, 50);
    pool->itemHeading[0] = 0.0f;
    pool->itemSpeed[0] = 1.0f;
    const float sx = pool->itemScreenX[0], sy = pool->itemScreenY[0];
    // Three partner boxes at -100, +5 and -5 px from the item. Only box 1, at +5, is reached.
    partners.boxX = {sx - 100.0f, sx + 5.0f, sx - 5.0f};
    partners.boxY = {sy, sy, sy};
    // Two large enemies share the item's spot. The kind-100 one lets items through and the
    // kind-200 one bounces them, so exactly one draw happens.
    for (int32_t objectKind : {100, 200}) {
        TaskEx* object = CreateTask<TaskEx>(0.6f);
        object->groupId = TaskGroup::EnemyM;
        object->kind = objectKind;
        object->hitHalfW = object->hitHalfH = 10.0f;
    }
    GameSrand(5);
    Reference ref{GameRandState()};
    // Resets the counter so only this Update's hit tests are counted.
    hitTestCount = 0;
    pool->Update();
    // A bounce heading is 150 + (draw % 60) degrees, which is 150 to 209, so the item is turned
    // back roughly the way it came.
    const float heading = static_cast<float>(150 + ref.Next() % 60) * kDegree;
    EXPECT_EQ(GameRandState(), ref.state) << "one bounce: the kind-100 object lets items through";
    EXPECT_EQ(pool->itemHeading[0], heading);
    EXPECT_EQ(pool->itemVelX[0], std::cos(heading));
    EXPECT_EQ(partners.modeWord, 503) << "box 1 of 3 lies in the first half";
    EXPECT_EQ(hitTestCount, 2u) << "no ship, no pick-up test: boxes 0 and 1";
}

TEST_F(Item2Test, NothingMovesWhilePaused) {
    Item2* pool = Pool();
    pool->AddItem(Item2::kValued, 3000.0f, 3000.0f, 0.0f, 50);
    const float x = pool->itemX[0];
    // runState 59 holds the pool still: no move and no aging.
    runState = 59;
    pool->Update();
    EXPECT_EQ(pool->itemX[0], x);
    EXPECT_EQ(pool->itemAge[0], 0);
}

TEST_F(Item2Test, DrawsEachItemAtItsScaleAndAlpha) {
    texttest::DrawProbe probe;
    // Gives texture slot 0 a 512 px square sheet so the source rectangle can be read back in
    // pixels.
    probe.GiveSlot(0, 512, 512);
    Item2* pool = Pool();
    pool->AddItem(Item2::kValued, cameraX + 100.0f, cameraY, 0.0f, 5000);
    pool->Draw(probe.Sprite());
    ASSERT_EQ(probe.Log().size(), 1u);
    const auto& r = probe.Log()[0];
    const platform::RectI src = texttest::DrawProbe::Source(r, 512, 512);
    EXPECT_EQ(src.left, 128);
    EXPECT_EQ(src.top, 320);
    EXPECT_EQ(src.right, 160);
    EXPECT_EQ(src.bottom, 352);
    // Alpha 160 (0xA0) sits in the top byte over a white tint.
    EXPECT_EQ(r.firstQuad.color, 0xA0FFFFFFu);
    // A worth of 5000 scales by 1.25, so the 32 px cell is drawn 40 px wide.
    EXPECT_NEAR(texttest::DrawProbe::Size(r).x, 32.0f * 1.25f, 0.01f);
    const platform::Vec2 centre = texttest::DrawProbe::Centre(r);
    EXPECT_NEAR(centre.x, viewAnchorX + 100.0f, 0.01f);
    EXPECT_NEAR(centre.y, viewAnchorY, 0.01f);
}

TEST_F(Item2Test, HandsEveryFieldToTheDigest) {
    ExpectDigestCoversFields(*Pool());
}

} // namespace

} // namespace Item2Test_file
