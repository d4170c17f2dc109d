#pragma once
// Opening data files. The game names some files with another case in different places, and some
// with trailing blanks or dots; a data file is found by its exact path, else with trailing blanks
// and dots trimmed from each name, else matching each path component case-insensitively.
#include <cstdio>
#include <string>

namespace platform {

// The path that exists for `path` under the rules above, or "" when none does.
std::string ResolveDataPath(const std::string& path);

// fopen on the resolved path (for writing, the path as given). nullptr when not found.
std::FILE* OpenDataFile(const std::string& path, const char* mode);

} // namespace platform
