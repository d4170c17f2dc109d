// The boss companions: the stage-7 core's sprites and their overlays, and the lights on the
// stage-2 boss's side parts.
#include <cmath>

#include "enemies/m/EnemyMFixture.h"
#include "bosses/Boss.h"

namespace enemym_test {
namespace EnemyMCompanionsTest_file {
namespace {

// Builds the records a companion-type object reads from (a group-7 stage-7 core and stage-2 boss
// side parts) and the companion itself, all in the shared task arena.
class EnemyMCompanionsTest : public EnemyMTestBase {
  public:
    // A group-7 record standing for the stage-7 core; only its common fields are read.
    static TaskEx* Core(float x, float y) {
        TaskEx* core = CreateTask<TaskEx>(0.55f);
        core->groupId = TaskGroup::Boss;
        // Matches the 10009 that Companion passes as its owner argument, so the companion can find
        // this record.
        core->kind = 10009;
        core->worldX = x;
        core->worldY = y;
        // 200 rather than 255, so the follow test can tell that the companion copied the core's
        // alpha instead of keeping its own.
        core->alpha = 200;
        return core;
    }
    // A bare boss record standing for a side part of the stage-2 boss.
    static Boss* Part(int32_t kind, float angle) {
        Boss* part = CreateTask<Boss>(0.55f);
        part->kind = kind;
        // Placed off the camera by (50, -30), so a light's offset shows up as a difference from
        // the part's position rather than from the camera.
        part->worldX = cameraX + 50.0f;
        part->worldY = cameraY - 30.0f;
        part->angle = angle;
        part->scaleX = part->scaleY = 1.0f;
        // The light tests change hp to 99999 and state to 45 as two of the ways a part stops
        // carrying its light.
        part->hp = 500.0f;
        part->state = 2;
        part->alpha = 255;
        return part;
    }
    EnemyM* Companion(float dx, float dy) {
        // Kind 500 at offset (dx, dy) from its owner, with link id 10500, owner 10009 and size
        // 1.0; the constructor also makes the kind-501 overlay as a second group object.
        return CreateTask<EnemyM>(0.78f, 500, dx, dy, 0.0f, 10500, 10009, 1.0f, 0);
    }
};

TEST_F(EnemyMCompanionsTest, FollowsTheCoreAtItsOffsetWithTheCoresAlpha) {
    TaskEx* core = Core(cameraX + 10.0f, cameraY + 20.0f);
    EnemyM* m = Companion(-100.0f, 64.0f);
    m->Update();
    // The position is the core's plus the offset, e.g. x = cameraX + 10 - 100.
    EXPECT_FLOAT_EQ(m->worldX, cameraX + 10.0f - 100.0f);
    EXPECT_FLOAT_EQ(m->worldY, cameraY + 20.0f + 64.0f);
    EXPECT_EQ(m->alpha, 200);
    core->worldX += 5.0f;
    m->Update();
    // The offset is reapplied to the core's current position on each update, so a 5 px move of the
    // core moves the companion by 5 px.
    EXPECT_FLOAT_EQ(m->worldX, cameraX + 15.0f - 100.0f);
}

TEST_F(EnemyMCompanionsTest, StartsFadingByChanceAfter185AndSurelyAfter270) {
    // Seeds are picked by their first draw, so the 186 cases separate the frame whose draw fades
    // the companion from the frame whose draw does not.
    const uint32_t seven = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 20 == 7; }, 1);
    const uint32_t other = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 20 != 7; }, 1);
    struct Case {
        int32_t counter2;
        uint32_t seed;
        uint64_t draws;
        bool fades;
    } cases[] = {
        {185, seven, 0, false}, {186, seven, 1, true}, {186, other, 1, false},
        {270, other, 1, false}, {271, other, 1, true}, {271, seven, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter2);
        // A fresh arena per case, so each case has exactly one core, one companion and its
        // overlay.
        InitTaskArena();
        TaskEx* core = Core(cameraX, cameraY);
        EnemyM* m = Companion(0.0f, 0.0f);
        core->counter2 = c.counter2;
        GameSrand(c.seed);
        // Counting from after GameSrand, so only the draws made by this one Update are measured.
        const uint64_t before = GameRandCount();
        m->Update();
        EXPECT_EQ(GameRandCount() - before, c.draws);
        EXPECT_EQ(m->state == -1, c.fades);
    }
}

TEST_F(EnemyMCompanionsTest, AFadingCompanionGrowsAndGoesAndItsOverlayGoesWithIt) {
    TaskEx* core = Core(cameraX, cameraY);
    EnemyM* m = Companion(0.0f, 0.0f);
    // The companion is group object 0 and the overlay its constructor made is object 1.
    auto* overlay = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, 1));
    ASSERT_EQ(overlay->kind, 501);
    core->alpha = 255;
    m->Update();
    overlay->Update();
    EXPECT_EQ(overlay->alpha, 255);
    EXPECT_EQ(overlay->scaleX, m->scaleX);
    EXPECT_EQ(overlay->worldX, m->worldX);
    const float scale = m->scaleX;
    // Past 270, so the next update starts the fade with certainty.
    core->counter2 = 300;
    m->Update(); // the fade starts
    int frames = 0;
    while (Alive(m) && frames < 100) {
        m->Update();
        ++frames;
    }
    // Alpha falls from 255 by 4 a frame, and 255 / 4 = 63.75 rounds up to 64 updates before the
    // companion is removed.
    EXPECT_EQ(frames, 64); // 255 down by 4 a frame
    // The scale grows by 0.02 a frame, 64 × 0.02 = 1.28 in all.
    EXPECT_NEAR(m->scaleX, scale + 64 * 0.02f, 1e-3f);
    EXPECT_TRUE(Alive(overlay));
    // The overlay is removed on its own next update once it finds its companion gone, not at the
    // moment the companion goes.
    overlay->Update();
    EXPECT_FALSE(Alive(overlay));
}

TEST_F(EnemyMCompanionsTest, WithoutTheCoreACompanionStaysAndNeverFades) {
    EnemyM* m = Companion(-100.0f, 64.0f);
    // The core is made after the companion, so the first update finds it and later updates, run
    // after its deletion, show what a companion does with no owner.
    TaskEx* core = Core(cameraX, cameraY);
    m->Update();
    DeleteTask(core);
    const float x = m->worldX, y = m->worldY;
    const int32_t a = m->alpha;
    const int32_t state = m->state;
    for (int n = 0; n < 100; ++n) {
        m->Update();
    }
    EXPECT_TRUE(Alive(m));
    EXPECT_EQ(m->worldX, x);
    EXPECT_EQ(m->worldY, y);
    EXPECT_EQ(m->alpha, a);
    EXPECT_EQ(m->state, state);
}

TEST_F(EnemyMCompanionsTest, ALightSitsOnItsPartTurnedAndScaledWithIt) {
    struct Case {
        float angle, scale;
        float dx, dy;
    } cases[] = {
        {0.0f, 1.0f, 236.0f, 112.0f},
        {1.5707963705f, 1.0f, -112.0f, 236.0f},
        {0.0f, 0.5f, 118.0f, 56.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        InitTaskArena();
        Boss* part = Part(2000, c.angle);
        part->scaleX = part->scaleY = c.scale;
        // Kind 3000 with offset (236, 112), link 10000 and owner argument 2000, the kind of the
        // part it belongs to.
        auto* light = CreateTask<EnemyM>(0.5499f, 3000, 236.0f, 112.0f, c.angle, 10000, 2000, 0.0f, 0);
        light->Update();
        EXPECT_NEAR(light->worldX, part->worldX + c.dx, 1e-3f);
        EXPECT_NEAR(light->worldY, part->worldY + c.dy, 1e-3f);
        EXPECT_EQ(light->angle, c.angle);
        EXPECT_EQ(light->scaleX, c.scale);
        EXPECT_EQ(light->alpha, 85); // a third of 255
    }
}

TEST_F(EnemyMCompanionsTest, ALightGoesWithItsPart) {
    struct Case {
        const char* what;
        void (*change)(Boss*);
    } cases[] = {
        {"gone", [](Boss* p) { DeleteTask(p); }},
        {"immune", [](Boss* p) { p->hp = 99999.0f; }},
        {"removed", [](Boss* p) { p->state = 45; }},
        {"other kind", [](Boss* p) { p->kind = 2001; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitTaskArena();
        Boss* part = Part(2000, 0.0f);
        auto* light = CreateTask<EnemyM>(0.5499f, 3000, 236.0f, 112.0f, 0.0f, 10000, 2000, 0.0f, 0);
        light->Update();
        ASSERT_TRUE(Alive(light));
        c.change(part);
        light->Update();
        EXPECT_FALSE(Alive(light));
    }
}

TEST_F(EnemyMCompanionsTest, ALightFlickersAmongThreeCellsEveryThirdFrame) {
    Part(2001, 0.0f);
    // The mirrored light, at x offset −236, on a part of kind 2001.
    auto* light = CreateTask<EnemyM>(0.5499f, 3000, -236.0f, 112.0f, 0.0f, 10000, 2001, 0.0f, 0);
    const std::vector<int32_t> r = Draws(5, 2);
    std::vector<float> lefts;
    for (int n = 0; n < 6; ++n) {
        light->Update();
        lefts.push_back(light->srcLeft);
    }
    const float first = static_cast<float>(r[0] % 3) * 64.0f, second = static_cast<float>(r[1] % 3) * 64.0f;
    // The cell stays at 0 for two updates. The third update takes the first draw mod 3 as one of
    // the cells 0, 64 or 128, and the sixth takes the second draw.
    EXPECT_EQ(lefts, (std::vector<float>{0.0f, 0.0f, first, first, first, second}));
    // Every cell lies in the band from y 128 to 256 of the texture.
    EXPECT_EQ(light->srcTop, 128.0f);
    EXPECT_EQ(light->srcBottom, 256.0f);
}

} // namespace
} // namespace EnemyMCompanionsTest_file
} // namespace enemym_test

