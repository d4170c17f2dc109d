#pragma once
// Input for headless runs: the harness sets the keyboard state directly.
#include <cstdint>
#include <cstring>

#include "Input.h"

namespace platform {

class HeadlessInput : public InputBackend {
  public:
    bool ReadKeyboard(uint8_t keys[256]) override {
        std::memcpy(keys, keys_, sizeof keys_);
        return true;
    }
    void SetKey(int code, bool held) {
        if (code >= 0 && code < 256) {
            keys_[code] = held ? 0x80 : 0;
        }
    }
    void ReleaseAll() { std::memset(keys_, 0, sizeof keys_); }

  private:
    uint8_t keys_[256] = {};
};

} // namespace platform
