// The program entry: the SDL platform for a real run, then the game. Reads no command line.
#include <memory>

#include "core/WinMain.h"
#include "platform/Platform.h"
#include "platform/PosixSystem.h"
#include "platform/SdlAudio.h"
#include "platform/SdlPlatform.h"

int main() {
    std::unique_ptr<platform::SdlPlatform> sdl = platform::CreateSdlPlatform();
    platform::PosixSystem system(false);
    platform::Platform current;
    sdl->Fill(current);
    current.system = &system;
    platform::SdlAudio audio; // closed before SDL itself goes
    current.audio = &audio;
    platform::SetCurrent(current);
    int exitCode = GameMain();
    // Nothing may reach the platform once it is gone.
    platform::SetCurrent(platform::Platform{});
    return exitCode;
}
