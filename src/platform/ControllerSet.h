#pragma once
// The open game controllers, kept in step with what is plugged in. The OS side (SDL, or the
// scripted pads of headless runs) sits behind ControllerDriver; this class decides which
// controllers are open and in which order, so hot-plugging and a pad that refuses to open behave
// the same on every backend.
#include <cstdint>

#include "Input.h"

namespace platform {

class ControllerDriver {
  public:
    virtual ~ControllerDriver() = default;
    // Devices attached now, and a stable id for each (an id names one plugged-in device until it
    // is pulled out).
    virtual int AttachedCount() = 0;
    virtual int32_t AttachedId(int index) = 0;
    // Opens attached device `index` (whose id is `id`); false when it cannot be opened.
    virtual bool Open(int index, int32_t id) = 0;
    virtual void Close(int32_t id) = 0;
    virtual bool Read(int32_t id, ControllerState& out) = 0;
};

class ControllerSet {
  public:
    // The game reads five devices at most (the keyboard shares the first with controller 0);
    // controllers past the fifth stay closed until one of the first five goes away.
    static constexpr int kMaxOpen = 5;
    // Devices that refused to open are remembered (not retried every frame) until unplugged.
    static constexpr int kMaxRefused = 16;

    // Closes what was pulled out, opens what was plugged in, in the driver's attach order.
    void Refresh(ControllerDriver& driver);
    void CloseAll(ControllerDriver& driver);
    int Count() const { return count_; }
    int32_t IdAt(int i) const { return ids_[i]; }

  private:
    bool IsOpen(int32_t id) const;
    bool IsRefused(int32_t id) const;

    int32_t ids_[kMaxOpen] = {};
    int count_ = 0;
    int32_t refused_[kMaxRefused] = {};
    int refusedCount_ = 0;
};

// An SDL axis reading (-32768..32767) on the game's -1000..1000 scale.
int32_t ScaleRawAxis(int32_t raw);

} // namespace platform
