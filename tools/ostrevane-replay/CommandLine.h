#pragma once
// The replay tool's command line and input scripts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"

namespace replay_tool {

// Frames past the replay file's last frame index share it, so a recording longer than this could
// not play back to the same state.
constexpr int64_t kRecordingCap = 59950;
// Key-word bit of key function 9, the PAUSE key.
constexpr uint32_t kPauseBit = 1u << (4 + 9);

struct Shot {
    int64_t frame;
    std::string path;
};

struct ScriptLine {
    int64_t frame;
    uint32_t bits;
    bool stick;
    int32_t x, y;
};

struct Options {
    std::string command, gameDir, file;
    int64_t every = 0;
    platform::HeadlessPlatform::Backend backend = platform::HeadlessPlatform::Backend::Null;
    bool backendGiven = false;
    bool haveStage = false, haveDifficulty = false, haveSeed = false, haveFrames = false;
    int32_t stage = 0, difficulty = 29, seed = 0;
    int64_t frames = 0;
    std::string script;
    bool random = false;
    uint32_t randomSeed = 0;
    std::vector<Shot> shots;
};

// The usage text.
const char* UsageText();
// Parses argv; false with the reason in `error`.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error);
// Reads an input script; false with "FILE:LINE: reason" (or why the file cannot be read) in `error`.
bool ReadScript(const std::string& path, std::vector<ScriptLine>& out, std::string& error);

} // namespace replay_tool
