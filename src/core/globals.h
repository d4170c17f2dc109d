#pragma once
// The shared game state. Every task reads and writes these directly.
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace platform {
class Window;
}
class InputDevices;

// ---- Program and scene state ----
extern int32_t runState;        // 2 running, 59 paused, 7 quit to menus, 999999 fatal, 9999999 quit
extern int32_t titlePhase;      // 1 front end, -1 a run
extern int32_t stageId;         // 0-4, 6-13 stages; 9997 last ending; 9998 stage select; 9999 menus/scenes
extern int32_t gamePhase;       // phase of the running scene
extern int32_t sceneFrame;      // frames since the stage or story scene started
extern int32_t bossFrame;       // frames since the boss was requested
extern int32_t difficulty;      // 29 EASY, 2 NORMAL, 28 HARD
extern int32_t savedDifficulty; // the last chosen difficulty
extern int32_t storyProgress;   // 0..2
extern int32_t replayPlayback;  // 1 playing back, -1 normal play
extern int32_t replaySlot;      // replay file index 0..20
extern int32_t runStageCursor;  // stage-select cell the run started from
extern int32_t runStageId;      // stage id of the run being started
extern int32_t yesNoResult;     // answer of the confirmation box: 64 none yet, 1 yes, -1 no
extern int32_t randomSeed;      // seed of the run's random numbers
extern int32_t soundVolume;     // 0..100 in steps of 5

// Run-state codes.
constexpr int32_t kRunRunning = 2, kRunPaused = 59, kRunQuitToMenu = 7, kRunFatal = 999999,
                  kRunQuit = 9999999;

// ---- Player and run ----
extern int32_t playerDockState;  // 2 free, 80 docked, 64 launch run, 81 launched
extern int32_t playerHitState;   // 62 cannot be hurt, 2 can, 9998 acts as 2
extern int32_t playerRespawning; // 1 during respawn, -1 otherwise
extern int32_t enemyFireEnabled; // 1 boss parts may fire, -1 hold fire
extern int32_t targetsNeeded;
extern int32_t targetsDestroyed;
extern int32_t rankingPoints;
extern int32_t hiddenItemCount;
extern int32_t timedSpawnCount; // timed roaming-enemy waves of the stage so far
extern int32_t stageEventCount; // step counter of the stage scripts
extern int32_t escortKillCount;
extern int32_t objectSerial;

// ---- World, view and play field ----
extern float cameraX, cameraY;
extern float viewAngle; // radians, 0..2 pi
extern float forwardSpeed;
extern float sideSpeed;
extern float worldWidth, worldHeight;
extern float viewAnchorX, viewAnchorY; // 400, 512
extern float centerOffsetY;            // 128
extern float fieldLeft, fieldRight, fieldTop, fieldBottom;
extern int32_t tileWindowCols, tileWindowRows;
extern int32_t viewCellX, viewCellY;
extern float radarHalfWidth;

// ---- Settings fixed for the whole run of the program ----
extern int32_t framePacing;     // 1
extern int32_t radarLayout;     // 501
extern int32_t sidePanelLayout; // 2

// ---- Input ----
extern uint32_t keyBits;
extern float analogX, analogY;
extern InputDevices* inputDevices;

// ---- Records and settings of the save file ----
constexpr int kStageRecordRows = 18;
constexpr int kStageRecordWords = 10;
constexpr int kWeaponFlagCount = 10;
extern int32_t stageRecordsEasy[kStageRecordRows][kStageRecordWords];
extern int32_t stageRecordsNormal[kStageRecordRows][kStageRecordWords];
extern int32_t stageRecordsHard[kStageRecordRows][kStageRecordWords];
extern int32_t weaponFlagsEasy[kWeaponFlagCount];
extern int32_t weaponFlagsNormal[kWeaponFlagCount];
extern int32_t weaponFlagsHard[kWeaponFlagCount];
extern int32_t itemPointsEasy, itemPointsNormal, itemPointsHard;
extern int32_t clearedCountEasy, clearedCountNormal, clearedCountHard;
extern int32_t gradeTotalEasy, gradeTotalNormal, gradeTotalHard;
extern int32_t scoreTotalEasy, scoreTotalNormal, scoreTotalHard;
extern int32_t playTimeFrames, playTimeSeconds, playTimeMinutes, playTimeHours;

// ---- Runtime ----
extern platform::Window* mainWindow;
extern uint8_t appActive;     // 0 while the window is inactive
extern uint8_t pauseKeyLatch; // pause-key edge latch
extern int32_t musicControl;  // -1 pause the music, 1 resume, 64 no request

// The graphics device: the "Direct3D object" and the device are one platform object here;
// `direct3D` is set when the object exists, `d3dDevice` once a device has been created on it.
extern platform::GraphicsDevice* direct3D;
extern platform::GraphicsDevice* d3dDevice;
extern platform::Sprite* d3dSprite;
extern platform::PresentParams presentParams;
extern platform::PresentParams windowedParams;
extern platform::PresentParams fullScreenParams;
extern uint8_t windowed;   // 1 windowed, 0 full screen
extern uint8_t deviceLost; // 1 while the device is lost
extern platform::RectI savedWindowRect;

constexpr int kTextureSlotCount = 60;
extern platform::Texture* textureSlots[kTextureSlotCount];

// Frame statistics.
extern int32_t framesPerSecond;
extern int32_t drawCount;
extern uint32_t hitTestCount; // boxes compared by the hit tests; wraps
extern int32_t renderCount;
extern double statTimeMs;

// Stores the start-up values of the game globals (after the loads, before the save file).
void InitGameGlobals();
// The ship, the world and the view as they are before a run's tasks set them, and no key held:
// every run starts from these, whatever the screens before it (the attract demo, an earlier run)
// left.
void ResetRunWorld();
