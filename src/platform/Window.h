#pragma once
// The one game window and its events, shaped like the messages the game's window procedure handles.
#include "Geometry.h"

namespace platform {

enum class WindowEventType {
    None,
    Close,          // the user asked to close the window (system close)
    KeyDown,        // `key` says which
    Activate,       // the window gained the input focus
    Deactivate,     // the window lost the input focus
    Minimized,      // size event, minimised (the device is lost while minimised)
    Restored,       // size event, restored or maximised: `width` x `height` is the new client size
    DisplayChanged, // the display mode changed
    RenderReset,    // the renderer lost its targets/textures and must be reset
    SystemCommand,  // a system command on the window frame (the user moved the window)
};

enum class WindowKey { Other, Enter, Escape };

struct WindowEvent {
    WindowEventType type = WindowEventType::None;
    WindowKey key = WindowKey::Other;
    int width = 0;
    int height = 0;
};

class Window {
  public:
    virtual ~Window() = default;
    // Creates the window with the given caption and a client area of width x height.
    virtual bool Create(const char* caption, int clientWidth, int clientHeight) = 0;
    virtual void Destroy() = 0;
    virtual bool Exists() const = 0;
    // Takes one waiting event; false when none is waiting.
    virtual bool PollEvent(WindowEvent& event) = 0;
    // Full screen on the desktop (true) or back to a framed window (false).
    virtual void SetFullScreen(bool fullScreen, int width, int height) = 0;
    virtual RectI GetRect() const = 0;
    virtual void SetRect(const RectI& rect) = 0;
    virtual const char* Caption() const = 0;
};

} // namespace platform
