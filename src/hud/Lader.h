#pragma once
// The radar (group 32): every update it rebuilds a list of blips from the enemy pools, the large
// enemies, the bosses and the mother ship, and draws them twice: as arrows at the edge of the play
// field for what lies just outside the view, and as dots on a round panel that shows the whole
// wrap-around world around the ship and turns with the view.
#include <cstdint>

#include "core/Task.h"

class Lader : public TaskEx {
  public:
    static constexpr int kMaxBlips = 1000;
    static constexpr int32_t kRunMode = 2, kAttractMode = 28; // the attract run draws no arrows
    static constexpr int kIconSlot = 0, kPanelSlot = 17;
    static constexpr float kPanelX = 128.0f, kPanelY = 600.0f;

    // Blip types.
    static constexpr int32_t kFighter = 0, kMotherShip = 1, kEnemy = 2, kBoss = 3, kLarge = 4, kHeavy = 5,
                             kNamed = 6, kTargetB = 7, kTargetA = 8, kBossIcon = 13, kArrowOnly = 99,
                             kNoBlip = 9999;

    explicit Lader(int32_t mode);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // The panel point of blip i (R = hp px of world per panel px).
    float PanelX(int i) const;
    float PanelY(int i) const;

    int32_t blipType[kMaxBlips];
    float blipX[kMaxBlips], blipY[kMaxBlips];     // screen point of the panel dot
    float markerX[kMaxBlips], markerY[kMaxBlips]; // screen point of the edge arrow
    int32_t blipAlpha[kMaxBlips];
    float blipAngle[kMaxBlips];
    float panelScaleX, panelScaleY;

  private:
    // Appends a blip; false once the list is full (the rest of the frame's candidates are dropped).
    bool AddBlip(int32_t type, float x, float y, float mx, float my, float angle);
    void CollectEnemyL();
    void CollectEnemyH();
    void CollectEnemyX();
    void CollectMother();
    void CollectBosses();
    void CollectEnemyM();
    void DrawArrows(platform::Sprite* sprite);
    void DrawPanel(platform::Sprite* sprite);
    void DrawDots(platform::Sprite* sprite);
};
