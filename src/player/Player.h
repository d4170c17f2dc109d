#pragma once
// The player's ship (group 0; the first task of the group is the ship). It sits at the view anchor
// while KeyGet turns and moves the camera under it.
#include <cstdint>

#include "core/Task.h"

// Player states that other tasks test.
namespace PlayerState {
constexpr int32_t Flying = 2, Docked = 4, Ordeal = 7, Destroyed = 45, Blinking = 46, Protected = 47,
                  Launch = 48, Climbing = 52, ClimbOut = 53;
// Older names some callers use: 4 the docked start, 47 protected, 48 the launch frame.
constexpr int32_t Launching = Docked, ShieldDown = Protected, Leaving = Launch;
} // namespace PlayerState

// Player kinds: a run, the title's attract run, the opening, the ending fly-out, the garage preview.
namespace PlayerKind {
constexpr int32_t Run = 2, Attract = 19, Opening = 111, Ending = 222, Garage = 3000;
}

class Player : public TaskEx {
  public:
    static constexpr int kLoadoutWords = 20;
    static constexpr int kTrailLength = 128;
    static constexpr int32_t kDefaultGun = 77;
    // Equipment code of "MOBILTY UP!", whose level sets KeyGet's speed level.
    static constexpr int kMobilityCode = 13;
    static constexpr int32_t kResupplyComplete = 9999;

    // x, y and speed matter only for the opening; the run kinds start at the view anchor. The loadout
    // (20 words) is ignored by the opening; energyPar is the frame count after which the special
    // weapons' drain has doubled.
    Player(float x, float y, float speed, int32_t kind, int32_t weaponCode, const int32_t* loadout,
           int32_t energyPar);
    // A run ship at the view anchor with the default gun and the catch-all energy par.
    Player(int32_t kind, const int32_t loadout[kLoadoutWords]);
    // Hands the loadout back to the stage select, so equipment survives to the next stage.
    ~Player() override;

    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& sink) const override;

    // The one way to hurt the ship (kind 0 light, 1 heavy, 2 enemy family, 99 the mother ship).
    void TakeDamage(int32_t damageKind, float damage);
    // Gauge 0 bomb, 1 shield, 2 weapon energy; 0 when that gauge was already exactly full, else 1.
    int32_t RefillGauge(int32_t gauge, int32_t amount);
    // Hurts the ship on the harmful cells of some stages; called once a frame of free flight.
    int32_t HitTestTerrain(float x, float y);

    // Puts one equipment code into effect (mode 0 buy/level up, 1 level down/off, 4 reset, 87 raise
    // to the grade total, 40 refresh, -1 one pod lost); 0 when refused or a partner task is missing.
    int32_t ApplyEquipment(int32_t mode, int32_t code);
    // Strips the ship after a loss; only in state 45.
    void ResetEquipmentOnLoss();
    // 4 stage start in the hangar, 2 respawn in the hangar, 13 respawn in the air, 40 new section of
    // the final stage.
    void PrepareStart(int32_t mode);
    // Eases the bank one step toward level; 1 once level, else -1.
    int32_t UpdateBankFrame();

    uint32_t fireCooldown;      // +16 a frame of free flight up to 1000; fires at fireInterval
    int32_t mainWeapon;         // 0-4 special weapons, 5 SMART GUN LV2, 77 the default gun
    int32_t rollTimer;          // double-tap window, or 9999 diving, 8888 climbing, 9876 climb-out
    int32_t tapState;           // double-tap detector and roll direction; -1 idle
    int32_t rollFrameTimer;     // 0-6 between roll animation steps
    int32_t rollStart;          // 1 while the bank swings out before a roll, -1 otherwise
    int32_t carrierLinked;      // 1 while the missile carrier is docked, -1 otherwise
    uint32_t fireInterval;      // cooldown a shot needs
    int32_t priorityRequest;    // 80/81/82/85/86 asks KeyGet to re-sort the ship; KeyGet sets it to 2
    int32_t alarmPulse;         // 255 down to 0 by 8 while the shield system is down
    int32_t blinkCounter;       // blink phase of states 46 and 47
    int32_t trailIndex;         // next write index of the trail
    int32_t launchTimer;        // launch frames on stages 6 and 7
    float shield;               // shield points
    float shieldMax;            // 64 x shieldRate
    int32_t shieldRate;         // SHIELD_UP level + 1
    int32_t protectTimer;       // frames since the last hit while protected
    int32_t chimeTimer;         // counts down after the shield came back
    int32_t protectActive;      // 1 while protected, -1 otherwise
    int32_t shieldWorking;      // 1 working, -1 shield system down
    int32_t missileBannerShown; // 1 once this dock showed its missile banner
    int32_t resupplyBanners;    // resupply banners shown in this dock; 9999 once complete
    int32_t shadowMode;         // 0 none; 2, 3, 4, 999 shadow placements
    float shadowScale;          // 0 hides the shadow
    float shadowOffsetX, shadowOffsetY;
    float scale;                    // drawing scale of the ship
    float climbImpulse;             // opening only
    int32_t auraColour;             // -1 none, 1 orange-red, 2 yellow, else cyan
    int32_t autoGetActive;          // 1 when ITEM AUTO GET is owned
    float autoGetRadius;            // item pick-up radius
    int32_t loadout[kLoadoutWords]; // by equipment code: 0 not owned, 99 locked, -1 at maximum, else level
    float energy;                   // weapon energy of the special main weapons
    int32_t energyPar;              // frames after which the drain has doubled
    float energyMax;                // 256
    float trailX[kTrailLength];     // past camera positions, one per frame of free flight
    float trailY[kTrailLength];
    int32_t bombLevel;    // 0-4; bomb radius 96 + 64 x level
    int32_t bombKeyLatch; // 1 after a bomb until the sub-weapon key is released
    int32_t hitThisFrame; // 1 after an absorbed hit until the next update
    int32_t flameFlicker; // a draw mod 4 each frame; the flame cell row
    int32_t flameMode;    // 1 engine flame, 505 the ending's thruster

    // The level a grade total allows a level item (codes 10-13, 15, 16); 0 for any other code.
    static int32_t LadderLevel(int32_t code, int32_t gradeTotal);
    // Bank cell from the bank counter: the run scale (-24..24) and the opening's wide one.
    static int32_t RunBankFrame(int32_t bank);
    static int32_t WideBankFrame(int32_t bank, int32_t current);

  private:
    void SetUpKind(float x, float y);
    void EquipFromLoadout();
    void ResetTrail();
    void SetCellRow(float top);
    uint32_t ShipColour() const;
    void DrawShadow(platform::Sprite* sprite) const;
    void DrawFlame(platform::Sprite* sprite) const;
    void DrawThruster(platform::Sprite* sprite) const;
    void DrawAura(platform::Sprite* sprite) const;
    void DrawBubble(platform::Sprite* sprite) const;

    // Equipment, one function per code family.
    void SetWeapon(int32_t code, uint32_t interval, int32_t icon);
    void SetWeaponIcon(int32_t icon);
    int32_t EquipOption(int32_t mode);
    void EquipCarrier(int32_t mode);
    void EquipFullRange(int32_t mode, TaskEx* lockOn);
    void EquipMissile(int32_t mode, TaskEx* lockOn);
    void EquipWideRange(int32_t mode, TaskEx* lockOn);
    int32_t EquipAutoGet(int32_t mode);
    void EquipMobility(int32_t mode, TaskEx* keyGet);
    void EquipTechnical(int32_t mode, TaskEx* lockOn);
    void EquipShieldUp(int32_t mode);
    void EquipBombUp(int32_t mode);
    void ShowLevel(int32_t code);
    int32_t GradeTotal() const;

    // Flight.
    void UpdateRun();
    // The scripted flights outside a run (PlayerStory.cpp): the opening's slide, turn and climb,
    // and the ending's turn onto the exit heading and climb-out.
    void UpdateOpeningFlight();
    void SlideIn();
    void ClimbAway();
    void UpdateEndingFlight();
    void TurnToExit();
    void ClimbOut();
    void HangarSteps();
    void Resupply(float technical);
    void LaunchedSteps();
    void FreeFlight();
    void RegenerateShield();
    void TimeDoubleTap();
    void StepRollPhases();
    void Bank();
    void ReadTaps();
    void TapKey(bool held, int32_t heldValue, int32_t armedValue, int32_t expiredValue, bool mayArm);
    void SwingOutRoll();
    void StepFrame();
    void PlaceShadow(bool freeFlight);

    // Weapons.
    float EnergyFactor() const;
    void Drain(float amount);
    void FireMainWeapon();
    void DrainAndLoseWeapon();
    void SubWeapon();
    void DropBomb();
    void ChargeBombGauge();
    void BombBanner(const char* text);
};
