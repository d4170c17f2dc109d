#include "SdlInput.h"

#include <SDL_keyboard.h>

#include <cstring>

#include "KeyCodeTable.h"

namespace platform {

bool SdlInput::ReadKeyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (!eventsUp_) {
        return false;
    }
    // SDL keeps this up to date as the window's events are pumped.
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        int code = state[scancode] != 0 ? KeyCodeFromScancode(scancode) : 0;
        if (code != 0) {
            keys[code] = 0x80;
        }
    }
    return true;
}

} // namespace platform
