#pragma once
// What one stage is made of, as data: one row per stage id. The stage base reads its row for every
// value in which the stages differ; a stage class adds only its hooks.
#include <cstdint>

struct StageTexture {
    const char* file;
    int32_t size; // square, pixels
    int32_t slot;
};

// One row of a ranking table: values below `bound` give `points`; the last row takes the rest.
struct RankRow {
    float bound;
    int32_t points;
};

struct RankTable {
    static constexpr int kMaxRows = 12;
    int32_t count;
    RankRow rows[kMaxRows];
};

// Where the mother ship is put at the start: the older stages take sin/cos of the heading itself,
// the later ones the quarter-turn forms.
enum class MotherPlacement { SinCos, QuarterTurn };
// When the no-damage bonus is given.
enum class NoDamageRule { ExactlyZero, BelowOne };

struct StageParams {
    int32_t stageId;
    float priority;
    const char* mapPath;       // layer 1 (tiles)
    const char* objectMapPath; // layer 2, null when the stage has none
    int32_t capacity;          // row stride and largest map side of each layer
    int32_t startCol, startRow;
    float startAngle;
    float startForward;
    int32_t startBrightness;
    int32_t dimFloor;  // the boss sequence dims the tiles down to this
    float scrollScale; // share of the camera step the drawn window moves
    int32_t clockKind; // -1: the stage has no clock
    int32_t clockMinutes, clockSeconds;
    int32_t targetsEasy, targetsNormal, targetsHard;
    const char* bossTrack;
    const char* stageTrack;
    int32_t musicFrame;
    int32_t startMessage, startMessageFrame;
    const char* titleText;
    int32_t titleFrame, titleLife;
    float titlePriority;
    int32_t shipCode;
    float clearOutDamage;
    int32_t cloudCap; // random clouds stop at this many; 0 = no random clouds
    int32_t viewCellDx, viewCellDy;
    bool viewCellAnchorRows; // viewCellY also takes the rows between the anchor and y 300
    MotherPlacement motherPlacement;
    int32_t textureCount;
    StageTexture textures[8];
    int32_t underlayAlpha;
    // Boss sequence, by clear counter.
    int32_t warningFrame, musicFadeFrame, bossMessageFrame, bossMusicFrame, bossRequestFrame;
    int32_t bossMessage;
    float warningPriority;
    // Result board.
    int32_t destructionMultiplier;
    const char* noDamageFormat;
    NoDamageRule noDamageRule;
    int32_t noDamagePoints;
    RankTable ratioTable, timeTable, damageTable;
    int32_t scoreBound; // a score below it adds score / 1000 + scoreOffset ...
    int32_t scoreOffset;
    int32_t scoreCapPoints; // ... else these points
};

// The row of a stage id; null for a stage without one.
const StageParams* StageParamsFor(int32_t stageId);
