// The record, construction and the entry services: removal, counts, owner and serial lookups, the
// clears, the on-screen test, distance, the arrival, departure and animation steps, the nearest
// search, lock release, the terrain probe and the pursuit step.
#include "enemies/h/EnemyH.h"

#include <cmath>

#include "enemies/h/EnemyHHooks.h"
#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "stages/StageBase.h"

namespace {

// A removed entry of this kind clears the ship's missile alert.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.57079637f;
constexpr int32_t kMissileKind = 200;

// Once into 0..size: a value at or above the size loses one size, a negative one gains one.
float WrapOnce(float v, float size) {
    if (v >= size) {
        return v - size;
    }
    if (v < 0.0f) {
        return v + size;
    }
    // Only one size is taken off or added: WrapOnce(2500, 1000) gives 1500.
    return v;
}

} // namespace

// The blank state of a slot; ResetPool writes it to every slot, and kFreeEntryKind marks the slot
// unused.
void EnemyH::Entries::Reset(int i) {
    boxX[i] = boxY[i] = 0.0f;
    serial[i] = 0;
    kind[i] = kFreeEntryKind;
    worldX[i] = worldY[i] = velX[i] = velY[i] = 0.0f;
    aimOffsetX[i] = aimOffsetY[i] = spriteX[i] = spriteY[i] = 0.0f;
    anchorDX[i] = anchorDY[i] = angle[i] = radius[i] = spin[i] = 0.0f;
    alpha[i] = ringAlpha[i] = 255;
    cycle[i] = lifeTimer[i] = auxCounter[i] = 0;
    srcLeft[i] = srcTop[i] = srcRight[i] = srcBottom[i] = 0.0f;
    textureSlot[i] = 2;
    ownerId[i] = -2;
    fireRequest[i] = -1;
    scoreValue[i] = 100;
    scaleX[i] = scaleY[i] = targetScale[i] = 0.75f;
    hitHalfW[i] = hitHalfH[i] = 16.0f;
    shadowMode[i] = 0;
    colorR[i] = colorG[i] = colorB[i] = 255;
    lockCount[i] = -1;
    hitLayer[i] = 76;
    speed[i] = maxSpeed[i] = hp[i] = maxHp[i] = 0.0f;
    firePattern[i] = fireTimer[i] = baseFrame[i] = animTick[i] = bank[i] = frame[i] = 0;
    state[i] = subState[i] = moveMode[i] = 2;
    deathMode[i] = -1;
    itemValue[i] = 100;
    turnDivisor[i] = 200;
    flameMode[i] = -1;
    tallyMode[i] = -1;
    drawLayer[i] = 0;
    hitFlag[i] = -1;
}

// Unlike Reset, ringAlpha starts at 0 and shadowMode at 2. Position, angle, kind, serial, owner,
// hit points, speeds, lock count and hit layer are left as they are.
void EnemyH::Entries::WriteFrame(int i) {
    velX[i] = velY[i] = 0.0f;
    cycle[i] = lifeTimer[i] = auxCounter[i] = ringAlpha[i] = 0;
    fireTimer[i] = baseFrame[i] = animTick[i] = bank[i] = frame[i] = drawLayer[i] = 0;
    scaleX[i] = scaleY[i] = 0.75f;
    alpha[i] = colorR[i] = colorG[i] = colorB[i] = 255;
    fireRequest[i] = flameMode[i] = tallyMode[i] = -1;
    hitHalfW[i] = hitHalfH[i] = 16.0f;
    state[i] = subState[i] = moveMode[i] = shadowMode[i] = textureSlot[i] = 2;
    scoreValue[i] = itemValue[i] = 100;
}

void EnemyH::Entries::DigestFields(StateSink& s) const {
    // The shared pool fields go first, then the six that only this pool keeps.
    EntryFields<kEntries>::DigestFields(s);
    s.Add("radius", radius);
    s.Add("spin", spin);
    s.Add("auxCounter", auxCounter);
    s.Add("moveMode", moveMode);
    s.Add("tallyMode", tallyMode);
    s.Add("hitFlag", hitFlag);
}

EnemyH::EnemyH() {
    kind = 0;
    groupId = TaskGroup::EnemyH;
    state = 2;
    speed = 0.0f;
    counter2 = 0;
    shotSpeed = 10.0f;
    // Last, so the used count and every entry start blank.
    ResetPool();
}

void EnemyH::ResetPool() {
    counter = 0;
    for (int i = 0; i < kEntries; ++i) {
        e.Reset(i);
    }
}

void EnemyH::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("shotSpeed", shotSpeed);
    e.DigestFields(s);
}

int32_t EnemyH::LiveEntryCount() const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += Live(i) ? 1 : 0;
    }
    return n;
}

void EnemyH::RemoveEntry(EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    // The kind is read before the core removes the entry. The alert reaches the ship only when a
    // player task exists.
    if (e.kind[index.value] == kMissileKind) {
        if (TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0)) {
            EnemyHHooks::Get().SetMissileAlert(ship, -1);
        }
    }
    EntryCore::Remove(kPolicy, e, counter, index.value);
}

void EnemyH::GetEntryInfo(EntryInfo* record, EntryIndex index) const {
    // The index is passed to FillInfo as is.
    EntryCore::FillInfo(e, record, index.value);
}

int32_t EnemyH::CountKind(int32_t entryKind) const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += Live(i) && e.kind[i] == entryKind ? 1 : 0;
    }
    return n;
}

int32_t EnemyH::CountOwner(int32_t owner) const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += Live(i) && e.ownerId[i] == owner ? 1 : 0;
    }
    return n;
}

// usedCount is read again at every step: destructions may add entries behind the current one.
void EnemyH::DestroyOwnedEntries(int32_t owner) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.ownerId[i] == owner) {
            DestroyEntry(0, kLinkedKill, EntryIndex(i));
        }
    }
}

// Mode 2 clears the field without reward (the wrecks of kinds 17 and 18 stay); mode 10 takes the
// missiles and shells; mode 7 takes those and tells every other entry to leave.
void EnemyH::ClearByMode(int32_t mode) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        const int32_t k = e.kind[i];
        // Kinds 200 to 203 count as missiles for modes 10 and 7.
        const bool missile = k >= 200 && k <= 203;
        if (mode == 2) {
            // In mode 2 every scanned slot except kinds 17 and 18 goes to DestroyEntry. Modes
            // other than 2, 10 and 7 do nothing.
            if (k != 17 && k != 18) {
                DestroyEntry(0, kGameRemoval, EntryIndex(i));
            }
        } else if (mode == 10 || mode == 7) {
            if (missile) {
                DestroyEntry(0, kGameRemoval, EntryIndex(i));
            } else if (mode == 7 && Live(i)) {
                e.moveMode[i] = 7;
            }
        }
    }
}

float EnemyH::IsSerialAlive(int32_t entrySerial) const {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        // The first slot holding that serial decides: if it is free, the answer is 0 even when a
        // later slot carries the same serial.
        if (e.serial[i] == entrySerial) {
            return Live(i) ? 9999.0f : 0.0f;
        }
    }
    return 0.0f;
}

void EnemyH::ReleaseLock(EntryIndex index) {
    if (EntryCore::InRange(kPolicy, index)) {
        // The lock count is handed to the core by reference.
        EntryCore::ReleaseLock(e.lockCount[index.value]);
    }
}

int32_t EnemyH::IsOnScreen(EntryIndex index, float margin) const {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    // The test uses the screen position (spriteX, spriteY), not the world position.
    return EntryCore::InField(e.spriteX[index.value], e.spriteY[index.value], margin) ? 1 : -1;
}

int32_t EnemyH::FindNearestOnScreen(float x, float y) const {
    EntryCore::Nearest nearest;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        // Kind 5002, free slots and states 45 and 63 are never candidates. The rest must also lie
        // within 128 px of the field.
        if (e.kind[i] == 5002 || !Live(i) || e.state[i] == 45 || e.state[i] == 63) {
            continue;
        }
        if (!EntryCore::InField(e.spriteX[i], e.spriteY[i], 128.0f)) {
            continue;
        }
        // The distance is measured in world coordinates from (x, y), although the on-screen test
        // used screen coordinates.
        const float dx = e.worldX[i] - x;
        const float dy = e.worldY[i] - y;
        nearest.Offer(std::sqrt(dx * dx + dy * dy), i);
    }
    return nearest.index;
}

float EnemyH::DistanceToCamera(EntryIndex index) const {
    if (!EntryCore::InRange(kPolicy, index)) {
        return 0.0f;
    }
    return EntryCore::DistanceToCamera(e.worldX[index.value], e.worldY[index.value]);
}

int32_t EnemyH::ArriveStep(EntryIndex index, float startScale, float step) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    return EntryCore::ArriveStep(e, index.value, startScale, step);
}

// Shrinks and fades; the removal comes on the call after alpha has reached 0.
void EnemyH::LeaveStep(EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    // The scale shrinks on every call, including the one that removes. From alpha 255 at 2 per
    // call: 127 calls reach 1, the 128th clamps -1 to 0, and the 129th removes.
    e.scaleX[i] -= 0.0078431375f;
    e.scaleY[i] -= 0.0078431375f;
    if (e.alpha[i] == 0) {
        RemoveEntry(index);
        return;
    }
    if (e.alpha[i] > 0) {
        e.alpha[i] -= 2;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
        }
    }
}

void EnemyH::StepAnimation(EntryIndex index, int32_t mode, int32_t hold) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    int32_t& f = e.frame[i];
    const int32_t base = e.baseFrame[i];
    // Other modes leave frame and animTick alone but still refresh the source rectangle.
    if (mode == 0 || mode == 1 || mode == 2 || mode == 10) {
        e.animTick[i] += 1;
        if (e.animTick[i] > hold) {
            e.animTick[i] = 0;
            if (mode == 0 || mode == 1) {
                f += 1;
                // Mode 0 loops 8 cells and mode 1 loops 4, wrapping when the frame hits a
                // multiple. Base 8 in mode 1 runs 8, 9, 10, 11, then 12 goes back to 8.
                if (f % (mode == 0 ? 8 : 4) == 0) {
                    f = base;
                }
            } else if (mode == 2) {
                // Mode 2 jumps to a random cell base + GameRand() % 7 on each advance.
                f = base + GameRand() % 7;
            } else {
                // Mode 10 climbs toward base + 7 and stops there. The bank then folds the frame
                // back: bank below -1 keeps it in cells 0 and 1; bank from -1 to 1 keeps it in 2
                // to 5; a bank above 1 lets it reach 7.
                if (f < base + 7) {
                    f += 1;
                }
                const int32_t b = e.bank[i];
                if (b < -1) {
                    if (f % 8 >= 2) {
                        f = base; // banking one way: a two-cell loop
                    }
                } else if (b <= 1) {
                    if (f % 8 >= 6) {
                        f = base + 2; // level: cells 2-5
                    }
                }
            }
        }
    }
    // Recomputed on every call, 16 cells of 32 px per sheet row.
    e.srcLeft[i] = static_cast<float>((f % 16) * 32);
    e.srcRight[i] = e.srcLeft[i] + 32.0f;
    e.srcTop[i] = static_cast<float>((f / 16) * 32);
    e.srcBottom[i] = e.srcTop[i] + 32.0f;
}

int32_t EnemyH::ProbeTerrain(float x, float y, float probeAngle, float dist) {
    // The probe point lies dist away along probeAngle - pi/2, so angle 0 probes toward smaller y.
    // Each coordinate is wrapped once into the world size.
    const float px = WrapOnce(x + std::cos(probeAngle - kHalfPi) * dist, worldWidth);
    const float py = WrapOnce(y + std::sin(probeAngle - kHalfPi) * dist, worldHeight);
    auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
    if (stage == nullptr) {
        return 0;
    }
    // Stage 7 answers 7 or 9 for those tiles and 1 for any other; stage 13 answers 7 or 1; stage
    // 11 gives the raw object cell. Any other stage, or no stage task, gives 0.
    switch (stageId) {
    case 7: {
        const int32_t tile = stage->TileAt(px, py);
        return tile == 7 || tile == 9 ? tile : 1;
    }
    case 13:
        return stage->TileAt(px, py) == 7 ? 7 : 1;
    case 11: {
        // The overlay (object) layer, read unchanged.
        const int32_t* cells = stage->LayerCells(StageBase::kLayerObjects);
        const int32_t cols = stage->objectMapCols;
        const int32_t rows = stage->objectMapRows;
        if (cells == nullptr || cols <= 0 || rows <= 0 || stage->capacity <= 0) {
            return 0;
        }
        // The column and row are 32-px cells wrapped by the map size. Rows are strided by
        // capacity, not by the column count.
        const int32_t col = (static_cast<int32_t>(px) / 32) % cols;
        const int32_t row = (static_cast<int32_t>(py) / 32) % rows;
        return cells[row * stage->capacity + col];
    }
    default:
        return 0;
    }
}

// Pursuit of a point that moves with the ship: the wanted velocity is taken outright when it lies
// within this frame's turn, else the velocity turns one step toward it and the speed brakes.
float EnemyH::SteerToAim(EntryIndex index, int32_t mode, float accel, float decel) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return 0.0f;
    }
    const int32_t i = index.value;
    // The target is the camera point plus this entry's aim offset.
    const float dx = cameraX + e.aimOffsetX[i] - e.worldX[i];
    const float dy = cameraY + e.aimOffsetY[i] - e.worldY[i];
    const float b = std::atan2(dy, dx);
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float vx = e.velX[i];
    const float vy = e.velY[i];
    float wx = vx;
    float wy = vy;
    if (dist != 0.0f) {
        wx = dx / dist * e.maxSpeed[i];
        wy = dy / dist * e.maxSpeed[i];
    }
    // The turn grows with the bearing: with the default divisor 200 and b = pi/2, t = pi * pi /
    // 400 ≈ 0.025 rad. a is the velocity turned by +t and b by -t.
    const float t = kPi / static_cast<float>(e.turnDivisor[i]) * b;
    const float c = std::cos(t);
    const float s = std::sin(t);
    const float ax = vx * c - vy * s;
    const float ay = vy * c + vx * s;
    const float bx = vx * c + vy * s;
    const float by = vy * c - vx * s;
    if (wx * vx + wy * vy < ax * vx + ay * vy) {
        // Mode 1 lets the speed brake down toward -maxSpeed. Any other mode stops braking once the
        // speed is no longer above maxSpeed / 1.4 (5 for maxSpeed 7).
        const float floor = mode == 1 ? -e.maxSpeed[i] : e.maxSpeed[i] / 1.4f;
        if (e.speed[i] > floor) {
            e.speed[i] -= decel;
        }
        // The turn closer to the target wins, and a tie goes to a. The bank records the choice (8
        // for b, -8 for a, 0 when the wanted velocity is taken), which StepAnimation mode 10
        // reads.
        if (dx * ax + dy * ay < dx * bx + dy * by) {
            e.velX[i] = bx;
            e.velY[i] = by;
            e.bank[i] = 8;
        } else {
            e.velX[i] = ax;
            e.velY[i] = ay;
            e.bank[i] = -8;
        }
    } else {
        if (e.speed[i] < e.maxSpeed[i]) {
            e.speed[i] += accel;
        }
        e.velX[i] = wx;
        e.velY[i] = wy;
        e.bank[i] = 0;
    }
    // A velocity taken outright has length maxSpeed, so this step then moves speed px. The
    // returned distance is measured before the move.
    e.worldX[i] += e.velX[i] * e.speed[i] / e.maxSpeed[i];
    e.worldY[i] += e.velY[i] * e.speed[i] / e.maxSpeed[i];
    return dist;
}
