#pragma once
// The music library, built into the program: "loading" it reaches the platform's music output,
// its entry "CreateVox" makes players. Each music task loads it once and frees it once.
#include <cstdint>

#include "MusicPlayer.h"

using CreateVoxFn = MusicPlayer (*)();

// Handle of the loaded library (0 = not loaded); counts the loads that are not yet freed.
extern int32_t voxLibrary;

// The library handle, or 0 when the platform has no music output.
int32_t LoadVoxLibrary();
void FreeVoxLibrary(int32_t library);
// Loads not yet freed (each music task holds one).
int32_t VoxLibraryLoads();
// The entry of that name, or null (a handle of 0 has no entries).
CreateVoxFn GetVoxEntry(int32_t library, const char* name);
// A new player, or one that is none when no more can be made.
MusicPlayer CreateVox();
