#pragma once
// The sound bank on the recording audio backend, with a short tone loaded for each effect a test
// listens for: the test reads which effects played, in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "audio/AudioFixtures.h"
#include "core/SoundBank.h"
#include "platform/HeadlessAudio.h"
#include "platform/Platform.h"

namespace audiotest {

class RecordedSounds {
  public:
    // Puts the recording backend in, starts the bank and loads `ids`. `tag` names the folder of
    // the tones, one per test process (ctest runs the cases of a file side by side).
    ::testing::AssertionResult Install(const char* tag, std::initializer_list<int> ids) {
        saved_ = platform::Current();
        platform::Platform p = saved_;
        p.audio = &audio;
        platform::SetCurrent(p);
        installed_ = true;
        if (InitSound() != 1) {
            return ::testing::AssertionFailure() << "the sound bank did not start";
        }
        const std::string dir = ::testing::TempDir() + tag + "_wav_" + std::to_string(getpid()) + "/";
        for (int id : ids) {
            const std::string path = dir + std::to_string(id) + ".wav";
            WriteFile(path, MakeWav(10));
            if (LoadSe(id, path.c_str()) != 1) {
                return ::testing::AssertionFailure() << "sound " << id << " did not load";
            }
        }
        audio.ClearCalls();
        return ::testing::AssertionSuccess();
    }
    void Uninstall() {
        if (installed_) {
            ShutdownSound();
            platform::SetCurrent(saved_);
            installed_ = false;
        }
    }
    ~RecordedSounds() { Uninstall(); }

    // The effects played since the last ClearCalls, in order.
    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const auto& c : audio.CallsNamed("PlayEffect")) {
            ids.push_back(c.id);
        }
        return ids;
    }

    platform::HeadlessAudio audio;

  private:
    platform::Platform saved_;
    bool installed_ = false;
};

} // namespace audiotest
