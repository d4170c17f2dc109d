#pragma once
// Makes the attract demo's replay file: the game runs headless in the current directory (a complete
// game folder), builds the attract run with its key reader recording, flies it with a scripted
// pilot and writes what it recorded. The same game folder gives the same bytes every time.
#include <cstdint>
#include <string>
#include <vector>

namespace title_demo_recorder {

constexpr int kFrames = 3000; // the demo's overlays end after about 2730 frames

// The pilot's key word on a frame of the run (keyBits layout).
uint32_t PilotKeys(int frame);

struct Result {
    bool ok = false;
    std::string error;
    int32_t score = 0;            // the run's score when the recording ended
    int32_t targetsDestroyed = 0; // targets the pilot destroyed
    // The view after each frame (camera x, y and view angle), to compare a playback with.
    std::vector<float> cameraX, cameraY, viewAngle;
};

// Records `frames` frames into `path` (relative to the game folder).
Result Record(const std::string& path, int frames = kFrames);

} // namespace title_demo_recorder
