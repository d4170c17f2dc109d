/*
 * Holds one constant StageParams row per supported stage id, each written with designated
 * initializers, so any field a row leaves out keeps the default declared in the header. Rank
 * ladders sit beside the rows and are copied by value into a row's ratio, time, damage or item
 * table field; a row that names no ladder keeps the standard one. StageParamsFor is the way out of
 * this file: it maps a stage id to the address of its row. The rows live at namespace scope with
 * static storage, so those addresses stay valid for the whole run. Ids 5 and 8, negative ids and
 * ids above 10 have no row.
 */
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

// Leaves stageId, capacity, the clock, the score terms and every ladder at the header defaults. It
// sets only its map, start cell and heading, music, title and five textures, and it is the one row
// that sets startBrightness, starting the tiles at grey 128 rather than 255. Designated
// initializers must follow the struct's declaration order, so a field added to any row has to go
// at its matching place or the row stops compiling.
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

// Ranking score term by the header's rule, with scoreBound 150000, the default divisor 1000 and
// offset 0: a score of 120000 gives 120, one of 149000 gives 149, and from 150000 on the default
// cap of 150 applies, so the term meets the cap without a jump. Only the damage ladder is
// replaced; ratio and time stay standard. textureCount matches the six entries written; the
// entries past it stay zeroed.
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

// Stage 2's ladders.
constexpr RankTable kRatioTableStage2 = {10,
                                         {{0.3f, 50},
                                          {0.4f, 70},
                                          {0.5f, 85},
                                          {0.6f, 110},
                                          {0.7f, 120},
                                          {0.8f, 130},
                                          {0.85f, 140},
                                          {0.9f, 150},
                                          {0.95f, 160},
                                          {kRankRest, 170}}};
// The first row whose bound exceeds the value gives the points. A clock that ran out (0) lands in
// the first row for 60, 2500 passes 2000 and stops under 3000 for 110, and anything from 7000 up
// reaches the kRankRest row for 140. The points match the standard ladder, but the 100 row reaches
// to 2000 instead of 1500 and each later bound moves up one step, so a given time earns the same
// or fewer points.
constexpr RankTable kTimeTableStage2 = {10,
                                        {{1.0f, 60},
                                         {500.0f, 80},
                                         {1000.0f, 90},
                                         {2000.0f, 100},
                                         {3000.0f, 110},
                                         {4000.0f, 120},
                                         {5000.0f, 125},
                                         {6000.0f, 130},
                                         {7000.0f, 135},
                                         {kRankRest, 140}}};
// Points fall as damage rises: 0 damage gives 150, 12 lands under the 15 bound for 120, and 30 or
// more is not below any bound and takes the rest row's 70.
constexpr RankTable kDamageTableStage2 = {8,
                                          {{1.0f, 150},
                                           {5.0f, 140},
                                           {10.0f, 130},
                                           {15.0f, 120},
                                           {20.0f, 110},
                                           {25.0f, 100},
                                           {30.0f, 90},
                                           {kRankRest, 70}}};

// Stage 3's ladders.
constexpr RankTable kRatioTableStage3 = {10,
                                         {{0.3f, 50},
                                          {0.4f, 70},
                                          {0.5f, 85},
                                          {0.6f, 90},
                                          {0.7f, 100},
                                          {0.8f, 110},
                                          {0.85f, 120},
                                          {0.9f, 130},
                                          {0.95f, 140},
                                          {kRankRest, 150}}};
// Same points as the standard time ladder, but from the 100 row on, the bounds stretch out to
// 10000: 4500 left gives 110 here (under 5000), where the standard ladder gives 130.
constexpr RankTable kTimeTableStage3 = {10,
                                        {{1.0f, 60},
                                         {500.0f, 80},
                                         {1000.0f, 90},
                                         {2500.0f, 100},
                                         {5000.0f, 110},
                                         {7000.0f, 120},
                                         {8000.0f, 125},
                                         {9000.0f, 130},
                                         {10000.0f, 135},
                                         {kRankRest, 140}}};
// Steps every 2 or 3 units rather than stage 2's every 5, so 8 damage already drops to 110 here
// (under 9), where stage 2's ladder gives 130 (under 10).
constexpr RankTable kDamageTableStage3 = {8,
                                          {{1.0f, 150},
                                           {3.0f, 140},
                                           {5.0f, 130},
                                           {7.0f, 120},
                                           {9.0f, 110},
                                           {12.0f, 100},
                                           {15.0f, 90},
                                           {kRankRest, 70}}};

// Stage 4's ladders: the escorts' share and the items' share use one ladder.
constexpr RankTable kShareTableStage4 = {
    6, {{0.5f, 50}, {0.6f, 70}, {0.7f, 90}, {0.8f, 110}, {0.9f, 130}, {kRankRest, 150}}};
// Starts at 50 for a clock that ran out rather than 60, and tops out at 140 from 10000 up; 6000
// left lands under 8000 for 110.
constexpr RankTable kTimeTableStage4 = {8,
                                        {{1.0f, 50},
                                         {2000.0f, 80},
                                         {4000.0f, 90},
                                         {5000.0f, 100},
                                         {8000.0f, 110},
                                         {9000.0f, 120},
                                         {10000.0f, 130},
                                         {kRankRest, 140}}};
// Pays far fewer points than the other damage ladders, from 50 for no damage down to 2 from 15 up;
// 4 damage lands under 5 for 30.
constexpr RankTable kDamageTableStage4 = {
    8, {{1.0f, 50}, {3.0f, 40}, {5.0f, 30}, {7.0f, 20}, {9.0f, 10}, {12.0f, 5}, {15.0f, 3}, {kRankRest, 2}}};

// Stage 6's ladders.
constexpr RankTable kTimeTableStage6 = {12,
                                        {{1.0f, 60},
                                         {500.0f, 80},
                                         {1000.0f, 90},
                                         {1500.0f, 100},
                                         {3000.0f, 110},
                                         {5000.0f, 120},
                                         {7000.0f, 125},
                                         {8000.0f, 130},
                                         {9000.0f, 135},
                                         {10000.0f, 140},
                                         {kRankRest, 145}}};
// Bounds sit higher than the standard damage ladder's, so the same damage costs fewer points: 5
// damage gives 130 here (under 8), where the standard ladder gives 120 (under 6).
constexpr RankTable kDamageTableStage6 = {8,
                                          {{4.0f, 140},
                                           {8.0f, 130},
                                           {12.0f, 120},
                                           {16.0f, 110},
                                           {20.0f, 100},
                                           {25.0f, 90},
                                           {30.0f, 80},
                                           {kRankRest, 70}}};

// Ranking score term: divisor 2000 with the default offset 20, so 100000 gives 50 + 20 = 70 and
// 258000 gives 129 + 20 = 149, and from 260000 on the cap of 150 applies. The boss sequence dims
// the tiles only to 224 rather than 192. The stage music starts at scene frame 50 instead of 10.
// The clock runs 4:20, and slot 11 holds a seventh texture.
constexpr StageParams kStage2 = {
    .stageId = 2,
    .mapPath = "DATA/map/Stage2-1.gmap",
    .capacity = 200,
    .startCol = 100,
    .startRow = 150,
    .startAngle = 1.34f,
    .dimFloor = 224,
    .clockMinutes = 4,
    .clockSeconds = 20,
    .bossTrack = "DATA/music/boss1-3c.ogg",
    .stageTrack = "DATA/music/STAGE2-1.ogg",
    .musicFrame = 50,
    .startMessageFrame = -1, // the stage opens it after the launch
    .titleText = "STAGE 2-C",
    .titleFrame = -1,
    .shipCode = 2,
    .textureCount = 7,
    .textures = {{"DATA/GDAT/a-bg2-1.gdat", 256, 5},
                 {"DATA/GDAT/a-Mboss1.gdat", 512, 6},
                 {"DATA/GDAT/a-stage2.gdat", 512, 8},
                 {"DATA/GDAT/a-boss2-3.gdat", 512, 11},
                 {"DATA/GDAT/a-boss2-1.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14},
                 {"DATA/GDAT/a-boss2-2.gdat", 512, 15}},
    .destructionMultiplier = 100,
    .noDamageFormat = "    %4d",
    .ratioTable = kRatioTableStage2,
    .timeTable = kTimeTableStage2,
    .damageTable = kDamageTableStage2,
    .scoreBound = 260000,
    .scoreDivisor = 2000,
};

// Ranking score term: bound 170000 with offset -20, so 150000 gives 130 and 169000 gives 149
// before the cap of 150. cloudCap 0 turns random clouds off. reinforceKind 10 sends an EnemyH of
// kind 10 every 500 frames while fewer than three kind-1 guards remain. timeMultiplier 3 pays 3
// per hundredth left instead of 5, so 1000 hundredths score 3000. The clock keeps the default 2
// minutes for 2:55, and the start forward speed is 0.
constexpr StageParams kStage3 = {
    .stageId = 3,
    .mapPath = "DATA/map/Stage3-1.gmap",
    .capacity = 120,
    .startCol = 1,
    .startRow = 90,
    .startForward = 0.0f,
    .clockSeconds = 55,
    .bossTrack = "DATA/music/boss3.ogg",
    .stageTrack = "DATA/music/Stage3-1.ogg",
    .titleText = "STAGE 2-A",
    .shipCode = 3,
    .cloudCap = 0,
    .textureCount = 6,
    .textures = {{"DATA/GDAT/a-bg3-2.gdat", 256, 5},
                 {"DATA/GDAT/a-bg3-1.gdat", 512, 6},
                 {"DATA/GDAT/a-Stage3.gdat", 512, 8},
                 {"DATA/GDAT/a-boss3.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo_a.gdat", 512, 14},
                 {"DATA/GDAT/a-kumo1.gdat", 512, 15}},
    .bossMessage = 14,
    .reinforceKind = 10,
    .destructionMultiplier = 100,
    .timeMultiplier = 3,
    .noDamageFormat = "    %4d",
    .noDamagePoints = 50,
    .ratioTable = kRatioTableStage3,
    .timeTable = kTimeTableStage3,
    .damageTable = kDamageTableStage3,
    .scoreBound = 170000,
    .scoreOffset = -20,
};

// The boss sequence by clear counter: boss music at 6, warning at 20, boss request at 100, message
// at the default 150, and no music fade (-1). bossFrame is neither reset nor counted by the
// sequence, yet the destruction line reads it against 62 escorts. clearOut false leaves enemies in
// place when the targets phase ends. Losing the ship in phase 13 loses the mission and strips
// equipment. The picture takes slot 11 (a-bg4-2.gdat): at brightness 255, its grey is 63 and the
// tiles' is 127. The target term is dropped, and 130000 scores 130000 / 1300 = 100.
constexpr StageParams kStage4 = {
    .stageId = 4,
    .mapPath = "DATA/map/Stage4-1.gmap",
    .capacity = 150,
    .startCol = 80,
    .startRow = 130,
    .startAngle = 0.1f,
    .clockKind = 2,
    .clockMinutes = 4,
    .clockSeconds = 30,
    .bossTrack = "DATA/music/boss4.ogg",
    .stageTrack = "DATA/music/Stage4-1.ogg",
    .titleText = "STAGE 3-A",
    .cloudCap = 0,
    .textureCount = 9,
    .textures = {{"DATA/GDAT/a-bg4-1.gdat", 256, 5},
                 {"DATA/GDAT/a-Mboss1.gdat", 512, 6},
                 {"DATA/GDAT/a-Stage4.gdat", 512, 8},
                 {"DATA/GDAT/a-bg4-2.gdat", 512, 11},
                 {"DATA/GDAT/a-boss4-1.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14},
                 {"DATA/GDAT/a-boss4-2.gdat", 512, 15},
                 {"DATA/GDAT/a-boss4-3.gdat", 512, 16},
                 {"DATA/GDAT/a-boss4-4.gdat", 512, 22}},
    .warningFrame = 20,
    .musicFadeFrame = -1,
    .bossMusicFrame = 6,
    .bossRequestFrame = 100,
    .warningKind = 999,
    .bossMessage = 9,
    .bossMessageY = 336.0f,
    .bossMessageFrames = 400,
    .bossMessageSpeed = 1,
    .bossFrameReset = false,
    .bossFrameCounted = false,
    .clearOut = false,
    .missionPhases = {13, -1},
    .lossStripsEquipment = true,
    .pictureSlot = 11,
    .pictureAngle = 0.5f,
    .pictureGreyDivisor = 4,
    .tileGreyDivisor = 2,
    .destructionMultiplier = 100,
    .escortCount = 62,
    .itemTable = kShareTableStage4,
    .noDamageBonus = 30000,
    .noDamageFormat = "    %5d",
    .noDamagePoints = 20,
    .ratioTable = kShareTableStage4,
    .timeTable = kTimeTableStage4,
    .damageTable = kDamageTableStage4,
    .targetTerm = false,
    .scoreBound = 2147483647, // no bound: every score adds score / 1300
    .scoreDivisor = 1300,
    .scoreOffset = 0,
    .overBreakPoints = 0,
};

// Ranking score term: divisor 2000 and offset 0 under a 300000 bound, so 200000 gives 100 and
// 298000 gives 149 before the cap of 150. Over breaks add 10 each plus 30 instead of 40. The
// picture uses slot 6 (a-bg6-1b.gdat) at brightness / 8, which is 31 at 255, while the tiles keep
// divisor 1. The clear-out deals 99999 but spares large enemies of kinds 600 to 650. BelowOne
// grants the no-damage bonus for any damage under 1. The ranking prints zero-padded to three
// digits.
constexpr StageParams kStage6 = {
    .stageId = 6,
    .mapPath = "DATA/map/Stage6-1.gmap",
    .capacity = 150,
    .startCol = 133,
    .startRow = 75,
    .clockMinutes = 3,
    .clockSeconds = 8,
    .bossTrack = "DATA/music/boss3-1.ogg",
    .stageTrack = "DATA/music/STAGE6-1.ogg",
    .titleText = "STAGE 4-A",
    .clearOutDamage = 99999.0f,
    .cloudCap = 10,
    .motherPriority = 0.78f,
    .textureCount = 10,
    .textures = {{"DATA/GDAT/a-bg6-1.gdat", 256, 5},
                 {"DATA/GDAT/a-bg6-1b.gdat", 512, 6},
                 {"DATA/GDAT/a-stage6.gdat", 512, 8},
                 {"DATA/GDAT/a-bil4.gdat", 512, 11},
                 {"DATA/GDAT/a-boss5-1.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14},
                 {"DATA/GDAT/a-bil1.gdat", 512, 15},
                 {"DATA/GDAT/a-bil3.gdat", 512, 16},
                 {"DATA/GDAT/a-bil2.gdat", 512, 22},
                 {"DATA/GDAT/a-boss5-2.gdat", 512, 24}},
    .musicFadeFrame = 51,
    .bossMessage = 20,
    .clearOutSpareFrom = 600,
    .clearOutSpareTo = 650,
    .pictureSlot = 6,
    .pictureAngle = 1.0f,
    .pictureGreyDivisor = 8,
    .noDamageRule = NoDamageRule::BelowOne,
    .noDamagePoints = 50,
    .timeTable = kTimeTableStage6,
    .damageTable = kDamageTableStage6,
    .scoreBound = 300000,
    .scoreDivisor = 2000,
    .scoreOffset = 0,
    .overBreakPoints = 30,
    .rankingFormat = "     %03d",
};

// Stage 7's ladders.
constexpr RankTable kTimeTableStage7 = {8,
                                        {{1.0f, 65},
                                         {1000.0f, 80},
                                         {2000.0f, 90},
                                         {4000.0f, 100},
                                         {6000.0f, 110},
                                         {8000.0f, 120},
                                         {9000.0f, 130},
                                         {kRankRest, 140}}};
// Identical to stage 6's damage ladder except that the 110 row ends at 15 instead of 16, so
// exactly 15 damage gives 100 here and 110 there.
constexpr RankTable kDamageTableStage7 = {8,
                                          {{4.0f, 140},
                                           {8.0f, 130},
                                           {12.0f, 120},
                                           {15.0f, 110},
                                           {20.0f, 100},
                                           {25.0f, 90},
                                           {30.0f, 80},
                                           {kRankRest, 70}}};

// Stage 9's ladders.
constexpr RankTable kRatioTableStage9 = kRatioTableStage3;
// Same bounds as stage 2's time ladder; only the top two rows pay more, 140 under 7000 and 150
// from 7000 up.
constexpr RankTable kTimeTableStage9 = {10,
                                        {{1.0f, 60},
                                         {500.0f, 80},
                                         {1000.0f, 90},
                                         {2000.0f, 100},
                                         {3000.0f, 110},
                                         {4000.0f, 120},
                                         {5000.0f, 125},
                                         {6000.0f, 130},
                                         {7000.0f, 140},
                                         {kRankRest, 150}}};
// Bounds run in steps of 10 from 15 to 75, the widest damage ladder in this file, so 30 damage
// still gives 130 (under 35).
constexpr RankTable kDamageTableStage9 = {8,
                                          {{15.0f, 150},
                                           {25.0f, 140},
                                           {35.0f, 130},
                                           {45.0f, 120},
                                           {55.0f, 110},
                                           {65.0f, 100},
                                           {75.0f, 90},
                                           {kRankRest, 70}}};

// Stage 10's ladders.
constexpr RankTable kRatioTableStage10 = {
    6, {{0.5f, 50}, {0.6f, 70}, {0.7f, 90}, {0.8f, 110}, {0.9f, 130}, {kRankRest, 150}}};
// Goes from 50 straight to 90 under 1000, with no 80-point row, and pays 150 from 8000 up.
constexpr RankTable kTimeTableStage10 = {8,
                                         {{1.0f, 50},
                                          {1000.0f, 90},
                                          {2000.0f, 100},
                                          {4000.0f, 110},
                                          {6000.0f, 120},
                                          {7000.0f, 130},
                                          {8000.0f, 140},
                                          {kRankRest, 150}}};
// Matches stage 6's damage ladder up to 20, then the 90 and 80 rows widen to 30 and 40, so 28
// damage gives 90 here against 80 on stage 6.
constexpr RankTable kDamageTableStage10 = {8,
                                           {{4.0f, 140},
                                            {8.0f, 130},
                                            {12.0f, 120},
                                            {16.0f, 110},
                                            {20.0f, 100},
                                            {30.0f, 90},
                                            {40.0f, 80},
                                            {kRankRest, 70}}};

// One file read twice: the drawn layer and the object layer. The ranking sum is the stage's own.
constexpr StageParams kStage7 = {
    .stageId = 7,
    .mapPath = "DATA/map/Stage7-2.gmap",
    .objectMapPath = "DATA/map/Stage7-2.gmap",
    .capacity = 160,
    .startCol = 5,
    .startRow = 0,
    .clockMinutes = 4,
    .clockSeconds = 15,
    .bossTrack = "DATA/music/boss3-2.ogg",
    .stageTrack = "DATA/music/Stage7-1.ogg",
    .startMessageFrame = -1, // the stage opens it after its first placement
    .titleText = "STAGE 3-A",
    .cloudCap = 10,
    .motherPriority = 0.78f,
    .textureCount = 10,
    .textures = {{"DATA/GDAT/a-bg7-1.gdat", 256, 5},
                 {"DATA/GDAT/a-Mboss1.gdat", 512, 6},
                 {"DATA/GDAT/a-stage7.gdat", 512, 8},
                 {"DATA/GDAT/a-bg7a.gdat", 512, 11},
                 {"DATA/GDAT/a-boss6-1.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14},
                 {"DATA/GDAT/a-bg7b.gdat", 512, 15},
                 {"DATA/GDAT/a-boss6-2.gdat", 512, 16},
                 {"DATA/GDAT/a-bg7c.gdat", 512, 22},
                 {"DATA/GDAT/a-boss6-3.gdat", 512, 24}},
    .bossMessage = 18,
    .destructionMultiplier = 500,
    .itemMultiplier = 300,
    .noDamagePoints = 40,
    .timeTable = kTimeTableStage7,
    .damageTable = kDamageTableStage7,
    .rankingFormat = "     %03d",
};

// The ranking sum is the stage's own.
constexpr StageParams kStage9 = {
    .stageId = 9,
    .priority = 0.31f,
    .mapPath = "DATA/map/Stage9-1.gmap",
    .capacity = 160,
    .startCol = 0,
    .startRow = 60,
    .startAngle = -0.0f,
    .startForward = 0.0f,
    .clockMinutes = 4,
    .clockSeconds = 22,
    .targetsEasy = 6,
    .targetsNormal = 9,
    .targetsHard = 9,
    .bossTrack = "DATA/music/boss9-1.ogg",
    .stageTrack = "DATA/music/Stage9-1.ogg",
    .startMessageFrame = -1, // the stage opens it after its first effects
    .titleText = "STAGE 6-A",
    .shipCode = 3,
    .clearOutDamage = 98789.0f,
    .motherPlacement = MotherPlacement::QuarterTurn,
    .textureCount = 7,
    .textures = {{"DATA/GDAT/a-bg9-2.gdat", 256, 5},
                 {"DATA/GDAT/a-bg9-1.gdat", 512, 6},
                 {"DATA/GDAT/a-Stage9.gdat", 512, 8},
                 {"DATA/GDAT/a-Stage9_2.gdat", 512, 11},
                 {"DATA/GDAT/a-boss9-1.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo_a.gdat", 512, 14},
                 {"DATA/GDAT/a-enemy99.gdat", 512, 15}},
    .musicFadeFrame = 51,
    .bossMessage = 24,
    .clearOutEnemyLMode = 1,
    .reinforceKind = 10,
    .destructionMultiplier = 500,
    .noDamageFormat = "    %4d",
    .noDamageRule = NoDamageRule::BelowOne,
    .noDamagePoints = 50,
    .ratioTable = kRatioTableStage9,
    .timeTable = kTimeTableStage9,
    .damageTable = kDamageTableStage9,
};

// One file read twice: the drawn layer and the object layer.
constexpr StageParams kStage10 = {
    .stageId = 10,
    .mapPath = "DATA/map/Stage10-1.gmap",
    .objectMapPath = "DATA/map/Stage10-1.gmap",
    .capacity = 160,
    .startCol = 27,
    .startRow = 85,
    .startAngle = 6.1f,
    .clockMinutes = 3,
    .clockSeconds = 0,
    .bossTrack = "DATA/music/boss10.ogg",
    .stageTrack = "DATA/music/Stage10-3.ogg",
    .startMessageFrame = -1, // the stage opens it after its first placement
    .titleText = "STAGE 2-B",
    .shipCode = 3,
    .cloudCap = 10,
    .motherPlacement = MotherPlacement::QuarterTurn,
    .textureCount = 8,
    // Two of these names carry trailing blanks where they are written; the files are the names
    // without them.
    .textures = {{"DATA/GDAT/a-bg10.gdat", 256, 5},
                 {"DATA/GDAT/a-Mboss1.gdat", 512, 6},
                 {"DATA/GDAT/a-Stage10.gdat", 512, 8},
                 {"DATA/GDAT/a-bg10-1.gdat", 512, 11},
                 {"DATA/GDAT/a-boss7-1.gdat", 512, 13},
                 {"DATA/GDAT/a-kumo1-s.gdat", 512, 14},
                 {"DATA/GDAT/a-bg10-2.gdat", 512, 15},
                 {"DATA/GDAT/a-boss6-2.gdat", 512, 16}},
    .bossMessage = 21,
    .clearCounterCap = 9999,
    .destructionMultiplier = 200,
    .noDamageFormat = "    %4d",
    .noDamageRule = NoDamageRule::BelowOne,
    .noDamagePoints = 15,
    .ratioTable = kRatioTableStage10,
    .timeTable = kTimeTableStage10,
    .damageTable = kDamageTableStage10,
    .scoreBound = 170000,
    .scoreOffset = 0,
    .scoreCapPoints = 170,
    .overBreakPoints = 20, // (w x 5 + 10) x 2
};

} // namespace

// Maps a stage id to its row through a switch. Ids without a row return nullptr, so every caller
// must check before reading. The pointer refers to a file-scope constant: it is never freed and
// stays valid for the program's life.
const StageParams* StageParamsFor(int32_t stageId) {
    // The cases must list every row defined above; a new row without its case here cannot be
    // reached.
    switch (stageId) {
    case 0:
        return &kStage0;
    case 1:
        return &kStage1;
    case 2:
        return &kStage2;
    case 3:
        return &kStage3;
    case 4:
        return &kStage4;
    case 6:
        return &kStage6;
    case 7:
        return &kStage7;
    case 9:
        return &kStage9;
    case 10:
        return &kStage10;
    // Catches negative ids, the gaps at 5 and 8, and every id above 10.
    default:
        return nullptr;
    }
}
