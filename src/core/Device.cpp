/*
 * Sets up and maintains the graphics device through the platform layer, using globals shared with
 * the rest of the program. CheckDeviceCaps has to run before InitDirect3D: it fills the windowed
 * and full-screen present parameters, including the back-buffer format and the display mode.
 * InitDirect3D then creates the device from the set chosen by `windowed`, sets the viewport and
 * creates the sprite. Resizing, toggling and recovery each tell the sprite before resetting with
 * presentParams, and apply the render states again after a reset succeeds. The deviceLost flag
 * blocks resize and toggle until RestoreLostDevice clears it.
 */
#include "Device.h"

#include <cstdlib>
#include <vector>

#include "TaskArena.h"
#include "WinMain.h"
#include "globals.h"
#include "platform/Platform.h"

using platform::ColorFormat;
using platform::GfxResult;

namespace {

// The candidates are tried in this order, and the first one accepted is used.
constexpr ColorFormat kCandidates[] = {ColorFormat::X8R8G8B8, ColorFormat::X1R5G5B5, ColorFormat::R5G6B5};

DeviceType g_deviceType = DeviceType::Hardware;
platform::Sprite* g_sprite = nullptr;

// When displayIsCandidate is true, each candidate is checked against itself as the display format.
// Otherwise every candidate is checked against the given display format.
bool FirstAccepted(ColorFormat display, bool windowedMode, bool displayIsCandidate, ColorFormat& out) {
    for (ColorFormat c : kCandidates) {
        if (direct3D->CheckDeviceType(displayIsCandidate ? c : display, c, windowedMode)) {
            out = c;
            return true;
        }
    }
    return false;
}

// True when the adapter format accepts a D24S8 depth buffer alongside any one of the candidate
// formats.
bool DepthMatchFor(ColorFormat adapter) {
    for (ColorFormat c : kCandidates) {
        if (direct3D->CheckDepthStencil(adapter, c, ColorFormat::D24S8)) {
            return true;
        }
    }
    return false;
}

GfxResult SetFullViewport() {
    // A width or height of 0, as in the windowed parameters, falls back to the fixed screen size.
    const int w = presentParams.backBufferWidth > 0 ? presentParams.backBufferWidth : kScreenWidth;
    const int h = presentParams.backBufferHeight > 0 ? presentParams.backBufferHeight : kScreenHeight;
    return d3dDevice->SetViewport(0, 0, w, h);
}

void TellSpriteLost() {
    if (d3dSprite != nullptr) {
        d3dSprite->OnLostDevice();
    }
}

// A reset that failed: a lost device waits for recovery, anything else ends the program.
GfxResult ResetFailed(GfxResult r) {
    // Setting deviceLost makes ResizeDevice and ToggleFullScreen refuse until RestoreLostDevice
    // clears it.
    if (r == GfxResult::DeviceLost || r == GfxResult::DeviceNotReset) {
        deviceLost = 1;
    } else {
        DestroyMainWindow();
    }
    return r;
}

} // namespace

// Picks the mode with the smallest combined width and height difference from the screen size. A
// mode off by 10 in width only (sum 10) beats one off by 6 in each (sum 12). Ties keep the earlier
// mode, and a count of 0 leaves `out` untouched and returns false.
bool ChooseDisplayMode(const platform::DisplayMode* modes, int count, platform::DisplayMode& out) {
    int best = -1;
    int bestSum = 0;
    for (int i = 0; i < count; ++i) {
        const int sum = std::abs(kScreenWidth - modes[i].width) + std::abs(kScreenHeight - modes[i].height);
        if (best < 0 || sum < bestSum) {
            best = i;
            bestSum = sum;
        }
    }
    if (best < 0) {
        return false;
    }
    out = modes[best];
    return true;
}

bool SetupPresentParams(ColorFormat desktopFormat) {
    // Every field is reset first, so nothing carries over from an earlier call. presentImmediate
    // is set true here, but InitDirect3D and ToggleFullScreen set it false again.
    windowedParams = platform::PresentParams{};
    windowedParams.backBufferWidth = 0;
    windowedParams.backBufferHeight = 0;
    windowedParams.backBufferCount = 1;
    windowedParams.windowed = true;
    windowedParams.autoDepthStencil = false;
    windowedParams.lockableBackBuffer = true;
    windowedParams.refreshRate = 0;
    windowedParams.presentImmediate = true;
    if (!FirstAccepted(desktopFormat, true, false, windowedParams.backBufferFormat)) {
        return false;
    }
    // Full screen copies the windowed set, then chooses its own format; PickDisplayMode later
    // fills in its size.
    fullScreenParams = windowedParams;
    fullScreenParams.windowed = false;
    return FirstAccepted(desktopFormat, false, true, fullScreenParams.backBufferFormat);
}

// The desktop format and the full-screen format must both accept a depth buffer.
bool CheckDepthFormat(ColorFormat desktopFormat) {
    return DepthMatchFor(desktopFormat) && DepthMatchFor(fullScreenParams.backBufferFormat);
}

bool PickDisplayMode() {
    const std::vector<platform::DisplayMode> modes =
        direct3D->DisplayModes(fullScreenParams.backBufferFormat);
    platform::DisplayMode chosen;
    if (!ChooseDisplayMode(modes.data(), static_cast<int>(modes.size()), chosen)) {
        return false;
    }
    fullScreenParams.backBufferWidth = chosen.width;
    fullScreenParams.backBufferHeight = chosen.height;
    return true;
}

// The adapter is always 0. When reading the capabilities with true fails, the type becomes
// Reference and they are read again with false.
bool CheckDeviceCaps(DeviceType& type, int& adapter) {
    adapter = 0;
    type = DeviceType::Hardware;
    if (!direct3D->ReadCaps(true)) {
        type = DeviceType::Reference;
        if (!direct3D->ReadCaps(false)) {
            return false;
        }
    }
    ColorFormat desktop = ColorFormat::Unknown;
    if (!direct3D->CurrentDisplayFormat(desktop)) {
        return false;
    }
    return SetupPresentParams(desktop) && CheckDepthFormat(desktop) && PickDisplayMode();
}

GfxResult InitDirect3D() {
    direct3D = platform::Current().graphics;
    if (direct3D == nullptr) {
        return GfxResult::Failed;
    }
    int adapter = 0;
    CheckDeviceCaps(g_deviceType, adapter); // a failed step only stops the sequence
    presentParams = windowed ? windowedParams : fullScreenParams;
    presentParams.presentImmediate = false;
    GfxResult r = direct3D->CreateDevice(presentParams, true);
    if (r != GfxResult::Ok) {
        r = direct3D->CreateDevice(presentParams, false);
        if (r != GfxResult::Ok) {
            return r;
        }
    }
    // The device and the graphics interface are the same object.
    d3dDevice = direct3D;
    r = SetFullViewport();
    if (r != GfxResult::Ok) {
        return r;
    }
    // Owned through g_sprite and deleted in ReleaseGraphics; d3dSprite is only a copy of the
    // pointer.
    g_sprite = new platform::Sprite(d3dDevice);
    d3dSprite = g_sprite;
    return GfxResult::Ok;
}

void SetRenderStates() {
    if (d3dDevice != nullptr) {
        d3dDevice->SetRenderStates();
    }
}

// A reset failure goes through ResetFailed. A viewport failure after a successful reset closes the
// main window, and its result is still returned.
GfxResult ResizeDevice() {
    if (d3dDevice == nullptr || deviceLost) {
        return GfxResult::Failed;
    }
    TellSpriteLost();
    const GfxResult r = d3dDevice->Reset(presentParams);
    if (r != GfxResult::Ok) {
        return ResetFailed(r);
    }
    SetRenderStates();
    const GfxResult v = SetFullViewport();
    if (v != GfxResult::Ok) {
        DestroyMainWindow();
    }
    return v;
}

GfxResult ToggleFullScreen() {
    if (deviceLost || d3dDevice == nullptr) {
        return GfxResult::Failed;
    }
    // The flag changes before the reset and stays changed if the reset fails.
    windowed = windowed ? 0 : 1;
    TellSpriteLost();
    if (windowed) {
        presentParams = windowedParams;
    } else {
        presentParams = fullScreenParams;
        if (mainWindow != nullptr) {
            // Stored before switching to full screen, so that RestoreWindowPos can put the window
            // back.
            savedWindowRect = mainWindow->GetRect();
        }
    }
    presentParams.presentImmediate = false;
    const GfxResult r = d3dDevice->Reset(presentParams);
    if (r != GfxResult::Ok) {
        return ResetFailed(r);
    }
    SetRenderStates();
    if (mainWindow != nullptr) {
        mainWindow->SetFullScreen(!windowed, fullScreenParams.backBufferWidth,
                                  fullScreenParams.backBufferHeight);
    }
    return GfxResult::Ok;
}

void RestoreWindowPos() {
    // A place never stored (no command on the frame yet, never full screen) is no place to go.
    const bool stored =
        savedWindowRect.right > savedWindowRect.left && savedWindowRect.bottom > savedWindowRect.top;
    if (windowed && mainWindow != nullptr && stored) {
        mainWindow->SetRect(savedWindowRect);
    }
}

GfxResult RestoreLostDevice() {
    // Waits 100 ms on each call, so repeated polling is spaced out.
    platform::Current().system->SleepMs(100);
    const GfxResult level = d3dDevice->TestCooperativeLevel();
    switch (level) {
    case GfxResult::Ok:
        deviceLost = 0;
        return GfxResult::Ok;
    case GfxResult::DeviceLost:
        // Still lost: Ok is returned with the flag left set, so the caller keeps polling.
        deviceLost = 1;
        return GfxResult::Ok;
    case GfxResult::DeviceNotReset: {
        TellSpriteLost();
        const GfxResult r = d3dDevice->Reset(presentParams);
        if (r == GfxResult::Ok) {
            SetRenderStates();
            deviceLost = 0;
            return GfxResult::Ok;
        }
        if (r == GfxResult::DeviceLost) {
            deviceLost = 1;
            return GfxResult::Ok;
        }
        return r;
    }
    default:
        return level;
    }
}

// The task arena is shut down first, then the textures, the sprite and the device. Texture slots
// are cleared even when no interface remains to release them.
void ReleaseGraphics() {
    ShutdownTaskArena();
    for (platform::Texture*& slot : textureSlots) {
        if (slot != nullptr) {
            if (direct3D != nullptr) {
                direct3D->ReleaseTexture(slot);
            }
            slot = nullptr;
        }
    }
    delete g_sprite;
    g_sprite = nullptr;
    d3dSprite = nullptr;
    if (d3dDevice != nullptr) {
        d3dDevice->ReleaseDevice();
    }
    d3dDevice = nullptr;
    direct3D = nullptr;
}
