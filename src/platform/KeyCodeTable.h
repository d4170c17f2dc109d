#pragma once
// SDL scancodes onto the keyboard codes the key map and the save file store (the PC set-1 scan
// codes, extended keys as 0x80 | code). One table, so a key cannot end up with two codes.

namespace platform {

// The keyboard code for an SDL scancode, or 0 when the key has none.
int KeyCodeFromScancode(int sdlScancode);

} // namespace platform
