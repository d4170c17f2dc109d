/*
 * Drives the program through start-up, a loop of event passes and frames, and shutdown. Quit and
 * close requests are flags in this file, set by PostQuitMessage and PostCloseMessage and read by
 * PumpMessageLoop. Destroying the window runs the destroy handling, which posts the quit, so every
 * path that destroys the window ends the loop at its next check.
 */
#include <string>

#include "WinMain.h"

#include "Device.h"
#include "Frame.h"
#include "Gdat.h"
#include "InputDevices.h"
#include "Sdata.h"
#include "SoundBank.h"
#include "TaskArena.h"
#include "WndProc.h"
#include "frontend/Op1.h"
#include "globals.h"
#include "platform/Platform.h"

namespace {

constexpr const char* kCaption = "Ostrevane";
constexpr const char* kInstanceLock = "Ostrevane";

bool g_quitPosted = false;
int g_quitCode = 0;
bool g_closePosted = false;
// True only while DestroyMainWindow runs, so a nested call from the destroy handling returns at
// once.
bool g_destroying = false;
// Tells ShutDown whether the instance lock is still held; a failed window creation releases the
// lock at once.
bool g_lockHeld = false;

// 0 on success (the window exists).
int CreateMainWindow() {
    platform::Window* window = platform::Current().window;
    if (window == nullptr || !window->Create(kCaption, kScreenWidth, kScreenHeight)) {
        return 1;
    }
    mainWindow = window;
    return 0;
}

void CreateFirstTask() {
    void* block = AllocTask(sizeof(Op1), 0.3f);
    // If the arena has no room, nothing is constructed and start-up still returns true.
    if (block != nullptr) {
        new (block) Op1();
    }
}

} // namespace

void PostQuitMessage(int exitCode) {
    g_quitPosted = true;
    g_quitCode = exitCode;
}

void PostCloseMessage() {
    g_closePosted = true;
}

void DestroyMainWindow() {
    if (mainWindow == nullptr || g_destroying) {
        return;
    }
    g_destroying = true;
    OnDestroyWindow();
    mainWindow->Destroy();
    // Nulled so that later calls and the loop's event poll see no window.
    mainWindow = nullptr;
    g_destroying = false;
}

bool StartUp(int& exitCode) {
    platform::Platform& p = platform::Current();
    g_quitPosted = false;
    g_quitCode = 0;
    g_closePosted = false;
    exitCode = 0;

    p.system->SetScreenSaverEnabled(false);
    if (!p.system->AcquireInstanceLock(kInstanceLock)) {
        const std::string problem = p.system->InstanceLockProblem();
        if (problem.empty()) {
            p.system->ShowMessage("多重起動不可", "既に起動していますよ");
        } else {
            p.system->ShowMessage("起動できません",
                                  "起動中の確認に使うロックファイルを作れません: " + problem);
        }
        return false;
    }
    g_lockHeld = true;
    if (CreateMainWindow() != 0) {
        p.system->ReleaseInstanceLock();
        g_lockHeld = false;
        return false;
    }
    // A failed graphics start only destroys the window: start-up goes on loading and returns true,
    // and the posted quit makes the first PumpMessageLoop return false.
    if (InitDirect3D() != platform::GfxResult::Ok) {
        DestroyMainWindow();
    } else {
        SetRenderStates();
    }
    LoadStartupArchives();
    if (InitSound() == 0) {
        p.system->ShowMessage("起動できません", "ダイレクトオーディオの初期化に失敗しました");
        DestroyMainWindow();
    }
    LoadAllSe();
    inputDevices = new InputDevices();
    InitGameGlobals();
    LoadSdata();
    ApplySeVolume();
    InitTaskArena();
    CreateFirstTask();
    return true;
}

bool PumpMessageLoop() {
    platform::WindowEvent event;
    for (;;) {
        if (g_quitPosted) {
            return false;
        }
        if (g_closePosted) {
            g_closePosted = false;
            DestroyMainWindow(); // the default handling of a close request
            continue;
        }
        // No window or no waiting event ends the drain, and one frame runs.
        if (mainWindow == nullptr || !mainWindow->PollEvent(event)) {
            break;
        }
        WndProc(event);
    }
    if (g_quitPosted) {
        return false;
    }
    // A frame that reports failure destroys the window, and the posted quit ends the loop on the
    // next call.
    if (!RunFrame()) {
        DestroyMainWindow();
    }
    return true;
}

int ShutDown() {
    platform::Platform& p = platform::Current();
    ShutdownSound();
    FreeSoundImages();
    p.system->SetScreenSaverEnabled(true);
    if (g_lockHeld) {
        p.system->ReleaseInstanceLock();
        g_lockHeld = false;
    }
    SaveSdata();
    delete inputDevices;
    inputDevices = nullptr;
    // A window destroyed during start-up released the arena before start-up made it again.
    if (taskArenaBase != nullptr) {
        ShutdownTaskArena();
    }
    return g_quitCode;
}

int GameMain() {
    int exitCode = 0;
    if (!StartUp(exitCode)) {
        return exitCode;
    }
    while (PumpMessageLoop()) {
    }
    return ShutDown();
}
