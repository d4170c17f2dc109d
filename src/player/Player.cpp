#include "Player.h"

#include "core/TaskArena.h"
#include "core/globals.h"

Player::Player(int32_t kind_, const int32_t loadout_[kLoadoutWords]) {
    kind = kind_;
    groupId = TaskGroup::Player;
    worldX = cameraX;
    worldY = cameraY;
    screenX = viewAnchorX;
    screenY = viewAnchorY;
    hitHalfW = 6.0f;
    hitHalfH = 6.0f;
    subState = 8;
    mainWeapon = kDefaultGun;
    carrierLinked = -1;
    priorityRequest = 81; // sorted into the ship's layer by KeyGet on its next update
    resupplyBanners = 0;
    hitThisFrame = -1;
    energy = 256.0f;
    energyMax = 256.0f;
    for (int i = 0; i < kLoadoutWords; ++i) {
        loadout[i] = loadout_ != nullptr ? loadout_[i] : 0;
    }
}
