#pragma once
// The last ending scene: a small tile map of its own framed by columns of lights, the launch figure,
// the closing lines, the map that speeds down and away, and at the end the game over.
#include <cstdint>

#include "EndingScene.h"

class Ed6 : public EndingScene {
  public:
    static constexpr int32_t kMapCols = 32, kMapRows = 99, kWindowRows = 20;
    static constexpr const char* kMapPath = "DATA/map/Ending-01.gmap";

    Ed6();
    // Reads the scene's map; 0 after a failure (the box is shown and the run ends).
    int32_t LoadMap();
    void DigestFields(StateSink& s) const override;

    int32_t mapCells[kMapRows][kMapCols];
    int32_t mapWidth, mapHeight;
    int32_t viewRow; // the map row in the window's top row
    float scrollY;
    float scrollAccel, scrollSpeed;
    int32_t brightness; // its low byte is the tiles' red, green and blue

  protected:
    void StartBlock() override;
    void Script() override;
    void Motion() override;
    void DrawScene(platform::Sprite* sprite) override;

  private:
    void AddLightColumns();
    void AddBackdrop();
    void AddFigures();
    void ClosingLines();
};
