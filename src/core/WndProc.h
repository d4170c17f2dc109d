#pragma once
// The window procedure: the few window events the game handles.
#include "platform/Window.h"

// Handles one event from the window.
void WndProc(const platform::WindowEvent& event);
// The window is being destroyed: every task's destructor, graphics released, quit posted.
void OnDestroyWindow();

// The message queue's own posted messages.
void PostQuitMessage(int exitCode);
void PostCloseMessage();
