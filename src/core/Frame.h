#pragma once
// One frame: play clock, run-state exits, inactive window, lost device, pause key, update pass,
// draw pass and present, frame-rate count.
#include "platform/Graphics.h"

// False ends the program (the loop then destroys the window).
bool RunFrame();
platform::GfxResult RenderFrame();
