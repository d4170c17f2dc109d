// The stage map reader over any file: a map either fits its grid whole or is refused, and nothing
// is written outside the grid.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FuzzTarget.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/HeadlessSystem.h"
#include "platform/Platform.h"
#include "stages/StageGrid.h"

namespace {

class FuzzStage : public StageGrid<32, true> {
  public:
    FuzzStage() {}
};

struct World {
    World() {
        const std::string dir = "/tmp/ostrevane-fuzz-map-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        system.SetQuiet(true);
        platform::Platform p;
        p.system = &system;
        p.headless = true;
        platform::SetCurrent(p);
        InitTaskArena();
    }
    platform::HeadlessSystem system;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::FILE* f = std::fopen("fuzz.gmap", "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    FuzzStage* stage = CreateTask<FuzzStage>(0.2f);
    if (stage == nullptr) {
        return 0;
    }
    runState = kRunRunning;
    const int32_t ok = stage->LoadMap("fuzz.gmap", StageBase::kLayerTiles);
    if (ok == 1 && (stage->mapCols > 32 || stage->mapRows > 32)) {
        __builtin_trap();
    }
    // A tile lookup anywhere stays inside the grid, whatever the map said.
    for (float x : {-100.0f, 0.0f, 31.0f, 5000.0f}) {
        stage->TileAt(x, x);
    }
    DeleteTask(stage);
    CompactTaskArena();
    world.system.ClearMessages();
    return 0;
}
