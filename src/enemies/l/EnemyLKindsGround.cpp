// Ground objects: gun posts (100-104), guard posts (101, 106) that blow up with their emplacement,
// the decoration (105), the equipment carriers (107, 150), the fixed gun (108), the pop-up turret
// (109), the tank (110) and the armoured carrier (111) whose turret rides in the other pool.
#include <cmath>

#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/pool/EnemyPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "effects/Efect4.h"
#include "hud/Score.h"

namespace EnemyLKinds {

namespace {

// Kinds 100..111 index the gun-post table below in order; 150 has a row of its own.
constexpr int32_t kMissilePost = 100, kGuard = 101, kGunPost = 102, kGunPost2 = 103, kGunPost4 = 104,
                  kDecoration = 105, kGuard6 = 106, kCarrier7 = 107, kFixedGun = 108, kPopUp = 109,
                  kTank = 110, kArmoured = 111, kCapsuleCarrier = 150;
// The kind the armoured carrier's turret takes in the EnemyH pool.
constexpr int32_t kArmouredTurret = 33;

struct GroundRow {
    // hitLayer, lockCount, hp (also written to maxHp), the hit half-size and the scale are copied
    // as they stand.
    int32_t hitLayer, lockCount;
    float hp, half, scale;
    int32_t texture, baseFrame, frameSpread; // first frame = baseFrame + a draw mod spread (0: none)
    int32_t firePattern;
    int32_t timerBase, timerSpread; // first fireTimer = base + a draw mod spread
    int32_t score, item;            // item -1: the pool's default stays
    int32_t deathMode;
};

// k is not checked: it must be 100..111 or 150, since the table is indexed by k - 100. Kind 104,
// for instance, reads row 4: texture 23, first frame 0 plus a draw mod 5, and hp 4.
const GroundRow* RowOf(int32_t k) {
    static constexpr GroundRow kGunPosts[] = {
        {75, 1, 32.0f, 16.0f, 1.25f, 2, 32, 8, 7, 0, 30, 300, -1, 40},      // 100
        {75, 1, 32.0f, 16.0f, 1.0f, 2, 160, 0, 10, 0, 30, 300, 200, 40},    // 101
        {75, 1, 32.0f, 16.0f, 1.0f, 2, 16, 0, 10, 0, 30, 300, 200, 40},     // 102
        {75, 1, 32.0f, 16.0f, 1.0f, 2, 128, 5, 10, 0, 30, 300, 200, 40},    // 103
        {76, 1, 4.0f, 12.0f, 1.5f, 23, 0, 5, 10, 0, 30, 300, 200, 40},      // 104
        {75, 0, 32.0f, 0.0f, 1.0f, 23, 8, 8, 10, 0, 30, 300, 200, 40},      // 105
        {75, 1, 32.0f, 16.0f, 1.0f, 23, 160, 0, 10, 0, 30, 500, 300, 40},   // 106
        {75, 1, 32.0f, 12.0f, 1.0f, 23, 8, 8, 6, 0, 30, 0, 0, 18},          // 107
        {76, 3, 65.0f, 12.0f, 1.0f, 26, 32, 0, 23, 0, 30, 500, 300, 40},    // 108 (EASY below)
        {75, 1, 4.0f, 12.0f, 0.75f, 26, 48, 0, 10, 30, 50, 500, 500, 40},   // 109
        {76, 1, 4.0f, 12.0f, 0.9f, 26, 40, 0, 10, 30, 50, 50, 200, 40},     // 110
        {76, 0, 9999.0f, 12.0f, 2.0f, 26, 40, 0, 10, 30, 50, 500, 500, 40}, // 111
    };
    // A timer base of 999 with no spread fixes its fire timer at 999; it has a lock count of 999
    // and 1 hit point.
    static constexpr GroundRow kCarrier{75, 999, 1.0f, 16.0f, 1.0f, 23, 253, 0, 5, 999, 0, 0, -1, 18};
    if (k == kCapsuleCarrier) {
        return &kCarrier;
    }
    return &kGunPosts[k - kMissilePost];
}

void AddTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // The turret and the tally are each skipped when their task is missing. The turret carries
    // this carrier as owner and starts at angle 0.
    if (TaskEx* small = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        const int32_t s = TakeSerial();
        EnemyPartners::Get().AddEnemyH(small, kArmouredTurret, e.worldX[i], e.worldY[i], 0.0f, s, i);
    }
    if (auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
        score->BumpTally(Score::kTallyDestroyed, 0);
    }
}

// The aim of a turret on the ground: the bearing of the ship, nose first, in 0..6.283.
float BearingToCamera(float x, float y) {
    return std::atan2(cameraY - y, cameraX - x) + kHalfPi;
}

void GunPost(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        // The defaults are a spread of 100 over a base of 150, 100 or 50 by difficulty. Kinds 103
        // and 104 use a base of 300, 100 or 50, and the guard 106 a spread of 50 over 70, 50 or
        // 40.
        int32_t spread = 100, base = ByDifficulty(150, 100, 50);
        if (k == kGunPost2 || k == kGunPost4) {
            base = ByDifficulty(300, 100, 50);
        } else if (k == kGuard6) {
            spread = 50;
            base = ByDifficulty(70, 50, 40);
        }
        const int32_t r = GameRand();
        // Kind 103 with base 300 and a draw of 1234 waits 34 + 300 = 334 frames.
        e.fireTimer[i] = r % spread + base;
        const float d = pool.DistanceToCamera(EntryIndex(i));
        // The missile post fires only within 300 units of the camera and not at 0; every other
        // post only beyond 96.
        const bool fires = k == kMissilePost ? (d > 0.0f && d < 300.0f) : d > 96.0f;
        if (fires) {
            e.fireRequest[i] = 1;
        }
    }
    pool.StepAnimation(EntryIndex(i), 8, k == kGunPost2 ? 1 : 0);
    // Only the two guard kinds go on to check their emplacement.
    if (k != kGuard && k != kGuard6) {
        return;
    }
    // A guard goes up with its emplacement: freed or broken.
    const int32_t parent = e.ownerId[i];
    // Gone means the owner index lies outside the pool, its slot is free, or its state is 45. The
    // range test comes first, so no slot outside the pool is read.
    const bool gone =
        parent < 0 || parent >= EnemyL::kEntries || e.kind[parent] == kFree || e.state[parent] == 45;
    if (gone) {
        e.state[i] = 45;
        // Halved before the entry is destroyed: a row value of 200 becomes 100 for a 101, and 300
        // becomes 150 for a 106.
        e.itemValue[i] /= 2;
        pool.DestroyEntry(EntryIndex(i), 9999.0f);
    }
}

void FixedGun(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // subState -1 means ready. A shot sets it to 1, and the gun counts the fire timer down before
    // it is ready again.
    if (e.subState[i] == -1) {
        if (TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0)) {
            TaskInfo s;
            GetTaskInfo(&s, ship);
            // The bearing to the ship, turned back a quarter. atan2 gives -π..π, so a falls in
            // -3π/2..π/2, and one added turn puts every negative value into 0..2π.
            float a = std::atan2(s.worldY - e.worldY[i], s.worldX - e.worldX[i]) - kHalfPi;
            if (a < 0.0f) {
                a += kTurn;
            }
            // Nothing here turns the gun, so it fires only when the ship's bearing comes within
            // 0.05 of its set angle.
            if (a - 0.05f < e.angle[i] && e.angle[i] < a + 0.05f) {
                e.fireRequest[i] = 1;
                e.subState[i] = 1;
                const int32_t r = GameRand();
                // A cooldown of 0..49 frames plus 150, 100 or 50 by difficulty.
                e.fireTimer[i] = r % 50 + ByDifficulty(150, 100, 50);
            }
        }
    } else {
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 0) {
            e.subState[i] = -1;
        }
    }
    pool.TouchPlayer(EntryIndex(i));
    pool.StepAnimation(EntryIndex(i), 8, 0);
}

void PopUpTurret(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    switch (e.subState[i]) {
    case 4: // opening
        // Frames advance every ninth call from the base up to base + 8; at base + 3 the hit layer
        // turns to 76.
        if (e.frame[i] < e.baseFrame[i] + 8) {
            e.animTick[i] += 1;
            if (e.frame[i] == e.baseFrame[i] + 3) {
                e.hitLayer[i] = 76;
            }
            if (e.animTick[i] > 8) {
                e.animTick[i] = 0;
                e.frame[i] += 1;
            }
        } else {
            e.subState[i] = 42;
            // The raised frames are the eight after the opening ones, drawn with shadow mode 5.
            e.baseFrame[i] += 8;
            e.frame[i] = e.baseFrame[i];
            e.animTick[i] = 0;
            e.shadowMode[i] = 5;
        }
        break;
    case 42: // rising
        // From the row's 0.75 it grows 0.01 per frame up to 1, about 25 frames.
        if (e.scaleX[i] < 1.0f) {
            e.scaleX[i] += 0.01f;
            e.scaleY[i] += 0.01f;
        } else {
            e.subState[i] = 2;
        }
        break;
    case 2: // raised
        pool.StepAnimation(EntryIndex(i), 8, 0);
        // The fire timer started at 30..79 from its row, so the turret stays raised that long.
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < 0) {
            e.fireRequest[i] = 1;
            e.subState[i] = 41;
            // Back to the opening frames, played from base + 7 downwards while it closes.
            e.baseFrame[i] -= 8;
            e.frame[i] = e.baseFrame[i] + 7;
            e.animTick[i] = 0;
        }
        // Extra shots while the timer is still counting: one at 12 for difficulty 2, and two, at
        // 24 and at 12, for kHard.
        if (difficulty == 2 && e.fireTimer[i] == 12) {
            e.fireRequest[i] = 1;
        } else if (difficulty == kHard && (e.fireTimer[i] == 12 || e.fireTimer[i] == 24)) {
            e.fireRequest[i] = 1;
        }
        pool.TouchPlayer(EntryIndex(i));
        break;
    case 41: // sinking
        // Shrinks back to the 0.75 kept in targetScale.
        if (e.scaleX[i] > 0.75f) {
            e.scaleX[i] -= 0.01f;
            e.scaleY[i] -= 0.01f;
        } else {
            e.subState[i] = 7;
            e.shadowMode[i] = 1;
        }
        break;
    case 7: // closing, then gone without a reward
        // Frames run down every ninth call; at base + 3 the hit layer returns to 75, and reaching
        // the base frees the entry.
        if (e.frame[i] <= e.baseFrame[i]) {
            pool.MarkEntryDead(EntryIndex(i));
            break;
        }
        e.animTick[i] += 1;
        if (e.animTick[i] > 8) {
            e.animTick[i] = 0;
            e.frame[i] -= 1;
            if (e.frame[i] == e.baseFrame[i] + 3) {
                e.hitLayer[i] = 75;
            }
        }
        break;
    default:
        break;
    }
}

bool DrivableForTank(int32_t tile) {
    // The ProbeTerrain answers a tank may drive onto.
    for (int32_t t : {12, 15, 19, 21, 23, 28, 34, 35, 36, 37, 38}) {
        if (tile == t) {
            return true;
        }
    }
    return false;
}

void Tank(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const EntryIndex me(i);
    // Off screen (margin 64) a tank does nothing at all, its fire timer included.
    if (pool.IsOnScreen(me, 64.0f) != 1) {
        return;
    }
    // State 2 turns 0.05 per frame toward targetAngle. Once within ±0.05 it sets off in state 5,
    // along its angle minus a quarter turn.
    if (e.state[i] == 2) {
        if (e.targetAngle[i] - 0.05f < e.angle[i] && e.angle[i] < e.targetAngle[i] + 0.05f) {
            e.state[i] = 5;
            e.velX[i] = std::cos(e.angle[i] - kHalfPi) * e.speed[i];
            e.velY[i] = std::sin(e.angle[i] - kHalfPi) * e.speed[i];
        } else if (e.angle[i] <= e.targetAngle[i]) {
            e.angle[i] += 0.05f;
        } else {
            e.angle[i] -= 0.05f;
        }
    }
    if (e.state[i] == 5) {
        // It stops in state 8 at 800 or more from the camera and restarts only under 700, so it
        // does not switch back and forth at a single distance.
        if (pool.DistanceToCamera(me) >= 800.0f) {
            e.state[i] = 8;
        } else {
            // The target follows the camera while driving, but the velocity set on departure is
            // not recomputed here.
            e.targetAngle[i] = BearingToCamera(e.worldX[i], e.worldY[i]);
        }
        // A blocked place ahead (answer -1) stops the tank.
        if (e.state[i] != 8 && pool.IsCellPlaceFree(me, e.worldX[i], e.worldY[i], e.angle[i], 24.0f) == -1) {
            e.state[i] = 8;
        }
        if (e.state[i] != 8) {
            // Stage 0 skips the terrain test; elsewhere a tile outside the drivable list stops the
            // tank.
            if (stageId == 0 ||
                DrivableForTank(EnemyL::ProbeTerrain(e.worldX[i], e.worldY[i], e.angle[i], 32.0f, kTank))) {
                e.worldX[i] += e.velX[i];
                e.worldY[i] += e.velY[i];
                // The aim offset moves with the tank.
                e.aimOffsetX[i] += e.velX[i];
                e.aimOffsetY[i] += e.velY[i];
            } else {
                e.state[i] = 8;
            }
        }
    }
    // A stopped tank within 700 re-aims and turns again, which also restarts one that was stopped
    // by a blocked place or bad ground.
    if (e.state[i] == 8 && pool.DistanceToCamera(me) < 700.0f) {
        e.targetAngle[i] = BearingToCamera(e.worldX[i], e.worldY[i]);
        e.state[i] = 2;
    }
    e.fireTimer[i] -= 1;
    if (e.fireTimer[i] < 0) {
        e.fireRequest[i] = 1;
        const int32_t r = GameRand();
        // The next wait is the draw mod 250, 200 or 150, so it can be 0.
        e.fireTimer[i] = r % ByDifficulty(250, 200, 150);
    }
    pool.TouchPlayer(me);
    pool.StepAnimation(me, 8, 0);
}

// The wreck of the armoured carrier smokes.
void ArmouredWreck(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    // Only the wreck state 63 smokes; while alive the carrier has no step in this file.
    if (e.state[i] != 63) {
        return;
    }
    const int32_t roll = GameRand();
    // One chance in eight per frame.
    if (roll % 8 != 2) {
        return;
    }
    auto* smoke = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    if (smoke == nullptr) {
        return;
    }
    const int32_t a = GameRand() % 32;
    const int32_t b = GameRand() % 32;
    const int32_t k = GameRand() % 2;
    // Smoke kind 11 or 12, within -16..+15 of the carrier on each axis. b shifts x, and a, drawn
    // first, shifts y.
    smoke->AddEntry(11 + k, e.worldX[i] - 16.0f + static_cast<float>(b),
                    e.worldY[i] - 16.0f + static_cast<float>(a), 2.0f, e.angle[i], -1);
}

} // namespace

void SetUpGround(EnemyL& pool, int32_t i) {
    auto& e = pool.e;
    const int32_t k = e.kind[i];
    // Unchecked: RowOf must be given a kind of this file.
    const GroundRow& row = *RowOf(k);
    e.bank[i] = 999;
    e.shadowMode[i] = 1;
    e.subState[i] = -1;
    e.hitLayer[i] = row.hitLayer;
    e.lockCount[i] = row.lockCount;
    e.hp[i] = e.maxHp[i] = row.hp;
    e.hitHalfW[i] = e.hitHalfH[i] = row.half;
    e.scaleX[i] = e.scaleY[i] = row.scale;
    e.textureSlot[i] = row.texture;
    // The frame starts at the base, and a row with a spread adds a draw: kind 100 starts on frame
    // 32..39.
    e.baseFrame[i] = e.frame[i] = row.baseFrame;
    if (row.frameSpread > 0) {
        const int32_t r = GameRand();
        e.frame[i] = row.baseFrame + r % row.frameSpread;
    }
    e.firePattern[i] = row.firePattern;
    // The base alone unless the row has a spread: a gun post starts at 0..29 and the tank at
    // 30..79.
    e.fireTimer[i] = row.timerBase;
    if (row.timerSpread > 0) {
        const int32_t r = GameRand();
        e.fireTimer[i] = row.timerBase + r % row.timerSpread;
    }
    e.scoreValue[i] = row.score;
    // An item of -1 leaves whatever itemValue the entry already had.
    if (row.item >= 0) {
        e.itemValue[i] = row.item;
    }
    e.deathMode[i] = row.deathMode;
    switch (k) {
    case kDecoration:
        e.state[i] = 63;
        break;
    case kFixedGun:
        // On kEasy the fixed gun needs one lock and has 32 hit points instead of 3 locks and 65.
        if (difficulty == kEasy) {
            e.lockCount[i] = 1;
            e.hp[i] = e.maxHp[i] = 32.0f;
        }
        // The owner slot carries a facing code: 500 is half a turn, 501 zero, 502 a quarter and
        // 503 about three quarters. Any other value keeps the placed angle.
        switch (e.ownerId[i]) {
        case 500:
            e.angle[i] = 3.1415f;
            break;
        case 501:
            e.angle[i] = 0.0f;
            break;
        case 502:
            e.angle[i] = 1.57075f;
            break;
        case 503:
            e.angle[i] = 4.7122f;
            break;
        default:
            break;
        }
        break;
    case kPopUp:
        // The size the turret sinks back to.
        e.targetScale[i] = 0.75f;
        e.subState[i] = 4;
        e.drawLayer[i] = 0;
        e.killReport[i] = -1;
        break;
    case kTank:
    case kArmoured:
        e.subState[i] = 4;
        // Both start stopped in state 8 with speed 2.5; the tank leaves that state once it comes
        // within 700 of the camera.
        e.state[i] = 8;
        e.speed[i] = 2.5f;
        e.drawLayer[i] = 1;
        if (k == kArmoured) {
            // Only the armoured carrier gets a turret.
            AddTurret(pool, i);
        }
        break;
    case kCapsuleCarrier:
        // A fixed 32 by 32 source cell in mid grey, with shadow mode 0.
        e.shadowMode[i] = 0;
        e.killReport[i] = -1;
        e.colorR[i] = e.colorG[i] = e.colorB[i] = 128;
        e.srcLeft[i] = 416.0f;
        e.srcTop[i] = 480.0f;
        e.srcRight[i] = 448.0f;
        e.srcBottom[i] = 512.0f;
        break;
    default:
        break;
    }
}

void StepGround(EnemyL& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kMissilePost:
    case kGuard:
    case kGunPost:
    case kGunPost2:
    case kGunPost4:
    case kGuard6:
        GunPost(pool, i);
        break;
    case kDecoration:
    case kCarrier7:
        // The decoration and the 107 carrier only animate.
        pool.StepAnimation(EntryIndex(i), 4, 0);
        break;
    case kFixedGun:
        FixedGun(pool, i);
        break;
    case kPopUp:
        PopUpTurret(pool, i);
        break;
    case kTank:
        Tank(pool, i);
        break;
    case kArmoured:
        // The armoured carrier runs only its wreck smoke here.
        ArmouredWreck(pool, i);
        break;
    default:
        break; // the capsule carrier has no step of its own
    }
}

} // namespace EnemyLKinds
