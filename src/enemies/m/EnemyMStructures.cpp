// Structures that stand on pool entries: the object draws the upper part over its entry with
// parallax and carries a ring of boxes along its walls that pushes the ship back. Damaged, it
// crumbles box by box; once the stage's targets are done every structure burns down.
#include <cstdint>

#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMGround.h"
#include "enemies/m/EnemyMPartners.h"
#include "enemies/z/EnemyZ.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"

using EnemyMGround::Anchor;
using EnemyMGround::Layout;
using EnemyMGround::Run;

namespace {

// Sets up and runs the ground-bound EnemyM kinds that are not walls: the tall structures listed in
// kStructures, the long structure and the final stage's block. It also routes the tower and walls
// to their own routines. SetUpGroundKind picks a set-up routine by kind. Each frame, BehaveGround
// sends the object to a per-kind routine that ends in TrackLinkedStructure. That function reads
// the linked pool entry, places the sprite and its boxes, hit-tests the ship, counts the collapse
// through counter2 and, once the mission is over, drains hp so every structure reaches the
// collapse threshold.
constexpr int32_t kTower = 899;
constexpr int32_t kLong = 650;
constexpr int32_t kBlock = 6222;
constexpr int32_t kWreck = 63;
// These constants multiply small random integers to give angles in radians; a roll of 3 gives 3 *
// 1.57075 = 4.71225.
constexpr float kQuarterTurn = 1.57075f;
constexpr float kHalfTurn = 3.1415f;

// A line of `count` boxes from box `first`, starting at (x, y) from the entry's ground point.
constexpr Run Line(int8_t first, int8_t count, float x, float y, float stepX, float stepY) {
    // Every run built here uses the Ground anchor, and TrackLinkedStructure passes zero step and
    // zero sign, so structure boxes depend only on the entry's world point and the run's own
    // offsets.
    return Run{.first = first,
               .count = count,
               .x = {.c = x},
               .y = {.c = y},
               .stepX = stepX,
               .stepY = stepY,
               .anchor = Anchor::Ground};
}

// Ties a structure kind to its culling margin and box layout; FindStructure scans these rows in
// order and returns the first row whose kind matches.
struct StructureRow {
    int32_t kind;
    float margin; // the culling margin of the entry's screen point
    // layout.count becomes hitBoxCount and bounds the collapse cursor, and it equals the boxes the
    // runs cover: for 602, 7 + 7 + 6 + 6 = 26; its bottom row runs x from -96 to -96 + 6 * 32 = 96
    // at y 108.
    Layout layout;
};

// Four walls each: the bottom and top rows, then the right and left columns.
constexpr StructureRow kStructures[] = {
    {.kind = 602,
     .margin = 192.0f,
     .layout = {.count = 26,
                .runs = {Line(0, 7, -96, 108, 32, 0), Line(7, 7, -96, -108, 32, 0),
                         Line(14, 6, 108, -80, 0, 32), Line(20, 6, -108, -80, 0, 32)},
                .bends = {}}},
    {.kind = 607,
     .margin = 176.0f,
     .layout = {.count = 18,
                .runs = {Line(0, 6, -80, 48, 32, 0), Line(6, 6, -80, -48, 32, 0), Line(12, 3, 88, -32, 0, 32),
                         Line(15, 3, -88, -32, 0, 32)},
                .bends = {}}},
    {.kind = 608,
     .margin = 176.0f,
     .layout = {.count = 18,
                .runs = {Line(0, 3, -32, 92, 32, 0), Line(3, 3, -32, -92, 32, 0), Line(6, 6, 32, -64, 0, 32),
                         Line(12, 6, -32, -64, 0, 32)},
                .bends = {}}},
    {.kind = 612,
     .margin = 128.0f,
     .layout = {.count = 12,
                .runs = {Line(0, 4, -48, 48, 32, 0), Line(4, 4, -48, -48, 32, 0), Line(8, 2, 48, -16, 0, 32),
                         Line(10, 2, -48, -16, 0, 32)},
                .bends = {}}},
    {.kind = 617,
     .margin = 320.0f,
     .layout = {.count = 42,
                .runs = {Line(0, 15, -224, 108, 32, 0), Line(15, 15, -224, -108, 32, 0),
                         Line(30, 6, 236, -80, 0, 32), Line(36, 6, -236, -80, 0, 32)},
                .bends = {}}},
    {.kind = 618,
     .margin = 320.0f,
     .layout = {.count = 42,
                .runs = {Line(0, 6, -80, 236, 32, 0), Line(6, 6, -80, -236, 32, 0),
                         Line(12, 15, 108, -224, 0, 32), Line(27, 15, -108, -224, 0, 32)},
                .bends = {}}},
    // The final stage's block: a 3 x 3 grid 24 px apart.
    {.kind = kBlock,
     .margin = 64.0f,
     .layout = {.count = 9,
                .runs = {Line(0, 3, -24, 24, 24, 0), Line(3, 3, -24, -24, 24, 0), Line(6, 3, -24, 0, 24, 0)},
                .bends = {}}},
};

// The long structure's seven boxes 48 px apart, along y when it lies turned, else along x.
constexpr Layout kLongAlongY{.count = 7, .runs = {Line(0, 7, 0, -144, 0, 48)}, .bends = {}};
// With 48 px steps the seven boxes span -144 to -144 + 6 * 48 = 144, centred on the entry either
// way.
constexpr Layout kLongAlongX{.count = 7, .runs = {Line(0, 7, -144, 0, 48, 0)}, .bends = {}};
// Used both as the InView margin and as the on-screen margin for crumble bursts.
constexpr float kLongMargin = 256.0f;

// Returns nullptr for any kind not in the table; kBlock is in it, so this also succeeds for the
// block.
const StructureRow* FindStructure(int32_t kind) {
    for (const StructureRow& row : kStructures) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// Writes the four src edges exactly as passed, in left, top, right, bottom order.
void SetCell(EnemyM& m, float left, float top, float right, float bottom) {
    m.srcLeft = left;
    m.srcTop = top;
    m.srcRight = right;
    m.srcBottom = bottom;
}

} // namespace

// Also true for kBlock, which FindStructure finds.
bool EnemyM::IsGroundKind(int32_t k) {
    return k == kLong || k == kTower || FindStructure(k) != nullptr || EnemyMGround::IsWallKind(k);
}

// The order matters: kBlock is also a kStructures kind, so it must be tested before the
// FindStructure branch. The last branch reaches SetUpWall, which dereferences its look row
// unchecked, so it relies on kind being a wall kind.
void EnemyM::SetUpGroundKind(float size, int32_t mode) {
    if (kind == kLong) {
        SetUpLongStructure(size);
    } else if (kind == kBlock) {
        SetUpBlock();
    } else if (kind == kTower) {
        SetUpTower(size);
    } else if (FindStructure(kind) != nullptr) {
        SetUpTallStructure(size);
    } else {
        SetUpWall(size, mode);
    }
}

// In the final stage the tint comes from the linked entry of its own pool, so the top carries its
// base's colour there as it does elsewhere.
void EnemyM::ReadLinkedColour() {
    // If the pool is missing, or linkId is out of range outside stage 13, the colour fields keep
    // whatever they already held. Elsewhere, parameters 3, 4 and 5 of the EnemyL entry are read as
    // red, green and blue.
    if (stageId == 13) {
        const auto* pool = static_cast<const EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
        if (pool != nullptr) {
            pool->ReadColour(EntryIndex(linkId), colorR, colorG, colorB);
        }
        return;
    }
    const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    if (pool != nullptr && linkId >= 0 && linkId < EnemyL::kEntries) {
        colorR = static_cast<int32_t>(pool->GetParam(EntryIndex(linkId), 3));
        colorG = static_cast<int32_t>(pool->GetParam(EntryIndex(linkId), 4));
        colorB = static_cast<int32_t>(pool->GetParam(EntryIndex(linkId), 5));
    }
}

// Sets common defaults (hp 128, slot 15), then overrides the look, angle and sometimes hp per
// kind.
void EnemyM::SetUpTallStructure(float size) {
    lockCount = 0;
    hitLayer = 76;
    hitHalfW = hitHalfH = 16.0f;
    speed = forwardSpeed;
    state = 2;
    moveMode = 62;
    counter = 16; // the parallax divisor
    counter2 = 0; // the collapse cursor
    scaleX = scaleY = 1.0f;
    shadowMode = 2.0f;
    itemDrop = -1;
    scoreAward = 100;
    ReadLinkedColour();
    // When reached through SetUpGroundKind the kind is known to be in kStructures and is not
    // kBlock, so the row exists.
    hitBoxCount = FindStructure(kind)->layout.count;
    hp = maxHp = 128.0f;
    textureSlot = 15;
    switch (kind) {
    case 602: {
        // The size is truncated first, so any size from 62.0 up to just below 63 makes this 602
        // undamageable.
        if (static_cast<int32_t>(size) == 62) {
            hp = maxHp = kImmune;
        }
        textureSlot = 11;
        const int32_t look = GameRand() % 3;
        if (look == 0) {
            SetCell(*this, 256, 0, 512, 256);
        } else if (look == 1) {
            SetCell(*this, 256, 256, 512, 512);
        } else {
            SetCell(*this, 0, 256, 256, 512);
        }
        const int32_t turn = GameRand() % 4;
        // Overwrites the angle with 0, 1, 2 or 3 quarter turns.
        angle = static_cast<float>(turn) * kQuarterTurn;
        break;
    }
    case 607:
    case 608: {
        SetCell(*this, 0, 256, 224, 384);
        const int32_t turn = GameRand() % 2;
        // Unlike 602 and 612, which overwrite the angle, 607 and 608 add either 0 or a half turn
        // to the angle they already hold.
        angle += static_cast<float>(turn) * kHalfTurn;
        break;
    }
    case 612: {
        // In the final stage 612 is undamageable and always takes the cell that is the second of
        // the three random looks elsewhere.
        if (stageId == 13) {
            hp = maxHp = kImmune;
            SetCell(*this, 256, 384, 384, 512);
        } else {
            const int32_t look = GameRand() % 3;
            if (look == 0) {
                SetCell(*this, 384, 256, 512, 384);
            } else if (look == 1) {
                SetCell(*this, 256, 384, 384, 512);
            } else {
                SetCell(*this, 384, 384, 512, 512);
            }
        }
        const int32_t turn = GameRand() % 4;
        angle = static_cast<float>(turn) * kQuarterTurn;
        break;
    }
    default: { // 617, 618
        // 617 and 618 pick texture slot 15 or 16; both use the full 512 x 256 cell.
        const int32_t sheet = GameRand() % 2;
        textureSlot = 15 + sheet;
        SetCell(*this, 0, 0, 512, 256);
        break;
    }
    }
}

// The angle is not set here, yet TrackLinkedStructure uses it to choose between the two long
// layouts. The hit half-size scales with size: a size of 1.5 gives 36.
void EnemyM::SetUpLongStructure(float size) {
    hitBoxCount = 7;
    scaleX = scaleY = size;
    hitHalfW = hitHalfH = size * 24.0f;
    speed = 0.0f;
    lockCount = 999;
    scoreAward = 100;
    itemValue = 500;
    attackPattern = 4; // never fired
    hp = maxHp = 128.0f;
    fireTimer = 200;
    counter = 16;
    counter2 = 0;
    // Both cells are 320 x 64. Outside stage 13, BehaveGround later overwrites srcTop and
    // srcBottom to animate.
    if (stageId == 13) {
        SetCell(*this, 192, 0, 512, 64);
    } else {
        SetCell(*this, 0, 0, 320, 64);
    }
    textureSlot = 22;
    alpha = 255;
    moveMode = 2;
    state = 2;
    hitLayer = 76;
    shadowMode = 4.0f;
}

void EnemyM::SetUpBlock() {
    lockCount = 9999;
    hitHalfW = hitHalfH = 12.0f;
    hitLayer = 76;
    counter2 = 0;
    textureSlot = 13;
    speed = forwardSpeed;
    subMode = 502;
    // Values 0 to 49 give 503, so each direction is picked about half the time.
    const int32_t turn = GameRand() % 100;
    if (turn < 50) {
        subMode = 503; // turns the other way
    }
    hp = maxHp = 64.0f;
    SetCell(*this, 0, 352, 96, 448);
    scaleX = scaleY = 0.9f;
    shadowMode = 2.0f;
    state = 2;
    moveMode = 62;
    counter = 16;
    // Matches the kBlock row's count of 9.
    hitBoxCount = 9;
    ReadLinkedColour();
    scoreAward = 1000;
    attackPattern = 28;
    itemDrop = -1;
}

// Returns 1 when the entry was in range and in view and the object was placed; otherwise it
// returns -1. Only a missing pool skips the crumble and mission-over steps below.
int32_t EnemyM::TrackLinkedStructure(float margin) {
    const EnemyMGround::Linked link = EnemyMGround::ReadLinkedEntry(linkId);
    if (!link.pool) {
        return -1;
    }
    int32_t result = -1;
    // An index outside the pool has no entry to stand on: the object stays where it was.
    if (link.inRange && EnemyMGround::InView(link.info, margin)) {
        EnemyMGround::PlaceWithParallax(*this, link.info);
        const Layout* layout = nullptr;
        if (kind == kLong) {
            // An angle of a quarter turn (about 1.57) counts as turned, while 0 does not.
            layout = angle >= 1.0f ? &kLongAlongY : &kLongAlongX;
        } else if (const StructureRow* row = FindStructure(kind)) {
            layout = &row->layout;
        }
        if (layout != nullptr) {
            EnemyMGround::PlaceBoxes(*layout, link.info.worldX, link.info.worldY, 0.0f, 0.0f, 0.0f, kindParam,
                                     boxWorldX, boxWorldY);
        }
        // The ship is hit-tested only in phases 2 and 11; in other phases the boxes still move but
        // do not push.
        if (gamePhase == 2 || gamePhase == 11) {
            HitTestPlayer();
        }
        result = 1;
    }
    // Crumbling: one box a frame bursts once enough damage is done, counted on or off the screen.
    if (hp <= static_cast<float>(hitBoxCount) - maxHp / 2.0f) {
        // The cursor bounds keep the box index valid. An off-screen frame or a null block skips
        // that box's burst, but the cursor still advances.
        if (counter2 < hitBoxCount && counter2 < kMaxBoxes && OnScreenWithin(margin)) {
            EnemyMPartners& calls = EnemyMPartners::Get();
            void* block = calls.AllocExplosion(priority + 0.001f);
            if (block != nullptr) {
                calls.MakeExplosion(block, 0, boxWorldX[counter2], boxWorldY[counter2], 1.0f, 1.0f, 0.0f,
                                    0.0f);
            }
        }
        // counter2 keeps rising past hitBoxCount; the bounds test above stops it from indexing the
        // box arrays.
        counter2 += 1;
    }
    // Mission over: even the undamageable ones fall apart.
    if (gamePhase == 11) {
        // An hp above 10000 is brought down to 96 so that the drain below can reach the collapse
        // threshold.
        if (hp > 10000.0f) {
            hp = maxHp = 96.0f;
        }
        // One frame in three on average loses 1 hp: a 602 starting at 96 needs 96 + 38 = 134
        // points, about 400 frames.
        const int32_t r = GameRand() % 3;
        if (r == 1) {
            hp -= 1.0f;
        }
    }
    return result;
}

// Each branch ends in either TrackLinkedStructure or the wall and tower routines; a placed object
// yields Goes and an unplaced one GoesUnprojected.
EnemyM::Outcome EnemyM::BehaveGround() {
    if (kind == kTower) {
        return BehaveTower();
    }
    if (kind == kBlock) {
        return BehaveBlock();
    }
    if (kind == kLong) {
        const int32_t projected = TrackLinkedStructure(kLongMargin);
        if (stageId != 13) {
            animTimer += 1;
            // animTimer resets once it passes 8, so frame advances every 9 calls and cycles 0, 1,
            // 2.
            if (animTimer > 8) {
                animTimer = 0;
                frame = frame >= 2 ? 0 : frame + 1;
            }
            static constexpr float kRowTop[3] = {0.0f, 384.0f, 448.0f};
            // A frame outside 0..2 falls back to row 0, so the table is never read out of range.
            srcTop = kRowTop[frame >= 0 && frame < 3 ? frame : 0];
            srcBottom = srcTop + 64.0f;
        }
        return projected == 1 ? Outcome::Goes : Outcome::GoesUnprojected;
    }
    if (const StructureRow* row = FindStructure(kind)) {
        return TrackLinkedStructure(row->margin) == 1 ? Outcome::Goes : Outcome::GoesUnprojected;
    }
    return BehaveWall();
}

EnemyM::Outcome EnemyM::BehaveBlock() {
    if (state == kWreck) {
        // Smoke appears only while the block lies right of fieldLeft - 128 and is on screen within
        // 128 px.
        if (drawX > fieldLeft - 128.0f && IsOnScreen(128.0f) == 1) {
            const int32_t puff = GameRand() % 2;
            if (puff == 1) {
                // Drawn in this order: scale, y, x, type. The scale's tenths are real division.
                const int32_t grow = GameRand() % 20;
                // A grow of 7 with scaleX 0.9 gives a scale of 1.6.
                const float s = static_cast<float>(grow) / 10.0f + scaleX;
                const int32_t jy = GameRand() % 64;
                // Here and for x, the jitter ranges from -32 to +31 px around the block.
                const float y = worldY - 32.0f + static_cast<float>(jy);
                const int32_t jx = GameRand() % 64;
                const float x = worldX - 32.0f + static_cast<float>(jx);
                const int32_t type = 11 + GameRand() % 2;
                auto* smoke = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
                if (smoke != nullptr) {
                    smoke->AddEntry(type, x, y, s, angle, -1);
                }
            }
        }
    } else {
        fireTimer -= 1;
        // From 79 down to 0 this fires at 72, 64, ..., 8, 0, which is 10 frames. Each frame of
        // firing is spaced 8 frames apart.
        if (fireTimer < 80 && fireTimer % 8 == 0) {
            fireFlag = 1; // pattern 28 in this frame's firing stage
        }
        if (fireTimer < 0) {
            const int32_t pause = GameRand() % 100;
            // The timer resets in the same frame it goes negative, so the next volley begins 40 to
            // 139 frames later.
            fireTimer = 120 + pause;
        }
        // The block spins at 0.01 radian a frame, in the direction chosen by subMode.
        angle += subMode == 502 ? 0.01f : -0.01f;
        animTimer += 1;
        if (animTimer > 10) {
            animTimer = 0;
            frame = frame >= 3 ? 0 : frame + 1;
        }
        // Frames 0 to 3 step the 96 px cell across the sheet: left edges 0, 96, 192, 288.
        srcLeft = static_cast<float>(frame) * 96.0f;
        srcRight = srcLeft + 96.0f;
    }
    // This margin of 64 matches the kBlock row's margin.
    return TrackLinkedStructure(64.0f) == 1 ? Outcome::Goes : Outcome::GoesUnprojected;
}
