// One frame of the final stage's pool: last frame's removed entries become free, then each entry runs
// its kind's step and the common step (lock blink, wrap, projection through the view point, sub-boxes);
// and the draw, shared with the other pool of its record.
#include "enemies/pool/EnemyEntryDraw.h"
#include "enemies/z/EnemyZ.h"
#include "enemies/structures/FloorKinds.h"
#include "enemies/structures/StructureKinds.h"
#include "core/Random.h"
#include "core/globals.h"

void EnemyZ::Update() {
    if (EntryCore::Paused()) {
        return;
    }
    EntryCore::Sweep(kPolicy, e, counter);
    EntryCore::ForEachUsed(counter, e, [&](int32_t i) {
        if (e.state[i] == 3) {
            e.state[i] = 2;
        }
        StructureKinds::Step(*this, i);
        FloorKinds::Step(*this, i); // elevators and their shield
        CommonStep(i);
    });
}

void EnemyZ::CommonStep(int32_t i) {
    if (e.lockCount[i] == -1 && e.state[i] != 63) {
        e.lockBlink[i] = GameRand() % 2; // drawn whether or not a marker is ever shown
    }
    EntryCore::WrapToCamera(e.worldX[i], e.worldY[i], kPolicy.inclusiveWrap);
    // The view point is kept: the ship's steering aims at it on the way onto the floor elevator.
    const EntryCore::Projected p =
        EntryCore::ProjectThroughViewPoint(e.worldX[i], e.worldY[i], e.anchorDX[i], e.anchorDY[i]);
    e.boxX[i] = e.spriteX[i] = p.x;
    e.boxY[i] = e.spriteY[i] = p.y;
    if (e.subBoxCount[i] < 2) {
        e.subScreenX[i][0] = e.boxX[i];
        e.subScreenY[i][0] = e.boxY[i];
        e.subWorldX[i][0] = e.worldX[i];
        e.subWorldY[i][0] = e.worldY[i];
        return;
    }
    for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
        EntryCore::WrapToCamera(e.subWorldX[i][j], e.subWorldY[i][j], false);
        float viewX = 0.0f;
        float viewY = 0.0f;
        const EntryCore::Projected q =
            EntryCore::ProjectThroughViewPoint(e.subWorldX[i][j], e.subWorldY[i][j], viewX, viewY);
        e.subScreenX[i][j] = q.x;
        e.subScreenY[i][j] = q.y;
    }
}

void EnemyZ::Draw(platform::Sprite* sprite) {
    EnemyEntryDraw::DrawPool(sprite, kPolicy, counter, e, [](float m) { return m + 192.0f; });
}
