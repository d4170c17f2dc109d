// A press of a weapon key on the board: leaving it, developing the entry under the cursor, or
// switching the main weapon and FULL RANGE among what the ship owns.
#include "Player.h"
#include "SelectWeapon.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "hud/Score.h"

namespace {

constexpr int32_t kSmartGunEntry = 5, kFullRangeEntry = 8, kLastWeaponEntry = 4;
constexpr int32_t kBuy = 0, kDown = 1;
constexpr int32_t kSeExit = 52, kSeBackToGun = 54, kSeSwitch = 19, kSeDeveloped = 60, kSeRefused = 61;

} // namespace

void SelectWeapon::Refuse() {
    PlaySe(kSeRefused);
}

void SelectWeapon::Press(Player* ship, Score* score) {
    const int32_t c = counter2;
    const int32_t s = entryStatus[c];
    if (c == kExitEntry) {
        PlaySe(kSeExit);
        if (kind == kGarage) {
            KillTasksOfGroup(this, TaskGroup::Shield);
            KillTasksOfGroup(this, TaskGroup::LifeBar);
        }
        state = kStateLeft;
        return;
    }
    if (s == kAtMaximum || s == kLocked) {
        Refuse();
        return;
    }
    if (ship == nullptr) {
        return; // nothing to develop without a ship
    }
    if (s == kInUse) {
        PressInUse(*ship, c);
    } else if (s == kOwned) {
        PressOwned(*ship, c);
    } else if (s > 0 && score != nullptr) {
        PressPrice(*ship, *score, c, s);
    }
}

// Every main weapon in use goes back to owned; SMART GUN LV2 and FULL RANGE are not main weapons.
void SelectWeapon::ReleaseMainWeapons(Player& ship) {
    for (int32_t i = 0; i < kEntries; ++i) {
        if (entryStatus[i] == kInUse && i != kSmartGunEntry && i != kFullRangeEntry) {
            entryStatus[i] = kOwned;
            ship.loadout[i] = -1;
        }
    }
}

// The weapon in use pressed again: back to the default gun, or to SMART GUN LV2 when owned.
void SelectWeapon::PressInUse(Player& ship, int32_t c) {
    if (c == kSmartGunEntry) {
        Refuse();
        return;
    }
    if (c == kFullRangeEntry) {
        entryStatus[c] = kOwned;
        ship.ApplyEquipment(kDown, c);
        PlaySe(kSeBackToGun);
        return;
    }
    bool smartGun = false;
    for (int32_t i = 0; i < kEntries; ++i) {
        if (entryStatus[i] != kInUse || i == kFullRangeEntry) {
            continue;
        }
        if (i == kSmartGunEntry) {
            ship.ApplyEquipment(kBuy, Player::kDefaultGun);
            ship.ApplyEquipment(kBuy, kSmartGunEntry);
            PlaySe(kSeBackToGun);
            smartGun = true;
        } else {
            entryStatus[i] = kOwned;
            ship.loadout[i] = -1;
        }
    }
    if (!smartGun) {
        ship.ApplyEquipment(kBuy, Player::kDefaultGun);
        PlaySe(kSeBackToGun);
    }
}

void SelectWeapon::PressOwned(Player& ship, int32_t c) {
    if (c == kFullRangeEntry) {
        entryStatus[c] = kInUse;
        ship.ApplyEquipment(kBuy, c);
        PlaySe(kSeSwitch);
        return;
    }
    if (c > kLastWeaponEntry) {
        Refuse();
        return;
    }
    ReleaseMainWeapons(ship);
    entryStatus[c] = kInUse;
    ship.ApplyEquipment(kBuy, c);
    PlaySe(kSeSwitch);
}

void SelectWeapon::PressPrice(Player& ship, Score& score, int32_t c, int32_t price) {
    if (price > score.itemPoints || ship.ApplyEquipment(kBuy, c) != 1) {
        Refuse();
        return;
    }
    PlaySe(kSeDeveloped);
    score.itemPoints -= price;
    if (c <= kLastWeaponEntry) {
        ReleaseMainWeapons(ship);
        entryStatus[c] = kInUse;
    } else if (ship.loadout[c] == -1) {
        entryStatus[c] = c == kSmartGunEntry || c == kFullRangeEntry ? kInUse : kAtMaximum;
    } else {
        entryStatus[c] = price > INT32_MAX / 2 ? INT32_MAX : 2 * price; // the next level's price
    }
}
