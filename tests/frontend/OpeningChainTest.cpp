// The opening's chain of scenes: which scenes play for each story progress and how many frames
// each counts, what each hand-over deletes and sets, the skip rule and the wait for a fade.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/FadeInOut.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "frontend/Op1.h"
#include "frontend/OpeningScene.h"
#include "frontend/Title.h"
#include "harness/DigestCoverage.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "text/ControlMessage.h"

namespace OpeningChainTest_file {

namespace {

namespace kc = platform::kc;

class OpeningChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starting the harness builds the whole opening. Keys are released so that no press
        // reaches the first scene.
        ASSERT_TRUE(h.Start());
        h.Input().ReleaseAll();
    }
    // The running scene: the one scene task that is not waiting.
    static OpeningScene* Running() {
        // Scene tasks share the Title group with the title itself (kind 0), so only the kinds kOp1
        // to kOp7 are looked at. The first one not waiting is returned.
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
            if (t->kind >= OpeningScene::kOp1 && t->kind <= OpeningScene::kOp7 &&
                t->state != OpeningScene::kWaiting) {
                return static_cast<OpeningScene*>(t);
            }
        }
        return nullptr;
    }
    static OpeningScene* Scene(int32_t sceneKind) {
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
            if (t->kind == sceneKind) {
                return static_cast<OpeningScene*>(t);
            }
        }
        return nullptr;
    }
    // The title is the Title-group task of kind 0.
    static const TaskEx* TitleTask() { return Scene(0); }

    struct Played {
        int32_t scene;
        int32_t frames; // frames counted from the start to the fade-out
        bool ok;        // the frame went on counting while the screen faded out
    };
    // Steps until the title stands; the scenes in the order they ran.
    std::vector<Played> PlayToTitle(int cap) {
        std::vector<Played> out;
        int32_t current = -1;
        bool seenFade = false;
        for (int n = 0; n < cap && TitleTask() == nullptr; ++n) {
            h.Step(1);
            const OpeningScene* s = Running();
            if (s == nullptr) {
                continue;
            }
            if (s->kind != current) {
                current = s->kind;
                seenFade = false;
                out.push_back({current, -1, false});
            }
            if (gamePhase == OpeningScene::kPhaseFadeOut) {
                if (!seenFade) {
                    out.back().frames = sceneFrame - 1;
                    seenFade = true;
                } else {
                    out.back().ok = sceneFrame > out.back().frames + 1;
                }
            }
        }
        return out;
    }

    GameHarness h{HarnessBackend::Null, true};
};

TEST_F(OpeningChainTest, StartUpBuildsTheWholeOpening) {
    const OpeningScene* op = Running();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->kind, Op1::kKind);
    // Seven tasks: Op1 running and six scenes waiting.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 7) << "the first scene and six waiting";
    for (int32_t k = OpeningScene::kOp2; k <= OpeningScene::kOp7; ++k) {
        ASSERT_NE(Scene(k), nullptr) << k;
        EXPECT_EQ(Scene(k)->state, OpeningScene::kWaiting);
    }
    for (int32_t g : {TaskGroup::EnemyH, TaskGroup::MyShot2, TaskGroup::Efect4, TaskGroup::Player,
                      TaskGroup::ControlMessage, TaskGroup::FadeInOut, TaskGroup::OggMusic}) {
        EXPECT_EQ(CountTasksOfGroup(g), 1) << "group " << g;
    }
    // The ship is made as kind 111 in state 45, with playerHitState 62.
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Player, 0)->kind, 111);
    EXPECT_EQ(FindTaskByGroup(TaskGroup::Player, 0)->state, 45);
    EXPECT_EQ(playerHitState, 62);
    // The last scene constructor's values hold.
    EXPECT_EQ(forwardSpeed, 0.02f);
    EXPECT_EQ(cameraX, 400.0f);
    EXPECT_EQ(gamePhase, 4);
    EXPECT_EQ(titlePhase, 1);
    EXPECT_EQ(stageId, 9999);
}

struct ChainCase {
    int32_t progress;
    std::vector<int32_t> scenes;
};

class OpeningChainByProgress : public OpeningChainTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(OpeningChainByProgress, TheStoryProgressDecidesHowFarTheChainRuns) {
    const ChainCase& c = GetParam();
    // Frames counted before the fade-out, keyed by scene id. Scenes 19 to 21 always play. Progress
    // 1 adds 25, and progress 2 goes on down through 24, 23 and 22.
    const std::map<int32_t, int32_t> frames = {{19, 950},  {20, 400},  {21, 1000}, {25, 700},
                                               {24, 1000}, {23, 1050}, {22, 1000}};
    storyProgress = c.progress;
    const std::vector<Played> played = PlayToTitle(12000);
    std::vector<int32_t> order;
    for (const Played& p : played) {
        order.push_back(p.scene);
        EXPECT_EQ(p.frames, frames.at(p.scene)) << "scene " << p.scene;
        EXPECT_TRUE(p.ok) << "scene " << p.scene << " kept counting while fading";
    }
    EXPECT_EQ(order, c.scenes);
    ASSERT_NE(TitleTask(), nullptr);
    EXPECT_EQ(TitleTask()->state, Title::kIntro);
    // The scenes the chain did not reach wait undrawn beside the title.
    std::set<int32_t> left;
    for (int32_t k = OpeningScene::kOp1; k <= OpeningScene::kOp7; ++k) {
        if (const OpeningScene* s = Scene(k)) {
            EXPECT_EQ(s->state, OpeningScene::kWaiting) << k;
            left.insert(k);
        }
    }
    // Each scene that played deleted itself, so the waiting ones number seven minus the played
    // count. For progress 1 that is 7 - 4 = 3.
    EXPECT_EQ(left.size(), 7u - c.scenes.size());
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Player), 0);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::FadeInOut), 0);
    EXPECT_GE(CountTasksOfGroup(TaskGroup::OggMusic), 1) << "the opening's music plays on";
}

INSTANTIATE_TEST_SUITE_P(Progress, OpeningChainByProgress,
                         ::testing::Values(ChainCase{0, {19, 20, 21}}, ChainCase{1, {19, 20, 21, 25}},
                                           ChainCase{2, {19, 20, 21, 25, 24, 23, 22}}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             // Gives each instance a readable name such as Progress2.
                             return "Progress" + std::to_string(info.param.progress);
                         });

// One hand-over on its own: the scene at the black end of its fade, with a plain task planted in
// every group, so that the groups it deletes show one by one.
struct HandOverCase {
    int32_t scene;
    int32_t progress;
    std::set<int32_t> deleted;
    int32_t next; // scene id, or 0 for the title
    float speed;  // forwardSpeed afterwards (the next scene's start)
    bool windowReset, poolReset, shipHidden, fadesIn;
};

class OpeningHandOver : public OpeningChainTest, public ::testing::WithParamInterface<HandOverCase> {};

// The groups deleted when a scene hands over to the title. Scene 22's own list is the same without
// 37.
const std::set<int32_t> kToTitle = {0, 18, 14, 9, 3, 4, 6, 2, 44, 19, 20, 21, 22, 23, 12, 42, 33, 37};

TEST_P(OpeningHandOver, DeletesItsGroupsAndStartsWhatFollows) {
    const HandOverCase& c = GetParam();
    storyProgress = c.progress;
    OpeningScene* s = Scene(c.scene);
    ASSERT_NE(s, nullptr);
    // Only the chosen scene may be running, so Op1 is sent back to waiting whenever another scene
    // is tested.
    s->state = OpeningScene::kRunning;
    if (c.scene != OpeningScene::kOp1) {
        Scene(OpeningScene::kOp1)->state = OpeningScene::kWaiting;
    }
    const OpeningScene::HandOver* row = OpeningScene::HandOverOf(c.scene);
    ASSERT_NE(row, nullptr);
    // The scene is put past its last frame and in the fade-out phase. One fade update from a full
    // fade-out leaves the screen black, which the hand-over waits for.
    sceneFrame = row->lastFrame + 64; // counted on while the screen faded out
    gamePhase = OpeningScene::kPhaseFadeOut;
    auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
    fade->Restart(FadeInOut::kFadingOut, 255);
    fade->Update();
    ASSERT_EQ(fade->state, FadeInOut::kBlack);
    auto* window = static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    // Each watched object is put in a state that the hand-over's reset would change. The window
    // gets kind 2000, mode -1 and offset 30, the pool gets one entry, the ship gets state 7 and
    // cameraX gets 123. A reset then shows as kind 2, mode 9999 and offset 0, an empty pool, state
    // 45 and x 400.
    window->kind = 2000;
    window->slideMode = -1;
    window->slideOffset = 30.0f;
    auto* pool = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    pool->AddEntry(9998, 512.0f, 80.0f, 1.0f, 0.0f, -1);
    TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    ship->state = 7;
    cameraX = 123.0f;
    // Planted after the real tasks, so every lookup still finds those first.
    std::map<int32_t, TaskEx*> planted;
    // One plain task for each group from 0 to 50, except Title and OggMusic, at a priority after
    // all the real tasks. A group the hand-over deletes shows as a dead planted task.
    for (int32_t g = 0; g <= 50; ++g) {
        if (g != TaskGroup::Title && g != TaskGroup::OggMusic) {
            planted[g] = CreateTask<TaskEx>(0.99999f);
            planted[g]->groupId = g;
        }
    }
    // A single update at black performs the whole hand-over.
    s->Update();

    for (const auto& [g, t] : planted) {
        EXPECT_EQ(t->alive == 0, c.deleted.count(g) == 1) << "scene " << c.scene << " group " << g;
    }
    EXPECT_EQ(Scene(c.scene), nullptr) << "the scene deleted itself";
    if (c.next == 0) {
        ASSERT_NE(TitleTask(), nullptr);
        EXPECT_EQ(TitleTask()->state, Title::kIntro);
        EXPECT_EQ(TitleTask()->priority, 0.9f);
        EXPECT_EQ(Running(), nullptr);
        EXPECT_EQ(gamePhase, 8) << "the title's own";
    } else {
        EXPECT_EQ(TitleTask(), nullptr);
        const OpeningScene* next = Running();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->kind, c.next);
        EXPECT_EQ(next->state, OpeningScene::kRunning);
        EXPECT_EQ(gamePhase, 4);
        EXPECT_EQ(sceneFrame, 0);
        EXPECT_EQ(forwardSpeed, c.speed);
        EXPECT_EQ(sideSpeed, 0.0f);
        // Only the hand-over from scene 19 leaves cameraX at the planted 123. Every other one sets
        // it to 400.
        EXPECT_EQ(cameraX, c.scene == OpeningScene::kOp1 ? 123.0f : 400.0f) << "scene 2 keeps the camera";
        if (c.fadesIn) {
            ASSERT_EQ(fade->alive, 1);
            EXPECT_EQ(fade->state, FadeInOut::kFadingIn);
        }
        EXPECT_EQ(window->kind == 2 && window->slideMode == 9999 && window->slideOffset == 0.0f,
                  c.windowReset);
        EXPECT_EQ(pool->usedCount() == 0, c.poolReset);
        EXPECT_EQ(ship->state == 45, c.shipHidden);
    }
}

// Scene 21 at progress 0 and scene 25 at progress 1 go to the title with the full title list. At
// progress 2 each scene hands on to the next, down to 22.
INSTANTIATE_TEST_SUITE_P(
    EveryScene, OpeningHandOver,
    ::testing::Values(HandOverCase{19, 2, {}, 20, 0.2f, false, false, false, true},
                      HandOverCase{20, 2, {}, 21, 2.0f, false, true, false, true},
                      HandOverCase{21, 2, {18, 14, 9, 3, 4, 6, 2, 44, 42}, 25, 0.5f, true, true, true, true},
                      HandOverCase{21, 0, kToTitle, 0, 0.0f, false, false, false, false},
                      HandOverCase{25, 2, {9, 44, 37, 18}, 24, 0.25f, true, true, false, true},
                      HandOverCase{25, 1, kToTitle, 0, 0.0f, false, false, false, false},
                      HandOverCase{24, 2, {9, 44, 18}, 23, 0.25f, true, true, false, true},
                      HandOverCase{23, 2, {9, 44, 18}, 22, 2.0f, true, true, false, true},
                      HandOverCase{22,
                                   2,
                                   {0, 18, 14, 9, 3, 4, 6, 2, 44, 19, 20, 21, 22, 23, 12, 42, 33},
                                   0,
                                   0.0f,
                                   false,
                                   false,
                                   false,
                                   false}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) {
        // Names such as Scene21Progress0 tell the hand-overs apart.
        return "Scene" + std::to_string(info.param.scene) + "Progress" + std::to_string(info.param.progress);
    });

TEST_F(OpeningChainTest, TheEndOfSceneTwoPlacesTheFirstMissilesOnALargerWorld) {
    OpeningScene* s = Scene(OpeningScene::kOp2);
    s->state = OpeningScene::kRunning;
    Scene(OpeningScene::kOp1)->state = OpeningScene::kWaiting;
    // Frame 480 is past scene 2's 400 counted frames. The black fade lets this update hand over.
    sceneFrame = 480;
    gamePhase = OpeningScene::kPhaseFadeOut;
    auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
    fade->Restart(FadeInOut::kFadingOut, 255);
    fade->Update();
    viewAngle = 1.0f;
    s->Update();
    EXPECT_EQ(worldWidth, 2000.0f);
    EXPECT_EQ(worldHeight, 2000.0f);
    EXPECT_EQ(viewAngle, 0.0f);
    // The five missiles, kind 14, at these world positions in group order and at priority 0.66.
    // The world grows to 2000 x 2000 and viewAngle is reset to 0.
    const float spawns[5][2] = {{100, -180}, {50, -250}, {220, -30}, {60, 130}, {80, 100}};
    ASSERT_EQ(CountTasksOfGroup(TaskGroup::Enemy), 5);
    for (int i = 0; i < 5; ++i) {
        const TaskEx* m = FindTaskByGroup(TaskGroup::Enemy, i);
        EXPECT_EQ(m->kind, 14);
        EXPECT_EQ(m->worldX, spawns[i][0]) << i;
        EXPECT_EQ(m->worldY, spawns[i][1]) << i;
        EXPECT_EQ(m->priority, 0.66f);
    }
}

TEST_F(OpeningChainTest, AButtonHeldFromBeforeFreezesTheSceneUntilReleasedThenSkips) {
    h.SetKey(kc::X, true);
    // X held from the start freezes sceneFrame at 0 for five steps. After release the frame counts
    // again (3 after three steps), and a fresh C press then skips.
    h.Step(5);
    ASSERT_NE(Running(), nullptr);
    EXPECT_EQ(sceneFrame, 0) << "the scene stands still";
    h.Input().ReleaseAll();
    h.Step(3);
    EXPECT_EQ(sceneFrame, 3);
    h.SetKey(kc::C, true);
    h.Step(1);
    ASSERT_NE(TitleTask(), nullptr);
    EXPECT_EQ(TitleTask()->state, Title::kIntro);
    // The skip removes the waiting scenes, the ship, the fade, the effect pool, the window and the
    // other opening tasks, leaving one music task.
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Title), 1) << "the waiting scenes went too";
    for (int32_t g : {TaskGroup::Player, TaskGroup::FadeInOut, TaskGroup::Efect4, TaskGroup::ControlMessage,
                      TaskGroup::EnemyH, TaskGroup::MyShot2}) {
        EXPECT_EQ(CountTasksOfGroup(g), 0) << "group " << g;
    }
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::OggMusic), 1) << "only the title's own music";
}

TEST_F(OpeningChainTest, ALaterSceneSkipsTooButADirectionNeverDoes) {
    OpeningScene* s = Scene(OpeningScene::kOp3);
    Scene(OpeningScene::kOp1)->state = OpeningScene::kWaiting;
    // Op3 is started directly with forward speed 2.0. Twenty steps holding Left and Down keep it
    // running with sceneFrame at 21, and then V skips.
    s->Start(2.0f);
    h.Step(1);
    h.SetKey(kc::Left, true);
    h.SetKey(kc::Down, true);
    h.Step(20);
    EXPECT_EQ(Running(), s);
    EXPECT_EQ(sceneFrame, 21);
    h.SetKey(kc::V, true);
    h.Step(1);
    EXPECT_NE(TitleTask(), nullptr);
    EXPECT_EQ(Running(), nullptr);
}

TEST_F(OpeningChainTest, WithoutAFadeTheEndOfTheSceneWaits) {
    // With no fade task, the scene reaches its last frame and enters the fade-out phase but holds
    // sceneFrame there. Once a fade exists, 70 steps bring it to Op2.
    KillTasksOfGroup(Running(), TaskGroup::FadeInOut);
    sceneFrame = Op1::kLastFrame;
    h.Step(5);
    EXPECT_EQ(gamePhase, OpeningScene::kPhaseFadeOut);
    EXPECT_EQ(sceneFrame, Op1::kLastFrame) << "the frame does not advance";
    EXPECT_EQ(Running()->kind, Op1::kKind);
    CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingOut);
    h.Step(70);
    EXPECT_EQ(Running()->kind, OpeningScene::kOp2) << "goes on once a fade exists";
    KillTasksOfGroup(Running(), TaskGroup::FadeInOut);
    // Op2 waits the same way at its frame 400 with no fade, while X still skips to the title.
    sceneFrame = 400;
    h.Step(3);
    EXPECT_EQ(Running()->kind, OpeningScene::kOp2);
    h.SetKey(kc::X, true);
    h.Step(1);
    EXPECT_NE(TitleTask(), nullptr) << "the skip rule still works";
}

TEST_F(OpeningChainTest, DigestCoversEveryField) {
    // Op1's digest is checked for the fields of both Op1 and OpeningScene, and two plain scenes
    // for OpeningScene's fields.
    ExpectDigestCoversFields<Op1, OpeningScene>(*static_cast<Op1*>(Running()));
    ExpectDigestCoversFields<OpeningScene>(*Scene(OpeningScene::kOp3));
    ExpectDigestCoversFields<OpeningScene>(*Scene(OpeningScene::kOp7));
}

// The story progress is taken from the save file as it stands there. A value other than 0 and 1,
// whether an edited word or a damaged one, plays the whole chain as 2 does; -1 least of all may be
// mistaken for the "never" of the scenes that always hand over.
class OpeningFromSaveFile : public ::testing::TestWithParam<int32_t> {
  protected:
    // The save file that a run left with the story progress at `progress`.
    static std::string SaveFileWith(int32_t progress) {
        // A first harness runs and sets the progress. Finish writes Sdata.dat, and the whole file
        // is read back as bytes.
        GameHarness first{HarnessBackend::Null, true};
        EXPECT_TRUE(first.Start());
        storyProgress = progress;
        first.Finish(); // the save file is written at exit
        std::ifstream in("Sdata.dat", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_P(OpeningFromSaveFile, AnyProgressButZeroAndOnePlaysTheWholeChain) {
    const std::string bytes = SaveFileWith(GetParam());
    // The save file is 2800 bytes whatever the progress.
    ASSERT_EQ(bytes.size(), 2800u);
    GameHarness h{HarnessBackend::Null, true};
    {
        // The stream's block ends before Start, so the file is closed and complete when the second
        // harness reads it.
        std::ofstream out("Sdata.dat", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(h.Start());
    h.Input().ReleaseAll();
    EXPECT_EQ(storyProgress, GetParam()) << "read as it stands";
    EXPECT_TRUE(h.System().Messages().empty()) << "a valid save file";
    std::vector<int32_t> played;
    const TaskEx* title = nullptr;
    for (int n = 0; n < 12000 && title == nullptr; ++n) {
        h.Step(1);
        // Records each running scene once, when the running kind changes. The title (kind 0) ends
        // the loop.
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
            if (t->kind == 0) {
                title = t;
            } else if (t->state != OpeningScene::kWaiting && (played.empty() || played.back() != t->kind)) {
                played.push_back(t->kind);
            }
        }
    }
    EXPECT_EQ(played, (std::vector<int32_t>{OpeningScene::kOp1, OpeningScene::kOp2, OpeningScene::kOp3,
                                            OpeningScene::kOp7, OpeningScene::kOp6, OpeningScene::kOp5,
                                            OpeningScene::kOp4}));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->state, Title::kIntro);
    EXPECT_EQ(storyProgress, GetParam()) << "the opening leaves it alone";
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, OpeningFromSaveFile,
                         ::testing::Values(-1, -2, 3, 2147483647, -2147483647 - 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // Negating in int64_t keeps -2147483648 from overflowing, so its name
                             // is Minus2147483648.
                             return info.param < 0
                                        ? "Minus" + std::to_string(-static_cast<int64_t>(info.param))
                                        : "Plus" + std::to_string(info.param);
                         });

} // namespace

} // namespace OpeningChainTest_file
