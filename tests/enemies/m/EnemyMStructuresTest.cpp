// Structures on pool entries: their set-up and its random draws, the boxes around the entry's ground
// point, culling, contact by phase, crumbling, the fall at mission end, the final stage's turning
// block and the colour taken from the linked entry.
#include <vector>

#include "enemies/m/EnemyMFixture.h"
#include "core/Random.h"
#include "effects/Efect4.h"
#include "enemies/l/EnemyL.h"
#include "enemies/z/EnemyZ.h"

namespace enemym_test {
namespace EnemyMStructuresTest_file {
namespace {

// Fixture for structures on stage 6 with the camera at (1000, 1000). Both pools hold an entry at
// index kLink; the stage decides which pool a structure reads (6 uses lpool, 13 uses zpool, as the
// tint test shows).
class EnemyMStructuresTest : public EnemyMTestBase {
  public:
    // The pool index the structures link to by default.
    static constexpr int32_t kLink = 5;
    EnemyL* lpool = nullptr;
    EnemyZ* zpool = nullptr;

    void SetUp() override {
        EnemyMTestBase::SetUp();
        cameraX = cameraY = 1000.0f;
        stageId = 6;
        playerRespawning = -1;
        // This forward speed shows up as the structure's speed of 3.0 at set-up.
        forwardSpeed = 3.0f;
        lpool = CreateTask<EnemyL>(0.3f);
        zpool = CreateTask<EnemyZ>(0.3f);
        ASSERT_NE(lpool, nullptr);
        ASSERT_NE(zpool, nullptr);
        Base(lpool, 600, 1000.0f, 1000.0f);
        Base(zpool, 600, 1000.0f, 1000.0f);
    }
    template <class Pool>
    void Base(Pool* pool, int32_t kind, float x, float y, float sx = 400.0f, float sy = 512.0f) {
        pool->e.kind[kLink] = kind;
        pool->e.worldX[kLink] = x;
        pool->e.worldY[kLink] = y;
        pool->e.boxX[kLink] = sx;
        pool->e.boxY[kLink] = sy;
        pool->usedCount() = kLink + 1;
    }
    EnemyM* Structure(int32_t kind, float angle = 0.0f, float size = 0.0f, int32_t link = kLink) {
        // Arguments: priority 0.665, kind, position (1000, 1000), angle, 77, link index, size and
        // 0.
        EnemyM* m = CreateTask<EnemyM>(0.665f, kind, 1000.0f, 1000.0f, angle, 77, link, size, 0);
        EXPECT_NE(m, nullptr);
        return m;
    }
    TaskEx* Ship(float x, float y) {
        // A player-group partner at the given screen point with a 4 px half box, in state 2.
        TaskEx* p = Partner(TaskGroup::Player, 0.2f);
        p->screenX = x;
        p->screenY = y;
        p->hitHalfW = p->hitHalfH = 4.0f;
        p->state = 2;
        return p;
    }
};

struct Cell {
    float left, top, right, bottom;
};
// Half of 3.1415, used as the quarter turn that set-up picks from with a draw mod 4.
constexpr float kQuarter = 1.57075f;

TEST_F(EnemyMStructuresTest, SetUpDrawsTheLookThenTheTurn) {
    // The atlas cells that 602 and 612 pick from with r[0] % 3.
    const Cell look602[3] = {{256, 0, 512, 256}, {256, 256, 512, 512}, {0, 256, 256, 512}};
    const Cell look612[3] = {{384, 256, 512, 384}, {256, 384, 384, 512}, {384, 384, 512, 512}};
    // Seeds 1 to 8 are meant to spread the draws across the residues mod 2, 3 and 4; each case is
    // checked against this seed's own draws.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const std::vector<int32_t> r = Draws(seed, 2);
        struct Case {
            int32_t kind, stage;
            float angle, size;
            Cell cell;
            float wantAngle, hp;
            int32_t slot, boxes, draws;
        } cases[] = {
            {602, 6, 0.0f, 0.0f, look602[r[0] % 3], static_cast<float>(r[1] % 4) * kQuarter, 128.0f, 11, 26,
             2},
            {602, 6, 0.0f, 62.5f, look602[r[0] % 3], static_cast<float>(r[1] % 4) * kQuarter, 99999.0f, 11,
             26, 2},
            {607,
             6,
             0.5f,
             0.0f,
             {0, 256, 224, 384},
             0.5f + static_cast<float>(r[0] % 2) * 3.1415f,
             128.0f,
             15,
             18,
             1},
            {608,
             6,
             1.5f,
             0.0f,
             {0, 256, 224, 384},
             1.5f + static_cast<float>(r[0] % 2) * 3.1415f,
             128.0f,
             15,
             18,
             1},
            {612, 6, 0.0f, 0.0f, look612[r[0] % 3], static_cast<float>(r[1] % 4) * kQuarter, 128.0f, 15, 12,
             2},
            {612,
             13,
             0.0f,
             0.0f,
             {256, 384, 384, 512},
             static_cast<float>(r[0] % 4) * kQuarter,
             99999.0f,
             15,
             12,
             1},
            {617, 6, 0.5f, 0.0f, {0, 0, 512, 256}, 0.5f, 128.0f, 15 + r[0] % 2, 42, 1},
            {618, 6, 1.5f, 0.0f, {0, 0, 512, 256}, 1.5f, 128.0f, 15 + r[0] % 2, 42, 1},
        };
        // Each case reseeds, so every kind sees the same draws r. 602 and 612 on stage 6 use two
        // draws (look, then turn); the other cases use one.
        for (const Case& c : cases) {
            stageId = c.stage;
            GameSrand(seed);
            const uint64_t before = GameRandCount();
            EnemyM* m = Structure(c.kind, c.angle, c.size);
            // The count must match exactly, because an extra draw would shift every later random
            // value in the game.
            EXPECT_EQ(GameRandCount() - before, static_cast<uint64_t>(c.draws)) << c.kind;
            EXPECT_EQ(m->srcLeft, c.cell.left) << c.kind << " seed " << seed;
            EXPECT_EQ(m->srcTop, c.cell.top) << c.kind << " seed " << seed;
            EXPECT_EQ(m->srcRight, c.cell.right) << c.kind << " seed " << seed;
            EXPECT_EQ(m->srcBottom, c.cell.bottom) << c.kind << " seed " << seed;
            EXPECT_FLOAT_EQ(m->angle, c.wantAngle) << c.kind << " seed " << seed;
            EXPECT_EQ(m->maxHp, c.hp) << c.kind;
            EXPECT_EQ(m->hp, c.hp) << c.kind;
            EXPECT_EQ(m->textureSlot, c.slot) << c.kind << " seed " << seed;
            EXPECT_EQ(m->hitBoxCount, c.boxes) << c.kind;
            EXPECT_EQ(m->counter, 16) << c.kind;
            EXPECT_EQ(m->moveMode, 62) << c.kind;
            EXPECT_EQ(m->itemDrop, -1) << c.kind;
            EXPECT_EQ(m->speed, 3.0f) << c.kind;
            EXPECT_EQ(m->state, 2) << c.kind;
            DeleteTask(m);
        }
    }
}

// On stage 13 the block sets its turn command from one draw: below 50 of 100 gives 503, otherwise
// 502.
TEST_F(EnemyMStructuresTest, TheBlockDrawsItsTurningDirection) {
    stageId = 13;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const std::vector<int32_t> r = Draws(seed, 1);
        EnemyM* m = Structure(6222, 0.25f);
        EXPECT_EQ(m->subMode, r[0] % 100 < 50 ? 503 : 502) << seed;
        EXPECT_EQ(m->hitBoxCount, 9);
        EXPECT_EQ(m->maxHp, 64.0f);
        EXPECT_EQ(m->attackPattern, 28);
        EXPECT_EQ(m->textureSlot, 13);
        EXPECT_EQ(m->scaleX, 0.9f);
        EXPECT_EQ(m->srcTop, 352.0f);
        DeleteTask(m);
    }
}

// The stage picks the pool: 6 reads lpool and 13 reads zpool. A link of -1 or EnemyL::kEntries, or
// kind 650, stays white.
TEST_F(EnemyMStructuresTest, TheTintComesFromTheLinkedEntryOfTheStagesPool) {
    lpool->e.colorR[kLink] = 200;
    lpool->e.colorG[kLink] = 180;
    lpool->e.colorB[kLink] = 160;
    zpool->e.colorR[kLink] = 10;
    zpool->e.colorG[kLink] = 20;
    zpool->e.colorB[kLink] = 30;
    struct Case {
        int32_t kind, stage, link;
        int32_t r, g, b;
    } cases[] = {
        {612, 6, kLink, 200, 180, 160},
        {612, 13, kLink, 10, 20, 30}, // the final stage: its base's own tint
        {6222, 13, kLink, 10, 20, 30},
        {607, 6, EnemyL::kEntries, 255, 255, 255}, // no entry to take a tint from
        {612, 13, -1, 255, 255, 255},
        {650, 6, kLink, 255, 255, 255}, // the long structure keeps white
    };
    for (const Case& c : cases) {
        stageId = c.stage;
        EnemyM* m = Structure(c.kind, 0.0f, 1.0f, c.link);
        EXPECT_EQ(m->colorR, c.r) << c.kind << " " << c.stage;
        EXPECT_EQ(m->colorG, c.g) << c.kind << " " << c.stage;
        EXPECT_EQ(m->colorB, c.b) << c.kind << " " << c.stage;
        DeleteTask(m);
    }
    // Without lpool there is nothing to read a tint from, so a stage 6 structure stays white.
    DeleteTask(lpool);
    stageId = 6;
    EnemyM* m = Structure(612);
    EXPECT_EQ(m->colorR, 255);
}

// Boxes first .. last at (ax + bx·i, ay + by·i) from the entry's ground point.
struct Span {
    // E.g. 602's box 3 sits at x = 1000 - 96 + 32 × 3 = 1000 and y = 1000 + 108 = 1108.
    int first, last;
    float ax, bx, ay, by;
};

// The boxes form four walls, two along x and two along y. Box 14 of 602 sits at (1000 + 108, 1000
// - 528 + 448) = (1108, 920).
TEST_F(EnemyMStructuresTest, BoxesRingTheWallsAroundTheGroundPoint) {
    struct Case {
        int32_t kind, stage;
        float angle;
        std::vector<Span> spans;
    } cases[] = {
        {602,
         6,
         0.0f,
         {{0, 6, -96, 32, 108, 0},
          {7, 13, -320, 32, -108, 0},
          {14, 19, 108, 0, -528, 32},
          {20, 25, -108, 0, -720, 32}}},
        {607,
         6,
         0.0f,
         {{0, 5, -80, 32, 48, 0},
          {6, 11, -272, 32, -48, 0},
          {12, 14, 88, 0, -416, 32},
          {15, 17, -88, 0, -512, 32}}},
        {608,
         6,
         1.5f,
         {{0, 2, -32, 32, 92, 0},
          {3, 5, -128, 32, -92, 0},
          {6, 11, 32, 0, -256, 32},
          {12, 17, -32, 0, -448, 32}}},
        {612,
         13,
         0.0f,
         {{0, 3, -48, 32, 48, 0},
          {4, 7, -176, 32, -48, 0},
          {8, 9, 48, 0, -272, 32},
          {10, 11, -48, 0, -336, 32}}},
        {617,
         6,
         0.0f,
         {{0, 14, -224, 32, 108, 0},
          {15, 29, -704, 32, -108, 0},
          {30, 35, 236, 0, -1040, 32},
          {36, 41, -236, 0, -1232, 32}}},
        {618,
         6,
         1.5f,
         {{0, 5, -80, 32, 236, 0},
          {6, 11, -272, 32, -236, 0},
          {12, 26, 108, 0, -608, 32},
          {27, 41, -108, 0, -1088, 32}}},
        {650, 7, 1.0f, {{0, 6, 0, 0, -144, 48}}}, // laid turned: along y
        {650, 7, 0.99f, {{0, 6, -144, 48, 0, 0}}},
        {6222, 13, 0.0f, {{0, 2, -24, 24, 24, 0}, {3, 5, -96, 24, -24, 0}, {6, 8, -168, 24, 0, 0}}},
    };
    for (const Case& c : cases) {
        stageId = c.stage;
        EnemyM* m = Structure(c.kind, c.angle, 1.0f);
        m->angle = c.angle; // the kinds that draw a turn at set-up keep their boxes unturned
        // 1 means the structure was placed and its boxes laid out this call.
        EXPECT_EQ(m->TrackLinkedStructure(64.0f), 1) << c.kind;
        int boxes = 0;
        for (const Span& s : c.spans) {
            for (int i = s.first; i <= s.last; ++i, ++boxes) {
                EXPECT_EQ(m->boxWorldX[i], 1000.0f + s.ax + s.bx * static_cast<float>(i))
                    << c.kind << " box " << i;
                EXPECT_EQ(m->boxWorldY[i], 1000.0f + s.ay + s.by * static_cast<float>(i))
                    << c.kind << " box " << i;
            }
        }
        // The spans cover the box indices with no gaps, so the count checks that no extra boxes
        // exist.
        EXPECT_EQ(m->hitBoxCount, boxes) << c.kind;
        DeleteTask(m);
    }
}

TEST_F(EnemyMStructuresTest, TheTopStandsOffTheGroundBySixteenths) {
    // The entry sits 160 px right of and 80 px below the camera; the top is pushed a further 160 /
    // 16 = 10 and 80 / 16 = 5 to (1170, 1085).
    Base(lpool, 610, 1160.0f, 1080.0f, 560.0f, 592.0f);
    EnemyM* m = Structure(612);
    EXPECT_EQ(m->TrackLinkedStructure(128.0f), 1);
    EXPECT_EQ(m->worldX, 1170.0f);
    EXPECT_EQ(m->worldY, 1085.0f);
    // The boxes stay around the entry's ground point rather than the shifted top: 1160 - 48 =
    // 1112.
    EXPECT_EQ(m->boxWorldX[0], 1112.0f);
}

// The window reaches 127 px past each field edge, and at 128 the structure is culled (-1). A
// respawning ship turns culling off, but an index outside the pool is always -1.
TEST_F(EnemyMStructuresTest, CullingByTheEntrysScreenPoint) {
    struct Case {
        float sx, sy;
        int32_t respawning, link, result;
    } cases[] = {
        {fieldRight + 127.0f, 512.0f, -1, kLink, 1},
        {fieldRight + 128.0f, 512.0f, -1, kLink, -1},
        {400.0f, fieldTop - 127.0f, -1, kLink, 1},
        {400.0f, fieldBottom + 128.0f, -1, kLink, -1},
        {fieldRight + 128.0f, 512.0f, 1, kLink, 1},
        // An index outside the pool: no made-up position, even while the ship respawns.
        {400.0f, 512.0f, -1, EnemyL::kEntries, -1},
        {400.0f, 512.0f, 1, -3, -1},
    };
    for (const Case& c : cases) {
        Base(lpool, 610, 1160.0f, 1080.0f, c.sx, c.sy);
        playerRespawning = c.respawning;
        EnemyM* m = Structure(612, 0.0f, 0.0f, c.link);
        const float x = m->worldX, y = m->worldY;
        EXPECT_EQ(m->TrackLinkedStructure(128.0f), c.result) << c.sx << "," << c.sy << " link " << c.link;
        // Position changes only on a call that returns 1.
        EXPECT_EQ(m->worldX != x || m->worldY != y, c.result == 1) << c.sx << "," << c.sy;
        m->Update(); // a culled frame leaves the boxes unprojected
        // 99999 in boxScreenX marks a box that was never projected.
        EXPECT_EQ(m->boxScreenX[0] != 99999.0f, c.result == 1) << c.sx << "," << c.sy;
        DeleteTask(m);
    }
}

TEST_F(EnemyMStructuresTest, AFreedEntryIsStillFollowedAndNoPoolMeansNoBoxes) {
    // An entry of the free kind is still followed; with no pool left the call returns -1, keeps
    // the position and does not remove the structure.
    Base(lpool, kFreeEntryKind, 1160.0f, 1080.0f);
    EnemyM* m = Structure(612);
    EXPECT_EQ(m->TrackLinkedStructure(128.0f), 1);
    EXPECT_EQ(m->worldX, 1170.0f);
    DeleteTask(lpool);
    const float x = m->worldX;
    EXPECT_EQ(m->TrackLinkedStructure(128.0f), -1);
    EXPECT_EQ(m->worldX, x);
    m->Update();
    EXPECT_TRUE(Alive(m));
}

// Stage 6 pushes in phases 2 and 11 but not in 13 or 30; block 6222 on stage 13 pushes in phase 2
// but not 12, with limit 2 instead of 1.
TEST_F(EnemyMStructuresTest, StructuresPushTheShipOnlyWhileTargetsAreHunted) {
    Ship(400.0f, 400.0f);
    struct Case {
        int32_t kind, stage, phase;
        bool push;
        float limit;
    } cases[] = {
        {612, 6, 2, true, 1.0f},   {612, 6, 11, true, 1.0f},  {612, 6, 13, false, 0.0f},
        {612, 6, 30, false, 0.0f}, {6222, 13, 2, true, 2.0f}, {6222, 13, 12, false, 0.0f},
    };
    for (const Case& c : cases) {
        stageId = c.stage;
        gamePhase = c.phase;
        EnemyM* m = Structure(c.kind);
        // Box 2 is put on the ship's screen point so that this call meets it.
        m->boxScreenX[2] = 400.0f;
        m->boxScreenY[2] = 400.0f;
        rec.calls.clear();
        m->TrackLinkedStructure(128.0f);
        const std::vector<Call> knocks = rec.Named("knock");
        ASSERT_EQ(knocks.size(), c.push ? 1u : 0u) << c.kind << " phase " << c.phase;
        if (c.push) {
            EXPECT_EQ(knocks[0].a, c.limit);
            EXPECT_EQ(knocks[0].i, 9999);
            EXPECT_EQ(rec.Named("harm")[0].x, 0.0f);
        }
        DeleteTask(m);
    }
}

TEST_F(EnemyMStructuresTest, ADamagedStructureCrumblesOneBoxAFrame) {
    EnemyM* m = Structure(617); // 42 boxes, 128 hit points: crumbling from 42 - 64 = -22
    ASSERT_EQ(m->TrackLinkedStructure(320.0f), 1);
    m->Update(); // projects it onto the screen
    // -21.9 is still above the -22 threshold, so nothing crumbles yet; from -22 on, each call
    // takes one box and makes one explosion at that box.
    m->hp = -21.9f;
    rec.calls.clear();
    m->TrackLinkedStructure(320.0f);
    EXPECT_EQ(m->counter2, 0);
    EXPECT_TRUE(rec.Named("explosion").empty());
    m->hp = -22.0f;
    for (int k = 0; k < 3; ++k) {
        m->TrackLinkedStructure(320.0f);
    }
    EXPECT_EQ(m->counter2, 3);
    const std::vector<Call> blasts = rec.Named("explosion");
    ASSERT_EQ(blasts.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(blasts[k].kind, 0);
        EXPECT_EQ(blasts[k].x, m->boxWorldX[k]);
        EXPECT_EQ(blasts[k].y, m->boxWorldY[k]);
        EXPECT_EQ(blasts[k].a, 1.0f);
        EXPECT_EQ(blasts[k].c, 0.0f);
    }
    // Off its entry's screen window and its own, it still counts its boxes down, silently.
    Base(lpool, 615, 1000.0f, 1000.0f, 3000.0f, 512.0f);
    m->drawX = 3000.0f;
    rec.arenaFull = false;
    rec.calls.clear();
    EXPECT_EQ(m->TrackLinkedStructure(320.0f), -1);
    EXPECT_EQ(m->counter2, 4);
    EXPECT_TRUE(rec.Named("explosion").empty());
}

// The limit is a third of 128 below zero, i.e. -42.666..., so -42.66 survives and -42.67 is
// destroyed.
TEST_F(EnemyMStructuresTest, DestroyedAtAThirdBelowZeroWhetherOrNotItCrumbled) {
    struct Case {
        int32_t kind;
        float hp;
        bool alive;
    } cases[] = {{617, -42.66f, true}, {617, -42.67f, false}, {612, -42.66f, true}, {612, -42.67f, false}};
    for (const Case& c : cases) {
        EnemyM* m = Structure(c.kind);
        m->hp = c.hp;
        m->Update();
        EXPECT_EQ(Alive(m), c.alive) << c.kind << " " << c.hp;
        if (c.alive) {
            // 617 crumbles by now (its threshold is -22); 612's threshold (-52) lies beyond its end.
            EXPECT_EQ(m->counter2, c.kind == 617 ? 1 : 0) << c.kind;
            DeleteTask(m);
        } else {
            EXPECT_EQ(lpool->e.state[kLink], 63) << c.kind; // its entry is wrecked
            // The entry is put back to 45 so the next case starts from a live entry.
            lpool->e.state[kLink] = 45;
        }
    }
}

TEST_F(EnemyMStructuresTest, AtMissionEndEveryStructureFallsApartOneDrawAFrame) {
    gamePhase = 11;
    // Size 62 on phase 11 starts at 99999 hp; the first call sets maxHp and hp to 96, then every
    // call makes one draw and loses 1 hp when it is 1 mod 3.
    EnemyM* m = Structure(602, 0.0f, 62.0f);
    ASSERT_EQ(m->maxHp, 99999.0f);
    const std::vector<int32_t> r = Draws(4242, 12);
    float want = 96.0f;
    for (int k = 0; k < 12; ++k) {
        if (k == 6) {
            Base(lpool, 600, 1000.0f, 1000.0f, 3000.0f, 512.0f); // culled frames draw too
        }
        const uint64_t before = GameRandCount();
        m->TrackLinkedStructure(192.0f);
        EXPECT_EQ(GameRandCount() - before, 1u) << k;
        EXPECT_EQ(m->maxHp, 96.0f);
        want -= r[k] % 3 == 1 ? 1.0f : 0.0f;
        EXPECT_EQ(m->hp, want) << k;
    }
    EXPECT_LT(m->hp, 96.0f);
    // Outside the mission-end phase the fall makes no draws.
    gamePhase = 2;
    const uint64_t before = GameRandCount();
    m->TrackLinkedStructure(192.0f);
    EXPECT_EQ(GameRandCount(), before);
}

// From timer 80, the block fires a pair of kind 8 shots every 8 frames, ten times, then draws a
// rest of 120 plus 0 to 99 frames.
TEST_F(EnemyMStructuresTest, TheBlockFiresTenShotsEightFramesApartThenRests) {
    stageId = 13;
    gamePhase = 2;
    EnemyM* m = Structure(6222);
    m->subMode = 502;
    m->fireTimer = 80;
    const float angle = m->angle;
    const std::vector<int32_t> r = Draws(777, 1);
    std::vector<int> fired;
    for (int frame = 1; frame <= 81; ++frame) {
        rec.calls.clear();
        m->Update();
        const std::vector<Call> shots = rec.Named("shot");
        if (!shots.empty()) {
            EXPECT_EQ(shots.size(), 2u) << frame;
            EXPECT_EQ(shots[0].kind, 8);
            fired.push_back(frame);
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80}));
    EXPECT_EQ(m->fireTimer, 120 + r[0] % 100);
    // 81 frames × 0.01 = 0.81 of turn under command 502.
    EXPECT_NEAR(m->angle, angle + 0.81f, 1e-4f);
    // Four frames 96 px wide, eleven updates each.
    EXPECT_EQ(m->srcLeft, static_cast<float>((81 / 11) % 4) * 96.0f);
    EXPECT_EQ(m->srcRight - m->srcLeft, 96.0f);
}

TEST_F(EnemyMStructuresTest, AWreckedBlockSmokesWithItsDrawsInOrder) {
    stageId = 13;
    auto* smoke = CreateTask<Efect4>(0.8f);
    ASSERT_NE(smoke, nullptr);
    EnemyM* m = Structure(6222);
    // maxHp is 64, so -22 lies below -64 / 3 ≈ -21.33 and the block is a wreck (state 63) after
    // one Update.
    m->hp = -22.0f; // destroyed at once
    m->Update();
    ASSERT_TRUE(Alive(m));
    ASSERT_EQ(m->state, 63);
    ASSERT_EQ(m->srcTop, 256.0f);
    const uint32_t seed = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 2 == 1; }, 5);
    const std::vector<int32_t> r = Draws(seed, 5);
    const int32_t used = smoke->usedCount();
    m->Update();
    ASSERT_EQ(smoke->usedCount(), used + 1);
    const int32_t i = used;
    // The smoke draws go r[0] gate, r[1] scale, r[2] y, r[3] x, r[4] kind, so kind is 11 or 12.
    EXPECT_EQ(smoke->e.kind[i], 11 + r[4] % 2);
    EXPECT_FLOAT_EQ(smoke->e.scale[i], static_cast<float>(r[1] % 20) / 10.0f + 0.9f);
    EXPECT_EQ(smoke->e.worldY[i], m->worldY - 32.0f + static_cast<float>(r[2] % 64));
    EXPECT_EQ(smoke->e.worldX[i], m->worldX - 32.0f + static_cast<float>(r[3] % 64));
    // An even first draw: no smoke and no more draws.
    const uint32_t still = SeedWhere([](const std::vector<int32_t>& r) { return r[0] % 2 == 0; }, 1);
    GameSrand(still);
    const uint64_t before = GameRandCount();
    m->Update();
    EXPECT_EQ(smoke->usedCount(), used + 1);
    EXPECT_EQ(GameRandCount() - before, 1u);
}

// On stage 7 the long structure steps srcTop 64 px every few frames, wrapping from 448 to 0; on
// stage 13 it stays on one cell at srcLeft 192.
TEST_F(EnemyMStructuresTest, TheLongStructureAnimatesOutsideTheFinalStage) {
    for (int32_t stage : {7, 13}) {
        stageId = stage;
        EnemyM* m = Structure(650, 0.0f, 1.25f);
        EXPECT_EQ(m->hitHalfW, 30.0f);
        EXPECT_EQ(m->textureSlot, 22);
        const float top0 = m->srcTop;
        std::vector<float> tops;
        for (int k = 0; k < 27; ++k) {
            m->Update();
            if (k % 9 == 8) {
                tops.push_back(m->srcTop);
            }
        }
        if (stage == 13) {
            EXPECT_EQ(m->srcLeft, 192.0f);
            EXPECT_EQ(tops, (std::vector<float>{top0, top0, top0}));
        } else {
            EXPECT_EQ(m->srcLeft, 0.0f);
            EXPECT_EQ(tops, (std::vector<float>{384.0f, 448.0f, 0.0f}));
            EXPECT_EQ(m->srcBottom, 64.0f);
        }
        DeleteTask(m);
    }
}

} // namespace
} // namespace EnemyMStructuresTest_file
} // namespace enemym_test

