/*
 * Runs one frame of the main loop. RunFrame advances the play clock and stops on a quit or fatal
 * state or a missing device. It idles while the window is inactive, restores a lost device and
 * serves the pause key. It updates the tasks unless paused, then draws and presents through
 * RenderFrame. After 1000 ms of measured frame time it copies the render count into
 * framesPerSecond.
 */
#include "Frame.h"

#include <cstdint>

#include "Device.h"
#include "InputDevices.h"
#include "SoundBank.h"
#include "TaskArena.h"
#include "globals.h"
#include "platform/Platform.h"

namespace {

// Each unit is tested before it is raised, so a value out of its range never overflows; the hours
// stop at the largest count they hold.
void AdvancePlayClock() {
    if (playTimeFrames < 59) {
        ++playTimeFrames;
        return;
    }
    playTimeFrames = 0;
    if (playTimeSeconds < 59) {
        ++playTimeSeconds;
        return;
    }
    playTimeSeconds = 0;
    if (playTimeMinutes < 59) {
        ++playTimeMinutes;
        return;
    }
    playTimeMinutes = 0;
    if (playTimeHours < INT32_MAX) {
        ++playTimeHours;
    }
}

// The pause key works only during a run; a held key pauses once.
void ServePauseKey() {
    if (titlePhase != -1 || runState == kRunPaused || stageId == 9999) {
        return;
    }
    PollInput();
    bool down = false;
    if (inputDevices != nullptr) {
        const InputEntry& e = inputDevices->entries[0];
        down = e.buttons[kButtonKeyboardPause] != 0 || e.buttons[kButtonControllerPause] != 0;
    }
    if (!down) {
        pauseKeyLatch = 0;
        return;
    }
    if (pauseKeyLatch == 0) {
        pauseKeyLatch = 1;
        if (runState == kRunRunning) {
            musicControl = -1;
            runState = kRunPaused;
            PlaySe(4);
        }
    }
}

} // namespace

bool RunFrame() {
    platform::System* system = platform::Current().system;
    // The clock advances before any check, so frames of an inactive window and frames during a
    // pause are counted too.
    AdvancePlayClock();
    const double frameStart = system->NowMs();
    if (runState == kRunQuit || runState == kRunFatal || direct3D == nullptr || d3dDevice == nullptr) {
        return false;
    }
    if (appActive == 0) {
        DrawMusicTasks();
        // appActive is read again after the music tasks run; if it is set by then, the frame goes
        // on in full.
        if (appActive == 0) {
            system->SleepMs(1);
            return true;
        }
    }
    if (deviceLost && RestoreLostDevice() != platform::GfxResult::Ok) {
        return false;
    }
    ServePauseKey();
    if (runState != kRunPaused) {
        UpdateAllTasks();
    }
    const platform::GfxResult presented = RenderFrame();
    ++renderCount;
    // A lost device only sets the flag here; the next frame restores it before any update runs.
    if (presented == platform::GfxResult::DeviceLost) {
        deviceLost = 1;
    } else if (presented != platform::GfxResult::Ok) {
        return false;
    }
    // Only the time of frames that reach this point is summed, not wall time. At 16 ms a frame, 63
    // frames give 1008 ms, so framesPerSecond becomes 63 and 8 ms carry over.
    statTimeMs += system->NowMs() - frameStart;
    if (statTimeMs >= 1000.0) {
        framesPerSecond = renderCount;
        statTimeMs -= 1000.0;
        renderCount = 0;
        drawCount = 0;
    }
    return true;
}

platform::GfxResult RenderFrame() {
    d3dDevice->Clear(0xFF000000u);
    if (d3dDevice->BeginScene()) {
        if (d3dSprite != nullptr) {
            d3dSprite->Begin();
        }
        DrawAllTasks();
        if (d3dSprite != nullptr) {
            d3dSprite->End();
        }
        d3dDevice->EndScene();
    }
    return d3dDevice->Present();
}
