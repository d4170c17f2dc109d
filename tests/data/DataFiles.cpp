/*
 * Helpers for the data tests: they read and write whole files as bytes, shift every byte by
 * kDataAddend one way or the other, make a fresh folder under /tmp, and run the data tool as a
 * shell command.
 */
#include "DataFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/DataAddend.h"
#include "harness/GameHarness.h"

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // An unopened file gives an empty vector, just as an empty file does.
    if (f == nullptr) {
        return bytes;
    }
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(f);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    // An empty vector skips fwrite; fclose is still checked so that a failed flush counts as a
    // failed write.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> AddDataAddend(std::vector<uint8_t> bytes) {
    for (uint8_t& b : bytes) {
        // uint8_t arithmetic wraps modulo 256, so SubtractDataAddend exactly undoes this.
        b = static_cast<uint8_t>(b + kDataAddend);
    }
    return bytes;
}

std::vector<uint8_t> SubtractDataAddend(std::vector<uint8_t> bytes) {
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(b - kDataAddend);
    }
    return bytes;
}

std::string MakeTempDir(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp fills in the XXXXXX inside `pattern` itself; on failure the result is an empty
    // string.
    const char* dir = mkdtemp(pattern.data());
    return dir != nullptr ? std::string(dir) : std::string();
}

int RunDataTool(const std::string& dir) {
    const std::string tool = GameHarness::DataToolPath();
    if (tool.empty()) {
        return -1;
    }
    // The paths are single-quoted for the shell, and all output is thrown away.
    const std::string cmd = "'" + tool + "' '" + dir + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // Gives -1 when system fails or the tool does not exit normally, for example when a signal
    // kills it; otherwise it gives the tool's exit code.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
