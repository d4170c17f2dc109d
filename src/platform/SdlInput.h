#pragma once
// Keyboard state over SDL, in the keyboard codes of Input.h.
#include "Input.h"

namespace platform {

class SdlInput : public InputBackend {
  public:
    explicit SdlInput(bool eventsUp) : eventsUp_(eventsUp) {}
    bool ReadKeyboard(uint8_t keys[256]) override;

  private:
    bool eventsUp_;
};

} // namespace platform
