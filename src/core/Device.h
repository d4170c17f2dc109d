#pragma once
// The graphics device: creation, render states, resize, window/full-screen switch, lost-device
// recovery and release. The device settings (formats, display mode) are chosen once at creation.
#include "platform/Graphics.h"

enum class DeviceType { Hardware, Reference };

platform::GfxResult InitDirect3D();
void SetRenderStates();
platform::GfxResult ResizeDevice();
platform::GfxResult ToggleFullScreen();
void RestoreWindowPos();
platform::GfxResult RestoreLostDevice();
void ReleaseGraphics();

// Device settings; `type` and `adapter` are filled as far as the steps got.
bool CheckDeviceCaps(DeviceType& type, int& adapter);
bool SetupPresentParams(platform::ColorFormat desktopFormat);
bool CheckDepthFormat(platform::ColorFormat desktopFormat);
bool PickDisplayMode();

// The display mode with the least |1024 - w| + |768 - h| (the first on equal sums); false when empty.
bool ChooseDisplayMode(const platform::DisplayMode* modes, int count, platform::DisplayMode& out);

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
