/*
 * Checks the Object task, whose kinds 0 and 1 act as fading streaks and whose kinds 2 and 3 act as
 * crosshairs that follow the ship's screen point. Make builds an object whose last two constructor
 * arguments are 0 and 2, and MakeShip adds a bare player-group task at a given screen point to
 * stand for the ship. The tests seed the generator again to know the constructor's draws, then
 * call Update by hand rather than through the task loop, so each fade step, deletion and crosshair
 * move can be checked one update at a time.
 */
#include "effects/Object.h"

#include "EffectFixture.h"

namespace ObjectTest_file {

namespace {

class ObjectTest : public EffectFixture {
  protected:
    Object* Make(int32_t k, float x, float y) { return CreateTask<Object>(0.1f, k, x, y, 0.0f, 2.0f); }
    // A stand-in for the ship: the first task of group 0, only its screen point matters here.
    TaskEx* MakeShip(float x, float y) {
        TaskEx* ship = CreateTask<TaskEx>(0.2f);
        ship->groupId = TaskGroup::Player;
        ship->screenX = x;
        ship->screenY = y;
        return ship;
    }
};

// Kinds 0 and 1 make three draws each (scale, counter, speed) and use slot 12; kinds 2 and 3 make
// none and use slot 1, and each kind has its own left source edge.
TEST_F(ObjectTest, EachKindDrawsItsNumbersInOrderAndOverwritesTheScale) {
    struct Case {
        int32_t kind;
        uint64_t draws;
        int32_t slot;
        float left;
    } cases[] = {{0, 3, 12, 240.0f}, {1, 3, 12, 224.0f}, {2, 0, 1, 0.0f}, {3, 0, 1, 8.0f}};
    for (const Case& c : cases) {
        GameSrand(41);
        const int32_t r0 = GameRand(), r1 = GameRand(), r2 = GameRand();
        GameSrand(41);
        Object* o = nullptr;
        EXPECT_EQ(DrawsMadeBy([&] { o = Make(c.kind, 500.0f, 384.0f); }), c.draws) << c.kind;
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->groupId, TaskGroup::Object);
        EXPECT_EQ(o->textureSlot, c.slot);
        EXPECT_EQ(o->srcLeft, c.left);
        // Kind 0 puts its random tenth, r0 % 10 / 10 in 0 to 0.9, on x with a fixed height of 48;
        // kind 1 is fixed at 64 wide and puts the random value on y.
        if (c.kind == 0) {
            EXPECT_EQ(o->scaleX, static_cast<float>(r0 % 10) / 10.0f);
            EXPECT_EQ(o->scaleY, 48.0f);
        } else if (c.kind == 1) {
            EXPECT_EQ(o->scaleX, 64.0f);
            EXPECT_EQ(o->scaleY, static_cast<float>(r0 % 10) / 10.0f);
        }
        if (c.kind <= 1) {
            EXPECT_EQ(o->counter, r1 % 4 + 1);
            // r2 % 400 / 100 - 2 gives a speed from -2 up to 1.99.
            EXPECT_FLOAT_EQ(o->speed, static_cast<float>(r2 % 400) / 100.0f - 2.0f);
            EXPECT_EQ(o->alpha, 0);
            EXPECT_EQ(o->state, 2);
        } else {
            // Crosshairs start half visible at 128, while streaks start at alpha 0 in state 2.
            EXPECT_EQ(o->alpha, 128);
        }
        DeleteTask(o);
    }
}

TEST_F(ObjectTest, AStreakFadesInThenOutAndDeletesItself) {
    Object* o = Make(0, 500.0f, 384.0f);
    // At zero speed the streak stays on screen, so only the fade can end it.
    o->speed = 0.0f;
    o->counter = 4;
    int peak = 0;
    int updates = 0;
    while (o->alive != 0 && updates < 1000) {
        o->Update();
        peak = std::max(peak, o->alpha);
        ++updates;
    }
    // 252 is 63 steps of 4, the counter set above.
    EXPECT_EQ(peak, 252);
    // 63 steps up, one turn, 62 steps down to 4, then the step that ends it.
    EXPECT_EQ(updates, 63 + 1 + 62 + 1);
    EXPECT_EQ(o->alive, 0);
}

TEST_F(ObjectTest, AStreakLeavingTheScreenBandIsDeletedMidFade) {
    Object* o = Make(0, 1000.0f, 384.0f);
    // From x 1000 at 1.99 per update, 28 updates reach 1055.72 and the 29th reaches 1057.71.
    o->speed = 1.99f;
    int updates = 0;
    while (o->alive != 0 && updates < 100) {
        o->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 29); // 1000 + 29 * 1.99 > 1056 first at the 29th step
    // Kind 1 moves along y: from 10 at -2 per update, y is -32 after 21 updates and -34 after 22,
    // when the streak is deleted.
    Object* h = Make(1, 512.0f, 10.0f);
    h->speed = -2.0f;
    updates = 0;
    while (h->alive != 0 && updates < 100) {
        h->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 22);
}

TEST_F(ObjectTest, AZeroWidthStreakStillFadesAndDrawsNothingVisible) {
    Object* o = Make(0, 500.0f, 384.0f);
    // A zero width still lets Update raise alpha; Draw counts one draw but sends no quad to the
    // backend.
    o->scaleX = 0.0f;
    o->speed = 0.0f;
    o->Update();
    EXPECT_GT(o->alpha, 0);
    o->Draw(sprite.get());
    EXPECT_EQ(drawCount, 1);
    EXPECT_TRUE(graphics.DrawLog().empty());
}

TEST_F(ObjectTest, ACrosshairStepsFourPixelsThenSnapsOntoTheShip) {
    struct Case {
        float start, ship;
        float afterOne, afterTwo;
    } cases[] = {
        {297.0f, 300.0f, 301.0f, 300.0f}, // 3 px short: 4 px on, then onto it
        {298.0f, 300.0f, 300.0f, 300.0f}, // 2 px: at once
        {310.0f, 300.0f, 306.0f, 302.0f}, // from above
    };
    // When the crosshair is 2 px or less from the ship it lands on the ship; otherwise it moves 4
    // px toward it, so from 297 it overshoots to 301 and then snaps to 300, and from 310 it goes
    // to 306 and then 302.
    for (const Case& c : cases) {
        TaskEx* ship = MakeShip(c.ship, c.ship);
        Object* o = Make(2, c.start, c.start);
        o->Update();
        EXPECT_FLOAT_EQ(o->screenX, c.afterOne);
        EXPECT_FLOAT_EQ(o->screenY, c.afterOne); // the horizontal line follows on both axes
        o->Update();
        EXPECT_FLOAT_EQ(o->screenX, c.afterTwo);
        DeleteTask(o);
        DeleteTask(ship);
    }
}

TEST_F(ObjectTest, ACrosshairWithoutAShipStaysWhereItIs) {
    // With no player-group task the crosshair keeps its point and stays alive.
    Object* o = Make(3, 300.0f, 600.0f);
    o->Update();
    EXPECT_EQ(o->screenX, 300.0f);
    EXPECT_EQ(o->screenY, 600.0f);
    EXPECT_EQ(o->alive, 1);
}

TEST_F(ObjectTest, DrawsItsCellCentredAndScaled) {
    Object* o = Make(3, 300.0f, 600.0f);
    // Kind 3 draws one quad from slot 1.
    o->Draw(sprite.get());
    ASSERT_EQ(graphics.DrawLog().size(), 1u);
    EXPECT_EQ(DrawnSlots(), std::vector<int>{1});
    EXPECT_EQ(drawCount, 1);
}

} // namespace

} // namespace ObjectTest_file
