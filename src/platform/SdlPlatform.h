#pragma once
// The platform of a real run: SDL2 window, graphics and keyboard.
#include <memory>
#include <string>

#include "Platform.h"
#include "SdlGraphics.h"
#include "SdlInput.h"
#include "SdlWindow.h"

namespace platform {

class SdlPlatform {
  public:
    SdlPlatform(); // starts SDL's video and events; without a display the window cannot be created
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool VideoUp() const { return videoUp_; }
    // Puts the window, graphics and input into `p`; the system is the caller's.
    void Fill(Platform& p);

  private:
    bool videoUp_ = false;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlGraphics> graphics_;
    std::unique_ptr<SdlInput> input_;
};

std::unique_ptr<SdlPlatform> CreateSdlPlatform();

} // namespace platform
