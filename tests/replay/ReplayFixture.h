#pragma once
// A headless game with an empty task list in its own temporary game folder, where replay files
// are written and read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/KeyGet.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "harness/GameHarness.h"

// A whole replay file in memory.
struct ReplayImage {
    std::vector<uint32_t> keys = std::vector<uint32_t>(ReplayFile::kValues, 0u);
    std::vector<float> xs = std::vector<float>(ReplayFile::kValues, 0.0f);
    std::vector<float> ys = std::vector<float>(ReplayFile::kValues, 0.0f);

    // A well-formed stage-0 EASY run with seed 7.
    static ReplayImage Valid();
    ReplayTrailer Trailer() const { return ReplayTrailer::FromKeys(keys.data()); }
    void SetTrailer(const ReplayTrailer& t) { t.ToKeys(keys.data()); }
    std::vector<unsigned char> Bytes() const;
};

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
bool FileExists(const std::string& path);
// Sets a file's last-write time (seconds since the epoch, plus nanoseconds).
void SetModified(const std::string& path, int64_t seconds, int64_t nanoseconds = 0);

class ReplayFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // An empty task list and the globals of a run of stage `stage` on EASY.
    void Reset(int32_t stage = 0);
    // A recording key recorder with the loadout 0, 1, ... 19 (word 13 = 3: a legal speed level).
    KeyGet* MakeRecorder();
    KeyGet* MakePlayer();
    static KeyGet* Recorder();
    // The replay folder's names beginning "Repdata" (sorted).
    std::vector<std::string> ReplayFiles() const;
    // Destroys the recorder as the end of a stage does, after the score task's hand-over.
    void EndRun(int32_t runScore, int32_t bestScore);

    GameHarness h{HarnessBackend::Null, false};
};
