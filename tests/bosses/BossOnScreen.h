#pragma once
// A boss fight in the running game with its real partners: the stage's boss phase on a 3200 px
// world, the boss's sheets in their slots, and the score, shadows, effect pools, bullet pool and
// item pool it talks to. The boss itself and any further partner come from the test.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/Gdat.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "effects/Shadow.h"
#include "hud/Score.h"
#include "player/Item2.h"
#include "shots/EnemyShot2.h"

namespace boss_test {

struct SheetSlot {
    const char* file;
    int32_t slot;
};

inline void StartBossFight(int32_t stage, std::initializer_list<SheetSlot> sheets) {
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    stageId = stage;
    worldWidth = worldHeight = 3200.0f;
    cameraX = 320.0f;
    cameraY = 96.0f + 500.0f;
    viewAngle = 0.0f;
    difficulty = 29;
    gamePhase = 13;
    bossFrame = 0;
    playerHitState = 2;
    enemyFireEnabled = 1;
    for (const SheetSlot& s : sheets) {
        LoadGdat(s.file, 512, 512, s.slot);
        EXPECT_NE(textureSlots[s.slot], nullptr) << s.file;
    }
    CreateTask<Score>(0.1f, Score::kModeRun, 0)->score = 0;
    CreateTask<Shadow>(0.5f);
    CreateTask<Efect2>(0.8f);
    CreateTask<Efect4>(0.8f);
    CreateTask<EnemyShot2>(0.7f);
    CreateTask<Item2>(0.75f, 0);
}

} // namespace boss_test
