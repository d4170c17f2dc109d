#pragma once
// The game window over SDL2.
#include <SDL_video.h>

#include <string>

#include "SdlWindowListener.h"
#include "Window.h"

namespace platform {

class SdlWindow : public Window {
  public:
    // `videoUp`: SDL's video subsystem started; otherwise `whyNoVideo` says why not.
    SdlWindow(bool videoUp, std::string whyNoVideo);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Create(const char* caption, int clientWidth, int clientHeight) override;
    void Destroy() override;
    bool Exists() const override { return window_ != nullptr; }
    bool PollEvent(WindowEvent& event) override;
    void SetFullScreen(bool fullScreen, int width, int height) override;
    RectI GetRect() const override;
    void SetRect(const RectI& rect) override;
    const char* Caption() const override { return caption_.c_str(); }

    bool IsFullScreen() const;
    SDL_Window* Handle() const { return window_; }
    void SetListener(SdlWindowListener* listener) { listener_ = listener; }

  private:
    bool videoUp_;
    std::string whyNoVideo_;
    std::string caption_;
    SDL_Window* window_ = nullptr;
    RectI windowedRect_; // where the window goes back to from full screen
    SdlWindowListener* listener_ = nullptr;
};

} // namespace platform
