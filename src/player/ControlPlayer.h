#pragma once
// The player controller (group 10): one per run. It watches the ship, counts the ships left, runs
// what follows a lost ship (the sounds, "READY", the fade, the respawn in the mother ship with the
// weapon board or in the air near the boss), turns the run into a game over when no ship is left,
// and leaves the run when the player quits from the pause menu. It also draws the side panel.
#include <cstdint>

#include "core/Task.h"

class ControlPlayer : public TaskEx {
  public:
    static constexpr int kLoadoutWords = 20;
    // mode
    static constexpr int32_t kModeRun = 2, kModePlayback = 9998, kModeDemo = 28, kModeGarage = 3000,
                             kModeInactive = -2;
    // lifeState
    static constexpr uint8_t kStarting = 0, kWatching = 1, kGameOverPending = 2, kGameOverShown = 3,
                             kRespawnInHangar = 4, kRespawnInAir = 5, kRespawned = 6;

    // `loadout` (20 words) may be null in the inactive mode.
    ControlPlayer(const int32_t* loadout, int32_t mode, int32_t ships, int32_t missiles);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& sink) const override;

    // One ship less (not below 0), also in the stage select's count; for the stages that take the
    // ship themselves.
    void LoseShip();

    uint8_t lifeState;
    uint32_t gameOverDelay; // state 2: up by 16 to 500
    int32_t ships;          // ships left, the one in play included
    int32_t mode;
    int32_t blinkPhase; // 0..3, the empty-missile indicator
    int32_t weaponIcon; // icon cell of the main weapon
    int32_t missilesShown;
    int32_t mobilityLevel;
    int32_t itemCatcherLevel;
    int32_t technicalLevel;
    int32_t wideRangeLevel;
    int32_t carrierLevel;
    int32_t shieldUpLevel;
    int32_t bombUpLevel;

  private:
    // False once the controller has deleted itself.
    bool QuitToMenus();
    void Watch();
    void CountGameOver();
    void RespawnInHangar();
    void RespawnInAir();
    // The side panel (ControlPlayerPanel.cpp).
    void DrawSidePanel(platform::Sprite* sprite);
};
