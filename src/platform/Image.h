#pragma once
// Decoded images: 32-bit ARGB pixels (0xAARRGGBB), row by row, top row first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // width * height, 0xAARRGGBB

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes a PNG or JPEG file image held in memory (the format is told by its signature).
// Returns false for anything else or a damaged image; `out` is then left empty.
bool DecodeImage(const uint8_t* data, size_t size, Image& out);

// The largest single block the PNG decoder asked for since the last reset (a damaged chunk length
// must never turn into a huge allocation).
size_t LargestPngAllocation();
void ResetLargestPngAllocation();

// Resamples to width x height with a linear (bilinear) filter; the same size is an exact copy.
Image ResampleLinear(const Image& src, int width, int height);

// PNG encoding (RGBA, 8 bits per channel). EncodePng returns an empty vector on failure.
std::vector<uint8_t> EncodePng(const Image& img);
bool WritePng(const std::string& path, const Image& img);

} // namespace platform
