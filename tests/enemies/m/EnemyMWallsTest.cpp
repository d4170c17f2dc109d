// Wall segments on their base entries: the box layout of every kind and stage, the segment's set-up,
// its life with its base entry, its contact with the ship and the tower the stage-7 boss crushes.
#include <utility>
#include <vector>

#include "enemies/m/EnemyMFixture.h"
#include "bosses/Boss.h"
#include "enemies/l/EnemyL.h"
#include "enemies/z/EnemyZ.h"

namespace enemym_test {
namespace EnemyMWallsTest_file {
namespace {

using Points = std::vector<std::pair<float, float>>;

// n points from (x, y) in steps of (sx, sy).
Points Row(float x, float y, float sx, float sy, int n) {
    Points p;
    for (int i = 0; i < n; ++i) {
        // For example, Row(-32, -112, 0, 32, 8) gives x -32 with y -112, -80, ..., 112.
        p.push_back({x + sx * static_cast<float>(i), y + sy * static_cast<float>(i)});
    }
    return p;
}
Points Join(std::initializer_list<Points> parts) {
    // The parts are appended in the order given, so a case's list order is the box index order the
    // test compares.
    Points out;
    for (const Points& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

class EnemyMGroundTest : public EnemyMTestBase {
  public:
    static constexpr int32_t kLink = 5;
    EnemyL* lpool = nullptr;
    EnemyZ* zpool = nullptr;

    // The camera sits over the ground point (1000, 1000) and stage 7 is the default. A respawn
    // flag of -1 means not respawning, and the forward speed 3 becomes each segment's speed.
    void SetUp() override {
        EnemyMTestBase::SetUp();
        cameraX = cameraY = 1000.0f;
        stageId = 7;
        playerRespawning = -1;
        forwardSpeed = 3.0f;
        lpool = CreateTask<EnemyL>(0.3f);
        zpool = CreateTask<EnemyZ>(0.3f);
        ASSERT_NE(lpool, nullptr);
        ASSERT_NE(zpool, nullptr);
        // Both pools get the same base entry, so a segment finds it whichever pool its stage
        // reads.
        Base(lpool, 700, 1000.0f, 1000.0f);
        Base(zpool, 700, 1000.0f, 1000.0f);
    }
    // The entry `kLink` of a pool: kind, ground point, and the screen point the pool projected.
    template <class Pool>
    void Base(Pool* pool, int32_t kind, float x, float y, float sx = 400.0f, float sy = 512.0f) {
        pool->e.kind[kLink] = kind;
        pool->e.worldX[kLink] = x;
        pool->e.worldY[kLink] = y;
        pool->e.boxX[kLink] = sx;
        pool->e.boxY[kLink] = sy;
        // The used count must reach kLink + 1 for entry 5 to count as in use.
        pool->usedCount() = kLink + 1;
    }
    EnemyM* Segment(int32_t kind, float size = 0.0f, int32_t mode = 0, int32_t link = kLink) {
        // The size argument becomes the segment's kindParam, truncated (23.9 gives 23), and mode
        // 7777 is what hides the stage-13 anchor.
        EnemyM* m = CreateTask<EnemyM>(0.77f, kind, 1000.0f, 1000.0f, 0.0f, 77, link, size, mode);
        EXPECT_NE(m, nullptr);
        return m;
    }
    // A ship at the screen point (x, y) with a 4 x 4 box.
    TaskEx* Ship(float x, float y) {
        TaskEx* p = Partner(TaskGroup::Player, 0.2f);
        p->screenX = x;
        p->screenY = y;
        p->hitHalfW = p->hitHalfH = 4.0f;
        p->state = 2;
        return p;
    }
};

struct LayoutCase {
    int32_t kind, stage, param;
    Points boxes; // offsets from the base entry's ground point
};

// Each row passes its parameter as the size. After one Update, the box count must equal the list
// length, and each box must sit at the base's ground point plus its offset, compared exactly.
TEST_F(EnemyMGroundTest, EverySegmentLaysItsBoxesAlongItsWall) {
    const LayoutCase cases[] = {
        // Straight lines.
        {702, 7, 63, Row(-32, -112, 0, 32, 8)}, // the base at (1000, 1000): x 968, y 888 .. 1112
        {702, 13, 63, Row(-32, -112, 0, 32, 8)},
        {707, 10, 0, Row(0, -144, 0, 32, 8)},
        {757, 7, 52, Row(-112, 32, 32, 0, 8)},
        // One end bent by a box and a half.
        {712, 7, 61, Join({{{0, -112}, {-16, -80}}, Row(-32, -48, 0, 32, 6)})},
        {717, 13, 60, Join({Row(-32, -112, 0, 32, 8), {{0, -112}, {32, -112}, {0, 112}, {32, 112}}})},
        {722, 7, 59, Join({Row(-32, -112, 0, 32, 6), {{-16, 80}, {0, 112}}})},
        {727, 13, 58,
         Join({Row(32, -112, 0, 32, 3), Row(32, 16, 0, 32, 4), {{0, 16}, {0, -48}, {-32, 0}, {-32, -32}}})},
        {762, 10, 0, Join({Row(-144, 0, 32, 0, 6), {{48, 16}, {80, 32}}})},
        {762, 13, 49, Join({Row(-112, 32, 32, 0, 8), {{-112, 0}, {-112, -32}, {112, 0}, {112, -32}}})},
        {767, 13, 48, Join({Row(-112, -32, 32, 0, 8), {{-112, 32}, {-112, 0}, {112, 32}, {112, 0}}})},
        {772, 7, 47, Join({{{-112, 0}, {-80, -16}}, Row(-48, -32, 32, 0, 6)})},
        {777, 13, 46,
         Join({Row(-112, 32, 32, 0, 4), Row(48, 32, 32, 0, 3), {{48, 0}, {32, -32}, {0, -32}, {-16, 0}}})},
        // Curved ends: four boxes stepping out, three in the final stage.
        {732, 7, 57, Join({{{48, -96}, {16, -88}, {0, -64}, {-16, -40}}, Row(-32, -16, 0, 32, 5)})},
        {732, 10, 0, Join({{{80, -64}, {48, -56}, {32, -32}, {16, -8}}, Row(0, 16, 0, 32, 5)})},
        {737, 13, 56, Join({{{-64, -96}, {-32, -96}, {0, -96}}, Row(32, -96, 0, 32, 8)})},
        {742, 7, 55, Join({Row(-32, -112, 0, 32, 5), {{-16, 40}, {0, 64}, {16, 88}, {48, 96}}})},
        {747, 13, 54, Join({Row(32, -128, 0, 32, 8), {{0, 96}, {-32, 96}, {-64, 96}}})},
        {782, 7, 47, Join({Row(-112, -48, 32, 0, 5), {{40, -32}, {64, -16}, {88, 0}, {96, 32}}})},
        {787, 13, 46, Join({Row(-128, 32, 32, 0, 8), {{96, 0}, {96, -32}, {96, -64}}})},
        {792, 7, 45, Join({{{-96, 48}, {-88, 16}, {-64, 0}, {-40, -16}}, Row(-16, -32, 32, 0, 5)})},
        {792, 10, 0, Join({{{-128, 0}, {-120, 0}, {-96, 0}, {-72, 0}}, Row(-48, 0, 32, 0, 5)})},
        {797, 13, 44, Join({{{-96, -64}, {-96, -32}, {-96, 0}}, Row(-96, 32, 32, 0, 8)})},
        // Short walls with a foot.
        {802, 7, 43, Join({{{-64, -48}}, Row(-32, -48, 0, 32, 6)})},
        {807, 7, 42, Join({{{64, -48}}, Row(32, -48, 0, 32, 6)})},
        {807, 7, 23, Row(32, -80, 0, 32, 7)},
        {812, 10, 0, Join({Row(-16, -112, 0, 32, 6), {{-48, 48}}})},
        {817, 7, 40, Join({Row(32, -112, 0, 32, 6), {{64, 48}}})},
        // Curves, and gates in the final stage.
        {852, 7, 39, {{-48, -24}, {-32, 8}, {-20, 40}, {-4, 72}, {28, 88}, {60, 100}}},
        {852, 7, 30, {{-20, -24}, {-20, 8}, {-20, 40}, {-4, 72}, {28, 88}, {60, 100}}},
        {857, 7, 38, {{48, -24}, {32, 8}, {20, 40}, {4, 72}, {-28, 88}, {-60, 100}}},
        {852, 13, 39,
         Join({Row(-96, 32, 32, 0, 7), {{-96, -32}, {-96, -64}, {-96, 0}, {96, -32}, {96, -64}, {96, 0}}})},
        {857, 13, 38,
         Join({Row(-96, -32, 32, 0, 7), {{-96, 32}, {-96, 64}, {-96, 0}, {96, 32}, {96, 64}, {96, 0}}})},
        {862, 7, 37, {{48, -96}, {16, -88}, {0, -64}, {-16, -48}, {-24, -16}, {-32, 16}, {-52, 20}}},
        {867, 10, 0, {{-48, -96}, {-16, -88}, {0, -64}, {16, -48}, {24, -16}, {32, 16}, {52, 20}}},
        {862, 13, 37,
         Join({Row(32, -96, 0, 32, 7), {{-32, -96}, {-64, -96}, {0, -96}, {-32, 96}, {-64, 96}, {0, 96}}})},
        {872, 13, 35,
         Join(
             {Row(0, -96, 0, 32, 7), {{-64, -96}, {-96, -96}, {-32, -96}, {-64, 96}, {-96, 96}, {-32, 96}}})},
        {877, 7, 34,
         Join({Row(0, -96, 0, 32, 7), {{64, -96}, {96, -96}, {32, -96}, {64, 96}, {96, 96}, {32, 96}}})},
        // Short straight pieces.
        {882, 7, 33, Row(-64, 32, 32, 0, 5)},
        {887, 13, 32, Row(-64, -32, 32, 0, 5)},
        {892, 10, 0, Row(32, -64, 0, 32, 5)},
        {897, 7, 30, Row(-32, -64, 0, 32, 5)},
    };
    for (const LayoutCase& c : cases) {
        stageId = c.stage;
        EnemyM* m = Segment(c.kind, static_cast<float>(c.param));
        m->Update();
        ASSERT_EQ(m->hitBoxCount, static_cast<int32_t>(c.boxes.size())) << c.kind << " stage " << c.stage;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(m->boxWorldX[i], 1000.0f + c.boxes[i].first)
                << c.kind << " stage " << c.stage << " box " << i;
            EXPECT_EQ(m->boxWorldY[i], 1000.0f + c.boxes[i].second)
                << c.kind << " stage " << c.stage << " box " << i;
        }
        DeleteTask(m);
    }
}

// At stages 7 and 13 alike, the tower kind 899 lays the same four boxes at plus or minus 24 around
// its base, with a half-size of 36.
TEST_F(EnemyMGroundTest, TheTowerKeepsItsSquareWhereverItStands) {
    for (int32_t stage : {7, 13}) {
        stageId = stage;
        EnemyM* m = Segment(899, 1.5f);
        m->Update();
        ASSERT_EQ(m->hitBoxCount, 4);
        const Points want{{-24, -24}, {-24, 24}, {24, -24}, {24, 24}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m->boxWorldX[i], 1000.0f + want[i].first) << stage;
            EXPECT_EQ(m->boxWorldY[i], 1000.0f + want[i].second) << stage;
        }
        EXPECT_EQ(m->hitHalfW, 36.0f);
        DeleteTask(m);
    }
}

TEST_F(EnemyMGroundTest, SetUpTakesTheCellSheetAndCodeOfTheKindAndStage) {
    struct Case {
        int32_t kind, stage;
        float size;
        int32_t mode;
        float left, top, right, bottom;
        int32_t slot, param, alpha, layer;
        float half;
    } cases[] = {
        {702, 7, 63.0f, 0, 0, 128, 128, 384, 11, 63, 255, 76, 16.0f},
        {752, 13, 53.0f, 7777, 0, 128, 128, 384, 11, 53, 0, 75, 32.0f}, // the final stage's hidden anchor
        {802, 7, 43.0f, 0, 0, 0, 128, 256, 15, 43, 255, 76, 16.0f},
        {802, 13, 43.0f, 0, 128, 0, 256, 256, 15, 43, 255, 76, 16.0f},
        {852, 13, 39.0f, 0, 0, 0, 256, 128, 11, 39, 255, 76, 16.0f},
        {867, 10, 0.0f, 0, 384, 256, 512, 512, 15, 0, 255, 76, 16.0f},
        {897, 7, 23.9f, 0, 0, 128, 128, 256, 11, 23, 255, 76, 16.0f}, // the code truncated
    };
    // Apart from the tabled values, every segment starts immune, with counter 8, scale 1.125 and
    // the fixture's forward speed. It refuses both a plain hit and removal.
    for (const Case& c : cases) {
        stageId = c.stage;
        EnemyM* m = Segment(c.kind, c.size, c.mode);
        EXPECT_EQ(m->srcLeft, c.left) << c.kind;
        EXPECT_EQ(m->srcTop, c.top) << c.kind;
        EXPECT_EQ(m->srcRight, c.right) << c.kind;
        EXPECT_EQ(m->srcBottom, c.bottom) << c.kind;
        EXPECT_EQ(m->textureSlot, c.slot) << c.kind;
        EXPECT_EQ(m->kindParam, c.param) << c.kind;
        EXPECT_EQ(m->alpha, c.alpha) << c.kind;
        EXPECT_EQ(m->hitLayer, c.layer) << c.kind;
        EXPECT_EQ(m->hitHalfW, c.half) << c.kind;
        EXPECT_EQ(m->maxHp, EnemyM::kImmune) << c.kind;
        EXPECT_EQ(m->counter, 8) << c.kind;
        EXPECT_EQ(m->scaleX, 1.125f) << c.kind;
        EXPECT_EQ(m->speed, 3.0f) << c.kind;
        EXPECT_EQ(m->Damage(1, 50.0f), EnemyM::kRefused) << c.kind;
        EXPECT_EQ(m->Damage(-1, 98765.0f), EnemyM::kRefused) << c.kind;
        DeleteTask(m);
    }
}

// With the camera over (1000, 1000), the base is 160, 80 away on the ground and projects to 560,
// 592. The part moves by 20, 10 further along that same direction, while box 0 stays at the ground
// point plus the -32 offset.
TEST_F(EnemyMGroundTest, TheUpperPartStandsOffItsBaseAwayFromTheCamera) {
    Base(lpool, 700, 1160.0f, 1080.0f, 560.0f, 592.0f);
    EnemyM* m = Segment(702, 63.0f);
    EXPECT_EQ(m->TrackWallSegment(-32.0f, 16.0f), 1);
    EXPECT_EQ(m->worldX, 1180.0f);
    EXPECT_EQ(m->worldY, 1090.0f);
    EXPECT_EQ(m->boxWorldX[0], 1128.0f); // boxes stay on the ground
}

// Each edge allows 255 units past it and rejects 256. Answer 1 means the segment moved and placed
// its boxes, and -1 means neither happened and box 0 keeps its 99999 mark.
TEST_F(EnemyMGroundTest, OffTheWidenedFieldTheSegmentNeitherMovesNorPlacesBoxes) {
    struct Case {
        float sx, sy;
        int32_t respawning, result;
    } cases[] = {
        {fieldRight + 255.0f, 512.0f, -1, 1},  {fieldRight + 256.0f, 512.0f, -1, -1},
        {fieldLeft - 255.0f, 512.0f, -1, 1},   {fieldLeft - 256.0f, 512.0f, -1, -1},
        {400.0f, fieldBottom + 255.0f, -1, 1}, {400.0f, fieldTop - 256.0f, -1, -1},
        {fieldRight + 256.0f, 512.0f, 1, 1}, // while the ship respawns every wall is placed
    };
    for (const Case& c : cases) {
        Base(lpool, 700, 1160.0f, 1080.0f, c.sx, c.sy);
        playerRespawning = c.respawning;
        EnemyM* m = Segment(702, 63.0f);
        const float x = m->worldX;
        EXPECT_EQ(m->TrackWallSegment(-32.0f, 16.0f), c.result) << c.sx << "," << c.sy;
        EXPECT_EQ(m->worldX != x, c.result == 1) << c.sx << "," << c.sy;
        EXPECT_EQ(m->boxWorldX[0] != 99999.0f, c.result == 1) << c.sx << "," << c.sy;
        m->Update(); // the flag reaches the shared end: culled boxes are not projected
        EXPECT_EQ(m->boxScreenX[0] != 99999.0f, c.result == 1) << c.sx << "," << c.sy;
        DeleteTask(m);
    }
}

// The link and the base entry's kind decide whether one Update keeps the segment alive. Both pools
// get the same entry so stage 13 rows test the same kinds.
TEST_F(EnemyMGroundTest, TheSegmentGoesWithItsBaseEntry) {
    struct Case {
        int32_t stage, entryKind, link;
        bool stays;
    } cases[] = {
        {7, kFreeEntryKind, kLink, false},
        {7, kRemovedEntryKind, kLink, false},
        {7, kDeadEntryKind, kLink, true}, // destroyed this frame: read as free one frame later
        {13, kFreeEntryKind, kLink, false},
        {13, kRemovedEntryKind, kLink, false},
        {7, 700, EnemyL::kEntries, false}, // an index outside the pool reads as a free entry
        {7, 700, -1, false},
        {7, 700, kLink, true},
    };
    for (const Case& c : cases) {
        stageId = c.stage;
        Base(lpool, c.entryKind, 1000.0f, 1000.0f);
        Base(zpool, c.entryKind, 1000.0f, 1000.0f);
        EnemyM* m = Segment(702, 63.0f, 0, c.link);
        m->Update();
        EXPECT_EQ(Alive(m), c.stays) << c.stage << " " << c.entryKind << " " << c.link;
        if (Alive(m)) {
            DeleteTask(m);
        }
    }
}

// Deleting the EnemyL pool leaves a stage-7 segment nothing to track, so TrackWallSegment answers
// 0. The segment survives its Update, but the firing stage never runs: fireFlag stays 1 and no
// shot is recorded.
TEST_F(EnemyMGroundTest, WithoutItsPoolTheSegmentStaysAndEndsItsUpdate) {
    DeleteTask(lpool);
    EnemyM* m = Segment(702, 63.0f);
    m->fireFlag = 1;
    m->attackPattern = 26;
    EXPECT_EQ(m->TrackWallSegment(-32.0f, 16.0f), 0);
    m->Update();
    EXPECT_TRUE(Alive(m));
    EXPECT_EQ(m->fireFlag, 1); // the firing stage did not run
    EXPECT_TRUE(rec.Named("shot").empty());
}

// In every one of the four phases, a touch records one knock at the box's screen point, with limit
// 1 and flag 1, plus one harm of 0.
TEST_F(EnemyMGroundTest, WallsPushTheShipInEveryPhase) {
    Ship(400.0f, 400.0f);
    for (int32_t phase : {2, 11, 13, 30}) {
        gamePhase = phase;
        EnemyM* m = Segment(702, 63.0f);
        m->hitBoxCount = 8;
        m->boxScreenX[3] = 400.0f;
        m->boxScreenY[3] = 420.0f; // 16 + 8 (the ship's box counts double) reaches 400 from 420
        rec.calls.clear();
        EXPECT_EQ(m->TrackWallSegment(-32.0f, 16.0f), 1);
        const std::vector<Call> knocks = rec.Named("knock");
        ASSERT_EQ(knocks.size(), 1u) << phase;
        EXPECT_EQ(knocks[0].x, 400.0f);
        EXPECT_EQ(knocks[0].y, 420.0f);
        EXPECT_EQ(knocks[0].a, 1.0f);
        EXPECT_EQ(knocks[0].i, 1); // turned away, not stopped
        ASSERT_EQ(rec.Named("harm").size(), 1u);
        EXPECT_EQ(rec.Named("harm")[0].x, 0.0f);
        DeleteTask(m);
    }
}

// Phase 13 at the fixture's stage 7 is the crushing fight, and the base entry is set to kind 652
// in state 45.
TEST_F(EnemyMGroundTest, TheStageSevenBossCrushesTheTowerItLandsOn) {
    gamePhase = 13;
    Base(lpool, 652, 1000.0f, 1000.0f);
    lpool->e.state[kLink] = 45;
    EnemyM* m = Segment(899, 1.0f);
    m->Update(); // places and projects its boxes
    ASSERT_EQ(m->maxHp, EnemyM::kImmune);
    Boss* boss = CreateTask<Boss>(0.7f);
    boss->state = 2;
    boss->hitLayer = 76;
    boss->hitHalfW = boss->hitHalfH = 40.0f;
    boss->hitBoxCount = 1;
    boss->boxScreenX[0] = 2000.0f; // far away first
    boss->boxScreenY[0] = 512.0f;
    m->Update();
    EXPECT_EQ(m->maxHp, EnemyM::kImmune);
    boss->boxScreenX[0] = m->boxScreenX[3] + 50.0f; // 40 + 24: overlaps box 3
    boss->boxScreenY[0] = m->boxScreenY[3];
    // The first overlapping Update only marks the tower as over the boss and plays no sound.
    m->Update();
    EXPECT_EQ(m->maxHp, EnemyM::kOverBoss);
    EXPECT_TRUE(rec.Named("sound").empty());
    // The next Update does the crushing. The tower ends with maxHp 99997 and the crushed source
    // rectangle, its base entry becomes a wreck (63), and one sound of kind 9 plays.
    m->Update();
    EXPECT_FALSE(Alive(m));
    EXPECT_EQ(m->maxHp, 99997.0f);
    EXPECT_EQ(m->srcTop, 128.0f); // the crushed look
    EXPECT_EQ(lpool->e.state[kLink], 63);
    ASSERT_EQ(rec.Named("sound").size(), 1u);
    EXPECT_EQ(rec.Named("sound")[0].kind, 9);
}

// The boss box covers the whole field. In none of these stage and phase pairs do two Updates crush
// the tower or change its immune maxHp.
TEST_F(EnemyMGroundTest, TheTowerIsLeftAloneOutsideTheStageSevenBossFight) {
    Boss* boss = CreateTask<Boss>(0.7f);
    boss->state = 2;
    boss->hitLayer = 76;
    boss->hitHalfW = boss->hitHalfH = 400.0f;
    boss->hitBoxCount = 1;
    boss->boxScreenX[0] = 400.0f;
    boss->boxScreenY[0] = 512.0f;
    const std::pair<int32_t, int32_t> cases[] = {{7, 2}, {7, 30}, {10, 13}};
    for (auto [stage, phase] : cases) {
        stageId = stage;
        gamePhase = phase;
        EnemyM* m = Segment(899, 1.0f);
        m->Update();
        m->Update();
        EXPECT_TRUE(Alive(m)) << stage << " " << phase;
        EXPECT_EQ(m->maxHp, EnemyM::kImmune) << stage << " " << phase;
        DeleteTask(m);
    }
}

} // namespace
} // namespace EnemyMWallsTest_file
} // namespace enemym_test

