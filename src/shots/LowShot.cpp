// The units' shot pool: adding, the update (free the spent, test the one target, move, project),
// the tests against an EnemyL entry, a large enemy's boxes and a missile's target, the missile's
// homing turn and the draw.
#include "LowShot.h"

#include <cmath>

#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/EntryPool.h"
#include "effects/Explosion.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"

namespace {

// Quarter turn in radians, used to turn a velocity angle into a sprite angle and back.
constexpr float kHalfPi = 1.5707963705062866f;
// Value of the global difficulty at which fan shots hit harder (26 instead of 12).
constexpr int32_t kHard = 28;
// Radians a missile turns in one homing steer; with about one steer in five updates this keeps
// missiles wide-turning.
constexpr float kTurnStep = 0.01f;

// The large enemy whose serial is `s`, in list order; null when none is.
EnemyM* ObjectBySerial(int32_t s) {
    // Linear search over the EnemyM group on every call; missiles call it up to twice per update
    // (target test and motion), so its cost grows with that group's size.
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, k);
        // Missing slots in the group are skipped rather than ending the search, so a later match
        // is still found.
        if (t == nullptr) {
            continue;
        }
        TaskInfo info;
        GetTaskInfo(&info, t);
        if (info.serial == s) {
            return static_cast<EnemyM*>(t);
        }
    }
    return nullptr;
}

// Eases `v` toward `goal` by 0.001 a call; within 0.01 it lands on the goal (true then).
bool Settle(float& v, float goal) {
    // Example: v 1.0, goal 0.5 takes about 490 calls of 0.001 before v is within 0.01 and snaps to
    // 0.5.
    if (v > goal + 0.01f) {
        v -= 0.001f;
        return false;
    }
    if (v < goal - 0.01f) {
        v += 0.001f;
        return false;
    }
    v = goal;
    return true;
}

} // namespace

// Every entry starts Free with counter 0, so the pool is empty until AddShot takes an entry.
LowShot::LowShot() {
    kind = 0;
    groupId = TaskGroup::LowShot;
    counter = 0;
    // maxHp holds the damage given to every missile in AddShot, not a health value of this pool.
    maxHp = kMissileDamage;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.shotType[i] = LowShotType::Free;
        e.screenX[i] = e.screenY[i] = e.worldX[i] = e.worldY[i] = 0.0f;
        e.velX[i] = e.velY[i] = 0.0f;
        e.scale[i] = e.depth[i] = 1.0f;
        e.drawAngle[i] = 0.0f;
        e.alpha[i] = 255;
        e.lifeTimer[i] = e.spawnCount[i] = 0;
        e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
        e.textureSlot[i] = 1;
        e.target[i] = 0;
        e.armed[i] = 1;
        e.damage[i] = 0.0f;
        e.hitHalfW[i] = e.hitHalfH[i] = 0.0f;
        e.shotState[i] = LowShotState::New;
        e.speed[i] = 0.0f;
    }
}

// Each per-entry array must be listed here after the base fields, or it is left out of the digest.
void LowShot::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("shotType", e.shotType);
    s.Add("screenX", e.screenX);
    s.Add("screenY", e.screenY);
    s.Add("worldX", e.worldX);
    s.Add("worldY", e.worldY);
    s.Add("velX", e.velX);
    s.Add("velY", e.velY);
    s.Add("scale", e.scale);
    s.Add("depth", e.depth);
    s.Add("drawAngle", e.drawAngle);
    s.Add("alpha", e.alpha);
    s.Add("lifeTimer", e.lifeTimer);
    s.Add("spawnCount", e.spawnCount);
    s.Add("srcLeft", e.srcLeft);
    s.Add("srcTop", e.srcTop);
    s.Add("srcRight", e.srcRight);
    s.Add("srcBottom", e.srcBottom);
    s.Add("textureSlot", e.textureSlot);
    s.Add("target", e.target);
    s.Add("armed", e.armed);
    s.Add("damage", e.damage);
    s.Add("hitHalfW", e.hitHalfW);
    s.Add("hitHalfH", e.hitHalfH);
    s.Add("shotState", e.shotState);
    s.Add("speed", e.speed);
}

int32_t LowShot::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.shotType);
}

void LowShot::FreeEntry(int32_t i) {
    EntryPool::Free(counter, e.shotType, i);
}

void LowShot::AddShot(int32_t type, float x, float y, float speed, int32_t target, float angle, float scale,
                      float depth, int32_t variant) {
    // When the pool has no free entry, Take returns a negative index and the shot is dropped
    // without notice.
    const int32_t i = EntryPool::Take(counter, e.shotType);
    if (i < 0) {
        return;
    }
    e.shotType[i] = type;
    e.worldX[i] = x;
    e.worldY[i] = y;
    // Angle 0 gives a velocity of (speed, 0); the sprite angle is offset by a quarter turn so the
    // sprite's own up axis points along the flight.
    e.velX[i] = std::cos(angle) * speed;
    e.velY[i] = std::sin(angle) * speed;
    e.speed[i] = speed;
    e.target[i] = target;
    e.scale[i] = scale;
    e.depth[i] = depth;
    e.drawAngle[i] = angle - kHalfPi;
    e.lifeTimer[i] = 0;
    e.spawnCount[i] = 0;
    e.shotState[i] = LowShotState::New;
    e.armed[i] = 1;

    switch (type) {
    case LowShotType::Tracer:
    case LowShotType::HostileTracer:
    case LowShotType::Fan: {
        e.textureSlot[i] = 1;
        if (type == LowShotType::HostileTracer) {
            EntryPool::SetCell(e, i, 8, 0, 16, 24);
        } else {
            EntryPool::SetCell(e, i, 0, 0, 8, 24);
        }
        // Example: a Fan shot does 26 at kHard and 12 otherwise; both tracer kinds always do 8.
        e.damage[i] = type != LowShotType::Fan ? 8.0f : (difficulty == kHard ? 26.0f : 12.0f);
        // The hit box follows the scale: scale 1.5 gives half sizes 3 by 15, a 6 by 30 box around
        // the screen position.
        e.hitHalfW[i] = 2.0f * scale;
        e.hitHalfH[i] = 10.0f * scale;
        const int32_t r = GameRand();
        // Frames of flight before fading starts; with a non-negative GameRand this is 50 to 99.
        e.lifeTimer[i] = 50 + r % 50;
        e.alpha[i] = 255;
        break;
    }
    case LowShotType::Missile: {
        e.textureSlot[i] = 26;
        if (variant == 0) {
            EntryPool::SetCell(e, i, 480, 448, 512, 512);
        } else {
            EntryPool::SetCell(e, i, 448, 448, 480, 512);
        }
        // Unlike tracers, missiles take their damage from the pool's maxHp.
        e.damage[i] = maxHp;
        e.hitHalfW[i] = 4.0f;
        e.hitHalfH[i] = 8.0f;
        const int32_t r = GameRand();
        // For missiles this timer only counts down in updates without a homing target, see
        // StepMissile.
        e.lifeTimer[i] = r % 100;
        e.alpha[i] = 255;
        // Unarmed until its scale has eased to a quarter of the target's scale; TestMissileTarget
        // ignores it until then.
        e.armed[i] = -1;
        e.drawAngle[i] = angle;
        break;
    }
    default:
        break; // an unknown type keeps the common set-up only
    }
    // Placed on the screen already in the frame it was added, without the type's distance factor.
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], 1.0f, e.screenX[i], e.screenY[i]);
}

void LowShot::Update() {
    EntryPool::StepLive(counter, e.shotType, [this](int32_t i) { UpdateEntry(i); });
}

void LowShot::UpdateEntry(int32_t i) {
    // Spent entries stay for one update so their ending is seen; they are freed at the start of
    // the next.
    if (e.shotState[i] == LowShotState::Spent) {
        FreeEntry(i);
        return;
    }
    const int32_t type = e.shotType[i];
    const bool isNew = e.shotState[i] == LowShotState::New;
    // Tracers and fans do not test for hits while New, so they cannot strike in their first
    // frames; missiles test in every state, gated by their armed flag instead.
    if ((type == LowShotType::Tracer || type == LowShotType::HostileTracer) && !isNew) {
        TestTargetEntry(i);
    } else if (type == LowShotType::Fan && !isNew) {
        TestTargetObject(i);
    } else if (type == LowShotType::Missile) {
        TestMissileTarget(i);
    }
    // Tests may free the entry, so the type is read again rather than trusting the copy in type.
    if (e.shotType[i] == LowShotType::Free) {
        return; // its test used it up
    }
    const int32_t st = e.shotState[i];
    if (st == LowShotState::New || st == LowShotState::Flying) {
        if (type == LowShotType::Missile) {
            StepMissile(i);
        } else if (type == LowShotType::Tracer || type == LowShotType::HostileTracer ||
                   type == LowShotType::Fan) {
            StepTracer(i);
        }
        if (e.shotType[i] == LowShotType::Free) {
            return; // faded out
        }
    }
    // Spent entries are still projected here, but Draw skips them.
    Project(i);
}

void LowShot::Move(int32_t i) {
    e.worldX[i] += e.velX[i];
    e.worldY[i] += e.velY[i];
}

void LowShot::StepTracer(int32_t i) {
    // The state changes to Flying on the fifth step, once spawnCount passes 4.
    if (e.shotState[i] == LowShotState::New) {
        e.spawnCount[i] += 1;
        if (e.spawnCount[i] > 4) {
            e.shotState[i] = LowShotState::Flying;
        }
    }
    e.lifeTimer[i] -= 1;
    Move(i);
    if (e.lifeTimer[i] < 0) {
        // Fading lasts 32 steps: from 255, eight per step reaches -1 on the 32nd, and the entry is
        // freed.
        e.alpha[i] -= 8;
        if (e.alpha[i] < 0) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
    }
}

void LowShot::StepMissile(int32_t i) {
    // Acceleration along the present heading. A missile fired at speed 0 has no heading to keep:
    // its velocity is left as it is rather than divided by zero.
    const bool hasSpeed = e.speed[i] != 0.0f;
    if (hasSpeed) {
        e.velX[i] /= e.speed[i];
        e.velY[i] /= e.speed[i];
    }
    // Speed grows by 0.025 per update while under 30 times the scale; example: scale 0.25 caps the
    // speed near 7.5, and a speed of 2 becomes 2.025 with the velocity lengthened in step.
    if (e.scale[i] * 30.0f > e.speed[i]) {
        e.speed[i] += 0.025f;
    }
    if (hasSpeed) {
        e.velX[i] *= e.speed[i];
        e.velY[i] *= e.speed[i];
    }

    // Searching stays unless a non-watcher target is found; the branch below reads this to choose
    // homing or counting down.
    e.shotState[i] = LowShotState::Searching;
    if (EnemyM* t = ObjectBySerial(e.target[i])) {
        if (t->kind != EnemyM::kWatcher) {
            e.shotState[i] = LowShotState::Homing;
        }
        const float height = t->scale;
        // Depth and scale ease toward the target's scale, so the missile's projection and size
        // match its target over time.
        Settle(e.depth[i], height);
        if (e.armed[i] == -1 && Settle(e.scale[i], height * 0.25f)) {
            e.armed[i] = 1;
        }
        const int32_t r = GameRand();
        // About one update in five steers toward the target; the others move straight.
        if (r % 5 == 2) {
            SteerHoming(i, t->worldX, t->worldY);
        } else {
            Move(i);
        }
    }
    if (e.shotState[i] == LowShotState::Homing) {
        e.drawAngle[i] = std::atan2(e.velY[i], e.velX[i]) + kHalfPi;
        e.shotState[i] = LowShotState::Flying;
    } else {
        // Only updates without a homing target use up the lifetime, so a missile chasing a live
        // target does not run out.
        e.lifeTimer[i] -= 1;
        Move(i);
        if (e.lifeTimer[i] >= 0) {
            e.shotState[i] = LowShotState::Flying;
        } else {
            EndMissile(i);
        }
    }
    // The self-destruct and the exhaust run on every motion update, after an ending too.
    const int32_t chance = GameRand();
    // About one chance in 2000 per update, for non-negative random values, that the missile ends
    // early.
    if (chance % 2000 == 777) {
        EndMissile(i);
    }
    // The screen position tested here is the one projected in the previous update.
    if (EntryPool::InField(e.screenX[i], e.screenY[i], 64.0f, 64.0f)) {
        const int32_t puff = GameRand();
        if (puff % 2 == 1) {
            if (auto* fx = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0))) {
                fx->AddEntry(22, e.worldX[i], e.worldY[i], e.scale[i], e.drawAngle[i], e.depth[i], -1, -1);
            }
        }
    }
}

void LowShot::EndMissile(int32_t i) {
    // The sound and explosion appear only when the missile is within 64 of the field; off-screen
    // missiles end silently.
    if (IsOnScreen(i, 64.0f) == 1) {
        PlaySe(3);
        CreateTask<Explosion>(priority + 0.001f, 7, e.worldX[i], e.worldY[i], e.scale[i] + 0.2f, e.depth[i],
                              0.0f, 0.0f);
    }
    // Marked Spent rather than freed, so UpdateEntry frees it at the start of the next update.
    e.shotState[i] = LowShotState::Spent;
}

void LowShot::SteerHoming(int32_t i, float tx, float ty) {
    const float dx = tx - e.worldX[i];
    const float dy = ty - e.worldY[i];
    const float d = std::sqrt(dx * dx + dy * dy);
    float ux = 0.0f;
    float uy = e.speed[i];
    // When the missile sits exactly on the target, the wanted velocity falls back to (0, speed).
    if (d != 0.0f) {
        ux = dx / d * e.speed[i];
        uy = dy / d * e.speed[i];
    }
    const float vx = e.velX[i];
    const float vy = e.velY[i];
    const float c = std::cos(kTurnStep);
    const float s = std::sin(kTurnStep);
    const float leftX = c * vx - s * vy;
    const float leftY = s * vx + c * vy;
    const float rightX = c * vx + s * vy;
    const float rightY = -s * vx + c * vy;
    // The wanted heading is taken at once when it is at least as aligned with the present velocity
    // as a one-step turn, that is, when it lies within one step.
    if (ux * vx + uy * vy >= vx * leftX + vy * leftY) {
        e.velX[i] = ux;
        e.velY[i] = uy;
    } else if (dx * leftX + dy * leftY >= dx * rightX + dy * rightY) {
        e.velX[i] = leftX;
        e.velY[i] = leftY;
    } else {
        e.velX[i] = rightX;
        e.velY[i] = rightY;
    }
    Move(i);
}

int32_t LowShot::IsOnScreen(int32_t i, float margin) const {
    // Indexes outside the pool count as off-screen, with the same -1 as a miss.
    if (i < 0 || i >= kEntries) {
        return -1;
    }
    return EntryPool::InField(e.screenX[i], e.screenY[i], margin, margin) ? 1 : -1;
}

void LowShot::TestTargetEntry(int32_t i) {
    auto* pool = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    const int32_t t = e.target[i];
    // A target that names no entry of the pool cannot be hit.
    if (pool == nullptr || t < 0 || t >= EnemyL::kEntries) {
        return;
    }
    if (pool->e.kind[t] == kDeadEntryKind) {
        return;
    }
    const int32_t r =
        pool->HitTestEntry(EntryIndex(t), e.screenX[i] - e.hitHalfW[i], e.screenY[i] - e.hitHalfH[i],
                           e.screenX[i] + e.hitHalfW[i], e.screenY[i] + e.hitHalfH[i], e.damage[i]);
    // Any result other than -1 uses the shot up; the damage itself is applied inside HitTestEntry.
    if (r != -1) {
        FreeEntry(i);
    }
}

void LowShot::TestTargetObject(int32_t i) {
    if (e.target[i] < 0) {
        return; // no such ordinal
    }
    // Fan targets are ordinals within the EnemyM group, unlike missiles, which use serials; if the
    // group's order changes, a fan may reach another enemy.
    TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, e.target[i]);
    if (t == nullptr) {
        return;
    }
    auto* object = static_cast<EnemyM*>(t);
    hitTestCount += 1u;
    // HitTestBoxes takes left, right, top, bottom, a different order from HitTestEntry.
    if (object->HitTestBoxes(2, e.screenX[i] - e.hitHalfW[i], e.screenX[i] + e.hitHalfW[i],
                             e.screenY[i] - e.hitHalfH[i], e.screenY[i] + e.hitHalfH[i]) == -1) {
        return;
    }
    const int32_t r = object->Damage(LowShotType::Fan, e.damage[i]);
    if (r == EnemyM::kTaken) {
        if (auto* fx = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
            fx->AddEntry(2, e.worldX[i], e.worldY[i], 1.0f, 1.0f, e.drawAngle[i], 1.0f, 0);
        }
    } else if (r == EnemyM::kRefused) {
        PlaySe(14);
    }
    // The fan is freed after any hit, whether the damage was taken, refused or neither.
    FreeEntry(i);
}

void LowShot::TestMissileTarget(int32_t i) {
    // A missile with no hit box, or one not yet armed, never hits.
    if (e.armed[i] != 1 || e.hitHalfW[i] == 0.0f) {
        return;
    }
    EnemyM* t = ObjectBySerial(e.target[i]);
    if (t == nullptr) {
        return;
    }
    hitTestCount += 1u;
    const int32_t k = t->kind;
    // Targets of these kinds or states, or with no boxes, are passed through without a hit.
    if (k == 100 || k == 101 || k == 102 || k == 205 || k == 2 || t->state == 42 || t->state == 43 ||
        t->boxCount < 1) {
        return;
    }
    const float left = e.screenX[i] - e.hitHalfW[i];
    const float right = e.screenX[i] + e.hitHalfW[i];
    const float top = e.screenY[i] - e.hitHalfH[i];
    const float bottom = e.screenY[i] + e.hitHalfH[i];
    // The box count is clamped so the loop never reads past the box arrays.
    const int32_t boxes = t->boxCount < EnemyM::kMaxBoxes ? t->boxCount : EnemyM::kMaxBoxes;
    int32_t struck = -1;
    for (int32_t b = 0; b < boxes; ++b) {
        hitTestCount += 1u;
        // Strict comparisons: boxes that only touch at an edge do not count as a hit, and the
        // first overlapping box wins.
        if (t->boxX[b] - t->hitHalfW < right && t->boxX[b] + t->hitHalfW > left &&
            t->boxY[b] - t->hitHalfH < bottom && t->boxY[b] + t->hitHalfH > top) {
            struck = b;
            break;
        }
    }
    if (struck < 0) {
        return;
    }
    if ((k == 200 || k == 201) && t->modeWord == -1) {
        // Example: with 4 boxes, box 1 is in the first half (1 < 2) and gives 503; box 2 or 3
        // gives 502. It is set only while the word is still -1.
        t->modeWord = struck < t->boxCount / 2 ? 503 : 502;
    }
    t->Damage(LowShotType::Missile, e.damage[i]);
    PlaySe(3);
    CreateTask<Explosion>(t->priority + 0.001f, 7, e.worldX[i], e.worldY[i], e.scale[i] + 0.2f, e.depth[i],
                          0.0f, 0.0f);
    // The explosion is placed now; the entry is freed on the next update through the Spent state.
    e.shotState[i] = LowShotState::Spent;
}

void LowShot::Project(int32_t i) {
    EntryPool::WrapToCamera(e.worldX[i], e.worldY[i]);
    float factor = 1.0f;
    // Fans project with their scale and missiles with their depth; tracers use a factor of 1.
    if (e.shotType[i] == LowShotType::Fan) {
        factor = e.scale[i];
    } else if (e.shotType[i] == LowShotType::Missile) {
        factor = e.depth[i];
    }
    EntryPool::Project(e.worldX[i], e.worldY[i], factor, e.screenX[i], e.screenY[i]);
}

void LowShot::Draw(platform::Sprite* sprite) {
    // Counter is clamped to kEntries so a larger counter cannot read past the arrays.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.shotType[i] == LowShotType::Free ||
            !EntryPool::InField(e.screenX[i], e.screenY[i], 32.0f, 32.0f)) {
            continue;
        }
        const int32_t st = e.shotState[i];
        // A shot of no size has nothing to show, and its place on the screen divides by its scale.
        if ((st != LowShotState::New && st != LowShotState::Flying) || e.scale[i] == 0.0f) {
            continue;
        }
        EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, e.screenX[i], e.screenY[i]);
        d.scaleX = d.scaleY = e.scale[i];
        // The global viewAngle is added so sprites turn with the view.
        d.rotation = e.drawAngle[i] + viewAngle;
        // Sprites are drawn untinted, with only the alpha from the fade.
        d.color = EntryPool::Argb(e.alpha[i], 255, 255, 255);
        EntryPool::DrawSprite(sprite, d);
    }
}
