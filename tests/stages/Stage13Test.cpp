// Stage 13: the three layers and what they draw and place, the frame's spawns and barriers, the
// section change and each section's population, the board, the closing texts, the road into the
// ending and the loss of a ship.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "core/DataAddend.h"
#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "core/Random.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/z/EnemyZ.h"
#include "frontend/StageSelect.h"
#include "harness/DigestCoverage.h"
#include "harness/Draws.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "hud/TimeCount.h"
#include "player/Player.h"
#include "stages/Stage13.h"
#include "text/ControlMessage.h"

namespace Stage13Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

class EndingFake : public stagetest::FakePartners {
  public:
    void CommitFinalStageResult(TaskEx*) override { ++finalCommits; }
    bool CreateEndingScenes() override {
        ++scenesMade;
        return true;
    }
    bool StartEnding() override {
        ++endingsStarted;
        return hasEnding;
    }
    int finalCommits = 0, scenesMade = 0, endingsStarted = 0;
    bool hasEnding = true;
};

// Opens the protected steps for the tests that drive them one by one.
class Probe : public Stage13 {
  public:
    explicit Probe(int32_t mode) : Stage13(mode) {}
    using StageBase::PlaceObjectsNearCamera;
    using StageBase::RankingSum;
};

class Stage13Run : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        StagePartners::SetOverride(&fake13);
        difficulty = 2;
        objectSerial = 10000;
        replayPlayback = 0;
    }
    void TearDown() override {
        StagePartners::SetOverride(nullptr);
        StageTest::TearDown();
    }
    // The pools a section uses: real ones where the stage resets them, EnemyZ always real.
    void Pools() {
        fade = CreateTask<FadeInOut>(0.85f, FadeInOut::kBlack);
        enemyL = CreateTask<EnemyL>(0.4f);
        zPool = CreateTask<EnemyZ>(0.41f);
        enemyH = CreateTask<EnemyH>(0.675f);
    }
    Probe* Make(int32_t mode = 1) { return CreateTask<Probe>(0.21f, mode); }
    std::vector<int32_t> ZKinds() const {
        std::vector<int32_t> k;
        for (int i = 0; i < zPool->usedCount(); ++i) {
            k.push_back(zPool->e.kind[i]);
        }
        return k;
    }
    int ZCount(int32_t kind) const {
        int n = 0;
        for (int i = 0; i < zPool->usedCount(); ++i) {
            n += zPool->e.kind[i] == kind ? 1 : 0;
        }
        return n;
    }

    EndingFake fake13;
    FadeInOut* fade = nullptr;
    EnemyL* enemyL = nullptr;
    EnemyZ* zPool = nullptr;
    EnemyH* enemyH = nullptr;
};

// ---------------------------------------------------------------- tables

TEST(Stage13Tables, EachGroundValueDrawsItsTileAndTheAnimationSteps) {
    struct Case {
        int32_t value, animation;
        bool drawn;
        int32_t left, top;
    };
    const Case cases[] = {
        {0, 0, true, 0, 0},      {0, 6, true, 192, 0},    {0, 7, true, 0, 0},     {14, 3, true, 96, 0},
        {15, 5, true, 160, 0},   {54, 2, true, 64, 0},    {200, 4, true, 128, 0}, {17, 0, false, 0, 0},
        {22, 0, true, 160, 128}, {23, 5, true, 160, 128}, {34, 0, true, 64, 128}, {53, 0, true, 160, 192},
        {1, 3, true, 32, 0},     {-1, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " animation " << c.animation);
        int32_t l = -9, t = -9, r = -9, b = -9;
        ASSERT_EQ(Stage13::TileRect(c.value, c.animation, l, t, r, b), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(l, c.left);
            EXPECT_EQ(t, c.top);
            EXPECT_EQ(r, c.left + 32);
            EXPECT_EQ(b, c.top + 32);
        }
    }
    // The vent is cut off the grid of the atlas.
    int32_t l, t, r, b;
    ASSERT_TRUE(Stage13::TileRect(7, 3, l, t, r, b));
    EXPECT_EQ(l, 112);
    EXPECT_EQ(t, 176);
    EXPECT_EQ(r, 144);
    EXPECT_EQ(b, 208);
}

TEST(Stage13Tables, ObjectCodesGiveTheirStructureKinds) {
    const int32_t codes[][2] = {{63, 700}, {62, 705}, {40, 815}, {39, 850}, {30, 895}, {29, 610},
                                {28, 620}, {25, 620}, {24, -1},  {64, -1},  {0, -1}};
    for (const auto& c : codes) {
        EXPECT_EQ(Stage13::ObjectKind(c[0]), c[1]) << "code " << c[0];
    }
}

TEST(Stage13Tables, ExitsExtendTheClockBySectionAndDifficulty) {
    struct Case {
        int32_t left, difficulty, minutes, seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, 2, 0, "EXTEND TIME 120 SECONDS"},  {1, 2, 2, 30, "EXTEND TIME 150 SECONDS"},
        {2, 29, 2, 0, "EXTEND TIME 120 SECONDS"}, {3, 28, 1, 30, "EXTEND TIME 90 SECONDS"},
        {3, 2, 1, 0, "EXTEND TIME 60 SECONDS"},   {3, 29, 1, 0, "EXTEND TIME 60 SECONDS"},
        {4, 28, 1, 0, "EXTEND TIME 60 SECONDS"},  {5, 2, 0, 30, "EXTEND TIME 30 SECONDS"},
        {6, 29, 0, 20, "EXTEND TIME 20 SECONDS"}, {7, 2, 2, 0, "EXTEND TIME 120 SECONDS"},
    };
    for (const Case& c : cases) {
        int32_t m = -1, s = -1;
        EXPECT_STREQ(Stage13::ExtensionText(c.left, c.difficulty, m, s), c.text) << c.left;
        EXPECT_EQ(m, c.minutes);
        EXPECT_EQ(s, c.seconds);
    }
    // EASY leaves sections 3 to 5 out.
    EXPECT_EQ(Stage13::NextSection(2, 29), 6);
    EXPECT_EQ(Stage13::NextSection(2, 2), 3);
    EXPECT_EQ(Stage13::NextSection(2, 28), 3);
    EXPECT_EQ(Stage13::NextSection(6, 29), 7);
}

// ---------------------------------------------------------------- construction and layers

TEST_F(Stage13Run, DigestCoversEveryField) {
    Pools();
    Stage13* s = CreateTask<Stage13>(0.21f, 1);
    ExpectDigestCoversFields<Stage13, TaskEx>(*s);
}

TEST_F(Stage13Run, ConstructionReadsTheFirstSectionAndPlacesNoMotherShip) {
    Pools();
    Probe* s = Make();
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(s->mapCols, 160);
    EXPECT_EQ(s->mapRows, 160);
    EXPECT_EQ(worldWidth, 5120.0f);
    EXPECT_EQ(s->section, 0);
    EXPECT_EQ(s->hitLayer, -1);
    EXPECT_EQ(stageId, 13);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Mother), 0);
    EXPECT_EQ(playerDockState, 81);
    EXPECT_EQ(forwardSpeed, 12.0f);
    EXPECT_EQ(cameraX, 32.0f);
    EXPECT_EQ(cameraY, 2880.0f);
    // The first section's exit and barrier are in the structure pool.
    EXPECT_EQ(ZCount(Stage13::kExitKind), 1);
    EXPECT_EQ(ZCount(Stage13::kGateKind), 1);
    // Its fortress, fighters and the 25 gun pods of the grid.
    int fortresses = 0, fighters = 0;
    for (const auto& c : fake13.Named("AddEnemyL")) {
        fortresses += c.kind == 430 ? 1 : 0;
        fighters += c.kind == 5 ? 1 : 0;
    }
    EXPECT_EQ(fortresses, 1);
    EXPECT_EQ(fighters, 4);
    int pods = 0;
    for (const auto& c : fake13.Named("AddEnemyH")) {
        pods += c.kind == 32 && c.owner == -2 ? 1 : 0;
    }
    EXPECT_EQ(pods, 25);
}

TEST_F(Stage13Run, AMapOfAnotherSizeIsRefused) {
    Pools();
    Probe* s = Make();
    // The world was sized by the first section's ground; here it is 100 columns wide, and the next
    // section's files (160 x 160 each) would outgrow it. Each file is tried and refused with its
    // own message, as a file that cannot be read.
    s->mapCols = 100;
    const size_t before = Boxes().size();
    EXPECT_FALSE(s->LoadSection(1));
    EXPECT_EQ(runState, kRunFatal);
    EXPECT_EQ(s->mapCols, 100) << "the size in use stays";
    EXPECT_EQ(s->mapRows, 160);
    ASSERT_EQ(Boxes().size(), before + 3);
    EXPECT_EQ(Boxes()[before].text, "[DATA/map/Stage13-2a.gmap]のロードに失敗");
    EXPECT_EQ(Boxes()[before + 1].text, "[DATA/map/Stage13-2b.gmap]のロードに失敗");
    EXPECT_EQ(Boxes()[before + 2].text, "[DATA/map/Stage13-2c.gmap]のロードに失敗");
}

// Writes a map file of `cols` x `rows` cells as the game stores it (every byte less the data
// addend); a size of 0 leaves no file at all.
void WriteSizedMap(const std::string& path, int32_t cols, int32_t rows) {
    std::remove(path.c_str());
    if (cols == 0) {
        return;
    }
    std::string text = "map," + std::to_string(cols) + "," + std::to_string(rows) + ",";
    for (int32_t i = 0; i < cols * rows; ++i) {
        text += std::to_string(i % 7) + ",";
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    for (const char ch : text) {
        std::fputc(static_cast<uint8_t>(static_cast<uint8_t>(ch) - kDataAddend), f);
    }
    std::fclose(f);
}

// A section's three files must have one size: the file of another size is the one named, in the
// message of a file that cannot be read. Once the first section has sized the world, every file is
// held to the world's size; the first section's files are held to the size two of them share, and
// when no two share one, every file read is named.
TEST_F(Stage13Run, TheFileOfTheWrongSizeIsTheOneNamed) {
    struct Case {
        const char* name;
        int32_t worldCols, worldRows; // before the section is read; 0: none yet, as at construction
        int32_t sizes[3][2];          // columns and rows of files a, b, c; 0: no file
        const char* named;            // the letters of the files named, in order
    };
    const Case cases[] = {
        {"first layer wrong", 0, 0, {{1, 1}, {3, 2}, {3, 2}}, "a"},
        {"second layer turned", 0, 0, {{3, 2}, {2, 3}, {3, 2}}, "b"},
        {"third layer one row more", 0, 0, {{3, 2}, {3, 2}, {3, 3}}, "c"},
        {"all three disagree", 0, 0, {{1, 1}, {3, 2}, {3, 3}}, "abc"},
        {"all three agree", 0, 0, {{4, 5}, {4, 5}, {4, 5}}, ""},
        {"the first missing and the others disagree", 0, 0, {{0, 0}, {2, 2}, {3, 3}}, "abc"},
        {"the first missing and the others agree", 0, 0, {{0, 0}, {2, 2}, {2, 2}}, "a"},
        {"a later section's first layer wrong", 3, 2, {{1, 1}, {3, 2}, {3, 2}}, "a"},
        {"two agree, the third has the world's size", 3, 2, {{2, 2}, {2, 2}, {3, 2}}, "ab"},
        {"all three agree on another size than the world's", 3, 2, {{2, 2}, {2, 2}, {2, 2}}, "abc"},
        {"a later section of the world's size", 3, 2, {{3, 2}, {3, 2}, {3, 2}}, ""},
    };
    Pools();
    Probe* s = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) {
            WriteSizedMap(std::string("DATA/map/Stage13-2") + "abc"[i] + ".gmap", c.sizes[i][0],
                          c.sizes[i][1]);
        }
        s->mapCols = c.worldCols;
        s->mapRows = c.worldRows;
        runState = kRunRunning;
        const size_t before = Boxes().size();
        const bool fine = std::string(c.named).empty();
        EXPECT_EQ(s->LoadSection(1), fine);
        EXPECT_EQ(runState, fine ? kRunRunning : kRunFatal);
        std::vector<std::string> texts;
        for (size_t i = before; i < Boxes().size(); ++i) {
            EXPECT_EQ(Boxes()[i].caption, "確認");
            texts.push_back(Boxes()[i].text);
        }
        std::vector<std::string> want;
        for (const char* l = c.named; *l != '\0'; ++l) {
            want.push_back(std::string("[DATA/map/Stage13-2") + *l + ".gmap]のロードに失敗");
        }
        EXPECT_EQ(texts, want);
        if (c.worldCols > 0) {
            EXPECT_EQ(s->mapCols, c.worldCols) << "the world's size stays in use";
            EXPECT_EQ(s->mapRows, c.worldRows);
        }
    }
}

// A one-cell first layer in place of the first section's ground (the others intact) is named
// itself when the stage is built, and nothing else is.
TEST_F(Stage13Run, AOneCellFirstLayerIsNamedWhenTheStageIsBuilt) {
    WriteSizedMap("DATA/map/Stage13-1a.gmap", 1, 1);
    Pools();
    const size_t before = Boxes().size();
    Make();
    EXPECT_EQ(runState, kRunFatal);
    // The load messages (the stage's other message here says that these tests run without music).
    std::vector<std::string> loads;
    for (size_t i = before; i < Boxes().size(); ++i) {
        if (Boxes()[i].caption == "確認") {
            loads.push_back(Boxes()[i].text);
        }
    }
    EXPECT_EQ(loads, std::vector<std::string>{"[DATA/map/Stage13-1a.gmap]のロードに失敗"});
}

TEST_F(Stage13Run, FilesOfTheWorldsSizeLoadWithoutAMessage) {
    Pools();
    Probe* s = Make();
    const size_t before = Boxes().size();
    for (int32_t n = 0; n < Stage13::kSections; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(s->LoadSection(n));
        EXPECT_EQ(runState, kRunRunning);
        EXPECT_EQ(Boxes().size(), before);
        EXPECT_EQ(s->mapCols, 160);
        EXPECT_EQ(s->objectMapCols, 160);
    }
}

TEST_F(Stage13Run, LayerThreePlacesEachCodeWithItsDrawsInOrder) {
    Pools();
    Probe* s = Make();
    fake13.calls.clear();
    const int before = zPool->usedCount();
    std::fill(std::begin(s->placementMap), std::end(s->placementMap), 0);
    auto at = [&](int row, int col, int v) { s->placementMap[row * 160 + col] = v; };
    // Column by column, row by row inside each column.
    at(5, 10, 62);
    at(4, 10, 63);
    at(2, 11, 61);
    at(2, 12, 60);
    at(9, 13, 59);
    at(20, 14, 58);
    at(30, 15, 57);
    at(31, 16, 56);
    at(40, 17, 55);
    objectSerial = 500;
    const std::vector<int32_t> d = Draws(77, 8);
    s->PlaceMapObjects(Stage13::kLayerPlacements);

    const auto l = fake13.Named("AddEnemyL");
    ASSERT_EQ(l.size(), 4u + 4u + 1u);
    const int32_t owners[4] = {501, 500, 503, 502}; // rows 4, 5 of column 10, then 11, 12
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l[i].kind, 108);
        EXPECT_EQ(l[i].owner, owners[i]);
        EXPECT_EQ(l[i].mode, 9999);
    }
    EXPECT_EQ(l[0].x, 336.0f);
    EXPECT_EQ(l[0].y, 144.0f);
    // Four corners: i outer, j inner, y drawn before x.
    const int corner[4][2] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto& c = l[4 + k];
        EXPECT_EQ(c.kind, 110);
        EXPECT_EQ(c.y, static_cast<float>(20 * 32 - 32 + 32 * corner[k][0] + d[2 * k] % 32));
        EXPECT_EQ(c.x, static_cast<float>(14 * 32 - 32 + 32 * corner[k][1] + d[2 * k + 1] % 32));
    }
    EXPECT_EQ(l[8].kind, 111);
    EXPECT_EQ(l[8].x, 17.0f * 32);
    EXPECT_EQ(l[8].y, 40.0f * 32);
    EXPECT_EQ(l[8].owner, -1);
    const auto h = fake13.Named("AddEnemyH");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].kind, 28);
    EXPECT_EQ(h[0].x, 13 * 32 + 16.0f);
    // The two walls of code 57 and 56: one along the cell's top, one along its left (each wall
    // brings its own layers into the pool after it).
    std::vector<int32_t> walls;
    for (int i = before; i < zPool->usedCount(); ++i) {
        if (zPool->e.kind[i] == 650) {
            walls.push_back(i);
        }
    }
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0], before);
    EXPECT_EQ(zPool->e.worldX[walls[0]], 15 * 32 + 16.0f);
    EXPECT_EQ(zPool->e.worldY[walls[0]], 30 * 32.0f);
    EXPECT_EQ(zPool->e.angle[walls[0]], 1.57075f);
    EXPECT_EQ(zPool->e.serial[walls[0]], 500 + 9);
    EXPECT_EQ(zPool->e.worldX[walls[1]], 16 * 32.0f);
    EXPECT_EQ(zPool->e.worldY[walls[1]], 31 * 32 + 16.0f);
    EXPECT_EQ(zPool->e.angle[walls[1]], 0.0f);
    // One serial for each placement, in the order of the walk (a wall's layers take theirs as the
    // wall is set up, so the second wall and the last code come later).
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l[i].serial, 500 + i);
        EXPECT_EQ(l[4 + i].serial, 505 + i);
    }
    EXPECT_EQ(h[0].serial, 504);
    EXPECT_GT(zPool->e.serial[walls[1]], 509);
    EXPECT_GT(l[8].serial, zPool->e.serial[walls[1]]);
    EXPECT_EQ(objectSerial, l[8].serial + 1);
}

TEST_F(Stage13Run, AStructureIsPlacedOnceUntilItsCellIsGivenBack) {
    Pools();
    Probe* s = Make();
    std::fill(std::begin(s->objectMap), std::end(s->objectMap), 0);
    zPool->ResetPool();
    s->windowRow = 10;
    s->windowCol = 20;
    s->objectMap[30 * 160 + 40] = 63;
    objectSerial = 700;
    s->PlaceObjectsNearCamera(4);
    s->PlaceObjectsNearCamera(4);
    // One structure (the pool adds its own parts beside it).
    ASSERT_EQ(ZCount(700), 1);
    const int32_t first = zPool->FindKind(700);
    EXPECT_EQ(zPool->e.kind[0], 700) << "the structure is the first entry";
    EXPECT_EQ(zPool->e.serial[first], 700);
    EXPECT_EQ(zPool->e.ownerId[first], 63) << "the owner is the code";
    EXPECT_EQ(s->objectMap[30 * 160 + 40], 163);
    s->BreakTile(40 * 32.0f + 5.0f, 30 * 32.0f + 5.0f);
    EXPECT_EQ(s->objectMap[30 * 160 + 40], 63);
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(ZCount(700), 2);
    EXPECT_EQ(s->objectMap[30 * 160 + 40], 163);
    // The square runs 45 cells from the window's corner: column 64 is in, 65 is not.
    s->objectMap[10 * 160 + 64] = 40;
    s->objectMap[10 * 160 + 65] = 40;
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(s->objectMap[10 * 160 + 64], 140);
    EXPECT_EQ(s->objectMap[10 * 160 + 65], 40);
    EXPECT_EQ(ZCount(815), 1);
}

// The stand-in sections must be playable: a vent takes the ship, so none lies on a way from the
// start to the elevator (down or up the start's column, then along the elevator's row); the last
// section's trigger lies just ahead of the start, and the boss, which comes in 200 pixels beside
// the ship and moves only over value 17, has that ground there and a full row of it to travel to.
TEST_F(Stage13Run, TheStandInSectionsLeaveAWayToTheElevatorAndTheBossItsGround) {
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    const auto wrap = [](int32_t v) { return (v % 160 + 160) % 160; };
    const auto cell = [s, wrap](int32_t row, int32_t col) { return s->cells[wrap(row) * 160 + wrap(col)]; };
    // One step from a toward b the shorter way round.
    const auto toward = [wrap](int32_t a, int32_t b) {
        const int32_t d = wrap(b - a);
        return d == 0 ? 0 : d > 80 ? -1 : 1;
    };
    for (int32_t n = 0; n < Stage13::kSections; ++n) {
        SCOPED_TRACE(n);
        if (n > 0) {
            zPool->ResetPool();
            s->section = n;
            gamePhase = 107;
            s->Update();
        }
        ASSERT_TRUE(s->LoadSection(n));
        int32_t col, row;
        Stage13::StartCell(n, col, row);
        EXPECT_NE(cell(row, col), Stage13::kVent);
        EXPECT_NE(cell(row, col), Stage13::kBossTrigger);
        if (n == 8) {
            EXPECT_EQ(cell(row - 3, col), Stage13::kBossTrigger) << "the trigger just ahead";
            for (int32_t c = 0; c < 160; ++c) {
                ASSERT_EQ(cell(114, c), Stage13::kBossTrigger) << c;
            }
            // From beside the trigger up to that row, the boss's ground is unbroken.
            const int32_t bossCol = col + 200 / 32;
            for (int32_t r = wrap(row - 3); r != 113; r = wrap(r - 1)) {
                ASSERT_EQ(cell(r, bossCol), Stage13::kBossTrigger) << r;
            }
            continue;
        }
        const int32_t exit = zPool->FindKind(Stage13::kExitKind);
        ASSERT_EQ(zPool->e.kind[exit], Stage13::kExitKind);
        const int32_t exitCol = wrap(static_cast<int32_t>(std::floor(zPool->e.worldX[exit] / 32.0f)));
        const int32_t exitRow = wrap(static_cast<int32_t>(std::floor(zPool->e.worldY[exit] / 32.0f)));
        int32_t r = wrap(row), c = col;
        for (int steps = 0; r != exitRow && steps < 160; ++steps, r = wrap(r + toward(r, exitRow))) {
            ASSERT_NE(cell(r, c), Stage13::kVent) << "row " << r;
        }
        for (int steps = 0; c != exitCol && steps < 160; ++steps, c = wrap(c + toward(c, exitCol))) {
            ASSERT_NE(cell(r, c), Stage13::kVent) << "column " << c;
        }
        EXPECT_NE(cell(exitRow, exitCol), Stage13::kVent);
    }
}

TEST_F(Stage13Run, JustLeftOfTheEdgeTheTwoLookupsReadDifferentColumns) {
    Pools();
    Probe* s = Make();
    s->cells[5 * 160 + 158] = 21;
    s->cells[5 * 160 + 159] = 9;
    EXPECT_EQ(s->TileAt(-33.0f, 5 * 32.0f), 21);
    s->objectMap[5 * 160 + 159] = 140;
    s->objectMap[5 * 160 + 158] = 141;
    s->BreakTile(-33.0f, 5 * 32.0f);
    EXPECT_EQ(s->objectMap[5 * 160 + 159], 40);
    EXPECT_EQ(s->objectMap[5 * 160 + 158], 141);
}

TEST_F(Stage13Run, TheAnimationStepsEveryTwelveFrames) {
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    const int32_t start = s->counter;
    for (int i = 0; i < 7 * 12; ++i) {
        s->Update();
    }
    EXPECT_EQ(s->counter, start + 7);
}

// ---------------------------------------------------------------- the frame

TEST_F(Stage13Run, ReinforcementsNeedMoreThanTenHangars) {
    for (const int hangars : {10, 11}) {
        SCOPED_TRACE(hangars);
        ShutdownTaskArena();
        InitTaskArena();
        fake13.calls.clear();
        Pools();
        Probe* s = Make();
        s->section = 3; // no sky effects: the frame's first draw is the choice
        std::fill(std::begin(s->cells), std::end(s->cells), 40);
        forwardSpeed = 0.0f;
        viewCellX = 80;
        viewCellY = 80;
        s->state = Stage13::kStatePlay;
        for (int i = 0; i < hangars; ++i) {
            s->cells[(70 + i) * 160 + 71] = i % 2 == 0 ? 15 : 36; // in scan order, top to bottom
        }
        sceneFrame = 400;
        fake13.calls.clear();
        const std::vector<int32_t> d = Draws(5, 4);
        const uint64_t before = GameRandCount();
        s->Update();
        const auto added = fake13.Named("AddEnemyL");
        if (hangars == 10) {
            EXPECT_TRUE(added.empty());
            // Only the vent's draw (and its place when it hits).
            const uint64_t n = GameRandCount() - before;
            EXPECT_TRUE(n == 1u || n == 3u) << n;
        } else {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0].kind, 109);
            EXPECT_EQ(added[0].x, 71 * 32 + 16.0f);
            EXPECT_EQ(added[0].y, (70 + d[0] % 11) * 32 + 16.0f);
            EXPECT_EQ(added[0].owner, 1);
            EXPECT_EQ(added[0].mode, 3072);
        }
    }
}

TEST_F(Stage13Run, TheBarrierOpensAtOrPastItsCountEveryFrame) {
    struct Case {
        int32_t destroyed;
        bool opens;
    };
    // A bomb that breaks the fortress breaks its two rings in the same call: 0 -> 3.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(c.destroyed);
        ShutdownTaskArena();
        InitTaskArena();
        Pools();
        Probe* s = Make();
        s->section = 0;
        forwardSpeed = 0.0f;
        sceneFrame = 50;
        const int32_t gate = zPool->FindKind(Stage13::kGateKind);
        ASSERT_GT(gate, 0);
        targetsDestroyed = c.destroyed;
        s->Update();
        EXPECT_EQ(zPool->e.state[gate] == 45, c.opens);
        if (c.opens) {
            zPool->e.state[gate] = 2;
            s->Update();
            EXPECT_EQ(zPool->e.state[gate], 45) << "released again in the next frame";
        }
    }
}

TEST_F(Stage13Run, TheTriggerInTheLastSectionCallsTheBoss) {
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    s->section = 8;
    sceneFrame = 50;
    const int32_t col = static_cast<int32_t>(cameraX) / 32, row = static_cast<int32_t>(cameraY) / 32;
    s->cells[row * 160 + col] = Stage13::kBossTrigger;
    s->Update();
    EXPECT_EQ(gamePhase, 11);
    EXPECT_EQ(ZCount(750), 1);
    // The pool keeps an entry at the copy of its place nearest the camera.
    const int32_t i = zPool->FindKind(750);
    EXPECT_EQ(std::fmod(zPool->e.worldX[i] + worldWidth, worldWidth), 3328.0f);
    EXPECT_EQ(std::fmod(zPool->e.worldY[i] + worldHeight, worldHeight), 4512.0f);
    EXPECT_EQ(zPool->e.ownerId[i], 53);
    EXPECT_EQ(s->state, Stage13::kStatePlay);
    s->Update();
    EXPECT_EQ(s->state, Stage13::kStateBoss) << "the boss sequence starts at the second count";
    EXPECT_EQ(ZCount(750), 1);
    EXPECT_EQ(s->clearCounter, 1) << "counted after the switch";
    // The boss request at 700 of the sequence.
    while (gamePhase == 11 && s->clearCounter < 800) {
        s->Update();
    }
    EXPECT_EQ(gamePhase, 12);
}

TEST_F(Stage13Run, TheStartMessageOpensInTheFirstFrameOnly) {
    Pools();
    auto* window = CreateTask<ControlMessage>(0.95f);
    window->messageNumber = -1;
    Probe* s = Make();
    forwardSpeed = 0.0f;
    s->Update();
    EXPECT_EQ(window->messageNumber, 29);
    window->messageNumber = -1;
    for (int i = 0; i < 150; ++i) {
        s->Update();
    }
    EXPECT_EQ(window->messageNumber, -1);
}

// ---------------------------------------------------------------- the exit

TEST_F(Stage13Run, AnExitGrantsItsTimeOnce) {
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    auto* clock = CreateTask<TimeCount>(0.9f, 2, 1, 0, 0);
    (void)clock;
    s->section = 1;
    gamePhase = 101;
    const int32_t before = clock->GetTimeValue();
    for (int i = 0; i < 5; ++i) {
        s->Update();
    }
    EXPECT_EQ(clock->GetTimeValue() - before, 15000);
    gamePhase = 102;
    s->Update();
    EXPECT_EQ(s->counter2, 0);
}

// ---------------------------------------------------------------- the section change

TEST_F(Stage13Run, ASectionChangeFadesLoadsClearsPlacesAndFadesIn) {
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    const float heading = viewAngle = 0.3f;
    TaskEx* large = Stand(TaskGroup::EnemyM);
    TaskEx* scene = Stand(TaskGroup::Ending);
    (void)large;
    enemyL->AddEntry(5, 100.0f, 100.0f, 0.0f, 1, -1, 9999);
    ASSERT_GT(enemyL->usedCount(), 0);
    fade->state = FadeInOut::kClear;
    gamePhase = 103;
    s->Update();
    EXPECT_EQ(fade->state, FadeInOut::kFadingOut);
    EXPECT_EQ(gamePhase, 103);
    fade->state = FadeInOut::kBlack;
    s->Update();
    EXPECT_EQ(gamePhase, 104);
    EXPECT_EQ(playerDockState, 81);
    s->Update();
    EXPECT_EQ(s->section, 1);
    EXPECT_EQ(gamePhase, 105);
    EXPECT_EQ(runState, kRunRunning);
    s->Update();
    EXPECT_EQ(gamePhase, 106);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::EnemyM), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Ending), 1) << "the ending's scenes stay";
    (void)scene;
    s->Update();
    EXPECT_EQ(gamePhase, 107);
    // The old section's entries are gone; the new section's structures near the camera may have
    // put their own mirrors into the pool.
    for (int i = 0; i < enemyL->usedCount(); ++i) {
        EXPECT_TRUE(enemyL->e.kind[i] == 655 || enemyL->e.kind[i] == 9999) << i << ": " << enemyL->e.kind[i];
    }
    EXPECT_EQ(cameraX, 22 * 32.0f);
    EXPECT_EQ(cameraY, 88 * 32.0f);
    fake13.calls.clear();
    s->Update();
    EXPECT_EQ(gamePhase, 108);
    EXPECT_EQ(targetsDestroyed, 1);
    EXPECT_EQ(viewAngle, heading) << "section 1 keeps the heading";
    EXPECT_EQ(ZCount(Stage13::kArrivalKind), 1);
    fade->state = FadeInOut::kBlack;
    s->Update();
    EXPECT_EQ(fade->state, FadeInOut::kFadingIn);
    EXPECT_EQ(gamePhase, 108) << "the arrival hands the section to play";
}

TEST_F(Stage13Run, OnEasyTheSectionAfterTwoIsSix) {
    difficulty = 29;
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    s->section = 2;
    gamePhase = 104;
    for (int i = 0; i < 4; ++i) {
        s->Update();
    }
    EXPECT_EQ(s->section, 6);
    EXPECT_EQ(gamePhase, 108);
    EXPECT_EQ(cameraX, 28 * 32.0f);
    EXPECT_EQ(targetsDestroyed, 10);
    EXPECT_EQ(viewAngle, 4.71225f);
}

TEST_F(Stage13Run, EachSectionPlacesItsPopulation) {
    struct Case {
        int32_t section, targets;
        float angle; // NAN: unchanged
        bool exit, gate;
        int enemyL, enemyH, large;
        int32_t firstL;
    };
    const Case cases[] = {
        {1, 1, NAN, true, true, 7, 3, 0, 417},       {2, 3, 3.1415f, true, true, 18, 2, 0, 435},
        {3, 6, 4.71225f, true, true, 15, 0, 0, 417}, {4, 9, 3.1415f, true, false, 0, 0, 0, -1},
        {5, 9, 0.0f, true, true, 0, 0, 1, -1},       {6, 10, 4.71225f, true, false, 0, 0, 0, -1},
        {7, 10, 0.0f, true, false, 0, 0, 0, -1},     {8, 99, 0.0f, false, false, 0, 0, 0, -1},
    };
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        zPool->ResetPool();
        fake13.calls.clear();
        fake13.scenesMade = 0;
        s->section = c.section;
        viewAngle = 0.5f;
        cameraX = 1000.0f;
        cameraY = 2000.0f;
        gamePhase = 107;
        s->Update();
        EXPECT_EQ(gamePhase, 108);
        EXPECT_EQ(targetsDestroyed, c.targets);
        EXPECT_EQ(viewAngle, std::isnan(c.angle) ? 0.5f : c.angle);
        const int32_t arrival = zPool->FindKind(Stage13::kArrivalKind);
        EXPECT_EQ(ZCount(Stage13::kArrivalKind), 1);
        EXPECT_EQ(zPool->e.worldX[arrival], 1000.0f);
        EXPECT_EQ(ZCount(Stage13::kExitKind), c.exit ? 1 : 0);
        EXPECT_EQ(ZCount(Stage13::kGateKind), c.gate ? 1 : 0);
        if (c.exit) {
            EXPECT_LT(arrival, zPool->FindKind(Stage13::kExitKind)) << "the arrival comes first";
        }
        const auto l = fake13.Named("AddEnemyL");
        EXPECT_EQ(static_cast<int>(l.size()), c.enemyL);
        if (!l.empty()) {
            EXPECT_EQ(l[0].kind, c.firstL);
        }
        const auto h = fake13.Named("AddEnemyH");
        EXPECT_EQ(static_cast<int>(h.size()), c.enemyH);
        for (const auto& e : h) {
            EXPECT_EQ(e.kind, 1001);
        }
        const auto m = fake13.Named("CreateEnemyM");
        ASSERT_EQ(static_cast<int>(m.size()), c.large);
        if (c.large > 0) {
            EXPECT_EQ(m[0].kind, 51);
            EXPECT_EQ(m[0].x, 3648.0f);
        }
        EXPECT_EQ(fake13.scenesMade, c.section == 8 ? 1 : 0);
    }
}

TEST_F(Stage13Run, SectionTwoPlacesRotatingBarsNotTheBareKind) {
    Pools();
    Probe* s = Make();
    forwardSpeed = 0.0f;
    s->section = 2;
    fake13.calls.clear();
    gamePhase = 107;
    s->Update();
    const auto l = fake13.Named("AddEnemyL");
    ASSERT_EQ(l.size(), 18u);
    const int32_t lineOwners[9] = {1, 0, 1, 0, 1, 1, 0, 1, 0};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(l[i].kind, 435);
        EXPECT_EQ(l[i].angle, i < 6 ? 1.0625f : 0.56f);
        EXPECT_EQ(l[i].owner, i < 6 ? i % 2 : lineOwners[i - 6]);
    }
}

TEST_F(Stage13Run, SectionZeroDrawsItsNumbersWithAndWithoutTheEffectPools) {
    // Without any effect pool: 100 scales, then seven rows of scale and height, ten haze scales
    // and heights, then the fighters' places (y before x).
    Pools();
    const std::vector<int32_t> d = Draws(31, 400);
    GameSrand(31);
    const uint64_t before = GameRandCount();
    Probe* s = Make();
    (void)s;
    const uint64_t drawn = GameRandCount() - before;
    // Construction draws nothing else before the population.
    std::vector<float> ys;
    for (const auto& c : fake13.Named("AddEnemyL")) {
        if (c.kind == 5) {
            ys.push_back(c.y);
        }
    }
    ASSERT_EQ(ys.size(), 4u);
    const int first = 100 + 14 + 20;
    EXPECT_EQ(ys[0], 288.0f + static_cast<float>(d[first] % 64));
    EXPECT_EQ(ys[1], 352.0f + static_cast<float>(d[first + 2] % 64));
    EXPECT_GE(drawn, static_cast<uint64_t>(first + 8));
}

TEST_F(Stage13Run, SectionZeroCloudRowsFollowTheScalesWithTheirPool) {
    Pools();
    auto* rows = CreateTask<Efect0>(0.205f);
    const std::vector<int32_t> d = Draws(31, 200);
    Probe* s = Make();
    (void)s;
    // No Efect1: the distant clouds draw only their scales; the first row draws s then y0.
    const float scale = static_cast<float>((d[100] % 3000) / 10000.0 + 0.3);
    const float y0 = static_cast<float>(2880.0 - 2360.0 + d[101] % 3000);
    int found = 0;
    for (int i = 0; i < Efect0::kEntries; ++i) {
        if (rows->e.kind[i] == 1 && found == 0) {
            EXPECT_EQ(rows->e.worldY[i], y0);
            EXPECT_FLOAT_EQ(rows->e.scaleX[i], scale);
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

// ---------------------------------------------------------------- the board and after

TEST_F(Stage13Run, RankingTermsOfTheLastStage) {
    struct Case {
        uint32_t score;
        int32_t difficulty, overBreaks, points;
    };
    const Case cases[] = {
        {0, 2, 0, -50 + 40},        {399999, 2, 3, 149 + 70},       {400000, 2, 3, 150 + 70},
        {4000000, 28, 0, 150 + 40}, {400000, 29, 3, 150 + 70 + 80},
    };
    Pools();
    Probe* s = Make();
    auto* score = CreateTask<Score>(0.995f, 2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        difficulty = c.difficulty;
        score->score = c.score;
        ScoreInfo info{};
        info.overBreakCount = c.overBreaks;
        rankingPoints = 0;
        targetsDestroyed = 0; // no target term: a short count takes nothing off
        s->RankingSum(score, info);
        EXPECT_EQ(rankingPoints, c.points);
    }
}

TEST_F(Stage13Run, TheBoardDocksTheShipCommitsAndHandsOver) {
    for (const int32_t playback : {0, 1}) {
        SCOPED_TRACE(playback);
        ShutdownTaskArena();
        InitTaskArena();
        fake13.finalCommits = 0;
        replayPlayback = playback;
        Pools();
        Probe* s = Make();
        forwardSpeed = 0.0f;
        int32_t loadout[Player::kLoadoutWords] = {};
        loadout[8] = 3;
        auto* player = CreateTask<Player>(0.67f, 2, loadout);
        auto* select = CreateTask<StageSelect>(0.5f);
        select->loadout[8] = 3;
        s->state = Stage13::kStateBoss;
        s->clearCounter = 5000;
        gamePhase = 30;
        s->resultCounter = 499;
        s->Update();
        EXPECT_EQ(player->state, 7);
        EXPECT_EQ(player->kind, 222);
        EXPECT_EQ(playerDockState, 80);
        s->resultCounter = 699;
        s->Update();
        EXPECT_EQ(fake13.finalCommits, playback ? 0 : 1);
        EXPECT_EQ(select->loadout[8], playback ? 3 : 0);
        EXPECT_EQ(gamePhase, 30) << "no fade-out at 700";
        s->resultCounter = 1099;
        s->Update();
        EXPECT_EQ(gamePhase, 31);
        EXPECT_EQ(s->resultCounter, 0);
    }
}

TEST_F(Stage13Run, ClosingTextsByDifficulty) {
    for (const int32_t code : {29, 2, 28}) {
        SCOPED_TRACE(code);
        ShutdownTaskArena();
        InitTaskArena();
        difficulty = code;
        auto* music = CreateTask<Ogg_music>(0.999992f);
        Pools();
        Probe* s = Make();
        forwardSpeed = 0.0f;
        s->state = Stage13::kStateBoss;
        s->clearCounter = 5000;
        music->channel = 13;
        gamePhase = 31;
        for (int i = 0; i < 149; ++i) {
            s->Update();
        }
        EXPECT_FALSE(music->stagePlayer.IsPlaying());
        s->Update();
        EXPECT_EQ(music->stagePlayer.IsPlaying() != 0, code != 29) << "the ending's track at 150";
        const int before = CountTasksOfGroup(TaskGroup::Message);
        for (int i = 150; i < 949; ++i) {
            s->Update();
        }
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Message) - before, code == 29 ? 3 : 2);
        EXPECT_EQ(gamePhase, 31);
        s->Update();
        EXPECT_EQ(gamePhase, 1035);
        EXPECT_EQ(s->resultCounter, 0);
    }
}

TEST_F(Stage13Run, TheRoadStartsTheEndingOrShowsGameOver) {
    struct Case {
        int32_t difficulty;
        bool hasEnding;
        int started;
        bool gameOver;
    };
    for (const Case c : {Case{2, true, 1, false}, Case{28, false, 1, true}, Case{29, true, 0, true}}) {
        SCOPED_TRACE(c.difficulty);
        ShutdownTaskArena();
        InitTaskArena();
        difficulty = c.difficulty;
        fake13.hasEnding = c.hasEnding;
        fake13.endingsStarted = 0;
        Pools();
        auto* clouds = CreateTask<Efect0>(0.205f);
        Probe* s = Make();
        forwardSpeed = 0.0f;
        Stand(TaskGroup::Ending);
        s->state = Stage13::kStateBoss;
        s->clearCounter = 5000;
        gamePhase = 1035;
        fade->state = FadeInOut::kClear;
        s->Update();
        EXPECT_EQ(fade->state, FadeInOut::kFadingOut);
        fade->state = FadeInOut::kBlack;
        s->Update();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::EnemyL), 0);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Ending), 1);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Efect0), 1);
        (void)clouds;
        for (int i = 2; i < 30; ++i) {
            fade->state = FadeInOut::kBlack;
            s->Update();
        }
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Stage), 1);
        fade->state = FadeInOut::kBlack;
        s->Update();
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::Stage), 0) << "the stage is gone after 30 black frames";
        EXPECT_EQ(fake13.endingsStarted, c.started);
        EXPECT_EQ(CountTasksOfGroup(TaskGroup::GameOver), c.gameOver ? 1 : 0);
        if (c.gameOver) {
            EXPECT_EQ(stageId, 9997);
        }
    }
}

TEST_F(Stage13Run, ALostShipFailsTheMissionUnlessItWasTheLast) {
    for (const int32_t ships : {2, 1}) {
        SCOPED_TRACE(ships);
        ShutdownTaskArena();
        InitTaskArena();
        fake13.ships = ships;
        Pools();
        Probe* s = Make();
        forwardSpeed = 0.0f;
        Stand(TaskGroup::Player)->state = 45;
        Stand(TaskGroup::ControlPlayer);
        gamePhase = 2;
        s->Update();
        EXPECT_EQ(gamePhase, 1039);
        EXPECT_EQ(fake13.ships, ships - 1);
        for (int i = 0; i < 300; ++i) {
            s->Update();
        }
        EXPECT_EQ(gamePhase, ships == 2 ? 32 : 1039);
    }
}

// With no ship left the loss is not the stage's: in the sections (2) and in the boss fight (13) the
// phase stands, no ship is counted and the equipment stays.
TEST_F(Stage13Run, ALostShipWithNoShipLeftIsLeftToTheGameOver) {
    for (const int32_t phase : {2, 13}) {
        SCOPED_TRACE(phase);
        ShutdownTaskArena();
        InitTaskArena();
        fake13.calls.clear();
        fake13.ships = 0;
        Pools();
        Probe* s = Make();
        forwardSpeed = 0.0f;
        Stand(TaskGroup::Player)->state = 45;
        Stand(TaskGroup::ControlPlayer);
        gamePhase = phase;
        for (int i = 0; i < 400; ++i) {
            s->Update();
        }
        EXPECT_EQ(gamePhase, phase);
        EXPECT_EQ(fake13.Count("LoseShip"), 0);
        EXPECT_EQ(fake13.Count("ResetEquipmentOnLoss"), 0);
        EXPECT_EQ(fake13.ships, 0);
    }
}

} // namespace

} // namespace Stage13Test_file
