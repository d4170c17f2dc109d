#pragma once
// Operating-system services: message boxes, the single-instance lock, clocks, screen saver.
#include <cstdint>
#include <string>

namespace platform {

class System {
  public:
    virtual ~System() = default;
    // A message box with an OK button and no owner (UTF-8). Always also written to stderr.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
    // Takes the named single-instance lock; false when another process holds it.
    virtual bool AcquireInstanceLock(const std::string& name) = 0;
    // Why the last AcquireInstanceLock failed when it was not another running copy ("" when it was).
    virtual std::string InstanceLockProblem() const { return ""; }
    virtual void ReleaseInstanceLock() = 0;
    // Milliseconds from a monotonic clock (fractional).
    virtual double NowMs() = 0;
    virtual void SleepMs(int ms) = 0;
    virtual void SetScreenSaverEnabled(bool enabled) = 0;
};

} // namespace platform
