#pragma once
// The key map as the save file keeps it: save-file word w (6..25) is key-map slot w - 6.
#include <cstdint>

constexpr int kKeyMapFirstWord = 6;
constexpr int kKeyMapLastWord = 25;

// The key-map slot of a save-file word 6..25; 0 for any other word or without input devices.
uint32_t GetKeyMapWord(int word);
// Stores the value, unchecked, into the slot of a save-file word 6..25; other words change nothing.
void SetKeyMapWord(int word, uint32_t value);
// Whether a key-map code can be looked up for its slot: keyboard slots 0-9 index the 256-byte
// keyboard state, controller slots 10-19 the 128 buttons. A damaged save file can store anything,
// so every reader of a slot asks this before it indexes with the code.
bool KeyMapCodeInRange(int slot, uint32_t code);
