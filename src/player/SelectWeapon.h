#pragma once
// The weapon-development board (group 36): a grid of 18 entries, one per equipment code and EXIT,
// on which the player spends ITEM points, picks the main weapon among the owned ones and switches
// FULL RANGE on and off. Kind 0 opens when the ship docks in the mother ship, kind 1 after a
// respawn in the hangar (entries in place at once), kind 3000 in the stage select's garage. Its
// state becomes 7 when it starts to close; it deletes itself once its entries have faded out.
#include <cstdint>

#include "core/Task.h"

class Player;
class Score;

class SelectWeapon : public TaskEx {
  public:
    static constexpr int32_t kHangar = 0, kRespawn = 1, kGarage = 3000;
    static constexpr int32_t kStateOpening = 4, kStateOpen = 2, kStateLeft = 7;
    static constexpr int kEntries = 18, kLabelLength = 20;
    static constexpr int32_t kExitEntry = 17;
    // entryStatus: a positive value is the price of the next development.
    static constexpr int32_t kOwned = -1, kInUse = -2, kAtMaximum = -3, kLocked = -4, kExitStatus = -99;
    static constexpr int kIconSlot = 19, kExitSlot = 1, kStripSlot = 28;

    explicit SelectWeapon(int32_t kind);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // Every input latch set: a key already down when this is called does nothing until released.
    void HoldInputs();
    // The status an entry shows for the ship's loadout word w (locking aside).
    static int32_t StatusFor(int32_t entry, int32_t w);
    static int32_t Column(int32_t entry) { return entry / 6; }
    static int32_t Row(int32_t entry) { return entry % 6; }

    char currentLabel[kLabelLength]; // the label under the cursor (blank at first)
    int32_t fireLatch;               // 1 after a press until the weapon keys are released
    int32_t upLatch, downLatch, rightLatch, leftLatch;
    int32_t itemPoints; // shown; refreshed from the score task every frame
    float originX, originY;
    float cursorScale;
    char labels[kEntries][kLabelLength];
    int32_t entryCode[kEntries];
    float entryX[kEntries], entryY[kEntries];
    float entryTargetX[kEntries], entryTargetY[kEntries];
    float entryScale[kEntries];
    float entryAngle[kEntries];
    int32_t entryAlpha[kEntries];
    int32_t entryStatus[kEntries];
    float entryIcon[kEntries][4]; // left, top, right, bottom in entryTexture
    int32_t entryTexture[kEntries];
    int32_t entryEquip[kEntries]; // the code the garage describes; -1 for EXIT

  private:
    void SetUpEntries(const Player& ship);
    float GridLeft() const;
    // Each returns false once the board has deleted itself.
    bool FadeWithShip();
    void Open(int32_t alphaStep, float columnSpeed, float rowSpeed);
    bool Close(int32_t alphaStep, float columnSpeed, float rowSpeed);
    void LeaveGarage();
    void Steer();
    void MoveCursor(uint32_t bit, int32_t& latch, bool allowed, int32_t step);

    // A press on the entry under the cursor (SelectWeaponPress.cpp).
    void Press(Player* ship, Score* score);
    void PressInUse(Player& ship, int32_t c);
    void PressOwned(Player& ship, int32_t c);
    void PressPrice(Player& ship, Score& score, int32_t c, int32_t price);
    void ReleaseMainWeapons(Player& ship);
    void Refuse();

    // Drawing (SelectWeaponDraw.cpp).
    uint32_t BoardColour() const;
    void DrawItemPoints(platform::Sprite* sprite) const;
    void DrawEntry(platform::Sprite* sprite, int32_t i) const;
    void DrawEntryStatus(platform::Sprite* sprite, int32_t i) const;
    void DrawGarageStrip(platform::Sprite* sprite) const;
};
