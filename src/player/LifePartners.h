#pragma once
// The calls the ship's damage, the player controller, the item pool and the mother ship make into
// tasks whose members are still growing elsewhere (the shot pools, the enemy pools, the large
// enemies and the screens that follow a run). Each goes through one member here; until the partner
// offers it, the member says so once on stderr and answers "nothing happened". Tests put a
// recording fake in place with SetOverride.
#include <cstdint>

class TaskEx;

class LifePartners {
  public:
    virtual ~LifePartners() = default;

    // The calls in use: the override when one is set, else the built-in ones.
    static LifePartners& Get();
    static void SetOverride(LifePartners* fake);

    // The ship's shot pool (group 42): every shot goes off; one shot added.
    virtual void MyShot2ExplodeAllShots(TaskEx* pool);
    virtual void MyShot2AddShot(TaskEx* pool, int32_t type, float x, float y, float speed, int32_t target,
                                float angle, float scale, int32_t variant);

    // The enemy bullet pool (group 8): the value of the bullets taken out of a screen rectangle.
    virtual float EnemyShot2ClearShotsInRect(TaskEx* pool, int32_t mode, float left, float top, float right,
                                             float bottom);

    // The EnemyH pool (group 3): the entry nearest a world point among those on the screen (-1 none);
    // an entry's kind and world position.
    virtual int32_t EnemyHFindNearestOnScreen(TaskEx* pool, float x, float y);
    virtual int32_t EnemyHEntry(TaskEx* pool, int32_t index, float& x, float& y);

    // A large enemy (group 1): its hit boxes' screen centres and its side word (null when it has
    // none).
    virtual int32_t EnemyMBoxCount(TaskEx* object);
    virtual void EnemyMBoxScreen(TaskEx* object, int32_t box, float& x, float& y);
    virtual int32_t* EnemyMModeWord(TaskEx* object);

    // The screens that follow a run, each made on an emptied task list.
    virtual void CreateGameOver(float priority);
    virtual void CreateTitle(float priority, int32_t titleState);
    virtual void OpenReplayList();
};
