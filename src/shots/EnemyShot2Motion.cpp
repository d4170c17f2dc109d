// The bullet pool's update: every slot by the rule of its type, then its wrap, projection, the
// field margin, the ground under its shadow and its animation; the hit tests after the last slot.
// Glows and lock-on markers are in EnemyShot2Glows.cpp.
#include <cmath>

#include "EnemyShot2.h"
#include "HomingTurn.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/EntryPool.h"
#include "stages/StageBase.h"

namespace {

constexpr float kDegToRad = HomingTurn::kDegToRad;
// Sound played when a bullet turns or re-aims at the ship.
constexpr int32_t kTurnSound = 28;

// The markers that stay put however far off they are (25 and 26 follow the margin), and the
// zig-zag bullet, which fades out on its own.
bool KeptBeyondMargin(int32_t type) {
    using namespace BulletType;
    // Markers and zig-zags are never removed by the margin test. Only their own rules end them.
    return type == MarkerL || type == MarkerBoss || type == MarkerH || type == MarkerM ||
           type == BombMarkerL || type == BombMarkerLockOn || type == BombMarkerH || type == ZigZag;
}

} // namespace

void EnemyShot2::Update() {
    // A paused pool neither moves bullets nor tests hits.
    if (runState == kRunPaused) {
        return;
    }
    // The bound is read again after every slot: bullets added beyond it move in this pass too.
    for (int32_t i = 0; i < counter; ++i) {
        if (e.shotType[i] == BulletType::Free) {
            continue;
        }
        // Each type's rule moves the slot first. Projection and the margin then use the new
        // position.
        const Step step = StepType(i);
        // A marker that ended skips every later slot and this frame's hit tests.
        if (step == Step::EndPass) {
            return;
        }
        // Also catches a rule that freed the slot but answered Go.
        if (step == Step::Removed || e.shotType[i] == BulletType::Free) {
            continue;
        }
        // posMode 44 slots already hold screen coordinates from FollowTarget, so wrap and
        // projection are skipped.
        if (e.posMode[i] != 44) {
            EntryPool::WrapToCamera(e.worldX[i], e.worldY[i]);
            // A Streak projects at the depth held in its scaleY; every other type uses depth 1.
            const float depth = e.shotType[i] == BulletType::Streak ? e.scaleY[i] : 1.0f;
            EntryPool::Project(e.worldX[i], e.worldY[i], depth, e.screenX[i], e.screenY[i]);
        }
        e.drawX[i] = e.screenX[i];
        e.drawY[i] = e.screenY[i];
        if (!KeptBeyondMargin(e.shotType[i]) && BeyondMargin(i)) {
            RemoveShot(i);
            continue;
        }
        ShadowGround(i);
        Animate(i);
    }
    // Hit tests run once, after every slot has moved and been projected.
    HitTestPlayer();
    if (stageId == 6) {
        HitTestObjects();
    } else if (stageId == 7 || stageId == 13) {
        HitTestObjects();
        HitTestBarriers();
    } else if (stageId == 10) {
        HitTestBarriers();
    }
}

// Unknown slots do not move, but are still projected, margin-tested and animated. Every type not
// listed, such as Pellet, Orb, Spinner, Braking or Stretch, goes to StepPlain.
EnemyShot2::Step EnemyShot2::StepType(int32_t i) {
    using namespace BulletType;
    const int32_t type = e.shotType[i];
    switch (type) {
    case Settling:
    case Turncoat:
        return StepSettling(i);
    case Homing:
    case Aimed:
    case Seeker:
    case HiddenSeeker:
        return StepTurning(i);
    case HiddenSquareTurn:
    case SquareTurn:
    case SquareTurnMirror:
        return StepSquareTurn(i);
    case Dart:
        return StepDart(i);
    case ZigZag:
        return StepZigZag(i);
    case Burst:
    case Ring:
    case Smoke:
    case Lance:
    case Streak:
        return StepGrowing(i);
    case TurnTrail:
    case Trail:
    case LanceTrail:
    case Flash:
    case Puff:
        return StepTrailOrPuff(i);
    case GlowEntry:
    case GlowSeeker:
    case GlowFade:
        return StepGlow(i);
    case GlowOrbit:
        return StepGlowOrbit(i);
    case GlowFan:
        return StepGlowFan(i);
    case MarkerL:
    case MarkerBoss:
    case MarkerH:
    case MarkerM:
    case MarkerX:
        return StepMarker(i);
    case BombMarkerL:
    case BombMarkerLockOn:
    case BombMarkerH:
    case BombMarkerX:
        return StepBombMarker(i);
    case Unknown:
        return Step::Go;
    default:
        return StepPlain(i);
    }
}

void EnemyShot2::Move(int32_t i) {
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
}

void EnemyShot2::AimAtPlayer(int32_t i) {
    // The camera position stands in for the ship's. The bullet faces and flies straight at it at
    // its current speed.
    const float bearing = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
    e.drawAngle[i] = bearing;
    e.velX[i] = std::cos(bearing) * e.speed[i];
    e.velY[i] = std::sin(bearing) * e.speed[i];
}

// Velocity along drawAngle at the current speed.
static void AlongAngle(float angle, float speed, float& velX, float& velY) {
    velX = std::cos(angle) * speed;
    velY = std::sin(angle) * speed;
}

// Twirl turns +0.2 per frame in even slots and -0.4 in odd ones. Braking slows by 0.05 per frame
// while faster than 1 and flies a quarter turn off drawAngle. Stretch lengthens by speed/4 up to 3
// and widens by 0.1 up to 2.
EnemyShot2::Step EnemyShot2::StepPlain(int32_t i) {
    using namespace BulletType;
    switch (e.shotType[i]) {
    case Spinner:
    case SpinnerSmall:
        Move(i);
        e.drawAngle[i] += 0.1f;
        break;
    case Twirl:
        Move(i);
        e.drawAngle[i] += i % 2 == 0 ? 0.2f : -0.4f;
        break;
    case Braking:
        if (e.speed[i] > 1.0f) {
            e.speed[i] -= 0.05f;
        }
        AlongAngle(e.drawAngle[i] + 1.57079637f, e.speed[i], e.velX[i], e.velY[i]);
        Move(i);
        break;
    case Stretch:
        Move(i);
        if (e.scaleY[i] < 3.0f) {
            e.scaleY[i] += e.speed[i] * 0.25f;
        }
        if (e.scaleX[i] < 2.0f) {
            e.scaleX[i] += 0.1f;
        }
        break;
    default: // the plain movers
        Move(i);
        break;
    }
    return Step::Go;
}

// Scale eases toward 1 by 0.05 per frame. A bullet from 0.5 takes about ten frames, then snaps to
// exactly 1 and becomes Settled.
EnemyShot2::Step EnemyShot2::StepSettling(int32_t i) {
    Move(i);
    const bool turncoat = e.shotType[i] == BulletType::Turncoat;
    if (turncoat) {
        e.drawAngle[i] += i % 2 == 0 ? 0.2f : -0.4f;
    }
    if (e.scaleX[i] < 0.99f) {
        e.scaleX[i] += 0.05f;
        e.scaleY[i] += 0.05f;
    } else if (e.scaleX[i] > 1.01f) {
        e.scaleX[i] -= 0.05f;
        e.scaleY[i] -= 0.05f;
    } else {
        e.scaleX[i] = e.scaleY[i] = 1.0f;
        e.hitState[i] = BulletHit::Settled;
    }
    // A Turncoat hurts enemies only once settled, and is tested against them on every frame after
    // that.
    if (turncoat && e.hitState[i] == BulletHit::Settled) {
        HitEnemies(i);
        if (e.shotType[i] == BulletType::Free) {
            return Step::Removed;
        }
    }
    return Step::Go;
}

EnemyShot2::Step EnemyShot2::StepTurning(int32_t i) {
    using namespace BulletType;
    const int32_t type = e.shotType[i];
    float turnedX = 0.0f, turnedY = 0.0f;
    // Aimed re-aims every frame while timer is nonzero, counting it down. Only timer exactly 0
    // lets it fly straight.
    if (type == Aimed) {
        if (e.timer[i] != 0) {
            const float bearing = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
            e.velX[i] = std::cos(bearing) * e.speed[i];
            e.velY[i] = std::sin(bearing) * e.speed[i];
            Move(i);
            e.timer[i] -= 1;
        } else {
            Move(i);
        }
        return Step::Go;
    }
    // For the other types the timer counts down first. Once it is 0 or below, Homing and Seeker
    // keep their last velocity.
    e.timer[i] -= 1;
    if (type == HiddenSeeker && e.timer[i] < 1) {
        // The chase is over: it speeds off along its last heading.
        e.speed[i] += 0.05f;
        AlongAngle(e.drawAngle[i] - 1.57075f, e.speed[i], e.velX[i], e.velY[i]);
    } else if (e.timer[i] > 0) {
        HomingTurn::TowardCamera(e.worldX[i], e.worldY[i], e.screenX[i], e.speed[i], e.velX[i], e.velY[i],
                                 turnedX, turnedY);
        // Homing keeps its launch drawAngle. Seekers face their turned velocity, offset by 1.5
        // rad.
        if (type != Homing) {
            e.drawAngle[i] = std::atan2(turnedY, turnedX) - 1.5f;
        }
    }
    Move(i);
    if (type == Seeker || type == HiddenSeeker) {
        LeaveTrail(i, Trail, 32.0f, 0, e.scaleX[i]);
    }
    return Step::Go;
}

// A trail copies the slot's world position, drawAngle and the given scale, with speed 0.
void EnemyShot2::LeaveTrail(int32_t i, int32_t trailType, float margin, int32_t trailTimer, float scale) {
    // Judged on the screen position of the previous frame (the projection follows the rule).
    if (EntryPool::InField(e.screenX[i], e.screenY[i], margin, margin)) {
        AddShot(trailType, e.worldX[i], e.worldY[i], e.drawAngle[i], 0.0f, trailTimer, scale, 0);
    }
}

EnemyShot2::Step EnemyShot2::StepSquareTurn(int32_t i) {
    using namespace BulletType;
    // In mode 2 the bullet flies straight until its bearing to the camera is within 0.1 rad of
    // ±π/2. It then turns a quarter turn, one way or the mirrored way, and switches to mode 50 or
    // 51.
    if (e.mode[i] == 2) {
        const float b = std::atan2(cameraY - e.worldY[i], cameraX - e.worldX[i]);
        const bool mirrored = e.shotType[i] == SquareTurnMirror;
        int32_t turnMode = 0;
        float turn = 0.0f;
        if (b > 1.47075f && b < 1.67075f) {
            turnMode = mirrored ? 50 : 51;
            turn = mirrored ? 1.57075f : -1.57075f;
        } else if (b > -1.67075f && b < -1.47075f) {
            turnMode = mirrored ? 51 : 50;
            turn = mirrored ? -1.57075f : 1.57075f;
        }
        if (turnMode != 0) {
            e.mode[i] = turnMode;
            e.drawAngle[i] += turn;
            PlaySe(kTurnSound);
        } else {
            Move(i);
        }
    }
    // From the turning frame on it accelerates along its new heading.
    if (e.mode[i] == 50 || e.mode[i] == 51) {
        // Modes other than 2, 50 and 51 neither move nor accelerate, but still leave trails.
        e.speed[i] += 0.05f;
        AlongAngle(e.drawAngle[i], e.speed[i], e.velX[i], e.velY[i]);
        Move(i);
    }
    // The trail's timer argument is the bullet's alpha.
    LeaveTrail(i, TurnTrail, 32.0f, e.alpha[i], e.scaleX[i]);
    return Step::Go;
}

EnemyShot2::Step EnemyShot2::StepDart(int32_t i) {
    // Flies straight for 40 frames, then stops. Each frame after that it has a 1-in-10 chance to
    // aim at the ship and enter mode 1, where it speeds up by 0.05 per frame.
    if (e.mode[i] == 2) {
        e.timer[i] += 1;
        if (e.timer[i] <= 40) {
            Move(i);
        } else {
            const int32_t r = GameRand();
            if (r % 10 == 7) {
                AimAtPlayer(i);
                e.mode[i] = 1;
                PlaySe(kTurnSound);
            }
        }
    }
    if (e.mode[i] == 1) {
        e.speed[i] += 0.05f;
        AlongAngle(e.drawAngle[i], e.speed[i], e.velX[i], e.velY[i]);
        Move(i);
    }
    LeaveTrail(i, BulletType::TurnTrail, 32.0f, e.alpha[i], e.scaleX[i]);
    return Step::Go;
}

EnemyShot2::Step EnemyShot2::StepZigZag(int32_t i) {
    // Each leg speeds up by speed/35 per frame for 60 frames, about 5.4 times its speed. It then
    // brakes by 0.15 per frame down to 2 or below, then stops for one frame to aim.
    if (e.mode[i] == 2) {
        e.timer[i] += 1;
        if (e.timer[i] <= 60) {
            e.speed[i] += e.speed[i] / 35.0f;
            AlongAngle(e.drawAngle[i], e.speed[i], e.velX[i], e.velY[i]);
            Move(i);
        } else if (e.speed[i] > 2.0f) {
            e.speed[i] -= 0.15f;
            AlongAngle(e.drawAngle[i], e.speed[i], e.velX[i], e.velY[i]);
            Move(i);
        } else {
            // Stops, turns to the ship and starts the next leg.
            AimAtPlayer(i);
            e.timer[i] = 0;
            PlaySe(kTurnSound);
            e.param[i] += 1;
            // Difficulty 29 gives 3 legs, 28 gives 5, anything else 4. After the last leg, mode 1
            // speeds up and fades by 1 per frame until removed.
            const int32_t legs = difficulty == 29 ? 3 : difficulty == 28 ? 5 : 4;
            if (e.param[i] > legs) {
                e.mode[i] = 1;
            }
        }
    } else if (e.mode[i] == 1) {
        e.speed[i] += 0.05f;
        AlongAngle(e.drawAngle[i], e.speed[i], e.velX[i], e.velY[i]);
        Move(i);
        e.alpha[i] -= 1;
        if (e.alpha[i] < 0) {
            RemoveShot(i);
            return Step::Removed;
        }
    }
    // Zig-zags trail with a wider 96 px margin.
    LeaveTrail(i, BulletType::TurnTrail, 96.0f, e.alpha[i], e.scaleX[i]);
    return Step::Go;
}

EnemyShot2::Step EnemyShot2::StepGrowing(int32_t i) {
    using namespace BulletType;
    switch (e.shotType[i]) {
    case Burst: {
        Move(i);
        e.timer[i] += 1;
        // From the 21st frame, each frame has a 2-in-20 chance to burst. r=7 gives 8 spinners at
        // 0°, 45° … 315°, speed 4. r=2 gives 8 turned by -22.5°, speed 3.
        if (e.timer[i] < 21) {
            break;
        }
        const int32_t r = GameRand() % 20;
        if (r != 7 && r != 2) {
            break;
        }
        const float x = e.worldX[i], y = e.worldY[i];
        for (int32_t k = 0; k < 8; ++k) {
            if (r == 7) {
                AddShot(Spinner, x, y, static_cast<float>(k * 45) * kDegToRad, 4.0f, 0, 1.0f, 0);
            } else {
                AddShot(Spinner, x, y, (static_cast<float>(k * 45) - 22.5f) * kDegToRad, 3.0f, 0, 1.0f, 0);
            }
        }
        RemoveShot(i);
        return Step::Removed;
    }
    // The hit box grows with the ring, 48 px per unit of scale. Below alpha 64 it becomes
    // CancelOnly, so the ship and objects ignore it. It is removed once alpha reaches 5 or less.
    case Ring:
        e.scaleX[i] += 0.05f;
        e.scaleY[i] += 0.05f;
        e.hitHalfW[i] = 48.0f * e.scaleX[i];
        e.hitHalfH[i] = 48.0f * e.scaleY[i];
        if (e.alpha[i] > 5) {
            e.alpha[i] -= 4;
        } else {
            e.alpha[i] = 0;
            RemoveShot(i);
            return Step::Removed;
        }
        if (e.alpha[i] < 64) {
            e.hitState[i] = BulletHit::CancelOnly;
        }
        break;
    case Smoke:
        return StepSmoke(i);
    case Lance:
        Move(i);
        LeaveTrail(i, stageId == 13 ? LanceTrail : Trail, 32.0f, 0, e.scaleY[i]);
        break;
    case Streak:
        return StepStreak(i);
    default:
        break;
    }
    return Step::Go;
}

EnemyShot2::Step EnemyShot2::StepSmoke(int32_t i) {
    e.drawAngle[i] += e.spin[i];
    Move(i);
    // Grows by 0.01 per frame up to 0.75, with a hit box of 16 px per unit of scale. Fading starts
    // on the same frame the growth crosses 0.75.
    if (e.scaleX[i] < 0.75f) {
        e.scaleX[i] += 0.01f;
        e.scaleY[i] += 0.01f;
        e.hitHalfW[i] = 16.0f * e.scaleX[i];
        e.hitHalfH[i] = 16.0f * e.scaleY[i];
    }
    if (e.scaleX[i] < 0.75f) {
        // Thickening: brighter, and the cell runs through the sheet's denser puffs.
        e.alpha[i] = e.alpha[i] + 2 > 255 ? 255 : e.alpha[i] + 2;
        static constexpr int32_t kAlphaSteps[] = {80, 100, 110, 120, 130, 140, 150, 160};
        for (int32_t k = 0; k < 8; ++k) {
            // The first step above alpha picks the column: alpha 95 picks k=1, so the source runs
            // from 64 to 128. From alpha 160 up, the last cell set stays.
            if (e.alpha[i] < kAlphaSteps[k]) {
                e.srcLeft[i] = static_cast<float>(64 * k);
                e.srcRight[i] = static_cast<float>(64 * k + 64);
                break;
            }
        }
        return Step::Go;
    }
    e.alpha[i] -= 2;
    if (e.alpha[i] < 3) {
        RemoveShot(i);
        return Step::Removed;
    }
    // Below alpha 32 it can no longer hit; it is removed below alpha 3.
    if (e.alpha[i] < 32) {
        e.hitState[i] = BulletHit::Never;
        e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
    }
    return Step::Go;
}

EnemyShot2::Step EnemyShot2::StepStreak(int32_t i) {
    Move(i);
    // For a streak, `damage` serves as the per-frame widening, applied until scaleX reaches
    // growLimit.
    if (e.scaleX[i] < e.growLimit[i]) {
        e.scaleX[i] += e.damage[i];
    }
    // Mode -1 fades in by 4 per frame to 255, then mode 1 fades out by 2 per frame.
    if (e.mode[i] == -1) {
        e.alpha[i] += 4;
        if (e.alpha[i] >= 255) {
            e.alpha[i] = 255;
            e.mode[i] = 1;
        }
        return Step::Go;
    }
    e.alpha[i] -= 2;
    if (e.alpha[i] < 2) {
        RemoveShot(i);
        return Step::Removed;
    }
    const int32_t r = GameRand();
    if (r % 10 == 5) {
        // Drawn whether or not the puff can be placed.
        const int32_t size = GameRand();
        auto* puffs = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
        if (puffs != nullptr) {
            // Puff scale runs 0.3..0.7999. A size remainder of 2500 gives 0.55.
            puffs->AddEntry(10, e.worldX[i], e.worldY[i], 0.3f + static_cast<float>(size % 5000) / 10000.0f,
                            1.0f, 1.0f, -1, 0);
        }
    }
    return Step::Go;
}

EnemyShot2::Step EnemyShot2::StepTrailOrPuff(int32_t i) {
    using namespace BulletType;
    switch (e.shotType[i]) {
    // Fades by 8 and shrinks by 0.05 per frame, and is removed once alpha falls below 8.
    case TurnTrail:
        Move(i);
        e.alpha[i] -= 8;
        e.scaleX[i] -= 0.05f;
        e.scaleY[i] -= 0.05f;
        if (e.alpha[i] < 8) {
            RemoveShot(i);
            return Step::Removed;
        }
        break;
    case Trail:
    case LanceTrail:
        // Alpha is 212 at timer 1 and drops by 6 per frame from timer 2. It reaches 32 at timer
        // 31, and the trail is removed at timer 32.
        e.timer[i] += 1;
        if (e.timer[i] == 1) {
            e.alpha[i] = 212;
        } else if (e.timer[i] >= 32) {
            RemoveShot(i);
            return Step::Removed;
        } else if (e.timer[i] >= 2) {
            e.alpha[i] -= 6;
        }
        // A LanceTrail hurts only while alpha is 160 or more. It goes harmless at timer 10 (alpha
        // 158).
        if (e.shotType[i] == LanceTrail && e.alpha[i] < 160) {
            e.hitState[i] = BulletHit::Never;
            e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
        }
        Move(i);
        break;
    case Flash: {
        // drawAngle holds the largest scale the flash reaches.
        const bool stage = stageId < 100;
        // Stage ids below 100 grow by 0.1 and fade by 5 until scale reaches drawAngle. Higher ids
        // grow by 0.05, fade by 1 while alpha is above 1, and end at drawAngle + 3.
        if ((stage && e.drawAngle[i] <= e.scaleX[i]) || (!stage && e.drawAngle[i] + 3.0f <= e.scaleX[i])) {
            RemoveShot(i);
            return Step::Removed;
        }
        const float grow = stage ? 0.1f : 0.05f;
        e.scaleX[i] += grow;
        e.scaleY[i] += grow;
        if (stage) {
            e.alpha[i] -= 5;
        } else if (e.alpha[i] > 1) {
            e.alpha[i] -= 1;
        }
        Move(i);
        break;
    }
    case Puff:
        // Grows by 0.1 and fades by 16 per frame. From alpha 255 it is removed on the 16th frame.
        Move(i);
        e.scaleX[i] += 0.1f;
        e.scaleY[i] += 0.1f;
        e.alpha[i] -= 16;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            RemoveShot(i);
            return Step::Removed;
        }
        break;
    default:
        break;
    }
    return Step::Go;
}

bool EnemyShot2::BeyondMargin(int32_t i) const {
    // Removal starts 128 px outside any field edge, with 1 px of slack.
    return e.screenX[i] - 1.0f >= fieldRight + 128.0f || e.screenY[i] - 1.0f >= fieldBottom + 128.0f ||
           e.screenX[i] + 1.0f < fieldLeft - 128.0f || e.screenY[i] + 1.0f < fieldTop - 128.0f;
}

void EnemyShot2::ShadowGround(int32_t i) {
    const int32_t type = e.shotType[i];
    // Only Pellet and Settling bullets are tested, and never while shadowState is -1. Stages other
    // than 3 and 9 leave shadowState as it is.
    if ((type != BulletType::Pellet && type != BulletType::Settling) || e.shadowState[i] == -1) {
        return;
    }
    auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
    // On stage 3 the value is 64, unless a solid lies 64 px along viewAngle from the bullet's
    // screen point, or the tile 64 px right of it is not 63; then it is 1.
    if (stageId == 3) {
        e.shadowState[i] = 64;
        auto* obstacles = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
        const float x = e.screenX[i] + 64.0f * std::cos(viewAngle);
        const float y = e.screenY[i] + 64.0f * std::sin(viewAngle);
        if (obstacles != nullptr && obstacles->HitTestSolid(x - 2.0f, y - 2.0f, x + 2.0f, y + 2.0f) == 6) {
            e.shadowState[i] = 1;
        } else if (stage != nullptr && stage->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) != 63) {
            e.shadowState[i] = 1;
        }
    } else if (stageId == 9) {
        e.shadowState[i] = 0;
        if (stage != nullptr && stage->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) != 0) {
            e.shadowState[i] = 1;
        }
    }
}

void EnemyShot2::Animate(int32_t i) {
    // After each cell change the delay resets to 6, so the cell advances every 7th frame. It
    // cycles through 4 cells.
    e.animDelay[i] -= 1;
    if (e.animDelay[i] >= 0) {
        return;
    }
    e.animDelay[i] = 6;
    e.animCell[i] = (e.animCell[i] + 1) % 4;
    const float n = static_cast<float>(e.animCell[i]);
    using namespace BulletType;
    // Types not listed keep their source rectangle while animCell still counts. For a Pellet at
    // cell 2, the source is 16..24 across and 16..32 down.
    switch (e.shotType[i]) {
    case Pellet:
        SetCell(i, 8 * n, 16, 8 * n + 8, 32);
        break;
    case PelletBlue:
        SetCell(i, 8 * n + 32, 0, 8 * n + 40, 16);
        break;
    case Homing:
    case Orb:
        SetCell(i, 16 * n, 16, 16 * n + 16, 32);
        break;
    case Settling:
        SetCell(i, 8 * n, 0, 8 * n + 8, 16);
        break;
    case Aimed:
    case OrbBlue:
        SetCell(i, 16 * n, 0, 16 * n + 16, 16);
        break;
    case Spinner:
        SetCell(i, 16 * n + 64, 48, 16 * n + 80, 64);
        break;
    case Star:
        SetCell(i, 16 * n + 64, 32, 16 * n + 80, 48);
        break;
    case Braking:
        SetCell(i, 16 * n, 32, 16 * n + 16, 48);
        break;
    case Large:
        SetCell(i, 32 * n + 384, 224, 32 * n + 416, 288);
        break;
    case Burst:
        SetCell(i, 32 * n + 384, 288, 32 * n + 416, 320);
        break;
    case Twirl:
    case Turncoat:
        SetCell(i, 16 * n + 64, 64, 16 * n + 80, 80);
        break;
    case TurnTrail:
    case Flash:
    case GlowSeeker:
        SetCell(i, 16 * n, 64, 16 * n + 16, 80);
        break;
    case Trail:
        SetCell(i, 8 * n + 32, 50, 8 * n + 40, 59);
        break;
    default:
        break;
    }
}
