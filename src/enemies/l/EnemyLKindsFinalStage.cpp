// The final stage's conveyors, shuttles, bars, scenery and the beam shot. The obstacles are immune
// (9999 hit points, state 45 from the start) and count for nothing: they erase the enemy bullets
// that cross their sub-boxes and hurt and push back a ship that touches them. `cycle` is the
// receiver's emission count; blocks find their receiver and receivers their emitter by the owner
// index, and an index outside the pool reads as a free entry.
#include "enemies/l/EnemyLKindsFinalStage.h"

#include <cmath>
#include <cstdio>

#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "shots/EnemyShot2.h"

namespace EnemyLKinds::FinalStage {

namespace {

// Added to a heading to reverse it. An emitter in mode 0 and every receiver turn by it. A shuttle
// adds and subtracts it in turn, so its heading swings between two values instead of drifting.
constexpr float kHalfTurn = 3.1415f;
// A right angle. A block leaves at its receiver's heading plus this, a shuttle probes the terrain
// at its heading plus this, and the second arm of a bar cross starts at it.
constexpr float kQuarter = 1.57075f;
// Taken off a beam's aim, so its sprite and its sub-boxes lie across the direction it travels.
constexpr float kBeamQuarter = 1.5707964f;
constexpr int32_t kImmune = 45;
// The resting shot request every obstacle starts with; the step code writes 1 when a shot is
// wanted.
constexpr int32_t kIdleRequest = 8;

// A sprite's source rectangle, copied field by field into srcLeft, srcTop, srcRight and srcBottom
// by SetRect.
struct Rect {
    float left, top, right, bottom;
};

void SetRect(Table& e, int32_t i, const Rect& r) {
    e.srcLeft[i] = r.left;
    e.srcTop[i] = r.top;
    e.srcRight[i] = r.right;
    e.srcBottom[i] = r.bottom;
}

// The entry at i's owner index, or -1 when the index lies outside the pool or the slot is free.
int32_t OwnerEntry(const EnemyL& pool, int32_t i) {
    const int32_t o = pool.e.ownerId[i];
    // The range test comes first, so kind[o] is never read for a negative or too-large index.
    if (o < 0 || o >= EnemyL::kEntries || pool.e.kind[o] == kFree) {
        return -1;
    }
    return o;
}

// One row of obstacle values; the scale s of a bar or beam multiplies its box.
struct Row {
    int32_t kind;
    // half is the hit box half-size and scale the draw scale, both before s multiplies them: a bar
    // set up with s = 2 gets a half-size of 32 and a scale of 2.
    float half, scale;
    Rect rect;
    int32_t slot, drawLayer;
};

// Six kinds only. Scenery, the beam shot and the fortress family have no row here, and SetUp
// handles them before it consults this table.
constexpr Row kRows[] = {
    {.kind = kEmitter, .half = 40, .scale = 1.25f, .rect = {0, 0, 128, 224}, .slot = 8, .drawLayer = 1},
    {.kind = kReceiver, .half = 40, .scale = 1.25f, .rect = {0, 0, 128, 224}, .slot = 8, .drawLayer = 1},
    {.kind = kBlock, .half = 20, .scale = 1.1f, .rect = {0, 0, 128, 128}, .slot = 14, .drawLayer = 0},
    {.kind = kShuttle, .half = 16, .scale = 0.75f, .rect = {128, 128, 256, 256}, .slot = 14, .drawLayer = 1},
    {.kind = kBar, .half = 16, .scale = 1.0f, .rect = {0, 224, 512, 256}, .slot = 8, .drawLayer = 5},
    {.kind = kBarBeam, .half = 8, .scale = 1.0f, .rect = {0, 352, 256, 368}, .slot = 8, .drawLayer = 5},
};

// A linear scan; a null answer makes SetUp report that it does not hold the kind.
const Row* RowOf(int32_t k) {
    for (const Row& r : kRows) {
        if (r.kind == k) {
            return &r;
        }
    }
    return nullptr;
}

// The values every obstacle starts from: the fire timer is drawn before the emission count.
void Obstacle(Table& e, int32_t i, const Row& r, float s) {
    e.state[i] = kImmune;
    e.hp[i] = e.maxHp[i] = EnemyL::kImmuneHp;
    e.lockCount[i] = 0;
    e.hitLayer[i] = 76;
    e.deathMode[i] = 40;
    e.shadowMode[i] = 1;
    e.frame[i] = 0;
    e.fireRequest[i] = kIdleRequest;
    e.firePattern[i] = 15;
    const int32_t f = GameRand() % 100;
    // 100 to 199 frames before the first shot.
    e.fireTimer[i] = f + 100;
    // A receiver's count is drawn here from 0..999 and never cleared in its setup, so in most
    // draws it is already past the interval. A draw of 500 with an interval of 90 makes the first
    // block come on the first step and the next one 91 frames later.
    e.cycle[i] = GameRand() % 1000;
    e.lifeTimer[i] = 0;
    e.itemValue[i] = e.scoreValue[i] = 4000;
    e.alpha[i] = 255;
    e.hitHalfW[i] = e.hitHalfH[i] = r.half * s;
    e.scaleX[i] = e.scaleY[i] = r.scale * s;
    SetRect(e, i, r.rect);
    e.textureSlot[i] = r.slot;
    e.drawLayer[i] = r.drawLayer;
}

// The standing sprite an emitter or receiver leaves in the EnemyH pool, at its place and heading.
void AddStandingSprite(EnemyL& pool, int32_t i) {
    // With no EnemyH task the sprite is skipped, and the entry still finishes its own setup.
    TaskEx* small = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (small == nullptr) {
        return;
    }
    // The serial is taken only once a task is found, so none is used up when the sprite cannot be
    // placed.
    const int32_t s = TakeSerial();
    EnemyPartners::Get().AddEnemyH(small, kStandingSprite, pool.e.worldX[i], pool.e.worldY[i],
                                   pool.e.angle[i], s, i);
}

void SetUpEmitter(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    // For an emitter the owner slot carries the placement mode, not another entry, so it is never
    // read as an owner.
    const int32_t mode = e.ownerId[i];
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    e.aimOffsetX[i] = e.worldX[i];
    e.aimOffsetY[i] = e.worldY[i];
    switch (mode) {
    case 0:
    case 1: {
        // Mode 0 turns the placed heading by half a turn; mode 1 ignores it and faces 0.
        e.angle[i] = mode == 0 ? e.angle[i] + kHalfTurn : 0.0f;
        // The receiver takes its serial before its own standing sprite takes the next one.
        const int32_t s = TakeSerial();
        // The receiver is owned by this emitter and starts at its place and heading. Its parameter
        // is negated in mode 0, so param 400 puts the receiver at y - 400 in mode 0 and at y + 400
        // in mode 1 (see SetUpReceiver).
        pool.AddEntry(kReceiver, e.worldX[i], e.worldY[i], e.angle[i], s, i, mode == 0 ? -param : param);
        break;
    }
    case 2:
    case 3: {
        // No stage uses these: the heading as modes 0 and 1, without a receiver.
        e.angle[i] = mode == 2 ? e.angle[i] + kHalfTurn : 0.0f;
        // Static, so the warning prints once per run however many such emitters appear.
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "conveyor emitter: mode %d places no receiver\n", static_cast<int>(mode));
        }
        break;
    }
    default:
        break;
    }
    // Every mode, the unknown ones included, still gets its standing sprite.
    AddStandingSprite(pool, i);
}

void SetUpReceiver(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    // The receiver is created at the emitter's place, so the signed parameter sets its distance
    // along y from the emitter.
    e.worldY[i] += static_cast<float>(param);
    e.aimOffsetX[i] = e.worldX[i];
    e.aimOffsetY[i] = e.worldY[i];
    // The receiver never moves by this speed. StepReceiver truncates it to choose the emission
    // interval and hands the whole part to each block as its top speed. Param 2000 gives 10: the
    // fast interval, and blocks that reach 10. Param -2000 gives -10, which picks the same
    // interval and the same block top speed.
    e.speed[i] = e.cruiseSpeed[i] = static_cast<float>(param) / 200.0f;
    const int32_t emitter = OwnerEntry(pool, i);
    // With the emitter gone or out of range, the receiver keeps the heading it was created with.
    if (emitter >= 0) {
        e.angle[i] = e.angle[emitter] + kHalfTurn;
    }
    AddStandingSprite(pool, i);
}

// The step functions move only by velX and velY, so this must follow every change of speed or
// angle.
void Heading(Table& e, int32_t i) {
    e.velX[i] = std::cos(e.angle[i]) * e.speed[i];
    e.velY[i] = std::sin(e.angle[i]) * e.speed[i];
}

void SetUpBlock(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    // The receiver passes its whole speed, which can be negative; only its size is kept. A
    // parameter of 0 gives a block that passes its top speed at once and then never gets close
    // enough to brake.
    e.maxSpeed[i] = static_cast<float>(param < 0 ? -param : param);
    // Starts almost still and gains 0.1 per frame in StepBlock.
    e.speed[i] = 0.1f;
    Heading(e, i);
    e.subState[i] = 4;
    e.subBoxCount[i] = 12;
}

void SetUpShuttle(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    // A quarter of the parameter, applied twice per step by StepShuttle: param 8 gives speed 2 and
    // 4 units of travel per frame.
    e.speed[i] = static_cast<float>(param) * 0.25f;
    Heading(e, i);
    e.subState[i] = 4;
    // A 3 by 3 grid of 32-unit cells.
    e.subBoxCount[i] = 9;
}

// A bar (or beam) of a cross: the first takes its turn from the owner, the second the first's rate
// at a right angle; the angle argument was the scale.
void SetUpBar(EnemyL& pool, int32_t i, int32_t param, float s) {
    auto& e = pool.e;
    // For the first arm (param 0) the owner slot carries the turn: 0 spins at +0.02 per frame, 1
    // at -0.02, and any other value keeps whatever speed the entry already had. For the second arm
    // the owner slot is the first arm's entry.
    const int32_t turn = e.ownerId[i];
    if (param == 0) {
        e.angle[i] = 0.0f;
        if (turn == 0) {
            e.speed[i] = 0.02f;
        } else if (turn == 1) {
            e.speed[i] = -0.02f;
        }
    } else if (param == 1) {
        e.angle[i] = kQuarter;
        const int32_t first = OwnerEntry(pool, i);
        if (first >= 0) {
            // Copying the first arm's rate makes both arms of a cross turn together and stay at
            // right angles.
            e.speed[i] = e.speed[first];
        }
    }
    // Kept for StepBar, which spaces the 16 sub-boxes by it.
    e.targetScale[i] = s;
    e.subState[i] = 4;
    e.subBoxCount[i] = 16;
    if (param == 0) {
        // Only the first arm creates the second. It passes its scale in the angle argument, itself
        // as owner and 1 as param, so the second arm creates no third.
        const int32_t serialNow = TakeSerial();
        pool.AddEntry(e.kind[i], e.worldX[i], e.worldY[i], e.targetScale[i], serialNow, i, 1);
    }
    e.drawLayer[i] = 5;
}

void Still(Table& e, int32_t i) {
    // Shared by scenery and the beam shot, which skip Obstacle: lock count 0, hit layer -1, immune
    // hit points, no score and a kill report of -1.
    e.lockCount[i] = 0;
    e.hitLayer[i] = -1;
    e.hp[i] = e.maxHp[i] = EnemyL::kImmuneHp;
    e.lifeTimer[i] = 0;
    e.velX[i] = e.boxX[i]; // the screen place the slot holds now
    e.velY[i] = e.boxY[i];
    e.scoreValue[i] = 0;
    e.killReport[i] = -1;
}

// Grey scenery: the cell, a slight tilt, a grey, a height; drawn in that order.
void SetUpScenery(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    Still(e, i);
    e.textureSlot[i] = 15;
    // Even chance between the two cells.
    const int32_t cell = GameRand() % 100;
    SetRect(e, i, cell < 50 ? Rect{384, 384, 512, 512} : Rect{384, 256, 512, 384});
    const int32_t tilt = GameRand() % 10000;
    // tilt 0..9999 gives an offset from -0.1 to about +0.1: 0 gives -0.1, 5000 exactly 0, and 9999
    // gives +0.09998.
    e.angle[i] = e.angle[i] - 0.1f + static_cast<float>(tilt) / 50000.0f;
    // 100 to 159, the same in all three channels.
    const int32_t grey = GameRand() % 60 + 100;
    e.colorR[i] = e.colorG[i] = e.colorB[i] = grey;
    e.scaleX[i] = e.scaleY[i] = 0.875f;
    const int32_t height = GameRand() % 1000;
    // Replaces the 0.875 just given to scaleY: heights run from 0.5 (draw 0) to 0.9995 (draw 999),
    // while scaleX stays 0.875.
    e.scaleY[i] = static_cast<float>(height) / 2000.0f + 0.5f;
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.alpha[i] = 255;
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    // The parameter is the draw layer itself.
    e.drawLayer[i] = param;
    e.subBoxCount[i] = 1;
    e.state[i] = 45;
    e.subState[i] = 62;
    e.shadowMode[i] = 1;
}

// The beam shot: its velocity along the aim, its sprite across it.
void SetUpBeam(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    Still(e, i);
    e.textureSlot[i] = 8;
    SetRect(e, i, Rect{0, 352, 128, 384});
    const float aim = e.angle[i];
    // Stored as the per-frame step, 6 units along the aim, which StepBeam adds once the beam has
    // grown.
    e.aimOffsetX[i] = std::cos(aim) * 6.0f;
    e.aimOffsetY[i] = std::sin(aim) * 6.0f;
    // Turns the sprite a quarter back, so its length lies across the aim.
    e.angle[i] = aim - kBeamQuarter;
    // Half size at first; StepBeam grows it.
    e.scaleX[i] = e.scaleY[i] = 0.5f;
    e.targetScale[i] = 1.0f;
    // 16 times the starting scale, the same rule StepBeam applies while the beam grows.
    e.hitHalfW[i] = e.hitHalfH[i] = 8.0f;
    e.colorR[i] = e.colorG[i] = e.colorB[i] = 255;
    // Half transparent.
    e.alpha[i] = 128;
    e.speed[i] = e.cruiseSpeed[i] = 6.0f;
    e.drawLayer[i] = 5;
    e.subBoxCount[i] = 4;
    e.state[i] = 63;
    e.subState[i] = 62;
    e.shadowMode[i] = -1;
}

// --- per frame ---

// The enemy bullets inside each sub-box, as last projected, are freed without effect.
void EraseBullets(EnemyL& pool, int32_t i) {
    auto* bullets = static_cast<EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
    if (bullets == nullptr) {
        return;
    }
    const auto& e = pool.e;
    // Bounded by both the entry's count and the size of the array.
    for (int32_t j = 0; j < e.subBoxCount[i] && j < kSubBoxes; ++j) {
        bullets->ClearShotsInRect(3, e.subScreenX[i][j] - e.hitHalfW[i], e.subScreenY[i][j] - e.hitHalfH[i],
                                  e.subScreenX[i][j] + e.hitHalfW[i], e.subScreenY[i][j] + e.hitHalfH[i]);
    }
}

// animTick past 12 steps the frame through 0..3; true on the frame it stepped.
bool Animate(Table& e, int32_t i) {
    e.animTick[i] += 1;
    // Thirteen calls per frame change: the tick climbs to 13 and resets to 0, and frame 3 wraps
    // back to 0.
    if (e.animTick[i] <= 12) {
        return false;
    }
    e.animTick[i] = 0;
    e.frame[i] = (e.frame[i] + 1) % 4;
    return true;
}

void Columns(Table& e, int32_t i) {
    // Frames 0..3 select column 0, 128, 256 or 384.
    e.srcLeft[i] = 128.0f * static_cast<float>(e.frame[i]);
    e.srcRight[i] = e.srcLeft[i] + 128.0f;
}

void StepReceiver(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t whole = static_cast<int32_t>(e.speed[i]); // truncated toward 0
    // Speeds from -9.99 to 9.99 truncate to -9..9 and count as slow.
    const bool slow = whole >= -9 && whole <= 9;
    // ByDifficulty picks one of the three values by difficulty; slow receivers wait longer between
    // blocks.
    const int32_t interval = slow ? ByDifficulty(90, 90, 80) : ByDifficulty(55, 55, 50);
    e.cycle[i] += 1;
    // The count must exceed the interval, so with 90 a block follows every 91 frames after a
    // reset.
    if (e.cycle[i] > interval) {
        const int32_t emitter = OwnerEntry(pool, i);
        // With the emitter gone or the block cap reached nothing is emitted, yet the count still
        // restarts below.
        if (emitter >= 0 && pool.CountKind(kBlock) < kBlockCap) {
            const int32_t s = TakeSerial();
            // The block starts at the emitter and heads at the receiver's heading plus a quarter
            // turn. It is owned by this receiver and gets the whole speed as its top speed.
            pool.AddEntry(kBlock, e.worldX[emitter], e.worldY[emitter], e.angle[i] + kQuarter, s, i, whole);
        }
        e.cycle[i] = 0;
    }
    if (Animate(e, i)) {
        Columns(e, i);
    }
}

void StepBlock(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // Moves by last frame's velocity before the state below updates it.
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
    const int32_t r = OwnerEntry(pool, i);
    switch (e.subState[i]) {
    case 4:
        // Gains 0.1 per frame; with a top speed of 10 it passes it after about 100 frames and
        // starts cruising.
        e.speed[i] += 0.1f;
        Heading(e, i);
        if (e.speed[i] > e.maxSpeed[i]) {
            e.subState[i] = 2;
        }
        break;
    case 2:
        if (r >= 0) {
            const float dx = e.worldX[r] - e.worldX[i], dy = e.worldY[r] - e.worldY[i];
            // Starts braking within 32 times its top speed of the receiver, 320 units for a top
            // speed of 10. Without a receiver it cruises on unchanged.
            if (std::sqrt(dx * dx + dy * dy) < e.maxSpeed[i] * 32.0f) {
                e.subState[i] = 7;
            }
        }
        break;
    case 7:
        // Brakes by 0.3 per frame while faster than 1/2.5 of its top speed, which is 4 for a top
        // speed of 10.
        if (e.speed[i] > e.maxSpeed[i] / 2.5f) {
            e.speed[i] -= 0.3f;
            Heading(e, i);
        }
        // Freed once it is within 32 units of its receiver on both axes.
        if (r >= 0 && std::fabs(e.worldX[r] - e.worldX[i]) < 32.0f &&
            std::fabs(e.worldY[r] - e.worldY[i]) < 32.0f) {
            pool.MarkEntryDead(EntryIndex(i));
        }
        break;
    default:
        break;
    }
    // Twelve cells in a ring around the block.
    const float x = e.worldX[i], y = e.worldY[i];
    // The border of a 4 by 4 grid of 32-unit cells centred on the block. j 0..3 form the row at y
    // - 48 and j 4..7 the row at y + 48, each at x - 48, -16, 16 and 48. j 8..9 sit on the left
    // and j 10..11 on the right, at y - 16 and y + 16.
    for (int32_t j = 0; j < 12; ++j) {
        float bx, by;
        if (j < 4) {
            bx = x - 48.0f + 32.0f * static_cast<float>(j);
            by = y - 48.0f;
        } else if (j < 8) {
            bx = x - 48.0f + 32.0f * static_cast<float>(j - 4);
            by = y + 48.0f;
        } else if (j < 10) {
            bx = x - 48.0f;
            by = y - 16.0f + 32.0f * static_cast<float>(j - 8);
        } else {
            bx = x + 48.0f;
            by = y - 16.0f + 32.0f * static_cast<float>(j - 10);
        }
        e.subWorldX[i][j] = bx;
        e.subWorldY[i][j] = by;
    }
    // Only an answer of 1 goes on. Movement and sub-box placement above run every frame; erasing
    // bullets, touching the ship and animating wait for it.
    if (pool.IsOnScreen(EntryIndex(i), 256.0f) != 1) {
        return;
    }
    EraseBullets(pool, i);
    // A block touches the ship with its own box as well as with its ring.
    pool.TouchPlayer(EntryIndex(i));
    pool.TouchPlayerSubBoxes(EntryIndex(i));
    if (Animate(e, i)) {
        Columns(e, i);
    }
}

void StepShuttle(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // Set back to opaque every frame.
    e.alpha[i] = 255;
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
    // Stage 0 probes no terrain. Elsewhere, a probe at the heading plus a quarter turn that
    // answers 0 reverses the heading.
    if (stageId != 0 &&
        EnemyL::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i] + kQuarter, 32.0f, 0) == 0) {
        // Setup leaves subState 4, so the first reversal adds the half turn and sets 502. After
        // that the two branches alternate, and the heading swings between the same two values.
        if (e.subState[i] == 502) {
            e.angle[i] -= kHalfTurn;
            e.subState[i] = 503;
        } else {
            e.angle[i] += kHalfTurn;
            e.subState[i] = 502;
        }
        Heading(e, i);
    }
    // A second move in the same frame with the current velocity, so a shuttle travels twice its
    // speed each frame.
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
    for (int32_t j = 0; j < 9; ++j) {
        // j % 3 gives the column and j / 3 the row, each at -32, 0 or +32: j = 5 lands at (x + 32,
        // y).
        e.subWorldX[i][j] = e.worldX[i] - 32.0f + 32.0f * static_cast<float>(j % 3);
        e.subWorldY[i][j] = e.worldY[i] - 32.0f + 32.0f * static_cast<float>(j / 3);
    }
    if (pool.IsOnScreen(EntryIndex(i), 256.0f) != 1) {
        return;
    }
    EraseBullets(pool, i);
    // Unlike a block, a shuttle touches the ship only through its sub-boxes.
    pool.TouchPlayerSubBoxes(EntryIndex(i));
    if (Animate(e, i)) {
        Columns(e, i);
    }
}

void StepBar(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // A rate of 0.02 per frame makes a full turn in about 314 frames.
    e.angle[i] += e.speed[i];
    const float s = e.targetScale[i];
    const float c = std::cos(e.angle[i]), n = std::sin(e.angle[i]);
    for (int32_t j = 0; j < 16; ++j) {
        // Sixteen boxes 32s apart along the arm, from -240s at j = 0 to +240s at j = 15; with s =
        // 1 that is -240, -208 and so on up to 240.
        const float r = 32.0f * s * static_cast<float>(j) - 240.0f * s;
        e.subWorldX[i][j] = e.worldX[i] - c * r;
        e.subWorldY[i][j] = e.worldY[i] - n * r;
    }
    if (e.kind[i] == kBarBeam) {
        // The beam touches wherever it is and erases nothing.
        pool.TouchPlayerSubBoxes(EntryIndex(i));
        if (Animate(e, i)) {
            // Frames 0 and 1 use the left half and frames 2 and 3 the right; even frames use row
            // 352 and odd frames row 368, so frame 3 gives left 256 and top 368.
            const bool second = e.frame[i] >= 2;
            e.srcLeft[i] = second ? 256.0f : 0.0f;
            e.srcRight[i] = second ? 512.0f : 256.0f;
            e.srcTop[i] = 352.0f + 16.0f * static_cast<float>(e.frame[i] % 2);
            e.srcBottom[i] = e.srcTop[i] + 16.0f;
        }
        return;
    }
    // The plain bar goes on only when IsOnScreen answers 1 with the wider margin of 512.
    if (pool.IsOnScreen(EntryIndex(i), 512.0f) != 1) {
        return;
    }
    EraseBullets(pool, i);
    pool.TouchPlayerSubBoxes(EntryIndex(i));
    if (Animate(e, i)) {
        // Frames 0..3 select row 224, 256, 288 or 320.
        e.srcTop[i] = 224.0f + 32.0f * static_cast<float>(e.frame[i]);
        e.srcBottom[i] = e.srcTop[i] + 32.0f;
    }
}

void StepBeam(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // From scale 0.5 it grows by 0.01 and 0.02 per frame, so after about 50 frames scaleX is 1 and
    // scaleY 1.5, with a hit box of 16 by 24. Only then does it start to travel.
    if (e.scaleX[i] < 1.0f) {
        e.scaleX[i] += 0.01f; // grows in place
        e.scaleY[i] += 0.02f;
        e.hitHalfW[i] = e.scaleX[i] * 16.0f;
        e.hitHalfH[i] = e.scaleY[i] * 16.0f;
    } else {
        e.worldX[i] += e.aimOffsetX[i];
        e.worldY[i] += e.aimOffsetY[i];
    }
    // An answer of -1 frees the entry; the rest of this frame still runs.
    if (pool.IsOnScreen(EntryIndex(i), 256.0f) == -1) {
        pool.MarkEntryDead(EntryIndex(i));
    }
    const float s = 32.0f * e.scaleX[i];
    const float c = std::cos(e.angle[i]), n = std::sin(e.angle[i]);
    for (int32_t j = 0; j < e.subBoxCount[i] && j < 4; ++j) {
        const float jf = static_cast<float>(j);
        // While growing, with s = 32 times the scale, the four offsets are -1.5s, -0.5s, 0.5s and
        // 1.5s. Once grown they are fixed at -48, -16, 16 and 48, the same spacing as scale 1.
        const float offset = e.scaleX[i] < 1.0f ? jf * s - 1.5f * s : jf * 32.0f - 48.0f;
        e.subWorldX[i][j] = e.worldX[i] + c * offset;
        e.subWorldY[i][j] = e.worldY[i] + n * offset;
    }
    pool.TouchPlayerSubBoxes(EntryIndex(i));
    e.animTick[i] += 1;
    // Every ninth call the frame cycles 0, 1, 2 through columns 0, 128 and 256.
    if (e.animTick[i] > 8) {
        e.animTick[i] = 0;
        e.frame[i] = (e.frame[i] + 1) % 3;
        e.srcLeft[i] = 128.0f * static_cast<float>(e.frame[i]);
        e.srcRight[i] = e.srcLeft[i] + 128.0f;
    }
}

} // namespace

bool SetUp(EnemyL& pool, int32_t i, int32_t param) {
    auto& e = pool.e;
    // Scenery and the beam shot have no row and skip Obstacle, and the fortress family brings its
    // own rows. Only after these checks is this file's table tried.
    const int32_t k = e.kind[i];
    if (k == kScenery) {
        SetUpScenery(pool, i, param);
        return true;
    }
    if (k == kBeam) {
        SetUpBeam(pool, i);
        return true;
    }
    if (SetUpFortress(pool, i)) {
        return true;
    }
    const Row* row = RowOf(k);
    if (row == nullptr) {
        // Neither this file nor the fortress file holds the kind.
        return false;
    }
    const bool bar = k == kBar || k == kBarBeam;
    const float s = bar ? e.angle[i] : 1.0f; // a bar's angle argument is its scale
    Obstacle(e, i, *row, s);
    switch (k) {
    case kEmitter:
        SetUpEmitter(pool, i, param);
        break;
    case kReceiver:
        SetUpReceiver(pool, i, param);
        break;
    case kBlock:
        SetUpBlock(pool, i, param);
        break;
    case kShuttle:
        SetUpShuttle(pool, i, param);
        break;
    // Only kBar and kBarBeam reach here; the other four row kinds have their own cases.
    default:
        SetUpBar(pool, i, param, s);
        break;
    }
    return true;
}

bool Step(EnemyL& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kEmitter:
    case kScenery:
        return true; // nothing of their own
    case kReceiver:
        StepReceiver(pool, i);
        return true;
    case kBlock:
        StepBlock(pool, i);
        return true;
    case kShuttle:
        StepShuttle(pool, i);
        return true;
    case kBar:
    case kBarBeam:
        StepBar(pool, i);
        return true;
    case kBeam:
        StepBeam(pool, i);
        return true;
    // StepFortress answers false for any kind it does not hold either.
    default:
        return StepFortress(pool, i);
    }
}

} // namespace EnemyLKinds::FinalStage
