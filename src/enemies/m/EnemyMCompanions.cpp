// Boss companions: sprites that cannot be hit and only follow a boss task. Kind 500 (with its
// overlay 501) hangs around the stage-7 core and fades out once the core says so; kind 3000 is a
// flickering light on a side part of the stage-2 boss.
#include <cmath>
#include <new>

#include "enemies/m/EnemyM.h"
#include "bosses/Boss.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

constexpr int32_t kCompanion = 500, kOverlay = 501, kLight = 3000;
constexpr int32_t kStage7Core = 10009;
constexpr int32_t kFading = -1;
constexpr int32_t kNeverHit = 77;

// The first group-1 object whose serial is `serial`, or null.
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

// The first boss task of a kind, read through its common fields only.
const TaskEx* BossTaskOfKind(int32_t kind) {
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, k);
        if (t != nullptr && t->kind == kind) {
            return t;
        }
    }
    return nullptr;
}

} // namespace

void EnemyM::SetUpCompanion() {
    hitLayer = kNeverHit;
    shadowMode = 0.0f;
    frame = 0;
    if (kind == kLight) {
        hitHalfW = hitHalfH = 24.0f;
        hitBoxCount = 0;
        hp = maxHp = 8888.0f;
        lockCount = 0;
        itemDrop = -1;
        attackPattern = 0;
        speed = 0.0f;
        state = 45;
        alpha = 255;
        scaleX = scaleY = 0.5f;
        offsetX = worldX;
        offsetY = worldY;
        textureSlot = 21;
        srcLeft = 0.0f;
        srcTop = 128.0f;
        srcRight = 64.0f;
        srcBottom = 256.0f;
        return;
    }
    hitHalfW = hitHalfH = 0.0f;
    hp = maxHp = 2.0f;
    itemDrop = 41; // no reward
    speed = topSpeed = 4.0f;
    state = 2;
    alpha = 0; // the boss's own from the first update
    textureSlot = 2;
    srcTop = 0.0f;
    srcBottom = 32.0f;
    if (kind == kOverlay) {
        GameRand(); // drawn and not used
        lockCount = -1;
        attackPattern = 15;
        scaleX = scaleY = 2.0f;
        srcLeft = 0.0f;
        srcRight = 32.0f;
        return;
    }
    lockCount = 0;
    attackPattern = 18;
    angle += 3.1415f;
    GameRand(); // drawn and not used
    const int32_t r = GameRand();
    scaleX = scaleY = 3.0f + static_cast<float>(r % 10) / 10.0f;
    GameRand(); // drawn and not used
    GameRand(); // drawn and not used
    offsetX = worldX;
    offsetY = worldY;
    srcLeft = 256.0f;
    srcRight = 288.0f;
    frame = 8;
    void* block = AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), 0.7825f);
    if (block != nullptr) {
        const int32_t childSerial = objectSerial;
        objectSerial += 1;
        new (block) EnemyM(kOverlay, worldX, worldY, 0.0f, childSerial, serial, 1.0f, 0);
    }
}

EnemyM::Outcome EnemyM::BehaveCompanion() {
    const TaskEx* core = BossTaskOfKind(kStage7Core);
    if (core != nullptr) {
        TaskInfo info;
        GetTaskInfo(&info, core);
        if (state == kFading) {
            scaleX += 0.02f;
            scaleY += 0.02f;
            alpha -= 4;
            if (alpha < 0) {
                alpha = 0;
                DeleteTask(this);
                return Outcome::Ends;
            }
        } else {
            worldX = info.worldX + offsetX;
            worldY = info.worldY + offsetY;
            if (info.counter2 > 185) {
                const int32_t r = GameRand();
                if (r % 20 == 7) {
                    state = kFading;
                }
            }
            if (info.counter2 > 270) {
                state = kFading;
            }
            alpha = info.alpha;
        }
    }
    animTimer += 1;
    if (animTimer > 6) {
        animTimer = 0;
        frame = frame + 1 > 7 ? 0 : frame + 1;
    }
    srcLeft = 256.0f + static_cast<float>(frame) * 32.0f;
    srcRight = 288.0f + static_cast<float>(frame) * 32.0f;
    return Outcome::Goes;
}

EnemyM::Outcome EnemyM::BehaveCompanionOverlay() {
    const EnemyM* parent = ObjectBySerial(linkId);
    if (parent == nullptr) {
        DeleteTask(this);
        return Outcome::Ends;
    }
    worldX = parent->worldX;
    worldY = parent->worldY;
    alpha = parent->alpha;
    scaleX = parent->GetParam(2, 0);
    scaleY = parent->GetParam(3, 0);
    frame += 2;
    if (frame > 7) {
        frame = 0;
    }
    srcLeft = static_cast<float>(frame) * 32.0f;
    srcRight = srcLeft + 32.0f;
    return Outcome::Goes;
}

EnemyM::Outcome EnemyM::BehaveBossLight() {
    const Boss* part = Boss::FindBossByKind(linkId);
    if (part == nullptr) {
        alpha = 0;
        DeleteTask(this);
        return Outcome::Ends;
    }
    if (part->hp == kImmune) {
        DeleteTask(this);
        return Outcome::Ends;
    }
    scaleX = part->scaleX;
    scaleY = part->scaleY;
    const float sx = offsetX * scaleX, sy = offsetY * scaleY;
    const float r = std::sqrt(sx * sx + sy * sy);
    const float a = std::atan2(sy, sx) + part->angle;
    worldX = part->worldX + std::cos(a) * r;
    worldY = part->worldY + std::sin(a) * r;
    angle = part->angle;
    alpha = part->alpha / 3;
    if (part->state == 45) {
        alpha = 0;
        DeleteTask(this);
        return Outcome::Ends;
    }
    animTimer += 1;
    if (animTimer > 2) {
        animTimer = 0;
        frame = GameRand() % 3;
    }
    srcLeft = static_cast<float>(frame) * 64.0f;
    srcRight = srcLeft + 64.0f;
    srcTop = 128.0f;
    srcBottom = 256.0f;
    return Outcome::Goes;
}
