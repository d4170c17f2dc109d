#include "MapReader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataAddend.h"
#include "core/globals.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/System.h"

namespace {

// Parses a decoded map file. Numbers end at ","; CR and LF are skipped anywhere; every other byte
// is a digit worth its signed value minus 48. False when a number has more than ten digit bytes or
// the file ends before the ",".
class MapNumbers {
  public:
    MapNumbers(const std::vector<uint8_t>& bytes, size_t start) : bytes_(bytes), at_(start) {}
    bool Next(int32_t& value) {
        uint32_t v = 0; // 32-bit arithmetic that wraps like the original's
        int digits = 0;
        while (at_ < bytes_.size()) {
            const uint8_t b = bytes_[at_++];
            if (b == ',') {
                value = static_cast<int32_t>(v);
                return true;
            }
            if (b == 13 || b == 10) {
                continue;
            }
            if (++digits > 10) {
                return false;
            }
            v = v * 10u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)) - 48);
        }
        return false;
    }

    // A size (width or height): decimal digits only, 1 to `most`. False otherwise, so a map whose
    // size is missing, 0, signed, wrapped or not a number is refused rather than read as some other
    // world.
    bool NextSize(int32_t& value, int32_t least, int32_t most) {
        int64_t v = 0;
        int digits = 0;
        while (at_ < bytes_.size()) {
            const uint8_t b = bytes_[at_++];
            if (b == ',') {
                if ((digits == 0 && least > 0) || v < least || v > most) {
                    return false;
                }
                value = static_cast<int32_t>(v);
                return true;
            }
            if (b == 13 || b == 10) {
                continue;
            }
            if (b < '0' || b > '9' || ++digits > 10) {
                return false;
            }
            v = v * 10 + (b - '0');
        }
        return false;
    }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t at_;
};

// The largest map (160 x 160 cells of at most ten digits) is well under a megabyte.
constexpr long long kMaxMapBytes = 16ll << 20;

void LoadFailed(const char* path) {
    char text[600];
    std::snprintf(text, sizeof text, "[%s]のロードに失敗", path);
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage("確認", text);
    }
    runState = kRunFatal;
}

} // namespace

bool ReadMapFile(const char* path, const MapLimits& limits, int32_t* cells, int32_t& w, int32_t& h) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadDataFile(path, kMaxMapBytes, bytes)) {
        LoadFailed(path);
        return false;
    }
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(b + kDataAddend);
    }
    size_t start = 0;
    while (start < bytes.size() && bytes[start] != ',') {
        ++start;
    }
    MapNumbers numbers(bytes, start + 1);
    int32_t cols = 0, rows = 0;
    // The file is refused whole when it does not fit the grid or ends early: nothing is written.
    bool ok = start < bytes.size() && cells != nullptr && limits.maxW <= limits.stride &&
              numbers.NextSize(cols, limits.minSide, limits.maxW) &&
              numbers.NextSize(rows, limits.minSide, limits.maxH);
    std::vector<int32_t> grid;
    if (ok) {
        grid.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
        for (size_t i = 0; ok && i < grid.size(); ++i) {
            ok = numbers.Next(grid[i]);
        }
    }
    if (!ok) {
        LoadFailed(path);
        return false;
    }
    for (int32_t r = 0; cols > 0 && r < rows; ++r) {
        std::memcpy(cells + static_cast<size_t>(r) * static_cast<size_t>(limits.stride),
                    &grid[static_cast<size_t>(r) * static_cast<size_t>(cols)],
                    sizeof(int32_t) * static_cast<size_t>(cols));
    }
    w = cols;
    h = rows;
    return true;
}
