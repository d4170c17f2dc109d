/*
 * Fakes system services in memory: messages are kept, the lock is a flag, and sleeping advances
 * the clock.
 */
#include "HeadlessSystem.h"

#include <cstdio>

namespace platform {

void HeadlessSystem::ShowMessage(const std::string& caption, const std::string& text) {
    messages_.push_back({caption, text});
    if (!quiet_) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}

bool HeadlessSystem::AcquireInstanceLock(const std::string& name) {
    (void)name;
    // A second acquire without a release in between fails too.
    if (otherInstance_ || lockHeld_ || !lockProblem_.empty()) {
        return false;
    }
    lockHeld_ = true;
    return true;
}

void HeadlessSystem::SleepMs(int ms) {
    sleptMs_ += ms;
    nowMs_ += ms;
}

} // namespace platform
