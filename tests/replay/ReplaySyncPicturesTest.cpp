// Pictures of the later stages made by the replay tool from a short recorded run, kept in the
// build's artifacts folder: stage 10 with its walls standing over their bases, stage 12 with its
// drifting bodies. The tool's picture must be the game's own frame, and the objects it is kept for
// must show in it: the same frame drawn again without them differs where they stand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Frame.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMGround.h"
#include "enemies/pool/EntryInfo.h"
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"
#include "harness/TestPaths.h"
#include "platform/Image.h"
#include "platform/SoftwareGraphics.h"

namespace ReplaySyncPicturesTest_file {

namespace fs = std::filesystem;

namespace {

struct Spot {
    float x, y;
};

struct PictureCase {
    int32_t stage;
    int frames;       // the run's length; the picture is of its last frame
    const char* name; // the picture's file in the artifacts folder
    // The objects the picture is kept for, on the play field: their screen points. `hide` takes
    // them out of the task list.
    std::vector<Spot> (*find)();
    void (*hide)();
};

bool OnField(float x, float y) {
    return x >= 16.0f && x < 784.0f && y >= 16.0f && y < 752.0f;
}

std::vector<EnemyM*> Walls() {
    std::vector<EnemyM*> walls;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t i = 0; i < n; ++i) {
        auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, i));
        if (m != nullptr && EnemyMGround::IsWallKind(m->kind)) {
            walls.push_back(m);
        }
    }
    return walls;
}

std::vector<Spot> WallSpots() {
    std::vector<Spot> spots;
    for (const EnemyM* m : Walls()) {
        if (!m->IsBare() && OnField(m->drawX, m->drawY)) {
            spots.push_back({m->drawX, m->drawY});
        }
    }
    return spots;
}

void HideWalls() {
    for (EnemyM* m : Walls()) {
        DeleteTask(m);
    }
}

std::vector<Spot> EnemyHSpots() {
    std::vector<Spot> spots;
    if (const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
        for (int32_t i = 0; i < EnemyH::kEntries; ++i) {
            if (pool->e.kind[i] != kFreeEntryKind && OnField(pool->e.spriteX[i], pool->e.spriteY[i])) {
                spots.push_back({pool->e.spriteX[i], pool->e.spriteY[i]});
            }
        }
    }
    return spots;
}

void HideEnemyH() {
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
        DeleteTask(pool);
    }
}

int RunTool(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

platform::Image ReadPicture(const std::string& path) {
    platform::Image img;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return img;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
    }
    std::fclose(f);
    platform::DecodeImage(bytes.data(), bytes.size(), img);
    return img;
}

// Pixels that differ between two pictures in the 48 x 48 square around a point.
int DifferingAround(const platform::Image& a, const platform::Image& b, Spot s) {
    int n = 0;
    for (int y = static_cast<int>(s.y) - 24; y < static_cast<int>(s.y) + 24; ++y) {
        for (int x = static_cast<int>(s.x) - 24; x < static_cast<int>(s.x) + 24; ++x) {
            if (x >= 0 && y >= 0 && x < a.width && y < a.height && a.At(x, y) != b.At(x, y)) {
                ++n;
            }
        }
    }
    return n;
}

class ReplayToolPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ReplayToolPictures, TheToolsPictureIsTheGamesFrameAndShowsWhatItIsKeptFor) {
    const PictureCase& c = GetParam();
    GameHarness h(HarnessBackend::Null, true);
    const std::string tool = std::string(test::BinaryDir()) + "/ostrevane-replay";
    if (!fs::exists("DATA/Replay") || !fs::exists(tool)) {
        GTEST_SKIP() << "no data tool or replay tool";
    }
    const std::string run = h.GameDir() + "/run.dat";
    const std::string artifacts = std::string(test::BinaryDir()) + "/artifacts";
    fs::create_directories(artifacts);
    const std::string picture = artifacts + "/" + c.name;
    fs::remove(picture);
    const std::string frames = std::to_string(c.frames);
    ASSERT_EQ(RunTool(Quoted(tool) + " record " + Quoted(h.GameDir()) + " " + Quoted(run) + " --stage " +
                      std::to_string(c.stage) + " --difficulty 2 --seed 4242 --frames " + frames +
                      " --random 5"),
              0);
    ASSERT_EQ(RunTool(Quoted(tool) + " play " + Quoted(h.GameDir()) + " " + Quoted(run) +
                      " --backend software --shot " + frames + " " + Quoted(picture)),
              0);
    const platform::Image shot = ReadPicture(picture);
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);

    // The same playback here, drawn by the same backend, to the same frame.
    ResetProcessGlobals();
    platform::HeadlessPlatform p(platform::HeadlessPlatform::Backend::Software);
    p.system.SetQuiet(true);
    ReplayRunner player(p);
    ASSERT_TRUE(player.Start());
    std::string error;
    ASSERT_TRUE(player.BeginPlay(run, error)) << error;
    for (int f = 0; f < c.frames; ++f) {
        p.software->SetPainting(f + 1 == c.frames); // the last frame alone is looked at
        ASSERT_TRUE(player.Step()) << "frame " << f + 1;
    }
    ASSERT_EQ(stageId, c.stage);
    const platform::Image frame = p.software->BackBuffer();
    ASSERT_TRUE(frame.pixels == shot.pixels) << "the tool's picture is not the game's frame " << c.frames;

    const std::vector<Spot> spots = c.find();
    ASSERT_FALSE(spots.empty()) << "nothing the picture is kept for stands on the field in frame "
                                << c.frames;
    c.hide();
    ASSERT_EQ(RenderFrame(), platform::GfxResult::Ok);
    const platform::Image without = p.software->BackBuffer();
    int shown = 0;
    for (const Spot& s : spots) {
        shown += DifferingAround(frame, without, s) >= 64 ? 1 : 0;
    }
    EXPECT_EQ(shown, static_cast<int>(spots.size())) << "of " << spots.size() << " on the field";
}

std::string PictureName(const ::testing::TestParamInfo<PictureCase>& info) {
    return "Stage" + std::to_string(info.param.stage);
}

INSTANTIATE_TEST_SUITE_P(
    LaterStages, ReplayToolPictures,
    ::testing::Values(PictureCase{10, 60, "replay-stage10-walls.png", WallSpots, HideWalls},
                      PictureCase{12, 200, "replay-stage12.png", EnemyHSpots, HideEnemyH}),
    PictureName);

} // namespace

} // namespace ReplaySyncPicturesTest_file
