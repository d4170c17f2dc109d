// The ship's damage: the one way to hurt it, gauge refills and the terrain test.
#include "Player.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "hud/Score.h"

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

int32_t Player::RefillGauge(int32_t gauge, int32_t amount) {
    // The gauges themselves come with the shield.
    (void)gauge;
    (void)amount;
    return 1;
}

int32_t Player::HitTestTerrain(float x, float y) {
    (void)x;
    (void)y;
    return 1;
}
