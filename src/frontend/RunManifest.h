#pragma once
// The tasks a run starts with, in creation order: for each its class, its priority and the
// arguments that the stage id, the difficulty and the run mode decide. The values the stage select
// carries (loadout, ships, missiles, ITEM points) are added by the entry's maker when the task is
// made.
#include <cstdint>

class StageSelect;
class TaskEx;

struct RunTaskEntry {
    int32_t taskClass; // RunManifest::Class
    float priority;
    int32_t argCount;
    double args[6]; // integers and f32 values alike, in the constructor's order
};

class RunManifest {
  public:
    enum Class : int32_t {
        kOggMusic,
        kFadeInOut,
        kLockOn,
        kControlPlayer,
        kKeyGet,
        kEnemyL,
        kEnemyZ,
        kEfect1,
        kEfect2,
        kEfect3,
        kEfect4,
        kEfect5,
        kEnemyX,
        kShadow,
        kControlMessage2,
        kPlayer,
        kEnemyH,
        kMyShot2,
        kEnemyShot2,
        kLifeBar,
        kControlMessage,
        kShield,
        kScore,
        kEfectBG,
        kEfect0,
        kStage0,
        kStage1,
        kStage2,
        kStage3,
        kStage4,
        kStage6,
        kStage7,
        kStage8,
        kStage9,
        kStage10,
        kStage11,
        kStage12,
        kStage13,
        kLowShot,
        kAEcount,
        kTimeCount,
        kItem2,
        kControlEnemy,
        kLader,
        kClassCount
    };
    static constexpr int kMaxTasks = 40;
    // Run modes given to the stage object and the item pool; the controller and the recorder get
    // 2 or 9998.
    static constexpr int32_t kRunLive = 1, kRunPlayback = 9998;

    // Fills `out` with the run's tasks in creation order; answers their number.
    static int32_t Build(int32_t stage, int32_t difficultyCode, bool playback, RunTaskEntry out[kMaxTasks]);
    // Makes the tasks in order. An entry whose class is not built, or whose block cannot be had, is
    // skipped and the next one follows.
    static void CreateAll(const RunTaskEntry* entries, int32_t count, const StageSelect& select);

    static const char* ClassName(int32_t taskClass);
    // The frame count the ship's special-weapon drain doubles after, by stage.
    static int32_t PlayerFrameDivisor(int32_t stage, int32_t difficultyCode);
};
