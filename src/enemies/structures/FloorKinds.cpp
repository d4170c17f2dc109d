// The floor elevators and their shield. `cycle` is the elevator's wait count, the barrier's frames
// since its release and a layer's height divisor; frames, rings and layers find their elevator or
// barrier by the owner index, and an index outside the pool reads as a free entry.
#include "enemies/structures/FloorKinds.h"

#include <cmath>

#include "enemies/z/EnemyZ.h"
#include "enemies/structures/StructureKindsCommon.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "player/Player.h"
#include "text/message.h"

namespace FloorKinds {

namespace {

using StructureKinds::AddChild;
using StructureKinds::OwnerOf;
using StructureKinds::Rect;
using StructureKinds::SetColour;
using StructureKinds::SetRect;

// Elevator states and the barrier's released state; 45 is both kWaiting and kReleased. The
// barrier's setup gives it state 2, and no code here moves it to 45, so its release comes from the
// stage.
constexpr int32_t kWaiting = 45, kCarrying = 63, kReleased = 45;
// gamePhase values. The elevators write 101, 103 and 2; 102 is only read here, so the ride waits
// for it to be set elsewhere.
constexpr int32_t kRideOn = 101, kInPlace = 102, kDescent = 103, kPlay = 2;
// playerHitState values: 62 while the floor elevator carries the ship, 2 once the arrival elevator
// opens.
constexpr int32_t kShielded = 62, kOpen = 2;
// Scale lost per frame by an elevator, and by the ship with it: 1.25 down to 0.75 takes about 125
// frames, 1.5 down to 1.25 about 63.
constexpr float kSinkStep = 0.004f;

// A free entry, or an owner index outside the pool, which reads as one.
bool OwnerFree(const EnemyZ& pool, int32_t o) {
    // A negative index returns before the kind array is read. Any kind other than free keeps the
    // follower going, a pending removal kind included.
    return o < 0 || pool.e.kind[o] == kFreeEntryKind;
}

// The 32-pixel cell of `frame` in a sheet of 16 columns.
void CellRect(EnemyZ& pool, int32_t i) {
    // Example: frame 48 gives column 0, row 3, the rectangle (0, 96)-(32, 128) the light ring's
    // row starts with; frame 64 gives (0, 128)-(32, 160), the shield's setup cell. Called after
    // each StepAnimation so the source rectangle follows the new frame.
    const int32_t f = pool.e.frame[i];
    const float left = static_cast<float>((f % 16) * 32);
    const float top = static_cast<float>((f / 16) * 32);
    SetRect(pool, i, Rect{left, top, left + 32.0f, top + 32.0f});
}

void Scale(EnemyZ& pool, int32_t i, float sx, float sy, float target) {
    pool.e.scaleX[i] = sx;
    pool.e.scaleY[i] = sy;
    pool.e.targetScale[i] = target;
}

// The first task of the Player group, or null; every caller tests it before touching the ship's
// scale.
Player* Ship() {
    return static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
}

// --- elevators ---

struct ElevatorRow {
    int32_t kind;
    float half, scale, target;
    int32_t slot;
    Rect rect;
    int32_t subState, shadowMode, drawLayer, frame, colour;
};

// Only the floor elevator has a hit box (half 24). The frames draw on layer 0, under the elevators
// on 1 and the ring on 2. The arrival elevator alone starts at subState -1, the value its step
// needs, at scale 1.5 with target 1.75.
constexpr ElevatorRow kElevatorRows[] = {
    {.kind = kFloorElevator,
     .half = 24.0f,
     .scale = 1.25f,
     .target = 1.25f,
     .slot = 13,
     .rect = {0, 0, 128, 160},
     .subState = 2,
     .shadowMode = 1,
     .drawLayer = 1,
     .frame = 0,
     .colour = 255},
    {.kind = kElevatorFrame,
     .half = 0.0f,
     .scale = 1.5f,
     .target = 1.5f,
     .slot = 13,
     .rect = {128, 0, 256, 160},
     .subState = 2,
     .shadowMode = 1,
     .drawLayer = 0,
     .frame = 0,
     .colour = 128},
    {.kind = kLightRing,
     .half = 0.0f,
     .scale = 1.5f,
     .target = 1.5f,
     .slot = 23,
     .rect = {0, 96, 32, 128},
     .subState = 2,
     .shadowMode = -1,
     .drawLayer = 2,
     .frame = 48,
     .colour = 255},
    {.kind = kArrivalElevator,
     .half = 0.0f,
     .scale = 1.5f,
     .target = 1.75f,
     .slot = 13,
     .rect = {0, 0, 128, 160},
     .subState = -1,
     .shadowMode = 1,
     .drawLayer = 1,
     .frame = 0,
     .colour = 255},
    {.kind = kArrivalFrame,
     .half = 0.0f,
     .scale = 1.5f,
     .target = 1.5f,
     .slot = 13,
     .rect = {128, 0, 256, 160},
     .subState = 2,
     .shadowMode = 1,
     .drawLayer = 0,
     .frame = 0,
     .colour = 128},
};

// Linear search; null for the barrier kinds, which SetUp then sends through its switch.
const ElevatorRow* ElevatorRowOf(int32_t k) {
    for (const ElevatorRow& r : kElevatorRows) {
        if (r.kind == k) {
            return &r;
        }
    }
    return nullptr;
}

// Every elevator kind, frames and ring included, starts in kWaiting with 256 hp, no score and no
// lock, the rest from its row.
void SetUpElevator(EnemyZ& pool, int32_t i, const ElevatorRow& row) {
    auto& e = pool.e;
    e.hitLayer[i] = 75;
    e.lockCount[i] = 0;
    e.hp[i] = e.maxHp[i] = 256.0f;
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    e.scoreValue[i] = 0;
    e.cycle[i] = 0;
    e.deathMode[i] = -1;
    e.killReport[i] = -1;
    e.state[i] = kWaiting;
    e.hitHalfW[i] = e.hitHalfH[i] = row.half;
    Scale(pool, i, row.scale, row.scale, row.target);
    e.textureSlot[i] = row.slot;
    SetRect(pool, i, row.rect);
    e.subState[i] = row.subState;
    e.shadowMode[i] = row.shadowMode;
    e.drawLayer[i] = row.drawLayer;
    e.baseFrame[i] = e.frame[i] = row.frame;
    SetColour(pool, i, row.colour);
    // The frame goes at the call's own place and heading, the ring at the elevator's.
    const float x = e.worldX[i], y = e.worldY[i], a = e.angle[i];
    // Only the two elevators spawn children, each owned by i; the frame and ring rows reach this
    // function too but add nothing, so a child never spawns children of its own.
    if (row.kind == kFloorElevator) {
        AddChild(pool, kElevatorFrame, x, y, a, i, 9999);
        AddChild(pool, kLightRing, e.worldX[i], e.worldY[i], e.angle[i], i, 9999);
    } else if (row.kind == kArrivalElevator) {
        AddChild(pool, kArrivalFrame, x, y, a, i, 9999);
    }
}

// The floor elevator: the ship steps on, the steering brings it into place, the wait, the descent.
void StepFloorElevator(EnemyZ& pool, int32_t i) {
    auto& e = pool.e;
    // Floor elevators get subState 2 from their row; any other value skips the whole step.
    if (e.subState[i] != 2) {
        return;
    }
    // The ride starts once: the state leaves kWaiting, so later touches do nothing. It needs
    // TouchPlayer to answer 6 and stageId 13.
    if (e.state[i] == kWaiting && pool.TouchPlayer(EntryIndex(i)) == 6 && stageId == 13) {
        e.state[i] = kCarrying;
        gamePhase = kRideOn;
        playerHitState = kShielded;
        e.cycle[i] = 0;
        PlaySe(42);
    }
    // The count restarts at 0 on boarding and grows only in frames where gamePhase is kInPlace; on
    // the 31st such frame it passes 30 and the descent begins. Once gamePhase is kDescent this
    // test fails, so sound 48 plays once.
    if (e.state[i] == kCarrying && gamePhase == kInPlace) {
        e.cycle[i] += 1; // only frames with the ship in place count
        if (e.cycle[i] > 30) {
            gamePhase = kDescent;
            PlaySe(48);
        }
    }
    // Elevator and ship shrink together by kSinkStep until the elevator is at 0.75 or less, about
    // 125 frames from 1.25. After that this step changes nothing and gamePhase stays at kDescent
    // as far as this code goes.
    if (e.state[i] == kCarrying && gamePhase == kDescent && e.scaleX[i] > 0.75f) {
        e.scaleX[i] -= kSinkStep;
        e.scaleY[i] -= kSinkStep;
        if (Player* ship = Ship()) {
            ship->scale -= kSinkStep;
        }
        // Darkens by 4 a frame while red is above 9: from 255, red reaches 7 after 62 frames,
        // before the sink ends. Green and blue follow red's test, not their own.
        if (e.colorR[i] > 9) {
            e.colorR[i] -= 4;
            e.colorG[i] -= 4;
            e.colorB[i] -= 4;
        }
    }
}

// The light ring stays half a scale over its elevator.
void StepLightRing(EnemyZ& pool, int32_t i) {
    // With the floor elevator at 1.25 the ring sits at 1.75 and shrinks with it during the
    // descent. Without an owner it keeps its last scale and still animates.
    auto& e = pool.e;
    const int32_t o = OwnerOf(pool, i);
    if (o >= 0) {
        Scale(pool, i, e.scaleX[o] + 0.5f, e.scaleY[o] + 0.5f, e.targetScale[o] + 0.5f);
    }
    pool.StepAnimation(EntryIndex(i), 8);
    CellRect(pool, i);
}

// The arrival elevator rises (shrinks) to the floor, then opens and hands the section to play.
void StepArrivalElevator(EnemyZ& pool, int32_t i) {
    auto& e = pool.e;
    // Only an arrival elevator still rising has subState -1; the 64 written at the end stops its
    // steps for good.
    if (e.subState[i] != -1) {
        return;
    }
    // From 1.5 the elevator loses kSinkStep a frame down to 1.25, about 63 frames; the ship
    // shrinks with it but never below 1.0. Each such frame returns before the opening.
    if (e.scaleX[i] > 1.25f) {
        e.scaleX[i] -= kSinkStep;
        e.scaleY[i] -= kSinkStep;
        if (Player* ship = Ship()) {
            ship->scale -= kSinkStep;
            if (ship->scale < 1.0f) {
                ship->scale = 1.0f;
            }
        }
        return;
    }
    e.srcLeft[i] = 256.0f; // the open elevator
    e.srcRight[i] = 384.0f;
    // The section is handed to play in the first frame the scale is 1.25 or less.
    gamePhase = kPlay;
    playerHitState = kOpen;
    e.subState[i] = 64;
}

// --- the shield ---

void ShieldCommon(EnemyZ& pool, int32_t i) {
    // The fields the barrier, its layers and its plate share: untouchable (hitLayer -1, immune
    // hp), no locks, colour 255 and the frame 64 cell of slot 26. Each setup then overrides what
    // differs.
    auto& e = pool.e;
    e.lockCount[i] = 0;
    e.hitLayer[i] = -1;
    e.speed[i] = e.cruiseSpeed[i] = forwardSpeed;
    e.hp[i] = e.maxHp[i] = EnemyZ::kImmuneHp;
    e.lifeTimer[i] = 0;
    e.velX[i] = e.boxX[i]; // the screen place the slot holds now
    e.velY[i] = e.boxY[i];
    SetColour(pool, i, 255);
    e.subState[i] = 62;
    e.shadowMode[i] = 0;
    e.killReport[i] = -1;
    e.targetScale[i] = 1.0f;
    e.textureSlot[i] = 26;
    SetRect(pool, i, Rect{0, 128, 32, 160});
}

void SetUpBarrier(EnemyZ& pool, int32_t i, int32_t param) {
    // The barrier owns itself (ownerId i) and spawns a plate and two layers owned by it. The
    // layers get 64 and 32 as the angle argument, which SetUpLayer reads as divisors; the glow is
    // added only when an Efect4 task exists.
    auto& e = pool.e;
    ShieldCommon(pool, i);
    e.hitHalfW[i] = e.hitHalfH[i] = 32.0f;
    // param 1 gives the wider barrier, 8 against 6 across; subBoxCount 5 matches the five boxes
    // LayOutBarrier fills.
    e.scaleX[i] = param == 1 ? 8.0f : 6.0f;
    e.scaleY[i] = 2.0f;
    e.state[i] = 2;
    e.scoreValue[i] = 0;
    e.alpha[i] = 64;
    e.frame[i] = e.baseFrame[i] = 64;
    e.subBoxCount[i] = 5;
    e.cycle[i] = 0;
    e.drawLayer[i] = 2;
    e.ownerId[i] = i;
    const float x = e.worldX[i], y = e.worldY[i], a = e.angle[i];
    AddChild(pool, kBarrierPlate, x, y, a, i, 9999);
    AddChild(pool, kBarrierLayer, e.worldX[i], e.worldY[i], 64.0f, i, 9999);
    AddChild(pool, kBarrierLayer, e.worldX[i], e.worldY[i], 32.0f, i, 9999);
    if (auto* glow = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        glow->AddEntry(16, e.worldX[i], e.worldY[i], e.targetScale[i], e.angle[i], i);
    }
}

void SetUpLayer(EnemyZ& pool, int32_t i) {
    auto& e = pool.e;
    // Read before the owner's heading overwrites angle. A divisor of 64 draws on layer 4 and 32 on
    // layer 3, both over the barrier's layer 2; the plate draws on 0.
    const int32_t divisor = static_cast<int32_t>(e.angle[i]);
    ShieldCommon(pool, i);
    const int32_t o = OwnerOf(pool, i);
    if (o >= 0) {
        e.angle[i] = e.angle[o];
    }
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.scaleX[i] = 12.0f;
    e.scaleY[i] = 3.0f;
    // While the owner index is valid, StepLayer replaces this state with the owner's every frame.
    e.state[i] = kReleased;
    e.cycle[i] = divisor;
    e.drawLayer[i] = divisor <= 47 ? 3 : 4;
    e.alpha[i] = 128;
    e.frame[i] = 64;
    e.baseFrame[i] = 68;
}

void SetUpPlate(EnemyZ& pool, int32_t i) {
    // The plate owns itself, has no boxes and no step of its own; drawLayer 0 puts it under the
    // barrier and the layers.
    auto& e = pool.e;
    ShieldCommon(pool, i);
    e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    e.textureSlot[i] = 13;
    SetRect(pool, i, Rect{0, 160, 256, 224});
    e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.state[i] = 2;
    e.colorR[i] = 2;
    e.colorG[i] = 76;
    e.colorB[i] = 102;
    e.cycle[i] = 0;
    e.scoreValue[i] = 0;
    e.alpha[i] = 255;
    e.subBoxCount[i] = 0;
    e.drawLayer[i] = 0;
    e.ownerId[i] = i;
}

// Five boxes along the barrier's heading, 64 px apart at targetScale 1.
void LayOutBarrier(EnemyZ& pool, int32_t i) {
    // Offsets d run -128t, -64t, 0, 64t, 128t for j 0 to 4; at t 1 the middle box sits on the
    // barrier's own place and the outer ones 128 px each way along the heading. Only subWorldX and
    // subWorldY are written.
    auto& e = pool.e;
    const float t = e.targetScale[i];
    const float c = std::cos(e.angle[i]), s = std::sin(e.angle[i]);
    for (int32_t j = 0; j < 5; ++j) {
        const float d = 64.0f * t * static_cast<float>(j) - 128.0f * t;
        e.subWorldX[i][j] = e.worldX[i] - c * d;
        e.subWorldY[i][j] = e.worldY[i] - s * d;
    }
}

void StepBarrier(EnemyZ& pool, int32_t i) {
    auto& e = pool.e;
    pool.StepAnimation(EntryIndex(i), 12);
    CellRect(pool, i);
    // Not released: boxes are laid out within an 800 margin but tested only within 512, so the
    // layout is current before any touch can happen.
    if (e.state[i] != kReleased) {
        if (pool.IsOnScreen(EntryIndex(i), 800.0f) == 1) {
            LayOutBarrier(pool, i);
        }
        if (pool.IsOnScreen(EntryIndex(i), 512.0f) == 1) {
            pool.TouchPlayerSubBoxes(EntryIndex(i));
        }
        return;
    }
    // Released: still deadly while it glows, against the boxes as last laid out.
    if (e.alpha[i] > 62 && pool.IsOnScreen(EntryIndex(i), 32.0f) == 1) {
        pool.TouchPlayerSubBoxes(EntryIndex(i));
    }
    // The count is still 0 from setup, as it never grows before the release. Sound 79 plays at 40,
    // 80, 120 and 160.
    e.cycle[i] += 1;
    if (e.cycle[i] % 40 == 0) {
        PlaySe(79);
    }
    // After 150 frames alpha drops by 2 a frame from 64. The touch test runs before the drop, so
    // contact stops after the 151st frame, when alpha reaches 62, and the barrier is removed on
    // the 183rd, when alpha falls below 0.
    if (e.cycle[i] <= 150) {
        return;
    }
    e.alpha[i] -= 2;
    if (e.alpha[i] >= 0) {
        return;
    }
    PlaySe(86);
    CreateTask<message>(0.952f, 1000, "FLOOR ELEVATOR SHIELD RELEASED.", 2, viewAnchorX, 300.0f, 1, 1.25f,
                        0.0f);
    // Alpha is clamped to 0 before the entry is removed in the same frame the message is created.
    e.alpha[i] = 0;
    pool.RemoveEntry(EntryIndex(i));
}

void StepLayer(EnemyZ& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t o = OwnerOf(pool, i);
    // Height follows the owner with a 388 margin except in state 63.
    if (e.state[i] != 63) {
        StructureKinds::FollowHeight(pool, i, o, 388.0f);
    }
    // Copying the owner's state and scale (plus 0.1) before the fade lets a release reach the
    // layers in the same frame.
    if (o >= 0) {
        e.state[i] = e.state[o];
        e.scaleX[i] = e.scaleX[o] + 0.1f;
        e.scaleY[i] = e.scaleY[o] + 0.1f;
    }
    pool.StepAnimation(EntryIndex(i), 16);
    CellRect(pool, i);
    // Removed once the owner is free or the index is negative; the fade below still runs this
    // frame.
    if (OwnerFree(pool, o)) {
        pool.RemoveEntry(EntryIndex(i));
    }
    // Alpha falls by 1 a frame from 128, so a layer is clear after 128 released frames, before its
    // barrier goes at 183.
    if (e.state[i] == kReleased) {
        e.alpha[i] = e.alpha[i] > 0 ? e.alpha[i] - 1 : 0;
    }
}

} // namespace

bool SetUp(EnemyZ& pool, int32_t i, int32_t param) {
    // Elevator rows are tried first; for the barrier kinds the lookup misses and the switch
    // decides. false tells the pool this file does not hold the kind.
    const int32_t k = pool.e.kind[i];
    if (const ElevatorRow* row = ElevatorRowOf(k)) {
        SetUpElevator(pool, i, *row);
        return true;
    }
    switch (k) {
    case kBarrier:
        SetUpBarrier(pool, i, param);
        return true;
    case kBarrierLayer:
        SetUpLayer(pool, i);
        return true;
    case kBarrierPlate:
        SetUpPlate(pool, i);
        return true;
    default:
        return false;
    }
}

bool Step(EnemyZ& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kFloorElevator:
        StepFloorElevator(pool, i);
        return true;
    case kLightRing:
        StepLightRing(pool, i);
        return true;
    case kArrivalElevator:
        StepArrivalElevator(pool, i);
        return true;
    case kBarrier:
        StepBarrier(pool, i);
        return true;
    case kBarrierLayer:
        StepLayer(pool, i);
        return true;
    case kElevatorFrame:
    case kArrivalFrame:
    case kBarrierPlate:
        return true; // no step of their own
    default:
        return false;
    }
}

} // namespace FloorKinds
