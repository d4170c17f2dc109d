/*
 * Simulates a window in memory: Create sets a fixed rectangle, events queue until polled, and
 * Destroy drops pending events.
 */
#include "HeadlessWindow.h"

namespace platform {

bool HeadlessWindow::Create(const char* caption, int clientWidth, int clientHeight) {
    if (failCreate_) {
        return false;
    }
    caption_ = caption;
    // The client area is placed at (100, 100); for example, 640 x 480 gives right 740 and bottom
    // 580.
    rect_ = RectI{100, 100, 100 + clientWidth, 100 + clientHeight};
    exists_ = true;
    fullScreen_ = false;
    return true;
}

void HeadlessWindow::Destroy() {
    if (exists_) {
        ++destroyCount_;
    }
    exists_ = false;
    // Events injected before Destroy never reach a later window.
    events_.clear();
}

bool HeadlessWindow::PollEvent(WindowEvent& event) {
    if (!exists_ || events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    return true;
}

void HeadlessWindow::SetFullScreen(bool fullScreen, int width, int height) {
    fullScreen_ = fullScreen;
    if (fullScreen) {
        rect_ = RectI{0, 0, width, height};
    }
}

} // namespace platform
