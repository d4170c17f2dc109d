/*
 * Turns the keyboard and the controllers into input entries. Poll clears every entry, then the
 * keyboard fills entry 0 through key-map slots 0-9 and controller i fills entry i through slots
 * 10-19. Directions are ORed and axes summed, so entry 0 carries both the keyboard and the first
 * controller. After Release a poll only clears the entries. The free functions forward to the
 * global `inputDevices`.
 */
#include "InputDevices.h"

#include <cstring>

#include "KeyMapWords.h"
#include "globals.h"
#include "platform/Input.h"
#include "platform/Platform.h"

namespace {

constexpr uint32_t kDefaultKeys[10] = {platform::kc::X, platform::kc::C, platform::kc::V, platform::kc::Z,
                                       platform::kc::A, platform::kc::S, platform::kc::D, platform::kc::F,
                                       platform::kc::G, platform::kc::Q};

// Bit 7 of a state byte marks a held key or button, in the keyboard array and in a controller's
// button array alike.
bool Held(uint8_t b) {
    return (b & 0x80) != 0;
}

} // namespace

float AxisContribution(int32_t v) {
    if (v <= -kAxisFull) {
        return -1.0f;
    }
    if (v >= kAxisFull) {
        return 1.0f;
    }
    if (v >= -kAxisDeadZone && v <= kAxisDeadZone) {
        return 0.0f;
    }
    // The ramp starts at the dead zone's edge: 500 gives (500 - 200) / 600 = 0.5, and -350 gives
    // -0.25.
    const float span = static_cast<float>(kAxisFull - kAxisDeadZone);
    return v < 0 ? static_cast<float>(v + kAxisDeadZone) / span
                 : static_cast<float>(v - kAxisDeadZone) / span;
}

InputDevices::InputDevices() {
    std::memset(entries, 0, sizeof entries);
    ResetKeyMap();
}

InputDevices::~InputDevices() {
    Release();
}

void InputDevices::Release() {
    // The platform layer owns the devices and closes them when it goes; from here on this object
    // reads none of them.
    released = 1;
}

void InputDevices::ResetKeyMap() {
    for (int i = 0; i < 10; ++i) {
        keyMap[i] = kDefaultKeys[i];
        keyMap[10 + i] = static_cast<uint32_t>(i);
    }
}

void InputDevices::SetKeyMapSlot(int32_t slot, int32_t code) {
    if (slot < 0 || slot >= kKeyMapSlots) {
        return;
    }
    // A swap keeps the group's codes apart: with slot 0 = X and slot 1 = C, assigning C to slot 0
    // moves X to slot 1. Only the first other slot that holds the code is changed.
    const int first = slot < 10 ? 0 : 10;
    const uint32_t value = static_cast<uint32_t>(code);
    const uint32_t previous = keyMap[slot];
    for (int other = first; other < first + 10; ++other) {
        if (other != slot && keyMap[other] == value) {
            keyMap[other] = previous;
            break;
        }
    }
    keyMap[slot] = value;
}

void InputDevices::PollKeyboard(platform::InputBackend* input) {
    uint8_t keys[256] = {};
    // A failed read leaves entry 0 as Poll cleared it; the controllers still add to it afterwards.
    if (!input->ReadKeyboard(keys)) {
        return;
    }
    InputEntry& e = entries[0];
    e.up = Held(keys[platform::kc::Up]) ? 1 : 0;
    e.down = Held(keys[platform::kc::Down]) ? 1 : 0;
    e.left = Held(keys[platform::kc::Left]) ? 1 : 0;
    e.right = Held(keys[platform::kc::Right]) ? 1 : 0;
    for (int slot = 0; slot < 10; ++slot) {
        // A code from a damaged save file reads as a key never held.
        const uint32_t code = keyMap[slot];
        if (KeyMapCodeInRange(slot, code) && Held(keys[code])) {
            e.buttons[kKeyboardButtonIndex[slot]] = 1;
        }
    }
    // Up beats down and left beats right when both are held.
    e.axisY += e.up ? -1.0f : (e.down ? 1.0f : 0.0f);
    e.axisX += e.left ? -1.0f : (e.right ? 1.0f : 0.0f);
}

void InputDevices::PollControllers(platform::InputBackend* input) {
    input->RefreshControllers();
    int count = input->ControllerCount();
    if (count > kInputEntryCount) {
        count = kInputEntryCount;
    }
    for (int i = 0; i < count; ++i) {
        platform::ControllerState pad;
        if (!input->ReadController(i, pad)) {
            continue; // lost or not readable now: adds nothing to this poll
        }
        InputEntry& e = entries[i];
        const int32_t x = pad.axisX;
        const int32_t y = pad.axisY;
        // ORed, so a direction held on the keyboard stays set whatever controller 0 reads.
        e.up |= y < -kAxisDeadZone ? 1 : 0;
        e.down |= y > kAxisDeadZone ? 1 : 0;
        e.left |= x < -kAxisDeadZone ? 1 : 0;
        e.right |= x > kAxisDeadZone ? 1 : 0;
        for (int k = 0; k < 10; ++k) {
            const uint32_t button = keyMap[10 + k];
            if (KeyMapCodeInRange(10 + k, button) && Held(pad.buttons[button])) {
                e.buttons[10 + k] = 1;
            }
        }
        e.axisY += AxisContribution(y);
        e.axisX += AxisContribution(x);
    }
}

void InputDevices::Poll(platform::InputBackend* input) {
    // The entries are cleared before the release check, so a released object and a null backend
    // both leave every entry at zero, and buttons set by an earlier poll never linger.
    std::memset(entries, 0, sizeof entries);
    if (released != 0 || input == nullptr) {
        return;
    }
    PollKeyboard(input);
    PollControllers(input);
}

void ClearInputEntries(InputDevices* devices) {
    if (devices != nullptr) {
        std::memset(devices->entries, 0, sizeof devices->entries);
    }
}

void ReleaseInputDevices(InputDevices* devices) {
    if (devices != nullptr) {
        devices->Release();
    }
}

void PollInput() {
    if (inputDevices != nullptr) {
        inputDevices->Poll(platform::Current().input);
    }
}

void SetKeyMapSlot(int32_t slot, int32_t code) {
    if (inputDevices != nullptr) {
        inputDevices->SetKeyMapSlot(slot, code);
    }
}

void ResetKeyMap() {
    if (inputDevices != nullptr) {
        inputDevices->ResetKeyMap();
    }
}
