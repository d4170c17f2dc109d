#pragma once
// The enemy placer of a run (group 11): on the stage's first scene frame it places the stage's
// starting population into the enemy pools and effect pools, and when the stage asks for its boss
// (gamePhase 12) it creates the boss's core and parts and moves the phase on to 13. It serves the
// stage whose id it saw when it was made, and draws nothing.
#include <cstdint>

#include "core/Task.h"

class ControlEnemy : public TaskEx {
  public:
    static constexpr int32_t kPhaseBossRequested = 12, kPhaseBossPlaced = 13;

    ControlEnemy();
    void Update() override;
    void Draw(platform::Sprite* sprite) override { (void)sprite; }
    void DigestFields(StateSink& s) const override;

    // The tasks the update looks up each frame (any of them may be missing).
    struct Partners {
        TaskEx* enemyH;
        TaskEx* enemyL;
        TaskEx* player;
        TaskEx* efect1;
        TaskEx* efect0;
    };

    // The stage set and the boss set of capturedStageId (parts of the update).
    void PlaceStageEnemies(const Partners& p);
    void SpawnBoss(const Partners& p);

    int32_t capturedStageId; // stageId when the placer was made

  private:
    void PlaceStage0(const Partners& p);
    void PlaceStage1(const Partners& p);
};
