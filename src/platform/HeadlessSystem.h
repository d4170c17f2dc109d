#pragma once
// System services for headless runs: messages are recorded (and written to stderr), the clock is
// a counter the harness advances, the single-instance lock is held in memory.
#include <string>
#include <vector>

#include "System.h"

namespace platform {

class HeadlessSystem : public System {
  public:
    struct Message {
        std::string caption;
        std::string text;
    };

    void ShowMessage(const std::string& caption, const std::string& text) override;
    bool AcquireInstanceLock(const std::string& name) override;
    void ReleaseInstanceLock() override { lockHeld_ = false; }
    double NowMs() override { return nowMs_; }
    void SleepMs(int ms) override;
    void SetScreenSaverEnabled(bool enabled) override { screenSaverEnabled_ = enabled; }

    const std::vector<Message>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    void AdvanceMs(double ms) { nowMs_ += ms; }
    // Makes the next AcquireInstanceLock fail as if another copy were running.
    void SetOtherInstanceRunning(bool running) { otherInstance_ = running; }
    // Makes the next AcquireInstanceLock fail for the given reason (the lock file cannot be made).
    void SetInstanceLockProblem(const std::string& problem) { lockProblem_ = problem; }
    std::string InstanceLockProblem() const override { return lockProblem_; }
    bool LockHeld() const { return lockHeld_; }
    bool ScreenSaverEnabled() const { return screenSaverEnabled_; }
    int SleptMs() const { return sleptMs_; }
    void SetQuiet(bool quiet) { quiet_ = quiet; }

  private:
    std::vector<Message> messages_;
    double nowMs_ = 0.0;
    int sleptMs_ = 0;
    bool lockHeld_ = false;
    bool otherInstance_ = false;
    std::string lockProblem_;
    bool screenSaverEnabled_ = true;
    bool quiet_ = false;
};

} // namespace platform
