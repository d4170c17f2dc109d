#pragma once
// The calls the small-enemy pool makes into other tasks' words. The built-in members go to the real
// tasks; tests put a fake in with SetOverride. A kind outside the list, or a feed no core takes, is
// said once and answers "nothing".
#include <cstdint>

class TaskEx;

class EnemyHHooks {
  public:
    virtual ~EnemyHHooks() = default;

    static EnemyHHooks& Get();
    // Null puts the game's own members back.
    static void SetOverride(EnemyHHooks* fake);
    // Lets the game's once-only reports speak again (a fresh run of the tests).
    static void ResetReports();

    // A large object's hit boxes: how many (at most `max`) and their centres on the screen.
    virtual int32_t ObjectBoxes(const TaskEx* object, float* centreX, float* centreY, int32_t max);
    // A large object's side mark: -1 while idle; set to 502 or 503 by the side that was touched.
    virtual int32_t ObjectSideMark(const TaskEx* object);
    virtual void SetObjectSideMark(TaskEx* object, int32_t mark);
    // The ship's missile warning level (-1 off, 1 near, 2, 3 far).
    virtual void SetMissileAlert(TaskEx* ship, int32_t level);
    // A kind the pool has no set-up for was added.
    virtual void ReportUnlistedKind(int32_t kind);
    // A creature that reached the last core feeds it `amount` (the core's code-9 call).
    virtual void FeedCore(TaskEx* core, int32_t amount);
    // A part of the large enemies' parts pool, as EnemyX::GetParamFloat and EnemyX::GetParamInt
    // answer for it: float codes 3 world x, 4 world y, 5 angle, 6 and 7 the scales; int codes 1 kind,
    // 2 the opacity word, 3 the hit layer, 10 state, 11 mode.
    virtual float PartParamFloat(const TaskEx* parts, int32_t index, int32_t code);
    virtual int32_t PartParamInt(const TaskEx* parts, int32_t index, int32_t code);
};
