/*
 * Defines the shared game state with zero or null values, and two functions that set the real
 * starting values. InitGameGlobals runs once during start-up, after the input devices exist and
 * before the save data is loaded. It sets the program and scene state, then calls ResetRunWorld
 * for the ship, world, view and input. ResetRunWorld can also be called on its own, so every run
 * begins from the same world whatever came before it.
 */
#include "globals.h"

int32_t runState = 0;
int32_t titlePhase = 0;
int32_t stageId = 0;
int32_t gamePhase = 0;
int32_t sceneFrame = 0;
int32_t bossFrame = 0;
int32_t difficulty = 0;
int32_t savedDifficulty = 0;
int32_t storyProgress = 0;
int32_t replayPlayback = 0;
int32_t replaySlot = 0;
int32_t runStageCursor = 0;
int32_t runStageId = 0;
int32_t yesNoResult = 64;
int32_t randomSeed = 0;
int32_t soundVolume = 0;

int32_t playerDockState = 0;
int32_t playerHitState = 0;
int32_t playerRespawning = 0;
int32_t enemyFireEnabled = 0;
int32_t targetsNeeded = 0;
int32_t targetsDestroyed = 0;
int32_t rankingPoints = 0;
int32_t hiddenItemCount = 0;
int32_t timedSpawnCount = 0;
int32_t stageEventCount = 0;
int32_t escortKillCount = 0;
int32_t objectSerial = 0;

float cameraX = 0.0f, cameraY = 0.0f;
float viewAngle = 0.0f;
float forwardSpeed = 0.0f;
float sideSpeed = 0.0f;
float worldWidth = 0.0f, worldHeight = 0.0f;
float viewAnchorX = 0.0f, viewAnchorY = 0.0f;
float centerOffsetY = 0.0f;
float fieldLeft = 0.0f, fieldRight = 0.0f, fieldTop = 0.0f, fieldBottom = 0.0f;
int32_t tileWindowCols = 0, tileWindowRows = 0;
int32_t viewCellX = 0, viewCellY = 0;
float radarHalfWidth = 0.0f;

int32_t framePacing = 0;
int32_t radarLayout = 0;
int32_t sidePanelLayout = 0;

uint32_t keyBits = 0;
float analogX = 0.0f, analogY = 0.0f;
InputDevices* inputDevices = nullptr;

int32_t stageRecordsEasy[kStageRecordRows][kStageRecordWords] = {};
int32_t stageRecordsNormal[kStageRecordRows][kStageRecordWords] = {};
int32_t stageRecordsHard[kStageRecordRows][kStageRecordWords] = {};
int32_t weaponFlagsEasy[kWeaponFlagCount] = {};
int32_t weaponFlagsNormal[kWeaponFlagCount] = {};
int32_t weaponFlagsHard[kWeaponFlagCount] = {};
int32_t itemPointsEasy = 0, itemPointsNormal = 0, itemPointsHard = 0;
int32_t clearedCountEasy = 0, clearedCountNormal = 0, clearedCountHard = 0;
int32_t gradeTotalEasy = 0, gradeTotalNormal = 0, gradeTotalHard = 0;
int32_t scoreTotalEasy = 0, scoreTotalNormal = 0, scoreTotalHard = 0;
int32_t playTimeFrames = 0, playTimeSeconds = 0, playTimeMinutes = 0, playTimeHours = 0;

platform::Window* mainWindow = nullptr;
// Starts active, so OnActivate's early return keeps the first activation from forcing a pause.
uint8_t appActive = 1;
uint8_t pauseKeyLatch = 0;
int32_t musicControl = 64;

platform::GraphicsDevice* direct3D = nullptr;
platform::GraphicsDevice* d3dDevice = nullptr;
platform::Sprite* d3dSprite = nullptr;
platform::PresentParams presentParams;
platform::PresentParams windowedParams;
platform::PresentParams fullScreenParams;
uint8_t windowed = 1;
uint8_t deviceLost = 0;
platform::RectI savedWindowRect;

// Every slot starts null.
platform::Texture* textureSlots[kTextureSlotCount] = {};

int32_t framesPerSecond = 0;
int32_t drawCount = 0;
uint32_t hitTestCount = 0;
int32_t renderCount = 0;
double statTimeMs = 0.0;

// Leaves the program and scene state (run state, stage, difficulty, replay) and the save records
// alone; it resets only the per-run counters, camera, field and input.
void ResetRunWorld() {
    sceneFrame = 0;
    bossFrame = 0;
    playerDockState = 2;
    playerHitState = 62;
    playerRespawning = -1;
    enemyFireEnabled = -1;
    targetsNeeded = 10;
    targetsDestroyed = 10;
    rankingPoints = 0;
    hiddenItemCount = 0;
    timedSpawnCount = 0;
    stageEventCount = 0;
    escortKillCount = 0;
    objectSerial = 0;

    cameraX = cameraY = 0.0f;
    viewAngle = 0.0f;
    forwardSpeed = 0.0f;
    sideSpeed = 0.0f;
    worldWidth = worldHeight = 0.0f;
    // 400 is half of the 800 field width set below.
    viewAnchorX = 400.0f;
    viewAnchorY = 512.0f;
    centerOffsetY = 128.0f;
    fieldLeft = 0.0f;
    fieldRight = 800.0f;
    fieldTop = 0.0f;
    fieldBottom = 768.0f;
    tileWindowCols = 48;
    tileWindowRows = 48;
    viewCellX = viewCellY = 0;
    radarHalfWidth = 368.0f;

    keyBits = 0;
    analogX = analogY = 0.0f;
}

void InitGameGlobals() {
    runState = kRunRunning;
    titlePhase = 1;
    stageId = 0;
    gamePhase = 0;
    sceneFrame = 0;
    bossFrame = 0;
    difficulty = 29;
    savedDifficulty = 29;
    storyProgress = 0;
    replayPlayback = -1;
    replaySlot = 0;
    runStageCursor = 0;
    runStageId = 0;
    yesNoResult = 64;
    randomSeed = 0;
    soundVolume = 0;

    // The ship, world, view and input part is the same reset that a run start uses, so the first
    // screen begins from the same world a run does.
    ResetRunWorld();

    // The fixed settings are set only here; ResetRunWorld leaves them, so a run never changes
    // them.
    framePacing = 1;
    radarLayout = 501;
    sidePanelLayout = 2;

    // These repeat the values in their definitions, so a second call leaves focus and music as
    // they were at program start.
    appActive = 1;
    pauseKeyLatch = 0;
    musicControl = 64;
}
