#pragma once
// Listing a folder with each entry's last-write time (the replay writer picks the oldest file).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DirectoryEntry {
    std::string name;   // the entry's name, without the folder
    bool isDirectory;   // folders are listed too; callers skip them
    int64_t modifiedNs; // last-write time, nanoseconds since the epoch
};

// Lists `path` ("." and ".." left out) in the order the file system returns. False when the
// folder cannot be read (missing, not a folder, no permission); `out` is then empty.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& out);

} // namespace platform
