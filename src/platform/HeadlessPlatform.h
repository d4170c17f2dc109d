#pragma once
// The whole platform without a display, sound device or pacing: a fake window, null or software
// drawing, a system that records its message boxes, scripted input and silent audio. The replay
// tool runs the game on it.
#include <memory>

#include "HeadlessAudio.h"
#include "HeadlessInput.h"
#include "HeadlessSystem.h"
#include "HeadlessWindow.h"
#include "Platform.h"

namespace platform {

class SoftwareGraphics;
class NullGraphics;

class HeadlessPlatform {
  public:
    enum class Backend { Software, Null };
    explicit HeadlessPlatform(Backend backend);
    explicit HeadlessPlatform(std::unique_ptr<GraphicsDevice> device);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // Makes this the current platform (until destroyed).
    void Install();
    // One 1/60 s tick of the fake clock; the frame loop runs unpaced.
    void Tick() { system.AdvanceMs(1000.0 / 60.0); }

    HeadlessWindow window;
    HeadlessSystem system;
    HeadlessInput input;
    HeadlessAudio audio;
    std::unique_ptr<GraphicsDevice> graphics;
    SoftwareGraphics* software = nullptr;
    NullGraphics* null = nullptr;

  private:
    bool installed_ = false;
};

} // namespace platform
