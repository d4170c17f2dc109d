#pragma once
// The lock-on (group 39): the cursor in front of the ship and the stock of homing missiles. While the
// lock-on key is held the cursor box is tried against the enemies under it; each lock costs a
// missile and becomes a marker in the enemy bullet pool, which later launches the missile. With no
// missile left the same key places bomb markers that cost nothing.
#include <cstdint>

#include "core/Task.h"

class LockOn : public TaskEx {
  public:
    static constexpr int32_t kGarage = 3000;
    static constexpr int32_t kSearching = -1, kLocked = 1;
    static constexpr int32_t kRefill = 9999, kTimedReload = 7777, kFastReload = 8888, kCarrierGone = 8889;

    // TECHNICAL and WIDE RANGE levels and the FULL RANGE word as the loadout holds them.
    LockOn(int32_t technical, int32_t missiles, int32_t kind, float x, float y, int32_t wideRange,
           int32_t fullRangeWord);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // 500 applies a TECHNICAL level to the reload, 501 sets period and countdown to 12; answers 1.
    int32_t SetTechnical(int32_t operation, int32_t level);
    int32_t SetWideRange(int32_t level);
    // 1 the full-range cursor, -1 the normal one back; other values nothing.
    void SetFullRange(int32_t flag);
    // A number of missiles, or one of the reload codes; 0 when the stock was already full.
    int32_t AddMissiles(int32_t amount);
    void LockMissiles();
    void LockBombs();

    int32_t& missiles() { return counter; }
    int32_t missiles() const { return counter; }
    int32_t& maxMissiles() { return counter2; }
    int32_t maxMissiles() const { return counter2; }

    int32_t tintR, tintG, tintB;
    float scaleX, scaleY;
    float targetScale;    // the scale the cursor grows to while the key is held
    int32_t launchSide;   // 37 or 39, toggled by every lock
    int32_t animTick;     // frames since the last cell step
    int32_t lockWait;     // frames waited after a lock
    int32_t heldFrames;   // frames the key has been held
    float cursorDistance; // from the ship's screen point up to the cursor
    int32_t reloadPeriod; // frames between missiles of the timed reload
    int32_t reloadCountdown;
    int32_t wideRangeLevel;    // 0-3
    int32_t carrierConnecting; // 1 from the carrier call until its supply passed 10 missiles
    int32_t fullRange;         // 1 on, -1 off

  private:
    void SetHalfSize(float half);
    void Tint();
    void ReadKeys(TaskEx* ship);
    void GrowCursor(bool halfSizeToo);
    void ShrinkCursor();
    void KeepCursorDistance();
    void Animate(const TaskEx* ship);
    bool OverMotherShip();
    void TakeLock();
    void MissilesSpent();
    // A marker on a boss or large object: false without the enemy bullet pool.
    bool AddObjectMarker(int32_t type, float x, float y, float markerSpeed, int32_t serialOfTarget,
                         int32_t box);
    void PostLog(const char* text);
};
