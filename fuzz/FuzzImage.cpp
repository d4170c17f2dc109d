// The image decoder as the archive loader feeds it: the file's bytes after the archive addend.
#include <vector>

#include "FuzzTarget.h"
#include "core/DataAddend.h"
#include "platform/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(b + kDataAddend);
    }
    platform::Image image;
    if (platform::DecodeImage(bytes.data(), bytes.size(), image)) {
        // A decoded image is whole: as many pixels as its sides say.
        if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
            __builtin_trap();
        }
    }
    return 0;
}
