// The ring fortress and the phased boss in the running game with their stand-in sheets: once in
// the fight the ring shows its band around the core, and the plates show under the core; each
// fight leaves a screenshot in the build's artifacts folder.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "BossFixture.h"
#include "BossOnScreen.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "stages/ControlEnemy.h"

namespace Boss78OnScreenTest_file {

namespace {

void RequestBoss(int32_t stage) {
    stageId = stage;
    ControlEnemy* placer = CreateTask<ControlEnemy>(0.9f);
    gamePhase = ControlEnemy::kPhaseBossRequested;
    placer->SpawnBoss();
}

// The share of points on a circle of radius r about (cx, cy) whose pixel passes `lit`.
template <class Lit> float ShareOnCircle(const GameHarness& h, float cx, float cy, float r, Lit lit) {
    int hits = 0;
    constexpr int kPoints = 72;
    for (int k = 0; k < kPoints; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kPoints;
        const uint32_t p =
            h.Pixel(static_cast<int>(cx + std::cos(a) * r), static_cast<int>(cy + std::sin(a) * r));
        hits += lit(p) ? 1 : 0;
    }
    return static_cast<float>(hits) / kPoints;
}

uint32_t Channel(uint32_t p, int shift) {
    return p >> shift & 0xFF;
}

void Save(const GameHarness& h, const std::string& name) {
    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.SaveScreenshot(dir + "/" + name));
}

TEST(Boss78OnScreen, TheRingFortressShowsItsSteelBandAroundTheCore) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    boss_test::StartBossFight(10, {{"DATA/GDAT/a-boss7-1.gdat", 13}});
    RequestBoss(10);
    for (int i = 0; i < 200; ++i) {
        const Boss* core = Boss::FindBossByKind(Boss7::kCore);
        ASSERT_NE(core, nullptr);
        if (core->state == Boss::kInPlay) {
            break;
        }
        ASSERT_TRUE(h.Step());
    }
    Boss* core = Boss::FindBossByKind(Boss7::kCore);
    ASSERT_EQ(core->state, Boss::kInPlay);
    core->moveMode = 0; // hold it still under the camera
    cameraX = core->worldX;
    cameraY = core->worldY;
    ASSERT_TRUE(h.Step(2));
    core = Boss::FindBossByKind(Boss7::kCore);
    const float cx = core->drawX, cy = core->drawY;
    Save(h, "boss7-ring.png");
    // The band: a bluish steel, brighter than the ground, on much of the circle (the pods, sockets,
    // rivets and the band's own edges take the rest).
    const float band = ShareOnCircle(h, cx, cy, 168.0f, [](uint32_t p) {
        return Channel(p, 0) > Channel(p, 16) && Channel(p, 0) + Channel(p, 8) + Channel(p, 16) > 300u;
    });
    EXPECT_GT(band, 0.4f);
    // Between the eye and the band the ground shows through on most of the circle.
    const float inside = ShareOnCircle(h, cx, cy, 110.0f, [](uint32_t p) {
        return Channel(p, 0) > Channel(p, 16) && Channel(p, 0) + Channel(p, 8) + Channel(p, 16) > 300u;
    });
    EXPECT_LT(inside, band);
}

TEST(Boss78OnScreen, ThePlatesShowUnderThePhasedBossGreyWhileItCannotBeHurt) {
    GameHarness h{HarnessBackend::Software, true};
    ASSERT_TRUE(h.Start());
    boss_test::StartBossFight(8, {{"DATA/GDAT/a-boss8-1.gdat", 13},
                                  {"DATA/GDAT/a-boss8-2.gdat", 15},
                                  {"DATA/GDAT/a-boss8-3.gdat", 16}});
    RequestBoss(8);
    for (int i = 0; i < 200; ++i) {
        const Boss* core = Boss::FindBossByKind(Boss8::kCore);
        ASSERT_NE(core, nullptr);
        if (core->state == Boss::kInPlay) {
            break;
        }
        ASSERT_TRUE(h.Step());
    }
    Boss* core = Boss::FindBossByKind(Boss8::kCore);
    ASSERT_EQ(core->state, Boss::kInPlay);
    core->moveMode = 0;
    cameraX = core->worldX;
    cameraY = core->worldY;
    ASSERT_TRUE(h.Step(2));
    core = Boss::FindBossByKind(Boss8::kCore);
    const float cx = core->drawX, cy = core->drawY;
    Save(h, "boss8-plates.png");
    // The plates' paint, drawn grey, fills the ring between the core and the pods.
    const float plate = ShareOnCircle(
        h, cx, cy, 60.0f, [](uint32_t p) { return Channel(p, 0) + Channel(p, 8) + Channel(p, 16) > 120u; });
    EXPECT_GT(plate, 0.6f);
    // Far outside the plates only the ground and the guards setting out show.
    const float far = ShareOnCircle(
        h, cx, cy, 300.0f, [](uint32_t p) { return Channel(p, 0) + Channel(p, 8) + Channel(p, 16) > 120u; });
    EXPECT_LT(far, plate);
}

} // namespace

} // namespace Boss78OnScreenTest_file
