#pragma once
// Operating-system services on Linux.
#include <string>

#include "System.h"

namespace platform {

class PosixSystem : public System {
  public:
    // `headless`: never show a message box (stderr only).
    explicit PosixSystem(bool headless) : headless_(headless) {}
    ~PosixSystem() override;
    PosixSystem(const PosixSystem&) = delete;
    PosixSystem& operator=(const PosixSystem&) = delete;

    void ShowMessage(const std::string& caption, const std::string& text) override;
    // An advisory lock on "<name>.lock" in the user's runtime directory ($XDG_RUNTIME_DIR, else
    // a private folder under /tmp); it goes with the process, however that ends.
    bool AcquireInstanceLock(const std::string& name) override;
    void ReleaseInstanceLock() override;
    std::string InstanceLockProblem() const override { return lockProblem_; }
    double NowMs() override;
    void SleepMs(int ms) override;
    void SetScreenSaverEnabled(bool enabled) override;

  private:
    bool headless_;
    int lockFd_ = -1;
    std::string lockProblem_;
};

} // namespace platform
