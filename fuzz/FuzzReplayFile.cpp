// The replay reader over any file: it either takes a whole valid replay or leaves the arrays alone.
// A replay is 720,000 bytes, far past what a fuzzer's inputs are; an input whose first byte is odd
// is laid over a file of the full length (the rest of the input from an offset its next four
// bytes give, and its last bytes over the file's end, where the trailer is), so the reader's checks
// past the length are reached too. An even first byte writes the input as it is.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzTarget.h"
#include "core/ReplayFile.h"

namespace {

std::vector<uint8_t> FullLength(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(ReplayFile::kBytes, 0);
    if (size < 5) {
        return file;
    }
    const size_t offset = (static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8 |
                           static_cast<size_t>(data[3]) << 16 | static_cast<size_t>(data[4]) << 24) %
                          file.size();
    const uint8_t* body = data + 5;
    const size_t n = size - 5;
    std::memcpy(file.data() + offset, body, n < file.size() - offset ? n : file.size() - offset);
    const size_t tail = n < file.size() ? n : file.size();
    std::memcpy(file.data() + file.size() - tail, body + n - tail, tail);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/ostrevane-fuzz-replay-" + std::to_string(getpid()) + ".dat";
    std::vector<uint8_t> bytes =
        size > 0 && (data[0] & 1) != 0 ? FullLength(data, size) : std::vector<uint8_t>(data, data + size);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    std::fclose(f);
    static std::vector<uint32_t> keys(ReplayFile::kValues);
    static std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    const ReplayFile::ReadResult r = ReplayFile::Read(path, keys.data(), xs.data(), ys.data());
    if (r == ReplayFile::ReadResult::Ok && bytes.size() != ReplayFile::kBytes) {
        __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
