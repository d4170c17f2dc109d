#pragma once
// A fast PNG encoder for the data tool's pictures: 8-bit RGBA, every row filtered "Up" (the
// placeholder grids repeat row after row, so most filtered bytes are 0) and deflated with
// run-length matching. The game's loader reads any valid PNG; this one is made for speed, since
// every test run of the game makes a data folder.
#include <cstdint>
#include <vector>

#include "platform/Image.h"

class PngWriter {
  public:
    static std::vector<uint8_t> Encode(const platform::Image& image);
};
