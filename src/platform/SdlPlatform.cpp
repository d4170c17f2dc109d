#include "SdlPlatform.h"

#include <SDL.h>

namespace platform {

namespace {

// SDL's video with a real display. Without one SDL falls back to a driver that draws nowhere,
// which would leave a game running that nobody can see or close; that one only when asked for.
bool StartVideo(std::string& whyNot) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        whyNot = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool nowhere =
        driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (nowhere && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        whyNot = std::string("SDL found only its ") + driver + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

} // namespace

SdlPlatform::SdlPlatform() {
    // Closing the window is the game's own business (it saves on the way out), so SDL must not
    // add a quit request of its own; SDL_QUIT then only comes from a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    std::string whyNoVideo;
    videoUp_ = StartVideo(whyNoVideo);
    window_ = std::make_unique<SdlWindow>(videoUp_, whyNoVideo);
    graphics_ = std::make_unique<SdlGraphics>(window_.get());
    input_ = std::make_unique<SdlInput>(videoUp_);
}

SdlPlatform::~SdlPlatform() {
    // The renderer goes before its window, and both before SDL itself.
    input_.reset();
    graphics_.reset();
    window_.reset();
    SDL_Quit();
}

void SdlPlatform::Fill(Platform& p) {
    p.window = window_.get();
    p.graphics = graphics_.get();
    p.input = input_.get();
    p.headless = false;
}

std::unique_ptr<SdlPlatform> CreateSdlPlatform() {
    return std::make_unique<SdlPlatform>();
}

} // namespace platform
