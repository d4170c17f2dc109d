#pragma once
// Keyboard and game controllers over SDL, in the keyboard codes and button numbers of Input.h.
// Pads SDL knows get the game-controller layout; any other joystick is read through the joystick
// API (its first two axes, its first hat as a D-pad, its buttons as numbered by the driver).
#include "ControllerSet.h"
#include "Input.h"

struct _SDL_GameController;
struct _SDL_Joystick;

namespace platform {

class SdlInput : public InputBackend, private ControllerDriver {
  public:
    explicit SdlInput(bool eventsUp);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool ReadKeyboard(uint8_t keys[256]) override;
    void RefreshControllers() override;
    int ControllerCount() override { return controllers_.Count(); }
    bool ReadController(int index, ControllerState& out) override;

  private:
    struct Pad {
        int32_t id;
        _SDL_GameController* pad;
        _SDL_Joystick* stick;
    };
    int AttachedCount() override;
    int32_t AttachedId(int index) override;
    bool Open(int index, int32_t id) override;
    void Close(int32_t id) override;
    bool Read(int32_t id, ControllerState& out) override;
    Pad* Find(int32_t id);

    bool eventsUp_;
    bool controllersUp_ = false;
    ControllerSet controllers_;
    Pad pads_[ControllerSet::kMaxOpen] = {};
};

} // namespace platform
