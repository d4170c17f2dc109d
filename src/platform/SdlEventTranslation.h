#pragma once
// SDL events in the terms of the game's window procedure (Window.h).
#include <SDL_events.h>

#include "Window.h"

namespace platform {

// The window event an SDL event stands for; false when it stands for none. A Restored event
// leaves the client size to the caller (SDL does not carry it with that event).
bool TranslateSdlEvent(const SDL_Event& sdlEvent, WindowEvent& out);

} // namespace platform
