#pragma once
// The fifth opening scene. For now it counts its frames and hands over.
#include "OpeningScene.h"

class Op5 : public OpeningScene {
  public:
    Op5();
};
