#include "StagePartners.h"

#include <cstdio>

#include "core/TaskArena.h"
#include "enemies/EnemyL.h"
#include "enemies/EnemyM.h"
#include "frontend/StageSelect.h"
#include "shots/EnemyShot.h"
#include "shots/EnemyShot2.h"

namespace {

StagePartners gameParts;
StagePartners* current = &gameParts;

// One line per missing partner member, the first time it is asked for.
void LogOnce(bool& said, const char* what) {
    if (!said) {
        said = true;
        std::fprintf(stderr, "stage: %s is not available yet; skipped\n", what);
    }
}

} // namespace

StagePartners& CurrentStagePartners() {
    return *current;
}

void SetStagePartners(StagePartners* partners) {
    current = partners != nullptr ? partners : &gameParts;
}

void StagePartners::AddEnemyH(TaskEx*, int32_t, float, float, float, int32_t, int32_t) {
    static bool said = false;
    LogOnce(said, "EnemyH::AddEntry");
}

int32_t StagePartners::CountEnemyHKind(TaskEx*, int32_t) {
    static bool said = false;
    LogOnce(said, "EnemyH::CountKind");
    return 0;
}

void StagePartners::ClearEnemyH(TaskEx*, int32_t) {
    static bool said = false;
    LogOnce(said, "EnemyH::ClearByMode");
}

void StagePartners::ClearEnemyL(TaskEx* pool, int32_t mode) {
    static_cast<EnemyL*>(pool)->ClearByMode(mode);
}

void StagePartners::DamageEnemyM(TaskEx* object, int32_t shotCode, float damage) {
    static_cast<EnemyM*>(object)->Damage(shotCode, damage);
}

bool StagePartners::CreateEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial,
                                 int32_t linkIndex, float size, int32_t mode) {
    return CreateTask<EnemyM>(priority, kind, x, y, angle, serial, linkIndex, size, mode) != nullptr;
}

void StagePartners::CancelAllShots(TaskEx* pool) {
    static_cast<EnemyShot2*>(pool)->CancelAllShots(0);
}

bool StagePartners::CreateSingleShot(float priority, int32_t kind, float x, float y, float angle, float speed,
                                     int32_t intParam, float floatParam) {
    return CreateTask<EnemyShot>(priority, kind, x, y, angle, speed, intParam, floatParam) != nullptr;
}

void StagePartners::CommitStageResult(TaskEx* stageSelect) {
    static_cast<StageSelect*>(stageSelect)->CommitStageResult();
}
