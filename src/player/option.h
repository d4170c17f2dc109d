#pragma once
// The ship's support units (group 31): the option pods (kind 77), which follow the ship along its
// trail, soak up bullets and ram enemies, and the missile carrier (kind 55), which flies in, docks
// under the ship, refills the lock-on's missiles and breaks away.
#include <cstdint>

#include "core/Task.h"

class option : public TaskEx {
  public:
    static constexpr int32_t kPod = 77, kCarrier = 55;
    static constexpr int32_t kApproaching = 4, kSupplying = 2, kLeaving = 7;
    static constexpr int32_t kShrunk = 62, kShotDown = 45;
    static constexpr int32_t kTrailStep = 12;

    // `index` is a pod's place in the file, or the carrier's missile stock; (x, y) on the screen.
    option(int32_t index, int32_t kind, float x, float y);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    void AbsorbBullets();
    void RamEnemies();
    // 6 when the screen rectangle touches the pod (which takes the damage), else -1.
    int32_t HitTestRect(float damage, float left, float top, float right, float bottom);
    int32_t IsOnScreen(float margin) const;

    int32_t tintR, tintG, tintB;
    float scaleX, scaleY;
    int32_t carrierPhase; // carrier: approaching, supplying, leaving
    int32_t podIndex;     // pod: follows the trail 12 x (podIndex + 1) entries back
    int32_t animTimer;
    float holdAngle, holdDist; // pod: its offset from the camera while it holds station
    int32_t trailLock;         // pod: 1 while it rides on its trail point

  private:
    // Each returns false once the task has deleted itself.
    bool UpdatePod();
    bool UpdateCarrier();
    void GrowByDockState();
    void MovePod(const TaskEx* ship);
    void TintFromHp();
    void AnimatePod();
    void RamHit(bool immune);
    int32_t RamEnemyM();
    int32_t RamBosses();
    void ApproachCarrier(TaskEx* ship);
    void SupplyCarrier(const TaskEx* ship, TaskEx* lockOn);
    bool LeaveCarrier(TaskEx* ship);
    void BreakAway();
    void PostLog(const char* text);
};
