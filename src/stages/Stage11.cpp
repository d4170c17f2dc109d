/*
 * Stage 11 keeps two windows: the drawn window over a generated field, and an object window that
 * AfterScroll moves at a quarter of the scroll speed. Whenever the object window crosses one of
 * its cells, objects are placed around it. Construction reads the object layer, fills the field,
 * scatters far objects, starts the music, then passes the object layer to PlaceMapObject.
 * PlaceObject reads the eight wrapped neighbours to pick a flag, raises the cell by 100 and hands
 * the code to the EnemyX pool.
 */
#include "Stage11.h"

#include "StagePartners.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"

Stage11::Stage11(int32_t mode) {
    Construct(mode);
    // The drawn window starts half a cell in, the object window half of its own step.
    subCellY = subCellX = 16.0f;
    objectSubCellY = objectSubCellX = 4.0f;
    // The object window starts at the drawn window's cell, which Construct has already set.
    objectWindowRow = windowRow;
    objectWindowCol = windowCol;
}

void Stage11::FillLayers() {
    if (LoadMap(Params().objectMapPath, kLayerObjects) == 0) {
        // The failure is recorded, but the random fill and the size override still run.
        runState = kRunFatal;
    }
    FillRandomLayer(kLayerTiles, kSide, kSide, 64);
    // Every wrap of either layer uses the full size, whatever the file said.
    mapCols = mapRows = kSide;
}

void Stage11::ConstructTail() {
    ScatterFarObjects(kFarObjects);
    StartMusic();
    PlaceMapObjects(kLayerObjects);
}

void Stage11::OnScript() {
    if (sceneFrame == 0) {
        PlaceObjectsNearCamera(4);
        OpenWindowMessage(Params().startMessage, 1, 336.0f, 400, 1);
    }
    LoggedReinforcement(true);
}

void Stage11::AfterScroll() {
    // With scrollVelY at 4, the offset gains 1 per frame and crosses the 8-unit cell every 8
    // frames.
    objectSubCellY += scrollVelY * 0.25f;
    objectSubCellX += scrollVelX * 0.25f;
    if (objectSubCellY > kObjectCell) {
        --objectWindowRow;
        objectSubCellY -= kObjectCell;
        // Stepping up past the top wraps to the bottom, one window height above the last row.
        if (objectWindowRow <= -tileWindowRows) {
            objectWindowRow = mapRows - tileWindowRows;
        }
        PlaceObjectsNearCamera(2);
    } else if (objectSubCellY < 0.0f) {
        ++objectWindowRow;
        objectSubCellY += kObjectCell;
        // Stepping down past the bottom wraps back near the top, one row below a window height.
        if (objectWindowRow > mapRows + tileWindowRows) {
            objectWindowRow = tileWindowRows + 1;
        }
        PlaceObjectsNearCamera(2);
    }
    if (objectSubCellX > kObjectCell) {
        --objectWindowCol;
        objectSubCellX -= kObjectCell;
        if (objectWindowCol <= -tileWindowCols) {
            objectWindowCol = mapCols - tileWindowCols;
        }
        PlaceObjectsNearCamera(2);
    } else if (objectSubCellX < 0.0f) {
        ++objectWindowCol;
        objectSubCellX += kObjectCell;
        // The column wrap needs an exact match, unlike the row wrap above.
        if (objectWindowCol == mapCols + tileWindowCols) {
            objectWindowCol = tileWindowCols;
        }
        PlaceObjectsNearCamera(2);
    }
    // The view cell is the centre of the object window, and placement and reinforcement searches
    // work from it.
    viewCellX = objectWindowCol + tileWindowCols / 2;
    viewCellY = objectWindowRow + tileWindowRows / 2;
}

void Stage11::OnWindowReset() {
    objectWindowRow = windowRow;
    objectWindowCol = windowCol;
    // Offsets go to 0 here, not to the 4 used at construction.
    objectSubCellY = objectSubCellX = 0.0f;
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
        // Existing ground objects are cleared before placing, so objects are not duplicated after
        // the jump.
        StagePartners::Get().ClearEnemyX(pool);
    }
    PlaceObjectsNearCamera(4);
}

int32_t Stage11::NeighbourFlag(int32_t code, const int32_t neighbours[8]) {
    // Codes outside 1..44 give 1 without looking at the neighbours.
    if (code < 1 || code > 44) {
        return 1;
    }
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t n = neighbours[i];
        // Codes up to 15 need each neighbour to be 1, 101, or any code of 16 or more that is not
        // destroyed. Codes 16..44 need each neighbour to be the wall code, placed or not.
        const bool pass = code <= 15 ? n == 1 || n == 101 || (n >= 16 && n != kDestroyed)
                                     : n == kWallCode || n == kWallCode + 100;
        if (!pass) {
            return 1;
        }
    }
    return -1;
}

bool Stage11::PlaceObject(int32_t row, int32_t col, int32_t value) {
    if (value < 1 || value > 44) {
        return false;
    }
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0);
    if (pool == nullptr) {
        return false; // nothing placed, the cell stays free
    }
    // Upper-left, upper, upper-right, left, right, lower-left, lower, lower-right.
    static constexpr int32_t kDr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    static constexpr int32_t kDc[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    int32_t neighbours[8];
    for (int32_t i = 0; i < 8; ++i) {
        // Neighbours of edge cells wrap around, so a cell in column 0 reads the last column.
        const int32_t r = WrapIndex(row + kDr[i], mapRows), c = WrapIndex(col + kDc[i], mapCols);
        // The object layer is stored with a stride of the grid's capacity, not the map width.
        neighbours[i] = objectMap[r * kCapacity + c];
    }
    const int32_t flag = NeighbourFlag(value, neighbours);
    // The cell is raised before the entry is made: the pool may give it back at once.
    objectMap[row * kCapacity + col] = value + 100;
    StagePartners::Get().AddEnemyX(pool, value, static_cast<float>(col * 32), static_cast<float>(row * 32),
                                   0.0f, objectSerial++, flag, 0);
    return false; // raised here already
}

void Stage11::PlaceMapObject(int32_t row, int32_t col, int32_t value) {
    if (value != kEmplacement) {
        return;
    }
    // The cell keeps its 63: the emplacement is placed once, at the start.
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        StagePartners::Get().AddEnemyH(pool, kEmplacementKind, static_cast<float>(col * 32),
                                       static_cast<float>(row * 32), 0.0f, objectSerial++, 0);
    }
}

void Stage11::RankingSum(const Score* score, const ScoreInfo& info) {
    // Destroying 12 targets of 10 adds 100. A shortfall can drop the total to 0 but never below.
    rankingPoints += (targetsDestroyed - targetsNeeded) * 50;
    if (rankingPoints < 0) {
        rankingPoints = 0;
    }
    if (score != nullptr) {
        const int32_t s = static_cast<int32_t>(score->score);
        // A score of 200000 adds 50 and a score of 20000 takes away 40. From 400000 up, the bonus
        // is a flat 150.
        rankingPoints += s < 400000 ? s / 2000 - 50 : 150;
    }
    // Three over-break counts add (15 + 20) × 2 = 70.
    rankingPoints += (info.overBreakCount * 5 + 20) * 2;
    if (difficulty == 29) {
        rankingPoints += 70;
    }
}

void Stage11::DigestFields(StateSink& s) const {
    StageGrid<200, true>::DigestFields(s);
    s.Add("objectSubCellY", objectSubCellY);
    s.Add("objectSubCellX", objectSubCellX);
    s.Add("objectWindowRow", objectWindowRow);
    s.Add("objectWindowCol", objectWindowCol);
}
