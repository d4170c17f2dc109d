#pragma once
// What the SDL graphics device needs to hear from the window it draws into.
#include "Window.h"

namespace platform {

class SdlWindowListener {
  public:
    virtual ~SdlWindowListener() = default;
    // Every event the window hands to the game, before the game sees it.
    virtual void OnWindowEvent(const WindowEvent& event) = 0;
    // The window is about to go; a renderer must not outlive it.
    virtual void OnWindowDestroying() = 0;
};

} // namespace platform
