#pragma once
// The input object: the keyboard (and, later, the controllers) turned into input entries on demand.
// Only entry 0 is read by the game.
#include <cstdint>

struct InputEntry {
    uint8_t up, down, left, right;
    uint8_t buttons[128];
    float axisX, axisY;
};

constexpr int kInputEntryCount = 5;
constexpr int kKeyMapSlots = 20;
// `buttons` indexes of the two pause keys.
constexpr int kButtonKeyboardPause = 6;
constexpr int kButtonControllerPause = 19;

class InputDevices {
  public:
    InputDevices();
    ~InputDevices();

    InputEntry entries[kInputEntryCount];
    uint32_t keyMap[kKeyMapSlots];
};

// Refills all five entries from the devices (each call starts from cleared entries).
void PollInput();
void ClearInputEntries(InputDevices* devices);
// The default key map: keys X C V Z A S D F G Q, buttons 0-9.
void ResetKeyMap();
