#pragma once
// Task base classes. Every game object is a task living in the one task arena (TaskArena.h).
//
// Tasks are moved by the arena's compaction (a plain memmove), so a task class holds only scalars,
// fixed-size arrays and plain structs: no std::string, std::vector, smart pointers, and no pointer
// to itself or to another task kept past the current frame.
#include <cstdint>

namespace platform {
class Sprite;
}
class StateSink;

class Task {
  public:
    // No constructor of its own: AllocTask writes the header into the new block before the class
    // constructor runs, and the constructors leave it alone.
    virtual ~Task() {}
    virtual void Update() = 0;

    uint8_t alive;  // 1 while linked in the task list
    uint32_t size;  // bytes of the whole block
    float priority; // ascending = update order = draw order
    Task* prev;     // circular list links; a released task keeps both
    Task* next;

  protected:
    Task() {} // leaves the header as AllocTask wrote it
};

// Group numbers stored in TaskEx::groupId, one per class family.
namespace TaskGroup {
constexpr int32_t Player = 0, EnemyM = 1, Enemy = 2, EnemyH = 3, EnemyX = 4, EnemyL = 5, EnemyZ = 6, Boss = 7,
                  EnemyShot2 = 8, Explosion = 9, ControlPlayer = 10, ControlEnemy = 11, ControlMessage = 12,
                  ControlMessage2 = 13, TimeCount = 14, Warning = 15, Mother = 16, LifeBar = 17, Object = 18,
                  Efect0 = 19, Efect1 = 20, Efect2 = 21, Efect3 = 22, Efect4 = 23, Efect5 = 24, EfectBG = 25,
                  AEcount = 26, Score = 27, Title = 28, Ending = 29, Item = 30, Option = 31, Lader = 32,
                  FadeInOut = 33, Shield = 34, KeyGet = 35, SelectWeapon = 36, Message = 37, Shadow = 38,
                  LockOn = 39, YesNo = 40, LowShot = 41, MyShot2 = 42, EnemyAlt = 43, EnemyShot = 44,
                  Stage = 46, GameOver = 47, OggMusic = 49, Config = 50, StageSelect = 51, None = 999,
                  Replay = 9998;
}

// Base of every game class: the common fields every task has, in this order.
class TaskEx : public Task {
  public:
    TaskEx() {}
    ~TaskEx() override {}
    void Update() override {}
    virtual void Draw(platform::Sprite* sprite) { (void)sprite; }
    // Hands every field of the task to the state digest: the common fields here, each class its own
    // after its base's (StateSink.h).
    virtual void DigestFields(StateSink& sink) const;
    // A pool answers how many of its entries are in use (the replay tool's state lines); other
    // tasks answer -1.
    virtual int32_t LiveEntryCount() const { return -1; }
    // The kind as the digest sees it. A task whose kind is its run mode (a run or its playback)
    // answers the run's kind: the mode tells a run from its playback, which must otherwise agree.
    virtual int32_t DigestKind() const { return kind; }

    int32_t kind = 0;
    int32_t groupId = TaskGroup::None;
    int32_t serial = 0;
    float worldX = 0.0f, worldY = 0.0f;
    float screenX = 0.0f, screenY = 0.0f;
    float srcLeft, srcTop, srcRight, srcBottom; // not set by TaskEx (the new block is zero)
    float hitHalfW = 0.0f, hitHalfH = 0.0f;
    float speed = 0.0f;
    int32_t subState = 0;
    int32_t frame = 2;
    int32_t state = 2;
    float hp = 0.0f, maxHp = 0.0f;
    float angle = 0.0f;
    int32_t alpha = 255;
    int32_t counter = 0;
    int32_t counter2 = 0;
    int32_t tag = -1;
    int32_t hitLayer = 76;
    int32_t linkId = 999999;
};

// A copy of another task's common fields, laid out like them (26 words).
struct TaskInfo {
    int32_t kind, groupId, serial;
    float worldX, worldY, screenX, screenY;
    float srcLeft, srcTop, srcRight, srcBottom;
    float hitHalfW, hitHalfH, speed;
    int32_t subState, frame, state;
    float hp, maxHp, angle;
    int32_t alpha, counter, counter2, tag, hitLayer, linkId;
};
static_assert(sizeof(TaskInfo) == 26 * 4, "TaskInfo is 26 words");
