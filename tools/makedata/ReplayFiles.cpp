#include "ReplayFiles.h"

#include <cstring>
#include <iterator>

#include "DataWriter.h"

namespace {

constexpr uint32_t kEndOfReplay = 99999;

} // namespace

namespace {

constexpr uint32_t kUp = 0x1, kDown = 0x2, kRight = 0x4, kLeft = 0x8, kLockOn = 0x10, kMain = 0x20,
                   kSub = 0x40;

// One held pattern of the demo pilot: keys for a number of frames.
struct Hold {
    uint32_t keys;
    int frames;
};

// Sweeps of the field: fly and fire, turn, strafe in LOCK-ON MODE, a missile now and then, a
// brake before turning back.
const Hold kPattern[] = {
    {kUp | kMain, 150},
    {kUp | kLeft | kMain, 45},
    {kUp | kMain, 90},
    {kLockOn | kRight | kMain, 50},
    {kUp | kSub, 6},
    {kUp | kMain, 120},
    {kUp | kRight | kMain, 60},
    {kMain, 30},
    {kDown | kMain, 25},
    {kLockOn | kLeft | kMain, 70},
    {kUp | kLeft, 35},
    {kUp | kMain | kSub, 8},
    {kUp | kMain, 100},
    {kUp | kRight, 30},
    {kUp | kDown | kMain, 20},
};

constexpr int kLaunchFrames = 140; // the launch run takes the keys off the ship
constexpr int kDemoFrames = 7200;  // the stage's two minutes

} // namespace

std::vector<uint8_t> AttractDemoBytes() {
    std::vector<uint32_t> keys(kReplayValues, 0u);
    std::vector<float> xs(kReplayValues, 0.0f);
    std::vector<float> ys(kReplayValues, 0.0f);
    int frame = kLaunchFrames;
    for (size_t i = 0; frame < kDemoFrames; i = (i + 1) % std::size(kPattern)) {
        for (int n = 0; n < kPattern[i].frames && frame < kDemoFrames; ++n, ++frame) {
            const uint32_t k = kPattern[i].keys;
            keys[static_cast<size_t>(frame)] = k;
            // The keyboard's analog values: a full deflection per held direction, up before down.
            xs[static_cast<size_t>(frame)] = (k & kLeft) != 0 ? -1.0f : ((k & kRight) != 0 ? 1.0f : 0.0f);
            ys[static_cast<size_t>(frame)] = (k & kUp) != 0 ? -1.0f : ((k & kDown) != 0 ? 1.0f : 0.0f);
        }
    }
    // A recording ends with the end word at the frame index the run ended at.
    keys[kDemoFrames] = kEndOfReplay;
    // The trailer: a stage-0 run on EASY with seed 2 and the demo's all-zero loadout.
    keys[59970] = 0;      // grade total when the run started
    keys[59971] = 0;      // file slot (stage 0's)
    keys[59972] = 29;     // EASY
    keys[59973] = 0;      // score
    keys[59974] = 3;      // ships
    keys[59975] = 100;    // missiles
    keys[59976] = 100000; // ITEM points carried in
    keys[59997] = 0;      // stage-select cursor
    keys[59998] = 2;      // random seed
    keys[59999] = 0;      // stage id
    std::vector<uint8_t> bytes(kReplayBytes, 0);
    const auto put = [&bytes](size_t word, uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            bytes[4 * word + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
        }
    };
    for (size_t i = 0; i < static_cast<size_t>(kReplayValues); ++i) {
        uint32_t x = 0;
        uint32_t y = 0;
        std::memcpy(&x, &xs[i], 4);
        std::memcpy(&y, &ys[i], 4);
        put(i, keys[i]);
        put(static_cast<size_t>(kReplayValues) + i, x);
        put(2 * static_cast<size_t>(kReplayValues) + i, y);
    }
    return bytes;
}

void WriteReplayFolder(DataWriter& out) {
    out.Folder("DATA/Replay");
    out.Plain("DATA/Replay/Titledata.dat", AttractDemoBytes());
}
