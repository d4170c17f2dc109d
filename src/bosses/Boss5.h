#pragma once
// The boss of stage id 6: a machine of eleven to sixteen objects around an invisible core that
// cannot be hurt. Two arms with a gun on each tip, two bars, two side pods, a hull plate, five
// turrets (not on EASY) and a weak point that slides across the machine; 112 hull pieces of the
// EnemyH pool ride on the core. The machine dies when the weak point is destroyed or the time runs
// out: the core burns, then its parts end with it in the same pass. Every part finds the core again
// each update by kind.
#include <cstdint>

#include "Boss.h"

class Boss5 : public Boss {
  public:
    static constexpr int32_t kCore = 10007, kWeakPoint = 10008, kArmA = 1000, kArmB = 1001, kBarA = 1002,
                             kBarB = 1003, kPod = 1004, kPlate = 1005, kTurret = 1006, kArmGun = 1007;
    // The core's motion modes, and the weak point's two slide directions.
    static constexpr int32_t kEntering = 4, kDrift = 8, kLeft = 50, kRight = 51, kDown = 52, kUp = 53,
                             kSweep = 60, kSlideUp = 502, kSlideDown = 503;
    // Attack patterns: the turret's, the weak point's, the arm gun's.
    static constexpr int32_t kPatternSpread = 0, kPatternAimed = 3, kPatternSweep = 29;
    // The hull pieces that ride on the core.
    static constexpr int32_t kHullPieceKind = 30, kHullRows = 16, kHullColumns = 7;

    // x, y: the world position, and the mount offset of a pod, the plate, a turret, a gun and the
    // weak point; link: the kind the part hangs on; mount: a turret's or gun's angle around the core.
    Boss5(int32_t kind, float x, float y, int32_t serial, int32_t link, float mount);
    void DigestFields(StateSink& s) const override;

    // The class's accessor: 1 a box's world y, 2 and 3 the pivot, 4 adds `index` to the lost-arm
    // flags; every other code answers 0.0.
    float GetParam(int32_t code, int32_t index);
    // The lost-arm flags of the core: +1 for arm 1000, +2 for arm 1001.
    void AddSubMode(int32_t bits) { subMode += bits; }
    float PivotX() const { return pivotX; }
    float PivotY() const { return pivotY; }

    float offsetX = 0.0f, offsetY = 0.0f; // mount offset from the core in unscaled px
    float pivotX = 0.0f, pivotY = 0.0f;   // never set by this class; read through the accessor
    float patternAngle = 0.0f;            // mount angle around the core

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;
    void DestructionPoint(float& x, float& y) override;
    void DyingStep() override;

  private:
    void SetUpKind(float x, float y, float mount);
    void SetCell(float left, float top, float right, float bottom);
    void MakeCoreParts();

    void BehaveCore();
    void CoreMotion();
    void EnterStep();
    void TurnStep(int32_t limit, float dx, float dy, float turn, int32_t keepsTurnA, int32_t keepsTurnB);

    // A part follows the core through `follow` when it finds one. FetchFailed: the object list
    // could not be read, and the update has ended.
    enum class CoreSearch { Found, Gone, FetchFailed };
    CoreSearch FollowCore(void (Boss5::*follow)(const Boss&));
    // As FollowCore; a part whose core is gone deletes itself and ends its update.
    void FollowCoreOrGo(void (Boss5::*follow)(const Boss&));
    void BehaveArm();
    void FollowAsArm(const Boss& core);
    void BehaveBar();
    void FollowAsBar(const Boss& core);
    void BehavePod();
    void FollowAsPod(const Boss& core);
    void BehavePlate();
    void FollowAsPlate(const Boss& core);
    void BehaveTurret();
    void BehaveArmGun();
    void BehaveWeakPoint();
    void FollowAsWeakPoint(const Boss& core);

    void TurretCountdown();
    void ArmGunCountdown();
    void WeakPointCountdown();

    // An explosion with random drift (y drawn before x, once its block is had).
    void Blast(int32_t explosionKind, float x, float y, float s);
    // An explosion with a given drift.
    void BlastStill(int32_t explosionKind, float x, float y, float s, float vx, float vy,
                    float priorityStep = 0.001f);
    // A random box index (a box count of 0 answers 0 after the draw).
    int32_t RandomBox();
    // Walks the group-7 tasks in list order; false when a fetch failed, which ends the update.
    template <class Fn> bool WalkBosses(Fn fn);
};

template <class Fn> bool Boss5::WalkBosses(Fn fn) {
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        TaskEx* task = FindTaskByGroup(TaskGroup::Boss, n);
        if (task == nullptr) {
            return false;
        }
        fn(*static_cast<Boss*>(task));
    }
    return true;
}
