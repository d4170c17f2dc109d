/*
 * Builds in-memory replay images and raw file bytes, and gives replay tests a fixture that starts
 * a headless game and creates DATA/Replay. Before each test, the fixture empties the task list and
 * sets the run globals. ReplayImage holds three parallel arrays of ReplayFile::kValues entries
 * each, and Bytes concatenates them. Tests create a recorder or player task with the factories,
 * and EndRun stores the scores and deletes the recorder. TearDown resets the playback file name
 * afterwards.
 */
#include "ReplayFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/InputDevices.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace fs = std::filesystem;

ReplayImage ReplayImage::Valid() {
    ReplayImage r;
    ReplayTrailer t{};
    t.slot = 0;
    t.difficulty = 29;
    t.shipCount = 3;
    t.missileCount = 100;
    t.itemPointsIn = 5000;
    t.cursor = 0;
    t.seed = 7;
    t.stageId = 0;
    r.SetTrailer(t);
    r.keys[1200] = ReplayFile::kEndWord;
    return r;
}

std::vector<unsigned char> ReplayImage::Bytes() const {
    std::vector<unsigned char> b(ReplayFile::kBytes);
    // Layout is keys at offset 0, xs at kValues*4 and ys at kValues*8, each value copied bitwise
    // as 4 bytes; kBytes must be at least kValues*12 for these copies to fit.
    std::memcpy(b.data(), keys.data(), ReplayFile::kValues * 4);
    std::memcpy(b.data() + ReplayFile::kValues * 4, xs.data(), ReplayFile::kValues * 4);
    std::memcpy(b.data() + ReplayFile::kValues * 8, ys.data(), ReplayFile::kValues * 4);
    return b;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    return fs::exists(path);
}

// Both timespec entries are equal, so access and modification times are set alike; flag 0 follows
// symlinks. A failing ASSERT_EQ returns only from this helper, not from the calling test.
void SetModified(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    timespec times[2];
    times[0].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = static_cast<long>(nanoseconds);
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void ReplayFixture::SetUp() {
    ASSERT_TRUE(h.Start());
    fs::create_directories("DATA/Replay");
    Reset();
}

void ReplayFixture::TearDown() {
    ReplayFile::SetPlaybackFile("");
}

void ReplayFixture::Reset(int32_t stage) {
    h.Input().ReleaseAll();
    h.System().ClearMessages();
    // DeleteTask unlinks the current head, so the loop runs until the list is empty; the arena is
    // compacted only after all tasks are gone.
    while (taskListHead != nullptr) {
        DeleteTask(taskListHead);
    }
    CompactTaskArena();
    ResetKeyMap();
    runState = 2;
    titlePhase = -1;
    stageId = stage;
    difficulty = 29;
    gamePhase = 2;
    sceneFrame = 0;
    playerDockState = 2;
    replaySlot = 0;
    runStageCursor = 4;
    randomSeed = 12345;
    gradeTotalEasy = 17;
    keyBits = 0;
    analogX = analogY = 0.0f;
}

KeyGet* ReplayFixture::MakeRecorder() {
    int32_t loadout[20];
    for (int i = 0; i < 20; ++i) {
        loadout[i] = i;
    }
    loadout[13] = 3;
    KeyGet* k = CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModeRecord, 4, 120, 6000);
    EXPECT_NE(k, nullptr);
    return k;
}

KeyGet* ReplayFixture::MakePlayer() {
    int32_t loadout[20] = {};
    return CreateTask<KeyGet>(KeyGet::kPriority, loadout, KeyGet::kModePlayback, 3, 100, 0);
}

KeyGet* ReplayFixture::Recorder() {
    // Returns the first task of the KeyGet group, or null when none is live.
    return static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
}

std::vector<std::string> ReplayFixture::ReplayFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("DATA/Replay")) {
        const std::string n = e.path().filename().string();
        // rfind at position 0 is a prefix test: only names starting with "Repdata" are kept.
        if (n.rfind("Repdata", 0) == 0) {
            names.push_back(n);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ReplayFixture::EndRun(int32_t runScore, int32_t bestScore) {
    KeyGet* k = Recorder();
    ASSERT_NE(k, nullptr);
    // The scores are set before DeleteTask because deleting the recorder is what ends the run and
    // reads them.
    k->runScore = runScore;
    k->bestScore = bestScore;
    DeleteTask(k);
}
