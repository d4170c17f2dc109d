/*
 * Lists one folder with opendir and readdir, then calls stat on each entry for its kind and
 * last-write time; an empty path means the current folder.
 */
#include "DirectoryListing.h"

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& out) {
    out.clear();
    DIR* d = opendir(path.empty() ? "." : path.c_str());
    if (d == nullptr) {
        return false;
    }
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat st {};
        // stat needs a path from the working folder, not the bare name, so each name is joined to
        // its folder.
        const std::string full = (path.empty() ? std::string(".") : path) + "/" + name;
        if (stat(full.c_str(), &st) != 0) {
            continue; // gone between the listing and the look: not there
        }
        DirectoryEntry entry;
        entry.name = name;
        entry.isDirectory = S_ISDIR(st.st_mode);
        // Seconds and nanoseconds are merged into one count; for example 5 s and 250 ns give
        // 5000000250.
        entry.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        out.push_back(entry);
    }
    closedir(d);
    return true;
}

} // namespace platform
