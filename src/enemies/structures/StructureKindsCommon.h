#pragma once
// What the structure families share: the pool they run in, their removal and child entries, the
// EnemyM object each structure hangs on, the owner lookup and the height rule. Only the structure
// kind files include this.
#include <cstdint>
#include <type_traits>

#include "enemies/l/EnemyL.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/z/EnemyZ.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/globals.h"

namespace StructureKinds {

// True in the final stage's pool, whose rules differ in a few places.
template <class Pool> constexpr bool kFinal = std::is_same_v<Pool, EnemyZ>;

struct Rect {
    float left, top, right, bottom;
};

template <class Pool> void SetRect(Pool& pool, int32_t i, const Rect& r) {
    pool.e.srcLeft[i] = r.left;
    pool.e.srcTop[i] = r.top;
    pool.e.srcRight[i] = r.right;
    pool.e.srcBottom[i] = r.bottom;
}

template <class Pool> void SetColour(Pool& pool, int32_t i, int32_t c) {
    pool.e.colorR[i] = pool.e.colorG[i] = pool.e.colorB[i] = c;
}

// The pool's own removal: marked dead in EnemyL, removed in EnemyZ; both are freed at the next update.
template <class Pool> void Remove(Pool& pool, int32_t i) {
    if constexpr (kFinal<Pool>) {
        pool.RemoveEntry(EntryIndex(i));
    } else {
        pool.MarkEntryDead(EntryIndex(i));
    }
}

// The entry the owner field names, or -1 when the index lies outside the pool: such an owner reads as
// a free entry, and nothing is read from it.
template <class Pool> int32_t OwnerOf(const Pool& pool, int32_t i) {
    const int32_t o = pool.e.ownerId[i];
    return o >= 0 && o < Pool::kEntries ? o : -1;
}

// A child entry through the pool's own add, with the current serial; the serial advances after the
// call returns, so a grandchild that the child adds shares the child's serial.
template <class Pool>
int32_t AddChild(Pool& pool, int32_t kind, float x, float y, float angle, int32_t owner, int32_t param) {
    const int32_t j = pool.AddEntry(kind, x, y, angle, objectSerial, owner, param);
    objectSerial += 1;
    return j;
}

// The structure's EnemyM object; the serial is taken only when the object was made.
inline void AddObject(float priority, int32_t kind, float x, float y, float angle, int32_t link, float size,
                      int32_t mode) {
    if (EnemyPartners::Get().AddEnemyM(priority, kind, x, y, angle, objectSerial, link, size, mode)) {
        objectSerial += 1;
    }
}

// The height rule: while the entry is inside the field widened by `margin`, it stands away from its
// owner by the owner's offset from the camera over the height divisor. A divisor of 0 leaves it in
// place; outside the window it keeps its last position.
template <class Pool> void FollowHeight(Pool& pool, int32_t i, int32_t o, float margin) {
    auto& e = pool.e;
    if (o < 0 || e.cycle[i] == 0 || !EntryCore::InField(e.spriteX[i], e.spriteY[i], margin)) {
        return;
    }
    const float d = static_cast<float>(e.cycle[i]);
    e.worldX[i] = e.worldX[o] + (e.worldX[o] - cameraX) / d;
    e.worldY[i] = e.worldY[o] + (e.worldY[o] - cameraY) / d;
}

// The values every structure entry starts from, whatever its family.
template <class Pool> void StandStill(Pool& pool, int32_t i) {
    auto& e = pool.e;
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    e.velX[i] = e.boxX[i]; // the screen place the slot holds now
    e.velY[i] = e.boxY[i];
    e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.killReport[i] = -1;
    e.lifeTimer[i] = 0;
}

// The families, one pair each.
template <class Pool> bool SetUpLayered(Pool& pool, int32_t i);
template <class Pool> bool StepLayered(Pool& pool, int32_t i);
template <class Pool> bool SetUpLong(Pool& pool, int32_t i, int32_t param);
template <class Pool> bool StepLong(Pool& pool, int32_t i);
template <class Pool> bool SetUpMap(Pool& pool, int32_t i, int32_t param);
template <class Pool> bool StepMap(Pool& pool, int32_t i);

} // namespace StructureKinds
