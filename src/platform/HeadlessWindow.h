/*
 * Implements the Window interface with plain fields plus harness hooks: Inject queues events,
 * FailCreate makes Create fail, and DestroyCount and FullScreen expose what the game did.
 */
#pragma once
// A window that exists only in memory: events are injected by the harness, calls are recorded.
#include <deque>
#include <string>

#include "Window.h"

namespace platform {

class HeadlessWindow : public Window {
  public:
    bool Create(const char* caption, int clientWidth, int clientHeight) override;
    void Destroy() override;
    bool Exists() const override { return exists_; }
    bool PollEvent(WindowEvent& event) override;
    void SetFullScreen(bool fullScreen, int width, int height) override;
    RectI GetRect() const override { return rect_; }
    void SetRect(const RectI& rect) override { rect_ = rect; }
    const char* Caption() const override { return caption_.c_str(); }

    void Inject(const WindowEvent& event) { events_.push_back(event); }
    bool FullScreen() const { return fullScreen_; }
    void FailCreate(bool fail) { failCreate_ = fail; }
    int DestroyCount() const { return destroyCount_; }

  private:
    std::deque<WindowEvent> events_;
    std::string caption_;
    // Keeps its last value after Destroy, so GetRect still returns it.
    RectI rect_;
    bool exists_ = false;
    bool fullScreen_ = false;
    bool failCreate_ = false;
    // Counts only destroys of an existing window, so repeated Destroy calls add one.
    int destroyCount_ = 0;
};

} // namespace platform
