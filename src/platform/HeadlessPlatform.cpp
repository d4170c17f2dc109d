/*
 * Builds the chosen graphics backend and installs the headless pieces as the current platform;
 * software or null aliases the owned device for backend-only queries.
 */
#include "HeadlessPlatform.h"

#include "NullGraphics.h"
#include "SoftwareGraphics.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(Backend backend) {
    if (backend == Backend::Software) {
        auto sw = std::make_unique<SoftwareGraphics>();
        software = sw.get();
        graphics = std::move(sw);
    } else {
        auto nl = std::make_unique<NullGraphics>();
        null = nl.get();
        graphics = std::move(nl);
    }
}

// With a supplied device both aliases stay null.
HeadlessPlatform::HeadlessPlatform(std::unique_ptr<GraphicsDevice> device) : graphics(std::move(device)) {}

HeadlessPlatform::~HeadlessPlatform() {
    // Only clears the current platform if Install put this one there.
    if (installed_) {
        SetCurrent(Platform{});
    }
}

void HeadlessPlatform::Install() {
    Platform p;
    p.window = &window;
    p.graphics = graphics.get();
    p.system = &system;
    p.input = &input;
    // Audio time follows the system clock, so Tick advances effects and music.
    audio.UseClock(&system);
    p.audio = &audio;
    p.headless = true;
    SetCurrent(p);
    installed_ = true;
}

} // namespace platform
