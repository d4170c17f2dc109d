#pragma once
// Replay files: 720000 bytes, three arrays of 60000 little-endian 32-bit values (key words, analog
// x, analog y), no header; the run's trailer sits in the last 30 key words. Which file a slot
// names, which rotating file a run below the stage best replaces, and reading and writing whole
// files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DirectoryListing.h"

namespace ReplayFile {

constexpr int kValues = 60000;
constexpr size_t kBytes = 3 * kValues * 4;
// Frames past this index share it, so the end word always has a place before the trailer.
constexpr int32_t kLastFrameIndex = 59950;
constexpr uint32_t kEndWord = 99999;
// Set in the key word of the first frame after a choice in the pause menu: the weapon board let
// the keys held then pass until they were released, and a playback must do the same. It is no key
// (never part of keyBits), and no word that carries it is the end word.
constexpr uint32_t kPauseChoiceFlag = 0x80000000u;
constexpr int32_t kSlotCount = 21;
constexpr int32_t kFirstRotatingSlot = 14;
constexpr int32_t kRotatingFiles = 7;

extern const char* const kFolder;        // "DATA/Replay"
extern const char* const kTitleDemoPath; // the attract demo's recording; never written

// The file of a slot (0-13 per stage id, 14-20 the rotating files), or nullptr outside 0-20.
const char* SlotPath(int32_t slot);

// The slot of the rotating file a run below the stage best goes to: the first of the seven that
// is missing from the listing, else the one older than all six others. -1 when the oldest time is
// shared (no one file is the oldest).
int32_t RotatingSlot(const std::vector<platform::DirectoryEntry>& listing);

enum class ReadResult { Ok, Missing, Malformed };

// Reads a whole file into the three arrays. The file must be exactly 720000 bytes, its trailer
// valid and its analog values finite within -2..2; otherwise the arrays are left as they were.
ReadResult Read(const std::string& path, uint32_t* keys, float* xs, float* ys);

// Writes the three arrays to `path` through a temporary file renamed into place, so a crash
// leaves either the old file or the new one. False when anything fails (nothing replaced then).
bool Write(const std::string& path, const uint32_t* keys, const float* xs, const float* ys);

// The file playback reads: the attract demo's in the front end (titlePhase 1), otherwise the
// slot's; or the file the replay tool was given. nullptr for a slot outside 0-20.
const char* PlaybackPath(int32_t titlePhase, int32_t slot);
// The replay tool plays a file of its own choosing ("" goes back to the slot table).
void SetPlaybackFile(const std::string& path);

} // namespace ReplayFile
