// Entry creation: the kinds' set-ups, the arm chain (children are added inside the parent's set-up,
// so the parent's tail runs after all of them), the wrap and projection, the ground shadow and the
// difficulty's factor on the award.
#include <cmath>

#include "enemies/x/EnemyX.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Shadow.h"

namespace {

// Both values are close to a quarter and an eighth of a turn. An arm's base direction is arm ×
// kQuarterTurn + kArmBase, so arm 2 gives 3.925875.
constexpr float kQuarterTurn = 1.57075f;
constexpr float kArmBase = 0.785375f;

// Standing quarters (circles 0-3) of the four-quarter blocks 1-15; the kind is the pattern's row.
constexpr int32_t kQuarterPattern[16][4] = {
    {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0},
    {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 0},
    {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0},
};

// Kinds 16, 19, 40 and 43 keep a single standing quarter, which OnlyQuarter names.
bool OneQuarterBlock(int32_t k) {
    return k == 16 || k == 19 || k == 40 || k == 43;
}

// Solid kinds get no alive circle in SetUpBlock. Their liveCircles therefore stays 0 and they are
// hit as a whole.
bool SolidBlock(int32_t k) {
    return k == 17 || k == 18 || (k >= 24 && k <= 27) || (k >= 32 && k <= 35) || k == 41 || k == 42;
}

// The one standing quarter of a one-quarter block.
int32_t OnlyQuarter(int32_t k) {
    // The default branch covers 43 and also any other kind passed in.
    switch (k) {
    case 16:
        return 2;
    case 19:
        return 3;
    case 40:
        return 1;
    default: // 43
        return 0;
    }
}

// The swing step every turning arm piece draws.
float DrawSwingStep() {
    const int32_t r = GameRand();
    // For a non-negative draw the step lies between 0.001 and 0.003999 per frame.
    return static_cast<float>(r % 3000) / 1000000.0f + 0.001f;
}

} // namespace

void EnemyX::AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                      int32_t ownerSerial, int32_t param) {
    // A negative answer means no free slot was found. The request is then dropped with nothing
    // written and no serial used.
    const int32_t i = EntryCore::FindFree(e);
    if (i < 0) {
        return;
    }
    // The slot is claimed before the fields are written, so children added during SetUpKind cannot
    // take the same slot.
    EntryCore::Claim(counter, i);
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.kind[i] = entryKind;
    e.serial[i] = entrySerial;
    e.angle[i] = entryAngle;
    e.ownerId[i] = ownerSerial;
    e.WriteAddDefaults(i);
    // For arm pieces this recurses through AddChildren into AddEntry. The children are claimed,
    // set up and given their own tails before this entry's tail below runs.
    SetUpKind(i, param);

    // The tail.
    EntryCore::WrapToCamera(e.worldX[i], e.worldY[i], kPolicy.inclusiveWrap);
    const EntryCore::Projected p = EntryCore::ProjectDirect(e.worldX[i], e.worldY[i]);
    e.boxX[i] = p.x;
    e.boxY[i] = p.y;
    // Kinds below 1000 take their cell from frame on an 8-wide sheet. For a block, frame equals
    // its kind, so kind 12 gives left 128 and top 32. The other kinds from 0 to 44 keep frame 0,
    // which is cell 0.
    if (entryKind < 1000) {
        SetCellRect(i, 8);
    }
    // Of the set-ups here, only SetUpSpoke writes 99, so only spokes register a ground shadow,
    // keyed by this slot's index. Without a shadow task the shadow is skipped with no error.
    if (e.shadowMode[i] == 99) {
        if (auto* shadow = static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0))) {
            shadow->AddEntry(Shadow::kSourceEnemyX, i, e.worldX[i], e.worldY[i], e.scaleX[i], e.scaleY[i],
                             e.angle[i], e.textureSlot[i], e.srcLeft[i], e.srcRight[i], e.srcTop[i],
                             e.srcBottom[i]);
        }
    }
    // The award is scaled last, after the kind's set-up has written its base value.
    e.scoreValue[i] = EntryCore::ScaleReward(e.scoreValue[i]);
}

void EnemyX::SetUpKind(int32_t i, int32_t param) {
    const int32_t k = e.kind[i];
    // 1 to 15 are the four-quarter blocks, and the one-quarter and solid kinds also go to
    // SetUpBlock. The remaining cells from 0 to 44 are 0, 20-23, 28-31, 36-39 and 44, and they
    // take the branch below. A kind matching no branch keeps only the WriteAddDefaults values.
    if ((k >= 1 && k <= 15) || OneQuarterBlock(k) || SolidBlock(k)) {
        SetUpBlock(i);
    } else if ((k >= 0 && k <= 44)) {
        // Cell values without a block of their own take the values of a fresh entry.
        e.hp[i] = e.maxHp[i] = 0.0f;
        e.shadowHeight[i] = 1.0f;
        e.hitHalfW[i] = e.hitHalfH[i] = 16.0f;
        e.circleHalfW[i] = e.circleHalfH[i] = 8.0f;
        e.lockCount[i] = -1;
        e.hitLayer[i] = 76;
        e.shadowMode[i] = 0;
        for (int32_t c = 0; c < kCircles; ++c) {
            e.circleAlive[i][c] = 0;
        }
        e.liveCircles[i] = 0;
    } else if (k == kSpoke) {
        SetUpSpoke(i, param);
    } else if (k == kArmRoot || k == kArmSegment || k == kArmJoint || k == kArmOuterSegment) {
        // The arm set-up runs before its children are added, because AddChildren reads the segment
        // and angle it writes.
        SetUpArm(i, param);
        AddChildren(i, param);
    } else if (k == kArmTip) {
        SetUpTip(i);
    }
}

void EnemyX::SetUpBlock(int32_t i) {
    const int32_t k = e.kind[i];
    e.shadowHeight[i] = e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.alpha[i] = 255;
    e.hitHalfW[i] = e.hitHalfH[i] = 16.0f;
    // Only blocks whose owner link is 1 carry four test circles. For any other owner circleCount
    // is 0.
    e.circleCount[i] = e.ownerId[i] == 1 ? 4 : 0;
    e.baseFrame[i] = e.frame[i] = k;
    e.lockCount[i] = -1;
    e.hitLayer[i] = 76;
    e.shadowMode[i] = 0;
    int32_t standing = 0;
    for (int32_t c = 0; c < kCircles; ++c) {
        int32_t alive = 0;
        // A four-quarter block takes row k of the pattern, and kind 7 gives {0,1,0,1}, so
        // liveCircles is 2. A one-quarter block stands on one circle, and a solid block on none.
        if (k <= 15) {
            alive = kQuarterPattern[k][c];
        } else if (OneQuarterBlock(k)) {
            alive = c == OnlyQuarter(k) ? 1 : 0;
        }
        e.circleAlive[i][c] = alive;
        standing += alive;
    }
    e.liveCircles[i] = standing;
    // Four-quarter blocks have 1 hp and award 1. The others are immune, award nothing, and use
    // 12-pixel circles for one-quarter blocks and 16-pixel circles for solid ones.
    if (k <= 15) {
        e.hp[i] = e.maxHp[i] = 1.0f;
        e.circleHalfW[i] = e.circleHalfH[i] = 8.0f;
        e.scoreValue[i] = 1;
    } else {
        e.hp[i] = e.maxHp[i] = kImmuneHp;
        e.circleHalfW[i] = e.circleHalfH[i] = OneQuarterBlock(k) ? 12.0f : 16.0f;
        e.scoreValue[i] = 0;
    }
}

void EnemyX::SetUpSpoke(int32_t i, int32_t param) {
    const float given = e.angle[i];
    e.shadowHeight[i] = e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.alpha[i] = 255;
    e.hp[i] = e.maxHp[i] = kImmuneHp;
    e.hitHalfW[i] = e.hitHalfH[i] = 32.0f;
    e.circleHalfW[i] = e.circleHalfH[i] = 16.0f;
    e.circleCount[i] = 4;
    for (int32_t c = 0; c < kCircles; ++c) {
        e.circleAlive[i][c] = 1;
    }
    e.liveCircles[i] = 4;
    e.scoreValue[i] = 0;
    e.state[i] = 76;
    e.segment[i] = param;
    // The given angle is kept in turn, and the drawn angle is a quarter turn less.
    e.angle[i] = given - 1.5707964f;
    e.turn[i] = given;
    e.hitSide[i] = -1;
    e.shadowMode[i] = 99;
    e.textureSlot[i] = 8;
    // param picks a 64-pixel column counting leftward from 448: param 0 gives 448 to 512, and
    // param 1 gives 384 to 448.
    e.srcLeft[i] = static_cast<float>(448 - 64 * param);
    e.srcTop[i] = 448.0f;
    e.srcRight[i] = static_cast<float>(512 - 64 * param);
    e.srcBottom[i] = 512.0f;
    e.lockCount[i] = -1;
    e.hitLayer[i] = 76;
}

// Roots, joints and both halves: immune, blocking, drawn from the arm sheet.
void EnemyX::SetUpArm(int32_t i, int32_t param) {
    const int32_t k = e.kind[i];
    e.shadowHeight[i] = e.scaleX[i] = e.scaleY[i] = 1.0f;
    // The root is drawn fully transparent. Its followers copy the alpha it later takes from the
    // boss.
    e.alpha[i] = k == kArmRoot ? 0 : 255;
    e.hp[i] = e.maxHp[i] = kImmuneHp;
    e.hitHalfW[i] = e.hitHalfH[i] = 32.0f;
    e.circleHalfW[i] = e.circleHalfH[i] = 16.0f;
    // Both halves test two circles, while roots and joints test one.
    const bool half = k == kArmSegment || k == kArmOuterSegment;
    e.circleCount[i] = half ? 2 : 1;
    for (int32_t c = 0; c < kCircles; ++c) {
        e.circleAlive[i][c] = c < e.circleCount[i] ? 1 : 0;
    }
    e.liveCircles[i] = e.circleCount[i];
    e.scoreValue[i] = 0;
    e.state[i] = 76;
    e.hitSide[i] = -1;
    e.shadowMode[i] = -1;
    e.textureSlot[i] = 16;
    e.lockCount[i] = -1;
    e.hitLayer[i] = 76;
    int32_t s = 0;
    switch (k) {
    case kArmRoot:
        // param packs two values, arm = param / 8 and segment = param % 8. For example, 19 gives
        // arm 2 and segment 3, and an angle of 2 × 1.57075 + 0.785375.
        e.armIndex[i] = param / 8;
        e.segment[i] = param % 8;
        e.angle[i] = static_cast<float>(e.armIndex[i]) * kQuarterTurn + kArmBase;
        e.subState[i] = kTracking;
        e.swingStep[i] = DrawSwingStep();
        s = 0;
        e.srcTop[i] = 448.0f;
        break;
    case kArmSegment:
        e.armIndex[i] = param / 8;
        e.segment[i] = param % 8;
        e.angle[i] = static_cast<float>(e.armIndex[i]) * kQuarterTurn + kArmBase;
        e.subState[i] = 2;
        s = e.segment[i];
        e.srcTop[i] = 448.0f;
        break;
    case kArmJoint: {
        const int32_t unused = GameRand() % 200;
        (void)unused;
        e.segment[i] = 0;
        e.armIndex[i] = param;
        // param here is the root's index, handed on by segment 7 from its owner link.
        e.angle[i] = static_cast<float>(param / 8) * kQuarterTurn + kArmBase;
        e.subState[i] = kTracking;
        e.swingStep[i] = DrawSwingStep();
        s = 0; // the first cell of its own animation
        e.srcTop[i] = 0.0f;
        break;
    }
    default: // kArmOuterSegment
        e.segment[i] = param;
        e.armIndex[i] = 0;
        e.angle[i] = static_cast<float>(param / 8) * kQuarterTurn + kArmBase;
        e.subState[i] = kTracking;
        e.swingStep[i] = DrawSwingStep();
        s = param;
        e.srcTop[i] = 0.0f;
        break;
    }
    // s picks the 64-pixel column: 0 gives 448 to 512, and 3 gives 256 to 320. Roots and
    // first-half segments use the row at 448, while joints and outer segments use the row at 0.
    e.srcLeft[i] = static_cast<float>(448 - 64 * s);
    e.srcRight[i] = static_cast<float>(512 - 64 * s);
    e.srcBottom[i] = e.srcTop[i] + 64.0f;
}

void EnemyX::SetUpTip(int32_t i) {
    const float given = e.angle[i];
    e.shadowHeight[i] = e.scaleX[i] = e.scaleY[i] = 1.0f;
    e.alpha[i] = 255;
    e.hp[i] = e.maxHp[i] = 24.0f;
    e.hitHalfW[i] = e.hitHalfH[i] = 12.0f;
    e.circleHalfW[i] = e.circleHalfH[i] = 12.0f;
    e.circleCount[i] = 1;
    for (int32_t c = 0; c < kCircles; ++c) {
        e.circleAlive[i][c] = c == 0 ? 1 : 0;
    }
    e.liveCircles[i] = 0;
    e.scoreValue[i] = 100;
    e.itemValue[i] = 500;
    e.lockCount[i] = 9999;
    e.hitLayer[i] = 77;
    e.state[i] = e.subState[i] = 2;
    e.baseFrame[i] = 184;
    e.frame[i] = 186;
    e.textureSlot[i] = 23;
    e.shadowMode[i] = -1;
    // AddChildren passes ±segment as the angle. The sign picks the side, giving 503 with sideAngle
    // -4.71225 for positive and 502 with -1.57075 for negative.
    if (given >= 0.0f) {
        e.sideAngle[i] = -4.71225f;
        e.hitSide[i] = 503;
    } else {
        e.sideAngle[i] = -1.57075f;
        e.hitSide[i] = 502;
    }
    // The magnitude is the segment number. The reload depends on difficulty: (s+4)·15 for 2,
    // (s+6)·10 for 28, and otherwise (s+3)·20. For s = 4 these are 120, 100 and 140. armIndex
    // keeps the same value for StepTip to reload from.
    const int32_t s = static_cast<int32_t>(std::fabs(given));
    int32_t timer;
    if (difficulty == 2) {
        timer = (s + 4) * 15;
    } else if (difficulty == 28) {
        timer = (s + 6) * 10;
    } else {
        timer = (s + 3) * 20;
    }
    e.fireTimer[i] = e.armIndex[i] = timer;
}

// The rest of an arm, added by its root, its segments and its joint. Each child takes the next
// serial, the position the parent was given and the parent's index as its owner.
void EnemyX::AddChildren(int32_t i, int32_t param) {
    const int32_t k = e.kind[i];
    const int32_t s = e.segment[i];
    if (k == kArmRoot) {
        // The segments get params param+1 to param+7. For a root param that is a multiple of 8,
        // this gives segments 1 to 7, and the whole arm comes to 36 entries: root, 7 segments, the
        // joint, 7 outer segments and 20 tips.
        for (int32_t n = 1; n <= 7; ++n) {
            AddChild(i, kArmSegment, e.angle[i], param + n);
        }
    } else if (k == kArmJoint) {
        for (int32_t n = 1; n <= 7; ++n) {
            AddChild(i, kArmOuterSegment, e.angle[i], n);
        }
    } else if (k == kArmSegment && s == 7) {
        // Segment 7 passes its own owner, the root's index, on to the joint as its param.
        AddChild(i, kArmJoint, e.angle[i], e.ownerId[i]);
    } else if (s >= 2 && s <= 6) { // both halves
        AddChild(i, kArmTip, static_cast<float>(s), e.ownerId[i]);
        AddChild(i, kArmTip, -static_cast<float>(s), e.ownerId[i]);
    }
}

void EnemyX::AddChild(int32_t parent, int32_t childKind, float childAngle, int32_t param) {
    // The serial comes from the global counter and is advanced before AddEntry. Grandchildren
    // added inside AddEntry therefore get later serials, in depth-first order.
    const int32_t childSerial = objectSerial;
    objectSerial += 1;
    AddEntry(childKind, e.worldX[parent], e.worldY[parent], childAngle, childSerial, parent, param);
}
