#include "StageParams.h"

#include <limits>

namespace {

constexpr float kRest = std::numeric_limits<float>::infinity();

constexpr RankTable kRatioTable = {10,
                                   {{0.3f, 30},
                                    {0.4f, 40},
                                    {0.5f, 75},
                                    {0.6f, 90},
                                    {0.7f, 100},
                                    {0.8f, 110},
                                    {0.85f, 130},
                                    {0.9f, 140},
                                    {0.95f, 150},
                                    {kRest, 160}}};

// The first row is the clock that ran out (value 0).
constexpr RankTable kTimeTable = {10,
                                  {{1.0f, 60},
                                   {500.0f, 80},
                                   {1000.0f, 90},
                                   {1500.0f, 100},
                                   {2000.0f, 110},
                                   {3000.0f, 120},
                                   {4000.0f, 125},
                                   {5000.0f, 130},
                                   {6000.0f, 135},
                                   {kRest, 140}}};

constexpr RankTable kDamageTableA = {8,
                                     {{2.0f, 140},
                                      {4.0f, 130},
                                      {6.0f, 120},
                                      {10.0f, 110},
                                      {14.0f, 100},
                                      {18.0f, 90},
                                      {20.0f, 80},
                                      {kRest, 70}}};

constexpr RankTable kDamageTableB = {8,
                                     {{2.0f, 140},
                                      {4.0f, 130},
                                      {6.0f, 120},
                                      {10.0f, 110},
                                      {14.0f, 100},
                                      {16.0f, 90},
                                      {20.0f, 80},
                                      {kRest, 70}}};

constexpr StageParams kStage0 = {
    .stageId = 0,
    .priority = 0.2f,
    .mapPath = "DATA/map/Stage0-1.gmap",
    .objectMapPath = nullptr,
    .capacity = 100,
    .startCol = 30,
    .startRow = 80,
    .startAngle = 0.6f,
    .startForward = 0.1f,
    .startBrightness = 128,
    .dimFloor = 192,
    .scrollScale = 1.0f,
    .clockKind = 0,
    .clockMinutes = 2,
    .clockSeconds = 0,
    .targetsEasy = 7,
    .targetsNormal = 10,
    .targetsHard = 10,
    .bossTrack = "DATA/music/boss1.ogg",
    .stageTrack = "DATA/music/STAGE0-1.ogg",
    .musicFrame = 10,
    .startMessage = 6,
    .startMessageFrame = 0,
    .titleText = "STAGE 1-A",
    .titleFrame = 100,
    .titleLife = 1150,
    .titlePriority = 0.999f,
    .shipCode = 1,
    .clearOutDamage = 98765.0f,
    .cloudCap = 20,
    .viewCellDx = -1,
    .viewCellDy = 0,
    .viewCellAnchorRows = true,
    .motherPlacement = MotherPlacement::SinCos,
    .textureCount = 5,
    .textures = {{"DATA/GDAT/a-bg0-1.gdat", 256, 5},
                 {"DATA/GDAT/a-Mboss1.gdat", 512, 6},
                 {"DATA/GDAT/a-stage0.gdat", 512, 8},
                 {"DATA/GDAT/a-boss0.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14}},
    .underlayAlpha = 192,
    .warningFrame = 50,
    .musicFadeFrame = 50,
    .bossMessageFrame = 150,
    .bossMusicFrame = 600,
    .bossRequestFrame = 700,
    .bossMessage = 12,
    .warningPriority = 0.8f,
    .destructionMultiplier = 300,
    .noDamageFormat = "    %04d",
    .noDamageRule = NoDamageRule::ExactlyZero,
    .noDamagePoints = 15,
    .ratioTable = kRatioTable,
    .timeTable = kTimeTable,
    .damageTable = kDamageTableA,
    .scoreBound = 130000,
    .scoreOffset = 20,
    .scoreCapPoints = 150,
};

// Stage 1 differs in its map, start, sheets, music, board multiplier, damage ladder and score part.
constexpr StageParams kStage1 = [] {
    StageParams p = kStage0;
    p.stageId = 1;
    p.mapPath = "DATA/map/Stage1-1.gmap";
    p.capacity = 150;
    p.startCol = 80;
    p.startRow = 146; // (512 / 32 + 130)
    p.startAngle = 0.56f;
    p.startBrightness = 255;
    p.clockSeconds = 35;
    p.bossTrack = "DATA/music/boss1-B.ogg";
    p.stageTrack = "DATA/music/STAGE1-1.ogg";
    p.titleText = "STAGE 1-B";
    p.textureCount = 6;
    p.textures[0] = {"DATA/GDAT/a-bg1-1.gdat", 256, 5};
    p.textures[2] = {"DATA/GDAT/a-stage1.gdat", 512, 8};
    p.textures[3] = {"DATA/GDAT/a-boss1.gdat", 512, 13};
    p.textures[5] = {"DATA/GDAT/a-boss1-2.gdat", 512, 15};
    p.destructionMultiplier = 100;
    p.noDamageFormat = "    %4d";
    p.damageTable = kDamageTableB;
    p.scoreBound = 150000;
    p.scoreOffset = 0;
    return p;
}();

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
