/*
 * Models the music library as a load count behind one fixed handle: loading counts up only when
 * the platform has audio, each free counts down, and CreateVox is handed out only for that handle
 * while some load is outstanding.
 */
#include "VoxLibrary.h"

#include <cstring>

#include "platform/Platform.h"

int32_t voxLibrary = 0;

namespace {
constexpr int32_t kLibraryHandle = 1;
int32_t g_loads = 0;
} // namespace

int32_t LoadVoxLibrary() {
    if (platform::Current().audio == nullptr) {
        return 0;
    }
    ++g_loads;
    return kLibraryHandle;
}

void FreeVoxLibrary(int32_t library) {
    // The count never goes below zero.
    if (library == kLibraryHandle && g_loads > 0) {
        --g_loads;
    }
}

CreateVoxFn GetVoxEntry(int32_t library, const char* name) {
    if (library != kLibraryHandle || g_loads == 0 || name == nullptr || std::strcmp(name, "CreateVox") != 0) {
        return nullptr;
    }
    return &CreateVox;
}

MusicPlayer CreateVox() {
    MusicPlayer player;
    if (platform::AudioBackend* audio = platform::Current().audio) {
        player.handle = audio->CreateMusicPlayer();
    }
    return player;
}

int32_t VoxLibraryLoads() {
    return g_loads;
}
