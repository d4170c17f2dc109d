#include "StageParams.h"

namespace {

// Stage 1's damage ladder: 16 where the reference has 18.
constexpr RankTable kDamageTableStage1 = {8,
                                          {{2.0f, 140},
                                           {4.0f, 130},
                                           {6.0f, 120},
                                           {10.0f, 110},
                                           {14.0f, 100},
                                           {16.0f, 90},
                                           {20.0f, 80},
                                           {kRankRest, 70}}};

constexpr StageParams kStage0 = {
    .mapPath = "DATA/map/Stage0-1.gmap",
    .startCol = 30,
    .startRow = 80,
    .startAngle = 0.6f,
    .startBrightness = 128,
    .bossTrack = "DATA/music/boss1.ogg",
    .stageTrack = "DATA/music/STAGE0-1.ogg",
    .titleText = "STAGE 1-A",
    .textureCount = 5,
    .textures = {{"DATA/GDAT/a-bg0-1.gdat", 256, 5},
                 {"DATA/GDAT/a-Mboss1.gdat", 512, 6},
                 {"DATA/GDAT/a-stage0.gdat", 512, 8},
                 {"DATA/GDAT/a-boss0.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14}},
};

constexpr StageParams kStage1 = {
    .stageId = 1,
    .mapPath = "DATA/map/Stage1-1.gmap",
    .capacity = 150,
    .startCol = 80,
    .startRow = 146, // (512 / 32 + 130)
    .startAngle = 0.56f,
    .clockSeconds = 35,
    .bossTrack = "DATA/music/boss1-B.ogg",
    .stageTrack = "DATA/music/STAGE1-1.ogg",
    .titleText = "STAGE 1-B",
    .textureCount = 6,
    .textures = {{"DATA/GDAT/a-bg1-1.gdat", 256, 5},
                 {"DATA/GDAT/a-Mboss1.gdat", 512, 6},
                 {"DATA/GDAT/a-stage1.gdat", 512, 8},
                 {"DATA/GDAT/a-boss1.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14},
                 {"DATA/GDAT/a-boss1-2.gdat", 512, 15}},
    .destructionMultiplier = 100,
    .noDamageFormat = "    %4d",
    .damageTable = kDamageTableStage1,
    .scoreBound = 150000,
    .scoreOffset = 0,
};

} // namespace

const StageParams* StageParamsFor(int32_t stageId) {
    switch (stageId) {
    case 0:
        return &kStage0;
    case 1:
        return &kStage1;
    default:
        return nullptr;
    }
}
