// The save file's reader over any file, then a save: whatever was read is written back whole.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FuzzTarget.h"
#include "core/InputDevices.h"
#include "core/Sdata.h"
#include "core/globals.h"
#include "platform/HeadlessInput.h"
#include "platform/HeadlessSystem.h"
#include "platform/Platform.h"

namespace {

struct World {
    World() {
        const std::string dir = "/tmp/ostrevane-fuzz-save-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        system.SetQuiet(true);
        platform::Platform p;
        p.system = &system;
        p.input = &input;
        p.headless = true;
        platform::SetCurrent(p);
        inputDevices = new InputDevices();
    }
    platform::HeadlessSystem system;
    platform::HeadlessInput input;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::FILE* f = std::fopen("Sdata.dat", "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    InitGameGlobals();
    LoadSdata();
    // The play clock runs on from whatever was read without overflowing.
    if (playTimeSeconds < 0 || playTimeSeconds > 59 || playTimeMinutes < 0 || playTimeMinutes > 59 ||
        playTimeHours < 0) {
        __builtin_trap();
    }
    if (soundVolume < 0 || soundVolume > 100) {
        __builtin_trap();
    }
    runState = kRunRunning;
    SaveSdata();
    world.system.ClearMessages();
    return 0;
}
