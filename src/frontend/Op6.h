#pragma once
// The sixth opening scene. For now it counts its frames and hands over.
#include "OpeningScene.h"

class Op6 : public OpeningScene {
  public:
    Op6();
};
