#pragma once
// The player's ship (group 0; the first task of the group is the ship). It sits at the view anchor
// while KeyGet turns and moves the camera under it.
#include <cstdint>

#include "core/Task.h"

// Player states that other tasks test.
namespace PlayerState {
constexpr int32_t Launching = 4, Ordeal = 7, Destroyed = 45, Blinking = 46, ShieldDown = 47, Leaving = 48;
}

class Player : public TaskEx {
  public:
    static constexpr int kLoadoutWords = 20;
    static constexpr int32_t kDefaultGun = 77;
    // Equipment code of "MOBILTY UP!", whose level sets KeyGet's speed level.
    static constexpr int kMobilityCode = 13;
    static constexpr int32_t kResupplyComplete = 9999;

    // kind 2 a run, 19 the title's attract run, 111 the opening, 222 the ending fly-out, 3000 the
    // garage preview; the loadout of the run.
    Player(int32_t kind, const int32_t loadout[kLoadoutWords]);

    // The one way to hurt the ship (kind 0 light, 1 heavy, 2 enemy family, 99 the mother ship).
    void TakeDamage(int32_t damageKind, float damage);
    // Gauge 0 bomb, 1 shield, 2 weapon energy; 0 when that gauge was already exactly full, else 1.
    int32_t RefillGauge(int32_t gauge, int32_t amount);
    // Hurts the ship on the harmful cells of some stages; called once a frame of free flight.
    int32_t HitTestTerrain(float x, float y);

    int32_t mainWeapon;             // 77 the default gun
    int32_t carrierLinked;          // 1 while the missile carrier is docked, -1 after it broke away
    int32_t priorityRequest;        // 80/81/82/85/86 asks KeyGet to re-sort the ship; KeyGet sets it to 2
    int32_t resupplyBanners;        // resupply steps while docked; 9999 once resupply is complete
    int32_t hitThisFrame;           // 1 after an accepted hit until the ship's next update
    float energy, energyMax;        // weapon energy
    int32_t loadout[kLoadoutWords]; // by equipment code: 0 not owned, 99 locked, -1 at maximum, else level
};
