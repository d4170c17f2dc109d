/*
 * Drives a stage task from construction to its result. Construct reads the stage's parameter row
 * through the virtual Params, loads textures and map layers, places the camera, mother ship and
 * start objects, then prepares music and the fade before ConstructTail runs. Each Update runs the
 * frame hooks, clouds, the mission check, the script, the cleared and boss steps, then PhaseStep,
 * and last the counters and scroll. PhaseStep walks gamePhase through play, cleared, boss
 * requested, boss down, the result board, fade, black and commit, where the task deletes itself.
 * Map layers are stored with a row stride of capacity and wrap on both axes. Drawing rotates a
 * background picture and then draws the tile window row by row, trimmed by a per-sector cull
 * table.
 */
#include "StageBase.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "MapReader.h"
#include "StagePartners.h"
#include "core/DataAddend.h"
#include "core/FadeInOut.h"
#include "core/Gdat.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"
#include "hud/TimeCount.h"
#include "hud/Warning.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "player/ControlPlayer.h"
#include "player/Player.h"
#include "player/mother.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The gamePhase values PhaseStep and the frame steps test. A stage's ClaimPhase sees every phase
// before the switch does.
constexpr int32_t kPhasePlay = 2, kPhaseCleared = 11, kPhaseBossRequested = 12, kPhaseBossDown = 30,
                  kPhaseBoard = 31, kPhaseFadeOut = 32, kPhaseBlack = 33, kPhaseMissionFailed = 1039;
// The player task state, as read through GetTaskInfo, that means the ship is destroyed.
constexpr int32_t kPlayerDestroyed = 45;
constexpr int32_t kSoundGet = 10, kSoundOneUp = 19;
// The lowest brightness the result board dims to, one step per frame.
constexpr int32_t kBoardFloor = 96;

// Without a platform system object the message is silently dropped.
void ShowBox(const char* caption, const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage(caption, text);
    }
}

// Each caller passes its own static flag. Within one function, all of its messages share that
// flag, so only the first one that fires is ever printed.
void LogOnce(bool& said, const char* what) {
    if (!said) {
        said = true;
        std::fprintf(stderr, "stage: %s\n", what);
    }
}

// The sector table of the tile draw: first and last window row, the columns skipped at the start
// and cut at the end, and the slopes of the upper and lower half (-1: whole rows).
constexpr StageBase::CullRow kCull[33] = {
    {2, 39, 6, 8, -1, -1}, {1, 40, 4, 6, 12, 5},  {1, 41, 2, 5, 10, 3}, {0, 42, 1, 5, 8, 1},
    {0, 42, 1, 4, 7, 0},   {1, 41, 1, 4, 8, 4},   {2, 40, 1, 5, 9, 5},  {3, 40, 2, 6, 10, 8},
    {6, 40, 2, 7, -1, -1}, {5, 42, 1, 6, 8, 7},   {5, 44, 1, 5, 5, 7},  {5, 45, 1, 4, 2, 5},
    {5, 45, 1, 4, 2, 5},   {5, 45, 2, 5, 5, 7},   {6, 45, 3, 6, 7, 9},  {6, 44, 6, 6, 10, 12},
    {7, 44, 6, 7, -1, -1}, {6, 45, 5, 5, 6, 10},  {5, 45, 3, 3, 4, 8},  {5, 45, 2, 2, 1, 5},
    {5, 45, 1, 2, 2, 5},   {3, 44, 1, 2, 5, 7},   {4, 42, 2, 2, 8, 7},  {4, 40, 7, 3, 11, 10},
    {3, 40, 6, 3, -1, -1}, {2, 40, 5, 2, 10, 10}, {1, 41, 4, 1, 9, 9},  {0, 42, 4, 1, 7, 7},
    {0, 42, 4, 2, 7, 5},   {1, 41, 5, 3, 9, 5},   {1, 40, 5, 4, 11, 5}, {2, 39, 7, 7, 14, 8},
    {3, 39, 6, 8, -1, -1},
};

const char* const kGradeText[8] = {"  D", "  C", "  B", "  A", " A+", "  S", " SS", "SSS"};
constexpr int32_t kGradeBonus[8] = {1, 10, 100, 1000, 3000, 20000, 30000, 50000};
constexpr int32_t kGradeBound[7] = {80, 90, 105, 120, 130, 135, 140};

// Counts how many bounds g reaches. For example, g = 100 passes 80 and 90 but not 105, giving
// index 2 ("  B", bonus 100). Below 80 gives "  D", and 140 or more gives "SSS".
int32_t GradeIndex(int32_t g) {
    int32_t i = 0;
    while (i < 7 && g >= kGradeBound[i]) {
        ++i;
    }
    return i;
}

// Adds to the run's score; the stage best follows it up (compared unsigned).
void AddToScore(Score* score, uint32_t value) {
    // With no score task the value is dropped.
    if (score == nullptr) {
        return;
    }
    score->score += value;
    if (score->score > score->stageBest) {
        score->stageBest = score->score;
    }
}

// A float's cell index, truncated toward zero and kept inside int range.
int32_t CellIndex(float v) {
    // Multiplying by 1/32 turns world units into 32-unit cells. NaN fails both tests and gives 0.
    // Truncation means -10 becomes cell 0 and -40 becomes cell -1.
    const float c = v * 0.03125f;
    if (!(c > -1.0e9f && c < 1.0e9f)) {
        return 0;
    }
    return static_cast<int32_t>(c);
}

} // namespace

// ---------------------------------------------------------------- construction

const StageParams& StageBase::Params() const {
    // Built once on first use: a copy of stage 0's row with stageId -1, no map path and no
    // textures. A stage that does not override Params gets this row.
    static const StageParams none = [] {
        StageParams p = *StageParamsFor(0);
        p.stageId = -1;
        p.mapPath = nullptr;
        p.textureCount = 0;
        return p;
    }();
    return none;
}

// Called from the derived constructor, where virtual calls already reach the stage's own Params,
// FillLayers and ConstructTail.
void StageBase::Construct(int32_t mode) {
    const StageParams& p = Params();
    subCellY = subCellX = 0.0f;
    scrollVelX = scrollVelY = 0.0f;
    spawnTimer = 0;
    kind = mode;
    groupId = TaskGroup::Stage;
    state = kStatePlay;
    brightness = p.startBrightness;
    resultCounter = clearCounter = 0;
    // capacity stays what the grid holds (set by StageGrid); the row names the same value.
    mapCols = mapRows = objectMapCols = objectMapRows = 0;
    windowRow = windowCol = 0;

    stageId = p.stageId;
    gamePhase = kPhasePlay;
    // Replay and attract runs start with hit state 9998; all other modes start with 2.
    playerHitState = (mode == kModeReplay || mode == kModeAttract) ? 9998 : 2;
    bossFrame = 0;
    rankingPoints = 0;
    enemyFireEnabled = 1;
    playerDockState = p.dockState;
    targetsDestroyed = 0;
    // Difficulty 29 picks the easy target count and 28 the hard one; any other code uses the
    // normal count.
    targetsNeeded = difficulty == 29 ? p.targetsEasy : difficulty == 28 ? p.targetsHard : p.targetsNormal;
    timedSpawnCount = 0;
    stageEventCount = 0;
    sceneFrame = 0;

    // Textures load before FillLayers, and the maps must be read before the camera block, which
    // sizes the world from mapCols and mapRows.
    for (int32_t i = 0; i < p.textureCount; ++i) {
        const StageTexture& t = p.textures[i];
        LoadGdat(t.file, static_cast<uint32_t>(t.size), static_cast<uint32_t>(t.size), t.slot);
    }
    FillLayers();

    // Only these modes place the camera, so other modes keep whatever the fields already held.
    if (mode == kModePlay || mode == kModeReplay || mode == kModeAttract) {
        viewAngle = p.startAngle;
        forwardSpeed = p.startForward;
        sideSpeed = 0.0f;
        cameraX = static_cast<float>(p.startCol * 32);
        cameraY = static_cast<float>(p.startRow * 32);
        // Centres the tile window on the start cell. For example, start row 100 with a 40-row
        // window gives windowRow 80.
        windowRow = p.startRow - tileWindowRows / 2;
        windowCol = p.startCol - tileWindowCols / 2;
        viewCellX = viewCellY = 0;
        counter = 0;
        sceneFrame = 0;
        playerDockState = p.dockState;
        worldWidth = static_cast<float>(mapCols * 32);
        worldHeight = static_cast<float>(mapRows * 32);
    }
    // The mother ship is placed before the start objects.
    if (p.motherShip) {
        PlaceMother();
    }
    PlaceStartObjects();
    if (mode != kModeAttract) {
        PrepareMusic();
        auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
        if (fade == nullptr) {
            return;
        }
        fade->Restart(FadeInOut::kFadingIn, FadeInOut::kDefaultStep);
    }
    if (auto* player = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0))) {
        player->PrepareStart(4);
    }
    if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        keys->PlaceShip(KeyGet::kPlaceStageStart, p.shipCode);
    }
    ConstructTail();
}

void StageBase::FillLayers() {
    const StageParams& p = Params();
    // A missing path leaves the layer empty. A path that fails to read marks the run fatal, but
    // construction carries on.
    if (p.mapPath != nullptr && LoadMap(p.mapPath, kLayerTiles) == 0) {
        runState = kRunFatal;
    }
    if (p.objectMapPath != nullptr && LoadMap(p.objectMapPath, kLayerObjects) == 0) {
        runState = kRunFatal;
    }
}

void StageBase::PlaceMother() {
    const StageParams& p = Params();
    // From the start values, not the variables (a replay's camera is the same anyway).
    const float h = p.startAngle;
    // Places the mother 128 units back along the start heading. The two formulas are equal in
    // exact arithmetic, since cos(π/2−h) = sin h and sin(h+π/2) = cos h, so they differ only in
    // rounding. At h = 0 both give (startX, startY − 128).
    const double startX = p.startCol * 32.0, startY = p.startRow * 32.0;
    float x, y;
    if (p.motherPlacement == MotherPlacement::SinCos) {
        x = static_cast<float>(startX - 128.0 * std::sin(static_cast<double>(h)));
        y = static_cast<float>(startY - 128.0 * std::cos(static_cast<double>(h)));
    } else {
        x = static_cast<float>(startX - 128.0 * std::cos(kPi / 2.0 - h));
        y = static_cast<float>(startY - 128.0 * std::sin(h + kPi / 2.0));
    }
    CreateTask<mother>(p.motherPriority, 0, x, y, -h, 1.0f, 0);
}

void StageBase::MusicMissing() {
    ShowBox("サウンド再生できません", "oggタスクの取得に失敗しました");
}

void StageBase::PrepareMusic() {
    const StageParams& p = Params();
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    if (music == nullptr) {
        MusicMissing();
        return;
    }
    // The channel is left at 46 after setup. StartMusic reads it to choose the stage player, and
    // BossSequenceStep later switches it to 13.
    music->channel = 13;
    music->bossPlayer.Stop();
    music->bossPlayer.Open(p.bossTrack);
    music->bossPlayer.SetIntParam(5);
    music->channel = 46;
    music->stagePlayer.Stop();
    music->stagePlayer.Open(p.stageTrack);
    music->stagePlayer.SetIntParam(5);
}

// ---------------------------------------------------------------- the map

int32_t StageBase::LoadMap(const char* path, int32_t layer) {
    int32_t w = 0, h = 0;
    // Both sides are limited to capacity, and rows are written with a stride of capacity, the same
    // stride every cell lookup here uses.
    const MapLimits limits{.stride = capacity, .maxW = capacity, .maxH = capacity, .minSide = 1};
    // On failure the layer's stored size is left unchanged and 0 is returned.
    if (!ReadMapFile(path, limits, LayerCells(layer), w, h)) {
        return 0;
    }
    if (layer == kLayerTiles) {
        mapCols = w;
        mapRows = h;
    } else {
        objectMapCols = w;
        objectMapRows = h;
    }
    return 1;
}

void StageBase::FillRandomLayer(int32_t layer, int32_t cols, int32_t rows, int32_t range) {
    int32_t* cells = LayerCells(layer);
    // A size outside 1..capacity or a range of 0 or less leaves the layer and its size untouched.
    if (cells == nullptr || cols <= 0 || rows <= 0 || cols > capacity || rows > capacity || range <= 0) {
        return;
    }
    // Values are drawn column by column. The draw order fixes which cell gets which random value,
    // so reordering the loops changes the map for the same random state.
    for (int32_t c = 0; c < cols; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t v = GameRand() % range;
            cells[r * capacity + c] = v;
        }
    }
    if (layer == kLayerTiles) {
        mapCols = cols;
        mapRows = rows;
    } else {
        objectMapCols = cols;
        objectMapRows = rows;
    }
}

// Turns C++'s signed remainder into a value in 0..size−1; for example, WrapIndex(-1, 10) gives 9.
// The size must be positive, which every caller checks first.
int32_t StageBase::WrapIndex(int32_t index, int32_t size) {
    const int32_t m = index % size;
    return m < 0 ? m + size : m;
}

int32_t StageBase::TileAt(float x, float y) {
    return LayerCellAt(kLayerTiles, x, y);
}

int32_t StageBase::LayerCellAt(int32_t layer, float x, float y) {
    const int32_t* cells = LayerCells(layer);
    // Both layers are indexed with the tile map's size. An empty map reads 0.
    if (cells == nullptr || mapCols <= 0 || mapRows <= 0) {
        return 0;
    }
    int32_t col = CellIndex(x), row = CellIndex(y);
    // Just left of 0 reads column 0 and further left one column short: kept as it has always read.
    if (col < 0) {
        // For example, with 100 columns, x = -40 gives cell -1 and then column 98.
        col += mapCols - 1;
    }
    if (row < 0) {
        row += mapRows - 1;
    }
    if (col >= mapCols) {
        col -= mapCols;
    }
    if (row >= mapRows) {
        row -= mapRows;
    }
    // Catches indexes still outside the map after the single correction above, such as points more
    // than one map away.
    col = WrapIndex(col, mapCols);
    row = WrapIndex(row, mapRows);
    return cells[row * capacity + col];
}

void StageBase::ResetScrollWindow() {
    // Rebuilds the window from the camera position, centred on the camera's cell, and clears any
    // sub-cell drift before the stage's OnWindowReset hook runs.
    int32_t col = static_cast<int32_t>(cameraX) / 32, row = static_cast<int32_t>(cameraY) / 32;
    if (mapCols > 0) {
        col = WrapIndex(col, mapCols);
    }
    if (mapRows > 0) {
        row = WrapIndex(row, mapRows);
    }
    subCellY = subCellX = 0.0f;
    scrollVelX = scrollVelY = 0.0f;
    windowCol = col - tileWindowCols / 2;
    windowRow = row - tileWindowRows / 2;
    OnWindowReset();
}

// The angle terms reduce to velX = f·sin h − s·cos h and velY = f·cos h + s·sin h. The camera
// moves against the velocity, while the sub-cell offset moves with it, scaled by the stage's
// scrollScale. For example, at h = 0 with f = 2, cameraY drops by 2 each frame, and windowRow
// steps back one row each time subCellY passes 32.
void StageBase::ScrollStep() {
    const StageParams& p = Params();
    const float h = viewAngle, f = forwardSpeed, s = sideSpeed;
    // Each angle is rounded to f32 before the call; the sums are stored as f32.
    const double a1 = static_cast<float>(h - kPi / 2.0), a2 = static_cast<float>(h - kPi);
    const double a3 = static_cast<float>(h + kPi / 2.0), a4 = h;
    scrollVelX = static_cast<float>(f * std::cos(a1) + s * std::cos(a2));
    scrollVelY = static_cast<float>(f * std::sin(a3) + s * std::sin(a4));
    subCellY += scrollVelY * p.scrollScale;
    subCellX += scrollVelX * p.scrollScale;
    const float w = static_cast<float>(mapCols * 32), hgt = static_cast<float>(mapRows * 32);
    cameraX -= scrollVelX;
    // Only one world width is added or removed per frame, so this relies on the speed staying
    // below the world size.
    if (cameraX < 0.0f) {
        cameraX += w;
    } else if (cameraX > w) {
        cameraX -= w;
    }
    cameraY -= scrollVelY;
    if (cameraY < 0.0f) {
        cameraY += hgt;
    } else if (cameraY > hgt) {
        cameraY -= hgt;
    }
    // The window index may lie outside 0..mapRows. Drawing wraps it with WrapIndex, and each
    // one-cell shift calls OnWindowStep.
    if (subCellY > 32.0f) {
        --windowRow;
        subCellY -= 32.0f;
        if (windowRow <= -tileWindowRows) {
            windowRow = mapRows - tileWindowRows;
        }
        OnWindowStep();
    } else if (subCellY < 0.0f) {
        ++windowRow;
        subCellY += 32.0f;
        if (windowRow > mapRows + tileWindowRows) {
            windowRow = tileWindowRows + 1;
        }
        OnWindowStep();
    }
    if (subCellX > 32.0f) {
        --windowCol;
        subCellX -= 32.0f;
        if (windowCol <= -tileWindowCols) {
            windowCol = mapCols - tileWindowCols;
        }
        OnWindowStep();
    } else if (subCellX < 0.0f) {
        ++windowCol;
        subCellX += 32.0f;
        if (windowCol == mapCols + tileWindowCols) {
            windowCol = tileWindowCols;
        }
        OnWindowStep();
    }
    // The view cell is the window centre plus the stage's offset. With viewCellAnchorRows set, an
    // anchor of 364 adds (364 − 300) / 32 = 2 rows.
    viewCellX = windowCol + tileWindowCols / 2 + p.viewCellDx;
    viewCellY = windowRow + tileWindowRows / 2 + p.viewCellDy;
    if (p.viewCellAnchorRows) {
        viewCellY += (static_cast<int32_t>(viewAnchorY) - 300) / 32;
    }
}

// Unlike LayerCellAt, a negative index here gains a full map width, so x = -40 on 100 columns
// gives column 99.
void StageBase::ObjectCell(int32_t cols, int32_t rows, float x, float y, int32_t& row, int32_t& col) const {
    col = CellIndex(x);
    row = CellIndex(y);
    if (col < 0) {
        col += cols;
    } else if (col >= cols) {
        col -= cols;
    }
    if (row < 0) {
        row += rows;
    } else if (row >= rows) {
        row -= rows;
    }
    col = WrapIndex(col, cols);
    row = WrapIndex(row, rows);
}

// Cells above 100 hold a placed object (PlaceObjectsNearCamera adds 100). Taking 100 off returns
// the cell to its map value. Both messages here share one flag, so only the first to fire is
// printed.
void StageBase::BreakTile(float x, float y) {
    static bool said = false;
    int32_t* cells = LayerCells(kLayerObjects);
    if (cells == nullptr || mapCols <= 0 || mapRows <= 0) {
        LogOnce(said, "a placed object was given back on a stage without an object layer; ignored");
        return;
    }
    int32_t row, col;
    ObjectCell(mapCols, mapRows, x, y, row, col);
    int32_t& cell = cells[row * capacity + col];
    if (cell > 100) {
        cell -= 100;
    } else {
        LogOnce(said, "a placed object was given back on a cell that holds none; ignored");
    }
}

void StageBase::SetTile(int32_t mode, float x, float y, int32_t value) {
    static bool said = false;
    int32_t* cells = LayerCells(kLayerObjects);
    if (cells == nullptr || mapCols <= 0 || mapRows <= 0) {
        LogOnce(said, "a cell was set on a stage without an object layer; ignored");
        return;
    }
    int32_t row, col;
    ObjectCell(mapCols, mapRows, x, y, row, col);
    int32_t& cell = cells[row * capacity + col];
    if (cell < 100) {
        LogOnce(said, "a cell that holds no placed object was set; ignored");
        return;
    }
    // Modes other than 0 and 1 pass the checks but change nothing.
    if (mode == 0 || mode == 1) {
        cell = value;
    }
}

// Offers each cell of a square near the window to the stage's PlaceObject. Each cell it accepts
// gets 100 added, the mark that BreakTile removes and SetTile requires.
void StageBase::PlaceObjectsNearCamera(int32_t mode) {
    int32_t* cells = LayerCells(kLayerObjects);
    if (cells == nullptr || mapCols <= 0 || mapRows <= 0) {
        return;
    }
    // A square from a few cells inside the window (41 x 41 on most stages).
    const int32_t kSide = Params().objectSquareSide;
    int32_t originRow, originCol, inset;
    PlacementOrigin(originRow, originCol, inset);
    // The origin plus the inset is wrapped; for example, origin row 598 with inset 4 on 600 rows
    // starts at row 2.
    const int32_t row0 = WrapIndex(originRow + inset, mapRows);
    const int32_t col0 = WrapIndex(originCol + inset, mapCols);
    for (int32_t i = 0; i < kSide; ++i) {
        const bool edgeRow = i == 0 || i == kSide - 1;
        for (int32_t j = 0; j < kSide; ++j) {
            // Mode 2 visits only the square's border. With a side of 41 that is 160 cells instead
            // of 1681.
            if (mode == 2 && !edgeRow && j != 0 && j != kSide - 1) {
                continue;
            }
            const int32_t row = WrapIndex(row0 + i, mapRows), col = WrapIndex(col0 + j, mapCols);
            int32_t& cell = cells[row * capacity + col];
            if (PlaceObject(row, col, cell)) {
                cell += 100;
            }
        }
    }
}

// Walks every cell column by column using the tile map's size. This order fixes the order of the
// PlaceMapObject calls.
void StageBase::PlaceMapObjects(int32_t layer) {
    const int32_t* cells = LayerCells(layer);
    if (cells == nullptr) {
        return;
    }
    for (int32_t col = 0; col < mapCols; ++col) {
        for (int32_t row = 0; row < mapRows; ++row) {
            PlaceMapObject(row, col, cells[row * capacity + col]);
        }
    }
}

// ---------------------------------------------------------------- the frame

void StageBase::Update() {
    OnFrameStart();
    RandomClouds();
    AfterClouds();
    MissionCheck();
    // The script runs only in the play state and only when the stage's ScriptRuns allows it.
    if (state == kStatePlay && ScriptRuns()) {
        PlayScript();
    }
    // A stage that returns true from OwnsClearedStep, as Stage8 does, replaces this step with its
    // own.
    if (!OwnsClearedStep()) {
        ClearedStep();
    }
    if (state == kStateBoss) {
        const int32_t phaseBefore = gamePhase;
        BossSequenceStep();
        // If the task was deleted during the boss step, nothing else touches it this frame.
        if (!alive) {
            return;
        }
        // The frame that requests the boss runs no phase step.
        if (gamePhase == kPhaseBossRequested && phaseBefore != kPhaseBossRequested) {
            CountersAndScroll();
            return;
        }
    }
    // PhaseStep returns false after Commit has deleted the task, so the counters and scroll are
    // skipped.
    if (!PhaseStep()) {
        return;
    }
    CountersAndScroll();
}

// Counts frames spent in the cleared phase. When the count equals bossStartCount, the state turns
// to boss and clearCounter restarts from 0, and BossSequenceStep then times every boss event from
// it.
void StageBase::ClearedStep() {
    if (gamePhase != kPhaseCleared || state != kStatePlay) {
        return;
    }
    ++clearCounter;
    if (clearCounter == Params().bossStartCount) {
        state = kStateBoss;
        clearCounter = 0;
        if (Params().clearOut) {
            ClearOut();
        }
    }
}

// The scene clock runs in both play and boss states. clearCounter stops at clearCounterCap, and
// bossFrame, when counted, stops with it. BossSequenceStep has already read this frame's
// clearCounter before it is increased here.
void StageBase::CountersAndScroll() {
    const StageParams& p = Params();
    if (state == kStatePlay) {
        ++sceneFrame;
    } else if (state == kStateBoss) {
        ++sceneFrame;
        if (clearCounter < p.clearCounterCap) {
            ++clearCounter;
            if (p.bossFrameCounted) {
                ++bossFrame;
            }
        }
    }
    ScrollStep();
    AfterScroll();
}

// Scatters four clouds over a 600 by 600 square placed from the camera and view anchor. The random
// draws are made even without an Efect4 task, so the random sequence does not depend on it.
void StageBase::StartClouds() {
    auto* clouds = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    for (int i = 0; i < 4; ++i) {
        const int32_t ry = GameRand();
        const float y = cameraY - viewAnchorY - centerOffsetY + static_cast<float>(ry % 600);
        const int32_t rx = GameRand();
        const float x = cameraX - viewAnchorX + static_cast<float>(rx % 600);
        const int32_t type = GameRand() % 11;
        if (clouds != nullptr) {
            clouds->AddEntry(type, x, y, 0.0f, 0.0f, 0);
        }
    }
}

void StageBase::MissionCheck() {
    const StageParams& p = Params();
    // Runs only in the stage's two mission phases.
    if (gamePhase != p.missionPhases[0] && gamePhase != p.missionPhases[1]) {
        return;
    }
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    TaskEx* controller = FindTaskByGroup(TaskGroup::ControlPlayer, 0);
    if (player == nullptr || controller == nullptr) {
        return;
    }
    TaskInfo info{};
    GetTaskInfo(&info, player);
    StagePartners& parts = StagePartners::Get();
    // A destroyed player with ships left loses one and moves to phase 1039. With no ships left
    // nothing happens here.
    if (info.state == kPlayerDestroyed && parts.ShipsLeft(controller) > 0) {
        parts.LoseShip(controller);
        gamePhase = kPhaseMissionFailed;
    }
}

// Uses resultCounter as its clock: frame 50 shows MISSION FAILED, and frame 300 starts the fade.
void StageBase::LossStep() {
    TaskEx* controller = FindTaskByGroup(TaskGroup::ControlPlayer, 0);
    // With the last ship gone the player's game over takes the run; the stage stands still.
    if (controller == nullptr || StagePartners::Get().ShipsLeft(controller) == 0) {
        return;
    }
    ++resultCounter;
    if (resultCounter == 50) {
        ShowLine("MISSION FAILED", viewAnchorX, 328.0f, 1, 1.25f, 0.999f, 1000);
    } else if (resultCounter == 300) {
        gamePhase = kPhaseFadeOut;
    }
}

// A stage with a negative reinforceKind has no reinforcements.
void StageBase::ReinforcementStep() {
    const StageParams& p = Params();
    if (p.reinforceKind < 0) {
        return;
    }
    StagePartners& parts = StagePartners::Get();
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    const int32_t guards = pool != nullptr ? parts.CountEnemyHKind(pool, 1) : 0;
    // While three or more kind-1 guards exist, the timer pauses at its current value instead of
    // resetting.
    if (guards >= 3) {
        return;
    }
    ++spawnTimer;
    // The timer must exceed 500, so the first arrival comes on its 501st counted frame. The ship
    // appears 64 units left of and 32 units above the camera.
    if (spawnTimer > 500) {
        const int32_t serial = p.reinforceTakesSerial ? objectSerial++ : 0;
        if (pool != nullptr) {
            parts.AddEnemyH(pool, p.reinforceKind, cameraX - 64.0f, cameraY - 32.0f, 0.0f, serial, -1);
        }
        spawnTimer = 0;
    }
}

// The default goes straight to the result board. Stage8 overrides it.
void StageBase::BossDownStep() {
    gamePhase = kPhaseBoard;
}

void StageBase::RandomClouds() {
    const StageParams& p = Params();
    if (p.cloudCap <= 0 || sceneFrame <= 50) {
        return;
    }
    // The roll is made every frame past frame 50 whether or not a cloud can be added. A cloud
    // comes on roughly 1 frame in 50 (a roll of 7) while the Efect4 count is under cloudCap.
    const int32_t r = GameRand() % 50;
    auto* clouds = FindTaskByGroup(TaskGroup::Efect4, 0);
    if (clouds == nullptr || r != 7 || clouds->counter2 >= p.cloudCap) {
        return;
    }
    const int32_t type = GameRand() % 11;
    static_cast<Efect4*>(clouds)->AddEntry(type, 0.0f, 0.0f, 0.0f, 0.0f, 0);
}

// The message is centred on viewAnchorX, and the window's slide state is reset before each open.
// Without a window task nothing happens.
void StageBase::OpenWindowMessage(int32_t number, int32_t style, float y, int32_t frames, int32_t delay) {
    auto* window = static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    if (window == nullptr) {
        return;
    }
    window->slideOffset = 0.0f;
    window->slideMode = 1;
    window->OpenMessage(number, style, viewAnchorX, y, frames, delay, 1);
}

void StageBase::ShowLine(const char* text, float x, float y, int32_t centre, float scale, float priority,
                         int32_t life) {
    CreateTask<message>(priority, life, text, 2, x, y, centre, scale, 0.0f);
}

void StageBase::StartMusic() {
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    if (music == nullptr) {
        return;
    }
    // Only channels 46 (stage) and 13 (boss) name a player; any other channel plays nothing.
    MusicPlayer* player = music->channel == 46   ? &music->stagePlayer
                          : music->channel == 13 ? &music->bossPlayer
                                                 : nullptr;
    if (player != nullptr) {
        player->SetVolume(music->volume);
        player->Play();
        player->SetIntParam(5);
    }
}

void StageBase::PlayScript() {
    const StageParams& p = Params();
    // Each scripted event fires on the single frame where sceneFrame equals its parameter.
    if (sceneFrame == p.startMessageFrame) {
        OpenWindowMessage(p.startMessage, 1, 336.0f, 400, 1);
    }
    if (sceneFrame == p.musicFrame) {
        StartMusic();
    }
    if (sceneFrame == p.titleFrame) {
        ShowLine(p.titleText, viewAnchorX, 320.0f, 1, 1.25f, p.titlePriority, p.titleLife);
    }
    OnScript();
    // Equality: a count that jumps past the goal does not end the phase (the clock still does).
    if (p.targetCheck && targetsDestroyed == targetsNeeded) {
        const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
        TaskInfo info{};
        if (player != nullptr) {
            GetTaskInfo(&info, player);
        }
        // The phase clears unless the player is destroyed on this same frame. With no player task
        // it clears.
        if (player == nullptr || info.state != kPlayerDestroyed) {
            gamePhase = kPhaseCleared;
        }
    }
}

void StageBase::ClearOut() {
    const StageParams& p = Params();
    StagePartners& parts = StagePartners::Get();
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        parts.ClearEnemyH(pool, 2);
    }
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0)) {
        // A stage-set mode of 0 or above wins. Otherwise EnemyL gets mode 1 when the targets were
        // met exactly, and 0 if not.
        const int32_t mode = p.clearOutEnemyLMode >= 0           ? p.clearOutEnemyLMode
                             : targetsDestroyed == targetsNeeded ? 1
                                                                 : 0;
        parts.ClearEnemyL(pool, mode);
    }
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t i = 0; i < n; ++i) {
        TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, i);
        if (object == nullptr) {
            continue;
        }
        TaskInfo info{};
        GetTaskInfo(&info, object);
        // Kinds from clearOutSpareFrom to clearOutSpareTo, both ends included, are left undamaged.
        if (info.kind >= p.clearOutSpareFrom && info.kind <= p.clearOutSpareTo) {
            continue;
        }
        parts.DamageEnemyM(object, -1, p.clearOutDamage);
    }
    if (TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
        parts.CancelAllShots(bullets);
    }
}

void StageBase::BossSequenceStep() {
    const StageParams& p = Params();
    // Once the counter is past 0, the screen dims one step per frame down to dimFloor.
    if (clearCounter > 0 && brightness > p.dimFloor) {
        --brightness;
    }
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    // Every boss event fires on the one frame where clearCounter equals its parameter. A missing
    // music task falls back to the message box.
    if (clearCounter == p.warningFrame) {
        CreateTask<Warning>(p.warningPriority, p.warningKind, 1056.0f, 300.0f);
    }
    if (clearCounter == p.musicFadeFrame) {
        if (music != nullptr) {
            music->Command(55, nullptr, 0.0f);
        } else {
            MusicMissing();
        }
    }
    if (clearCounter == p.bossMessageFrame) {
        // Without a message window the boss still comes; the message is left out.
        static bool said = false;
        if (FindTaskByGroup(TaskGroup::ControlMessage, 0) == nullptr) {
            LogOnce(said, "no message window for the boss message; left out");
        }
        OpenWindowMessage(p.bossMessage, -1, p.bossMessageY, p.bossMessageFrames, p.bossMessageSpeed);
    }
    if (clearCounter == p.bossMusicFrame) {
        if (music != nullptr) {
            music->channel = 13;
            music->bossPlayer.SetVolume(music->volume);
            music->bossPlayer.Play();
            music->bossPlayer.SetIntParam(5);
        } else {
            MusicMissing();
        }
    }
    // The stage hook runs before the request on the same counter value, so Stage9's priority
    // change lands on the request frame.
    OnBossStep(clearCounter);
    if (clearCounter == p.bossRequestFrame) {
        gamePhase = kPhaseBossRequested;
        // Resetting bossFrame here lets it count escorts from the request on; the board shows it
        // at frame 200.
        if (p.bossFrameReset) {
            bossFrame = 0;
        }
    }
}

bool StageBase::PhaseStep() {
    bool goesOn = true;
    // A stage's ClaimPhase can take any phase and decide whether the frame goes on.
    if (ClaimPhase(gamePhase, goesOn)) {
        return goesOn;
    }
    switch (gamePhase) {
    case kPhaseBossDown:
        BossDownStep();
        break;
    case kPhaseBoard:
        ResultBoardStep();
        break;
    case kPhaseFadeOut: {
        auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
        if (fade == nullptr) {
            // Nothing to wait for: the run ends without the fade.
            static bool said = false;
            LogOnce(said, "no fade task at the end of the stage; going on without the fade");
            gamePhase = kPhaseBlack;
            break;
        }
        TaskInfo info{};
        GetTaskInfo(&info, fade);
        // Starts the fade-out once the fade is clear, then waits until it reports black.
        if (info.state == FadeInOut::kClear) {
            fade->Restart(FadeInOut::kFadingOut, FadeInOut::kDefaultStep);
        } else if (info.state == FadeInOut::kBlack) {
            gamePhase = kPhaseBlack;
        }
        break;
    }
    case kPhaseBlack:
        // This runs however the stage ended, since both the board and the loss path reach the
        // black phase.
        if (Params().lossStripsEquipment) {
            if (TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0)) {
                StagePartners::Get().ResetEquipmentOnLoss(player);
            }
        }
        gamePhase = kPhaseCommit;
        break;
    case kPhaseCommit:
        Commit();
        return false;
    default:
        // Phase 1039 runs the loss countdown only when the stage has mission phases; otherwise,
        // like any unknown phase, it goes to OnPhase.
        if (gamePhase == kPhaseMissionFailed && Params().missionPhases[0] >= 0) {
            LossStep();
        } else {
            OnPhase(gamePhase);
        }
        break;
    }
    return true;
}

void StageBase::Commit() {
    TaskEx* select = FindTaskByGroup(TaskGroup::StageSelect, 0);
    // A replay or the title's attract run never changes a record.
    if (select != nullptr && replayPlayback != 1 && kind != kModeAttract) {
        StagePartners::Get().CommitStageResult(select);
    }
    DeleteTask(this);
}

int32_t StageBase::Lookup(const RankTable& table, float value) {
    for (int32_t i = 0; i < table.count - 1; ++i) {
        if (value < table.rows[i].bound) {
            return table.rows[i].points;
        }
    }
    return table.count > 0 ? table.rows[table.count - 1].points : 0;
}

int32_t StageBase::TimePoints(int32_t timeValue) const {
    const StageParams& p = Params();
    // The hard table is used only for difficulty 28, and only when the stage provides one.
    const RankTable& times = difficulty == 28 && p.timeTableHard != nullptr ? *p.timeTableHard : p.timeTable;
    return Lookup(times, static_cast<float>(timeValue));
}

const char* StageBase::GradeText(int32_t grade) {
    return kGradeText[GradeIndex(grade)];
}

int32_t StageBase::GradeBonus(int32_t grade) {
    return kGradeBonus[GradeIndex(grade)];
}

void StageBase::RankingSum(const Score* score, const ScoreInfo& info) {
    const StageParams& p = Params();
    if (p.targetTerm) {
        // Each target over the goal adds 50 and each one short takes 50 away: 12 of 10 adds 100.
        // The clamp applies to the whole running total, including the board terms added earlier.
        rankingPoints += (targetsDestroyed - targetsNeeded) * 50;
        if (rankingPoints < 0) {
            rankingPoints = 0;
        }
    }
    // Without a score task the score part adds nothing.
    if (score != nullptr) {
        const int32_t s = static_cast<int32_t>(score->score);
        // Below scoreBound, the score adds score / scoreDivisor + scoreOffset; at or above it, a
        // flat scoreCapPoints.
        rankingPoints += s < p.scoreBound ? s / p.scoreDivisor + p.scoreOffset : p.scoreCapPoints;
    }
    rankingPoints += 10 * info.overBreakCount + p.overBreakPoints;
    if (difficulty == 29) {
        rankingPoints += p.easyPoints;
    }
}

void StageBase::ResultBoardStep() {
    const StageParams& p = Params();
    // Dims one step per frame down to 96, then holds it there.
    if (brightness > kBoardFloor) {
        --brightness;
    } else {
        brightness = kBoardFloor;
    }
    const int32_t enemies = CountTasksOfGroup(TaskGroup::Enemy);
    auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0));
    ScoreInfo info{};
    if (score != nullptr) {
        score->GetScoreInfo(&info);
    }
    // The board's clock does not start until every Enemy task is gone. Each case below fires once,
    // on its exact counter value.
    if (enemies > 0) {
        return;
    }
    ++resultCounter;
    const float left = viewAnchorX - 320.0f;
    char text[64];
    switch (resultCounter) {
    case 50:
        playerHitState = 62;
        break;
    case 150:
        ShowLine("STAGE CLEAR", viewAnchorX, 140.0f, 1, 1.5f, 0.8f);
        break;
    case 200: {
        PlaySe(kSoundGet);
        ShowLine("DESTRUCTION BONUS", left, 220.0f, -1, 1.25f, 0.8f);
        // A boss stage counts the escorts destroyed (bossFrame) against all of them.
        const int32_t shown = p.escortCount > 0 ? bossFrame : info.destroyedCount;
        std::snprintf(text, sizeof text, "%5d", shown);
        ShowLine(text, left + 400.0f, 220.0f, -1, 1.25f, 0.8f);
        std::snprintf(text, sizeof text, p.destructionFormat, p.destructionMultiplier);
        ShowLine(text, left + 490.0f, 220.0f, -1, 1.25f, 0.8f);
        // The added score is the count shown times the multiplier; for example, 40 times 100 adds
        // 4000.
        AddToScore(score, static_cast<uint32_t>(shown * p.destructionMultiplier));
        float ratio = 0.0f; // the first row when nothing was destroyed or appeared
        if (info.destroyedCount != 0 && info.appearedCount != 0) {
            // On a boss stage the ratio is escorts destroyed over escortCount. The zero test still
            // uses the score counts, which keeps the first row whenever either of them is 0.
            ratio = p.escortCount > 0
                        ? static_cast<float>(bossFrame) / static_cast<float>(p.escortCount)
                        : static_cast<float>(info.destroyedCount) / static_cast<float>(info.appearedCount);
        }
        rankingPoints += Lookup(p.ratioTable, ratio);
        break;
    }
    case 210:
        PlaySe(kSoundGet);
        ShowLine("ITEM BONUS", left, 280.0f, -1, 1.25f, 0.8f);
        std::snprintf(text, sizeof text, "%5d", info.itemsCollected);
        ShowLine(text, left + 400.0f, 280.0f, -1, 1.25f, 0.8f);
        std::snprintf(text, sizeof text, p.itemFormat, p.itemMultiplier);
        ShowLine(text, left + 490.0f, 280.0f, -1, 1.25f, 0.8f);
        AddToScore(score, static_cast<uint32_t>(info.itemsCollected * p.itemMultiplier));
        // A stage with an empty item table gets no item ranking points.
        if (p.itemTable.count > 0) {
            // No item appeared: the best row, without dividing 0 by 0.
            rankingPoints += info.itemsAppeared == 0
                                 ? p.itemTable.rows[p.itemTable.count - 1].points
                                 : Lookup(p.itemTable, static_cast<float>(info.itemsCollected) /
                                                           static_cast<float>(info.itemsAppeared));
        }
        break;
    case 220: {
        const auto* clock = static_cast<TimeCount*>(FindTaskByGroup(TaskGroup::TimeCount, 0));
        // Without a clock task the time reads 0, which adds no score and scores that value in the
        // time table.
        const int32_t t = clock != nullptr ? clock->GetTimeValue() : 0;
        PlaySe(kSoundGet);
        ShowLine("TIME BONUS", left, 340.0f, -1, 1.25f, 0.8f);
        std::snprintf(text, sizeof text, "%5d", t);
        ShowLine(text, left + 400.0f, 340.0f, -1, 1.25f, 0.8f);
        std::snprintf(text, sizeof text, " x     %01d", p.timeMultiplier);
        ShowLine(text, left + 490.0f, 340.0f, -1, 1.25f, 0.8f);
        AddToScore(score, static_cast<uint32_t>(t * p.timeMultiplier));
        rankingPoints += TimePoints(t);
        break;
    }
    case 230: {
        // A stage chooses between an exact zero and anything under 1. The damage-table points
        // below are added either way.
        const bool noDamage =
            p.noDamageRule == NoDamageRule::ExactlyZero ? info.damageTaken == 0.0f : info.damageTaken < 1.0f;
        if (noDamage) {
            ShowLine("NO DAMAGE BONUS", left, 400.0f, -1, 1.25f, 0.8f);
            std::snprintf(text, sizeof text, p.noDamageFormat, p.noDamageBonus);
            ShowLine(text, left + 490.0f, 400.0f, -1, 1.25f, 0.8f);
            AddToScore(score, static_cast<uint32_t>(p.noDamageBonus));
            PlaySe(kSoundGet);
            rankingPoints += p.noDamagePoints;
        }
        rankingPoints += Lookup(p.damageTable, info.damageTaken);
        break;
    }
    case 240:
        // Runs after the ratio, item, time and damage terms were added in the cases above, so a
        // stage override sees and may clamp that running total.
        RankingSum(score, info);
        ShowLine("RANKING POINT", left, 450.0f, -1, 1.25f, 0.8f);
        std::snprintf(text, sizeof text, p.rankingFormat, rankingPoints);
        ShowLine(text, left + 490.0f, 450.0f, -1, 1.25f, 0.8f);
        PlaySe(kSoundGet);
        break;
    case 290: {
        // g is taken before the clamp, so a negative total still yields "  D". For example, 560
        // points gives g = 112, which passes 80, 90 and 105 and stops at 120, so the grade is "
        // A" with a bonus of 1000.
        const int32_t g = rankingPoints / 5;
        if (rankingPoints < 0) {
            rankingPoints = 0;
        }
        ShowLine("TOTAL RANK", left + 50.0f, 570.0f, -1, 2.0f, 0.951f);
        ShowLine(GradeText(g), left + 460.0f, 570.0f, -1, 3.0f, 0.951f);
        AddToScore(score, static_cast<uint32_t>(GradeBonus(g)));
        PlaySe(kSoundGet);
        break;
    }
    case 320:
        // A tie with the best counts as a record.
        if (score != nullptr && score->score == score->stageBest) {
            ShowLine("YOU GOT A NEW RECORD!", viewAnchorX, viewAnchorY + 114.0f, 1, 1.5f, 0.951f, 1400);
            PlaySe(kSoundOneUp);
        }
        break;
    default:
        // All other frames go to the stage-overridable late step; the base starts the fade at
        // frame 700.
        BoardLateStep(resultCounter);
        break;
    }
}

void StageBase::BoardLateStep(int32_t frame) {
    if (frame == 700) {
        gamePhase = kPhaseFadeOut;
    }
}

// ---------------------------------------------------------------- drawing

int32_t StageBase::SectorOf(float angle) {
    const float scaled = angle * 100000.0f;
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 32.0f * 19634.0f) {
        return 32;
    }
    const int32_t sector = static_cast<int32_t>(scaled) / 19634;
    return sector < 0 ? 0 : sector > 32 ? 32 : sector;
}

const StageBase::CullRow& StageBase::CullFor(int32_t sector) {
    // Out-of-range sectors are clamped to the table's ends.
    return kCull[sector < 0 ? 0 : sector > 32 ? 32 : sector];
}

void StageBase::Draw(platform::Sprite* sprite) {
    DrawBackground(sprite);
    DrawTiles(sprite);
}

// Nothing is drawn when there is no sprite or when pictureSlot is negative. The transform is set
// back to identity afterwards so the tile pass starts clean.
void StageBase::DrawBackground(platform::Sprite* sprite) {
    const StageParams& p = Params();
    if (sprite == nullptr || p.pictureSlot < 0) {
        return;
    }
    // Scaled 2.5 and turned ahead of the view, both about the middle of the play field.
    const platform::Vec2 pivot{viewAnchorX, viewAnchorY - centerOffsetY};
    const platform::Vec2 scale{2.5f, 2.5f};
    sprite->SetTransform(
        platform::MatrixTransformation2D(&pivot, 0.0f, &scale, &pivot, viewAngle + p.pictureAngle, nullptr));
    // Only the low 8 bits of brightness / divisor are kept. Brightness 192 with divisor 1 gives
    // 0xFFC0C0C0.
    const uint32_t grey = static_cast<uint32_t>(brightness / p.pictureGreyDivisor) & 0xFFu;
    const platform::RectI src{0, 0, 512, 512};
    const platform::Vec3 centre{256.0f, 256.0f, 0.0f};
    const platform::Vec3 at{viewAnchorX / 2.5f, 120.0f, 0.0f};
    sprite->Draw(textureSlots[p.pictureSlot], &src, &centre, &at,
                 0xFF000000u | grey << 16 | grey << 8 | grey);
    ++drawCount;
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// Draws the tile window rotated about the view anchor, wrapping rows and columns into the map.
// Each row is trimmed by the cull row for the current view sector.
void StageBase::DrawTiles(platform::Sprite* sprite) {
    const int32_t* cells = LayerCells(kLayerTiles);
    if (sprite == nullptr || cells == nullptr || mapCols <= 0 || mapRows <= 0) {
        return;
    }
    const StageParams& p = Params();
    const platform::Vec2 pivot{viewAnchorX, viewAnchorY};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, viewAngle, nullptr));
    const uint32_t grey = static_cast<uint32_t>(brightness / p.tileGreyDivisor) & 0xFFu;
    const uint32_t colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
    // The underlay uses the stage's alpha with the same grey as the tiles.
    const uint32_t underColour =
        (static_cast<uint32_t>(p.underlayAlpha) & 0xFFu) << 24 | (colour & 0xFFFFFFu);
    const CullRow& cull = CullFor(SectorOf(viewAngle));
    const int32_t halfRows = tileWindowRows / 2, halfCols = tileWindowCols / 2;
    // Places column 0 half a window left of the anchor, plus the sub-cell drift. With 40 columns
    // that is anchor − 640 + 16 + subCellX.
    const float x0 = viewAnchorX - 16.0f * tileWindowCols + 16.0f + subCellX;
    const float y0 = viewAnchorY - 16.0f * tileWindowRows + 16.0f + subCellY;
    for (int32_t r = cull.firstRow; r <= cull.lastRow && r < tileWindowRows; ++r) {
        const int32_t mapRow = WrapIndex(windowRow + r, mapRows);
        int32_t k = 0;
        if (cull.upper >= 0) {
            // On slanted sectors k trims columns from both ends, growing toward the top and bottom
            // rows. For example, with 22 half-columns, row 3 and an upper slope of 8, k = 22 − 3 −
            // 8 = 11.
            k = r < halfRows ? halfCols - r - cull.upper : r - tileWindowRows + halfCols - cull.lower;
            k = k < 0 ? 0 : k;
        }
        const RowDraw d{k + cull.colStart, tileWindowCols - k - cull.colEndCut, x0, y0 + 32.0f * r, colour,
                        underColour};
        DrawRow(sprite, cells + mapRow * capacity, d);
    }
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// The atlas is an 8 by 8 grid of 32-pixel tiles. Index 19 reads column 3, row 2, which is source
// rectangle (96,64)–(128,96). The stage's TileFor picks the tile and an optional underlay, which
// is drawn first beneath the tile.
void StageBase::DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d) {
    const platform::Vec3 centre{16.0f, 16.0f, 0.0f};
    const platform::Texture* atlas = textureSlots[kAtlasSlot];
    for (int32_t j = d.from; j < d.to; ++j) {
        int32_t underlay = -1;
        const int32_t t = TileFor(row[WrapIndex(windowCol + j, mapCols)], underlay);
        const platform::Vec3 at{d.x0 + 32.0f * j, d.y, 0.0f};
        // A value outside the atlas draws nothing.
        if (underlay >= 0 && underlay < 64) {
            const platform::RectI src{underlay % 8 * 32, underlay / 8 * 32, underlay % 8 * 32 + 32,
                                      underlay / 8 * 32 + 32};
            sprite->Draw(atlas, &src, &centre, &at, d.underColour);
            ++drawCount;
        }
        if (t >= 0 && t < 64) {
            const platform::RectI src{t % 8 * 32, t / 8 * 32, t % 8 * 32 + 32, t / 8 * 32 + 32};
            sprite->Draw(atlas, &src, &centre, &at, d.colour);
            ++drawCount;
        }
    }
}

void StageBase::DigestFields(StateSink& s) const {
    // The base task's fields go first, then this stage's scroll, map-size, window, brightness and
    // counter fields under their own names.
    TaskEx::DigestFields(s);
    s.Add("subCellY", subCellY);
    s.Add("subCellX", subCellX);
    s.Add("spawnTimer", spawnTimer);
    s.Add("scrollVelX", scrollVelX);
    s.Add("scrollVelY", scrollVelY);
    s.Add("mapCols", mapCols);
    s.Add("mapRows", mapRows);
    s.Add("objectMapCols", objectMapCols);
    s.Add("objectMapRows", objectMapRows);
    s.Add("capacity", capacity);
    s.Add("windowRow", windowRow);
    s.Add("windowCol", windowCol);
    s.Add("brightness", brightness);
    s.Add("resultCounter", resultCounter);
    s.Add("clearCounter", clearCounter);
}
