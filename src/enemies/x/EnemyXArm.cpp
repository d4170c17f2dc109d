// The boss's jointed arms: the root follows the boss found by its kind, the joint follows the end of
// the first half; both track the ship within a limit and swing at random. The halves hang rigidly on
// their root or joint, the tips ride beside their segments, fire at the ship and, while the boss
// attacks, count down to release their pursuers. A dying boss takes the arm down from the root out.
#include <cmath>

#include "enemies/pool/EnemyPartners.h"
#include "enemies/x/EnemyX.h"
#include "bosses/Boss.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"

namespace {

// These are close to a half and a full turn. The two limits bound how far turn may stray from the
// base direction: about an eighth of a turn for roots and a quarter turn for joints.
constexpr float kHalfTurnApprox = 3.1415f;
constexpr float kFullTurn = 6.283f;
constexpr float kRootLimit = 0.785f;
constexpr float kJointLimit = 1.57075f;

// Once into [0, 6.283].
float WrapTurn(float a) {
    // Only one correction is made, so the input must lie within a turn of the range. For example,
    // 7.0 becomes 0.717.
    if (a > kFullTurn) {
        a -= kFullTurn;
    }
    if (a < 0.0f) {
        a += kFullTurn;
    }
    return a;
}

// The direction that points a piece hanging from (x, y) at the ship.
float AimFrom(float x, float y) {
    // Pieces are placed at their anchor minus (cos a, sin a)·d. The added half turn therefore
    // makes the arm extend toward (cameraX, cameraY).
    return WrapTurn(std::atan2(cameraY - y, cameraX - x) + kHalfTurnApprox);
}

float DrawSwingStep() {
    const int32_t r = GameRand();
    // For a non-negative draw the step lies between 0.001 and 0.003999.
    return static_cast<float>(r % 3000) / 1000000.0f + 0.001f;
}

} // namespace

// While tracking, turn moves toward aim one step per frame and reverses at ±limit. Once the angle
// from the previous frame is within 0.01 of aim, the mode becomes a random swing lasting 0 to 999
// frames. A swing runs turn back and forth between ±limit until swingTimer goes negative, and then
// tracking resumes. In any other mode, such as attack or dying, turn is left unchanged.
void EnemyX::TurnLogic(int32_t i, float aim, float limit) {
    int32_t& mode = e.subState[i];
    float& turn = e.turn[i];
    const float a = e.angle[i];
    if (mode == kTracking) {
        if (a > aim - 0.01f && a < aim + 0.01f) {
            const int32_t side = GameRand();
            mode = side % 10 >= 5 ? kSwingDown : kSwingUp;
            const int32_t timer = GameRand();
            e.swingTimer[i] = timer % 1000;
            e.swingStep[i] = DrawSwingStep();
            return;
        }
        // Turn grows when aim lies within the half turn ahead of a, counting through 0. For a =
        // 1.0 and aim = 2.0 it grows. For a = 5.0 and aim = 1.0 it also grows, because 1.0 ≤ 5.0 −
        // 3.1415.
        const bool grow = a <= kHalfTurnApprox ? (a < aim && aim < a + kHalfTurnApprox)
                                               : (aim >= a || aim <= a - kHalfTurnApprox);
        if (grow) {
            if (turn >= limit) {
                mode = kSwingDown;
            } else {
                turn += e.swingStep[i];
            }
        } else if (turn <= -limit) {
            mode = kSwingUp;
        } else {
            turn -= e.swingStep[i];
        }
        // The timer is redrawn every tracking frame, but only the value drawn when the swing
        // starts above is used.
        const int32_t timer = GameRand();
        e.swingTimer[i] = timer % 1000;
        return;
    }
    if (mode == kSwingUp || mode == kSwingDown) {
        if (mode == kSwingUp) {
            if (turn >= limit) {
                mode = kSwingDown;
            } else {
                turn += e.swingStep[i];
            }
        } else if (turn <= -limit) {
            mode = kSwingUp;
        } else {
            turn -= e.swingStep[i];
        }
        e.swingTimer[i] -= 1;
        if (e.swingTimer[i] < 0) {
            mode = kTracking;
        }
    }
}

// Four animation rows of 64 x 64 cells, one column per segment: the first half's rows start at 256,
// the joint's and the second half's at 0.
void EnemyX::ArmAnimation(int32_t i, bool outerHalf) {
    e.animTick[i] += 1;
    // The frame advances on every seventh call and runs 0 to 3. The rectangle is only rewritten
    // when it advances. For example, a first-half segment 2 at frame 1 gets left 320, top 320,
    // right 384 and bottom 384.
    if (e.animTick[i] <= 6) {
        return;
    }
    e.frame[i] += 1;
    if (e.frame[i] > 3) {
        e.frame[i] = 0;
    }
    e.animTick[i] = 0;
    const int32_t s = e.segment[i];
    const int32_t top = (outerHalf ? 0 : 256) + 64 * e.frame[i];
    e.srcLeft[i] = static_cast<float>(448 - 64 * s);
    e.srcTop[i] = static_cast<float>(top);
    e.srcRight[i] = static_cast<float>(512 - 64 * s);
    e.srcBottom[i] = static_cast<float>(top + 64);
}

// A dying piece counts down and goes with its explosion and an item (the root and the first half
// drop none while the targets are done).
void EnemyX::ArmDeath(int32_t i, bool dropAlways) {
    if (e.subState[i] != kDying) {
        return;
    }
    // With a timer of t, the piece goes on the (t+1)-th call. The item is placed from the world
    // position, which is still stored after DestroyEntry.
    e.deathTimer[i] -= 1;
    if (e.deathTimer[i] >= 0) {
        return;
    }
    DestroyEntry(kImmuneHp, EntryIndex(i));
    if (dropAlways || gamePhase != 11) {
        if (TaskEx* items = FindTaskByGroup(TaskGroup::Item, 0)) {
            EnemyPartners::Get().AddItem(items, 0, e.worldX[i], e.worldY[i], 0.0f, 100);
        }
    }
}

bool EnemyX::StepRoot(int32_t i) {
    // The player check runs once for each boss examined, so with no boss task it is never made.
    // The boss is matched by its kind against the root's owner link.
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    Boss* boss = nullptr;
    TaskInfo info{};
    for (int32_t n = 0; n < bosses; ++n) {
        if (FindTaskByGroup(TaskGroup::Player, 0) == nullptr) {
            return false;
        }
        auto* candidate = static_cast<Boss*>(FindTaskByGroup(TaskGroup::Boss, n));
        if (candidate == nullptr) {
            break;
        }
        GetTaskInfo(&info, candidate);
        if (info.kind == e.ownerId[i]) {
            boss = candidate;
            break;
        }
    }
    if (boss != nullptr) {
        const float sx = boss->scaleX;
        e.scaleX[i] = sx;
        e.scaleY[i] = boss->scaleY;
        e.hitHalfW[i] = e.circleHalfW[i] = sx * 32.0f;
        e.hitHalfH[i] = e.circleHalfH[i] = e.scaleY[i] * 32.0f;
        // The anchor sits 116·scale from the boss centre, behind the base direction. For scale 1
        // and base 0, the anchor is at worldX − 116.
        const float base = info.angle + 0.785375f + static_cast<float>(e.armIndex[i]) * 1.57085f;
        const float px = info.worldX - std::cos(base) * sx * 116.0f;
        const float py = info.worldY - std::sin(base) * sx * 116.0f;
        const float aim = AimFrom(px, py);
        // The attack mode follows the boss's moveMode 8, both entering and leaving it. TurnLogic
        // then leaves turn alone while attacking or dying.
        if (e.subState[i] == kBossAttack && boss->moveMode != 8) {
            e.subState[i] = kTracking;
        }
        if (e.subState[i] != kBossAttack && boss->moveMode == 8) {
            e.subState[i] = kBossAttack;
        }
        TurnLogic(i, aim, kRootLimit);
        e.angle[i] = WrapTurn(e.turn[i] + base);
        // The root sits segment·64·scale beyond the anchor along its own angle.
        const float d = static_cast<float>(e.segment[i] * 64) * sx;
        e.worldX[i] = px - std::cos(e.angle[i]) * d;
        e.worldY[i] = py - std::sin(e.angle[i]) * d;
        e.hitLayer[i] = info.hitLayer;
        e.state[i] = info.state;
        e.alpha[i] = info.alpha;
        // Dying starts only once, with a delay of segment·4. ownerFound becomes 6 only in the
        // other branch, so on that first frame, or with no matching boss, the hit test and
        // animation follow whatever ownerFound already held.
        if (info.hp < 0.0f && e.subState[i] != kDying) {
            e.state[i] = e.subState[i] = kDying;
            e.deathTimer[i] = e.segment[i] * 4;
        } else {
            ownerFound = 6;
        }
    }
    e.circleX[i][0] = e.worldX[i];
    e.circleY[i][0] = e.worldY[i];
    if (ownerFound == 6) {
        HitTestPlayer(EntryIndex(i));
        ArmAnimation(i, false);
    }
    // This runs even when the boss was not found, so a dying root keeps counting down.
    ArmDeath(i, false);
    return true;
}

// The segments of both halves hang rigidly on their parent (the root or the joint).
void EnemyX::StepSegment(int32_t i) {
    const bool outer = e.kind[i] == kArmOuterSegment;
    // The owner link is the parent's slot index, as AddChild passes it.
    const int32_t p = e.ownerId[i];
    if (InPool(p)) {
        const float sx = e.scaleX[p];
        e.scaleX[i] = sx;
        e.scaleY[i] = e.scaleY[p];
        e.hitHalfW[i] = sx * 32.0f;
        e.hitHalfH[i] = e.scaleY[i] * 32.0f;
        e.circleHalfW[i] = sx * 16.0f;
        e.circleHalfH[i] = e.scaleY[i] * 16.0f;
        e.angle[i] = e.angle[p];
        // The half copies its parent's angle, so it forms a straight line. Segment 3 at scale 1
        // sits 192 pixels from the parent.
        const float d = static_cast<float>(e.segment[i] * 64) * sx;
        e.worldX[i] = e.worldX[p] - std::cos(e.angle[i]) * d;
        e.worldY[i] = e.worldY[p] - std::sin(e.angle[i]) * d;
        e.alpha[i] = e.alpha[p];
        e.state[i] = e.state[p];
        e.hitLayer[i] = e.hitLayer[p];
        // Tracking, swing and attack modes propagate down the chain, but a dying parent's mode is
        // not copied here.
        if (e.subState[p] != kDying) {
            e.subState[i] = e.subState[p];
        }
        if (e.subState[p] == kDying && e.subState[i] != kDying) {
            e.state[i] = e.subState[i] = kDying;
            // The delay is segment·5 for the first half and segment·6 + 40 for the outer half, so
            // the pieces go from the root outward. First-half segment 7 waits 35 frames, and outer
            // segment 1 waits 46.
            e.deathTimer[i] = outer ? e.segment[i] * 6 + 40 : e.segment[i] * 5;
        } else {
            ownerFound = 6;
        }
    }
    // The two circles sit 16·scale on either side of the centre along the angle.
    for (int32_t k = 0; k < 2; ++k) {
        const float a = e.angle[i] + static_cast<float>(k) * kHalfTurnApprox;
        e.circleX[i][k] = e.worldX[i] - std::cos(a) * e.scaleX[i] * 16.0f;
        e.circleY[i][k] = e.worldY[i] - std::sin(a) * e.scaleX[i] * 16.0f;
    }
    if (ownerFound == 6) {
        HitTestPlayer(EntryIndex(i));
        ArmAnimation(i, outer);
    }
    ArmDeath(i, outer);
}

void EnemyX::StepJoint(int32_t i) {
    const int32_t p = e.ownerId[i];
    if (InPool(p)) {
        const float sx = e.scaleX[p];
        e.scaleX[i] = sx;
        e.scaleY[i] = e.scaleY[p];
        e.hitHalfW[i] = e.circleHalfW[i] = sx * 32.0f;
        e.hitHalfH[i] = e.circleHalfH[i] = e.scaleY[i] * 32.0f;
        const float pa = e.angle[p];
        // The aim is taken from a point one scale unit back along the parent's angle.
        const float aim = AimFrom(e.worldX[p] - std::cos(pa) * sx, e.worldY[p] - std::sin(pa) * sx);
        const bool parentAttacks = e.subState[p] == kBossAttack;
        // While attacking, the joint's turn stays frozen. When the parent leaves attack, the joint
        // turns once immediately on switching back to tracking.
        if (e.subState[i] == kBossAttack) {
            if (!parentAttacks) {
                e.subState[i] = kTracking;
                TurnLogic(i, aim, kJointLimit);
            }
        } else if (parentAttacks) {
            e.subState[i] = kBossAttack;
        } else {
            TurnLogic(i, aim, kJointLimit);
        }
        // The joint sits at its parent's position but turns relative to the parent's angle. Its
        // segment is 0, so its death delay is 40.
        e.angle[i] = WrapTurn(e.turn[i] + pa);
        e.worldX[i] = e.worldX[p];
        e.worldY[i] = e.worldY[p];
        e.alpha[i] = e.alpha[p];
        e.state[i] = e.state[p];
        e.hitLayer[i] = e.hitLayer[p];
        if (e.subState[p] == kDying && e.subState[i] != kDying) {
            e.state[i] = e.subState[i] = kDying;
            e.deathTimer[i] = e.segment[i] * 6 + 40;
        } else {
            ownerFound = 6;
        }
    }
    e.circleX[i][0] = e.worldX[i];
    e.circleY[i][0] = e.worldY[i];
    if (ownerFound == 6) {
        HitTestPlayer(EntryIndex(i));
        ArmAnimation(i, true);
    }
    ArmDeath(i, true);
}

void EnemyX::StepTip(int32_t i) {
    const int32_t p = e.ownerId[i];
    // Without a valid owner index, nothing is updated this frame, including the position, circles
    // and animation.
    if (!InPool(p)) {
        return;
    }
    e.scaleX[i] = e.scaleX[p];
    e.scaleY[i] = e.scaleY[p];
    e.state[i] = e.state[p];
    e.subState[i] = e.subState[p];
    const float pa = e.angle[p];
    // Side 503 faces a half turn from its segment.
    e.angle[i] = e.hitSide[i] == 503 ? pa + kHalfTurnApprox : pa;
    // The offset is 32 pixels at the parent's angle plus sideAngle, and it is not scaled.
    e.worldX[i] = e.worldX[p] + std::cos(pa + e.sideAngle[i]) * 32.0f;
    e.worldY[i] = e.worldY[p] + std::sin(pa + e.sideAngle[i]) * 32.0f;
    e.alpha[i] = e.alpha[p];
    e.hitLayer[i] = e.hitLayer[p];
    const float x = e.worldX[i], y = e.worldY[i];
    if (e.state[i] == kDying) {
        RemoveEntry(EntryIndex(i));
        CreateTask<Explosion>(ExplosionPriority(), 0, x, y, 0.25f, 0.25f, 0.0f, 0.0f);
    } else if (e.subState[i] == kBossAttack) {
        // Release code 101 is sent when the timer hits 50, and 102 once it goes below 0. After 102
        // the timer parks at 10000. objectSerial advances only when AddEnemyM reports success.
        e.fireTimer[i] -= 1;
        const int32_t release = e.fireTimer[i] == 50 ? 101 : e.fireTimer[i] < 0 ? 102 : 0;
        if (release != 0) {
            if (EnemyPartners::Get().AddEnemyM(0.68f, release, x, y, e.angle[i], objectSerial, i, 0.5f, 0)) {
                objectSerial += 1;
            }
            if (release == 102) {
                e.fireTimer[i] = 10000;
            }
        }
    } else {
        // The parked value is replaced with the reload kept in armIndex once the attack ends.
        if (e.fireTimer[i] > 1000) {
            e.fireTimer[i] = e.armIndex[i];
        }
        if (e.alpha[i] == 255) {
            // Only a draw of 77 fires: one residue in 150 by default, in 1000 for difficulty 29,
            // or in 100 for difficulty 28. The default draw is always made, even when it is
            // replaced. The shot spreads −5 to 5 degrees with a speed from 2.0 to 3.999.
            int32_t r = GameRand() % 150;
            if (difficulty == 29) {
                r = GameRand() % 1000;
            } else if (difficulty == 28) {
                r = GameRand() % 100;
            }
            TaskEx* shots = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
            if (r == 77 && shots != nullptr) {
                const int32_t spread = GameRand() % 11 - 5;
                const int32_t pace = GameRand() % 2000;
                const float a =
                    std::atan2(cameraY - y, cameraX - x) + static_cast<float>(spread) * 3.1415927f / 180.0f;
                EnemyPartners::Get().AddEnemyShot(shots, 31, x, y, a,
                                                  static_cast<float>(pace) / 1000.0f + 2.0f, 0, 1.0f, -2);
            }
        }
    }
    e.circleX[i][0] = x;
    e.circleY[i][0] = y;
    const int32_t base = e.baseFrame[i];
    // Outside an attack with more than 50 frames left, the four-cell loop runs. A frame left above
    // base+3 by the countdown cells is stepped down one per call first.
    if (e.fireTimer[i] > 50 && e.subState[i] != kBossAttack) {
        if (e.frame[i] > base + 3) {
            e.frame[i] -= 1;
        }
        AnimateTile(EntryIndex(i));
        return;
    }
    // The countdown cells run base+4 down to base+7 as the timer falls below 30, 20 and 10. During
    // an attack above 50, base+7 is shown. For example, t = 25 gives base+5, which is 189 for a
    // tip.
    const int32_t t = e.fireTimer[i];
    if (t < 10) {
        e.frame[i] = base + 7;
    } else if (t < 20) {
        e.frame[i] = base + 6;
    } else if (t < 30) {
        e.frame[i] = base + 5;
    } else {
        e.frame[i] = e.subState[i] == kBossAttack && t > 50 ? base + 7 : base + 4;
    }
    SetCellRect(i, 16);
}
