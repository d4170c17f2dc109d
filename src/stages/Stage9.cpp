/*
 * Runs stage 9's frame script on top of the shared stage code. On scene frame 0 it adds the start
 * effects to the Efect1 task and opens the start message. After that, every frame runs the shared
 * reinforcement step and, unless difficulty is 29, the wanderer trickle into the EnemyH pool. On
 * the boss request frame it sets the EnemyX pool's task priority. Map value kEmpty draws no tile.
 * The ranking sum uses its own score term in place of the table-driven one in StageBase.
 */
#include "Stage9.h"

#include <cstdio>

#include "StagePartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"

Stage9::Stage9(int32_t mode) {
    Construct(mode);
}

void Stage9::OnScript() {
    if (sceneFrame == 0) {
        // Type 5 finds its own place in the world.
        if (auto* effects = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0))) {
            for (int32_t i = 0; i < kStartEffects; ++i) {
                effects->AddEntry(kStartEffectType, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, -1, 0);
            }
        }
        OpenWindowMessage(Params().startMessage, 1, 336.0f, 400, 1);
    }
    ReinforcementStep();
    // Difficulty 29 is the code Construct maps to targetsEasy; on it no wanderers are added.
    if (difficulty != 29) {
        Trickle();
    }
}

void Stage9::Trickle() {
    StagePartners& parts = StagePartners::Get();
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    const int32_t wanderers = pool != nullptr ? parts.CountEnemyHKind(pool, kWandererKind) : 0;
    // At most one wanderer is added every 1500 frames, and only while fewer than 3 exist. Without
    // a pool the count reads 0, but nothing is added.
    if (wanderers >= kWanderersMost || sceneFrame % kWandererPeriod != 0) {
        return;
    }
    // The serial and both random draws come before the pool check, so objectSerial and the random
    // sequence advance the same way whether or not the pool exists.
    const int32_t serial = objectSerial++;
    // Anywhere in 0..9999 on both axes: the pool wraps a point beyond the world.
    const float y = static_cast<float>(GameRand() % 10000);
    const float x = static_cast<float>(GameRand() % 10000);
    if (pool != nullptr) {
        parts.AddEnemyH(pool, kWandererKind, x, y, 0.0f, serial, 0);
    }
}

void Stage9::OnBossStep(int32_t clearCount) {
    // Acts on one frame only: the one where the clear counter equals bossRequestFrame, which is
    // the frame StageBase requests the boss.
    if (clearCount != Params().bossRequestFrame) {
        return;
    }
    if (TaskEx* parts = FindTaskByGroup(TaskGroup::EnemyX, 0)) {
        SetTaskPriority(parts, kPartsPriority);
    } else {
        // The static flag means this line is printed at most once per process.
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "stage: no parts pool to move before the boss; left out\n");
        }
    }
}

int32_t Stage9::TileFor(int32_t value, int32_t& underlay) const {
    underlay = -1;
    return value == kEmpty ? -1 : value;
}

void Stage9::RankingSum(const Score* score, const ScoreInfo& info) {
    (void)info;
    // A negative total from earlier board terms is raised to 0 before anything is added.
    if (rankingPoints < 0) {
        rankingPoints = 0;
    }
    if (score != nullptr) {
        const int32_t s = static_cast<int32_t>(score->score);
        // For example, a score of 100000 adds 100000 / 2500 + 10 = 50. A score of 349999 adds 149.
        // From 350000 up it adds a flat 150.
        rankingPoints += s < 350000 ? s / 2500 + 10 : 150;
    }
    rankingPoints += 150;
    if (difficulty == 29) {
        rankingPoints += 30;
    }
}
