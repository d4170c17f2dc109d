// The replay reader over any file: it either takes a whole valid replay or leaves the arrays alone.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzTarget.h"
#include "core/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/ostrevane-fuzz-replay-" + std::to_string(getpid()) + ".dat";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    static std::vector<uint32_t> keys(ReplayFile::kValues);
    static std::vector<float> xs(ReplayFile::kValues), ys(ReplayFile::kValues);
    const ReplayFile::ReadResult r = ReplayFile::Read(path, keys.data(), xs.data(), ys.data());
    if (r == ReplayFile::ReadResult::Ok && size != ReplayFile::kBytes) {
        __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
