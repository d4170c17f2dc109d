/*
 * Helpers for enemies tied to an entry in a pool task. ReadLinkedEntry reads the linked entry from
 * the pool task of the current stage, and InView tells whether that entry counts as on screen.
 * PlaceWithParallax sets the enemy's world position from the entry, and PlaceBoxes fills hit-box
 * positions from a layout. Runs place the boxes first, then bends add offsets to what was placed.
 */
#include "enemies/m/EnemyMGround.h"

#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/z/EnemyZ.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace EnemyMGround {

namespace {

// With no pool task the result is a default Linked with pool false. inRange records whether linkId
// lies in 0 to kEntries-1.
template <class Pool> Linked Read(int32_t group, int32_t linkId) {
    Linked out;
    const auto* pool = static_cast<const Pool*>(FindTaskByGroup(group, 0));
    if (pool == nullptr) {
        return out;
    }
    out.pool = true;
    out.inRange = linkId >= 0 && linkId < Pool::kEntries;
    pool->GetEntryInfo(&out.info, EntryIndex(linkId));
    return out;
}

// For example, c 8, v 4, w 0.5, sign -1 and dy 10 give 8 - 4 + 5 = 9.
float Value(const Coord& c, float sign, float dy) {
    return c.c + c.v * sign + c.w * dy;
}

bool Applies(const Bend& b, int32_t kindParam) {
    switch (b.when) {
    case When::ParamIs:
        return kindParam == b.param;
    case When::ParamIsNot:
        return kindParam != b.param;
    default:
        return true;
    }
}

} // namespace

Linked ReadLinkedEntry(int32_t linkId) {
    if (stageId == 13) {
        return Read<EnemyZ>(TaskGroup::EnemyZ, linkId);
    }
    return Read<EnemyL>(TaskGroup::EnemyL, linkId);
}

bool InView(const EntryInfo& info, float margin) {
    return playerRespawning == 1 || EntryCore::InField(info.screenX, info.screenY, margin);
}

// counter is the divisor and must be nonzero. An entry 100 to the right of the camera with counter
// 4 puts the enemy 25 further right.
void PlaceWithParallax(EnemyM& m, const EntryInfo& info) {
    const float divisor = static_cast<float>(m.counter);
    m.worldX = info.worldX + (info.worldX - cameraX) / divisor;
    m.worldY = info.worldY + (info.worldY - cameraY) / divisor;
}

void PlaceBoxes(const Layout& layout, float ex, float ey, float dx, float dy, float sign, int32_t kindParam,
                float* xs, float* ys) {
    const int32_t boxes = layout.count < EnemyM::kMaxBoxes ? layout.count : EnemyM::kMaxBoxes;
    for (const Run& r : layout.runs) {
        // Shifted runs add dx and dy, Ground runs add neither, and other runs add dy only. A later
        // run overwrites an earlier one on the same index.
        const float ox = r.anchor == Anchor::Shifted ? ex + dx : ex;
        const float oy = r.anchor == Anchor::Ground ? ey : ey + dy;
        for (int32_t k = 0; k < r.count; ++k) {
            const int32_t i = r.first + k;
            if (i >= boxes) {
                break;
            }
            xs[i] = ox + Value(r.x, sign, dy) + r.stepX * static_cast<float>(k);
            ys[i] = oy + Value(r.y, sign, dy) + r.stepY * static_cast<float>(k);
        }
    }
    for (const Bend& b : layout.bends) {
        if (b.box < 0 || b.box >= boxes || !Applies(b, kindParam)) {
            continue;
        }
        xs[b.box] += Value(b.x, sign, dy);
        ys[b.box] += Value(b.y, sign, dy);
    }
}

} // namespace EnemyMGround
