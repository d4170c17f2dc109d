#include "WndProc.h"

#include "Device.h"
#include "WinMain.h"
#include "globals.h"

namespace {

void OnActivate() {
    if (appActive != 0) {
        return;
    }
    appActive = 1;
    if (runState == kRunPaused) {
        musicControl = 64;
    } else if (titlePhase == 1) {
        musicControl = 1;
    } else {
        // A run comes back paused, its music still paused, the pause menu showing.
        runState = kRunPaused;
        musicControl = 64;
    }
}

void OnDeactivate() {
    if (appActive != 1) {
        return;
    }
    if (runState != kRunPaused) {
        musicControl = -1;
    }
    appActive = 0;
}

void OnRestored(int width, int height) {
    if (!windowed) {
        return;
    }
    presentParams.backBufferWidth = width;
    presentParams.backBufferHeight = height;
    ResizeDevice();
}

void OnKeyDown(platform::WindowKey key) {
    if (key == platform::WindowKey::Enter) {
        ToggleFullScreen();
    } else if (key == platform::WindowKey::Escape) {
        PostCloseMessage();
    }
}

} // namespace

void OnDestroyWindow() {
    if (d3dSprite != nullptr) {
        d3dSprite->OnLostDevice();
    }
    ReleaseGraphics();
    PostQuitMessage(0);
}

void WndProc(const platform::WindowEvent& event) {
    using T = platform::WindowEventType;
    switch (event.type) {
    case T::Close:
        DestroyMainWindow();
        break;
    case T::KeyDown:
        OnKeyDown(event.key);
        break;
    case T::Activate:
        OnActivate();
        break;
    case T::Deactivate:
        OnDeactivate();
        break;
    case T::Minimized:
        break; // minimising does not reset the device
    case T::Restored:
        OnRestored(event.width, event.height);
        break;
    case T::DisplayChanged:
        RestoreWindowPos();
        break;
    case T::RenderReset:
        deviceLost = 1; // recovered by the next frames
        break;
    case T::SystemCommand:
        // Any command on the frame keeps the window's place for the way back from full screen.
        if (mainWindow != nullptr) {
            savedWindowRect = mainWindow->GetRect();
        }
        break;
    case T::None:
        break;
    }
}
