#include "ReplayFiles.h"

#include "DataWriter.h"

namespace {

constexpr int kEndWordIndex = 59950; // the last frame index a recording uses
constexpr uint32_t kEndOfReplay = 99999;

} // namespace

std::vector<uint8_t> AttractDemoBytes() {
    std::vector<uint32_t> keys(kReplayValues, 0u);
    // A recording ends with the end word at its last frame index.
    keys[kEndWordIndex] = kEndOfReplay;
    // The trailer: a stage-0 run on EASY with seed 2 and the demo's all-zero loadout.
    keys[59970] = 0;                             // grade total when the run started
    keys[59971] = 0;                             // file slot
    keys[59972] = 29;                            // EASY
    keys[59973] = 0;                             // score
    keys[59974] = 3;                             // ships
    keys[59975] = 100;                           // missiles
    keys[59976] = 100000;                        // ITEM points carried in
    keys[59997] = 0;                             // stage-select cursor
    keys[59998] = 2;                             // random seed
    keys[59999] = 0;                             // stage id
    std::vector<uint8_t> bytes(kReplayBytes, 0); // the analog arrays stay 0.0
    for (int i = 0; i < kReplayValues; ++i) {
        for (int k = 0; k < 4; ++k) {
            bytes[static_cast<size_t>(4 * i + k)] =
                static_cast<uint8_t>(keys[static_cast<size_t>(i)] >> (8 * k));
        }
    }
    return bytes;
}

void WriteReplayFolder(DataWriter& out) {
    out.Folder("DATA/Replay");
    out.Plain("DATA/Replay/Titledata.dat", AttractDemoBytes());
}
