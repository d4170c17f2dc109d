// The map structures (700-896): the stage places a base entry on a map cell as the camera comes near;
// the base adds two companions that draw its sprite again, larger and lighter, pushed away from the
// camera so that the building seems to rise, and an EnemyM object linked to it. A base far off the
// field is removed and its cell freed for the stage to place it again; its companions follow it.
#include "enemies/structures/StructureKindsCommon.h"
#include "core/TaskArena.h"
#include "stages/StageBase.h"

namespace StructureKinds {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr int32_t kHidden = 7777; // the final stage's invisible anchor: no companions, never removed
// How far past each field edge a base's sprite may stray before StepBase removes it. The bottom
// edge allows 96 more, so with a field bottom of 480 a base goes only once its sprite passes y
// 1296.
constexpr float kFarOff = 720.0f;

// How a base is drawn: its heading, texture slot and source rectangle. SetUpBase copies it onto
// the base, and SetUpCompanion copies it from the base onto each companion.
struct Look {
    float angle;
    int32_t slot;
    Rect rect;
};

// One base kind with its look in each pool. Rows whose inL is {} give a zero angle, slot and
// rectangle in the EnemyL pool.
struct MapRow {
    int32_t kind;
    Look inL; // stages 7 and 10
    Look inZ; // the final stage
};

// The first ten bases; 750-795 repeat them turned a quarter.
constexpr MapRow kMapRows[] = {
    {.kind = 700,
     .inL = {.angle = 0, .slot = 11, .rect = {0, 128, 128, 384}},
     .inZ = {.angle = 0, .slot = 11, .rect = {0, 128, 128, 384}}},
    {.kind = 705,
     .inL = {.angle = 0, .slot = 11, .rect = {128, 128, 256, 384}},
     .inZ = {.angle = 0, .slot = 11, .rect = {128, 128, 256, 384}}},
    {.kind = 710,
     .inL = {.angle = 0, .slot = 11, .rect = {256, 0, 384, 256}},
     .inZ = {.angle = 0, .slot = 11, .rect = {256, 0, 384, 256}}},
    {.kind = 715,
     .inL = {.angle = 0, .slot = 11, .rect = {384, 0, 512, 256}},
     .inZ = {.angle = 0, .slot = 11, .rect = {384, 0, 512, 256}}},
    {.kind = 720,
     .inL = {.angle = 0, .slot = 11, .rect = {256, 256, 384, 512}},
     .inZ = {.angle = 0, .slot = 11, .rect = {256, 256, 384, 512}}},
    {.kind = 725,
     .inL = {.angle = 0, .slot = 11, .rect = {384, 256, 512, 512}},
     .inZ = {.angle = 0, .slot = 11, .rect = {384, 256, 512, 512}}},
    {.kind = 730,
     .inL = {.angle = 0, .slot = 11, .rect = {0, 0, 128, 256}},
     .inZ = {.angle = 0, .slot = 11, .rect = {0, 0, 128, 256}}},
    {.kind = 735,
     .inL = {.angle = 0, .slot = 11, .rect = {128, 0, 256, 256}},
     .inZ = {.angle = 0, .slot = 11, .rect = {128, 0, 256, 256}}},
    {.kind = 740,
     .inL = {.angle = 0, .slot = 11, .rect = {0, 256, 128, 512}},
     .inZ = {.angle = 0, .slot = 11, .rect = {0, 256, 128, 512}}},
    {.kind = 745,
     .inL = {.angle = 0, .slot = 11, .rect = {128, 256, 256, 512}},
     .inZ = {.angle = 0, .slot = 11, .rect = {128, 256, 256, 512}}},
    {.kind = 800,
     .inL = {.angle = 0, .slot = 15, .rect = {0, 0, 128, 256}},
     .inZ = {.angle = 0, .slot = 15, .rect = {128, 0, 256, 256}}},
    {.kind = 805,
     .inL = {.angle = 0, .slot = 15, .rect = {128, 0, 256, 256}},
     .inZ = {.angle = 0, .slot = 15, .rect = {0, 0, 128, 256}}},
    {.kind = 810,
     .inL = {.angle = 0, .slot = 15, .rect = {0, 256, 128, 512}},
     .inZ = {.angle = 0, .slot = 15, .rect = {128, 256, 256, 512}}},
    {.kind = 815,
     .inL = {.angle = 0, .slot = 15, .rect = {128, 256, 256, 512}},
     .inZ = {.angle = 0, .slot = 15, .rect = {0, 256, 128, 512}}},
    {.kind = 850,
     .inL = {.angle = 0, .slot = 15, .rect = {256, 0, 384, 256}},
     .inZ = {.angle = kPi, .slot = 11, .rect = {0, 0, 256, 128}}},
    {.kind = 855,
     .inL = {.angle = 0, .slot = 15, .rect = {384, 0, 512, 256}},
     .inZ = {.angle = 0, .slot = 11, .rect = {0, 0, 256, 128}}},
    {.kind = 860,
     .inL = {.angle = 0, .slot = 15, .rect = {256, 256, 384, 512}},
     .inZ = {.angle = kHalfPi, .slot = 11, .rect = {0, 0, 256, 128}}},
    {.kind = 865,
     .inL = {.angle = 0, .slot = 15, .rect = {384, 256, 512, 512}},
     .inZ = {.angle = -kHalfPi, .slot = 11, .rect = {0, 0, 256, 128}}},
    {.kind = 870, .inL = {}, .inZ = {.angle = kHalfPi, .slot = 15, .rect = {256, 0, 512, 128}}},
    {.kind = 875, .inL = {}, .inZ = {.angle = kHalfPi, .slot = 15, .rect = {256, 128, 512, 256}}},
    {.kind = 880, .inL = {}, .inZ = {.angle = -kHalfPi, .slot = 11, .rect = {0, 128, 128, 256}}},
    {.kind = 885, .inL = {}, .inZ = {.angle = kHalfPi, .slot = 11, .rect = {0, 128, 128, 256}}},
    {.kind = 890, .inL = {}, .inZ = {.angle = kPi, .slot = 11, .rect = {0, 128, 128, 256}}},
    {.kind = 895, .inL = {}, .inZ = {.angle = 0, .slot = 11, .rect = {0, 128, 128, 256}}},
};

// Kinds 750-795 read the row 50 lower, keeping its slot and rectangle but taking a quarter turn
// whatever that row's angle is. For example, 765 reads row 715 and gets kHalfPi. A kind with no
// row gets a zero angle, slot and rectangle.
template <class Pool> Look LookOf(int32_t base) {
    const bool turned = base >= 750 && base <= 795;
    const int32_t k = turned ? base - 50 : base;
    for (const MapRow& r : kMapRows) {
        if (r.kind == k) {
            Look look = kFinal<Pool> ? r.inZ : r.inL;
            if (turned) {
                look.angle = kHalfPi;
            }
            return look;
        }
    }
    return Look{};
}

// The values bases and companions share, before each sets its own state and look: immune, out of
// every hit test, fully opaque.
template <class Pool> void Fixed(Pool& pool, int32_t i) {
    auto& e = pool.e;
    StandStill(pool, i);
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.lockCount[i] = 0;
    e.hitLayer[i] = -1;
    e.hp[i] = e.maxHp[i] = EnemyL::kImmuneHp;
    e.subState[i] = 62;
    e.alpha[i] = 255;
}

template <class Pool> void SetUpBase(Pool& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    Fixed(pool, i);
    e.scoreValue[i] = 0;
    // A base in the EnemyL pool starts in state 63, the state a fallen structure is put into. In
    // the final stage's pool it stands in state 45.
    e.state[i] = kFinal<Pool> ? 45 : 63;
    const Look look = LookOf<Pool>(k);
    e.angle[i] = look.angle;
    e.textureSlot[i] = look.slot;
    SetRect(pool, i, look.rect);
    // A hidden anchor shows nothing (alpha 0, shadowMode -1) and gets no companions. Its object's
    // size argument carries the base's owner index, and its mode is 7777.
    if (kFinal<Pool> && param == kHidden) {
        e.shadowMode[i] = -1;
        e.alpha[i] = 0;
        AddObject(0.77f, k + 2, e.worldX[i], e.worldY[i], e.angle[i], i, static_cast<float>(e.ownerId[i]),
                  kHidden);
        return;
    }
    e.shadowMode[i] = kFinal<Pool> ? 0 : 98;
    SetColour(pool, i, 160);
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    // Two companions of kind k+1: heights 32 and 16 go in the angle argument, and params 1 and 2
    // become their draw layer and tint.
    AddChild(pool, k + 1, x, y, 32.0f, i, 1);
    AddChild(pool, k + 1, e.worldX[i], e.worldY[i], 16.0f, i, 2);
    // On stage 10 the object gets priority 0.65 and size 0. Elsewhere it gets priority 0.77 and
    // the base's owner index as its size.
    const bool stageTen = stageId == 10;
    AddObject(stageTen ? 0.65f : 0.77f, k + 2, e.worldX[i], e.worldY[i], e.angle[i], i,
              stageTen ? 0.0f : static_cast<float>(e.ownerId[i]), 0);
    e.alpha[i] = 255;
}

// The height arrives in the angle field and becomes the height divisor in cycle. With a base 320
// pixels from the camera, the height-32 companion stands 10 pixels beyond it, drawn 1.03125 times
// as large. The height-16 companion stands 20 pixels beyond, at 1.0625.
template <class Pool> void SetUpCompanion(Pool& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    const float height = e.angle[i];
    const int32_t base = OwnerOf(pool, i);
    Fixed(pool, i);
    // With an owner index outside the pool, the companion keeps whatever look its slot had.
    if (base >= 0) {
        e.angle[i] = e.angle[base];
        e.textureSlot[i] = e.textureSlot[base];
        e.srcLeft[i] = e.srcLeft[base];
        e.srcTop[i] = e.srcTop[base];
        e.srcRight[i] = e.srcRight[base];
        e.srcBottom[i] = e.srcBottom[base];
    }
    e.scaleX[i] = e.scaleY[i] = height >= 30.0f ? 1.03125f : 1.0625f;
    e.state[i] = 45;
    e.shadowMode[i] = -1;
    e.cycle[i] = static_cast<int32_t>(height);
    e.drawLayer[i] = param;
    if (param == 1) {
        SetColour(pool, i, 192);
    } else if (param == 2) {
        SetColour(pool, i, 224);
    }
}

template <class Pool> void StepBase(Pool& pool, int32_t i) {
    auto& e = pool.e;
    // Only stage 7 bases are removed in the EnemyL pool. In the final stage's pool only visible
    // stage 13 bases are removed, so an anchor with alpha 0 stays.
    const bool removable = kFinal<Pool> ? stageId == 13 && e.alpha[i] != 0 : stageId == 7;
    if (!removable) {
        return;
    }
    const float x = e.spriteX[i];
    const float y = e.spriteY[i];
    if (x < fieldLeft - kFarOff || x > fieldRight + kFarOff || y < fieldTop - kFarOff ||
        y > fieldBottom + kFarOff + 96.0f) {
        Remove(pool, i);
        if (StageBase* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0))) {
            // Remove frees the entry only at the next update, so its world position is still
            // readable for the stage's cell.
            stage->BreakTile(e.worldX[i], e.worldY[i]); // the stage may place it again
        }
    }
}

// Follows its base first, then goes once the base's slot reads free. It therefore outlives its
// base by one frame. An owner index outside the pool counts as gone at once.
template <class Pool> void StepCompanion(Pool& pool, int32_t i) {
    const int32_t base = OwnerOf(pool, i);
    FollowHeight(pool, i, base, 192.0f);
    if (base < 0 || pool.e.kind[base] == kFreeEntryKind) {
        Remove(pool, i); // a frame after its base
    }
}

} // namespace

// Kinds divisible by 5 are bases; any other kind is set up as a companion (base kind + 1, while
// base + 2 names the EnemyM object). Both functions always answer true, so only 700-896 may be
// routed here.
template <class Pool> bool SetUpMap(Pool& pool, int32_t i, int32_t param) {
    if (pool.e.kind[i] % 5 == 0) {
        SetUpBase(pool, i, param);
    } else {
        SetUpCompanion(pool, i, param);
    }
    return true;
}

template <class Pool> bool StepMap(Pool& pool, int32_t i) {
    if (pool.e.kind[i] % 5 == 0) {
        StepBase(pool, i);
    } else {
        StepCompanion(pool, i);
    }
    return true;
}

// Both pools are instantiated here so the templates can stay in this file.
template bool SetUpMap<EnemyL>(EnemyL&, int32_t, int32_t);
template bool SetUpMap<EnemyZ>(EnemyZ&, int32_t, int32_t);
template bool StepMap<EnemyL>(EnemyL&, int32_t);
template bool StepMap<EnemyZ>(EnemyZ&, int32_t);

} // namespace StructureKinds
