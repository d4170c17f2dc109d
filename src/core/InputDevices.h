#pragma once
// The input object: the keyboard and up to five game controllers turned into five input entries
// on demand, and the key map of the twenty assignable keys and buttons. Only entry 0 is read by
// the game; the keyboard and the first controller share it.
#include <cstdint>

namespace platform {
class InputBackend;
}

struct InputEntry {
    uint8_t up, down, left, right; // 1 while held
    uint8_t buttons[128];          // 0-9 keyboard keys, 10-19 controller buttons (see below)
    float axisX, axisY;            // every device adds its part: -2 .. +2 in entry 0
};

constexpr int kInputEntryCount = 5;
constexpr int kKeyMapSlots = 20;
// `buttons` index of keyboard key-map slot n: the PAUSE key (slot 9) sits at index 6.
constexpr int kKeyboardButtonIndex[10] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 6};
// The keyboard key-map slot whose key sets `buttons[index]` (index 0-9), -1 for any other index.
constexpr int KeyboardSlotOfButton(int index) {
    for (int slot = 0; slot < 10; ++slot) {
        if (kKeyboardButtonIndex[slot] == index) {
            return slot;
        }
    }
    return -1;
}
// `buttons` indexes of the two pause keys.
constexpr int kButtonKeyboardPause = 6;
constexpr int kButtonControllerPause = 19;
// Stick travel: nothing up to 200 either way, full from 800 on, a straight ramp between.
constexpr int32_t kAxisDeadZone = 200;
constexpr int32_t kAxisFull = 800;

class InputDevices {
  public:
    // Clears the entries and puts the default key map in place (the save file may replace it).
    InputDevices();
    ~InputDevices();

    // Refills all five entries from `input` (null: entries stay cleared). Reads the devices but
    // changes nothing of them beyond taking in controllers plugged in since the last poll, so a
    // second poll in the same frame gives the same entries.
    void Poll(platform::InputBackend* input);
    // Assigns a keyboard code (slots 0-9) or a controller button (10-19). Another slot of the same
    // group that already holds the code gets the slot's old code; slots outside 0-19 are ignored.
    void SetKeyMapSlot(int32_t slot, int32_t code);
    void ResetKeyMap();
    void Release();

    InputEntry entries[kInputEntryCount];
    uint32_t keyMap[kKeyMapSlots];
    uint8_t released = 0; // 1 after Release: polls leave the entries cleared

  private:
    void PollKeyboard(platform::InputBackend* input);
    void PollControllers(platform::InputBackend* input);
};

// What an axis reading (-1000..1000) adds to an entry's axis.
float AxisContribution(int32_t v);

// The one input object of the program, `inputDevices` (these do nothing without it).
void PollInput();
void ClearInputEntries(InputDevices* devices);
void ReleaseInputDevices(InputDevices* devices);
void SetKeyMapSlot(int32_t slot, int32_t code);
// The default key map: keys X C V Z A S D F G Q, buttons 0-9.
void ResetKeyMap();
