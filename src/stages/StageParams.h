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

// The board's ladders of the reference stage. The time ladder's first row is the clock that ran
// out (value 0).
inline constexpr float kRankRest = 3.4e38f; // the last row takes the rest

inline constexpr RankTable kStandardRatioTable = {10,
                                                  {{0.3f, 30},
                                                   {0.4f, 40},
                                                   {0.5f, 75},
                                                   {0.6f, 90},
                                                   {0.7f, 100},
                                                   {0.8f, 110},
                                                   {0.85f, 130},
                                                   {0.9f, 140},
                                                   {0.95f, 150},
                                                   {kRankRest, 160}}};

inline constexpr RankTable kStandardTimeTable = {10,
                                                 {{1.0f, 60},
                                                  {500.0f, 80},
                                                  {1000.0f, 90},
                                                  {1500.0f, 100},
                                                  {2000.0f, 110},
                                                  {3000.0f, 120},
                                                  {4000.0f, 125},
                                                  {5000.0f, 130},
                                                  {6000.0f, 135},
                                                  {kRankRest, 140}}};

inline constexpr RankTable kStandardDamageTable = {8,
                                                   {{2.0f, 140},
                                                    {4.0f, 130},
                                                    {6.0f, 120},
                                                    {10.0f, 110},
                                                    {14.0f, 100},
                                                    {18.0f, 90},
                                                    {20.0f, 80},
                                                    {kRankRest, 70}}};

// Where the mother ship is put at the start: the older stages take sin/cos of the heading itself,
// the later ones the quarter-turn forms.
enum class MotherPlacement { SinCos, QuarterTurn };
// When the no-damage bonus is given.
enum class NoDamageRule { ExactlyZero, BelowOne };

// Each field's default is the reference stage's value; a row names only what differs.
struct StageParams {
    int32_t stageId = 0;                        // stored into stageId
    float priority = 0.2f;                      // of the stage task
    const char* mapPath = nullptr;              // layer 1 (tiles); null: the stage makes its map
    const char* objectMapPath = nullptr;        // layer 2, null when the stage has none
    int32_t capacity = 100;                     // row stride and largest map side of each layer
    int32_t startCol = 0, startRow = 0;         // the start cell of the camera
    float startAngle = 0.0f;                    // start heading
    float startForward = 0.1f;                  // start forward speed
    int32_t startBrightness = 255;              // grey of the tiles at the start
    int32_t dimFloor = 192;                     // the boss sequence dims the tiles down to this
    float scrollScale = 1.0f;                   // share of the camera step the drawn window moves
    int32_t clockKind = 0;                      // -1: the stage has no clock
    int32_t clockMinutes = 2, clockSeconds = 0; // the clock's limit
    int32_t targetsEasy = 7, targetsNormal = 10, targetsHard = 10;
    const char* bossTrack = nullptr;                 // opened on the boss channel at the start
    const char* stageTrack = nullptr;                // opened on the stage channel at the start
    int32_t musicFrame = 10;                         // scene frame the stage music starts
    int32_t startMessage = 6, startMessageFrame = 0; // message number and scene frame
    const char* titleText = nullptr;                 // the stage's title line
    int32_t titleFrame = 100, titleLife = 1150;      // scene frame and frames shown
    float titlePriority = 0.999f;
    int32_t shipCode = 1;       // the stage code given to the ship placement
    bool motherShip = true;     // a mother ship is made at the start
    int32_t dockState = 80;     // playerDockState at the start
    bool targetCheck = true;    // the targets met end the targets phase
    int32_t bossStartCount = 1; // the clear counter at which the boss sequence begins
    // The square of the object layer placed near the window: its side and its inset from the
    // window's corner.
    int32_t objectSquareSide = 41, objectSquareInset = 2;
    float clearOutDamage = 98765.0f; // dealt to every large enemy when the targets are met
    int32_t cloudCap = 20;           // random clouds stop at this many; 0 = no random clouds
    int32_t viewCellDx = -1, viewCellDy = 0;
    bool viewCellAnchorRows = true; // viewCellY also takes the rows between the anchor and y 300
    MotherPlacement motherPlacement = MotherPlacement::SinCos;
    float motherPriority = 0.5f; // of the mother ship made at the start
    int32_t textureCount = 0;
    StageTexture textures[12] = {};
    int32_t underlayAlpha = 192; // alpha of a tile drawn under another
    // Boss sequence, by clear counter (-1: the step is left out).
    int32_t warningFrame = 50, musicFadeFrame = 50, bossMessageFrame = 150, bossMusicFrame = 600,
            bossRequestFrame = 700;
    int32_t warningKind = 0;
    int32_t bossMessage = 12;
    float bossMessageY = 270.0f;
    int32_t bossMessageFrames = 600, bossMessageSpeed = 2; // display frames, frames per character
    float warningPriority = 0.8f;
    bool bossFrameReset = true;      // the boss request starts bossFrame from 0
    bool bossFrameCounted = true;    // the boss sequence counts bossFrame up
    int32_t clearCounterCap = 99999; // the boss sequence's counters stop here
    // The targets phase ends with the clear-out of the enemies, sparing large enemies of the kinds
    // clearOutSpareFrom..clearOutSpareTo.
    bool clearOut = true;
    int32_t clearOutSpareFrom = -1, clearOutSpareTo = -1;
    // The clear-out mode of the EnemyL pool: -1 for 1 when the targets were met, else 0.
    int32_t clearOutEnemyLMode = -1;
    // A destroyed ship in one of these phases is a lost mission (-1: none).
    int32_t missionPhases[2] = {-1, -1};
    bool lossStripsEquipment = false; // the fade-out after a loss strips the ship's equipment
    // The reinforcement: while fewer than three guards (EnemyH kind 1) remain, an EnemyH of this
    // kind comes every 500 frames beside the ship (-1: none).
    int32_t reinforceKind = -1;
    bool reinforceTakesSerial = true;
    // The picture under the tiles (slot -1: none): scaled 2.5, turned ahead of the view by
    // pictureAngle, grey = brightness / pictureGreyDivisor.
    int32_t pictureSlot = -1;
    float pictureAngle = 0.0f;
    int32_t pictureGreyDivisor = 1;
    int32_t tileGreyDivisor = 1; // grey of the tiles = brightness / this
    // Result board.
    int32_t destructionMultiplier = 300;
    // The destruction line counts the escorts (bossFrame) against this many, not the enemies (0).
    int32_t escortCount = 0;
    RankTable itemTable = {};     // ranking points of the item line (no rows: none)
    int32_t itemMultiplier = 100; // score per item collected
    int32_t timeMultiplier = 5;   // score per hundredth left on the clock
    int32_t noDamageBonus = 5000;
    const char* noDamageFormat = "    %04d";
    NoDamageRule noDamageRule = NoDamageRule::ExactlyZero;
    int32_t noDamagePoints = 15; // ranking points of the no-damage line
    RankTable ratioTable = kStandardRatioTable, timeTable = kStandardTimeTable,
              damageTable = kStandardDamageTable;
    const RankTable* timeTableHard = nullptr; // HARD's own time ladder, when it has one
    const char* destructionFormat = " x   %03d";
    const char* itemFormat = " x   %03d";
    // Ranking sum: the target term (when kept), score / scoreDivisor + scoreOffset for a score
    // below scoreBound else scoreCapPoints, 10 per over break + overBreakPoints, EASY + easyPoints.
    bool targetTerm = true;
    int32_t scoreBound = 130000;
    int32_t scoreDivisor = 1000;
    int32_t scoreOffset = 20;
    int32_t scoreCapPoints = 150;
    int32_t overBreakPoints = 40;
    int32_t easyPoints = 50;
    const char* rankingFormat = "     %3d";
};

// The row of a stage id; null for a stage without one.
const StageParams* StageParamsFor(int32_t stageId);
