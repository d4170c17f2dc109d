// Stages 7 and 10: ground objects placed from the object layer as the ship flies, cells raised and
// given back, and stage 7's secret cell and roaming waves.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "StageFixture.h"
#include "core/DataAddend.h"
#include "core/FadeInOut.h"
#include "core/Random.h"
#include "enemies/l/EnemyL.h"
#include "harness/DigestCoverage.h"
#include "player/Player.h"
#include "stages/CreateStage.h"
#include "stages/Stage10.h"
#include "stages/Stage7.h"
#include "text/TextFixtures.h"

namespace Stage7Test_file {

namespace {

using stagetest::StageTest;
using stagetest::Stand;

constexpr int32_t kCap = 160;
constexpr int32_t kFiller = 2; // a drawn tile that is no code

// Access to the hooks the frame calls.
struct OpenStage7 : Stage7 {
    explicit OpenStage7(int32_t mode) : Stage7(mode) {}
    using Stage7::AfterScroll;
    using Stage7::ConstructTail;
    using Stage7::TileFor;
};

class ObjectStage : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        difficulty = 2;
        hiddenItemCount = 0;
        objectSerial = 500;
    }
    // The stage of the id with both layers of filler, a 160 x 160 map and the window at (10, 10):
    // the square holds rows and columns 12..52.
    static StageBase* Fresh(int32_t id) {
        StageBase* s = CreateStage(id, 1);
        int32_t* tiles = s->LayerCells(StageBase::kLayerTiles);
        int32_t* objects = s->LayerCells(StageBase::kLayerObjects);
        for (int i = 0; i < kCap * kCap; ++i) {
            tiles[i] = objects[i] = kFiller;
        }
        s->mapCols = s->mapRows = kCap;
        s->windowRow = s->windowCol = 10;
        s->subCellX = s->subCellY = 0.0f;
        return s;
    }
    static int32_t& Obj(StageBase* s, int32_t row, int32_t col) {
        return s->LayerCells(StageBase::kLayerObjects)[row * kCap + col];
    }
    static void FillObjects(StageBase* s, int32_t v) {
        int32_t* objects = s->LayerCells(StageBase::kLayerObjects);
        for (int i = 0; i < kCap * kCap; ++i) {
            objects[i] = v;
        }
    }
    // Where placements went, as (row, col) cells.
    std::set<std::pair<int32_t, int32_t>> PlacedCells() const {
        std::set<std::pair<int32_t, int32_t>> out;
        for (const auto& c : fake.Named("AddEnemyL")) {
            out.insert({static_cast<int32_t>(c.y) / 32, static_cast<int32_t>(c.x) / 32});
        }
        return out;
    }
    // One scroll step that moves the window one cell up (and one left when both).
    static void StepWindow(StageBase* s, bool alsoAcross) {
        viewAngle = 0.0f;
        forwardSpeed = 0.1f;
        sideSpeed = alsoAcross ? -0.1f : 0.0f;
        s->subCellY = 31.95f;
        s->subCellX = alsoAcross ? 31.95f : 16.0f; // mid-cell: the float noise across stays inside
        s->ScrollStep();
    }
};

using StagePlacement = ObjectStage;

// Code to kind and owner on both stages; a placed cell is raised by 100 and the object stands on
// the cell's corner.
TEST_F(StagePlacement, CodeToKindAndOwner) {
    const struct {
        int32_t stage, code, hidden, kind, owner;
    } cases[] = {
        {7, 63, 0, 700, 63},    {7, 62, 0, 705, 62},    {7, 40, 0, 815, 40},  {7, 41, 0, 810, 41},
        {7, 39, 0, 850, 39},    {7, 36, 0, 865, 36},    {7, 30, 0, 850, 30},  {7, 23, 0, 805, 23},
        {7, 30, 77, 850, 9999}, {7, 23, 77, 805, 9999}, {7, 63, 77, 700, 63}, {7, 23, 99, 805, 23},
        {7, 35, 0, -1, 0},      {7, 0, 0, -1, 0},       {7, 163, 0, -1, 0},   {7, 64, 0, -1, 0},
        {10, 63, 0, 700, 0},    {10, 40, 0, 815, 0},    {10, 39, 0, 850, 0},  {10, 36, 0, 865, 0},
        {10, 30, 0, -1, 0},     {10, 23, 0, -1, 0},     {10, 35, 0, -1, 0},   {10, 0, 0, -1, 0},
        {10, 163, 0, -1, 0},    {10, 32, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " code " << c.code);
        ShutdownTaskArena();
        InitTaskArena();
        fake.calls.clear();
        Stand(TaskGroup::EnemyL, 0.4f);
        StageBase* s = Fresh(c.stage);
        hiddenItemCount = c.hidden;
        objectSerial = 500;
        Obj(s, 20, 33) = c.code;
        s->PlaceObjectsNearCamera(4);
        const auto placed = fake.Named("AddEnemyL");
        if (c.kind < 0) {
            EXPECT_TRUE(placed.empty());
            EXPECT_EQ(Obj(s, 20, 33), c.code);
            EXPECT_EQ(objectSerial, 500);
            continue;
        }
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].kind, c.kind);
        EXPECT_EQ(placed[0].owner, c.owner);
        EXPECT_EQ(placed[0].x, 33 * 32.0f); // the corner, not the centre
        EXPECT_EQ(placed[0].y, 20 * 32.0f);
        EXPECT_EQ(placed[0].angle, 0.0f);
        EXPECT_EQ(placed[0].mode, 9999); // the parameter
        EXPECT_EQ(placed[0].serial, 500);
        EXPECT_EQ(placed[0].targetGroup, TaskGroup::EnemyL);
        EXPECT_EQ(objectSerial, 501);
        EXPECT_EQ(Obj(s, 20, 33), c.code + 100);
    }
}

// The first frame places the whole 41 x 41 square two cells inside the window; a one-cell move
// places only the newly entered row; a move on both axes scans the border twice and places each
// new cell once.
TEST_F(StagePlacement, FirstSquareThenOnlyTheNewEdge) {
    for (const int32_t id : {7, 10}) {
        SCOPED_TRACE(id);
        ShutdownTaskArena();
        InitTaskArena();
        fake.calls.clear();
        Stand(TaskGroup::EnemyL, 0.4f);
        StageBase* s = Fresh(id);
        FillObjects(s, 50);
        forwardSpeed = sideSpeed = 0.0f;
        s->Update(); // scene frame 0
        auto cells = PlacedCells();
        EXPECT_EQ(fake.Count("AddEnemyL"), 41 * 41);
        EXPECT_EQ(cells.size(), 41u * 41u);
        EXPECT_EQ(*cells.begin(), std::make_pair(12, 12));
        EXPECT_EQ(*cells.rbegin(), std::make_pair(52, 52));
        EXPECT_EQ(Obj(s, 12, 12), 150);
        EXPECT_EQ(Obj(s, 11, 12), 50); // just outside
        EXPECT_EQ(Obj(s, 53, 52), 50);

        fake.calls.clear();
        StepWindow(s, false);
        ASSERT_EQ(s->windowRow, 9);
        cells = PlacedCells();
        EXPECT_EQ(fake.Count("AddEnemyL"), 41);
        EXPECT_EQ(*cells.begin(), std::make_pair(11, 12));
        EXPECT_EQ(*cells.rbegin(), std::make_pair(11, 52));

        fake.calls.clear();
        StepWindow(s, true);
        ASSERT_EQ(s->windowRow, 8);
        ASSERT_EQ(s->windowCol, 9);
        // The row's scan runs before the column's (its square still reaches column 52); each cell
        // is placed once.
        EXPECT_EQ(fake.Count("AddEnemyL"), 41 + 41);
        EXPECT_EQ(PlacedCells().size(), 82u);
        EXPECT_EQ(PlacedCells().count({10, 11}), 1u);
        EXPECT_EQ(PlacedCells().count({10, 52}), 1u);
        EXPECT_EQ(PlacedCells().count({50, 11}), 1u);
    }
}

// A respawn re-centres the window: the whole square is scanned again and only cells not placed
// yet are placed; a cell given back is placed again, a destroyed object's cell (never given back)
// is not.
TEST_F(StagePlacement, WindowResetPlacesWhatIsFree) {
    for (const int32_t id : {7, 10}) {
        SCOPED_TRACE(id);
        ShutdownTaskArena();
        InitTaskArena();
        fake.calls.clear();
        Stand(TaskGroup::EnemyL, 0.4f);
        StageBase* s = Fresh(id);
        FillObjects(s, 45);
        s->PlaceObjectsNearCamera(4); // 12..52
        fake.calls.clear();
        cameraX = 40 * 32.0f;
        cameraY = 40 * 32.0f;
        s->ResetScrollWindow(); // window 16: the square 18..58
        EXPECT_EQ(s->windowRow, 16);
        EXPECT_EQ(fake.Count("AddEnemyL"), 41 * 41 - 35 * 35);
        fake.calls.clear();
        s->ResetScrollWindow(); // nothing given back: nothing placed
        EXPECT_EQ(fake.Count("AddEnemyL"), 0);
        s->BreakTile(30 * 32.0f, 25 * 32.0f); // the object of (25, 30) left the view
        EXPECT_EQ(Obj(s, 25, 30), 45);
        s->ResetScrollWindow();
        const auto again = fake.Named("AddEnemyL");
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].x, 30 * 32.0f);
        EXPECT_EQ(again[0].y, 25 * 32.0f);
        EXPECT_EQ(Obj(s, 25, 30), 145);
        // Given back twice: the second is ignored, not fatal.
        s->BreakTile(30 * 32.0f, 25 * 32.0f);
        s->BreakTile(30 * 32.0f, 25 * 32.0f);
        EXPECT_EQ(Obj(s, 25, 30), 45);
        EXPECT_EQ(runState, kRunRunning);
        for (const auto& box : Boxes()) {
            EXPECT_NE(box.caption, "確認") << box.text;
        }
    }
}

// Without a pool nothing is placed and the cells stay free for a later scan; a full pool drops
// the entry, yet the cell is raised and the serial taken.
TEST_F(StagePlacement, NoPoolLeavesCellsFreeFullPoolRaisesThem) {
    StageBase* s = Fresh(7);
    objectSerial = 500; // after the mother ship's own serials
    Obj(s, 20, 20) = 63;
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(Obj(s, 20, 20), 63);
    EXPECT_EQ(objectSerial, 500);

    StagePartners::SetOverride(nullptr); // the real pool
    auto* pool = CreateTask<EnemyL>(0.4f);
    ASSERT_NE(pool, nullptr);
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(Obj(s, 20, 20), 163);
    EXPECT_GE(objectSerial, 501); // the structure's companions take theirs after it
    int32_t found = -1;
    for (int i = 0; i < EnemyL::kEntries; ++i) {
        found = pool->e.kind[i] == 700 ? i : found;
    }
    ASSERT_GE(found, 0);
    EXPECT_EQ(pool->e.worldX[found], 640.0f);
    EXPECT_EQ(pool->e.worldY[found], 640.0f);
    EXPECT_EQ(pool->e.serial[found], 500);

    for (int i = 0; i < EnemyL::kEntries; ++i) {
        pool->e.kind[i] = 104;
    }
    pool->usedCount() = EnemyL::kEntries;
    Obj(s, 21, 20) = 62;
    const int32_t serialBefore = objectSerial;
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(Obj(s, 21, 20), 162);
    EXPECT_EQ(objectSerial, serialBefore + 1);
    for (int i = 0; i < EnemyL::kEntries; ++i) {
        ASSERT_EQ(pool->e.kind[i], 104) << i;
    }
}

// Writes a map file as the game stores it (every byte less the data addend).
void WriteMap(const char* path, int32_t cols, int32_t rows, int32_t value) {
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::string text = "m,\r\n" + std::to_string(cols) + "," + std::to_string(rows) + ",";
    for (int i = 0; i < cols * rows; ++i) {
        text += std::to_string(value) + ",";
    }
    for (char ch : text) {
        std::fputc(static_cast<uint8_t>(static_cast<uint8_t>(ch) - kDataAddend), f);
    }
    std::fclose(f);
}

// An object layer read from a smaller file than the drawn layer keeps its own size only: every
// scan and release wraps it with the drawn layer's size.
TEST_F(StagePlacement, ASmallerObjectFileWrapsWithTheDrawnLayer) {
    Stand(TaskGroup::EnemyL, 0.4f);
    StageBase* s = Fresh(7);
    WriteMap("tiles6.gmap", 6, 6, kFiller);
    WriteMap("objects4.gmap", 4, 4, kFiller);
    ASSERT_EQ(s->LoadMap("tiles6.gmap", StageBase::kLayerTiles), 1);
    Obj(s, 2, 5) = 63; // beyond the object file's four columns, left from before
    ASSERT_EQ(s->LoadMap("objects4.gmap", StageBase::kLayerObjects), 1);
    EXPECT_EQ(s->objectMapCols, 4);
    EXPECT_EQ(s->mapCols, 6);
    s->PlaceObjectsNearCamera(4); // the square wraps the 6 x 6 map many times
    const auto placed = fake.Named("AddEnemyL");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].x, 5 * 32.0f);
    EXPECT_EQ(placed[0].y, 2 * 32.0f);
    s->BreakTile(5 * 32.0f + 3.0f, 2 * 32.0f + 3.0f);
    EXPECT_EQ(Obj(s, 2, 5), 63);
    s->BreakTile(-28.0f, 2 * 32.0f); // column -1 + 6
    EXPECT_EQ(Obj(s, 2, 5), 63);     // not raised: ignored
    s->mapCols = s->mapRows = 0;     // no map: every object operation stops
    s->PlaceObjectsNearCamera(4);
    EXPECT_EQ(fake.Count("AddEnemyL"), 1);
    EXPECT_EQ(runState, kRunRunning);
}

// With the real pool: objects placed at the start leave when they drift far off the view, give
// their cells back, and come again when the ship returns.
TEST_F(StagePlacement, ObjectsLeaveAndComeBackWithTheRealPool) {
    StagePartners::SetOverride(nullptr);
    auto* pool = CreateTask<EnemyL>(0.4f);
    StageBase* s = Fresh(7);
    Obj(s, 20, 20) = 45;
    cameraX = cameraY = 30 * 32.0f;
    s->ResetScrollWindow();
    auto count = [&] {
        int n = 0;
        for (int i = 0; i < EnemyL::kEntries; ++i) {
            n += pool->e.kind[i] == 790 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(Obj(s, 20, 20), 145);
    cameraX = 120 * 32.0f; // far away; the square no longer holds the cell
    s->ResetScrollWindow();
    for (int frame = 0; frame < 3; ++frame) {
        pool->Update();
    }
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Obj(s, 20, 20), 45);
    cameraX = 30 * 32.0f;
    s->ResetScrollWindow();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(Obj(s, 20, 20), 145);
}

class Stage7Run : public ObjectStage {
  protected:
    static Player* Ship(bool tailShotLocked) {
        int32_t loadout[Player::kLoadoutWords] = {};
        loadout[Stage7::kTailShotCode] = tailShotLocked ? 99 : 0;
        return CreateTask<Player>(0.67f, 2, loadout);
    }
};

TEST_F(Stage7Run, DigestCoversEveryField) {
    Stage7* s = CreateTask<Stage7>(0.2f, 1);
    ExpectDigestCoversFields<Stage7, TaskEx>(*s);
}

TEST_F(Stage7Run, StartValuesAndTheHiddenItemWord) {
    const struct {
        bool ship, locked;
        int32_t hidden;
    } cases[] = {{true, true, 0}, {true, false, 77}, {false, false, 0}};
    for (const auto& c : cases) {
        ShutdownTaskArena();
        InitTaskArena();
        hiddenItemCount = 0;
        CreateTask<FadeInOut>(0.99f, FadeInOut::kClear); // the tail runs only with a fade
        if (c.ship) {
            Ship(c.locked);
        }
        Stage7* s = CreateTask<Stage7>(0.2f, 1);
        EXPECT_EQ(s->hitLayer, -1);
        EXPECT_EQ(hiddenItemCount, c.hidden) << c.ship << c.locked;
    }
}

// Standing on a 22: the look changes while the ship is on it; the first visit plays the sound and
// places the item only while TAIL SHOT is locked; a wreck on the cell changes nothing.
TEST_F(Stage7Run, SecretCell) {
    const struct {
        const char* name;
        bool locked, destroyed;
        int32_t hiddenBefore;
        int32_t hitLayer, hiddenAfter, items;
    } cases[] = {
        {"first visit, locked", true, false, 0, 1, 99, 1},
        {"first visit, developed", false, false, 0, 1, 77, 0},
        {"developed at the start", false, false, 77, 1, 77, 0},
        {"second visit", true, false, 99, 1, 99, 0},
        {"ship destroyed", true, true, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShutdownTaskArena();
        InitTaskArena();
        fake.calls.clear();
        Stand(TaskGroup::EnemyH, 0.675f);
        Player* ship = Ship(c.locked);
        if (c.destroyed) {
            ship->state = PlayerState::Destroyed;
        }
        auto* s = CreateTask<OpenStage7>(0.2f, 1);
        hiddenItemCount = c.hiddenBefore;
        objectSerial = 40;
        s->cells[3 * kCap + 4] = Stage7::kSecret;
        cameraX = 4 * 32.0f + 10.0f;
        cameraY = 3 * 32.0f + 10.0f;
        int32_t under = 0;
        EXPECT_EQ(s->TileFor(Stage7::kSecret, under), Stage7::kDeadly);
        s->AfterScroll();
        EXPECT_EQ(s->hitLayer, c.hitLayer);
        EXPECT_EQ(hiddenItemCount, c.hiddenAfter);
        EXPECT_EQ(s->TileFor(Stage7::kSecret, under), c.hitLayer == 1 ? Stage7::kSecret : Stage7::kDeadly);
        const auto items = fake.Named("AddEnemyH");
        ASSERT_EQ(static_cast<int32_t>(items.size()), c.items);
        if (c.items == 1) {
            EXPECT_EQ(items[0].kind, Stage7::kHiddenItemKind);
            EXPECT_EQ(items[0].x, 3088.0f);
            EXPECT_EQ(items[0].y, 1520.0f);
            EXPECT_EQ(items[0].owner, 2);
            EXPECT_EQ(items[0].serial, 40);
            EXPECT_EQ(objectSerial, 41);
        }
        // Off the cell the look goes back.
        cameraX += 32.0f;
        s->AfterScroll();
        EXPECT_EQ(s->hitLayer, c.destroyed ? -1 : -1);
        EXPECT_EQ(s->TileFor(Stage7::kSecret, under), Stage7::kDeadly);
        EXPECT_EQ(s->TileFor(Stage7::kDeadly, under), Stage7::kDeadly);
    }
}

// The draw: every 22 in view shows tile 7 until the ship stands on one.
TEST_F(Stage7Run, SecretCellsDrawAsTheDeadlyTile) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    auto* s = CreateTask<OpenStage7>(0.2f, 1);
    for (int i = 0; i < kCap * kCap; ++i) {
        s->cells[i] = Stage7::kSecret;
    }
    auto sources = [&] {
        std::set<std::pair<int, int>> out;
        for (const auto& r : probe.Log()) {
            const platform::RectI src = texttest::DrawProbe::Source(r, 256, 256);
            out.insert({src.left, src.top});
        }
        return out;
    };
    s->Draw(probe.Sprite());
    EXPECT_EQ(sources(), (std::set<std::pair<int, int>>{{7 * 32, 0}}));
    s->AfterScroll(); // standing on one
    probe.Clear();
    s->Draw(probe.Sprite());
    EXPECT_EQ(sources(), (std::set<std::pair<int, int>>{{6 * 32, 2 * 32}}));
}

// The offsets of a roaming fighter, drawn as the stage draws them.
float Offset() {
    const int32_t d = 200 - GameRand() % 400;
    return static_cast<float>(d >= 0 ? d + 200 : d - 200);
}

// Waves: the timer starts after frame 200 with no fighter of kind 11 left and runs in free flight;
// in every frame above 400 the x and y offsets are drawn and the count rises; fighters come only
// at 420, 450 and 480; above 490 the timer rests.
TEST_F(Stage7Run, WavesPinnedToTheGenerator) {
    Stand(TaskGroup::EnemyH, 0.675f);
    auto* s = CreateTask<Stage7>(0.2f, 1);
    fake.countedKind = Stage7::kWaveKind;
    fake.countAnswer = 3; // fighters still up: no new wave starts once this one ends
    forwardSpeed = sideSpeed = 0.0f;
    sceneFrame = 300;
    playerDockState = 2;
    s->spawnTimer = 400;
    objectSerial = 70;
    timedSpawnCount = 0;
    // Each frame draws the random cloud's number first (no cloud pool), then x, then y.
    GameSrand(4321);
    std::vector<std::pair<float, float>> expected;
    for (int32_t t = 401; t <= 491; ++t) {
        GameRand();
        const float dx = Offset();
        const float dy = Offset();
        if (t == 420 || t == 450 || t == 480) {
            expected.push_back({dx, dy});
        }
    }
    const uint32_t after = GameRandState();
    GameSrand(4321);
    for (int frame = 0; frame < 91; ++frame) {
        s->Update();
    }
    EXPECT_EQ(GameRandState(), after);
    EXPECT_EQ(s->spawnTimer, 0);
    EXPECT_EQ(timedSpawnCount, 91);
    const auto fighters = fake.Named("AddEnemyH");
    ASSERT_EQ(fighters.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fighters[i].kind, Stage7::kWaveKind);
        EXPECT_EQ(fighters[i].x, fighters[i].cameraX + expected[i].first);
        EXPECT_EQ(fighters[i].y, fighters[i].cameraY + expected[i].second);
        EXPECT_EQ(fighters[i].angle, 0.0f);
        EXPECT_EQ(fighters[i].owner, 99999);
        EXPECT_EQ(fighters[i].serial, 70 + static_cast<int32_t>(i));
    }
    EXPECT_EQ(objectSerial, 73);
    const uint64_t before = GameRandCount();
    s->Update(); // resting: the cloud's number only
    EXPECT_EQ(GameRandCount() - before, 1u);
    EXPECT_EQ(s->spawnTimer, 0);
}

TEST_F(Stage7Run, WaveTimerStartsAfterFrame200AndStandsOutOfFreeFlight) {
    Stand(TaskGroup::EnemyH, 0.675f);
    auto* s = CreateTask<Stage7>(0.2f, 1);
    fake.countedKind = Stage7::kWaveKind;
    forwardSpeed = sideSpeed = 0.0f;
    playerDockState = 2;
    sceneFrame = 200;
    s->Update();
    EXPECT_EQ(s->spawnTimer, 0);
    s->Update(); // frame 201
    EXPECT_EQ(s->spawnTimer, 2);
    // A timer standing on 450 adds a fighter in every frame it stands there.
    s->spawnTimer = 449;
    s->Update();
    playerDockState = 80;
    s->Update();
    s->Update();
    EXPECT_EQ(s->spawnTimer, 450);
    EXPECT_EQ(fake.Count("AddEnemyH"), 3);
    EXPECT_EQ(timedSpawnCount, 3);
}

TEST_F(Stage7Run, NoWavesOnEasy) {
    difficulty = 29;
    Stand(TaskGroup::EnemyH, 0.675f);
    auto* s = CreateTask<Stage7>(0.2f, 1);
    forwardSpeed = sideSpeed = 0.0f;
    playerDockState = 2;
    sceneFrame = 300;
    s->spawnTimer = 419;
    const uint64_t before = GameRandCount();
    for (int frame = 0; frame < 100; ++frame) {
        s->Update();
    }
    EXPECT_EQ(GameRandCount() - before, 100u); // the random cloud's number only
    EXPECT_EQ(s->spawnTimer, 419);
    EXPECT_EQ(fake.Count("AddEnemyH"), 0);
    EXPECT_EQ(timedSpawnCount, 0);
}

// Frame 0: the first square, then the start message and the four clouds (drawn without a pool).
TEST_F(Stage7Run, FirstFramePlacesThenMessageAndClouds) {
    Stand(TaskGroup::EnemyL, 0.4f);
    auto* s = CreateTask<Stage7>(0.2f, 1);
    const uint64_t before = GameRandCount();
    s->Update();
    EXPECT_EQ(GameRandCount() - before, 12u);
    EXPECT_GT(fake.Count("AddEnemyL"), 0); // the stand-in map has codes near the start
}

} // namespace

} // namespace Stage7Test_file
