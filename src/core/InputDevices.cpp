#include "InputDevices.h"

#include <cstring>

#include "globals.h"
#include "platform/Input.h"
#include "platform/Platform.h"

namespace {

// `buttons` index of keyboard key-map slot n: the PAUSE key (slot 9) sits at index 6.
constexpr int kKeyboardButtonIndex[10] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 6};
constexpr uint32_t kDefaultKeys[10] = {platform::kc::X, platform::kc::C, platform::kc::V, platform::kc::Z,
                                       platform::kc::A, platform::kc::S, platform::kc::D, platform::kc::F,
                                       platform::kc::G, platform::kc::Q};

void PollKeyboard(InputDevices* devices) {
    platform::InputBackend* input = platform::Current().input;
    uint8_t keys[256] = {};
    if (input == nullptr || !input->ReadKeyboard(keys)) {
        return;
    }
    InputEntry& e = devices->entries[0];
    for (int slot = 0; slot < 10; ++slot) {
        const uint32_t code = devices->keyMap[slot];
        if (code < 256 && (keys[code] & 0x80) != 0) {
            e.buttons[kKeyboardButtonIndex[slot]] = 1;
        }
    }
    e.up = (keys[platform::kc::Up] & 0x80) ? 1 : 0;
    e.down = (keys[platform::kc::Down] & 0x80) ? 1 : 0;
    e.left = (keys[platform::kc::Left] & 0x80) ? 1 : 0;
    e.right = (keys[platform::kc::Right] & 0x80) ? 1 : 0;
}

} // namespace

InputDevices::InputDevices() {
    std::memset(entries, 0, sizeof entries);
    std::memset(keyMap, 0, sizeof keyMap);
}

InputDevices::~InputDevices() {}

void ClearInputEntries(InputDevices* devices) {
    if (devices != nullptr) {
        std::memset(devices->entries, 0, sizeof devices->entries);
    }
}

void PollInput() {
    if (inputDevices == nullptr) {
        return;
    }
    ClearInputEntries(inputDevices);
    PollKeyboard(inputDevices);
}

void ResetKeyMap() {
    if (inputDevices == nullptr) {
        return;
    }
    for (int i = 0; i < 10; ++i) {
        inputDevices->keyMap[i] = kDefaultKeys[i];
        inputDevices->keyMap[10 + i] = static_cast<uint32_t>(i);
    }
}
