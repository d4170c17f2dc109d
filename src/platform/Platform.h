#pragma once
// The platform the game runs on: chosen once at start (never by game code).
#include <memory>

#include "Audio.h"
#include "Graphics.h"
#include "Input.h"
#include "System.h"
#include "Window.h"

namespace platform {

struct Platform {
    Window* window = nullptr;
    GraphicsDevice* graphics = nullptr;
    System* system = nullptr;
    InputBackend* input = nullptr;
    AudioBackend* audio = nullptr;
    bool headless = false;
};

// The platform the game code talks to. Set by main() or the test harness before start-up.
Platform& Current();
void SetCurrent(const Platform& p);

} // namespace platform
