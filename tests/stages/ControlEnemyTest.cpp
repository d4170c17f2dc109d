/*
 * Drives the enemy placer one update at a time, with its placement calls sent to a recorder, then
 * checks what each stage's set asks for on scene frame one and what the boss request makes at
 * phase 12. SetUp resets the arena and the globals the placer reads, and installs RecordingPlacer
 * as the partners' override. Every L, H and first-effect request then lands in `placed` in call
 * order, tagged with the phase at the call, while large-object allocation always answers null.
 * Each test picks which partner tasks exist, sets stageId before making the placer, and compares
 * counts, positions, serials taken from objectSerial and the number of random draws. Loops over
 * cases rerun SetUp and TearDown by hand for each case and end with a SetUp, so the framework's
 * own TearDown has an arena to shut down.
 */
#include "stages/ControlEnemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/Boss.h"
#include "core/Random.h"
#include "harness/Draws.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "harness/DigestCoverage.h"
#include "player/Player.h"
#include "stages/ControlEnemyPartners.h"

namespace ControlEnemyTest_file {

namespace {

// One recorded request. For first-effect calls the fields are reused: serial holds the link, owner
// the variant, and param holds scale*10 plus the call's param, truncated to an int. For H calls
// param is always 0.
struct Placed {
    std::string pool; // "L", "H", "fx1", "M", "skip"
    int32_t kind;
    float x, y, angle;
    int32_t serial, owner, param;
    // gamePhase at the moment of the call, so a test can tell requests made before a phase change
    // from those made after it.
    int32_t phaseAtCall;
};
// Shared by the recorder and the tests, and cleared by each SetUp.
std::vector<Placed> placed;

// Every placement the placer asks for, in order; the large-enemy blocks are never had.
class RecordingPlacer : public ControlEnemyPartners {
  public:
    void AddEnemyL(TaskEx*, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        placed.push_back({"L", kind, x, y, angle, serial, owner, param, gamePhase});
    }
    void AddEnemyH(TaskEx*, int32_t kind, float x, float y, float angle, int32_t serial,
                   int32_t owner) override {
        placed.push_back({"H", kind, x, y, angle, serial, owner, 0, gamePhase});
    }
    void AddEfect1(TaskEx*, int32_t type, float x, float y, float scale, float angle, float param,
                   int32_t link, int32_t variant) override {
        // Packing scale*10 + param into one int lets both floats be checked through a single
        // field; the cast truncates toward zero.
        placed.push_back(
            {"fx1", type, x, y, angle, link, variant, static_cast<int32_t>(scale * 10 + param), gamePhase});
    }
    // Every allocation answers null, so no large object is made and none is recorded; the tests
    // count only L, H and fx1 requests.
    void* AllocEnemyM(float) override { return nullptr; }
    void MakeEnemyM(void*, int32_t, float, float, float, int32_t, int32_t, float, int32_t) override {}
};

// Requests to one pool label, in the order they were made; an unknown label gives an empty list.
std::vector<Placed> Of(const std::string& pool) {
    std::vector<Placed> out;
    for (const Placed& p : placed) {
        if (p.pool == pool) {
            out.push_back(p);
        }
    }
    return out;
}

int KindCount(const std::vector<Placed>& v, int32_t kind) {
    int n = 0;
    for (const Placed& p : v) {
        n += p.kind == kind ? 1 : 0;
    }
    return n;
}

class ControlEnemyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        runState = 2;
        stageId = 0;
        sceneFrame = 0;
        gamePhase = 2;
        difficulty = 2;
        // Serials start at 10000, so the number the placer took is objectSerial minus 10000.
        objectSerial = 10000;
        // The camera sits at the middle of the 3200 by 3200 world, and the positions the tests
        // work out, such as the carrier's base point, start from it.
        cameraX = 1600.0f;
        cameraY = 1600.0f;
        viewAngle = 0.0f;
        worldWidth = worldHeight = 3200.0f;
        placed.clear();
        ControlEnemyPartners::SetOverride(&recorder);
    }
    void TearDown() override {
        // The override is cleared before the arena goes, so it never outlives the recorder it
        // points to.
        ControlEnemyPartners::SetOverride(nullptr);
        ShutdownTaskArena();
    }
    RecordingPlacer recorder;
    TaskEx* Partner(int32_t group) {
        // A bare task with only its group id set: the placer finds a task of that group, and the
        // requests meant for it reach the recorder instead.
        TaskEx* t = CreateTask<TaskEx>(0.5f);
        t->groupId = group;
        return t;
    }
    Player* Ship(bool locked) {
        // Twenty equipment slots, all 99 when locked and all 0 when owned; a locked set adds stage
        // 0's kind 150 entry and stage 1's carrier.
        int32_t loadout[20] = {};
        for (int32_t& w : loadout) {
            w = locked ? 99 : 0;
        }
        Player* ship = CreateTask<Player>(0.3f, 0, loadout);
        runState = 2; // the ship's sheets are not loaded here
        return ship;
    }
    // All the placer's partners, the ship's equipment all locked or all owned.
    void AllPartners(bool locked) {
        Ship(locked);
        Partner(TaskGroup::EnemyL);
        Partner(TaskGroup::EnemyH);
        Partner(TaskGroup::Efect1);
        Partner(TaskGroup::Efect0);
    }
    ControlEnemy* Placer(int32_t stage) {
        // stageId must be set first, because the placer keeps the id it is made under in
        // capturedStageId.
        stageId = stage;
        ControlEnemy* c = CreateTask<ControlEnemy>(0.9f);
        EXPECT_NE(c, nullptr);
        return c;
    }
    // One update at scene frame 1; answers the draws it made.
    uint64_t PlaceAtFrameOne(ControlEnemy* c) {
        sceneFrame = 1;
        // Draws are the change in GameRandCount across this one update, so draws made during setup
        // are not counted.
        const uint64_t before = GameRandCount();
        c->Update();
        return GameRandCount() - before;
    }
};

TEST_F(ControlEnemyTest, HandsItsStageToTheDigestAndKeepsTheStageItWasMadeFor) {
    ControlEnemy* c = Placer(1);
    ExpectDigestCoversFields(*c);
    EXPECT_EQ(c->groupId, TaskGroup::ControlEnemy);
    EXPECT_EQ(c->state, 2);
    EXPECT_EQ(c->capturedStageId, 1);
    AllPartners(true);
    stageId = 0; // the stage id moving on later changes nothing
    PlaceAtFrameOne(c);
    EXPECT_EQ(KindCount(Of("L"), 300), 10) << "stage 1's hangars, not stage 0's emplacements";
    EXPECT_EQ(KindCount(Of("L"), 302), 0);
}

// Stage 0 by difficulty: entries, serials and the draws the set makes itself.
TEST_F(ControlEnemyTest, StageZeroPlacesItsSetByDifficulty) {
    struct Case {
        int32_t difficulty;
        bool locked;
        int fx, l, h, targets, serials;
        uint64_t draws;
    };
    // 29 is the easy set, and 28 (hard) matches normal here. For 29 unlocked: 7 targets plus 7 gun
    // hulls give 14 L, and with 5 carriers that is 19 serials; hulls draw 3 each and carriers 2,
    // so 21 + 10 = 31 draws. Normal: 10 + 15 = 25 L, 35 serials, 45 + 20 = 65 draws. Locked adds
    // one L of kind 150 and one serial, but no draw.
    const Case cases[] = {
        {29, false, 20, 14, 5, 7, 19, 31},  {29, true, 20, 15, 5, 7, 20, 31},
        {2, false, 20, 25, 10, 10, 35, 65}, {2, true, 20, 26, 10, 10, 36, 65},
        {28, true, 20, 26, 10, 10, 36, 65},
    };
    for (const Case& k : cases) {
        // Each case restarts the arena and the globals, so its counts and serials start from 10000
        // again.
        SetUp();
        difficulty = k.difficulty;
        AllPartners(k.locked);
        ControlEnemy* c = Placer(0);
        const uint64_t draws = PlaceAtFrameOne(c);
        SCOPED_TRACE(k.difficulty);
        EXPECT_EQ(Of("fx1").size(), static_cast<size_t>(k.fx));
        EXPECT_EQ(Of("L").size(), static_cast<size_t>(k.l));
        EXPECT_EQ(Of("H").size(), static_cast<size_t>(k.h));
        EXPECT_EQ(KindCount(Of("L"), 302), k.targets) << "the stage's targets";
        EXPECT_EQ(KindCount(Of("L"), 150), k.locked ? 1 : 0);
        EXPECT_EQ(KindCount(Of("H"), 8), k.h);
        EXPECT_EQ(objectSerial, 10000 + k.serials);
        EXPECT_EQ(draws, k.draws);
        TearDown();
    }
    // Leaves a live arena and override in place for the framework's TearDown after the body.
    SetUp();
}

TEST_F(ControlEnemyTest, StageZeroRowsInOrderWithTheirCellsAndDraws) {
    difficulty = 29;
    AllPartners(true);
    ControlEnemy* c = Placer(0);
    // r lines up with the placement's draws: indices 0 to 20 go to the seven hulls, three each,
    // and 21 to 30 go to the five carriers, two each.
    const std::vector<int32_t> r = Draws(77, 31);
    PlaceAtFrameOne(c);

    const std::vector<Placed> fx = Of("fx1");
    ASSERT_EQ(fx.size(), 20u);
    // The effect rows are laid out from the camera: 1856 is 1600 + 256, and the last effect sits
    // another 2880 to the right.
    EXPECT_EQ(fx[0].x, 1856.0f);
    EXPECT_EQ(fx[0].y, 1088.0f) << "the row above first";
    EXPECT_EQ(fx[1].y, 3024.0f);
    EXPECT_EQ(fx[19].x, 1600.0f + 256.0f + 2880.0f);
    EXPECT_EQ(fx[0].kind, 112);
    EXPECT_EQ(fx[0].serial, -1) << "link";
    EXPECT_EQ(fx[0].owner, -1) << "variant";

    const std::vector<Placed> l = Of("L");
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(l[0].kind, 302);
    EXPECT_EQ(l[0].x, 688.0f);
    EXPECT_EQ(l[0].y, 4336.0f);
    // Effects take no serials, so the seven targets get 10000 to 10006.
    EXPECT_EQ(l[0].serial, 10000);
    EXPECT_EQ(l[0].param, 9999);
    EXPECT_EQ(l[0].owner, 0);
    EXPECT_EQ(l[1].x, 1392.0f) << "EASY leaves the three at x 1040 out";
    EXPECT_EQ(l[6].x, 2416.0f);
    EXPECT_EQ(l[6].y, 2864.0f);
    // Four gun hulls: each draws its heading, y, then x.
    for (int n = 0; n < 4; ++n) {
        const Placed& p = l[7 + n];
        EXPECT_EQ(p.kind, 502);
        EXPECT_EQ(p.serial, 10007 + n);
        // The heading is the draw modulo 628, over 100, giving 0 to 6.27. y and x snap to a 32 px
        // grid, y 16 below a grid line (-16 to 3152) and x 16 past one (16 to 3184).
        EXPECT_EQ(p.angle, static_cast<float>((r[3 * n] % 628) / 100.0));
        EXPECT_EQ(p.y, static_cast<float>(32 * (r[3 * n + 1] % 100) - 16));
        EXPECT_EQ(p.x, static_cast<float>(32 * (r[3 * n + 2] % 100) + 16));
    }
    // Hulls five to seven are kind 504 and draw r[12] to r[20] in the same order; the locked extra
    // of kind 150 comes last, at a fixed point.
    EXPECT_EQ(l[11].kind, 504);
    EXPECT_EQ(l[11].angle, static_cast<float>((r[12] % 628) / 100.0));
    EXPECT_EQ(l[14].kind, 150);
    EXPECT_EQ(l[14].x, 2704.0f);
    EXPECT_EQ(l[14].y, 944.0f);
    // Five carriers: y, then x; no heading.
    const std::vector<Placed> h = Of("H");
    ASSERT_EQ(h.size(), 5u);
    // Carriers come after the fifteen L entries, so the first one takes serial 10015.
    EXPECT_EQ(h[0].serial, 10015);
    EXPECT_EQ(h[0].y, static_cast<float>(32 * (r[21] % 100) - 16));
    EXPECT_EQ(h[0].x, static_cast<float>(32 * (r[22] % 100) + 16));
    EXPECT_EQ(h[4].x, static_cast<float>(32 * (r[30] % 100) + 16));
    EXPECT_EQ(h[0].angle, 0.0f);
}

TEST_F(ControlEnemyTest, StageOnePlacesItsSetByDifficulty) {
    struct Case {
        int32_t difficulty;
        int l, hangars, missilePosts, hulls;
    };
    // Easy has 7 hangars and the 34 kind 102 entries, 41 in all. Normal and hard add 8 of kind 100
    // and 5 of kind 200, for 57. Each entry takes one serial, and with the equipment owned nothing
    // draws.
    for (const Case& k : {Case{29, 41, 7, 0, 0}, Case{2, 57, 10, 8, 5}, Case{28, 57, 10, 8, 5}}) {
        SetUp();
        difficulty = k.difficulty;
        AllPartners(false);
        ControlEnemy* c = Placer(1);
        EXPECT_EQ(PlaceAtFrameOne(c), 0u);
        SCOPED_TRACE(k.difficulty);
        const std::vector<Placed> l = Of("L");
        EXPECT_EQ(l.size(), static_cast<size_t>(k.l));
        EXPECT_EQ(KindCount(l, 300), k.hangars) << "the stage's targets";
        EXPECT_EQ(KindCount(l, 100), k.missilePosts);
        EXPECT_EQ(KindCount(l, 102), 34);
        EXPECT_EQ(KindCount(l, 200), k.hulls);
        EXPECT_TRUE(Of("H").empty()) << "the wide shot is owned: no carrier";
        EXPECT_EQ(objectSerial, 10000 + k.l);
        for (const Placed& p : l) {
            EXPECT_EQ(p.angle, 0.0f);
            EXPECT_EQ(p.param, 9999);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(ControlEnemyTest, StageOneCarrierComesInAheadOfTheShip) {
    difficulty = 2;
    AllPartners(true);
    ControlEnemy* c = Placer(1);
    // Three draws, used in turn for the heading, y and x.
    const std::vector<int32_t> r = Draws(5, 3);
    EXPECT_EQ(PlaceAtFrameOne(c), 3u);
    const std::vector<Placed> h = Of("H");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].kind, 5002);
    EXPECT_EQ(h[0].serial, 10057) << "after the 57 pool entries";
    // The heading runs from 0.41 to 0.80: the draw modulo 40, over 100, plus 0.21 and 0.2, summed
    // in double and rounded once to float for the exact compare.
    EXPECT_EQ(h[0].angle, static_cast<float>((r[0] % 40) / 100.0 + double(0.21f) + double(0.2f)));
    // 500 px straight up the screen: the base point is (1600, 1100) with the view unturned.
    const float bx = 1600.0f - std::cos(1.5707963705f) * 500.0f;
    // y spans 900 to 1299, 200 either side of the base point's y, and x spans 300 either side of
    // bx.
    EXPECT_EQ(h[0].y, static_cast<float>((r[1] % 400) + 1100.0 - 200.0));
    EXPECT_EQ(h[0].x, static_cast<float>((r[2] % 600) + double(bx) - 300.0));
}

TEST_F(ControlEnemyTest, MissingPoolsSkipTheirRowsWithSerialsAndDraws) {
    difficulty = 2;
    Ship(true);
    Partner(TaskGroup::Efect1);
    ControlEnemy* c = Placer(0);
    // With no EnemyL or EnemyH task, the set takes no serials and makes no draws.
    EXPECT_EQ(PlaceAtFrameOne(c), 0u);
    EXPECT_TRUE(placed.empty()) << "the scenery rows belong to the EnemyL block";
    EXPECT_EQ(objectSerial, 10000);

    // Second half, from a fresh start: with only the EnemyH partner, only the carrier rows run, at
    // two draws and one serial each.
    SetUp();
    difficulty = 2;
    Ship(true);
    Partner(TaskGroup::EnemyH);
    c = Placer(0);
    EXPECT_EQ(PlaceAtFrameOne(c), 20u) << "ten carriers, two draws each";
    EXPECT_EQ(Of("H").size(), 10u);
    EXPECT_EQ(objectSerial, 10010);
}

TEST_F(ControlEnemyTest, PlacesOnlyOnSceneFrameOneAndNotWhilePaused) {
    AllPartners(false);
    ControlEnemy* c = Placer(1);
    // Each of the first four updates breaks one condition in turn: frame 0, pause state 59, state
    // 999999, and then the right state.
    sceneFrame = 0;
    c->Update();
    EXPECT_TRUE(placed.empty());
    sceneFrame = 1;
    runState = 59;
    c->Update();
    EXPECT_TRUE(placed.empty()) << "paused";
    runState = 999999;
    c->Update();
    EXPECT_TRUE(placed.empty()) << "fatal";
    runState = 2;
    c->Update();
    EXPECT_EQ(Of("L").size(), 57u);
    // Frame 2 after a placement adds nothing, so the set is placed only once.
    sceneFrame = 2;
    c->Update();
    EXPECT_EQ(Of("L").size(), 57u) << "once";
}

TEST_F(ControlEnemyTest, StagesWithoutASetPlaceNothing) {
    AllPartners(true);
    for (int32_t s : {4, 5, 13}) {
        ControlEnemy* c = Placer(s);
        PlaceAtFrameOne(c);
    }
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(objectSerial, 10000);
}

// --- boss ---

std::vector<const Boss*> Bosses() {
    // Boss tasks in the arena's order, found by index from 0.
    std::vector<const Boss*> out;
    for (int32_t n = 0; n < CountTasksOfGroup(TaskGroup::Boss); ++n) {
        out.push_back(static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, n)));
    }
    return out;
}

TEST_F(ControlEnemyTest, TheFirstBossComesOnTheFrameItIsAskedFor) {
    AllPartners(false);
    ControlEnemy* c = Placer(0);
    // Frame 900 keeps the scene-frame-one placement out of the way, so only the boss check runs.
    sceneFrame = 900;
    gamePhase = 11;
    c->Update();
    EXPECT_TRUE(Bosses().empty());
    // Phase 12 is the request: this update makes the boss set and moves the phase on to 13.
    gamePhase = 12;
    c->Update();
    EXPECT_EQ(gamePhase, 13);
    const std::vector<const Boss*> b = Bosses();
    ASSERT_EQ(b.size(), 11u);
    // List order follows the priorities; the serials follow the set's order.
    int32_t core = -1;
    int satellites = 0;
    for (const Boss* o : b) {
        // The eleven objects take the eleven serials from 10000 to 10010.
        EXPECT_GE(o->serial, 10000);
        EXPECT_LT(o->serial, 10011);
        if (o->kind == 10001) {
            core = o->serial;
            EXPECT_EQ(o->priority, 0.6552f);
        }
        satellites += o->kind == 1010 ? 1 : 0;
    }
    EXPECT_EQ(core, 10000) << "the core first";
    EXPECT_EQ(satellites, 4);
    EXPECT_EQ(objectSerial, 10011);
    c->Update();
    EXPECT_EQ(Bosses().size(), 11u) << "phase 13: no second boss";
}

TEST_F(ControlEnemyTest, TheSecondStagesBossComesWithItsSixteenObjects) {
    // No partner tasks are made here; the boss's sixteen objects are Boss tasks, with serials
    // 10000 to 10015.
    ControlEnemy* c = Placer(1);
    sceneFrame = 900;
    gamePhase = 12;
    c->Update();
    EXPECT_EQ(gamePhase, 13);
    const std::vector<const Boss*> b = Bosses();
    ASSERT_EQ(b.size(), 16u);
    int cores = 0;
    for (const Boss* o : b) {
        if (o->kind == 10002) {
            ++cores;
            EXPECT_EQ(o->serial, 10000);
        }
    }
    EXPECT_EQ(cores, 1);
    EXPECT_EQ(objectSerial, 10016);
}

TEST_F(ControlEnemyTest, StageFiveHasNoBossAndAnUnknownStageKeepsAsking) {
    // Stage 5 answers the request at once with no boss. Stage 42 has no entry, so phase 12 stays
    // through two updates.
    ControlEnemy* c = Placer(5);
    gamePhase = 12;
    c->Update();
    EXPECT_EQ(gamePhase, 13);
    EXPECT_TRUE(placed.empty());
    c = Placer(42);
    gamePhase = 12;
    c->Update();
    c->Update();
    EXPECT_EQ(gamePhase, 12);
}

TEST_F(ControlEnemyTest, TheBossOfAStageWithAnUpdateEndingPlacementWaitsForTheNextFrame) {
    AllPartners(false);
    ControlEnemy* zero = Placer(0);
    // Frame 1 with phase 12: stage 0 places its set and stops there, leaving the request for a
    // later update.
    sceneFrame = 1;
    gamePhase = 12;
    zero->Update();
    EXPECT_EQ(gamePhase, 12) << "the placement ends the update";
    ControlEnemy* eleven = Placer(11);
    eleven->Update();
    EXPECT_EQ(gamePhase, 13) << "stage 11 goes on to the boss check";
}

// The escort is the last thing the boss request makes: after the fortress and its riders (which take
// serials and draws of their own), the fighters take the last serials and the last draws.
TEST_F(ControlEnemyTest, StageFourEscortsAfterThePhaseByDifficulty) {
    // Escort size by difficulty: 3 on easy, 5 on normal, 8 on hard, and 3 for the unlisted
    // difficulty 7.
    for (const auto& [d, n] : {std::pair{29, 3}, std::pair{2, 5}, std::pair{28, 8}, std::pair{7, 3}}) {
        SetUp();
        difficulty = d;
        CreateTask<EnemyH>(0.5f); // the riders go into the real pool; the escort through the placer
        ControlEnemy* c = Placer(4);
        gamePhase = 12;
        // Seeding with 9 lets Draws(9, drawn) replay the whole update's sequence, and the last 2n
        // values are the escort's.
        GameSrand(9);
        const uint64_t before = GameRandCount();
        c->Update();
        const int drawn = static_cast<int>(GameRandCount() - before);
        SCOPED_TRACE(d);
        ASSERT_GE(drawn, 2 * n);
        const std::vector<int32_t> all = Draws(9, drawn);
        const std::vector<int32_t> r(all.end() - 2 * n, all.end());
        const std::vector<Placed> h = Of("H");
        ASSERT_EQ(h.size(), static_cast<size_t>(n));
        EXPECT_GT(CountTasksOfGroup(TaskGroup::Boss), 0) << "the fortress came first";
        for (int k = 0; k < n; ++k) {
            // The first three fighters draw within 500 and the rest within 1000, both counted back
            // from (2400, 1400). For example, a y draw of 1234 for the fourth fighter gives 1400 -
            // 234 = 1166.
            const int32_t range = k < 3 ? 500 : 1000;
            EXPECT_EQ(h[k].kind, 1);
            EXPECT_EQ(h[k].phaseAtCall, 13);
            EXPECT_EQ(h[k].serial, objectSerial - n + k) << "the last serials";
            EXPECT_EQ(h[k].y, static_cast<float>(1400 - r[2 * k] % range)) << "y first";
            EXPECT_EQ(h[k].x, static_cast<float>(2400 - r[2 * k + 1] % range));
        }
        TearDown();
    }
    // Without any EnemyH task, stage 4's request sends nothing to the recorder.
    SetUp();
    ControlEnemy* c = Placer(4);
    gamePhase = 12;
    c->Update();
    EXPECT_TRUE(Of("H").empty()) << "no EnemyH pool: no escort";
}

} // namespace

} // namespace ControlEnemyTest_file
