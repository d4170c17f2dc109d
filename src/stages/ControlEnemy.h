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

    // The stage set and the boss set of capturedStageId (parts of the update); the tasks they fill
    // come from ControlEnemyPartners.
    void PlaceStageEnemies();
    void SpawnBoss();

    int32_t capturedStageId; // stageId when the placer was made

  private:
    void PlaceStage0();
    void PlaceStage1();
    void PlaceStage2();
    void PlaceStage3();
    void PlaceStage6();
    void PlaceStage7();
    void PlaceStage8();
    void PlaceStage9();
    void PlaceStage10();
    void PlaceStage11();
    void PlaceStage12();
};
