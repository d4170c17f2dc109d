// Stage 1's own parts: the decorations, the underlay animation and draw, its spawns.
#include <algorithm>
#include <cmath>

#include "StageFixture.h"
#include "core/Random.h"
#include "harness/DigestCoverage.h"
#include "stages/Stage1.h"
#include "text/TextFixtures.h"

namespace Stage1Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

using Stage1Run = StageTest;

// Checks that Stage1's digest reaches every field Stage1 adds on top of TaskEx, so a new field
// left out of the digest fails here.
TEST_F(Stage1Run, DigestCoversEveryField) {
    Stage1* s = CreateTask<Stage1>(0.2f, 1);
    ExpectDigestCoversFields<Stage1, TaskEx>(*s);
}

TEST_F(Stage1Run, StartValues) {
    Stage1* s = CreateTask<Stage1>(0.2f, 1);
    EXPECT_EQ(stageId, 1);
    // The constructor sets the shared camera and view angle, so these are read from the fixture's
    // globals rather than from the stage.
    EXPECT_EQ(cameraX, 2560.0f);
    EXPECT_EQ(cameraY, 4672.0f);
    EXPECT_EQ(viewAngle, 0.56f);
    EXPECT_EQ(s->windowRow, 122);
    EXPECT_EQ(s->windowCol, 56);
    EXPECT_EQ(s->brightness, 255);
    EXPECT_EQ(s->mapCols, 150);
    EXPECT_EQ(s->mapRows, 150);
}

TEST_F(Stage1Run, ThirtyDecorationsAheadOfTheStart) {
    // The seed is set before construction and set again below, so the loop can replay the same
    // random values the constructor used for its 30 decorations.
    GameSrand(99);
    CreateTask<Stage1>(0.2f, 1);
    const auto shots = fake.Named("CreateSingleShot");
    ASSERT_EQ(shots.size(), 30u);
    GameSrand(99);
    // The decorations are centred on a point 500 units ahead of the start camera along the view
    // angle, worked in double precision as the expectations require.
    const double px = 2560.0 - 500.0 * std::sin(static_cast<double>(0.56f));
    const double py = 4672.0 - 500.0 * std::cos(static_cast<double>(0.56f));
    for (const auto& c : shots) {
        // Each decoration draws three values in this order: angle, then y, then x; reordering
        // these calls would shift every expectation.
        const int32_t ra = GameRand();
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        EXPECT_EQ(c.kind, 992);
        EXPECT_EQ(c.priority, 0.45f);
        EXPECT_EQ(c.value, 0.0f); // speed
        // Worked example: ra % 40 == 10 gives 0.56 - 0.35 + 0.10 + 0.2 = 0.51.
        EXPECT_EQ(c.angle, static_cast<float>(0.56f - 0.35 + (ra % 40) / 100.0 + 0.2));
        EXPECT_EQ(c.y, static_cast<float>(py - 200.0 + ry % 400));
        EXPECT_EQ(c.x, static_cast<float>(px - 300.0 + rx % 600));
    }
}

TEST_F(Stage1Run, NoDecorationsInOtherModes) {
    // Mode 28 instead of 1 places no decorations at all.
    CreateTask<Stage1>(0.2f, 28);
    EXPECT_EQ(fake.Count("CreateSingleShot"), 0);
}

TEST_F(Stage1Run, UnderlayCycleOf49Frames) {
    Stage1* s = CreateTask<Stage1>(0.2f, 1);
    std::vector<int32_t> seen;
    for (int i = 0; i < 50; ++i) {
        s->Update();
        seen.push_back(s->animTile);
    }
    std::vector<int32_t> expected;
    // 11 frames of tile 3, 12 of tile 4, 12 of tile 11 and 14 of tile 12 make 49; the 50th update
    // wraps back to tile 3.
    expected.insert(expected.end(), 11, 3);
    expected.insert(expected.end(), 12, 4);
    expected.insert(expected.end(), 12, 11);
    expected.insert(expected.end(), 14, 12);
    expected.push_back(3);
    EXPECT_EQ(seen, expected);
}

TEST_F(Stage1Run, WaterCellsDrawTheUnderlayFirst) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    Stage1* s = CreateTask<Stage1>(0.2f, 1);
    s->animTile = 11;
    s->brightness = 200;
    // Values on both sides of each water range (17/18, 23/24, 25/26, 31/32) pin the exact bounds
    // 18..23 and 26..31.
    for (int value : {24, 25, 17, 32, 18, 23, 26, 31}) {
        SCOPED_TRACE(value);
        for (int i = 0; i < Stage1::kCells; ++i) {
            s->cells[i] = value;
        }
        probe.Clear();
        s->Draw(probe.Sprite());
        const auto& log = probe.Log();
        const bool water = (value >= 18 && value <= 23) || (value >= 26 && value <= 31);
        ASSERT_FALSE(log.empty());
        if (!water) {
            for (const auto& r : log) {
                EXPECT_EQ(texttest::DrawProbe::Source(r, 256, 256).left, value % 8 * 32);
                // Brightness 200 is 0xC8 in each colour channel, with full alpha.
                EXPECT_EQ(r.firstQuad.color, 0xFFC8C8C8u);
            }
            continue;
        }
        // Each water cell logs a pair: the underlay first, then its own tile.
        ASSERT_EQ(log.size() % 2, 0u);
        for (size_t i = 0; i < log.size(); i += 2) {
            const platform::RectI under = texttest::DrawProbe::Source(log[i], 256, 256);
            // Tile 11 lies in column 11 % 8 = 3 and row 11 / 8 = 1 of the 256-wide atlas, hence
            // left 96 and top 32.
            EXPECT_EQ(under.left, 3 * 32); // tile 11
            EXPECT_EQ(under.top, 32);
            EXPECT_EQ(log[i].firstQuad.color, 0xC0C8C8C8u);
            const platform::RectI own = texttest::DrawProbe::Source(log[i + 1], 256, 256);
            EXPECT_EQ(own.left, value % 8 * 32);
            EXPECT_EQ(own.top, value / 8 * 32);
            EXPECT_EQ(log[i + 1].firstQuad.color, 0xFFC8C8C8u);
        }
    }
}

TEST_F(Stage1Run, SpawnsByTheSceneFrame) {
    Stand(TaskGroup::EnemyH, 0.675f);
    GameSrand(4321);
    Stage1* s = CreateTask<Stage1>(0.2f, 1);
    playerDockState = 2;
    objectSerial = 10000;
    forwardSpeed = sideSpeed = 0.0f;
    // With makeObjects off, the fake records the calls but creates nothing, which shows how
    // serials advance when no object is made.
    fake.makeObjects = false;
    for (int frame = 0; frame <= 500; ++frame) {
        s->Update();
    }
    // Frame 500: the single fighter near the ship.
    auto singles = fake.Named("AddEnemyH");
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(singles[0].kind, 1);
    EXPECT_EQ(singles[0].x, singles[0].cameraX);
    EXPECT_EQ(singles[0].y, singles[0].cameraY - 100.0f);
    EXPECT_EQ(singles[0].serial, 10000);
    EXPECT_EQ(singles[0].owner, 99999);
    for (int frame = 501; frame < 800; ++frame) {
        s->Update();
    }
    EXPECT_EQ(fake.Count("CreateEnemyM"), 0);
    // The single fighter took serial 10000 and moved the counter to 10001. The large enemy is
    // handed 10001, but the counter stays there because no object was made.
    s->Update(); // frame 800: the large enemy, which takes no serial when it is not made
    ASSERT_EQ(fake.Count("CreateEnemyM"), 1);
    const auto m = fake.Named("CreateEnemyM")[0];
    EXPECT_EQ(m.kind, 77);
    EXPECT_EQ(m.priority, 0.662f);
    EXPECT_EQ(m.serial, 10001);
    EXPECT_EQ(objectSerial, 10001);
    for (int frame = 801; frame < 1000; ++frame) {
        s->Update();
    }
    EXPECT_EQ(fake.Count("AddEnemyH"), 1);
    s->Update(); // frame 1000: the wave of five (the timer started at frame 501)
    const auto wave = fake.Named("AddEnemyH");
    ASSERT_EQ(wave.size(), 6u);
    GameSrand(4321);
    // The seed is reset and the 1040 draws made before the wave are skipped, so each wave
    // fighter's y and x values line up.
    for (int i = 0; i < 90 + 950; ++i) {
        GameRand();
    }
    for (size_t i = 1; i < 6; ++i) {
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        EXPECT_EQ(wave[i].kind, 7);
        EXPECT_EQ(wave[i].owner, 77777);
        EXPECT_EQ(wave[i].y, wave[i].cameraY - 480.0f + ry % 768);
        EXPECT_EQ(wave[i].x, wave[i].cameraX - 300.0f + rx % 600);
        // The serials run 10001..10005 because the large enemy never advanced the counter.
        EXPECT_EQ(wave[i].serial, static_cast<int32_t>(10000 + i));
    }
    EXPECT_EQ(timedSpawnCount, 1);
}

TEST_F(Stage1Run, NoSingleFighterWhileThreeFly) {
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage1* s = CreateTask<Stage1>(0.2f, 1);
    // The fake reports three kind-1 fighters alive, and that blocks the single fighter at frame
    // 500.
    fake.countedKind = 1;
    fake.countAnswer = 3;
    for (int frame = 0; frame <= 500; ++frame) {
        s->Update();
    }
    EXPECT_EQ(fake.Count("AddEnemyH"), 0);
}

} // namespace

namespace {

using Stage1Boss = stagetest::StageTest;

TEST_F(Stage1Boss, TilesDimToTheFloorInTheBossSequence) {
    Stage1* s = CreateTask<Stage1>(0.2f, 1);
    gamePhase = 11;
    s->Update(); // the clear-out
    EXPECT_EQ(s->brightness, 255);
    for (int k = 1; k <= 80; ++k) {
        s->Update();
        // Brightness drops by one per update from 255 and reaches the floor of 192 at k = 63; it
        // then stays at 192 through k = 80.
        ASSERT_EQ(s->brightness, std::max(192, 255 - k)) << k;
    }
}

} // namespace

} // namespace Stage1Test_file
