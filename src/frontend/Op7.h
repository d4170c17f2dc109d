#pragma once
// The seventh opening scene, played after the battle once the story has gone further. For now it
// counts its frames and hands over.
#include "OpeningScene.h"

class Op7 : public OpeningScene {
  public:
    Op7();
};
