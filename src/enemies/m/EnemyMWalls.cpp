// Wall segments made from the stage maps: each stands on a base entry of the pool, draws the wall's
// upper part with parallax and carries a line of boxes along the drawn wall that pushes the ship
// back. It cannot be damaged and goes when its base entry goes. The tower (899) is a small square
// the stage-7 boss crushes when it lands on it.
#include <cstdint>

#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMGround.h"
#include "enemies/m/EnemyMPartners.h"
#include "enemies/pool/EntryPoolCore.h"
#include "core/TaskArena.h"
#include "core/globals.h"

using EnemyMGround::Anchor;
using EnemyMGround::Bend;
using EnemyMGround::Coord;
using EnemyMGround::Layout;
using EnemyMGround::Run;
using EnemyMGround::When;

namespace {

// Builds wall segments and the tower from three kind-keyed tables: kLayouts gives the boxes per
// stage, kLooks gives the texture cell and slot, and kSteps gives the segment's offset from its
// base entry. SetUpWall copies the look and box count for the current stage. Each frame,
// BehaveWall looks up the step and calls TrackWallSegment, which reads the base entry and deletes
// the segment once that entry is free or removed. For an entry in view, it places the sprite, lays
// out the boxes and hit-tests the ship. DescribeWall computes the same art and boxes for any stage
// without an object.
constexpr int32_t kTower = 899;
constexpr int32_t kHiddenAnchor = 7777; // the final stage's invisible segment
constexpr int32_t kWreck = 63;
// maxHp takes this value when the tower is crushed; it differs from kImmune and kOverBoss, so
// neither BehaveTower branch matches it.
constexpr float kCrushed = 99997.0f;
// The InView margin for every segment and for the tower.
constexpr float kWallMargin = 256.0f;

// A plain offset that ignores both the pair sign and the step.
constexpr Coord C(float c) {
    return Coord{.c = c};
}
// k times the pair's sign (-32 for the first kind of a pair, +32 for the second), plus c.
constexpr Coord V(float k, float c = 0.0f) {
    // For 712, which takes sign -32, V(-0.5f) gives 16; for 717 it gives -16. V(0.5f, 16) gives 0
    // or 32.
    return Coord{.c = c, .v = k};
}
// k times the segment's own dy.
constexpr Coord W(float k) {
    // 792 has dy -32 outside stage 10, so W(-2.5f) gives 80 there; in stage 10 its dy is 0, so the
    // result is 0.
    return Coord{.w = k};
}

// Runs default to the Shifted anchor; table entries pass kG or kGX where a run uses the Ground or
// GroundX anchor instead.
constexpr Run L(int8_t first, int8_t count, Coord x, Coord y, float stepX, float stepY,
                Anchor anchor = Anchor::Shifted) {
    return Run{
        .first = first, .count = count, .x = x, .y = y, .stepX = stepX, .stepY = stepY, .anchor = anchor};
}
// One box on its own.
constexpr Run P(int8_t box, Coord x, Coord y, Anchor anchor = Anchor::Shifted) {
    // A run of one with zero steps, so only its start point matters.
    return L(box, 1, x, y, 0.0f, 0.0f, anchor);
}
// Names a box and gives it its own x and y; the when and param fields let a bend depend on the map
// code stored in kindParam.
constexpr Bend B(int8_t box, Coord x, Coord y, When when = When::Always, int32_t param = 0) {
    return Bend{.box = box, .x = x, .y = y, .when = when, .param = param};
}

// Stage 13 counts as Final and every other stage as Other; rows marked Both apply in every stage.
enum class Stages : uint8_t { Other, Final, Both };

// Pairs one or two kinds with a stage filter and a box layout.
struct LayoutRow {
    int32_t kinds[2]; // the pair (second 0 when alone); the first takes sign -32, the second +32
    Stages stages;
    Layout layout;
};

constexpr Anchor kG = Anchor::Ground;
constexpr Anchor kGX = Anchor::GroundX;

// FindLayout takes the first row that passes the stage filter, so each kind needs at most one row
// per stage filter. For 702 and 707, eight boxes at x 0 run from y -128 to -128 + 7 * 32 = 96.
constexpr LayoutRow kLayouts[] = {
    {.kinds = {702, 707},
     .stages = Stages::Both,
     .layout = {.count = 8, .runs = {L(0, 8, C(0), C(-128), 0, 32)}, .bends = {}}},
    {.kinds = {752, 757},
     .stages = Stages::Both,
     .layout = {.count = 8, .runs = {L(0, 8, C(-128), C(0), 32, 0)}, .bends = {}}},
    {.kinds = {712, 717},
     .stages = Stages::Other,
     .layout = {.count = 8,
                .runs = {L(0, 8, C(0), C(-128), 0, 32)},
                .bends = {B(0, V(-1), C(0)), B(1, V(-0.5f), C(0))}}},
    {.kinds = {712, 717},
     .stages = Stages::Final,
     .layout = {.count = 12,
                .runs = {L(0, 8, V(-2), C(-128), 0, 32), P(8, V(-1), C(-128)), P(9, C(0), C(-128)),
                         P(10, V(-1), C(96)), P(11, C(0), C(96))},
                .bends = {}}},
    {.kinds = {722, 727},
     .stages = Stages::Other,
     .layout = {.count = 8,
                .runs = {L(0, 8, C(0), C(-128), 0, 32)},
                .bends = {B(7, V(-1), C(0)), B(6, V(-0.5f), C(0))}}},
    {.kinds = {722, 727},
     .stages = Stages::Final,
     .layout = {.count = 11,
                .runs = {L(0, 3, C(0), C(-128), 0, 32), L(3, 4, C(0), C(0), 0, 32), P(7, V(-1), C(0)),
                         P(8, V(-1), C(-64)), P(9, V(-2), C(-16)), P(10, V(-2), C(-48))},
                .bends = {}}},
    {.kinds = {762, 767},
     .stages = Stages::Other,
     .layout = {.count = 8,
                .runs = {L(0, 8, C(-128), C(0), 32, 0)},
                .bends = {B(7, C(0), V(-1)), B(6, C(0), V(-0.5f))}}},
    {.kinds = {762, 767},
     .stages = Stages::Final,
     .layout = {.count = 12,
                .runs = {L(0, 8, C(-112), V(-1), 32, 0, kG), L(8, 2, C(-112), V(0.5f, 16), 0, -32, kG),
                         L(10, 2, C(112), V(0.5f, 16), 0, -32, kG)},
                .bends = {}}},
    {.kinds = {772, 777},
     .stages = Stages::Other,
     .layout = {.count = 8,
                .runs = {L(0, 8, C(-128), C(0), 32, 0)},
                .bends = {B(0, C(0), V(-1)), B(1, C(0), V(-0.5f))}}},
    {.kinds = {772, 777},
     .stages = Stages::Final,
     .layout = {.count = 11,
                .runs = {L(0, 4, C(-128), C(0), 32, 0), L(4, 3, C(32), C(0), 32, 0), P(7, C(48), V(-1), kGX),
                         P(8, C(32), V(-2), kGX), P(9, C(0), V(-2), kGX), P(10, C(-16), V(-1), kGX)},
                .bends = {}}},
    {.kinds = {732, 737},
     .stages = Stages::Other,
     .layout = {.count = 9,
                .runs = {L(0, 9, C(0), C(-160), 0, 32)},
                .bends = {B(0, V(-2.5f), C(48)), B(1, V(-1.5f), C(24)), B(2, V(-1), C(16)),
                          B(3, V(-0.5f), C(8))}}},
    {.kinds = {732, 737},
     .stages = Stages::Final,
     .layout = {.count = 11,
                .runs = {L(0, 11, C(0), C(-208), 0, 32)},
                .bends = {B(0, V(-3), C(96)), B(1, V(-2), C(64)), B(2, V(-1), C(32))}}},
    {.kinds = {742, 747},
     .stages = Stages::Other,
     .layout = {.count = 9,
                .runs = {L(0, 9, C(0), C(-128), 0, 32)},
                .bends = {B(8, V(-2.5f), C(-48)), B(7, V(-1.5f), C(-24)), B(6, V(-1), C(-16)),
                          B(5, V(-0.5f), C(-8))}}},
    {.kinds = {742, 747},
     .stages = Stages::Final,
     .layout = {.count = 11,
                .runs = {L(0, 11, C(0), C(-144), 0, 32)},
                .bends = {B(10, V(-3), C(-96)), B(9, V(-2), C(-64)), B(8, V(-1), C(-32))}}},
    {.kinds = {782, 787},
     .stages = Stages::Other,
     .layout = {.count = 9,
                .runs = {L(0, 9, C(-128), C(-16), 32, 0)},
                .bends = {B(8, C(-48), V(-2.5f)), B(7, C(-24), V(-1.5f)), B(6, C(-16), V(-1)),
                          B(5, C(-8), V(-0.5f))}}},
    {.kinds = {782, 787},
     .stages = Stages::Final,
     .layout = {.count = 11,
                .runs = {L(0, 11, C(-144), C(0), 32, 0)},
                .bends = {B(10, C(-96), V(-3)), B(9, C(-64), V(-2)), B(8, C(-32), V(-1))}}},
    {.kinds = {792, 797},
     .stages = Stages::Other,
     .layout = {.count = 9,
                .runs = {L(0, 9, C(-160), C(0), 32, 0)},
                .bends = {B(0, C(48), W(-2.5f)), B(1, C(24), W(-1.5f)), B(2, C(16), W(-1)),
                          B(3, C(8), W(-0.5f))}}},
    {.kinds = {792, 797},
     .stages = Stages::Final,
     .layout = {.count = 11,
                .runs = {L(0, 11, C(-208), C(0), 32, 0)},
                .bends = {B(0, C(96), W(-3)), B(1, C(64), W(-2)), B(2, C(32), W(-1))}}},
    {.kinds = {802, 0},
     .stages = Stages::Both,
     .layout = {.count = 7, .runs = {P(0, C(-32), C(-64)), L(1, 6, C(0), C(-64), 0, 32)}, .bends = {}}},
    // Placed from map code 23 its first box stays in line.
    {.kinds = {807, 0},
     .stages = Stages::Both,
     .layout = {.count = 7,
                .runs = {L(0, 7, C(0), C(-96), 0, 32)},
                .bends = {B(0, C(32), C(32), When::ParamIsNot, 23)}}},
    {.kinds = {812, 817},
     .stages = Stages::Both,
     .layout = {.count = 7, .runs = {L(0, 7, C(0), C(-128), 0, 32)}, .bends = {B(6, V(1), C(-32))}}},
    // Placed from map code 30 its first two boxes stand upright.
    {.kinds = {852, 0},
     .stages = Stages::Other,
     .layout = {.count = 6,
                .runs = {P(0, C(0), C(-88)), P(1, C(16), C(-56)), P(2, C(28), C(-24)), P(3, C(44), C(8)),
                         P(4, C(76), C(24)), P(5, C(108), C(36))},
                .bends = {B(0, C(28), C(0), When::ParamIs, 30), B(1, C(12), C(0), When::ParamIs, 30)}}},
    {.kinds = {857, 0},
     .stages = Stages::Other,
     .layout = {.count = 6,
                .runs = {P(0, C(0), C(-88)), P(1, C(-16), C(-56)), P(2, C(-28), C(-24)), P(3, C(-44), C(8)),
                         P(4, C(-76), C(24)), P(5, C(-108), C(36))},
                .bends = {}}},
    // Gates: a bar of seven with three-box posts at both ends.
    {.kinds = {852, 857},
     .stages = Stages::Final,
     .layout = {.count = 13,
                .runs = {L(0, 7, C(-96), V(-1), 32, 0, kG), P(7, C(-96), V(1), kG), P(8, C(-96), V(2), kG),
                         P(9, C(-96), C(0), kG), P(10, C(96), V(1), kG), P(11, C(96), V(2), kG),
                         P(12, C(96), C(0), kG)},
                .bends = {}}},
    {.kinds = {862, 867},
     .stages = Stages::Other,
     .layout = {.count = 7,
                .runs = {P(0, V(0), C(0)), P(1, V(1), C(8)), P(2, V(1.5f), C(32)), P(3, V(2), C(48)),
                         P(4, V(2.25f), C(80)), P(5, V(2.5f), C(112)), P(6, V(3.125f), C(116))},
                .bends = {}}},
    {.kinds = {862, 867},
     .stages = Stages::Final,
     .layout = {.count = 13,
                .runs = {L(0, 7, V(-1), C(-96), 0, 32, kG), P(7, V(1), C(-96), kG), P(8, V(2), C(-96), kG),
                         P(9, C(0), C(-96), kG), P(10, V(1), C(96), kG), P(11, V(2), C(96), kG),
                         P(12, C(0), C(96), kG)},
                .bends = {}}},
    {.kinds = {872, 877},
     .stages = Stages::Both,
     .layout = {.count = 13,
                .runs = {L(0, 7, C(0), C(-96), 0, 32, kG), P(7, V(2), C(-96), kG), P(8, V(3), C(-96), kG),
                         P(9, V(1), C(-96), kG), P(10, V(2), C(96), kG), P(11, V(3), C(96), kG),
                         P(12, V(1), C(96), kG)},
                .bends = {}}},
    {.kinds = {882, 887},
     .stages = Stages::Both,
     .layout = {.count = 5, .runs = {L(0, 5, C(0), C(0), 32, 0)}, .bends = {}}},
    {.kinds = {892, 897},
     .stages = Stages::Both,
     .layout = {.count = 5, .runs = {L(0, 5, C(0), C(0), 0, 32)}, .bends = {}}},
    {.kinds = {kTower, 0},
     .stages = Stages::Both,
     .layout = {.count = 4,
                .runs = {L(0, 2, C(-24), C(-24), 0, 48, kG), L(2, 2, C(24), C(-24), 0, 48, kG)},
                .bends = {}}},
};

// Texture edges in the same left, top, right, bottom order as the src fields.
struct Cell {
    float left, top, right, bottom;
};

// The look of a segment kind; the 750 family repeats the 700 family's cells turned.
struct LookRow {
    int32_t kind;
    // The cell used outside the final stage.
    Cell cell;
    Cell finalCell; // the final stage's sheet
    // slot is used outside the final stage, finalSlot in stage 13.
    int32_t slot, finalSlot;
};

// Shared by 852, 857, 862 and 867 in the final stage.
constexpr Cell kGateCell{0, 0, 256, 128};
// Lists only the 700 family and the 800s; FindLook maps 752..797 onto 702..747.
constexpr LookRow kLooks[] = {
    {.kind = 702, .cell = {0, 128, 128, 384}, .finalCell = {0, 128, 128, 384}, .slot = 11, .finalSlot = 11},
    {.kind = 707,
     .cell = {128, 128, 256, 384},
     .finalCell = {128, 128, 256, 384},
     .slot = 11,
     .finalSlot = 11},
    {.kind = 712, .cell = {256, 0, 384, 256}, .finalCell = {256, 0, 384, 256}, .slot = 11, .finalSlot = 11},
    {.kind = 717, .cell = {384, 0, 512, 256}, .finalCell = {384, 0, 512, 256}, .slot = 11, .finalSlot = 11},
    {.kind = 722,
     .cell = {256, 256, 384, 512},
     .finalCell = {256, 256, 384, 512},
     .slot = 11,
     .finalSlot = 11},
    {.kind = 727,
     .cell = {384, 256, 512, 512},
     .finalCell = {384, 256, 512, 512},
     .slot = 11,
     .finalSlot = 11},
    {.kind = 732, .cell = {0, 0, 128, 256}, .finalCell = {0, 0, 128, 256}, .slot = 11, .finalSlot = 11},
    {.kind = 737, .cell = {128, 0, 256, 256}, .finalCell = {128, 0, 256, 256}, .slot = 11, .finalSlot = 11},
    {.kind = 742, .cell = {0, 256, 128, 512}, .finalCell = {0, 256, 128, 512}, .slot = 11, .finalSlot = 11},
    {.kind = 747,
     .cell = {128, 256, 256, 512},
     .finalCell = {128, 256, 256, 512},
     .slot = 11,
     .finalSlot = 11},
    {.kind = 802, .cell = {0, 0, 128, 256}, .finalCell = {128, 0, 256, 256}, .slot = 15, .finalSlot = 15},
    {.kind = 807, .cell = {128, 0, 256, 256}, .finalCell = {0, 0, 128, 256}, .slot = 15, .finalSlot = 15},
    {.kind = 812, .cell = {0, 256, 128, 512}, .finalCell = {128, 256, 256, 512}, .slot = 15, .finalSlot = 15},
    {.kind = 817, .cell = {128, 256, 256, 512}, .finalCell = {0, 256, 128, 512}, .slot = 15, .finalSlot = 15},
    {.kind = 852, .cell = {256, 0, 384, 256}, .finalCell = kGateCell, .slot = 15, .finalSlot = 11},
    {.kind = 857, .cell = {384, 0, 512, 256}, .finalCell = kGateCell, .slot = 15, .finalSlot = 11},
    {.kind = 862, .cell = {256, 256, 384, 512}, .finalCell = kGateCell, .slot = 15, .finalSlot = 11},
    {.kind = 867, .cell = {384, 256, 512, 512}, .finalCell = kGateCell, .slot = 15, .finalSlot = 11},
    {.kind = 872, .cell = {256, 0, 512, 128}, .finalCell = {256, 0, 512, 128}, .slot = 15, .finalSlot = 15},
    {.kind = 877,
     .cell = {256, 128, 512, 256},
     .finalCell = {256, 128, 512, 256},
     .slot = 15,
     .finalSlot = 15},
    {.kind = 882, .cell = {0, 128, 128, 256}, .finalCell = {0, 128, 128, 256}, .slot = 11, .finalSlot = 11},
    {.kind = 887, .cell = {0, 128, 128, 256}, .finalCell = {0, 128, 128, 256}, .slot = 11, .finalSlot = 11},
    {.kind = 892, .cell = {0, 128, 128, 256}, .finalCell = {0, 128, 128, 256}, .slot = 11, .finalSlot = 11},
    {.kind = 897, .cell = {0, 128, 128, 256}, .finalCell = {0, 128, 128, 256}, .slot = 11, .finalSlot = 11},
};

// The segment's own step (dx, dy) from its base entry, in stage 10 and elsewhere.
struct StepRow {
    // Shorter lists are padded with zeros.
    int32_t kinds[7];
    float dx10, dy10;
    float dx, dy;
};

// Each kind should appear in only one row: StepOf does not stop at a match, so a later row would
// override an earlier one.
constexpr StepRow kSteps[] = {
    {.kinds = {702, 712, 722, 732, 742}, .dx10 = 0, .dy10 = -16, .dx = -32, .dy = 16},
    {.kinds = {707, 717, 727, 737, 747, 807, 817}, .dx10 = 0, .dy10 = -16, .dx = 32, .dy = 16},
    {.kinds = {752, 762, 772, 782, 792}, .dx10 = -16, .dy10 = 0, .dx = 16, .dy = -32},
    {.kinds = {757, 767, 777, 787, 797}, .dx10 = -16, .dy10 = 0, .dx = 16, .dy = 32},
    {.kinds = {802, 812}, .dx10 = -16, .dy10 = 16, .dx = -32, .dy = 16},
    {.kinds = {852}, .dx10 = -48, .dy10 = 64, .dx = -48, .dy = 64},
    {.kinds = {857}, .dx10 = 48, .dy10 = 64, .dx = 48, .dy = 64},
    {.kinds = {862}, .dx10 = 48, .dy10 = -96, .dx = 48, .dy = -96},
    {.kinds = {867, 872, 877}, .dx10 = -48, .dy10 = -96, .dx = -48, .dy = -96},
    {.kinds = {882}, .dx10 = -64, .dy10 = 32, .dx = -64, .dy = 32},
    {.kinds = {887}, .dx10 = -64, .dy10 = -32, .dx = -64, .dy = -32},
    {.kinds = {892}, .dx10 = 32, .dy10 = -64, .dx = 32, .dy = -64},
    {.kinds = {897}, .dx10 = -32, .dy10 = -64, .dx = -32, .dy = -64},
};

// The step of a kind in a stage; in stage 10 two of the bent walls stand a further 64 px down.
void StepOf(int32_t kind, int32_t stage, float& dx, float& dy) {
    // A kind missing from every row leaves dx and dy as passed in, which both callers set to zero.
    const bool stageTen = stage == 10;
    for (const StepRow& row : kSteps) {
        for (int32_t k : row.kinds) {
            if (k == kind) {
                dx = stageTen ? row.dx10 : row.dx;
                dy = stageTen ? row.dy10 : row.dy;
            }
        }
    }
    // 732 and 737 have dy10 -16 in stage 10, so with the extra 64 px their dy becomes 48.
    if (stageTen && (kind == 732 || kind == 737)) {
        dy += 64.0f;
    }
}

const LookRow* FindLook(int32_t kind) {
    // Any kind from 752 to 797 loses 50 before the search: 782 looks up 732.
    const int32_t own = kind >= 752 && kind <= 797 ? kind - 50 : kind;
    for (const LookRow& row : kLooks) {
        if (row.kind == own) {
            return &row;
        }
    }
    return nullptr;
}

// The layout of a kind in this stage, and the pair sign it takes.
const Layout* FindLayout(int32_t kind, float& sign, int32_t stage = stageId) {
    // The stage defaults to the current stageId; DescribeWall passes its own stage instead.
    const bool final = stage == 13;
    for (const LayoutRow& row : kLayouts) {
        // Stage 13 skips Other rows and every other stage skips Final rows, so in stage 13, 712
        // passes over its first row and gets the 12-box Final layout.
        if (row.stages == (final ? Stages::Other : Stages::Final)) {
            continue;
        }
        if (row.kinds[0] == kind || row.kinds[1] == kind) {
            // The first kind of a pair takes -32 and the second +32; in stage 13, 852 gets -32 and
            // 857 gets +32 from the shared gate row.
            sign = row.kinds[0] == kind ? -32.0f : 32.0f;
            return &row.layout;
        }
    }
    return nullptr;
}

} // namespace

// True for any kind with a look row, including 752..797 through FindLook's mapping.
bool EnemyMGround::IsWallKind(int32_t kind) {
    return FindLook(kind) != nullptr;
}

// Walls are undamageable, score nothing and drop nothing. The look and box count depend on whether
// the stage is 13.
void EnemyM::SetUpWall(float size, int32_t mode) {
    const bool final = stageId == 13;
    // Dereferenced unchecked, so kind must be a wall kind.
    const LookRow& look = *FindLook(kind);
    hitHalfW = hitHalfH = 16.0f;
    lockCount = 0;
    hitLayer = 76;
    speed = forwardSpeed;
    hp = maxHp = kImmune;
    kindParam = static_cast<int32_t>(size); // the map code that placed the base
    scaleX = scaleY = 1.125f;
    state = 2;
    moveMode = 62;
    shadowMode = 0.0f;
    counter = 8; // the parallax divisor
    counter2 = 0;
    colorR = colorG = colorB = 255;
    itemDrop = -1;
    scoreAward = 0;
    // DescribeWall picks the cell and slot the same way, so the drawn and described art agree.
    const Cell& c = final ? look.finalCell : look.cell;
    srcLeft = c.left;
    srcTop = c.top;
    srcRight = c.right;
    srcBottom = c.bottom;
    textureSlot = final ? look.finalSlot : look.slot;
    float sign = 0.0f;
    const Layout* layout = FindLayout(kind, sign);
    // A kind with no layout for this stage gets no boxes.
    hitBoxCount = layout != nullptr ? layout->count : 0;
    // The hidden final-stage anchor is invisible, with a 32 px half-size and hit layer 75.
    if (mode == kHiddenAnchor) {
        alpha = 0;
        hitHalfW = hitHalfH = 32.0f;
        hitLayer = 75;
    }
}

// The tower is undamageable and motionless, with 4 boxes in a 2 x 2 square. Its hit half-size is
// size * 24, so 24 at size 1.
void EnemyM::SetUpTower(float size) {
    hitBoxCount = 4;
    scaleX = scaleY = size;
    // For example, a size of 2 gives a hit half-size of 48.
    hitHalfW = hitHalfH = size * 24.0f;
    speed = topSpeed = 0.0f;
    lockCount = 0;
    scoreAward = 0;
    itemValue = 0;
    attackPattern = 4; // never fired
    fireTimer = 200;
    hp = maxHp = kImmune;
    srcLeft = 384.0f;
    srcTop = 0.0f;
    srcRight = 512.0f;
    srcBottom = 128.0f;
    textureSlot = 22;
    alpha = 255;
    moveMode = 2;
    state = 2;
    hitLayer = 76;
    counter = 16;
    counter2 = 0;
    shadowMode = 4.0f;
}

// Returns 0 when there is no pool or the segment was deleted, -1 when the base entry is out of
// view (nothing is placed or tested), and 1 when the segment was placed and hit-tested.
int32_t EnemyM::TrackWallSegment(float dx, float dy) {
    const EnemyMGround::Linked link = EnemyMGround::ReadLinkedEntry(linkId);
    if (!link.pool) {
        return 0;
    }
    // An index outside the pool reads as a free entry: the segment goes.
    if (link.info.kind == kFreeEntryKind || link.info.kind == kRemovedEntryKind) {
        // After DeleteTask the function returns at once without touching the object; BehaveWall
        // turns the 0 into Ends.
        DeleteTask(this);
        return 0;
    }
    if (!EnemyMGround::InView(link.info, kWallMargin)) {
        return -1;
    }
    EnemyMGround::PlaceWithParallax(*this, link.info);
    float sign = 0.0f;
    if (const Layout* layout = FindLayout(kind, sign)) {
        // The step and pair sign feed the V and W coordinates and the Shifted anchor; kindParam
        // drives the conditional bends.
        EnemyMGround::PlaceBoxes(*layout, link.info.worldX, link.info.worldY, dx, dy, sign, kindParam,
                                 boxWorldX, boxWorldY);
    }
    // Unlike the structures, walls test the ship in every game phase.
    HitTestPlayer();
    return 1;
}

// A deleted segment ends; otherwise placement decides between Goes and GoesUnprojected.
EnemyM::Outcome EnemyM::BehaveWall() {
    float dx = 0.0f, dy = 0.0f;
    StepOf(kind, stageId, dx, dy);
    const int32_t r = TrackWallSegment(dx, dy);
    if (r == 0) {
        return Outcome::Ends;
    }
    return r == 1 ? Outcome::Goes : Outcome::GoesUnprojected;
}

// Returns false when the kind has no look or no layout for that stage. Otherwise it fills the
// cell, slot and box offsets for the given stage and map code.
bool EnemyMGround::DescribeWall(int32_t kind, int32_t stage, int32_t kindParam, WallArt& out) {
    const LookRow* look = FindLook(kind);
    float sign = 0.0f;
    const Layout* layout = FindLayout(kind, sign, stage);
    if (look == nullptr || layout == nullptr) {
        return false;
    }
    const bool final = stage == 13;
    const Cell& c = final ? look->finalCell : look->cell;
    out.left = c.left;
    out.top = c.top;
    out.right = c.right;
    out.bottom = c.bottom;
    out.slot = final ? look->finalSlot : look->slot;
    float dx = 0.0f, dy = 0.0f;
    StepOf(kind, stage, dx, dy);
    // Placing from the origin makes xs and ys offsets from the base entry rather than world
    // positions.
    PlaceBoxes(*layout, 0.0f, 0.0f, dx, dy, sign, kindParam, out.xs, out.ys);
    out.boxes = layout->count;
    return true;
}

// maxHp doubles as the tower's crush state.
EnemyM::Outcome EnemyM::BehaveTower() {
    // Its boxes do not use the step; they are projected every frame.
    TrackWallSegment(256.0f, 256.0f);
    // An alive of zero ends the tower here, before the crush logic.
    if (alive == 0) {
        return Outcome::Ends;
    }
    // The overlap test runs only in stage 7, phase 13, while maxHp is still kImmune. Once maxHp
    // equals kOverBoss this branch no longer matches, so the crush branch below runs instead.
    if (stageId == 7 && gamePhase == 13 && maxHp == kImmune) {
        CheckBossOverlap();
    } else if (maxHp == kOverBoss) {
        // The boss landed on it.
        maxHp = kCrushed;
        // The crushed tower moves to hit layer 75 and swaps to the cell just below its intact one.
        hitLayer = 75;
        srcLeft = 384.0f;
        srcTop = 128.0f;
        srcRight = 512.0f;
        srcBottom = 256.0f;
        EnemyMPartners::Get().PlaySound(9);
        auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
        if (pool != nullptr && linkId >= 0 && linkId < EnemyL::kEntries) {
            // The base entry is put in the wreck state so it stays behind as the wreck after the
            // tower object is deleted.
            pool->e.state[linkId] = kWreck;
        }
        // The tower is deleted in the same frame it is crushed, so kCrushed is never seen by a
        // later call.
        DeleteTask(this);
        return Outcome::Ends;
    }
    return Outcome::Goes;
}
