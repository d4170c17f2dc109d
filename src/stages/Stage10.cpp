/*
 * Builds stage 10 from a single map that serves as both ground and object layer. PlaceObject turns
 * cells into EnemyL entries using stage 7's code table. Placement is wider at scene frame 0 and on
 * a window reset (4) than on each window step (2). Frame 0 also opens the start message and
 * scatters four clouds. Hazard cells are given no tile, but DrawRow still counts them before the
 * base draw.
 */
#include "Stage10.h"

#include "Stage7.h"
#include "StagePartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"

Stage10::Stage10(int32_t mode) {
    Construct(mode);
}

bool Stage10::PlaceObject(int32_t row, int32_t col, int32_t value) {
    // The codes 36..63 of stage 7's table; 23 and 30 mean nothing here.
    const int32_t k = Stage7::ObjectKind(value, false);
    // A negative kind marks a code with no object, and the cell is reported as not placed.
    if (k < 0) {
        return false;
    }
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool == nullptr) {
        return false;
    }
    StagePartners::Get().AddEnemyL(pool, k, static_cast<float>(col * 32), static_cast<float>(row * 32), 0.0f,
                                   objectSerial++, 0, 9999);
    return true;
}

void Stage10::OnScript() {
    if (sceneFrame == 0) {
        PlaceObjectsNearCamera(4);
        OpenWindowMessage(Params().startMessage, 1, 336.0f, 400, 1);
        StartCloudsWithPool();
    }
}

void Stage10::StartCloudsWithPool() {
    auto* clouds = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    if (clouds == nullptr) {
        return; // nothing drawn either
    }
    for (int i = 0; i < 4; ++i) {
        const int32_t ry = GameRand();
        // Clouds land in a 600 by 600 box measured from the view anchor, shifted by the vertical
        // centre offset.
        const float y = cameraY - viewAnchorY - centerOffsetY + static_cast<float>(ry % 600);
        const int32_t rx = GameRand();
        const float x = cameraX - viewAnchorX + static_cast<float>(rx % 600);
        // Cloud types run from 0 to 10.
        const int32_t type = GameRand() % 11;
        clouds->AddEntry(type, x, y, 0.0f, 0.0f, 0);
    }
}

int32_t Stage10::TileFor(int32_t value, int32_t& underlay) const {
    underlay = -1;
    // Returning -1 for both hazard codes leaves their cells undrawn.
    return value == kHazard || value == kHazardEdge ? -1 : value;
}

void Stage10::DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d) {
    // Every visited cell counts, drawn or not.
    for (int32_t j = d.from; j < d.to; ++j) {
        const int32_t v = row[WrapIndex(windowCol + j, mapCols)];
        // Only hazard cells are counted here, because TileFor gave them -1.
        if (v == kHazard || v == kHazardEdge) {
            ++drawCount;
        }
    }
    StageBase::DrawRow(sprite, row, d);
}
