// Entry creation: the lowest free entry, the frame values, the kind's own set-up (fighters, ground
// emplacements and escorts, swaying bombers and carriers) and the common tail (wrap, projection,
// tally, source rectangle, stage shadows, ground shadow, difficulty scaling).
#include <cmath>

#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHBossKinds.h"
#include "enemies/h/EnemyHChains.h"
#include "enemies/h/EnemyHCreatures.h"
#include "enemies/h/EnemyHHooks.h"
#include "enemies/h/EnemyHMissiles.h"
#include "enemies/h/EnemyHSpecial.h"
#include "enemies/h/EnemyHVessel.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Shadow.h"
#include "hud/Score.h"

namespace {

// Kinds of this pool's first family.
constexpr int32_t kWanderer = 0, kInterceptor = 1, kBomber = 2, kRiser = 3, kImmuneTurret = 5,
                  kEscortLeader = 6, kBundleMember = 7, kCarrier = 8, kEscort = 9, kHeavyInterceptor = 10,
                  kWalker = 11, kDelta = 12, kCoreRider = 13;
// Kind that AddCompanion passes to AddEntry. Because it is 1000 or more, entries of this kind skip
// the source-rectangle step in CreationTail.
constexpr int32_t kCompanionKind = 5001;
// How often a search for a free spot may draw before it keeps the last spot.
constexpr int32_t kSpotTries = 64;

// One row of the set-up table: the values every listed kind writes.
struct SetUp {
    // phase is written to subState. hp fills both hp and maxHp, and scale fills both scaleX and
    // scaleY.
    int32_t hitLayer, state, phase;
    float speed, maxSpeed, hp;
    int32_t firePattern;
    int32_t animBase, animCell;
    float scale, targetScale;
    int32_t alpha, lockCount;
};

// Writes every row value into entry i and sets deathMode to 41 for each kind set up through this
// table. Timers, velocities, aim offsets, life and rewards are left for the caller to write
// afterwards.
void Apply(EnemyH::Entries& e, int32_t i, const SetUp& s) {
    e.hitLayer[i] = s.hitLayer;
    e.state[i] = s.state;
    e.subState[i] = s.phase;
    e.speed[i] = s.speed;
    e.maxSpeed[i] = s.maxSpeed;
    e.hp[i] = e.maxHp[i] = s.hp;
    e.firePattern[i] = s.firePattern;
    e.baseFrame[i] = s.animBase;
    e.frame[i] = s.animCell;
    e.scaleX[i] = e.scaleY[i] = s.scale;
    e.targetScale[i] = s.targetScale;
    e.alpha[i] = s.alpha;
    e.lockCount[i] = s.lockCount;
    e.deathMode[i] = 41;
}

// An offset pushed `push` px further away from 0.
float PushedOut(int32_t v, int32_t push) {
    // Zero counts as positive. With push 208, v = 0 gives 208 and v = -16 gives -224.
    return static_cast<float>(v >= 0 ? v + push : v - push);
}

} // namespace

// Returns the new entry's index, or -1 when FindFree finds none. Kind, serial, position, angle and
// owner are written before WriteFrame and the set-up because set-ups read them: boss kinds read
// ownerId and angle, and swaying kinds may move the position. A kind reported as unlisted still
// runs CreationTail; only SetUpEnd::Finished skips it.
int32_t EnemyH::AddEntry(int32_t entryKind, float x, float y, float entryAngle, int32_t entrySerial,
                         int32_t owner) {
    const int32_t i = EntryCore::FindFree(e);
    if (i < 0) {
        return -1;
    }
    EntryCore::Claim(counter, i);
    e.kind[i] = entryKind;
    e.serial[i] = entrySerial;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.angle[i] = entryAngle;
    e.ownerId[i] = owner;
    e.WriteFrame(i);
    // The spawn arguments are passed on as well, because a set-up may keep them as an anchor or
    // offset while worldX/worldY change. For example, ground kinds copy them into aimOffsetX/Y.
    const SetUpEnd end = SetUpKind(i, x, y);
    if (end == SetUpEnd::Unlisted) {
        EnemyHHooks::Get().ReportUnlistedKind(entryKind);
    }
    if (end != SetUpEnd::Finished) {
        CreationTail(i);
    }
    return i;
}

// Unlisted for a kind without a set-up of its own (19 and 20 have none and are not reported).
EnemyH::SetUpEnd EnemyH::SetUpKind(int32_t i, float x, float y) {
    if (EnemyHCreatures::SetUp(*this, i) || EnemyHVessel::SetUp(*this, i) ||
        EnemyHBossKinds::SetUp(*this, i, x, y)) {
        return SetUpEnd::Tail;
    }
    // kSetUpEndsCreation stops AddEntry before the tail. Any other result lets the local switch
    // try the kind.
    switch (EnemyHChains::SetUp(*this, i, x, y)) {
    case EnemyHChains::kSetUpDone:
        return SetUpEnd::Tail;
    case EnemyHChains::kSetUpEndsCreation:
        return SetUpEnd::Finished;
    default:
        break;
    }
    switch (e.kind[i]) {
    case kWanderer:
    case kInterceptor:
    case kHeavyInterceptor:
    case kDelta:
        SetUpFighters(i);
        return SetUpEnd::Tail;
    case kRiser:
    case kImmuneTurret:
    case kEscortLeader:
    case kEscort:
    case kWalker:
        SetUpGround(i, x, y);
        return SetUpEnd::Tail;
    case kBomber:
    case kBundleMember:
    case kCarrier:
    case kCoreRider:
        SetUpSwaying(i);
        return SetUpEnd::Tail;
    case 19:
    case 20:
        return SetUpEnd::Tail;
    case EnemyHSpecial::kItem:
    case EnemyHSpecial::kCompanion:
    case EnemyHSpecial::kItemCarrier:
    case EnemyHSpecial::kLargeBody:
    case EnemyHSpecial::kSmallBody:
    case EnemyHSpecial::kStandingSprite:
        // These kinds count as unlisted when EnemyHSpecial declines them.
        return EnemyHSpecial::SetUp(*this, i) ? SetUpEnd::Tail : SetUpEnd::Unlisted;
    case EnemyHSpecial::kBeacon:
        // The beacon's set-up result is ignored, and it never gets the common tail. No wrap,
        // projection, source rectangle or reward scaling is applied to it here.
        EnemyHSpecial::SetUp(*this, i);
        return SetUpEnd::Finished;
    default:
        return EnemyHMissiles::SetUp(*this, i) ? SetUpEnd::Tail : SetUpEnd::Unlisted;
    }
}

void EnemyH::SetUpFighters(int32_t i) {
    switch (e.kind[i]) {
    case kWanderer: {
        const int32_t t = GameRand();
        Apply(e, i, {77, 2, 43, 2.25f, 2.25f, 16.0f, 3, 64, 66, 2.5f, 1.0f, 0, 1});
        // For a non-negative draw, the fire timer is 20..69 frames and each aim offset is -32..31
        // px. Velocity is 2.25 along 1.5 rad.
        e.fireTimer[i] = t % 50 + 20;
        e.velX[i] = std::cos(1.5f) * 2.25f;
        e.velY[i] = std::sin(1.5f) * 2.25f;
        const int32_t gx = GameRand();
        e.aimOffsetX[i] = static_cast<float>(gx % 64 - 32);
        const int32_t gy = GameRand();
        e.aimOffsetY[i] = static_cast<float>(gy % 64 - 32);
        e.lifeTimer[i] = 1500;
        e.scoreValue[i] = 1000;
        e.flameMode[i] = 2;
        break;
    }
    case kInterceptor: {
        const int32_t r = GameRand();
        Apply(e, i, {77, 2, 43, 0.0f, 10.0f, 48.0f, 16, 88, 90, 2.5f, 0.75f, 0, 1});
        // Replaces the row's speed of 0 with 3.00..9.99. For example, r % 700 = 250 gives 2.5 + 3
        // = 5.5.
        e.speed[i] = static_cast<float>((r % 700) / 100.0 + 3.0);
        e.fireTimer[i] = 99999;
        e.flameMode[i] = 14;
        e.turnDivisor[i] = 360;
        break;
    }
    case kHeavyInterceptor:
        // targetScale is 1.0 on stage 8 and 0.75 elsewhere. lockCount is 3 instead of 1.
        Apply(e, i, {77, 2, 43, 10.0f, 10.0f, 80.0f, 16, 120, 122, 2.5f, stageId == 8 ? 1.0f : 0.75f, 0, 3});
        e.fireTimer[i] = 99999;
        e.flameMode[i] = 14;
        e.turnDivisor[i] = 320;
        e.scoreValue[i] = 1000;
        e.kind[i] = kInterceptor; // from here on it is an interceptor
        break;
    default: { // kDelta
        const int32_t t = GameRand();
        // Unlike the other fighters, the delta starts in phase 2. Its fire timer is 20..39 frames.
        Apply(e, i, {77, 2, 2, 6.0f, 11.0f, 160.0f, 17, 136, 138, 2.5f, 1.0f, 0, 1});
        e.fireTimer[i] = t % 20 + 20;
        e.flameMode[i] = 14;
        e.turnDivisor[i] = 240;
        e.scoreValue[i] = 10000;
        break;
    }
    }
}

void EnemyH::SetUpGround(int32_t i, float x, float y) {
    const int32_t k = e.kind[i];
    if (k == kWalker) {
        // Apply touches no position, so running the search first only means its random draws come
        // before the fire-timer draw.
        MoveOntoOpenGround(i);
        const int32_t t = GameRand();
        Apply(e, i, {77, 2, 43, 2.25f, 2.25f, 4.0f, 3, 80, 82, 2.5f, 1.25f, 0, 1});
        // Fire timer is 20..119 frames. The rest repeats the wanderer's motion and aim set-up,
        // adding its own shadow mode, texture slot and counter.
        e.fireTimer[i] = t % 100 + 20;
        e.velX[i] = std::cos(1.5f) * 2.25f;
        e.velY[i] = std::sin(1.5f) * 2.25f;
        const int32_t gx = GameRand();
        e.aimOffsetX[i] = static_cast<float>(gx % 64 - 32);
        const int32_t gy = GameRand();
        e.aimOffsetY[i] = static_cast<float>(gy % 64 - 32);
        e.lifeTimer[i] = 1500;
        e.scoreValue[i] = 1000;
        e.shadowMode[i] = 7;
        e.textureSlot[i] = 23;
        e.auxCounter[i] = 0;
        e.flameMode[i] = 2;
        return;
    }
    // Risers, turrets and escorts: the circle's phase is drawn before the fire timer.
    const int32_t c = GameRand();
    const int32_t t = GameRand();
    switch (k) {
    case kRiser:
        Apply(e, i, {75, 2, 43, 4.0f, 4.0f, 4.0f, 3, 184, 186, 0.5f, 1.0f, 255, 1});
        break;
    case kImmuneTurret:
        // hp is kImmuneHp and lockCount is -1, the same lockCount the escort leader gets.
        Apply(e, i, {75, 2, 43, 4.0f, 4.0f, kImmuneHp, 3, 24, 26, 0.5f, 1.0f, 255, -1});
        break;
    case kEscortLeader:
        Apply(e, i, {75, 2, 43, 4.0f, 4.0f, 32.0f, 3, 40, 42, 0.5f, 1.0f, 255, -1});
        break;
    default: // kEscort
        Apply(e, i, {77, 2, 43, 4.0f, 4.0f, 4.0f, 3, 48, 50, 2.5f, 1.0f, 0, 1});
        // Only the escort gets this counter, 1200.
        e.auxCounter[i] = 1200;
        break;
    }
    e.bank[i] = 9999;
    // For non-negative draws, cycle is 0..19 and the fire timer is 0..149.
    e.cycle[i] = c % 20;
    e.fireTimer[i] = t % 150;
    if (k == kRiser) {
        // A drift in a whole number of radians.
        const int32_t r = GameRand();
        // r % 314 then % 100 gives 0..99. For example, r = 250 gives 50, so the drift is a vector
        // of length 4 at 50 rad.
        const float a = static_cast<float>((r % 314) % 100);
        e.aimOffsetX[i] = std::cos(a) * 4.0f;
        e.aimOffsetY[i] = std::sin(a) * 4.0f;
    } else {
        // The other ground kinds keep the spawn point in their aim offsets.
        e.aimOffsetX[i] = x;
        e.aimOffsetY[i] = y;
    }
}

void EnemyH::SetUpSwaying(int32_t i) {
    const int32_t k = e.kind[i];
    if (k == kCarrier || k == kCoreRider) {
        // Carriers and core riders are moved before anything else, so the companion added below
        // starts at the new spot.
        MoveAwayFromShip(i);
    }
    const int32_t t = GameRand();
    switch (k) {
    case kBomber:
        // The bomber returns early. It keeps lifeTimer 700, gets no bank, cycle or hit half size,
        // and adds no companion.
        Apply(e, i, {77, 2, 43, 3.0f, 3.0f, 96.0f, 1, 56, 58, 4.5f, 1.5f, 0, 1});
        e.fireTimer[i] = t % 100 + 50;
        e.velX[i] = std::cos(0.2f) * 0.5f;
        e.velY[i] = std::sin(0.2f) * 0.5f;
        e.lifeTimer[i] = 700;
        e.shadowMode[i] = 3;
        e.itemValue[i] = 1000;
        return;
    case kBundleMember:
        Apply(e, i, {77, 2, 50, 4.0f, 4.0f, 2.0f, 15, 80, 82, 2.5f, 1.0f, 0, 1});
        e.fireTimer[i] = t % 100 + 100;
        break;
    case kCarrier:
        Apply(e, i, {76, 2, 2, 4.0f, 4.0f, 2.0f, 18, 8, 10, 1.0f, 1.0f, 255, 1});
        e.fireTimer[i] = t % 100 + 200;
        break;
    default: { // kCoreRider
        const int32_t r = GameRand();
        // For a non-negative draw, scale is 3.0..3.9 in steps of 0.1 and is used as both scale and
        // target. lockCount is 0.
        const float s = static_cast<float>(3.0 + (r % 10) / 10.0);
        Apply(e, i, {77, 2, 2, 4.0f, 4.0f, 2.0f, 18, 8, 10, s, s, 255, 0});
        e.fireTimer[i] = t % 100 + 200;
        break;
    }
    }
    e.bank[i] = 9999;
    const int32_t c = GameRand();
    e.cycle[i] = c % 360;
    const int32_t life = GameRand();
    // Life is 1000..1199 frames and cycle is 0..359, for non-negative draws.
    e.lifeTimer[i] = life % 200 + 1000;
    switch (k) {
    case kBundleMember: {
        e.hitHalfW[i] = e.hitHalfH[i] = 10.0f;
        const int32_t side = GameRand();
        // Odd draws give phase 50 and even ones 51, replacing the row's 50.
        e.subState[i] = side % 2 == 1 ? 50 : 51;
        break;
    }
    case kCarrier:
        e.hitHalfW[i] = e.hitHalfH[i] = 10.0f;
        // tallyMode 1 makes CreationTail bump the score tally for the carrier.
        e.tallyMode[i] = 1;
        AddCompanion(i);
        break;
    default: // kCoreRider: rides at an offset from the boss core, facing the other way
        e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
        e.angle[i] += 3.1414999961853027f;
        // velX/velY keep the position chosen by MoveAwayFromShip, from before CreationTail wraps
        // worldX/worldY.
        e.velX[i] = e.worldX[i];
        e.velY[i] = e.worldY[i];
        e.shadowMode[i] = 8;
        AddCompanion(i);
        break;
    }
}

// A spot at least 256 px from the ship; the search gives up after a bounded number of draws and
// keeps the last spot, and an empty world is not searched at all.
void EnemyH::MoveAwayFromShip(int32_t i) {
    // Distance is measured from the camera. x is drawn from -16..w-17 and y from 16..h+15. An
    // entry already 256 px or more away is not moved, since the test runs before the first draw.
    const int32_t w = static_cast<int32_t>(worldWidth);
    const int32_t h = static_cast<int32_t>(worldHeight);
    if (w <= 0 || h <= 0) {
        return;
    }
    for (int32_t n = 0; n < kSpotTries && DistanceToCamera(EntryIndex(i)) < 256.0f; ++n) {
        const int32_t rx = GameRand();
        e.worldX[i] = static_cast<float>(rx % w - 16);
        const int32_t ry = GameRand();
        e.worldY[i] = static_cast<float>(ry % h + 16);
    }
}

// Open ground around the ship, 224 to 416 px off on each axis; bounded like the search above.
void EnemyH::MoveOntoOpenGround(int32_t i) {
    // Stops at the first spot where ProbeTerrain returns 1, and the start position is tried first.
    // rx % 12 = 7 gives 208 - 224 = -16, pushed out to -224, and 11 gives -352. So offsets are
    // 224..416 on the positive side and -224..-352 on the negative side.
    for (int32_t n = 0; n < kSpotTries && ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 0.0f) != 1;
         ++n) {
        const int32_t rx = GameRand();
        const float ox = PushedOut(208 - 32 * (rx % 12), 208);
        const int32_t ry = GameRand();
        const float oy = PushedOut(208 - 32 * (ry % 12), 208);
        e.worldX[i] = cameraX + ox;
        e.worldY[i] = cameraY + oy;
    }
}

void EnemyH::AddCompanion(int32_t i) {
    // The companion takes the next objectSerial and records this entry's serial as its owner. It
    // is added inside the parent's own AddEntry, before the parent's CreationTail, so it starts at
    // the parent's unwrapped position. When no entry is free, AddEntry returns -1 and the parent
    // has no companion.
    const int32_t s = objectSerial;
    objectSerial += 1;
    AddEntry(kCompanionKind, e.worldX[i], e.worldY[i], e.angle[i], s, e.serial[i]);
}

void EnemyH::CreationTail(int32_t i) {
    // Wrapping first means the projected sprite and box positions and the ground shadow all use
    // the wrapped position.
    EntryCore::WrapToCamera(e.worldX[i], e.worldY[i], kPolicy.inclusiveWrap);
    const EntryCore::Projected p = EntryCore::ProjectDirect(e.worldX[i], e.worldY[i]);
    e.spriteX[i] = e.boxX[i] = p.x;
    e.spriteY[i] = e.boxY[i] = p.y;
    // Carriers set tallyMode 1 here. With no score task, the bump is skipped.
    if (e.tallyMode[i] == 1) {
        if (auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            score->BumpTally(0, 0);
        }
    }
    if (e.kind[i] < 1000) {
        // Frames index a sheet of 32 px cells, 16 per row. Frame 186 gives column 10, row 11, so
        // left is 320 and top is 352.
        const int32_t f = e.frame[i];
        e.srcLeft[i] = static_cast<float>((f % 16) * 32);
        e.srcRight[i] = e.srcLeft[i] + 32.0f;
        e.srcTop[i] = static_cast<float>((f / 16) * 32);
        e.srcBottom[i] = e.srcTop[i] + 32.0f;
    }
    // Stages 8 and 11, and stage 12 for every kind but 27, clear the shadow mode. This also rules
    // out the ground shadow below.
    if (stageId == 8 || stageId == 11 || (stageId == 12 && e.kind[i] != 27)) {
        e.shadowMode[i] = 0;
    }
    if (e.shadowMode[i] == 9999) {
        if (auto* shadows = static_cast<Shadow*>(FindTaskByGroup(TaskGroup::Shadow, 0))) {
            // The ground shadow is added at half the entry's scale, with its texture slot and
            // source rectangle.
            shadows->AddEntry(Shadow::kSourceEnemyH, i, e.worldX[i], e.worldY[i], e.scaleX[i] * 0.5f,
                              e.scaleY[i] * 0.5f, e.angle[i], e.textureSlot[i], e.srcLeft[i], e.srcRight[i],
                              e.srcTop[i], e.srcBottom[i]);
        }
    }
    // Scaling comes last, after every set-up has written its score and item values.
    e.scoreValue[i] = EntryCore::ScaleReward(e.scoreValue[i]);
    e.itemValue[i] = EntryCore::ScaleReward(e.itemValue[i]);
}
