// Stage 12's clamps: a core (205) the ship must not touch, two arms (207, 208) that close on a
// ship touching it and take turns at being vulnerable, and a shield (206) outside each arm. Every
// member finds the one it depends on each frame by serial; destroying either arm destroys the clamp.
#include <cmath>
#include <new>

#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

// Runs stage 12's clamp as a group of group-1 objects tied together by serials. A core makes its
// two arms, linked to the core's serial, and each arm makes a shield linked to the arm's serial.
// Each frame the core looks for its arms. It marks a kill due once either arm's hp is below zero,
// and it stores whether the ship touches it in subMode. Each arm looks up its core, follows it at
// `radius`, closes while the core reports a touch, sets the core's fireFlag, and passes the
// vulnerable turn to the other arm through the core's moveMode. Each shield copies its arm's
// place, scale, alpha and state.
constexpr int32_t kCore = 205, kShield = 206, kArm = 207, kOtherArm = 208;
constexpr int32_t kNoPattern = 9999;
constexpr int32_t kEasy = 29;
// Core moveMode: whose turn it is, then a kill that is due and one that was counted.
constexpr int32_t kArmTurn = 502, kOtherArmTurn = 503, kKillDue = 45, kCounted = 63;
constexpr int32_t kTouched = 6, kUntouched = 2;
// Core fireFlag: open, holding the ship, kill.
constexpr int32_t kOpen = -1, kHolding = 64, kKill = 1;
constexpr int32_t kVulnerable = 1, kShielded = -1;
constexpr float kClosedAt = 71.0f, kOpenAt = 128.0f;
constexpr int32_t kHeldFramesSurvived = 8;

// Walks the circular task list once from its head and returns the first group-1 task with this
// serial. It returns null when the list is empty or nothing matches.
EnemyM* ObjectBySerial(int32_t serial) {
    // One walk of the list (a search by group index per object would walk it once per object).
    Task* t = taskListHead;
    if (t == nullptr) {
        return nullptr;
    }
    do {
        auto* ex = static_cast<TaskEx*>(t);
        if (ex->groupId == TaskGroup::EnemyM && ex->serial == serial) {
            return static_cast<EnemyM*>(ex);
        }
        t = t->next;
    } while (t != taskListHead);
    return nullptr;
}

// A member of the clamp made by its creator: the block first, then the serial it takes.
void MakeMember(float priority, int32_t kind, float x, float y, float angle, int32_t link, float size) {
    // When allocation fails, no member is made and the creator carries on without it.
    void* block = AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), priority);
    if (block == nullptr) {
        return;
    }
    // The serial is read only after a block exists, so a failed allocation uses up no serial.
    const int32_t s = objectSerial;
    objectSerial += 1;
    new (block) EnemyM(kind, x, y, angle, s, link, size, 0);
}

} // namespace

void EnemyM::SetUpClamp() {
    scaleX = scaleY = 1.0f;
    scoreAward = 2500;
    itemValue = 5000;
    shadowMode = 0.0f;
    textureSlot = 8;
    const float x = worldX, y = worldY;
    switch (kind) {
    case kCore: {
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 64.0f;
        hp = maxHp = 255.0f;
        counter = 0;
        lockCount = 0;
        attackPattern = 26;
        moveMode = kArmTurn;
        subMode = kUntouched;
        hitLayer = 75;
        const int32_t r = GameRand();
        angle = static_cast<float>(r % 628) / 100.0f;
        srcLeft = 384.0f;
        srcTop = 384.0f;
        srcRight = 512.0f;
        srcBottom = 512.0f;
        // scaleX was set to 1.0 above, so each arm gets size 1.0. Each arm is linked to the core's
        // serial.
        MakeMember(0.662f, kArm, x, y, angle, serial, scaleX);
        MakeMember(0.662f, kOtherArm, x, y, angle, serial, scaleX);
        break;
    }
    case kArm:
    case kOtherArm:
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 16.0f;
        // Easy gives 64 hp and a counter of 2, other difficulties 128 hp and 4. The counter picks
        // the hp thresholds in BehaveClampArm.
        hp = maxHp = difficulty == kEasy ? 64.0f : 128.0f;
        counter = difficulty == kEasy ? 2 : 4;
        lockCount = 9999;
        attackPattern = kNoPattern;
        subMode = kind == kArm ? kVulnerable : kShielded;
        hitLayer = 76;
        srcLeft = 0.0f;
        srcTop = 480.0f;
        srcRight = 32.0f;
        srcBottom = 512.0f;
        // Arms start fully open at radius 128, and offsetX seeds their closing speed.
        radius = kOpenAt;
        offsetX = 0.01f;
        MakeMember(0.661f, kShield, x, y, angle, serial, scaleX);
        break;
    default:
        hitBoxCount = 7;
        hitHalfW = hitHalfH = 18.0f;
        // Any kind other than core or arm gets this set-up. BehaveClampShield recognises a live
        // shield by this exact hp.
        hp = maxHp = kOverBoss; // never damaged
        counter = 0;
        lockCount = 0;
        attackPattern = kNoPattern;
        moveMode = 2;
        subMode = 2;
        hitLayer = 76;
        angle = 1.1f;
        srcLeft = 0.0f;
        srcTop = 0.0f;
        srcRight = 128.0f;
        srcBottom = 128.0f;
        break;
    }
}

EnemyM::Outcome EnemyM::BehaveClampCore() {
    bool present = false;
    // An arm belongs to this core only if its linkId equals the core's serial.
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* arm = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (arm == nullptr || arm->linkId != serial || (arm->kind != kArm && arm->kind != kOtherArm)) {
            continue;
        }
        // Once set, the kill state is never overwritten by this test, so the target is counted
        // only once.
        if (moveMode != kKillDue && moveMode != kCounted && arm->hp < 0.0f) {
            moveMode = kKillDue;
        }
        present = true;
    }

    if (moveMode == kKillDue) {
        CountTarget();
        // The last clamp leaves -1 until its arms are gone, so the stage sees its targets done
        // only then.
        if (targetsDestroyed >= targetsNeeded) {
            // For example, with targetsNeeded 5, if this count brings targetsDestroyed to 5 it is
            // held at -1. It is put back to 5 below once no arm is left.
            targetsDestroyed = -1;
        }
        moveMode = kCounted;
    } else if (moveMode == kCounted && !present) {
        if (targetsDestroyed == -1) {
            targetsDestroyed = targetsNeeded;
        }
        DeleteTask(this);
        return Outcome::Ends;
    }

    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (fireFlag == kHolding) {
        srcLeft = 0.0f;
        srcTop = 256.0f;
        srcRight = 128.0f;
        srcBottom = 384.0f;
    } else {
        srcLeft = srcTop = srcRight = srcBottom = 0.0f; // nothing to see while open
    }
    if (present) {
        // When no arm is present, subMode keeps its last value.
        subMode = HitTestPlayer() == kTouched ? kTouched : kUntouched;
    }
    return Outcome::Goes;
}

EnemyM::Outcome EnemyM::BehaveClampArm() {
    const bool first = kind == kArm;
    // An arm whose hp is 0 or less no longer looks up its core. It stays where it is and only
    // animates and switches its shielding.
    EnemyM* core = hp > 0.0f ? ObjectBySerial(linkId) : nullptr;
    if (core != nullptr) {
        angle = first ? core->angle + 3.1415f : core->angle;
        const float a = first ? core->angle - 1.57075f : core->angle + 1.57075f;
        worldX = core->worldX + std::cos(a) * radius;
        worldY = core->worldY + std::sin(a) * radius;
        alpha = core->alpha;
        if (core->moveMode == kKillDue || core->moveMode == kCounted) {
            // The clamp is destroyed: this arm burns too.
            hp = -1.0f;
            maxHp = 64.0f;
            subMode = kVulnerable;
            hitLayer = 75;
        } else {
            if (core->subMode == kTouched) {
                // Closed at radius 71. On arriving, the first arm resets counter, so counter then
                // counts frames held. Frames 1 to 8 give kHolding, and from the 9th frame the
                // core's fireFlag is kKill.
                if (radius <= kClosedAt) {
                    if (first && speed > 0.1f) {
                        EnemyMPartners::Get().PlaySound(86);
                        counter = 0;
                    }
                    offsetX = 0.2f;
                    speed = 0.0f;
                    if (first) {
                        counter += 1;
                        core->fireFlag = counter <= kHeldFramesSurvived ? kHolding : kKill;
                    }
                } else {
                    // Closing, faster by a tenth each frame.
                    if (speed < 1.0f) {
                        // offsetX grows by a tenth each frame (0.01, 0.011, 0.0121 and so on), and
                        // speed is a tenth of it. Once speed reaches 1.0 it stays fixed. After a
                        // close, offsetX is 0.2, so the next close starts at speed 0.02.
                        speed = offsetX / 10.0f;
                        offsetX += speed;
                    }
                    radius -= speed;
                }
            } else if (radius < kOpenAt) {
                // Reopens by 0.5 per frame until radius is back at 128.
                radius += 0.5f;
                if (first) {
                    core->fireFlag = kOpen;
                }
            }
            // A shielded arm becomes vulnerable again as soon as the core's turn names it.
            if (subMode == kShielded && core->moveMode == (first ? kArmTurn : kOtherArmTurn)) {
                subMode = kVulnerable;
            }
            // state 3 is reset to 2 once it has been checked, so each mark is handled only once.
            if (state == 3) {
                float threshold = -1.0e30f;
                // With counter at 4, 3 or 2, the turn ends when hp falls below 96, 64 or 32. For
                // example, at 128 hp with counter 4, a drop to 90 hands the turn over and leaves
                // counter at 3. With any other counter the arm is simply shielded.
                if (counter == 4) {
                    threshold = 96.0f;
                } else if (counter == 3) {
                    threshold = 64.0f;
                } else if (counter == 2) {
                    threshold = 32.0f;
                } else {
                    subMode = kShielded;
                }
                if (hp < threshold) {
                    // The turn goes to the other arm.
                    if (first) {
                        core->moveMode = kOtherArmTurn;
                    } else {
                        // The second arm hands the turn back through the core's SetMode(1) rather
                        // than by writing moveMode.
                        core->SetMode(1);
                    }
                    subMode = kShielded;
                    counter -= 1;
                    EnemyMPartners::Get().PlaySound(42);
                }
                state = 2;
            }
        }
    }

    // A shielded arm gets the immune maxHp and the shield sprite row. Dropping the shield restores
    // maxHp 64 and the plain row.
    if (subMode == kShielded && maxHp != kImmune) {
        maxHp = kImmune;
        srcTop = 448.0f;
        srcBottom = 480.0f;
    } else if (subMode != kShielded && maxHp == kImmune) {
        maxHp = 64.0f;
        srcTop = 480.0f;
        srcBottom = 512.0f;
    }
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    animTimer += 1;
    if (animTimer > 4) {
        animTimer = 0;
        // Cycles through frames 0 to 7, moving on every fifth update, 32 texels per frame.
        frame = frame + 1 > 7 ? 0 : frame + 1;
    }
    srcLeft = static_cast<float>(frame) * 32.0f;
    srcRight = srcLeft + 32.0f;
    if (hp > 0.0f) {
        HitTestPlayer();
    }
    return Outcome::Goes;
}

EnemyM::Outcome EnemyM::BehaveClampShield() {
    // Only a shield still at its set-up hp follows its arm. Once the arm's hp is below zero, the
    // shield's hp becomes -1 and it stops following.
    if (hp == kOverBoss) {
        const EnemyM* arm = ObjectBySerial(linkId);
        if (arm != nullptr) {
            scaleX = arm->GetParam(2, 0);
            scaleY = arm->GetParam(3, 0);
            angle = arm->angle + 3.1415f;
            const float a = arm->angle + 1.57075f;
            // The shield sits 8 units away from the arm, on the side opposite the arm's angle plus
            // a quarter turn.
            worldX = arm->worldX - std::cos(a) * 8.0f;
            worldY = arm->worldY - std::sin(a) * 8.0f;
            alpha = arm->alpha;
            state = arm->state;
            if (arm->hp < 0.0f) {
                hp = -1.0f;
                maxHp = 64.0f;
                hitLayer = 75;
            }
        }
    }
    animTimer += 1;
    if (animTimer > 10) {
        animTimer = 0;
        frame = frame + 1 > 3 ? 0 : frame + 1;
    }
    srcLeft = static_cast<float>(frame) * 128.0f;
    srcRight = srcLeft + 128.0f;
    // Each row holds an angle offset and a distance from the shield's centre. The seven boxes are
    // turned with the shield's angle.
    static constexpr float kArc[7][2] = {
        {-1.57075f, 40.0f},          {-0.59268f, 42.0f},           {0.29268f, 38.0f},
        {0.89268f, 56.0f},           {-3.1415f + 0.59268f, 42.0f}, {-3.1415f - 0.29268f, 38.0f},
        {-3.1415f - 0.89268f, 56.0f}};
    for (int32_t i = 0; i < 7; ++i) {
        boxWorldX[i] = worldX + std::cos(angle + kArc[i][0]) * kArc[i][1];
        boxWorldY[i] = worldY + std::sin(angle + kArc[i][0]) * kArc[i][1];
    }
    if (hp > 0.0f) {
        HitTestPlayer();
    }
    return Outcome::Goes;
}
