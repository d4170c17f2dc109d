#pragma once
// The calls the small-enemy pool makes into other tasks' words, each through one replaceable function
// (tests put fakes in). A route whose partner does not offer it yet logs once and answers "nothing".
#include <cstdint>

class TaskEx;

struct EnemyHHooks {
    // A large object's hit boxes: how many (at most `max`) and their centres on the screen.
    int32_t (*objectBoxes)(const TaskEx* object, float* centreX, float* centreY, int32_t max);
    // A large object's side mark: -1 while idle; set to 502 or 503 by the side that was touched.
    int32_t (*objectSideMark)(const TaskEx* object);
    void (*setObjectSideMark)(TaskEx* object, int32_t mark);
    // The ship's missile warning level (-1 off, 1 near, 2, 3 far).
    void (*setMissileAlert)(TaskEx* ship, int32_t level);
    // A kind the pool has no set-up for was added.
    void (*reportUnlistedKind)(int32_t kind);
    // A creature that reached the last core feeds it `amount` (the core's code-9 call).
    void (*feedCore)(TaskEx* core, int32_t amount);
};

extern EnemyHHooks enemyHHooks;
// Puts the game's own routes back, and lets the unlisted-kind report speak once more.
void ResetEnemyHHooks();
