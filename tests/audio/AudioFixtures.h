#pragma once
// Small sound files for the audio tests.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

// A mono 16-bit RIFF WAVE image of a tone lasting `ms` milliseconds.
inline std::vector<uint8_t> MakeWav(int ms, int rate = 22050, int16_t amplitude = 8000) {
    const uint32_t frames = static_cast<uint32_t>(static_cast<int64_t>(rate) * ms / 1000);
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s))));
    }
    return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        }
        std::fclose(f);
    }
}

inline void WriteFile(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file that starts like an Ogg stream: enough for the headless players, which do not decode.
inline void WriteOggStandIn(const std::string& path) {
    WriteFile(path, std::string("OggS\0\2", 6) + "stand-in");
}

} // namespace audiotest
