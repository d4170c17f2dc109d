/*
 * Turns SDL events into the game's WindowEvent. A quit and a window close both become Close. Key
 * presses become Escape, Enter or Other. Display changes and render resets get their own types.
 * Any other event returns false.
 */
#include "SdlEventTranslation.h"

namespace platform {

namespace {

WindowKey KeyFromSdl(const SDL_KeyboardEvent& key) {
    SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_ESCAPE) {
        return WindowKey::Escape;
    }
    // Alt+Enter is a system key, and a held Enter must not flip the screen mode over and over.
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (enter && key.repeat == 0 && (key.keysym.mod & KMOD_ALT) == 0) {
        return WindowKey::Enter;
    }
    return WindowKey::Other;
}

// RESTORED and MAXIMIZED both become Restored, and MOVED is reported as SystemCommand. Any other
// window event returns false.
bool TranslateWindowEvent(const SDL_WindowEvent& window, WindowEvent& out) {
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        out.type = WindowEventType::Close;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.type = WindowEventType::Activate;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.type = WindowEventType::Deactivate;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        out.type = WindowEventType::Minimized;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        out.type = WindowEventType::Restored;
        return true;
    case SDL_WINDOWEVENT_MOVED:
        out.type = WindowEventType::SystemCommand;
        return true;
    default:
        return false;
    }
}

} // namespace

bool TranslateSdlEvent(const SDL_Event& sdlEvent, WindowEvent& out) {
    // `out` is cleared first, so fields such as `key` keep their defaults for events that do not
    // set them.
    out = WindowEvent{};
    switch (sdlEvent.type) {
    case SDL_QUIT:
        out.type = WindowEventType::Close;
        return true;
    case SDL_KEYDOWN:
        out.type = WindowEventType::KeyDown;
        out.key = KeyFromSdl(sdlEvent.key);
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(sdlEvent.window, out);
    case SDL_DISPLAYEVENT:
        out.type = WindowEventType::DisplayChanged;
        return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        out.type = WindowEventType::RenderReset;
        return true;
    default:
        return false;
    }
}

} // namespace platform
