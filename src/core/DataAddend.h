#pragma once
// The one byte added to every byte of the image archives, stage maps and message file when they
// are read (and subtracted by the tool that makes them).
#include <cstdint>

constexpr uint8_t kDataAddend = 0x5B;
