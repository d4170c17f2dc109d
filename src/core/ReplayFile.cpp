/*
 * Maps replay slots and the attract demo to file paths, picks which rotating file a new recording
 * replaces, and moves whole replays between disk and the caller's three arrays. Read checks size,
 * trailer and analog ranges on private copies before touching the outputs, and Write goes through
 * a temporary file and a rename. PlaybackPath prefers the path set by SetPlaybackFile over the
 * slot table, and that choice holds until it is set back to empty.
 */
#include "ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ReplayTrailer.h"
#include "platform/Files.h"

namespace ReplayFile {

// The arrays are copied byte for byte to and from disk, so the in-memory layout must already be
// little-endian.
static_assert(std::endian::native == std::endian::little, "replay files are little-endian");

const char* const kFolder = "DATA/Replay";
const char* const kTitleDemoPath = "DATA/Replay/Titledata.dat";

namespace {

// The numbers follow the stages' display order, not their ids (id 5 has no stage and gets 10).
const char* const kSlotPaths[kSlotCount] = {
    "DATA/Replay/Repdata00.dat", "DATA/Replay/Repdata01.dat", "DATA/Replay/Repdata04.dat",
    "DATA/Replay/Repdata02.dat", "DATA/Replay/Repdata05.dat", "DATA/Replay/Repdata10.dat",
    "DATA/Replay/Repdata06.dat", "DATA/Replay/Repdata07.dat", "DATA/Replay/Repdata08.dat",
    "DATA/Replay/Repdata09.dat", "DATA/Replay/Repdata03.dat", "DATA/Replay/Repdata11.dat",
    "DATA/Replay/Repdata12.dat", "DATA/Replay/Repdata13.dat", "DATA/Replay/RepdataN0.dat",
    "DATA/Replay/RepdataN1.dat", "DATA/Replay/RepdataN2.dat", "DATA/Replay/RepdataN3.dat",
    "DATA/Replay/RepdataN4.dat", "DATA/Replay/RepdataN5.dat", "DATA/Replay/RepdataN6.dat",
};

// A function-local static, built on first use; empty means no override.
std::string& PlaybackOverride() {
    static std::string path;
    return path;
}

// NaN and infinities fail isfinite, so a damaged float cannot slip past the range test.
bool AnalogOk(float v) {
    return std::isfinite(v) && v >= -2.0f && v <= 2.0f;
}

} // namespace

const char* SlotPath(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return nullptr;
    }
    return kSlotPaths[slot];
}

int32_t RotatingSlot(const std::vector<platform::DirectoryEntry>& listing) {
    bool exists[kRotatingFiles] = {};
    int64_t times[kRotatingFiles] = {};
    for (const platform::DirectoryEntry& e : listing) {
        // "RepdataN" and a digit 0-6; whatever follows does not matter.
        if (e.name.size() < 9 || e.name.compare(0, 8, "RepdataN") != 0) {
            continue;
        }
        // For example "RepdataN3.dat" gives k = 3 and, if chosen, slot 17; a non-digit lands
        // outside 0..6 and is skipped.
        const int k = e.name[8] - '0';
        if (k < 0 || k >= kRotatingFiles) {
            continue;
        }
        exists[k] = true;
        times[k] = e.modifiedNs;
    }
    for (int k = 0; k < kRotatingFiles; ++k) {
        if (!exists[k]) {
            return kFirstRotatingSlot + k;
        }
    }
    for (int k = 0; k < kRotatingFiles; ++k) {
        bool oldest = true;
        for (int j = 0; j < kRotatingFiles && oldest; ++j) {
            // The file must be strictly older than every other one: with times 5, 3, 3, ...
            // neither 3 wins, so a tie falls through to -1.
            oldest = j == k || times[k] < times[j];
        }
        if (oldest) {
            return kFirstRotatingSlot + k;
        }
    }
    return -1;
}

ReadResult Read(const std::string& path, uint32_t* keys, float* xs, float* ys) {
    std::FILE* f = platform::OpenDataFile(path, "rb");
    if (f == nullptr) {
        return ReadResult::Missing;
    }
    // One byte more than a replay holds, to tell a long file from a whole one.
    std::vector<unsigned char> bytes(kBytes + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Any other count is Malformed, whether the file is short or the extra byte was read (720001
    // bytes means the file is too long).
    if (got != kBytes) {
        return ReadResult::Malformed;
    }
    std::vector<uint32_t> k(kValues);
    std::vector<float> x(kValues);
    std::vector<float> y(kValues);
    // The values go to local arrays first, so the caller's arrays stay unchanged when a later
    // check fails.
    std::memcpy(k.data(), bytes.data(), kValues * 4);
    std::memcpy(x.data(), bytes.data() + kValues * 4, kValues * 4);
    std::memcpy(y.data(), bytes.data() + 2 * kValues * 4, kValues * 4);
    if (!ReplayTrailer::FromKeys(k.data()).Valid()) {
        return ReadResult::Malformed;
    }
    for (int i = 0; i < kValues; ++i) {
        if (!AnalogOk(x[i]) || !AnalogOk(y[i])) {
            return ReadResult::Malformed;
        }
    }
    std::memcpy(keys, k.data(), kValues * 4);
    std::memcpy(xs, x.data(), kValues * 4);
    std::memcpy(ys, y.data(), kValues * 4);
    return ReadResult::Ok;
}

bool Write(const std::string& path, const uint32_t* keys, const float* xs, const float* ys) {
    // The folder may be spelled with another case on disk; the file name is ours.
    std::string target = path;
    std::string dir = ".";
    const size_t cut = path.rfind('/');
    if (cut != std::string::npos) {
        dir = path.substr(0, cut);
        // When the folder resolves, the file name is re-attached to the resolved folder; otherwise
        // the path is used as given.
        const std::string found = platform::ResolveDataPath(dir);
        if (!found.empty()) {
            dir = found;
            target = dir + path.substr(cut);
        }
    }
    // Not named like a replay: one left behind by a crash is neither listed nor rotated.
    const std::string temp = dir + "/~replay-write.tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(keys, 4, kValues, f) == static_cast<size_t>(kValues);
    ok = ok && std::fwrite(xs, 4, kValues, f) == static_cast<size_t>(kValues);
    ok = ok && std::fwrite(ys, 4, kValues, f) == static_cast<size_t>(kValues);
    // fclose is called first, so the file is closed even after a failed write, and its result
    // counts too.
    ok = (std::fclose(f) == 0) && ok;
    // The rename happens only after every write and the close succeeded; otherwise the temporary
    // file is deleted and the target is left alone.
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
    }
    return ok;
}

const char* PlaybackPath(int32_t titlePhase, int32_t slot) {
    if (!PlaybackOverride().empty()) {
        return PlaybackOverride().c_str();
    }
    return titlePhase == 1 ? kTitleDemoPath : SlotPath(slot);
}

void SetPlaybackFile(const std::string& path) {
    PlaybackOverride() = path;
}

} // namespace ReplayFile
