// The record, construction and the entry services of the parts pool: removal, the read-only queries,
// the lock count and the on-screen test.
#include "enemies/x/EnemyX.h"

#include "core/StateSink.h"
#include "core/TaskArena.h"

// Returns slot i to the free state: kind becomes kFreeEntryKind, which is what Live tests, so
// LiveEntryCount stops counting it. The defaults here differ from WriteAddDefaults: texture slot 2
// against 11, scale 1.0 against 0.75, and every circle's alive flag cleared.
void EnemyX::Entries::Reset(int32_t i) {
    boxX[i] = boxY[i] = 0.0f;
    serial[i] = 0;
    kind[i] = kFreeEntryKind;
    worldX[i] = worldY[i] = velX[i] = velY[i] = 0.0f;
    aimOffsetX[i] = aimOffsetY[i] = spriteX[i] = spriteY[i] = anchorDX[i] = anchorDY[i] = 0.0f;
    angle[i] = sideAngle[i] = turn[i] = swingStep[i] = 0.0f;
    alpha[i] = 255;
    ringAlpha[i] = cycle[i] = lifeTimer[i] = 0;
    fireTimer[i] = deathTimer[i] = swingTimer[i] = armIndex[i] = 0;
    srcLeft[i] = srcTop[i] = srcRight[i] = srcBottom[i] = 0.0f;
    textureSlot[i] = 2;
    ownerId[i] = -2;
    fireRequest[i] = 0;
    itemValue[i] = 0;
    scoreValue[i] = 100;
    scaleX[i] = scaleY[i] = shadowHeight[i] = 1.0f;
    targetScale[i] = 0.0f;
    hitHalfW[i] = hitHalfH[i] = 16.0f;
    circleHalfW[i] = circleHalfH[i] = 8.0f;
    lockCount[i] = -1;
    hitLayer[i] = 76;
    hp[i] = maxHp[i] = speed[i] = maxSpeed[i] = 0.0f;
    colorR[i] = colorG[i] = colorB[i] = 0;
    firePattern[i] = bank[i] = deathMode[i] = turnDivisor[i] = flameMode[i] = 0;
    baseFrame[i] = animTick[i] = frame[i] = 0;
    state[i] = subState[i] = hitSide[i] = segment[i] = 2;
    shadowMode[i] = 0;
    circleCount[i] = 4;
    liveCircles[i] = 0;
    for (int32_t k = 0; k < kCircles; ++k) {
        circleScreenX[i][k] = circleScreenY[i][k] = circleX[i][k] = circleY[i][k] = 0.0f;
        circleAlive[i][k] = 0;
    }
    drawLayer[i] = 0;
}

// Called by AddEntry after position, kind, serial, angle and owner are written and before
// SetUpKind. It leaves hp, the hit and circle half-sizes, lockCount, hitLayer, shadowMode and
// circleAlive untouched, so those come from the kind's branch in SetUpKind.
void EnemyX::Entries::WriteAddDefaults(int32_t i) {
    sideAngle[i] = turn[i] = swingStep[i] = 0.0f;
    fireTimer[i] = deathTimer[i] = swingTimer[i] = armIndex[i] = 0;
    alpha[i] = 255;
    textureSlot[i] = 11;
    itemValue[i] = 0;
    scoreValue[i] = 100;
    // Only kinds with no set-up branch in SetUpKind keep this 0.75. The block, spoke, arm and tip
    // set-ups all write 1.0.
    scaleX[i] = scaleY[i] = 0.75f;
    baseFrame[i] = animTick[i] = frame[i] = 0;
    state[i] = subState[i] = hitSide[i] = segment[i] = 2;
    circleCount[i] = 4;
    // Only the circle positions are cleared. The alive flags are left for the kind's set-up to
    // write.
    for (int32_t k = 0; k < kCircles; ++k) {
        circleScreenX[i][k] = circleScreenY[i][k] = circleX[i][k] = circleY[i][k] = 0.0f;
    }
    drawLayer[i] = 0;
}

// Adds the fields shared by every pool through the base first, then each field only this pool
// keeps, under its own name.
void EnemyX::Entries::DigestFields(StateSink& s) const {
    EntryFields<kEntries>::DigestFields(s);
    s.Add("sideAngle", sideAngle);
    s.Add("turn", turn);
    s.Add("swingStep", swingStep);
    s.Add("deathTimer", deathTimer);
    s.Add("swingTimer", swingTimer);
    s.Add("armIndex", armIndex);
    s.Add("shadowHeight", shadowHeight);
    s.Add("circleHalfW", circleHalfW);
    s.Add("circleHalfH", circleHalfH);
    s.Add("hitSide", hitSide);
    s.Add("segment", segment);
    s.Add("circleCount", circleCount);
    s.Add("liveCircles", liveCircles);
    s.Add("circleScreenX", circleScreenX);
    s.Add("circleScreenY", circleScreenY);
    s.Add("circleX", circleX);
    s.Add("circleY", circleY);
    s.Add("circleAlive", circleAlive);
}

// counter starts at 0 and every slot is reset, so the pool starts with all 3000 entries free.
EnemyX::EnemyX() {
    kind = 0;
    groupId = TaskGroup::EnemyX;
    state = 2;
    counter = 0;
    counter2 = 0;
    // 2 is not the found value 6.
    ownerFound = 2;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.Reset(i);
    }
}

void EnemyX::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("ownerFound", ownerFound);
    e.DigestFields(s);
}

int32_t EnemyX::LiveEntryCount() const {
    int32_t n = 0;
    // Only slots below the used count are scanned, also capped at kEntries. Live slots at or past
    // counter are not counted.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += Live(i) ? 1 : 0;
    }
    return n;
}

void EnemyX::RemoveEntry(EntryIndex index) {
    // counter is passed by reference so the core can adjust the used count when the entry goes.
    EntryCore::Remove(kPolicy, e, counter, index.value);
}

void EnemyX::GetEntryInfo(EntryInfo* record, EntryIndex index) const {
    // The index is passed unchecked, so the core does the fill and any range handling.
    EntryCore::FillInfo(e, record, index.value);
}

// Code 1 and 2 give the hit half-width and half-height, 3 and 4 the world position, 5 the angle, 6
// and 7 the scale. Any other code gives 0.0. A free slot inside the pool still returns whatever
// values it holds, because Live is not checked.
float EnemyX::GetParamFloat(EntryIndex index, int32_t code) const {
    const int32_t i = index.value;
    if (!InPool(i)) {
        return 0.0f;
    }
    switch (code) {
    case 1:
        return e.hitHalfW[i];
    case 2:
        return e.hitHalfH[i];
    case 3:
        return e.worldX[i];
    case 4:
        return e.worldY[i];
    case 5:
        return e.angle[i];
    case 6:
        return e.scaleX[i];
    case 7:
        return e.scaleY[i];
    default:
        return 0.0f;
    }
}

// Code 1 gives the kind, 2 the alpha, 3 the hit layer, and 10 to 13 give state, subState, hitSide
// and segment. Codes 4 to 9 and all others give 0, the same as a stored zero, so a caller cannot
// tell the two apart.
int32_t EnemyX::GetParamInt(EntryIndex index, int32_t code) const {
    const int32_t i = index.value;
    if (!InPool(i)) {
        return 0;
    }
    switch (code) {
    case 1:
        return e.kind[i];
    case 2:
        return e.alpha[i];
    case 3:
        return e.hitLayer[i];
    case 10:
        return e.state[i];
    case 11:
        return e.subState[i];
    case 12:
        return e.hitSide[i];
    case 13:
        return e.segment[i];
    default:
        return 0;
    }
}

// Answers 1 or -1 rather than a bool. The test uses the projected screen box boxX/boxY, not the
// world position, and a free slot inside the pool is tested like a live one.
int32_t EnemyX::IsOnScreen(EntryIndex index, float margin) const {
    if (!InPool(index.value)) {
        return -1;
    }
    return EntryCore::InField(e.boxX[index.value], e.boxY[index.value], margin) ? 1 : -1;
}

void EnemyX::ReleaseLock(EntryIndex index) {
    if (InPool(index.value)) {
        // The core changes lockCount through the reference. An index outside the pool is ignored.
        EntryCore::ReleaseLock(e.lockCount[index.value]);
    }
}

void EnemyX::AnimateTile(EntryIndex index) {
    const int32_t i = index.value;
    if (!InPool(i)) {
        return;
    }
    // animTick runs 1 to 5, and on the fifth call the frame advances and the tick restarts, so
    // each cell shows for five calls.
    e.animTick[i] += 1;
    if (e.animTick[i] > 4) {
        e.frame[i] += 1;
        e.animTick[i] = 0;
        // The cycle wraps back to baseFrame when the frame reaches a multiple of 4. For a tip's
        // base of 184 this gives 184, 185, 186, 187, and then 188 returns to 184. The rectangle is
        // rewritten on every call, even when the frame is unchanged.
        if (e.frame[i] % 4 == 0) {
            e.frame[i] = e.baseFrame[i];
        }
    }
    SetCellRect(i, 16);
}

// The 32 x 32 cell `frame` of a sheet `cellsPerRow` cells wide.
void EnemyX::SetCellRect(int32_t i, int32_t cellsPerRow) {
    // Example: cell 186 on a 16-wide sheet has column 10 and row 11. That gives left 320, top 352,
    // right 352 and bottom 384.
    const int32_t cell = e.frame[i];
    e.srcLeft[i] = static_cast<float>((cell % cellsPerRow) * 32);
    e.srcTop[i] = static_cast<float>((cell / cellsPerRow) * 32);
    e.srcRight[i] = e.srcLeft[i] + 32.0f;
    e.srcBottom[i] = e.srcTop[i] + 32.0f;
}
