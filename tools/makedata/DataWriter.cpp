/*
 * Writes byte vectors to files under root_, either as given or scrambled, creating any missing
 * parent folders first. Every failure goes through Fail, which keeps only the first message, and
 * filesWritten_ counts only files that were fully written and closed.
 */
#include "DataWriter.h"

#include <cstdio>
#include <filesystem>

#include "core/DataAddend.h"

namespace fs = std::filesystem;

std::vector<uint8_t> DataWriter::Scramble(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out(bytes.size());
    const uint8_t* from = bytes.data();
    uint8_t* to = out.data();
    for (size_t i = 0, n = bytes.size(); i < n; ++i) {
        // The cast keeps the result modulo 256, so bytes smaller than the addend wrap around, and
        // adding the addend back restores each byte exactly.
        to[i] = static_cast<uint8_t>(from[i] - kDataAddend);
    }
    return out;
}

bool DataWriter::Folder(const std::string& relative) {
    std::error_code ec;
    fs::create_directories(fs::path(root_) / relative, ec);
    if (ec) {
        Fail(relative + ": " + ec.message());
        return false;
    }
    return true;
}

bool DataWriter::Plain(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const fs::path path = fs::path(root_) / relative;
    std::error_code ec;
    // An error here is not reported directly; fopen then fails and reports "cannot create".
    fs::create_directories(path.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        Fail(relative + ": cannot create");
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even when fwrite came up short, and either failure marks the write as
    // failed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        Fail(relative + ": write failed");
        return false;
    }
    ++filesWritten_;
    return true;
}

bool DataWriter::Scrambled(const std::string& relative, const std::vector<uint8_t>& bytes) {
    return Plain(relative, Scramble(bytes));
}

void DataWriter::Fail(const std::string& what) {
    if (!failed_) {
        firstError_ = what;
    }
    failed_ = true;
}
