/*
 * Maps save-file words onto the key-map slots of the global inputDevices, for reading and writing,
 * and checks stored codes against the keyboard or controller range before they are used as
 * indexes.
 */
#include "KeyMapWords.h"

#include "InputDevices.h"
#include "globals.h"

namespace {

constexpr uint32_t kKeyboardCodes = 256;
constexpr uint32_t kControllerButtons = 128;

bool IsKeyMapWord(int word) {
    return word >= kKeyMapFirstWord && word <= kKeyMapLastWord;
}

} // namespace

uint32_t GetKeyMapWord(int word) {
    if (inputDevices == nullptr || !IsKeyMapWord(word)) {
        return 0;
    }
    return inputDevices->keyMap[word - kKeyMapFirstWord];
}

void SetKeyMapWord(int word, uint32_t value) {
    if (inputDevices == nullptr || !IsKeyMapWord(word)) {
        return;
    }
    inputDevices->keyMap[word - kKeyMapFirstWord] = value;
}

bool KeyMapCodeInRange(int slot, uint32_t code) {
    if (slot >= 0 && slot < 10) {
        return code < kKeyboardCodes;
    }
    // Slots 10 up to kKeyMapSlots are controller buttons, so slot 12 with code 130 fails the
    // check.
    if (slot >= 10 && slot < kKeyMapSlots) {
        return code < kControllerButtons;
    }
    return false;
}
