#pragma once
// Raw input: the keyboard as 256 bytes indexed by the keyboard codes the key map stores
// (0x80 = held), and game controllers as two axes and 128 buttons.
#include <cstdint>

namespace platform {

// Keyboard codes as stored in the key map and the save file.
namespace kc {
constexpr int Escape = 0x01, Q = 0x10, W = 0x11, Enter = 0x1C, A = 0x1E, S = 0x1F, D = 0x20, F = 0x21,
              G = 0x22, Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, Space = 0x39, Up = 0xC8, Left = 0xCB,
              Right = 0xCD, Down = 0xD0;
} // namespace kc

constexpr int kControllerButtons = 128;
constexpr int32_t kAxisMin = -1000;
constexpr int32_t kAxisMax = 1000;

// One controller as the game reads it. Axes run -1000 (left, up) .. +1000 (right, down); a
// button byte has its high bit (0x80) set while held. The button numbers are the ones the key
// map's controller slots store:
//   0 west face button, 1 south, 2 east, 3 north, 4 left shoulder, 5 right shoulder,
//   6 left trigger, 7 right trigger, 8 back, 9 start, 10 left stick press, 11 right stick press,
//   12 guide; a pad without a known layout numbers its buttons as its driver does.
// So the default key map puts LOCK-ON MODE on the west button, MAIN WEAPON on the south button,
// SUB WEAPON on the east button, LOCK-ON CANCEL on the north button and PAUSE on start.
struct ControllerState {
    int32_t axisX;
    int32_t axisY;
    uint8_t buttons[kControllerButtons];
};

class InputBackend {
  public:
    virtual ~InputBackend() = default;
    // Fills the 256-byte keyboard state (0x80 for a held key). False when there is no keyboard.
    virtual bool ReadKeyboard(uint8_t keys[256]) = 0;
    // Takes in controllers plugged in and drops those pulled out since the last call. Between two
    // calls the list and each controller's state stay as they are, so every read in between
    // sees the same picture.
    virtual void RefreshControllers() {}
    // Open controllers, in the order they were found.
    virtual int ControllerCount() { return 0; }
    // The state of open controller i; false when it cannot be read now (it adds nothing then).
    virtual bool ReadController(int index, ControllerState& out) {
        (void)index;
        (void)out;
        return false;
    }
};

} // namespace platform
