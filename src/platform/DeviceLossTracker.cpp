/*
 * Turns window events into the status the lost-device recovery asks for: minimising marks the
 * device lost, restoring or a renderer reset marks a reset as pending, and OnReset clears it.
 */
#include "DeviceLossTracker.h"

namespace platform {

void DeviceLossTracker::OnWindowEvent(const WindowEvent& event) {
    switch (event.type) {
    case WindowEventType::Minimized:
        minimized_ = true;
        break;
    case WindowEventType::Restored:
        minimized_ = false;
        needsReset_ = true;
        break;
    case WindowEventType::RenderReset:
        needsReset_ = true;
        break;
    default:
        break;
    }
}

void DeviceLossTracker::OnReset() {
    needsReset_ = false;
}

// Minimised wins over a pending reset, so a reset that arrives while minimised only shows once the
// window is restored.
GfxResult DeviceLossTracker::Status() const {
    if (minimized_) {
        return GfxResult::DeviceLost;
    }
    return needsReset_ ? GfxResult::DeviceNotReset : GfxResult::Ok;
}

} // namespace platform
