#include "SdlWindow.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

#include "SdlEventTranslation.h"

namespace platform {

namespace {

// True unless the user picked a render driver other than OpenGL (SDL_RENDER_DRIVER).
bool MayRenderWithGl() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver == nullptr || driver[0] == '\0' || SDL_strncasecmp(driver, "opengl", 6) == 0;
}

} // namespace

SdlWindow::SdlWindow(bool videoUp, std::string whyNoVideo)
    : videoUp_(videoUp), whyNoVideo_(std::move(whyNoVideo)) {}

SdlWindow::~SdlWindow() {
    Destroy();
}

bool SdlWindow::Create(const char* caption, int clientWidth, int clientHeight) {
    if (!videoUp_) {
        std::fprintf(stderr, "%s: no display: %s\n", caption, whyNoVideo_.c_str());
        return false;
    }
    if (window_ != nullptr) {
        return false;
    }
    caption_ = caption;
    // Made for OpenGL straight away where a GL renderer may be chosen: it would otherwise make the
    // window again under another id.
    window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                               clientHeight, SDL_WINDOW_SHOWN | (MayRenderWithGl() ? SDL_WINDOW_OPENGL : 0));
    if (window_ == nullptr) {
        window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                   clientHeight, SDL_WINDOW_SHOWN);
    }
    if (window_ == nullptr) {
        std::fprintf(stderr, "%s: cannot create the window: %s\n", caption, SDL_GetError());
        return false;
    }
    // The game reads keys, never text: an input method must not take the keys for itself.
    SDL_StopTextInput();
    return true;
}

void SdlWindow::Destroy() {
    if (window_ == nullptr) {
        return;
    }
    if (listener_ != nullptr) {
        listener_->OnWindowDestroying();
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool SdlWindow::PollEvent(WindowEvent& event) {
    if (!videoUp_) {
        return false;
    }
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent) != 0) {
        if (!TranslateSdlEvent(sdlEvent, event)) {
            continue;
        }
        if (event.type == WindowEventType::Restored && window_ != nullptr) {
            SDL_GetWindowSize(window_, &event.width, &event.height);
        }
        if (listener_ != nullptr) {
            listener_->OnWindowEvent(event);
        }
        return true;
    }
    return false;
}

void SdlWindow::SetFullScreen(bool fullScreen, int /*width*/, int /*height*/) {
    if (window_ == nullptr || fullScreen == IsFullScreen()) {
        return;
    }
    // Desktop full screen keeps the display mode and the renderer scales the picture to it, so the
    // full-screen size has no use here.
    if (fullScreen) {
        windowedRect_ = GetRect();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    // Without a window manager SDL leaves the window at the size of the display.
    SetRect(windowedRect_);
}

bool SdlWindow::IsFullScreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

RectI SdlWindow::GetRect() const {
    RectI rect;
    if (window_ == nullptr) {
        return rect;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return RectI{x, y, x + w, y + h};
}

void SdlWindow::SetRect(const RectI& rect) {
    if (window_ == nullptr) {
        return;
    }
    SDL_SetWindowPosition(window_, rect.left, rect.top);
    SDL_SetWindowSize(window_, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace platform
