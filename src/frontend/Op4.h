#pragma once
// The fourth opening scene, the last of the whole chain. For now it counts its frames and hands
// over.
#include "OpeningScene.h"

class Op4 : public OpeningScene {
  public:
    Op4();
};
