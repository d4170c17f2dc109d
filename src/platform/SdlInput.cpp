/*
 * Reads the keyboard and the pads through SDL into the key codes and button numbers of Input.h.
 * ReadKeyboard turns SDL's scancode state into a 256-entry table through KeyCodeFromScancode. For
 * pads, ControllerSet keeps the index order and calls back into this object as its driver to
 * count, open, close and read devices by instance id. Each open device sits in one of the fixed
 * pads_ slots as a game controller or a plain joystick; a slot with both pointers null is free.
 * The controller subsystem is started only when events are up, and the destructor closes every pad
 * through the set before quitting it.
 */
#include "SdlInput.h"

#include <SDL.h>

#include <cstring>

#include "KeyCodeTable.h"

namespace platform {

namespace {

// Game-controller buttons in the order of the button numbers of Input.h (0-5, 8-12); the
// triggers (6, 7) are axes and come separately.
struct ButtonMap {
    int number;
    SDL_GameControllerButton button;
};
constexpr ButtonMap kButtonMap[] = {
    {0, SDL_CONTROLLER_BUTTON_X},
    {1, SDL_CONTROLLER_BUTTON_A},
    {2, SDL_CONTROLLER_BUTTON_B},
    {3, SDL_CONTROLLER_BUTTON_Y},
    {4, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {5, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {8, SDL_CONTROLLER_BUTTON_BACK},
    {9, SDL_CONTROLLER_BUTTON_START},
    {10, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {11, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {12, SDL_CONTROLLER_BUTTON_GUIDE},
};
// A trigger counts as a held button past half its travel.
constexpr Sint16 kTriggerPressed = 16384;

} // namespace

SdlInput::SdlInput(bool eventsUp) : eventsUp_(eventsUp) {
    // Without controllers the keyboard still works: a failing subsystem only means no pads.
    if (eventsUp_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controllersUp_ = true;
        RefreshControllers();
    }
}

SdlInput::~SdlInput() {
    if (controllersUp_) {
        // The pads are closed while the controller subsystem is still running; only then is it
        // shut down.
        controllers_.CloseAll(*this);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlInput::ReadKeyboard(uint8_t keys[256]) {
    // The table is cleared first, so a false return still leaves every key up.
    std::memset(keys, 0, 256);
    if (!eventsUp_) {
        return false;
    }
    // SDL keeps this up to date as the window's events are pumped.
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        // Scancodes that have no key code map to 0 and are skipped. When several scancodes share a
        // code, any one of them held marks it.
        int code = state[scancode] != 0 ? KeyCodeFromScancode(scancode) : 0;
        if (code != 0) {
            keys[code] = 0x80;
        }
    }
    return true;
}

// The device list and the pads' states change only when the window's events are pumped, which
// happens between frames; so two polls within a frame read the same.
void SdlInput::RefreshControllers() {
    if (controllersUp_) {
        controllers_.Refresh(*this);
    }
}

bool SdlInput::ReadController(int index, ControllerState& out) {
    if (index < 0 || index >= controllers_.Count()) {
        return false;
    }
    return Read(controllers_.IdAt(index), out);
}

int SdlInput::AttachedCount() {
    const int n = SDL_NumJoysticks();
    // A negative count is an SDL error and reads as no devices attached.
    return n < 0 ? 0 : n;
}

int32_t SdlInput::AttachedId(int index) {
    return SDL_JoystickGetDeviceInstanceID(index);
}

SdlInput::Pad* SdlInput::Find(int32_t id) {
    for (Pad& p : pads_) {
        // A free slot keeps the id it last had, so only slots holding a device may match.
        if ((p.pad != nullptr || p.stick != nullptr) && p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

bool SdlInput::Open(int index, int32_t id) {
    Pad* slot = nullptr;
    for (Pad& p : pads_) {
        if (p.pad == nullptr && p.stick == nullptr) {
            slot = &p;
            break;
        }
    }
    // Refused before the slot is touched: either all kMaxOpen slots are in use or the id is
    // negative, which is SDL's error value.
    if (slot == nullptr || id < 0) {
        return false;
    }
    // If both opens below fail, the slot stays free because both pointers are still null. Find
    // then ignores the id written here.
    slot->id = id;
    if (SDL_IsGameController(index)) {
        slot->pad = SDL_GameControllerOpen(index);
        if (slot->pad != nullptr) {
            return true;
        }
    }
    // Unknown pad, or its mapping failed to open: plain joystick.
    slot->stick = SDL_JoystickOpen(index);
    return slot->stick != nullptr;
}

void SdlInput::Close(int32_t id) {
    Pad* p = Find(id);
    if (p == nullptr) {
        return;
    }
    if (p->pad != nullptr) {
        SDL_GameControllerClose(p->pad);
    }
    if (p->stick != nullptr) {
        SDL_JoystickClose(p->stick);
    }
    *p = Pad{};
}

bool SdlInput::Read(int32_t id, ControllerState& out) {
    // Zeroed first, so every failed read hands back a centred stick and no buttons.
    std::memset(&out, 0, sizeof out);
    Pad* p = Find(id);
    if (p == nullptr) {
        return false;
    }
    int dpadX = 0;
    int dpadY = 0;
    if (p->pad != nullptr) {
        if (!SDL_GameControllerGetAttached(p->pad)) {
            return false;
        }
        out.axisX = ScaleRawAxis(SDL_GameControllerGetAxis(p->pad, SDL_CONTROLLER_AXIS_LEFTX));
        out.axisY = ScaleRawAxis(SDL_GameControllerGetAxis(p->pad, SDL_CONTROLLER_AXIS_LEFTY));
        for (const ButtonMap& b : kButtonMap) {
            out.buttons[b.number] = SDL_GameControllerGetButton(p->pad, b.button) ? 0x80 : 0;
        }
        // Trigger axes run from 0 to 32767, so a trigger counts as held from halfway, at 16384.
        out.buttons[6] =
            SDL_GameControllerGetAxis(p->pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kTriggerPressed ? 0x80 : 0;
        out.buttons[7] =
            SDL_GameControllerGetAxis(p->pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerPressed ? 0x80 : 0;
        // Subtracting the two buttons gives 1 for right alone, -1 for left alone and 0 when both
        // or neither are held.
        dpadX = SDL_GameControllerGetButton(p->pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
                SDL_GameControllerGetButton(p->pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        dpadY = SDL_GameControllerGetButton(p->pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) -
                SDL_GameControllerGetButton(p->pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    } else {
        if (!SDL_JoystickGetAttached(p->stick)) {
            return false;
        }
        // With fewer than two axes the stick stays centred.
        if (SDL_JoystickNumAxes(p->stick) >= 2) {
            out.axisX = ScaleRawAxis(SDL_JoystickGetAxis(p->stick, 0));
            out.axisY = ScaleRawAxis(SDL_JoystickGetAxis(p->stick, 1));
        }
        int buttons = SDL_JoystickNumButtons(p->stick);
        // Extra driver buttons beyond the array are ignored.
        if (buttons > kControllerButtons) {
            buttons = kControllerButtons;
        }
        for (int b = 0; b < buttons; ++b) {
            out.buttons[b] = SDL_JoystickGetButton(p->stick, b) ? 0x80 : 0;
        }
        if (SDL_JoystickNumHats(p->stick) > 0) {
            const Uint8 hat = SDL_JoystickGetHat(p->stick, 0);
            // A diagonal sets two bits: SDL_HAT_RIGHTUP gives dpadX 1 and dpadY -1.
            dpadX = ((hat & SDL_HAT_RIGHT) ? 1 : 0) - ((hat & SDL_HAT_LEFT) ? 1 : 0);
            dpadY = ((hat & SDL_HAT_DOWN) ? 1 : 0) - ((hat & SDL_HAT_UP) ? 1 : 0);
        }
    }
    // The D-pad steers like the stick pushed all the way.
    if (dpadX != 0) {
        // The D-pad overrides the stick only on the axis it pushes. For example, dpadX -1 gives
        // axisX -kAxisMax and leaves axisY as the stick read it.
        out.axisX = dpadX * kAxisMax;
    }
    if (dpadY != 0) {
        out.axisY = dpadY * kAxisMax;
    }
    return true;
}

} // namespace platform
