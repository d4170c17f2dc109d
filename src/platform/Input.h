#pragma once
// Raw input: the keyboard as 256 bytes indexed by the keyboard codes the key map stores
// (0x80 = held), and game controllers.
#include <cstdint>

namespace platform {

// Keyboard codes as stored in the key map and the save file.
namespace kc {
constexpr int Escape = 0x01, Q = 0x10, W = 0x11, Enter = 0x1C, A = 0x1E, S = 0x1F, D = 0x20, F = 0x21,
              G = 0x22, Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, Space = 0x39, Up = 0xC8, Left = 0xCB,
              Right = 0xCD, Down = 0xD0;
} // namespace kc

class InputBackend {
  public:
    virtual ~InputBackend() = default;
    // Fills the 256-byte keyboard state (0x80 for a held key). False when there is no keyboard.
    virtual bool ReadKeyboard(uint8_t keys[256]) = 0;
};

} // namespace platform
