#pragma once
// When the SDL device counts as lost, in the terms the game's lost-device recovery expects:
// lost while the window is minimised, ready to be reset once it is back or after the renderer
// lost its targets, working again after the reset. Kept apart from SDL so it can be tested alone.
#include "Graphics.h"
#include "Window.h"

namespace platform {

class DeviceLossTracker {
  public:
    // Feeds the window events that matter to the device.
    void OnWindowEvent(const WindowEvent& event);
    // Reset succeeded: the device works again.
    void OnReset();
    // Ok, DeviceLost or DeviceNotReset.
    GfxResult Status() const;
    bool Minimized() const { return minimized_; }

  private:
    bool minimized_ = false;
    bool needsReset_ = false;
};

} // namespace platform
