// The distant layer of the generated stages (8, 11 and 12): the objects strewn over it at the start,
// the sky events of every frame, and the reinforcement that the radio announces. Every draw is made
// in the order given even where the object it would place cannot be made; the position draws of a
// pool entry happen only when the pool is there.
#include <new>

#include "StageBase.h"
#include "StagePartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Explosion.h"
#include "text/ControlMessage2.h"

namespace {

constexpr int32_t kFarObject = 8, kCloud = 9, kDebris = 10, kFlyer = 8;
constexpr int32_t kExplosionKind = 7;
constexpr float kExplosionPriority = 0.34f;
constexpr int32_t kGuardKind = 1, kReinforcementKind = 16;

Efect1* FirstEfect1() {
    return static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
}

// y, then x, around the camera at the depth f: the band of the screen seen through the distance.
void DeepPoint(float f, float& x, float& y) {
    const int32_t ry = GameRand();
    y = (cameraY - 384.0f / f) + static_cast<float>(ry % 768) / f;
    const int32_t rx = GameRand();
    x = (cameraX - 400.0f / f) + static_cast<float>(rx % 800) / f;
}

} // namespace

void StageBase::ScatterFarObjects(int32_t count) {
    Efect1* pool = FirstEfect1();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t rf = GameRand();
        const float f = static_cast<float>((rf % 1000) / 2500.0 + 0.1);
        if (pool == nullptr) {
            continue;
        }
        const int32_t ry = GameRand();
        const float y = static_cast<float>(((cameraY - 512.0) + ry % 768) / f);
        const int32_t rx = GameRand();
        const float x = static_cast<float>(((cameraX - 400.0) + rx % 800) / f);
        pool->AddEntry(kFarObject, x, y, 1.0f, 1.0f, f, -1, 0);
    }
}

void StageBase::FarField(bool debris) {
    Efect1* pool = FirstEfect1();
    if (GameRand() % 60 == 7) {
        const int32_t rf = GameRand();
        const float f = static_cast<float>((rf % 1000) / 4000.0 + 0.1);
        if (void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), kExplosionPriority)) {
            float x, y;
            DeepPoint(f, x, y);
            new (block) Explosion(kExplosionKind, x, y, f, f, f, 0.0f);
        }
    }
    if (debris && GameRand() % 5 == 2) {
        const int32_t rf = GameRand();
        const float f = static_cast<float>((rf % 5000) / 10000.0 + 0.3);
        if (pool != nullptr) {
            float x, y;
            DeepPoint(f, x, y);
            pool->AddEntry(kDebris, x, y, f, 1.0f, 1.0f, -1, 0);
        }
    }
    if (GameRand() % 30 == 15 && pool != nullptr) {
        const int32_t ry = GameRand();
        const float y = (cameraY - 300.0f) + static_cast<float>(ry % 600);
        const int32_t rx = GameRand();
        const float x = (cameraX - 400.0f) + static_cast<float>(rx % 800);
        pool->AddEntry(kCloud, x, y, 1.0f, 1.0f, 1.0f, -1, 0);
    }
    FarFieldEvent();
    if (GameRand() % 75 == 11) {
        auto* flyers = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
        const int32_t side = GameRand() % 4;
        float dx, dy;
        if (side < 2) {
            dx = side == 0 ? -528.0f : 528.0f;
            dy = static_cast<float>(GameRand() % 768 - 384);
        } else {
            dx = static_cast<float>(GameRand() % 800 - 400);
            dy = side == 2 ? -528.0f : 528.0f;
        }
        const int32_t v = GameRand() % 2;
        if (flyers != nullptr) {
            const int32_t a = GameRand();
            flyers->AddEntry(kFlyer + v, cameraX + dx, cameraY - 128.0f + dy, 1.0f, 1.0f,
                             static_cast<float>((a % 6283) / 1000.0), 1.0f, 0);
        }
    }
}

void StageBase::LogLine(const char* text) {
    if (auto* log = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0))) {
        log->AddTextLine(2, text, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

bool StageBase::LoggedReinforcement(bool takesSerial) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (pool == nullptr) {
        return false; // no pool: no guards to count and no reinforcement
    }
    StagePartners& parts = StagePartners::Get();
    if (parts.CountEnemyHKind(pool, kGuardKind) >= 3) {
        return false;
    }
    ++spawnTimer;
    if (spawnTimer <= 500) {
        return false;
    }
    const int32_t serial = takesSerial ? objectSerial++ : 0;
    parts.AddEnemyH(pool, kReinforcementKind, cameraX - 64.0f, cameraY - 32.0f, 0.0f, serial, -1);
    spawnTimer = 0;
    LogLine("Enemy Reinforcements Approaching");
    return true;
}
