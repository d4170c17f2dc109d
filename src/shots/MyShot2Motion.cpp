// The shot pool's update: each shot's state, its hit tests, its motion by type (napalm bursts,
// flames, the laser's life, homing missiles, the lock-on bomb), the wrap around the camera, the
// projection, leaving the screen and the ground shadow.
#include <cmath>

#include "MyShot2.h"
#include "MyShot2Partners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/EntryPool.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/x/EnemyX.h"
#include "stages/StageBase.h"

namespace {

// Float π and π/2, used to turn velocity angles into draw angles and to wrap steering bearings.
constexpr float kPi = 3.14159274f;
constexpr float kHalfPi = 1.5707963705062866f;

// Relies on ShotType keeping the missile types in one run from MissileL to MissileX; Bomb lies
// outside that run and is added by name.
bool IsMissile(int32_t type) {
    return (type >= ShotType::MissileL && type <= ShotType::MissileX) || type == ShotType::Bomb;
}

} // namespace

// Nothing moves while paused. Entries past counter are never visited, and free ones are skipped.
void MyShot2::Update() {
    if (runState == kRunPaused) {
        return;
    }
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.shotType[i] != ShotType::Free) {
            UpdateEntry(i);
        }
    }
}

// st refers to the entry's stored state, so each assignment below is kept. Hit and Consumed become
// Spent here, one update after they were set, so a napalm or laser that was hit still moves for
// that update. Wide and Flame shots keep Hit and fly on.
void MyShot2::UpdateEntry(int32_t i) {
    using namespace ShotType;
    const int32_t type = e.shotType[i];
    int32_t& st = e.shotState[i];
    if (type == Gun && st == ShotState::New) {
        st = ShotState::Flying;
    }
    if (st == ShotState::Hit && type != Wide && type != Flame) {
        st = ShotState::Spent;
    } else if (st == ShotState::Consumed) {
        st = ShotState::Spent;
    }

    // A spent gun shot stays to play its spark frames; any other spent shot is freed.
    if (st == ShotState::Spent) {
        if (type == Gun) {
            SparkStep(i);
        } else {
            FreeEntry(i);
        }
        return;
    }
    if (IsMissile(type)) {
        HitTestMissile(i, type);
        if (stageId == 6 && gamePhase == 13) {
            // The last stage's boss fight: missiles meet whatever they fly into.
            const int32_t now = e.shotType[i];
            // The type is read again after the first test, since that test may have changed the
            // entry.
            if (now == MissileBoss || now == MissileH) {
                HitTestMissile(i, MissileL);
            }
            if (e.shotType[i] == MissileH) {
                HitTestMissile(i, MissileBoss);
            }
        }
    } else {
        HitTestShot(i);
    }
    if (e.shotType[i] == Free) {
        return; // a bomb that hit is gone at once
    }
    if ((type == Wide || type == Flame) && st == ShotState::Hit) {
        st = ShotState::Flying; // flies on through what it hit
    }
    // Other shots left in Hit do not move and become Spent on the next update.
    const bool moves = st == ShotState::New || st == ShotState::Flying ||
                       (st == ShotState::Hit && (type == Napalm || type == Laser));
    if (!moves) {
        return;
    }
    MoveByType(i);
    WrapAndProject(i);
    // Leaving the screen frees only the types outside this list, so X missiles and ordinary shots
    // go once they are 32 pixels past a field edge: with fieldRight at 640, a screenX of 672 frees
    // the shot. The type tested is the one read before the hit tests.
    if (e.shotType[i] != Free && type != MissileL && type != MissileBoss && type != MissileH &&
        type != MissileM && type != Bomb) {
        const bool gone = e.screenX[i] >= fieldRight + 32.0f || e.screenY[i] >= fieldBottom + 32.0f ||
                          e.screenX[i] < fieldLeft - 32.0f || e.screenY[i] < fieldTop - 32.0f;
        if (gone) {
            FreeEntry(i);
        }
    }
    ShadowVisibility(i);
}

// Each step shows the next 16-pixel cell of the spark row, lowers alpha by 16 and raises scale by
// 0.1. Once animFrame passes 8 the entry is freed, which is nine steps from frame 0.
void MyShot2::SparkStep(int32_t i) {
    const float f = static_cast<float>(e.animFrame[i]);
    SetCell(i, 16.0f * f, 208, 16.0f * f + 16.0f, 224);
    e.animFrame[i] += 1;
    e.alpha[i] -= 16;
    e.scale[i] += 0.1f;
    if (e.animFrame[i] > 8) {
        e.animFrame[i] = 0;
        FreeEntry(i);
    }
}

void MyShot2::Move(int32_t i) {
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
}

// Types missing from this switch do not move at all.
void MyShot2::MoveByType(int32_t i) {
    using namespace ShotType;
    switch (e.shotType[i]) {
    case Gun:
    case Wide:
    case Tail:
    case FiveWay:
    case MotherGun:
        Move(i);
        break;
    case Napalm:
        StepNapalm(i);
        break;
    case Flame:
    case BurningDebris:
        StepFlame(i);
        break;
    case Laser:
        // A laser lives for two steps: lifeTimer reaching 2 frees it, yet it still erases bullets
        // in its box on that step.
        e.lifeTimer[i] += 1;
        if (e.lifeTimer[i] == 2) {
            FreeEntry(i);
        }
        EraseBulletsInBox(i);
        break;
    case MissileL:
    case MissileH:
    case MissileX:
        StepHoming(i);
        break;
    case MissileBoss:
        StepBossMissile(i);
        break;
    case MissileM:
        StepObjectMissile(i);
        break;
    case Bomb:
        StepBomb(i);
        break;
    default:
        break;
    }
}

// While Hit, the napalm bursts instead of moving. Because UpdateEntry turns Hit into Spent on the
// next update, it bursts only once. Its hit box is 12 times its scale.
void MyShot2::StepNapalm(int32_t i) {
    if (e.shotState[i] == ShotState::Hit) {
        BurstNapalm(i);
    } else {
        e.hitHalfW[i] = e.hitHalfH[i] = 12.0f * e.scale[i];
        Move(i);
    }
    // Scale grows by 0.1 while it is below 0.75, so 0.7 steps to about 0.8 and is set back to 0.75
    // on the next step.
    if (e.scale[i] < 0.75f) {
        e.scale[i] += 0.1f;
    } else {
        e.scale[i] = 0.75f;
    }
}

// Five flames start at the burst point, and the first has zero speed and angle. Each of the other
// four draws its scale, angle and speed from GameRand in that order, giving a scale of 0.1 to
// 0.299, an angle of 0 to 6.242 and a speed of 0 to 11.999.
void MyShot2::BurstNapalm(int32_t i) {
    const float x = e.worldX[i];
    const float y = e.worldY[i];
    // The first flame stands still; the other four scatter.
    const int32_t firstScale = GameRand();
    AddShot(ShotType::Flame, x, y, 0.0f, 0, 0.0f, 0.1f + static_cast<float>(firstScale % 200) / 1000.0f, 0);
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t scaleDraw = GameRand();
        const int32_t angleDraw = GameRand();
        const int32_t speedDraw = GameRand();
        const float sc = 0.1f + static_cast<float>(scaleDraw % 200) / 1000.0f;
        const float a = static_cast<float>(angleDraw % 6243) / 1000.0f;
        const float sp = static_cast<float>(speedDraw % 12000) / 1000.0f;
        AddShot(ShotType::Flame, x, y, sp, 0, a, sc, 0);
    }
}

// Per step a flame loses 4 alpha, gains 0.2 scale, and loses 0.5 speed until speed reaches 0: 1.0,
// 0.5, 0, then 0 after that. Velocity is rebuilt from drawAngle each step, and the hit box is 30
// times the scale.
void MyShot2::StepFlame(int32_t i) {
    e.alpha[i] -= 4;
    e.scale[i] += 0.2f;
    if (e.alpha[i] < 0) {
        e.alpha[i] = 0;
        FreeEntry(i); // the rest of the step still runs
    }
    if (e.speed[i] > 0.0f) {
        e.speed[i] -= 0.5f;
    } else {
        e.speed[i] = 0.0f;
    }
    e.velX[i] = std::cos(e.drawAngle[i]) * e.speed[i];
    e.velY[i] = std::sin(e.drawAngle[i]) * e.speed[i];
    Move(i);
    e.hitHalfW[i] = e.hitHalfH[i] = 30.0f * e.scale[i];
}

// The explosion is created at this pool's priority and carries a tenth of the shot's velocity.
void MyShot2::SmallExplosion(int32_t i) {
    CreateTask<Explosion>(priority + 0.001f, 0, e.worldX[i], e.worldY[i], 0.5f, 0.5f, e.velX[i] / 10.0f,
                          e.velY[i] / 10.0f);
}

// Velocity is divided by the old speed and multiplied by the new one, which keeps its heading
// while speed grows by 0.01 times scale per step for L missiles and 0.04 for H and X. Speed must
// be nonzero on entry, because it is divided by.
void MyShot2::StepHoming(int32_t i) {
    using namespace ShotType;
    const int32_t type = e.shotType[i];
    e.shotState[i] = ShotState::Searching;
    e.velX[i] /= e.speed[i];
    e.velY[i] /= e.speed[i];
    e.speed[i] += type == MissileL ? 0.01f * e.scale[i] : 0.04f;
    e.velX[i] *= e.speed[i];
    e.velY[i] *= e.speed[i];

    // A lost target means straight flight, with a 1 in 128 chance per step (GameRand remainder 77)
    // to explode and be freed.
    if (e.target[i] == kTargetLost) {
        Move(i);
        const int32_t chance = GameRand();
        if (chance % 128 == 77) {
            PlaySe(3);
            SmallExplosion(i);
            FreeEntry(i);
        }
    } else {
        // The pool for the missile's type is looked up; when that task is missing, the missile
        // neither moves nor steers this step.
        const int32_t group = type == MissileL   ? TaskGroup::EnemyL
                              : type == MissileH ? TaskGroup::EnemyH
                                                 : TaskGroup::EnemyX;
        const int32_t size = type == MissileL   ? EnemyL::kEntries
                             : type == MissileH ? EnemyH::kEntries
                                                : EnemyX::kEntries;
        if (TaskEx* pool = FindTaskByGroup(group, 0)) {
            MyShot2Partners& p = MyShot2Partners::Get();
            const int32_t t = e.target[i];
            ShotTargetEntry entry{};
            entry.kind = kFreeEntryKind; // an index outside the pool names no entry
            if (t >= 0 && t < size) {
                entry = type == MissileL   ? p.EnemyLEntry(pool, EntryIndex(t))
                        : type == MissileH ? p.EnemyHEntry(pool, EntryIndex(t))
                                           : p.EnemyXEntry(pool, EntryIndex(t));
            }
            // An index outside the pool, or an entry of the free kind, loses the target for good,
            // and the missile moves straight this step.
            if (entry.kind == kFreeEntryKind) {
                Move(i);
                e.target[i] = kTargetLost;
            } else {
                e.shotState[i] = ShotState::TargetFound;
                // Against a target on hit layer 75 the missile shrinks by 0.005 per step down to
                // 0.75. Otherwise an L missile shrinks toward the target entry's own scale.
                if (entry.hitLayer == 75) {
                    if (e.scale[i] > 0.75f) {
                        e.scale[i] -= 0.005f;
                    }
                } else if (type == MissileL) {
                    if (e.scale[i] > entry.scale) {
                        e.scale[i] -= 0.005f;
                    }
                } else if (type == MissileH && entry.hitLayer == 77 && entry.kind == 36) {
                    // An H missile closing on an entry of kind 36 on layer 77 has a 1 in 10 chance
                    // per step to explode, be freed and release its lock. The steering below still
                    // runs on that step.
                    const int32_t chance = GameRand();
                    if (chance % 10 == 7) {
                        PlaySe(3);
                        SmallExplosion(i);
                        FreeEntry(i);
                        p.EnemyHReleaseLock(pool, EntryIndex(t));
                    }
                }
                SteerHoming(i, entry.worldX, entry.worldY);
            }
        }
    }
    // Searching and TargetFound last only within the step; every path through here ends in Flying.
    e.drawAngle[i] = std::atan2(e.velY[i], e.velX[i]) + kHalfPi;
    AnimateMissile(i);
    ExhaustPuff(i, e.worldX[i], e.worldY[i]);
    e.shotState[i] = ShotState::Flying;
}

// While speed is below 30, lifeTimer counts steps and speed gains 0.1 per full 60 steps plus 0.01.
// Steps 1 to 59 add 0.01 each, and steps 60 to 119 add 0.11 each.
void MyShot2::StepBossMissile(int32_t i) {
    e.velX[i] /= e.speed[i];
    e.velY[i] /= e.speed[i];
    if (e.speed[i] < 30.0f) {
        e.lifeTimer[i] += 1;
        e.speed[i] += 0.1f * static_cast<float>(e.lifeTimer[i] / 60) + 0.01f;
    }
    e.shotState[i] = ShotState::Searching;
    e.velX[i] *= e.speed[i];
    e.velY[i] *= e.speed[i];

    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    // The target is the first boss whose serial matches.
    for (int32_t k = 0; k < bosses; ++k) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, k);
        if (boss == nullptr || boss->serial != e.target[i]) {
            continue;
        }
        e.shotState[i] = ShotState::TargetFound;
        // A boss with negative hp gives a 1 in 32 chance per step to end the missile. The Spent
        // state then fails the check after the loop, so the missile explodes on that step.
        if (boss->hp < 0.0f) {
            const int32_t chance = GameRand();
            if (chance % 32 == 7) {
                e.shotState[i] = ShotState::Spent;
            }
        }
        if (boss->hitLayer == 75 && e.scale[i] > 0.75f) {
            e.scale[i] -= 0.005f;
        }
        float tx = boss->worldX, ty = boss->worldY; // a box the boss does not have: its centre
        MyShot2Partners::Get().BossBoxWorld(boss, e.variant[i], tx, ty);
        SteerHoming(i, tx, ty);
        break;
    }
    // No matching boss also makes the missile explode.
    if (e.shotState[i] != ShotState::TargetFound) {
        PlaySe(3);
        SmallExplosion(i);
        e.shotState[i] = ShotState::Spent;
        return;
    }
    e.drawAngle[i] = std::atan2(e.velY[i], e.velX[i]) + kHalfPi;
    AnimateMissile(i);
    ExhaustPuff(i, e.worldX[i], e.worldY[i]);
    e.shotState[i] = ShotState::Flying;
}

// An armed missile on layer 75 slows by 0.05 per step down to 5; any other missile speeds up by
// 0.01 per step.
void MyShot2::StepObjectMissile(int32_t i) {
    e.velX[i] /= e.speed[i];
    e.velY[i] /= e.speed[i];
    if (e.hitLayer[i] == 75 && e.armed[i] == 1) {
        if (e.speed[i] > 5.0f) {
            e.speed[i] -= 0.05f;
        } else {
            e.speed[i] = 5.0f;
        }
    } else {
        e.speed[i] += 0.01f;
    }
    e.velX[i] *= e.speed[i];
    e.velY[i] *= e.speed[i];
    e.shotState[i] = ShotState::Searching;

    MyShot2Partners& p = MyShot2Partners::Get();
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < objects; ++k) {
        TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (object == nullptr || object->serial != e.target[i]) {
            continue;
        }
        const float t = p.EnemyMScale(object);
        e.shotState[i] = ShotState::TargetFound;
        if (object->hitLayer == 75) {
            // Only on objects of kind 0 does the missile's depth sink toward the object's scale t,
            // by 0.0075 per step until it is within 0.01. Only these objects put the missile on
            // layer 75.
            if (object->kind == 0) {
                if (e.depth[i] > t + 0.01f) {
                    e.depth[i] -= 0.0075f;
                } else {
                    e.depth[i] = t;
                }
                e.hitLayer[i] = 75;
            }
            // Descending onto the object: it may hit once it is nearly down.
            if (e.scale[i] <= t) {
                e.scale[i] = t;
            } else {
                // Scale falls by t/100 + 0.005 per step, and the missile arms once its scale is
                // below 1.2 t. With t = 0.5 it falls 0.01 per step and arms below 0.6.
                if (e.scale[i] < 1.2f * t) {
                    e.armed[i] = 1;
                }
                e.scale[i] -= t / 100.0f + 0.005f;
            }
        } else {
            // A target off layer 75 arms the missile at once.
            e.armed[i] = 1;
        }
        float tx = object->worldX, ty = object->worldY;
        const int32_t box = e.variant[i];
        // On layer 75 the missile aims at the object box named by variant when that box exists,
        // and otherwise at the object's centre.
        if (e.hitLayer[i] == 75 && box >= 0 && box < p.EnemyMBoxCount(object)) {
            p.EnemyMBoxWorld(object, box, tx, ty);
        }
        e.drawAngle[i] = SteerHoming(i, tx, ty);
        // An object of the free kind marks the target dead, which sends the missile down the
        // untargeted branch below on this same step.
        if (object->kind == kFreeEntryKind) {
            e.shotState[i] = ShotState::TargetDead;
        }
        break;
    }
    if (e.shotState[i] == ShotState::TargetFound) {
        e.drawAngle[i] = std::atan2(e.velY[i], e.velX[i]) + kHalfPi;
        e.shotState[i] = ShotState::Flying;
    } else {
        // Without a live target the missile flies straight, with a 1 in 64 chance per step to
        // explode and be spent.
        Move(i);
        e.drawAngle[i] = std::atan2(e.velY[i], e.velX[i]) + kHalfPi;
        const int32_t chance = GameRand();
        if (chance % 64 == 7) {
            PlaySe(3);
            CreateTask<Explosion>(priority + 0.001f, 7, e.worldX[i], e.worldY[i], e.scale[i], e.depth[i],
                                  0.0f, 0.0f);
            e.shotState[i] = ShotState::Spent;
        } else {
            e.shotState[i] = ShotState::Flying;
        }
    }
    AnimateMissile(i);
    // A missile on layer 75 leaves its exhaust at the apparent position from its last projection.
    if (e.hitLayer[i] == 75) {
        ExhaustPuff(i, e.apparentX[i], e.apparentY[i]);
    } else {
        ExhaustPuff(i, e.worldX[i], e.worldY[i]);
    }
}

// A bomb shrinks by 0.03 per step. From a scale of 1.0 it gets its 12-unit hit box at step 22
// (0.34) and is freed at step 24 (0.28). The box set here serves the hit tests of the following
// updates. Variant 1 keeps whatever hit box it was given.
void MyShot2::StepBomb(int32_t i) {
    e.alpha[i] = 255;
    Move(i);
    e.scale[i] -= 0.03f;
    if (e.variant[i] != 1) {
        // Only near the ground does a bomb hit.
        e.hitHalfW[i] = e.hitHalfH[i] = e.scale[i] < 0.35f ? 12.0f : 0.0f;
    }
    if (e.scale[i] < 0.3f) {
        // On stages 3, 8, 11 and 12 no ground mark is left.
        const bool groundless = stageId == 3 || stageId == 8 || stageId == 11 || stageId == 12;
        if (!groundless) {
            if (auto* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
                sparks->AddEntry(3, e.worldX[i], e.worldY[i], 1.0f, 1.0f, e.drawAngle[i], 1.0f, 0);
            }
        }
        // The animation below still runs after the entry is freed.
        FreeEntry(i);
    }
    // The bomb's four frames advance every third step.
    e.animTick[i] += 1;
    if (e.animTick[i] > 2) {
        e.animTick[i] = 0;
        e.animFrame[i] = (e.animFrame[i] + 1) % 4;
    }
    const float f = static_cast<float>(e.animFrame[i]);
    SetCell(i, 32.0f * f, 160, 32.0f * f + 32.0f, 192);
}

// The missile cycles through six 8-pixel cells, each shown for five steps.
void MyShot2::AnimateMissile(int32_t i) {
    e.animTick[i] += 1;
    if (e.animTick[i] > 4) {
        e.animTick[i] = 0;
        e.animFrame[i] = (e.animFrame[i] + 1) % 6;
    }
    const float f = static_cast<float>(e.animFrame[i]);
    SetCell(i, 8.0f * f, 24, 8.0f * f + 8.0f, 40);
}

void MyShot2::ExhaustPuff(int32_t i, float x, float y) {
    // The screen position is still the previous frame's.
    if (!EntryPool::InField(e.screenX[i], e.screenY[i], 32.0f, 32.0f)) {
        return;
    }
    if (auto* puffs = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0))) {
        puffs->AddEntry(1, x, y, e.scale[i], e.drawAngle[i]);
    }
}

// Places the shot by its distance and angle from the camera, rotated by viewAngle around the view
// anchor. For an M missile on layer 75 that distance is scaled by its depth: at depth 0.5, a point
// 200 units from the camera is placed 100 from it, both for its apparent position and on screen.
void MyShot2::WrapAndProject(int32_t i) {
    EntryPool::WrapToCamera(e.worldX[i], e.worldY[i]);
    const float dx = e.worldX[i] - cameraX;
    const float dy = e.worldY[i] - cameraY;
    float dist = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    if (e.shotType[i] == ShotType::MissileM && e.hitLayer[i] == 75) {
        dist *= e.depth[i];
        e.apparentX[i] = cameraX + std::cos(a) * dist;
        e.apparentY[i] = cameraY + std::sin(a) * dist;
    }
    e.screenX[i] = e.drawX[i] = viewAnchorX + std::cos(a + viewAngle) * dist;
    e.screenY[i] = e.drawY[i] = viewAnchorY + std::sin(a + viewAngle) * dist;
}

// A shadowState of -1 opts out. On stage 3, guns, napalm and missiles from MissileL to MissileM
// get 64. They get 1 instead when a solid effect lies under the point 64 pixels along viewAngle on
// screen, or when the tile 64 units right of the shot is not 63. On stage 9, guns and those
// missiles get 64, or 1 over any tile other than 0. Other stages leave the state as it is.
void MyShot2::ShadowVisibility(int32_t i) {
    using namespace ShotType;
    if (e.shadowState[i] == -1) {
        return;
    }
    const int32_t type = e.shotType[i];
    TaskEx* stage = FindTaskByGroup(TaskGroup::Stage, 0);
    if (stageId == 3 && (type == Gun || type == Napalm || (type >= MissileL && type <= MissileM))) {
        e.shadowState[i] = 64;
        const float sx = e.screenX[i] + 64.0f * std::cos(viewAngle);
        const float sy = e.screenY[i] + 64.0f * std::sin(viewAngle);
        auto* solids = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
        if (solids != nullptr && solids->HitTestSolid(sx - 2.0f, sy - 2.0f, sx + 2.0f, sy + 2.0f) == 6) {
            e.shadowState[i] = 1; // a solid effect lies under the shadow
        } else if (stage != nullptr &&
                   static_cast<StageBase*>(stage)->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) != 63) {
            e.shadowState[i] = 1;
        }
    } else if (stageId == 9 && (type == Gun || (type >= MissileL && type <= MissileM))) {
        e.shadowState[i] = 64;
        if (stage != nullptr &&
            static_cast<StageBase*>(stage)->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) != 0) {
            e.shadowState[i] = 1;
        }
    }
}

// Turns the velocity toward the target by at most t per step, then moves. For an M missile on
// layer 75 the apparent position is the starting point.
float MyShot2::SteerHoming(int32_t i, float tx, float ty) {
    const bool apparent = e.shotType[i] == ShotType::MissileM && e.hitLayer[i] == 75;
    const float px = apparent ? e.apparentX[i] : e.worldX[i];
    const float py = apparent ? e.apparentY[i] : e.worldY[i];
    const float dx = tx - px;
    const float dy = ty - py;
    // The target's screen direction, measured from screen-down.
    float b = viewAngle + std::atan2(dy, dx) - kHalfPi;
    // The bearing is wrapped only when it is above π.
    if (b > kPi) {
        b -= 2.0f * kPi;
    }
    const float length = std::sqrt(dx * dx + dy * dy);
    const float sp = e.speed[i];
    float ux = 0.0f, uy = sp;
    if (length != 0.0f) {
        ux = dx / length * sp;
        uy = dy / length * sp;
    }
    // The turn grows with the bearing and shrinks as scale grows: scale 1 and b = π/2 give t =
    // π²/120, about 0.082 rad.
    const float t = b * kPi / (60.0f * e.scale[i]);
    const float vx = e.velX[i], vy = e.velY[i];
    const float c = std::cos(t), s = std::sin(t);
    const float plusX = c * vx - s * vy, plusY = s * vx + c * vy;
    const float minusX = c * vx + s * vy, minusY = -s * vx + c * vy;
    // When the velocity's length equals speed, as the callers' rescaling leaves it, this compares
    // the cosine of the angle to the target with cos t. Within t the missile snaps onto the target
    // line. Otherwise it turns by t one way or the other, and since both ways are tried, only the
    // size of t matters.
    if (ux * vx + uy * vy < vx * plusX + vy * plusY) {
        // The wanted heading lies beyond one step: take the step that points more toward the target.
        if (dx * minusX + dy * minusY <= dx * plusX + dy * plusY) {
            e.velX[i] = plusX;
            e.velY[i] = plusY;
        } else {
            e.velX[i] = minusX;
            e.velY[i] = minusY;
        }
    } else {
        e.velX[i] = ux;
        e.velY[i] = uy;
    }
    Move(i);
    // Returns the turn t. StepObjectMissile stores it as the draw angle, then overwrites it when
    // the target was found.
    return t;
}
