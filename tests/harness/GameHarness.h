#pragma once
// Runs the game headless: fake window, software or null drawing, recorded system calls, scripted
// keyboard. Start-up runs as in the program, except that the harness drives the message loop.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/HeadlessPlatform.h"

namespace platform {
class SoftwareGraphics;
class NullGraphics;
} // namespace platform

enum class HarnessBackend { Software, Null };

class GameHarness {
  public:
    // Makes a temporary game folder (with the stand-in data when the data tool has been built) and
    // makes it the working directory until the harness is destroyed.
    explicit GameHarness(HarnessBackend backend = HarnessBackend::Software, bool withData = true);
    // Runs on a graphics device the test supplies (a scripted fake).
    GameHarness(std::unique_ptr<platform::GraphicsDevice> device, bool withData);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Runs start-up; false on an early exit (exit code in ExitCode()).
    bool Start();
    // Runs n passes of the message loop (a pass with no waiting event is one frame). Stops early
    // once the quit message has been taken; returns false then.
    bool Step(int n = 1);
    bool Running() const { return running_; }
    // Shutdown after the loop; returns the exit code. Called by the destructor when needed.
    int Finish();
    int ExitCode() const { return exitCode_; }

    platform::HeadlessWindow& Window() { return platform_.window; }
    platform::HeadlessSystem& System() { return platform_.system; }
    platform::HeadlessInput& Input() { return platform_.input; }
    platform::HeadlessAudio& Audio() { return platform_.audio; }
    platform::GraphicsDevice& Graphics() { return *platform_.graphics; }
    platform::SoftwareGraphics* Software() const { return platform_.software; }
    platform::NullGraphics* Null() const { return platform_.null; }

    void SetKey(int code, bool held) { platform_.input.SetKey(code, held); }
    // A back-buffer pixel (software backend), 0xAARRGGBB; 0 with the null backend.
    uint32_t Pixel(int x, int y) const;
    bool SaveScreenshot(const std::string& path) const;
    uint64_t Digest() const;
    const std::string& GameDir() const { return gameDir_; }

    // The folder made by the data tool, when it exists (empty otherwise).
    static std::string DataToolPath();

  private:
    void Prepare(bool withData);
    platform::HeadlessPlatform platform_;
    std::string gameDir_;
    std::string oldDir_;
    bool withData_ = true;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
    int exitCode_ = 0;
};

// Resets the globals a previous run in this process may have left behind.
void ResetProcessGlobals();
