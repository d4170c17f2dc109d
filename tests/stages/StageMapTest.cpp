// The map reader, the cell lookup and the window reset of the stage base, on a small grid.
#include <cstdio>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "core/DataAddend.h"
#include "core/Random.h"
#include "harness/Draws.h"
#include "stages/StageGrid.h"

namespace StageMapTest_file {

namespace {

using stagetest::StageTest;

// A stage with a 16 x 16 grid and an object layer, built without a stage row.
class GridStage : public StageGrid<16, true> {
  public:
    GridStage() {}
};

// Writes a map file as the game stores it (every byte less the data addend).
void WriteMap(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (char ch : text) {
        std::fputc(static_cast<uint8_t>(static_cast<uint8_t>(ch) - kDataAddend), f);
    }
    std::fclose(f);
}

GridStage* NewStage() {
    GridStage* s = CreateTask<GridStage>(0.2f);
    for (int i = 0; i < GridStage::kCells; ++i) {
        s->cells[i] = 77; // untouched cells keep this
    }
    return s;
}

using StageMapReader = StageTest;

TEST_F(StageMapReader, FixtureTable) {
    const struct {
        const char* name;
        std::string text;
        int32_t result, cols, rows;
        std::vector<int32_t> firstCells; // row-major over cols x rows
    } cases[] = {
        {"plain", "Stage0-1,3,2,\r\n1,2,3,\r\n4,5,6,\r\n", 1, 3, 2, {1, 2, 3, 4, 5, 6}},
        {"CR LF inside a number", "x,2,1,1\r\n2,3,", 1, 2, 1, {12, 3}},
        {"line breaks anywhere", "x,\r\n2\n,\r1,4\r,5,", 1, 2, 1, {4, 5}},
        {"empty number", "x,2,1,,5,", 1, 2, 1, {0, 5}},
        {"a minus counts as digit -3", "x,2,1,-,1-,", 1, 2, 1, {-3, 7}},
        {"digits in the label", "Stage12,1,1,9,", 1, 1, 1, {9}},
        {"what follows the cells is ignored", "x,1,1,8,garbage", 1, 1, 1, {8}},
        {"ten digits wrap in 32 bits", "x,1,1,4294967295,", 1, 1, 1, {-1}},
        {"width over the capacity", "x,17,1," + std::string(17 * 2, ','), 0, 0, 0, {}},
        {"height over the capacity", "x,1,17," + std::string(17, ','), 0, 0, 0, {}},
        {"short file", "x,2,2,1,2,3,", 0, 0, 0, {}},
        {"number without its comma", "x,1,1,5", 0, 0, 0, {}},
        {"eleven digits", "x,1,1,12345678901,", 0, 0, 0, {}},
        {"no comma at all", "label only", 0, 0, 0, {}},
        {"zero width", "x,0,5,", 0, 0, 0, {}},
        {"zero height", "x,3,0,", 0, 0, 0, {}},
        {"a signed width", "x,-2,1,5,5,", 0, 0, 0, {}},
        {"a width that is no number", "x,-,2,", 0, 0, 0, {}},
        {"an empty height", "x,1,,5,", 0, 0, 0, {}},
        {"letters in the height", "x,1,1a,5,", 0, 0, 0, {}},
        {"a ten-digit width that would wrap to 1", "x,4294967297,1,5,", 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.System().ClearMessages();
        runState = kRunRunning;
        WriteMap("fixture.gmap", c.text);
        GridStage* s = NewStage();
        EXPECT_EQ(s->LoadMap("fixture.gmap", StageBase::kLayerTiles), c.result);
        EXPECT_EQ(s->mapCols, c.cols);
        EXPECT_EQ(s->mapRows, c.rows);
        for (size_t i = 0; i < c.firstCells.size(); ++i) {
            const int32_t row = static_cast<int32_t>(i) / c.cols, col = static_cast<int32_t>(i) % c.cols;
            EXPECT_EQ(s->cells[row * 16 + col], c.firstCells[i]) << "cell " << i;
        }
        if (c.result == 0) {
            // Refused whole: the load message, the fatal run state, nothing written.
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].caption, "確認");
            EXPECT_EQ(Boxes()[0].text, "[fixture.gmap]のロードに失敗");
            EXPECT_EQ(runState, kRunFatal);
            for (int i = 0; i < GridStage::kCells; ++i) {
                ASSERT_EQ(s->cells[i], 77) << "cell " << i;
            }
        } else {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ(runState, kRunRunning);
            EXPECT_EQ(s->cells[c.rows * 16], 77); // the row below the map is not reached
        }
        DeleteTask(s);
    }
}

TEST_F(StageMapReader, MissingFileShowsTheLoadMessage) {
    GridStage* s = NewStage();
    EXPECT_EQ(s->LoadMap("DATA/map/nothing.gmap", StageBase::kLayerTiles), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "[DATA/map/nothing.gmap]のロードに失敗");
    EXPECT_EQ(runState, kRunFatal);
}

TEST_F(StageMapReader, ObjectLayerHasItsOwnSize) {
    WriteMap("fixture.gmap", "o,2,3,1,2,3,4,5,6,");
    GridStage* s = NewStage();
    EXPECT_EQ(s->LoadMap("fixture.gmap", StageBase::kLayerObjects), 1);
    EXPECT_EQ(s->objectMapCols, 2);
    EXPECT_EQ(s->objectMapRows, 3);
    EXPECT_EQ(s->mapCols, 0);
    EXPECT_EQ(s->objectMap[2 * 16 + 1], 6);
}

// A 5 x 4 map whose cell holds row * 10 + col.
GridStage* NumberedStage(int32_t cols = 5, int32_t rows = 4) {
    GridStage* s = NewStage();
    s->mapCols = cols;
    s->mapRows = rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            s->cells[r * 16 + c] = r * 10 + c;
        }
    }
    return s;
}

// Column by column: on a 3 x 2 grid (row 1, col 0) is the 2nd draw and (row 0, col 1) the 3rd.
TEST_F(StageMapReader, RandomLayerDrawsColumnByColumn) {
    GridStage* s = NewStage();
    const std::vector<int32_t> d = Draws(31, 6);
    s->FillRandomLayer(StageBase::kLayerObjects, 3, 2, 64);
    EXPECT_EQ(s->objectMapCols, 3);
    EXPECT_EQ(s->objectMapRows, 2);
    const int32_t order[2][3] = {{0, 2, 4}, {1, 3, 5}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(s->objectMap[r * 16 + c], d[order[r][c]] % 64) << r << "," << c;
        }
    }
    EXPECT_EQ(s->objectMap[3], 0); // past the width
    const uint64_t before = GameRandCount();
    s->FillRandomLayer(StageBase::kLayerTiles, 17, 2, 64); // larger than the grid: refused
    EXPECT_EQ(GameRandCount(), before);
    EXPECT_EQ(s->mapCols, 0);
}

using StageTileAt = StageTest;

TEST_F(StageTileAt, ColumnsAndRowsAtTheEdges) {
    GridStage* s = NumberedStage();
    const float w = 5 * 32.0f, hgt = 4 * 32.0f;
    const struct {
        float x, y;
        int32_t expected;
    } cases[] = {
        {0.0f, 0.0f, 0},        {w - 1.0f, 0.0f, 4}, // last column
        {w, 0.0f, 0},           {-10.0f, 0.0f, 0},   // just left of 0 reads column 0
        {-33.0f, 0.0f, 3},      {-40.0f, 0.0f, 3},   // further left: one short (W - 2)
        {0.0f, hgt - 1.0f, 30}, {0.0f, hgt, 0},
        {0.0f, -10.0f, 0},      {0.0f, -33.0f, 20},     // rows alike (H - 2)
        {2.5f * w, 40.0f, 12},  {-2.5f * w, 40.0f, 12}, // outside one wrap: a true modulo
        {1.0e12f, -1.0e12f, 0},                         // never outside the grid
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s->TileAt(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(StageTileAt, WindowResetCentresOnTheCameraCell) {
    GridStage* s = NumberedStage(10, 8);
    s->subCellX = s->subCellY = 7.0f;
    s->scrollVelX = s->scrollVelY = 1.0f;
    const struct {
        float camX, camY;
        int32_t col, row;
    } cases[] = {{64.0f, 96.0f, 2 - 24, 3 - 24},
                 {320.0f, 256.0f, 0 - 24, 0 - 24},   // a camera on the far edge is cell 0
                 {-32.0f, 0.0f, 9 - 24, 0 - 24},     // behind 0: wrapped
                 {5000.0f, 100.0f, 6 - 24, 3 - 24}}; // far outside: a true modulo
    for (const auto& c : cases) {
        cameraX = c.camX;
        cameraY = c.camY;
        s->ResetScrollWindow();
        EXPECT_EQ(s->windowCol, c.col) << c.camX;
        EXPECT_EQ(s->windowRow, c.row) << c.camY;
        EXPECT_EQ(s->subCellX, 0.0f);
        EXPECT_EQ(s->subCellY, 0.0f);
        EXPECT_EQ(s->scrollVelX, 0.0f);
        EXPECT_EQ(s->scrollVelY, 0.0f);
    }
}

using StageObjectLayer = StageTest;

TEST_F(StageObjectLayer, BreakAndSetTouchOnlyPlacedCells) {
    GridStage* s = NumberedStage();
    // The object layer's own size is stored only: the tile layer's 5 x 4 wraps it.
    s->objectMapCols = 3;
    s->objectMapRows = 2;
    s->objectMap[1 * 16 + 2] = 140; // a placed object
    s->objectMap[1 * 16 + 3] = 40;  // not placed
    s->BreakTile(2 * 32 + 5.0f, 32 + 5.0f);
    EXPECT_EQ(s->objectMap[1 * 16 + 2], 40);
    s->BreakTile(3 * 32 + 5.0f, 32 + 5.0f); // not raised: ignored, not fatal
    EXPECT_EQ(s->objectMap[1 * 16 + 3], 40);
    s->objectMap[1 * 16 + 4] = 160;
    s->BreakTile(-40.0f, 32 + 5.0f); // column -1 is the last column here (no "- 1")
    EXPECT_EQ(s->objectMap[1 * 16 + 4], 60);
    s->objectMap[0] = 125;
    s->SetTile(0, 1.0f, 1.0f, 17);
    EXPECT_EQ(s->objectMap[0], 17);
    s->SetTile(1, 1.0f, 1.0f, 1000); // below 100 now: ignored
    EXPECT_EQ(s->objectMap[0], 17);
    s->objectMap[0] = 130;
    s->SetTile(5, 1.0f, 1.0f, 9); // other modes change nothing
    EXPECT_EQ(s->objectMap[0], 130);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(runState, kRunRunning);
}

// Places every object-layer code 50 it is offered.
class PlacingStage : public StageGrid<48, true> {
  public:
    PlacingStage() {}
    int placed = 0;

  protected:
    bool PlaceObject(int32_t, int32_t, int32_t value) override {
        if (value != 50) {
            return false;
        }
        ++placed;
        return true;
    }
};

TEST_F(StageObjectLayer, PlacementSquareWholeAndBorder) {
    PlacingStage* s = CreateTask<PlacingStage>(0.2f);
    s->mapCols = s->mapRows = 45;
    for (int i = 0; i < 48 * 48; ++i) {
        s->objectMap[i] = 50;
    }
    s->windowRow = -30; // the square starts two cells in and wraps
    s->windowCol = 60;
    s->PlaceObjectsNearCamera(2);
    EXPECT_EQ(s->placed, 41 * 4 - 4);
    s->PlaceObjectsNearCamera(4); // the border is placed already (150)
    EXPECT_EQ(s->placed, 41 * 41);
    int raised = 0;
    for (int r = 0; r < 45; ++r) {
        for (int c = 0; c < 45; ++c) {
            raised += s->objectMap[r * 48 + c] == 150 ? 1 : 0;
        }
    }
    EXPECT_EQ(raised, 41 * 41);
    DeleteTask(s);
}

} // namespace

} // namespace StageMapTest_file
