#pragma once
// Opening data files. The game names some files with another case in different places, and some
// with trailing blanks or dots; a data file is found by its exact path, else with trailing blanks
// and dots trimmed from each name, else matching each path component case-insensitively.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The path that exists for `path` under the rules above, or "" when none does.
std::string ResolveDataPath(const std::string& path);

// No size limit for OpenDataFile.
constexpr long long kAnySize = -1;

// fopen on the resolved path (for writing, the path as given). For reading, only a regular file of
// at most `maxBytes` bytes is opened (a folder, a pipe or a device never is, so nothing can hang or
// claim a huge length); nullptr otherwise and when not found.
std::FILE* OpenDataFile(const std::string& path, const char* mode, long long maxBytes = kAnySize);

// Reads a whole data file opened as above; false when it cannot be opened or read.
bool ReadDataFile(const std::string& path, long long maxBytes, std::vector<uint8_t>& out);

// What lies at a data path, after the same resolution.
enum class DataFileState { Missing, Regular, NotRegular };
DataFileState ProbeDataFile(const std::string& path);

} // namespace platform
