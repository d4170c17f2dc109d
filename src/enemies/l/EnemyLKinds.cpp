#include "enemies/l/EnemyLKinds.h"

#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKindsFinalStage.h"
#include "enemies/structures/StructureKinds.h"

namespace EnemyLKinds {

namespace {

// The targets with a set-up of their own; the hulk (406) only arises from a wrecked fortress.
bool IsTargetKind(int32_t k, bool withHulk) {
    switch (k) {
    case 400:
    case 401:
    case 403:
    case 405:
    case 407:
    case 408:
    case 409:
    case 410:
    case 411:
    case 412:
    case 415:
    case 416:
    case 418:
        return true;
    case 406:
        return withHulk;
    default:
        return false;
    }
}

bool IsBossPartKind(int32_t k) {
    return k == 3000 || k == 3002 || k == 3005 || k == 3010;
}

} // namespace

bool SetUp(EnemyL& pool, int32_t i, int32_t param) {
    if (SetUpAir(pool, i, param)) {
        return true;
    }
    const int32_t k = pool.e.kind[i];
    if ((k >= 100 && k <= 111) || k == 150) {
        SetUpGround(pool, i);
    } else if (k >= 200 && k <= 206 && k != 204) {
        SetUpHulls(pool, i);
    } else if (k >= 300 && k <= 304) {
        SetUpHangars(pool, i, param);
    } else if (k >= 500 && k <= 508 && k != 501) {
        SetUpPlatforms(pool, i);
    } else if (StructureKinds::Holds(k, false)) {
        StructureKinds::SetUp(pool, i, param);
    } else if (IsTargetKind(k, false)) {
        SetUpTargets(pool, i);
    } else if (IsBossPartKind(k)) {
        SetUpBossParts(pool, i, param);
    } else if (FinalStage::SetUp(pool, i, param)) {
        // the final stage's obstacles, fortress, scenery and beam
    } else {
        return false;
    }
    return true;
}

bool Step(EnemyL& pool, int32_t i) {
    // A pass visits rising indices once per frame: a new frame, or an index not above the last one,
    // begins a new pass.
    static int32_t lastIndex = -1;
    static int32_t lastFrame = -1;
    if (i <= lastIndex || sceneFrame != lastFrame) {
        StartPass();
    }
    lastIndex = i;
    lastFrame = sceneFrame;
    if (StepAir(pool, i)) {
        return true;
    }
    const int32_t k = pool.e.kind[i];
    if ((k >= 100 && k <= 111) || k == 150) {
        StepGround(pool, i);
    } else if (k >= 200 && k <= 206 && k != 204) {
        StepHulls(pool, i);
    } else if (k >= 300 && k <= 304) {
        StepHangars(pool, i);
    } else if (k >= 500 && k <= 508 && k != 501) {
        StepPlatforms(pool, i);
    } else if (StructureKinds::Holds(k, false)) {
        StructureKinds::Step(pool, i);
    } else if (IsTargetKind(k, true)) {
        StepTargets(pool, i);
    } else if (IsBossPartKind(k)) {
        StepBossParts(pool, i);
    } else if (FinalStage::Step(pool, i)) {
        // the final stage's obstacles, fortress, scenery and beam
    } else {
        return false;
    }
    return true;
}

int32_t TakeSerial() {
    const int32_t s = objectSerial;
    objectSerial += 1;
    return s;
}

int32_t FindBySerial(const EnemyL& pool, int32_t s) {
    for (int32_t j = 0; j < pool.usedCount() && j < EnemyL::kEntries; ++j) {
        if (pool.e.serial[j] == s) {
            return j;
        }
    }
    return -1;
}

} // namespace EnemyLKinds
