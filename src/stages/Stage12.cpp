#include "Stage12.h"

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "hud/Score.h"
#include "hud/ScoreInfo.h"

Stage12::Stage12(int32_t mode) {
    Construct(mode);
}

void Stage12::FillLayers() {
    FillRandomLayer(kLayerTiles, kSide, kSide, 64);
}

void Stage12::ConstructTail() {
    ScatterFarObjects(kFarObjects);
    auto* pool = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
    if (pool == nullptr) {
        return; // nothing drawn either
    }
    for (int32_t i = 0; i < kScattered; ++i) {
        const int32_t ry = GameRand();
        const float y = (cameraY - 2000.0f) + static_cast<float>(ry % 4000);
        const int32_t rx = GameRand();
        const float x = (cameraX - 2000.0f) + static_cast<float>(rx % 4000);
        pool->AddEntry(kScatteredType, x, y, 1.0f, 1.0f, 1.0f, -1, 0);
    }
}

void Stage12::OnFrameStart() {
    // The scene frame counts in the boss sequence too, so the music starts even after the targets.
    if (sceneFrame == kMusicFrame) {
        StartMusic();
    }
    FarField(false);
}

void Stage12::OnScript() {
    // The reinforcement takes serial 0 and leaves the running serial alone.
    LoggedReinforcement(false);
}

void Stage12::RankingSum(const Score* score, const ScoreInfo& info) {
    (void)info;
    rankingPoints += (targetsDestroyed - targetsNeeded) * 50;
    if (rankingPoints < 0) {
        rankingPoints = 0;
    }
    if (score != nullptr) {
        const int32_t s = static_cast<int32_t>(score->score);
        rankingPoints += s < 400000 ? s / 2000 - 50 : 150;
    }
    rankingPoints += difficulty == 29 ? 200 : 150;
}
