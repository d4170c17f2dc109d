/*
 * Tests the final-stage enemy kinds: conveyor emitters with their receivers and blocks, shuttles,
 * crossing bars, the bar beam, scenery and the beam shot. Each test adds entries to the fixture's
 * pool and advances them in one of two ways: whole-pool Update calls, or EnemyLKinds::Step on a
 * single entry. It then reads the pool's per-entry arrays. Spawns into the partner group show up
 * as "enemyh" records in calls, in serial order. Stage maps, a ship and a bullet task are created
 * only when a test needs tile probes, shield damage or bullets to erase.
 */
#include "enemies/l/EnemyLKindsFinalStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "enemies/l/EnemyLTargetsFixture.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"
#include "stages/StageBase.h"

namespace finalstage_test {
namespace EnemyLFinalStageTest_file {
namespace {

using namespace EnemyLKinds::FinalStage;
using targetstest::calls;

// Expected angles are built from these truncated values rather than exact pi, and the
// float-equality checks against set-up angles depend on that.
constexpr float kHalfTurn = 3.1415f;
constexpr float kQuarter = 1.57075f;

// A stage whose every map cell holds one value.
class OneTileStage : public StageBase {
  public:
    // Every coordinate gets the same tile, so changing tile between cases switches the whole map
    // at once.
    int32_t TileAt(float, float) override { return tile; }
    int32_t tile = 0;
};

// stageId is set after the base SetUp, so the base's own initialisation runs first and the
// final-stage id is not overwritten.
class FinalStageTest : public targetstest::TargetsTest {
  protected:
    void SetUp() override {
        TargetsTest::SetUp();
        stageId = 13;
    }
    // Keeps the recorded order, which the tests read as spawn order alongside the serials each
    // record carries.
    std::vector<targetstest::Call> Sprites() const {
        std::vector<targetstest::Call> out;
        for (const auto& c : calls) {
            if (c.what == "enemyh") {
                out.push_back(c);
            }
        }
        return out;
    }
    // A ship flying at (x, y) on the screen with its shield up.
    Player* Ship(float x, float y) {
        // A zeroed loadout; tests later refill the shield to 100 and clear hitThisFrame before
        // each case, then read any shield below 100 as a hit.
        const int32_t loadout[20] = {};
        Player* ship = CreateTask<Player>(0.3f, 0, loadout);
        ship->state = PlayerState::Flying;
        ship->screenX = x;
        ship->screenY = y;
        ship->hitHalfW = ship->hitHalfH = 4.0f;
        ship->shieldWorking = 1;
        ship->shield = 100.0f;
        ship->hitThisFrame = 0;
        playerHitState = 2;
        playerDockState = 2;
        return ship;
    }
};

// --- conveyors ---

TEST_F(FinalStageTest, TheEmitterPlacesItsReceiverByModeAndTheStandingSpritesTakeSerialsInOrder) {
    // Without this partner group no "enemyh" records appear, as the next test shows.
    Partner(TaskGroup::EnemyH);
    // Receiver offset and speed follow param: in mode 0, -928 puts the receiver 928 px below with
    // speed 4.64 (928/200), and -3200 gives 3200 and 16. Mode 1 flips both signs.
    struct Case {
        int32_t mode, param;
        float emitterAngle; // after its set-up, for an angle argument of 0.25
        bool receiver;
        float receiverDy, receiverSpeed;
    } cases[] = {
        {0, -928, 0.25f + kHalfTurn, true, 928.0f, 4.64f},
        {0, -3200, 0.25f + kHalfTurn, true, 3200.0f, 16.0f},
        {1, -928, 0.0f, true, -928.0f, -4.64f},
        {2, -928, 0.25f + kHalfTurn, false, 0, 0}, // modes no stage uses: no receiver
        {3, -928, 0.0f, false, 0, 0},
        {7, -928, 0.25f, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The pool and the recorded calls are cleared per case, so slot em + 1 and the sprite list
        // hold only this case's entries.
        pool->ResetPool();
        calls.clear();
        // Serials come from the global objectSerial, so expected serials are counted from its
        // value just before this case adds anything.
        const int32_t first = objectSerial;
        const int32_t em = pool->AddEntry(kEmitter, cameraX, cameraY, 0.25f, 1, c.mode, c.param);
        EXPECT_FLOAT_EQ(pool->e.angle[em], c.emitterAngle) << c.mode;
        EXPECT_EQ(pool->e.state[em], 45) << "immune from the start";
        EXPECT_EQ(pool->e.hp[em], 9999.0f);
        const std::vector<targetstest::Call> sprites = Sprites();
        if (!c.receiver) {
            // With no receiver, the emitter's sprite takes the first serial because nothing is
            // nested before it.
            EXPECT_EQ(pool->e.kind[em + 1], 9999) << c.mode;
            ASSERT_EQ(sprites.size(), 1u) << c.mode;
            EXPECT_EQ(sprites[0].owner, em);
            EXPECT_EQ(sprites[0].serial, first);
            continue;
        }
        // The receiver always takes the slot directly after the emitter.
        const int32_t rc = em + 1;
        ASSERT_EQ(pool->e.kind[rc], kReceiver) << c.mode;
        EXPECT_EQ(pool->e.ownerId[rc], em);
        EXPECT_FLOAT_EQ(pool->e.worldY[rc], cameraY + c.receiverDy);
        EXPECT_FLOAT_EQ(pool->e.speed[rc], c.receiverSpeed);
        // The receiver faces back along the belt: for mode 0 the emitter holds 0.25 + kHalfTurn
        // and the receiver 0.25 + 2·kHalfTurn.
        EXPECT_FLOAT_EQ(pool->e.angle[rc], c.emitterAngle + kHalfTurn);
        ASSERT_EQ(sprites.size(), 2u);
        EXPECT_EQ(pool->e.serial[rc], first) << "the receiver first";
        EXPECT_EQ(sprites[0].kind, kStandingSprite);
        EXPECT_EQ(sprites[0].owner, rc);
        EXPECT_EQ(sprites[0].serial, first + 1) << "then the receiver's sprite, in the nested call";
        EXPECT_FLOAT_EQ(sprites[0].y, cameraY + c.receiverDy);
        EXPECT_EQ(sprites[1].owner, em);
        EXPECT_EQ(sprites[1].serial, first + 2) << "the emitter's own last";
        EXPECT_FLOAT_EQ(sprites[1].angle, c.emitterAngle);
    }
}

TEST_F(FinalStageTest, WithoutTheSmallPoolTheConveyorStillStands) {
    // No Partner call here: the receiver is still built in the next slot, but no sprite records
    // appear.
    const int32_t em = pool->AddEntry(kEmitter, cameraX, cameraY, 0.0f, 1, 0, -928);
    EXPECT_EQ(pool->e.kind[em + 1], kReceiver);
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(FinalStageTest, BlocksAccelerateCruiseBrakeAndArriveAtTheStagesTwoDistances) {
    struct Case {
        int32_t param;
        float cruise;
    } cases[] = {{-928, 4.0f}, {-3200, 16.0f}};
    for (const Case& c : cases) {
        pool->ResetPool();
        const int32_t em = pool->AddEntry(kEmitter, cameraX, cameraY, 0.0f, 1, 0, c.param);
        const int32_t rc = em + 1;
        // The new block lands in the slot after the receiver.
        pool->e.cycle[rc] = 1000; // emits at its next update
        pool->Update();
        const int32_t block = rc + 1;
        ASSERT_EQ(pool->e.kind[block], kBlock) << c.param;
        EXPECT_EQ(pool->e.maxSpeed[block], c.cruise);
        EXPECT_FLOAT_EQ(pool->e.worldX[block], pool->e.worldX[em]);
        std::vector<int32_t> phases{pool->e.subState[block]};
        float top = 0.0f;
        int frames = 0;
        // The 3000-frame cap ends the loop if a block never arrives.
        while (pool->e.kind[block] == kBlock && frames < 3000) {
            const float x = pool->e.worldX[block], y = pool->e.worldY[block];
            pool->Update();
            ++frames;
            // Once the block's slot changes kind it has arrived; its last position is checked to
            // lie within 48 px of the receiver in y.
            if (pool->e.kind[block] != kBlock) {
                EXPECT_LT(std::fabs(pool->e.worldY[rc] - y), 32.0f + 16.0f);
                EXPECT_LT(std::fabs(pool->e.worldX[rc] - x), 1.0f) << "straight down the belt";
                break;
            }
            // Only changes of subState are recorded, so phases is the sequence of distinct phases:
            // 4 while accelerating, 2 cruising, 7 braking.
            if (phases.back() != pool->e.subState[block]) {
                phases.push_back(pool->e.subState[block]);
            }
            top = std::max(top, pool->e.speed[block]);
        }
        EXPECT_EQ(phases, (std::vector<int32_t>{4, 2, 7})) << c.param;
        EXPECT_EQ(pool->e.kind[block], kDeadEntryKind) << "arrived after " << frames << " frames";
        // Top speed ends above cruise by less than 0.11, so the acceleration overshoots by under
        // that before cruising.
        EXPECT_GT(top, c.cruise);
        EXPECT_LT(top, c.cruise + 0.11f);
        // Braking bottoms out near cruise/2.5: for the -928 belt, 4/2.5 = 1.6, so at least 1.3
        // allowing 0.3 slack.
        EXPECT_GE(pool->e.speed[block], c.cruise / 2.5f - 0.3f) << "braked to the crawl";
    }
}

TEST_F(FinalStageTest, AReceiverSlowerThanOneEmitsBlocksThatNeverArriveUntilThe320Cap) {
    // A param of -100 gives a receiver speed of 0.5 (100/200).
    const int32_t em = pool->AddEntry(kEmitter, cameraX, cameraY, 0.0f, 1, 0, -100);
    const int32_t rc = em + 1;
    EXPECT_FLOAT_EQ(pool->e.speed[rc], 0.5f);
    // 317 fillers owned by the receiver, placed 2000 px off, push the count close to the cap
    // before the first emission.
    for (int n = 0; n < 317; ++n) {
        pool->AddEntry(kBlock, cameraX + 2000.0f, cameraY, 0.0f, 1, rc, 0);
    }
    pool->e.cycle[rc] = 1000;
    pool->Update();
    // The emitted block sits after the emitter, the receiver and the 317 fillers.
    const int32_t block = em + 2 + 317;
    ASSERT_EQ(pool->e.kind[block], kBlock);
    EXPECT_EQ(pool->e.maxSpeed[block], 0.0f);
    // Added above the receiver, it ran its first frame in the same update.
    EXPECT_EQ(pool->e.subState[block], 2) << "cruising from its first frame";
    EXPECT_FLOAT_EQ(pool->e.speed[block], 0.2f);
    // 364 updates are enough for further emissions; the count stops at 320 and the tracked block
    // is still cruising.
    for (int n = 0; n < 91 * 4; ++n) {
        pool->Update();
    }
    EXPECT_EQ(pool->CountKind(kBlock), 320);
    EXPECT_EQ(pool->e.subState[block], 2) << "never brakes";
    EXPECT_EQ(pool->e.kind[block], kBlock);
}

TEST_F(FinalStageTest, TheReceiverEmitsByItsSpeedAndDifficulty) {
    struct Case {
        int32_t param, difficulty, interval;
    } cases[] = {{-928, 29, 90},  {-928, 28, 80}, {-3200, 2, 55},
                 {-3200, 28, 50}, {-1998, 2, 90}, {-2000, 2, 55}};
    for (const Case& c : cases) {
        pool->ResetPool();
        difficulty = c.difficulty;
        const int32_t em = pool->AddEntry(kEmitter, cameraX, cameraY, 0.0f, 1, 0, c.param);
        const int32_t rc = em + 1;
        // The cycle starts at 0, so the block appears on step interval + 1 (91 for 90), and the
        // cycle is back at 0 afterwards.
        pool->e.cycle[rc] = 0;
        int emittedAt = 0;
        for (int n = 1; n <= 200 && emittedAt == 0; ++n) {
            // Only the receiver is stepped, so no other entry advances meanwhile.
            EnemyLKinds::Step(*pool, rc);
            if (pool->CountKind(kBlock) > 0) {
                emittedAt = n;
            }
        }
        EXPECT_EQ(emittedAt, c.interval + 1) << c.param << " at " << c.difficulty;
        EXPECT_EQ(pool->e.cycle[rc], 0);
    }
}

TEST_F(FinalStageTest, AShuttleReversesAtCellsOfZeroAndOtherwiseRunsTwoStepsAFrame) {
    // Created as a task so the shuttle's tile probes read this stage.
    OneTileStage* stage = CreateTask<OneTileStage>(0.3f);
    ASSERT_NE(stage, nullptr);
    struct Case {
        int32_t tile;
        std::vector<int32_t> subStates;
        float moved; // along +x after three frames
    } cases[] = {
        {0, {502, 503, 502}, 0.0f},   // a wall everywhere: back and forth on the spot
        {5, {4, 4, 4}, 3 * 2 * 1.5f}, // open floor
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        stage->tile = c.tile;
        // Owner -2 and param 6 give speed 1.5 and start the shuttle in subState 4.
        const int32_t s = pool->AddEntry(kShuttle, cameraX, cameraY, 0.0f, 1, -2, 6);
        EXPECT_FLOAT_EQ(pool->e.speed[s], 1.5f);
        EXPECT_EQ(pool->e.subState[s], 4);
        const float x0 = pool->e.worldX[s];
        std::vector<int32_t> seen;
        for (int n = 0; n < 3; ++n) {
            EnemyLKinds::Step(*pool, s);
            seen.push_back(pool->e.subState[s]);
        }
        EXPECT_EQ(seen, c.subStates) << "tile " << c.tile;
        EXPECT_NEAR(pool->e.worldX[s] - x0, c.moved, 1e-3f) << "tile " << c.tile;
        // Of its nine boxes, box 0 sits 32 px left of the centre and box 8 sits 32 px below it.
        EXPECT_FLOAT_EQ(pool->e.subWorldX[s][0], pool->e.worldX[s] - 32.0f);
        EXPECT_FLOAT_EQ(pool->e.subWorldY[s][8], pool->e.worldY[s] + 32.0f);
    }
}

// A stage whose map holds 0 in one cell and open floor (5) everywhere else.
class OneHoleStage : public StageBase {
  public:
    int32_t TileAt(float x, float y) override {
        // Cells are 32 px and floor keeps negative coordinates in the right cell: x = 5008 gives
        // col 156 (156.5 floored).
        const int32_t col = static_cast<int32_t>(std::floor(x / 32.0f));
        const int32_t row = static_cast<int32_t>(std::floor(y / 32.0f));
        return col == holeCol && row == holeRow ? 0 : 5;
    }
    int32_t holeCol = 0, holeRow = 0;
};

// The shuttle looks 32 px ahead along its heading, from where its first step took it: a cell of 0
// there turns it back, one behind it or beside it does not. The three headings the stage uses.
TEST_F(FinalStageTest, AShuttleProbesTheCellAheadAlongItsHeading) {
    OneHoleStage* stage = CreateTask<OneHoleStage>(0.3f);
    ASSERT_NE(stage, nullptr);
    // Headings of a quarter turn, a half turn and close to a full turn give the unit steps (0,1),
    // (-1,0) and (1,0) once cos and sin are rounded.
    const float angles[] = {kQuarter, kHalfTurn, 6.283f};
    const struct {
        const char* where;
        int32_t along, across; // cells from the shuttle's cell: along its heading, to its right
        bool reverses;
    } cases[] = {
        {"ahead", 1, 0, true},  {"two ahead", 2, 0, false}, {"behind", -1, 0, false},
        {"right", 0, 1, false}, {"left", 0, -1, false},     {"own cell", 0, 0, false},
    };
    // The shuttle's cell centre (5008, 5008); at speed 1.5 the probe point lies 33.5 px ahead.
    const float x0 = 5008.0f, y0 = 5008.0f;
    for (const float a : angles) {
        const int32_t fx = static_cast<int32_t>(std::lround(std::cos(a)));
        const int32_t fy = static_cast<int32_t>(std::lround(std::sin(a)));
        // For heading +x the shuttle first moves to 5009.5, and the probe at 5041.5 lands in col
        // 157. So only the "ahead" hole (157) is hit; "two ahead" is col 158 and "own cell" col
        // 156.
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "heading " << a << ", hole " << c.where);
            // The hole is the shuttle's cell 156 plus along·(fx, fy) plus across·(-fy, fx). For
            // heading (0,1) and "right" this gives col 155, row 156.
            stage->holeCol = 156 + c.along * fx - c.across * fy;
            stage->holeRow = 156 + c.along * fy + c.across * fx;
            pool->ResetPool();
            const int32_t s = pool->AddEntry(kShuttle, x0, y0, a, 1, -2, 6);
            EnemyLKinds::Step(*pool, s);
            EXPECT_EQ(pool->e.subState[s], c.reverses ? 502 : 4);
            // Projecting the displacement onto the heading makes one check serve all three
            // headings: 3.0 is two steps of 1.5 on, 0 is one out and one back.
            const float moved = (pool->e.worldX[s] - x0) * static_cast<float>(fx) +
                                (pool->e.worldY[s] - y0) * static_cast<float>(fy);
            EXPECT_NEAR(moved, c.reverses ? 0.0f : 3.0f, 1e-2f) << "one step out, then one back or on";
        }
    }
}

TEST_F(FinalStageTest, TheSecondBarOfACrossTurnsAtTheFirstsRateAtARightAngle) {
    struct Case {
        int32_t owner;
        float scale, rate;
    } cases[] = {{0, 0.56f, 0.02f}, {1, 1.0625f, -0.02f}};
    for (const Case& c : cases) {
        pool->ResetPool();
        // For bars the angle argument is the scale; adding one bar also adds its partner in the
        // next slot, owned by the first.
        const int32_t a = pool->AddEntry(kBar, cameraX, cameraY, c.scale, 1, c.owner, 0);
        const int32_t b = a + 1;
        ASSERT_EQ(pool->e.kind[b], kBar);
        EXPECT_EQ(pool->e.ownerId[b], a);
        EXPECT_FLOAT_EQ(pool->e.speed[a], c.rate);
        EXPECT_FLOAT_EQ(pool->e.speed[b], c.rate);
        EXPECT_FLOAT_EQ(pool->e.targetScale[b], c.scale);
        // The box half-width scales as 16·scale, e.g. 8.96 for scale 0.56.
        EXPECT_FLOAT_EQ(pool->e.hitHalfW[a], 16.0f * c.scale);
        EXPECT_EQ(pool->e.drawLayer[a], 5);
        EXPECT_EQ(pool->e.drawLayer[b], 5);
        for (int n = 0; n < 100; ++n) {
            pool->Update();
        }
        EXPECT_NEAR(pool->e.angle[b] - pool->e.angle[a], kQuarter, 1e-4f);
        // Bar a starts at angle 0, so after 100 updates it holds 100·rate, e.g. 2.0 rad at +0.02.
        EXPECT_NEAR(pool->e.angle[a], 100 * c.rate, 1e-4f);
        // Box i lies 32·s·i - 240·s along the bar, the first behind the centre.
        const float r0 = -240.0f * c.scale;
        // Box positions are the centre minus the offset along the bar. For scale 1.0625, box 0's
        // offset r0 is -255.
        EXPECT_NEAR(pool->e.subWorldX[a][0], pool->e.worldX[a] - std::cos(pool->e.angle[a]) * r0, 1e-3f);
        EXPECT_NEAR(pool->e.subWorldY[b][15],
                    pool->e.worldY[b] -
                        std::sin(pool->e.angle[b]) * (32.0f * c.scale * 15 - 240.0f * c.scale),
                    1e-3f);
    }
}

TEST_F(FinalStageTest, BarsTouchOnlyNearTheScreenButTheBeamTouchesAnywhere) {
    // Ship at (400, 512) on the screen, on the box placed by hand below.
    Player* ship = Ship(400.0f, 512.0f);
    struct Case {
        int32_t kind;
        float spriteX;
        bool hurt;
    } cases[] = {
        {kBar, 400.0f, true},
        {kBar, 800.0f + 511.0f, true},
        {kBar, 800.0f + 513.0f, false}, // more than 512 px off: nothing
        {kBarBeam, 800.0f + 4000.0f, true},
    };
    for (const Case& c : cases) {
        pool->ResetPool();
        ship->hitThisFrame = 0;
        ship->shield = 100.0f;
        // Scale 1 and owner 0; only spriteX differs between cases. The bar still hurts at 800 +
        // 511 but not at 800 + 513, while the beam kind hurts even at 800 + 4000.
        const int32_t a = pool->AddEntry(c.kind, cameraX, cameraY, 1.0f, 1, 0, 0);
        pool->e.spriteX[a] = c.spriteX;
        pool->e.subScreenX[a][7] = 400.0f; // one box on the ship, as last projected
        pool->e.subScreenY[a][7] = 512.0f;
        EnemyLKinds::Step(*pool, a);
        EXPECT_EQ(ship->shield < 100.0f, c.hurt) << c.kind << " at " << c.spriteX;
    }
}

TEST_F(FinalStageTest, BlocksShuttlesAndBarsEraseTheBulletsInTheirBoxes) {
    // The bullet task whose slots the step scans for bullets to erase.
    EnemyShot2* bullets = CreateTask<EnemyShot2>(0.8f);
    ASSERT_NE(bullets, nullptr);
    struct Case {
        int32_t kind, boxes;
        bool erases;
    } cases[] = {{kBlock, 12, true}, {kShuttle, 9, true}, {kBar, 16, true}, {kBarBeam, 16, false}};
    for (const Case& c : cases) {
        pool->ResetPool();
        bullets->counter = 0;
        // Bars need a scale of 1 and the shuttle a param of 1; every kind gets owner -2.
        const float arg = c.kind == kBar || c.kind == kBarBeam ? 1.0f : 0.0f;
        const int32_t param = c.kind == kShuttle ? 1 : 0;
        const int32_t a = pool->AddEntry(c.kind, cameraX, cameraY, arg, 1, -2, param);
        EXPECT_EQ(pool->e.subBoxCount[a], c.boxes);
        pool->Update(); // lays the boxes out and projects them
        // A bullet in the last box, one in the first, one well away.
        const float spots[3][2] = {{pool->e.subScreenX[a][c.boxes - 1], pool->e.subScreenY[a][c.boxes - 1]},
                                   {pool->e.subScreenX[a][0], pool->e.subScreenY[a][0]},
                                   {5.0f, 5.0f}};
        // Slots are filled first and counter is set to 3 afterwards, so the step sees all three
        // bullets.
        for (int32_t n = 0; n < 3; ++n) {
            bullets->e.shotType[n] = BulletType::Pellet;
            bullets->e.hitState[n] = BulletHit::Harmful;
            bullets->e.screenX[n] = spots[n][0];
            bullets->e.screenY[n] = spots[n][1];
            bullets->e.hitHalfW[n] = bullets->e.hitHalfH[n] = 2.0f;
        }
        bullets->counter = 3;
        EnemyLKinds::Step(*pool, a);
        // An erased bullet is read as one whose shotType is no longer Pellet.
        EXPECT_EQ(bullets->e.shotType[0] == BulletType::Pellet, !c.erases) << c.kind;
        EXPECT_EQ(bullets->e.shotType[1] == BulletType::Pellet, !c.erases) << c.kind;
        EXPECT_EQ(bullets->e.shotType[2], BulletType::Pellet) << "a bullet away from it stays";
    }
}

// --- scenery and the beam shot ---

TEST_F(FinalStageTest, SceneryDrawsItsCellTiltGreyAndHeightInThatOrder) {
    for (bool lower : {true, false}) {
        // Picks a seed whose first of four draws lands in the chosen half mod 100, so both source
        // rows are exercised.
        const uint32_t seed = targetstest::SeedWhere(
            4, [&](const std::vector<int32_t>& r) { return (r[0] % 100 < 50) == lower; });
        // Replays the four draws the scenery entry will make from that seed.
        const std::vector<int32_t> r = Draws(seed, 4);
        const int32_t s = pool->AddEntry(kScenery, cameraX, cameraY, 1.0f, 1, 0, 3);
        // r[0] % 100 below 50 selects source top 384, otherwise 256.
        EXPECT_EQ(pool->e.srcTop[s], lower ? 384.0f : 256.0f);
        EXPECT_EQ(pool->e.srcLeft[s], 384.0f);
        // The tilt lies in [arg - 0.1, arg + 0.1): with r[1] % 10000 = 5000 it is exactly the 1.0
        // argument.
        EXPECT_FLOAT_EQ(pool->e.angle[s], 1.0f - 0.1f + static_cast<float>(r[1] % 10000) / 50000.0f);
        // Grey runs 100 to 159, and the same value is used for blue.
        EXPECT_EQ(pool->e.colorR[s], r[2] % 60 + 100);
        EXPECT_EQ(pool->e.colorB[s], pool->e.colorR[s]) << "one grey";
        EXPECT_EQ(pool->e.scaleX[s], 0.875f);
        // Height scale runs from 0.5 to just under 1.0.
        EXPECT_FLOAT_EQ(pool->e.scaleY[s], static_cast<float>(r[3] % 1000) / 2000.0f + 0.5f);
        EXPECT_EQ(pool->e.drawLayer[s], 3);
        EXPECT_EQ(pool->e.textureSlot[s], 15);
        EXPECT_EQ(pool->e.hitLayer[s], -1);
        // The loop does not reset the pool, so each pass's entry is removed before the next pass
        // adds another.
        pool->MarkEntryDead(EntryIndex(s));
        pool->Update();
    }
}

TEST_F(FinalStageTest, TheBeamGrowsFiftyOneFramesAtTheMuzzleThenFliesBroadsideOn) {
    const int32_t b = pool->AddEntry(kBeam, cameraX + 100.0f, cameraY, 0.0f, 1, 0, 0);
    // The beam is drawn across its path.
    EXPECT_FLOAT_EQ(pool->e.angle[b], -1.5707964f) << "drawn across its path";
    // aimOffsetX is the per-update travel once the beam flies, as the +6 in x below shows.
    EXPECT_FLOAT_EQ(pool->e.aimOffsetX[b], 6.0f);
    EXPECT_EQ(pool->e.state[b], 63);
    const float x0 = pool->e.worldX[b], y0 = pool->e.worldY[b];
    pool->Update();
    // Along the drawn axis, which for an aim of 0 is the world's y axis.
    const float first[4] = {-24.48f, -8.16f, 8.16f, 24.48f};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(pool->e.subWorldY[b][j], y0 - first[j], 1e-3f) << j;
        EXPECT_NEAR(pool->e.subWorldX[b][j], x0, 1e-3f) << j;
    }
    int grew = 1;
    while (pool->e.scaleX[b] < 1.0f && grew < 100) {
        pool->Update();
        ++grew;
        EXPECT_EQ(pool->e.worldX[b], x0) << "still at the muzzle";
    }
    // At 0.01 per update the scale reaches 1.01 on the 51st update, giving a hit half-width of
    // 16·1.01 = 16.16.
    EXPECT_EQ(grew, 51);
    EXPECT_NEAR(pool->e.scaleX[b], 1.01f, 1e-5f);
    EXPECT_NEAR(pool->e.hitHalfW[b], 16.16f, 1e-3f);
    EXPECT_NEAR(pool->e.hitHalfH[b], 24.32f, 1e-3f);
    // The first update after growing moves the beam and spreads the boxes to the full ±16 and ±48.
    pool->Update();
    EXPECT_FLOAT_EQ(pool->e.worldX[b], x0 + 6.0f);
    const float flying[4] = {-48.0f, -16.0f, 16.0f, 48.0f};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(pool->e.subWorldY[b][j], y0 - flying[j], 1e-3f) << j;
    }
    EXPECT_EQ(pool->e.kind[b], kBeam);
}

TEST_F(FinalStageTest, TheBeamFlickersEveryNinthFrameAndGoesFarOffTheField) {
    const int32_t b = pool->AddEntry(kBeam, cameraX, cameraY, 0.0f, 1, 0, 0);
    std::vector<float> lefts;
    std::vector<int> changedAt;
    float last = pool->e.srcLeft[b];
    for (int n = 1; n <= 30; ++n) {
        pool->Update();
        if (pool->e.srcLeft[b] != last) {
            changedAt.push_back(n);
            lefts.push_back(pool->e.srcLeft[b]);
            last = pool->e.srcLeft[b];
        }
    }
    // The source cell advances every ninth update and wraps after three: 128, 256, then 0.
    EXPECT_EQ(changedAt, (std::vector<int>{9, 18, 27}));
    EXPECT_EQ(lefts, (std::vector<float>{128.0f, 256.0f, 0.0f}));
    // The test reads the place the last update projected.
    pool->e.worldX[b] = cameraX + 400.0f + 255.0f;
    pool->Update();
    pool->Update();
    EXPECT_EQ(pool->e.kind[b], kBeam) << "within 256 px of the field";
    // 400 + 255 px keeps the beam, but 400 + 300 removes it after two updates.
    pool->e.worldX[b] = cameraX + 400.0f + 300.0f;
    pool->Update();
    pool->Update();
    EXPECT_EQ(pool->e.kind[b], kDeadEntryKind);
}

TEST_F(FinalStageTest, TheBeamHurtsThroughEveryBox) {
    // Placed 48 px off the beam's line, where the outer box sits at full size.
    Player* ship = Ship(400.0f, 512.0f - 48.0f);
    const int32_t b = pool->AddEntry(kBeam, cameraX, cameraY, 0.0f, 1, 0, 0);
    // 51 growing updates plus one flying one bring the beam to full size.
    for (int n = 0; n < 52; ++n) {
        pool->Update();
    }
    ship->hitThisFrame = 0;
    ship->shield = 100.0f;
    pool->Update(); // the outer box reaches the ship
    EXPECT_LT(ship->shield, 100.0f);
    (void)b;
}

} // namespace
} // namespace EnemyLFinalStageTest_file
} // namespace finalstage_test

