/*
 * Gives each harness an isolated game run. Prepare makes a temporary game folder, copies in the
 * shared data template when data is wanted, changes into that folder, installs the headless
 * platform and resets the process globals. Start runs the game's startup, Step pumps its message
 * loop one tick at a time, and Finish shuts it down. The destructor finishes any run still open,
 * replaces the platform with a default one, restores the working directory and removes the folder
 * it made.
 */
#include "GameHarness.h"
#include "harness/TestPaths.h"

#include "core/Random.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/WinMain.h"
#include "core/globals.h"
#include "platform/Image.h"
#include "platform/NullGraphics.h"
#include "platform/SoftwareGraphics.h"

namespace fs = std::filesystem;

// Globals outlive a harness, so each one puts them back to program-start values: InitGameGlobals
// first, then the fields it leaves set.
void ResetProcessGlobals() {
    InitGameGlobals();
    windowed = 1;
    deviceLost = 0;
    appActive = 1;
    pauseKeyLatch = 0;
    compactionRequest = 0;
    playTimeFrames = playTimeSeconds = playTimeMinutes = playTimeHours = 0;
    framesPerSecond = drawCount = renderCount = 0;
    statTimeMs = 0.0;
    GameSrand(1); // the generator's state at program start
}

namespace {

// One game folder made by the data tool per test process; each harness gets its own copy.
class DataTemplateFolder {
  public:
    // Any failure below returns with an empty path, and harnesses then get an empty game folder.
    DataTemplateFolder() {
        // ctest makes one game folder for the whole run and names it here.
        const char* shared = std::getenv("OSTREVANE_TEST_DATA");
        if (shared != nullptr && fs::is_directory(fs::path(shared) / "DATA")) {
            path = shared;
            // Not owned, so the destructor leaves the folder ctest made in place.
            owned = false;
            return;
        }
        const std::string tool = GameHarness::DataToolPath();
        if (tool.empty()) {
            return;
        }
        char pattern[] = "/tmp/ostrevane-data-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (dir == nullptr) {
            return;
        }
        // Single quotes keep each path one word for the shell even with spaces; the tool's output
        // is discarded.
        const std::string cmd = "'" + tool + "' '" + dir + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "harness: the data tool failed\n");
            std::error_code ec;
            fs::remove_all(dir, ec);
            return;
        }
        path = dir;
    }
    ~DataTemplateFolder() {
        if (owned && !path.empty()) {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    }
    std::string path;
    bool owned = true;
};

const std::string& DataTemplate() {
    // Built once per process, on the first harness constructed, because Prepare asks for it even
    // without data; removed at exit.
    static DataTemplateFolder folder;
    return folder.path;
}

} // namespace

std::string GameHarness::DataToolPath() {
    const fs::path tool = fs::path(test::BinaryDir()) / "makedata";
    if (fs::exists(tool)) {
        return tool.string();
    }
    return "";
}

GameHarness::GameHarness(HarnessBackend backend, bool withData)
    : platform_(backend == HarnessBackend::Software ? platform::HeadlessPlatform::Backend::Software
                                                    : platform::HeadlessPlatform::Backend::Null) {
    Prepare(withData);
}

GameHarness::GameHarness(std::unique_ptr<platform::GraphicsDevice> device, bool withData)
    : platform_(std::move(device)) {
    Prepare(withData);
}

void GameHarness::Prepare(bool withData) {
    withData_ = withData;
    platform_.system.SetQuiet(true);
    char pattern[] = "/tmp/ostrevane-harness-XXXXXX";
    const char* dir = mkdtemp(pattern);
    // If mkdtemp fails the harness runs in /tmp itself; the destructor's prefix check keeps it
    // from removing /tmp.
    gameDir_ = dir != nullptr ? dir : "/tmp";
    const std::string& data = DataTemplate();
    if (withData && !data.empty()) {
        std::error_code ec;
        // A copy error is reported but the harness goes on with whatever was copied.
        fs::copy(data, gameDir_, fs::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "harness: copying the game folder failed: %s\n", ec.message().c_str());
        }
    }
    oldDir_ = fs::current_path().string();
    fs::current_path(gameDir_);

    platform_.Install();
    ResetProcessGlobals();
}

GameHarness::~GameHarness() {
    // A started run never finished is shut down here, so ShutDown is called exactly once per
    // started run.
    if (started_ && !finished_) {
        Finish();
    }
    platform::SetCurrent(platform::Platform{});
    std::error_code ec;
    fs::current_path(oldDir_, ec);
    // Only folders this harness created match the prefix, so a fallback /tmp survives.
    if (gameDir_.rfind("/tmp/ostrevane-harness-", 0) == 0) {
        fs::remove_all(gameDir_, ec);
    }
}

bool GameHarness::Start() {
    started_ = true;
    running_ = StartUp(exitCode_);
    // A failed StartUp counts as finished, so Finish returns the stored exit code without calling
    // ShutDown.
    if (!running_) {
        finished_ = true;
    } else if (!withData_ && runState == kRunFatal) {
        // An empty game folder: the opening's sheets and message file are missing, which would end
        // the program at the first frame. Tests that run without data are about something else.
        runState = kRunRunning;
    }
    return running_;
}

bool GameHarness::Step(int n) {
    // Each step advances the platform one tick, then pumps once; it stops early when the loop
    // reports the end, and Step then returns false.
    for (int i = 0; i < n && running_; ++i) {
        platform_.Tick();
        running_ = PumpMessageLoop();
    }
    return running_;
}

int GameHarness::Finish() {
    // Repeated calls return the first exit code.
    if (finished_) {
        return exitCode_;
    }
    finished_ = true;
    if (running_) {
        DestroyMainWindow(); // the loop ends only through the window's destruction
    }
    running_ = false;
    exitCode_ = ShutDown();
    return exitCode_;
}

uint32_t GameHarness::Pixel(int x, int y) const {
    // Only the software backend keeps a framebuffer; the null backend reads 0 everywhere.
    return platform_.software != nullptr ? platform_.software->Pixel(x, y) : 0u;
}

bool GameHarness::SaveScreenshot(const std::string& path) const {
    // False with no software device or when writing the PNG fails.
    return platform_.software != nullptr && platform::WritePng(path, platform_.software->BackBuffer());
}

uint64_t GameHarness::Digest() const {
    return StateDigest();
}
