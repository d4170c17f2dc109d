#include "Player.h"

#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"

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

void Player::TakeDamage(int32_t damageKind, float damage) {
    if (state == PlayerState::Launching || state == PlayerState::Destroyed ||
        state == PlayerState::Blinking || state == PlayerState::Leaving) {
        return;
    }
    const bool overwhelming = damage >= 99990.0f;
    if ((state == PlayerState::ShieldDown || playerDockState != 2) && !overwhelming) {
        return;
    }
    if (gamePhase == 9 || gamePhase == 11 || playerHitState == 62 || damage == 0.0f || hitThisFrame == 1) {
        return;
    }
    if (damageKind != 2) {
        if (auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            score->BumpTally(damageKind == 1 ? 2 : 5, 0);
        }
    }
    if (damage > 99990.0f) {
        state = PlayerState::Destroyed;
        hitThisFrame = 1;
    }
    // The shield, its absorb sounds and the ship's own destruction sequence come with the shield.
}
