#pragma once
// Start-up, the message loop and shutdown of the program.

// The whole program on the current platform: start-up, the message loop, shutdown.
int GameMain();

// The three stages of GameMain, for the headless harness that drives frames itself.
// StartUp returns false on an early exit (second instance, no window); `exitCode` is then the result.
bool StartUp(int& exitCode);
// One pass of the message loop: handles the waiting window events, else runs one frame.
// Returns false once the quit message has been taken.
bool PumpMessageLoop();
// Shutdown after the loop; returns the quit message's exit code.
int ShutDown();

// Destroys the main window: runs the window-destroy handling (every task's destructor, graphics
// released) and posts the quit message.
void DestroyMainWindow();
