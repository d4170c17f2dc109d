#include "ControlEnemyPartners.h"

#include <cstdio>
#include <new>

#include "core/TaskArena.h"
#include "effects/Efect1.h"
#include "enemies/EnemyH.h"
#include "enemies/EnemyL.h"
#include "enemies/EnemyM.h"

namespace {

bool saidBoss[16] = {};
bool saidSet[16] = {};

void AddEnemyL(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
               int32_t param) {
    static_cast<EnemyL*>(pool)->AddEntry(kind, x, y, angle, serial, owner, param);
}

void AddEnemyH(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) {
    static_cast<EnemyH*>(pool)->AddEntry(kind, x, y, angle, serial, owner);
}

void AddEfect1(TaskEx* pool, int32_t type, float x, float y, float scale, float angle, float param,
               int32_t link, int32_t variant) {
    static_cast<Efect1*>(pool)->AddEntry(type, x, y, scale, angle, param, link, variant);
}

void* AllocEnemyM(float priority) {
    return AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), priority);
}

void MakeEnemyM(void* block, int32_t kind, float x, float y, float angle, int32_t serial, int32_t linkIndex,
                float size, int32_t mode) {
    new (block) EnemyM(kind, x, y, angle, serial, linkIndex, size, mode);
}

bool& Said(bool (&table)[16], int32_t stage) {
    static bool other = false;
    return stage >= 0 && stage < 16 ? table[stage] : other;
}

void ReportBossSkipped(int32_t stage, const char* bossClass) {
    bool& said = Said(saidBoss, stage);
    if (!said) {
        said = true;
        std::fprintf(stderr, "enemy placer: %s is not in the game yet; the boss of stage %d is skipped\n",
                     bossClass, static_cast<int>(stage));
    }
}

void ReportSetMissing(int32_t stage) {
    bool& said = Said(saidSet, stage);
    if (!said) {
        said = true;
        std::fprintf(stderr, "enemy placer: the population of stage %d is not in the game yet\n",
                     static_cast<int>(stage));
    }
}

constexpr ControlEnemyPartners kGameRoutes{AddEnemyL,  AddEnemyH,         AddEfect1,       AllocEnemyM,
                                           MakeEnemyM, ReportBossSkipped, ReportSetMissing};

} // namespace

ControlEnemyPartners controlEnemyPartners = kGameRoutes;

void ResetControlEnemyPartners() {
    controlEnemyPartners = kGameRoutes;
    for (int i = 0; i < 16; ++i) {
        saidBoss[i] = saidSet[i] = false;
    }
}
