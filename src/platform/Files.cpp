#include "Files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

struct SplitPath {
    bool absolute = false;
    std::vector<std::string> parts;
};

bool Exists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// The game was written with Windows paths, so a backslash separates names as well.
SplitPath Split(const std::string& path) {
    SplitPath split;
    split.absolute = !path.empty() && path[0] == '/';
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) {
                split.parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        split.parts.push_back(part);
    }
    return split;
}

bool IsDotName(const std::string& name) {
    return name == "." || name == "..";
}

// Windows drops trailing blanks and dots from a name, so the game could name files with them.
std::string TrimName(const std::string& name) {
    if (IsDotName(name)) {
        return name;
    }
    size_t end = name.find_last_not_of(" .");
    return end == std::string::npos ? name : name.substr(0, end + 1);
}

std::string Under(const std::string& dir, const std::string& name) {
    if (dir.empty()) {
        return name;
    }
    return dir == "/" ? dir + name : dir + "/" + name;
}

std::string Join(const SplitPath& split) {
    std::string path = split.absolute ? "/" : "";
    for (const std::string& part : split.parts) {
        path = Under(path, part);
    }
    return path;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

// Sorted, so that the same folder always gives the same answer whatever order the file system
// lists it in.
std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
        return names;
    }
    while (dirent* entry = readdir(d)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The name in `dir` that stands for `name`, or "" when there is none.
std::string MatchName(const std::string& dir, const std::string& name) {
    const std::string forms[] = {TrimName(name), name};
    for (const std::string& form : forms) {
        if (Exists(Under(dir, form))) {
            return form;
        }
    }
    std::vector<std::string> listing = ListDir(dir);
    for (const std::string& form : forms) {
        for (const std::string& entry : listing) {
            if (EqualsNoCase(entry, form)) {
                return entry;
            }
        }
    }
    return "";
}

std::string ResolveByListing(const SplitPath& split) {
    std::string path = split.absolute ? "/" : "";
    for (const std::string& part : split.parts) {
        std::string name = IsDotName(part) ? part : MatchName(path, part);
        if (name.empty()) {
            return "";
        }
        path = Under(path, name);
    }
    return path;
}

} // namespace

std::string ResolveDataPath(const std::string& path) {
    if (path.empty()) {
        return "";
    }
    if (Exists(path)) {
        return path;
    }
    SplitPath split = Split(path);
    SplitPath trimmed = split;
    for (std::string& part : trimmed.parts) {
        part = TrimName(part);
    }
    std::string trimmedPath = Join(trimmed);
    if (Exists(trimmedPath)) {
        return trimmedPath;
    }
    return ResolveByListing(split);
}

std::FILE* OpenDataFile(const std::string& path, const char* mode, long long maxBytes) {
    bool writing = std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr;
    if (writing) {
        return std::fopen(path.c_str(), mode);
    }
    std::string resolved = ResolveDataPath(path);
    if (resolved.empty()) {
        return nullptr;
    }
    // Non-blocking, so that a pipe in the file's place cannot stop the open; the descriptor goes
    // back to blocking reads once it is known to be a regular file.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool fits = maxBytes < 0 || static_cast<long long>(st.st_size) <= maxBytes;
    const int flags = regular && fits ? fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, mode);
    if (f == nullptr) {
        ::close(fd);
    }
    return f;
}

bool ReadDataFile(const std::string& path, long long maxBytes, std::vector<uint8_t>& out) {
    std::FILE* f = OpenDataFile(path, "rb", maxBytes);
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(f) : -1;
    ok = ok && length >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(length));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

DataFileState ProbeDataFile(const std::string& path) {
    const std::string resolved = ResolveDataPath(path);
    struct stat st;
    if (resolved.empty() || stat(resolved.c_str(), &st) != 0) {
        // A link that leads nowhere (to itself, or to a file that is gone) is there all the same:
        // it is not taken for a first start and replaced.
        return lstat(path.c_str(), &st) == 0 ? DataFileState::NotRegular : DataFileState::Missing;
    }
    return S_ISREG(st.st_mode) ? DataFileState::Regular : DataFileState::NotRegular;
}

} // namespace platform
