// The program on its own from start-up: the opening plays its scenes on the software backend, with
// pictures of every scene kept as artefacts, and reaches the title by itself or by a key.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/OpeningScene.h"
#include "frontend/Title.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "platform/SoftwareGraphics.h"

namespace PlaythroughOpeningTest_file {

namespace {

const OpeningScene* Running() {
    for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
        if (t->kind >= OpeningScene::kOp1 && t->kind <= OpeningScene::kOp7 &&
            t->state != OpeningScene::kWaiting) {
            return static_cast<const OpeningScene*>(t);
        }
    }
    return nullptr;
}

const TaskEx* TitleTask() {
    for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
        if (t->kind == 0) {
            return t;
        }
    }
    return nullptr;
}

bool Dark(uint32_t argb) {
    return ((argb >> 16) & 0xFF) < 24 && ((argb >> 8) & 0xFF) < 24 && (argb & 0xFF) < 24;
}

// Distinct colours in a coarse sample of the play field: a picture, not a blank screen.
int Colours(GameHarness& h, int x0, int x1) {
    std::vector<uint32_t> seen;
    for (int y = 170; y < 600; y += 8) {
        for (int x = x0; x < x1; x += 8) {
            const uint32_t p = h.Pixel(x, y) & 0xF0F0F0u;
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
                seen.push_back(p);
            }
        }
    }
    return static_cast<int>(seen.size());
}

// Distinct full colours over the whole window, every 4 px.
int FullColours(GameHarness& h) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < 768; y += 4) {
        for (int x = 0; x < 1024; x += 4) {
            const uint32_t p = h.Pixel(x, y) & 0xFFFFFFu;
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
                seen.push_back(p);
            }
        }
    }
    return static_cast<int>(seen.size());
}

class PlaythroughOpening : public ::testing::TestWithParam<int32_t> {};

TEST_P(PlaythroughOpening, StartUpReachesTheTitleByItself) {
    // Pictures of scenes 1 to 3 are taken on the way through the shortest chain, those of the later
    // scenes through the longest; the middle one runs undrawn.
    const bool pictures = GetParam() != 1;
    GameHarness h(pictures ? HarnessBackend::Software : HarnessBackend::Null, true);
    ASSERT_TRUE(h.Start());
    storyProgress = GetParam();
    const std::string dir = std::string(test::BinaryDir()) + "/artifacts";
    std::filesystem::create_directories(dir);
    // (scene, frame) at which a picture is taken.
    struct Shot {
        int32_t scene, frame;
        const char* file;
    };
    const std::vector<Shot> shots = GetParam() == 0
                                        ? std::vector<Shot>{{OpeningScene::kOp1, 700, "opening-scene1.png"},
                                                            {OpeningScene::kOp2, 200, "opening-scene2.png"},
                                                            {OpeningScene::kOp3, 300, "opening-scene3.png"}}
                                        : std::vector<Shot>{{OpeningScene::kOp7, 460, "opening-scene7.png"},
                                                            {OpeningScene::kOp6, 500, "opening-scene6.png"},
                                                            {OpeningScene::kOp5, 300, "opening-scene5.png"},
                                                            {OpeningScene::kOp4, 600, "opening-scene4.png"}};
    const std::vector<int32_t> chains[] = {
        {OpeningScene::kOp1, OpeningScene::kOp2, OpeningScene::kOp3},
        {OpeningScene::kOp1, OpeningScene::kOp2, OpeningScene::kOp3, OpeningScene::kOp7},
        {OpeningScene::kOp1, OpeningScene::kOp2, OpeningScene::kOp3, OpeningScene::kOp7, OpeningScene::kOp6,
         OpeningScene::kOp5, OpeningScene::kOp4}};
    std::vector<int32_t> played;
    size_t taken = 0;
    for (int n = 0; n < 12000 && TitleTask() == nullptr; ++n) {
        if (pictures) {
            // Only the last frames before a picture are painted.
            const OpeningScene* next = Running();
            h.Software()->SetPainting(next != nullptr && taken < shots.size() &&
                                      next->kind == shots[taken].scene &&
                                      sceneFrame + 3 >= shots[taken].frame);
        }
        ASSERT_TRUE(h.Step(1));
        const OpeningScene* s = Running();
        if (s != nullptr && (played.empty() || played.back() != s->kind)) {
            played.push_back(s->kind);
        }
        if (!pictures || s == nullptr || taken >= shots.size()) {
            continue;
        }
        const Shot& shot = shots[taken];
        if (s->kind != shot.scene || sceneFrame != shot.frame) {
            continue;
        }
        ++taken;
        EXPECT_TRUE(h.SaveScreenshot(dir + "/" + shot.file));
        EXPECT_GT(Colours(h, 0, 800), 12) << shot.file << " shows a picture";
        if (shot.scene != OpeningScene::kOp1) {
            // The bars cover the top and the bottom 160 px.
            EXPECT_TRUE(Dark(h.Pixel(600, 20))) << shot.file;
            EXPECT_TRUE(Dark(h.Pixel(600, 750))) << shot.file;
        }
        if (shot.scene == OpeningScene::kOp3) {
            EXPECT_GT(Colours(h, 0, 500), 6) << "the backdrop over the left half";
        }
        if (GetParam() == 2) {
            EXPECT_GT(FullColours(h), 50) << shot.file << " is not blank";
        }
    }
    EXPECT_EQ(played, chains[GetParam()]);
    ASSERT_NE(TitleTask(), nullptr);
    EXPECT_EQ(TitleTask()->state, Title::kIntro);
    if (pictures) {
        EXPECT_EQ(taken, shots.size());
    }
    h.Step(5);
    EXPECT_TRUE(h.Running());
}

INSTANTIATE_TEST_SUITE_P(StoryProgress, PlaythroughOpening, ::testing::Values(0, 1, 2));

TEST(PlaythroughOpeningSkip, AKeyOpensTheTitleFromAnyScene) {
    GameHarness h(HarnessBackend::Null, true);
    ASSERT_TRUE(h.Start());
    storyProgress = 2;
    h.Step(1700); // into scene 3
    ASSERT_NE(Running(), nullptr);
    EXPECT_EQ(Running()->kind, OpeningScene::kOp3);
    h.SetKey(platform::kc::X, true);
    h.Step(1);
    ASSERT_NE(TitleTask(), nullptr);
    EXPECT_EQ(Running(), nullptr);
    h.Input().ReleaseAll();
    h.Step(5);
    EXPECT_TRUE(h.Running());
}

} // namespace

} // namespace PlaythroughOpeningTest_file
