// Stage 11: the object layer from the file as the terrain, the neighbour rules of a placed object,
// the object window that steps every 8 quarter-pixels while the drawn field steps every 32, the
// placement on a respawn with the real parts pool giving its cells back, and the cell writes.
#include <vector>

#include "StageFixture.h"
#include "core/Random.h"
#include "enemies/x/EnemyX.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/ScoreInfo.h"
#include "stages/Stage11.h"

namespace Stage11Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

struct Stage11Probe : Stage11 {
    explicit Stage11Probe(int32_t mode) : Stage11(mode) {}
    using Stage11::RankingSum;
};

// Hands the parts pool's calls to the real pool, so its entries give their cells back.
class RealPartsPool : public stagetest::FakePartners {
  public:
    void AddEnemyX(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        FakePartners::AddEnemyX(pool, kind, x, y, angle, serial, owner, param);
        if (real) {
            StagePartners::AddEnemyX(pool, kind, x, y, angle, serial, owner, param);
        }
    }
    void ClearEnemyX(TaskEx* pool) override {
        FakePartners::ClearEnemyX(pool);
        if (real) {
            StagePartners::ClearEnemyX(pool);
        }
    }
    bool real = false;
};

class Stage11Run : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        StagePartners::SetOverride(&parts);
        difficulty = 2;
        objectSerial = 700;
    }
    // The stage over an empty object layer (the file's codes cleared).
    Stage11Probe* Make() {
        Stage11Probe* s = CreateTask<Stage11Probe>(0.2f, 1);
        for (int32_t& v : s->objectMap) {
            v = 0;
        }
        forwardSpeed = sideSpeed = 0.0f;
        parts.calls.clear();
        return s;
    }
    static int32_t& Cell(Stage11* s, int32_t row, int32_t col) { return s->objectMap[row * 200 + col]; }

    RealPartsPool parts;
};

TEST_F(Stage11Run, DigestCoversEveryField) {
    Stage11* s = CreateTask<Stage11>(0.2f, 1);
    ExpectDigestCoversFields<Stage11, TaskEx>(*s);
}

TEST_F(Stage11Run, StartsWithBothWindowsAndTheGeneratedField) {
    const std::vector<int32_t> d = Draws(11, 202);
    Stage11* s = CreateTask<Stage11>(0.2f, 1);
    EXPECT_EQ(runState, kRunRunning) << "the object layer was read";
    EXPECT_EQ(s->objectMapCols, 200);
    EXPECT_EQ(s->mapCols, 200);
    EXPECT_EQ(s->mapRows, 200);
    EXPECT_EQ(s->cells[200], d[1] % 64); // (row 1, col 0): the second draw
    EXPECT_EQ(s->cells[1], d[200] % 64);
    EXPECT_EQ(s->windowRow, 106);
    EXPECT_EQ(s->objectWindowRow, 106);
    EXPECT_EQ(s->windowCol, 36);
    EXPECT_EQ(s->objectWindowCol, 36);
    EXPECT_EQ(s->subCellY, 16.0f);
    EXPECT_EQ(s->subCellX, 16.0f);
    EXPECT_EQ(s->objectSubCellY, 4.0f);
    EXPECT_EQ(s->objectSubCellX, 4.0f);
    EXPECT_EQ(cameraX, 1920.0f);
    EXPECT_EQ(cameraY, 4160.0f);
    EXPECT_EQ(worldWidth, 6400.0f);
}

TEST_F(Stage11Run, TheTerrainIsTheObjectLayer) {
    Stage11* s = Make();
    Cell(s, 3, 5) = 125;
    s->cells[3 * 200 + 5] = 7;
    EXPECT_EQ(s->TileAt(5 * 32 + 4.0f, 3 * 32 + 4.0f), 125);
    Cell(s, 3, 198) = 44;
    // Left of 0 the lookup keeps its short step: x = -33 reads column 198.
    EXPECT_EQ(s->TileAt(-33.0f, 3 * 32 + 4.0f), 44);
    EXPECT_EQ(s->TileAt(-1.0f, 3 * 32 + 4.0f), 0) << "just left of 0 reads column 0";
}

TEST_F(Stage11Run, NeighbourRules) {
    const int32_t allOnes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const int32_t placedAndHigh[8] = {101, 16, 44, 63, 125, 1, 999, 17};
    const int32_t oneEmpty[8] = {1, 1, 1, 1, 0, 1, 1, 1};
    const int32_t oneDestroyed[8] = {1, 1, 1, 1, 1, 1, 1, 1000};
    const int32_t aTwo[8] = {2, 1, 1, 1, 1, 1, 1, 1};
    const int32_t walls[8] = {25, 125, 25, 25, 125, 25, 25, 25};
    const int32_t wallsAndOne[8] = {25, 125, 25, 25, 125, 25, 25, 1};
    const struct {
        int32_t code;
        const int32_t* n;
        int32_t flag;
    } cases[] = {
        {1, allOnes, -1}, {15, placedAndHigh, -1}, {7, oneEmpty, 1}, {7, oneDestroyed, 1},
        {7, aTwo, 1},     {16, walls, -1},         {44, walls, -1},  {30, wallsAndOne, 1},
        {16, allOnes, 1}, {25, placedAndHigh, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Stage11::NeighbourFlag(c.code, c.n), c.flag) << c.code;
    }
}

// The 41 x 41 square from four cells into the object window: each code 1-44 becomes an entry at its
// cell's corner with the next serial and its neighbour flag, the cell raised first; other codes
// and cells outside the square stay.
TEST_F(Stage11Run, PlacementOfTheSquare) {
    Stage11* s = Make();
    Stand(TaskGroup::EnemyX, 0.67f);
    const int32_t r0 = s->objectWindowRow + 4, c0 = s->objectWindowCol + 4; // 110, 40
    Cell(s, r0, c0) = 16;                                                   // corner, walls missing: flag 1
    Cell(s, r0 + 10, c0 + 10) = 3;                                          // all neighbours 1: flag -1
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr != 0 || dc != 0) {
                Cell(s, r0 + 10 + dr, c0 + 10 + dc) = 1;
            }
        }
    }
    Cell(s, r0 + 40, c0 + 40) = 63;   // not an object code
    Cell(s, r0 - 1, c0) = 5;          // outside the square
    Cell(s, r0 + 5, c0 + 41) = 5;     // outside the square
    Cell(s, r0 + 20, c0 + 20) = 1000; // destroyed
    s->PlaceObjectsNearCamera(4);
    const auto calls = parts.Named("AddEnemyX");
    // Row by row: the corner, the 1s around the 3 and the 3 itself (9 cells), nothing else.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0].kind, 16);
    EXPECT_FLOAT_EQ(calls[0].x, c0 * 32.0f);
    EXPECT_FLOAT_EQ(calls[0].y, r0 * 32.0f);
    EXPECT_EQ(calls[0].owner, 1);
    EXPECT_EQ(calls[0].mode, 0);
    EXPECT_EQ(calls[0].serial, 700);
    const auto& three = calls[5]; // upper row of three 1s, the left 1, then the 3
    EXPECT_EQ(three.kind, 3);
    EXPECT_FLOAT_EQ(three.x, (c0 + 10) * 32.0f);
    EXPECT_FLOAT_EQ(three.y, (r0 + 10) * 32.0f);
    EXPECT_EQ(three.owner, -1) << "1s and raised 101s all pass rule A";
    EXPECT_EQ(three.serial, 705);
    EXPECT_EQ(objectSerial, 710);
    EXPECT_EQ(Cell(s, r0, c0), 116);
    EXPECT_EQ(Cell(s, r0 + 10, c0 + 10), 103);
    EXPECT_EQ(Cell(s, r0 + 40, c0 + 40), 63);
    EXPECT_EQ(Cell(s, r0 - 1, c0), 5);
    EXPECT_EQ(Cell(s, r0 + 5, c0 + 41), 5);
    EXPECT_EQ(Cell(s, r0 + 20, c0 + 20), 1000);

    // A second pass places nothing twice.
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(parts.Count("AddEnemyX"), 10);
    // Without the pool nothing is placed and nothing raised.
    DeleteTask(FindTaskByGroup(TaskGroup::EnemyX, 0));
    Cell(s, r0 + 1, c0 + 1) = 9;
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(parts.Count("AddEnemyX"), 10);
    EXPECT_EQ(Cell(s, r0 + 1, c0 + 1), 9);
}

// Flying straight on at 8 px a frame: the quarter step is 2, so the object window steps every 4
// frames (one cell of the world) and the drawn field every 16; each object step places the border.
TEST_F(Stage11Run, TheObjectWindowStepsAtEightTheDrawnOneAtThirtyTwo) {
    Stage11* s = Make();
    Stand(TaskGroup::EnemyX, 0.67f);
    viewAngle = 0.0f;
    s->Update(); // the first frame's full placement, at rest
    parts.calls.clear();
    const int32_t row0 = s->objectWindowRow, drawn0 = s->windowRow;
    // The next square's top row gains a code; the new square's inside one too (never placed by a step).
    Cell(s, row0 - 1 + 4, s->objectWindowCol + 10) = 12;
    Cell(s, row0 - 1 + 4 + 1, s->objectWindowCol + 10) = 12;
    forwardSpeed = 8.0f;
    std::vector<int32_t> objectSteps, drawnSteps;
    for (int n = 1; n <= 16; ++n) {
        const int32_t o = s->objectWindowRow, w = s->windowRow;
        s->Update();
        if (s->objectWindowRow != o) {
            objectSteps.push_back(n);
        }
        if (s->windowRow != w) {
            drawnSteps.push_back(n);
        }
        EXPECT_EQ(viewCellY, s->objectWindowRow + 24);
        EXPECT_EQ(viewCellX, s->objectWindowCol + 24);
    }
    // From 4.0 by 2 a frame: above 8 at frames 3, 7, 11, 15; the drawn one from 16 above 32 at 9.
    EXPECT_EQ(objectSteps, (std::vector<int32_t>{3, 7, 11, 15}));
    EXPECT_EQ(drawnSteps, (std::vector<int32_t>{9}));
    EXPECT_EQ(s->objectWindowRow, row0 - 4);
    EXPECT_EQ(s->windowRow, drawn0 - 1);
    const auto calls = parts.Named("AddEnemyX");
    ASSERT_EQ(calls.size(), 1u) << "only the border row";
    EXPECT_FLOAT_EQ(calls[0].y, (row0 - 1 + 4) * 32.0f);
    EXPECT_EQ(Cell(s, row0 - 1 + 4 + 1, s->objectWindowCol + 10), 12);
}

// A respawn: both windows back over the camera, every placed entry given back by the real pool
// (its cells return to their codes), and the whole square placed afresh; destroyed cells stay away.
TEST_F(Stage11Run, RespawnPlacesTheSquareAfresh) {
    parts.real = true;
    auto* pool = CreateTask<EnemyX>(0.67f);
    Stage11* s = Make();
    const int32_t r0 = s->objectWindowRow + 4, c0 = s->objectWindowCol + 4;
    Cell(s, r0 + 10, c0 + 10) = 20;
    Cell(s, r0 + 12, c0 + 12) = 21;
    s->PlaceObjectsNearCamera(4);
    ASSERT_EQ(parts.Count("AddEnemyX"), 2);
    EXPECT_EQ(Cell(s, r0 + 10, c0 + 10), 120);
    EXPECT_EQ(Cell(s, r0 + 12, c0 + 12), 121);
    // The pool destroys the second: its cell marked, its entry gone.
    for (int32_t i = 0; i < pool->counter; ++i) {
        if (pool->e.kind[i] == 21) {
            s->SetTile(1, pool->e.worldX[i], pool->e.worldY[i], 1000);
            pool->RemoveEntry(EntryIndex(i));
        }
    }
    ASSERT_EQ(Cell(s, r0 + 12, c0 + 12), 1000);
    cameraX += 64.0f;
    cameraY += 96.0f;
    parts.calls.clear();
    s->ResetScrollWindow();
    EXPECT_EQ(parts.Count("ClearEnemyX"), 1);
    EXPECT_EQ(s->objectWindowRow, s->windowRow);
    EXPECT_EQ(s->objectWindowCol, s->windowCol);
    EXPECT_EQ(s->objectWindowRow, static_cast<int32_t>(cameraY) / 32 - 24);
    EXPECT_EQ(s->objectSubCellY, 0.0f);
    EXPECT_EQ(s->subCellX, 0.0f);
    const auto calls = parts.Named("AddEnemyX");
    ASSERT_EQ(calls.size(), 1u) << "the destroyed object stays away";
    EXPECT_EQ(calls[0].kind, 20);
    EXPECT_EQ(Cell(s, r0 + 10, c0 + 10), 120) << "given back by the pool and placed again";
    EXPECT_EQ(Cell(s, r0 + 12, c0 + 12), 1000);
}

// The pool's writes: mode 0 gives the code back, mode 1 marks 1000; a cell below 100 is left alone
// (nothing was placed there), as is every other mode. Negative coordinates wrap by the whole size.
TEST_F(Stage11Run, CellWrites) {
    Stage11* s = Make();
    Cell(s, 4, 6) = 130;
    s->SetTile(0, 6 * 32 + 1.0f, 4 * 32 + 1.0f, 30);
    EXPECT_EQ(Cell(s, 4, 6), 30);
    s->SetTile(1, 6 * 32 + 1.0f, 4 * 32 + 1.0f, 1000);
    EXPECT_EQ(Cell(s, 4, 6), 30) << "below 100: not written";
    EXPECT_EQ(runState, kRunRunning);
    Cell(s, 4, 6) = 130;
    s->SetTile(2, 6 * 32 + 1.0f, 4 * 32 + 1.0f, 1000);
    EXPECT_EQ(Cell(s, 4, 6), 130);
    Cell(s, 4, 199) = 107;
    s->SetTile(1, -40.0f, 4 * 32 + 1.0f, 1000); // column -1
    EXPECT_EQ(Cell(s, 4, 199), 1000);
}

// Cells of 63 become EnemyH kind-100 entries once, column by column, and keep their value.
TEST_F(Stage11Run, EmplacementsArePlacedOnceAtTheStart) {
    Stand(TaskGroup::EnemyH, 0.675f);
    Stage11* s = Make();
    Cell(s, 9, 2) = 63;
    Cell(s, 1, 5) = 63;
    Cell(s, 0, 5) = 62;
    s->PlaceMapObjects(StageBase::kLayerObjects);
    const auto calls = parts.Named("AddEnemyH");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, 100);
    EXPECT_FLOAT_EQ(calls[0].x, 2 * 32.0f);
    EXPECT_FLOAT_EQ(calls[0].y, 9 * 32.0f);
    EXPECT_EQ(calls[0].serial, 700);
    EXPECT_EQ(calls[0].owner, 0);
    EXPECT_FLOAT_EQ(calls[1].x, 5 * 32.0f);
    EXPECT_EQ(calls[1].serial, 701);
    EXPECT_EQ(Cell(s, 9, 2), 63);
    Stand(TaskGroup::EnemyX, 0.67f);
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(parts.Count("AddEnemyX"), 0) << "63 is no object code";
}

TEST_F(Stage11Run, RankingSum) {
    Stage11Probe* s = Make();
    const struct {
        int32_t code, destroyed, needed, breaks, expected;
    } cases[] = {
        {2, 10, 10, 0, 0 + 40},
        {2, 12, 10, 1, 100 + 50},
        {2, 8, 10, 0, 0 + 40}, // below the goal: the target term is clamped at 0
        {29, 7, 7, 2, 60 + 70},
    };
    for (const auto& c : cases) {
        difficulty = c.code;
        targetsDestroyed = c.destroyed;
        targetsNeeded = c.needed;
        rankingPoints = 0;
        ScoreInfo info{};
        info.overBreakCount = c.breaks;
        s->RankingSum(nullptr, info);
        EXPECT_EQ(rankingPoints, c.expected) << c.code << " " << c.destroyed;
    }
}

} // namespace

} // namespace Stage11Test_file
