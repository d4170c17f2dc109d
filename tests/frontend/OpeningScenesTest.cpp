// The first three opening scenes: the shrinking picture, caption, message, music and line of
// scene 1; the drifting pictures and bars of scene 2; the battle of scene 3 with its waves, its
// scattered streaks, sparks and explosions (pinned draw by draw) and its wrapping backdrop.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Ogg_music.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "effects/Object.h"
#include "frontend/Op1.h"
#include "frontend/Op2.h"
#include "frontend/Op3.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "shots/EnemyShot.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace OpeningScenesTest_file {

namespace {

namespace kc = platform::kc;

// The game's generator worked out apart from the game's own: the first n numbers after `seed`.
std::vector<int32_t> DrawsAfter(uint32_t seed, int n) {
    // The state is a private copy, so computing expected numbers never moves the game's own
    // generator. Each step is a linear congruential update, and the output is bits 16 to 30 of the
    // new state, so every number lies in 0..32767.
    std::vector<int32_t> out;
    uint32_t s = seed;
    for (int i = 0; i < n; ++i) {
        s = s * 214013u + 2531011u;
        out.push_back(static_cast<int32_t>((s >> 16) & 0x7fffu));
    }
    return out;
}

// Each test gets a fresh harness on the null backend. The scenes therefore begin from the start-up
// state, with scene 1 running on the first step.
class OpeningScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        // All keys are released before the first step, so no input is held when the first frame of
        // a scene runs.
        h.Input().ReleaseAll();
    }
    // Scans the Title group in list order and returns the first task of that kind. It returns null
    // when there is none, and the callers dereference the result without a check.
    static OpeningScene* Scene(int32_t sceneKind) {
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
            if (t->kind == sceneKind) {
                return static_cast<OpeningScene*>(t);
            }
        }
        return nullptr;
    }
    // Makes `sceneKind` the running scene, started as the chain starts it.
    template <class T> T* Run(int32_t sceneKind, float speed) {
        // Scene 1 is the one running after start-up; parking it in the waiting state keeps it from
        // advancing beside the scene started here.
        Scene(OpeningScene::kOp1)->state = OpeningScene::kWaiting;
        auto* s = static_cast<T*>(Scene(sceneKind));
        s->Start(speed);
        return s;
    }
    // Collects every task of `group` with kind k, in the group's list order. The tests index the
    // result as the order in which the scene made the tasks.
    template <class T> static std::vector<T*> Tasks(int32_t group, int32_t k) {
        std::vector<T*> out;
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(group, i); ++i) {
            if (t->kind == k) {
                out.push_back(static_cast<T*>(t));
            }
        }
        return out;
    }
    // Matches the text exactly with strcmp; a null result is how the tests show that a line does
    // not exist yet.
    static const message* Line(const char* text) {
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            if (std::strcmp(static_cast<message*>(t)->text, text) == 0) {
                return static_cast<message*>(t);
            }
        }
        return nullptr;
    }
    static ControlMessage* Window() {
        return static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    }
    // Only opens whose path names the scene-1 track are counted, so other music opened through the
    // harness does not add to the count.
    int MusicOpens() {
        int n = 0;
        for (const auto& c : h.Audio().CallsNamed("MusicOpen")) {
            n += c.path.find("OP1-1.ogg") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    GameHarness h{HarnessBackend::Null, true};
};

TEST_F(OpeningScenesTest, SceneOneBrightensAndShrinksItsPictureUnderTheCaption) {
    struct Case {
        int frames;
        int32_t caption, alpha;
        float scale;
    } cases[] = {
        {100, 100, 0, 1.0f}, {255, 255, 77, 0.9692f}, {611, 255, 255, 0.898f}, {950, 255, 255, 0.8302f}};
    auto* op = static_cast<Op1*>(Scene(OpeningScene::kOp1));
    int done = 0;
    // Each case steps only the difference from the frames already run. For example, the second
    // case steps 255 - 100 = 155 frames.
    for (const Case& c : cases) {
        h.Step(c.frames - done);
        done = c.frames;
        // ASSERT stops the loop on a clock mismatch, since every later check would be taken at the
        // wrong frame.
        ASSERT_EQ(sceneFrame, c.frames);
        EXPECT_EQ(op->captionAlpha, c.caption) << c.frames;
        EXPECT_EQ(op->alpha, c.alpha) << c.frames;
        EXPECT_NEAR(op->scaleX, c.scale, 1e-3) << c.frames;
        EXPECT_EQ(op->scaleY, op->scaleX);
    }
}

TEST_F(OpeningScenesTest, SceneOneOpensItsMessageAndEndsOnItsLine) {
    // After 100 frames the message is not yet number 2; one more frame opens it, so it opens on
    // frame 101.
    h.Step(100);
    EXPECT_NE(Window()->messageNumber, 2);
    h.Step(1);
    EXPECT_EQ(Window()->messageNumber, 2);
    EXPECT_EQ(Window()->kind, 1) << "speaker";
    EXPECT_EQ(Window()->slideMode, 1);
    // 101 + 679 = 780 frames without the line; the line first exists after frame 781.
    h.Step(679);
    EXPECT_EQ(Line("3 YEARS AFTER"), nullptr);
    h.Step(1);
    const message* line = Line("3 YEARS AFTER");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, 2);
    EXPECT_EQ(line->priority, 0.9999f) << "stays visible through the fade";
}

TEST_F(OpeningScenesTest, TheMusicStartsAfter270CountedFrames) {
    h.SetKey(kc::X, true);
    h.Step(40); // held from before: the scene stands still
    h.Input().ReleaseAll();
    // Calls made during the held frames are cleared so that only the counted frames are measured.
    h.Audio().ClearCalls();
    // None of the 40 frames with the key held count toward the 270; the track opens on the 271st
    // frame after the release.
    h.Step(270);
    EXPECT_EQ(MusicOpens(), 0);
    h.Step(1);
    EXPECT_EQ(MusicOpens(), 1);
    EXPECT_EQ(h.Audio().CallsNamed("MusicPlay").size(), 1u);
    const auto* music = static_cast<const Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    EXPECT_EQ(music->channel, Ogg_music::kStageChannel);
}

TEST_F(OpeningScenesTest, WithoutAMusicTaskSceneOneSaysSoAndGoesOn) {
    h.System().ClearMessages();
    // The music task is removed before the scene reaches its music frame, so the scene's lookup of
    // that task fails.
    KillTasksOfGroup(Scene(OpeningScene::kOp1), TaskGroup::OggMusic);
    h.Step(275);
    ASSERT_EQ(h.System().Messages().size(), 1u);
    EXPECT_EQ(h.System().Messages()[0].caption, "サウンド再生できません");
    EXPECT_EQ(h.System().Messages()[0].text, "oggタスクの取得に失敗しました");
    // Exactly one system message, with the clock at 275, shows the scene reported the failure once
    // and kept counting.
    EXPECT_EQ(sceneFrame, 275);
}

TEST_F(OpeningScenesTest, SceneTwoDriftsItsPicturesBehindTheBars) {
    auto* op = static_cast<Op2*>(Scene(OpeningScene::kOp2));
    // Scene 2 is switched on by hand: scene 1 is parked, scene 2 is marked running, and the speed
    // and clock are set directly instead of through Start.
    Scene(OpeningScene::kOp1)->state = OpeningScene::kWaiting;
    op->state = OpeningScene::kRunning;
    forwardSpeed = 0.2f;
    sceneFrame = 0;
    h.Step(1);
    const auto* pool = static_cast<const Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    ASSERT_EQ(pool->usedCount(), 2);
    EXPECT_EQ(pool->e.kind[0], 9998);
    EXPECT_EQ(pool->e.worldY[0], 80.0f);
    EXPECT_EQ(pool->e.worldY[1], 688.0f);
    // 1 + 399 = 400 frames in all; positions are compared with a tolerance because they build up
    // in floats.
    h.Step(399);
    EXPECT_NEAR(op->screenY, 400.0f, 0.01f);
    EXPECT_NEAR(op->textY, 340.0f, 0.01f);
    EXPECT_NEAR(op->bandX, 400.0f, 0.01f);
    EXPECT_EQ(op->grey, 122);
    EXPECT_EQ(CountTasksOfGroup(TaskGroup::Enemy), 0) << "no missile before the scene's end";
}

class OpeningSceneThreeTest : public OpeningScenesTest {
  protected:
    void SetUp() override {
        OpeningScenesTest::SetUp();
        op = Run<Op3>(OpeningScene::kOp3, 2.0f);
        ship = FindTaskByGroup(TaskGroup::Player, 0);
    }
    Op3* op = nullptr;
    TaskEx* ship = nullptr;
};

TEST_F(OpeningSceneThreeTest, TheFirstFrameSetsTheBattleUp) {
    const uint32_t seed = 99;
    // The game is seeded with the same value that DrawsAfter starts from, so each draw the scene
    // makes can be predicted.
    GameSrand(seed);
    // Per streak: speed, y, x, then the streak's own cell draw.
    const std::vector<int32_t> d = DrawsAfter(seed, 20);
    op->Update();
    // The frame's scattered effects may add a sixth streak after these five.
    const auto streaks = Tasks<EnemyShot>(TaskGroup::Object, SingleShotKind::Ember);
    ASSERT_GE(streaks.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Each streak takes four draws, so streak i starts at d[4i]; streak 2, for example, reads
        // d[8] to d[10].
        const int b = 4 * i;
        // The draw modulo 20 gives 0..19, so the speed spans 2.0..3.9; a draw with remainder 5
        // gives 2.5.
        EXPECT_FLOAT_EQ(streaks[i]->speed, static_cast<float>(d[b] % 20) / 10.0f + 2.0f) << i;
        EXPECT_EQ(streaks[i]->worldY, static_cast<float>(d[b + 1] % 500)) << i;
        EXPECT_EQ(streaks[i]->worldX, static_cast<float>(d[b + 2] % 320)) << i;
        EXPECT_EQ(streaks[i]->priority, 0.35f);
    }
    const message* heading = Line("Details Information");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->kind, 14);
    EXPECT_EQ(Window()->messageNumber, 3);
    EXPECT_EQ(Window()->kind, 2000);
    EXPECT_EQ(Window()->slideMode, -1);
    const auto pieces = Tasks<Object>(TaskGroup::Object, 2);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->priority, 0.75f);
    EXPECT_EQ(Tasks<Object>(TaskGroup::Object, 3).size(), 1u);
    EXPECT_EQ(ship->state, 2) << "the ship slides in";
    const auto* pool = static_cast<const Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    EXPECT_EQ(pool->usedCount(), 2) << "the bars";
}

TEST_F(OpeningSceneThreeTest, MissilesComeInFourWaves) {
    struct Case {
        int32_t frame;
        int total;
    } cases[] = {{49, 0}, {50, 3}, {99, 3}, {100, 7}, {112, 9}, {124, 12}, {400, 12}};
    for (const Case& c : cases) {
        // Update runs until the clock has passed the case's frame, so each count is taken just
        // after that frame.
        while (sceneFrame <= c.frame) {
            op->Update();
        }
        int n = 0;
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Enemy, i); ++i) {
            // Kind 14 together with priority 0.66 picks out the missiles. Their totals rise by 3,
            // 4, 2 and 3 at frames 50, 100, 112 and 124.
            n += t->kind == 14 && t->priority == 0.66f ? 1 : 0;
        }
        EXPECT_EQ(n, c.total) << "after frame " << c.frame;
    }
    const TaskEx* last = FindTaskByGroup(TaskGroup::Enemy, 11);
    EXPECT_EQ(last->worldX, -32.0f);
    EXPECT_EQ(last->worldY, 130.0f);
}

TEST_F(OpeningSceneThreeTest, ScatteredEffectsComeFromPinnedDraws) {
    struct Case {
        int32_t r;
        bool streak, explosion, spark;
    } cases[] = {{2, false, true, true},   {12, false, true, false}, {42, true, true, false},
                 {41, true, false, false}, {7, false, false, false}, {4, false, false, true}};
    for (const Case& c : cases) {
        // Clearing the previous case's effects leaves each count at exactly 0 or 1.
        KillTasksOfGroup(op, TaskGroup::Object);
        KillTasksOfGroup(op, TaskGroup::Explosion);
        sceneFrame = 300;
        uint32_t seed = 1;
        // Finds the smallest seed whose first draw modulo 50 equals r, so that first draw alone
        // decides which effects appear.
        while (DrawsAfter(seed, 1)[0] % 50 != c.r) {
            ++seed;
        }
        // Twelve draws cover the largest case: 1 + 3 + 4 + 3 = 11.
        const std::vector<int32_t> d = DrawsAfter(seed, 12);
        GameSrand(seed);
        const float camera = cameraX;
        op->Update();
        EXPECT_FLOAT_EQ(cameraX, camera + 0.4f);
        // In order: r; the streak's speed and x, then its cell; the explosion's y and x, then its own
        // two; the spark's angle, y and x.
        size_t k = 1;
        const auto streaks = Tasks<EnemyShot>(TaskGroup::Object, SingleShotKind::Ember);
        ASSERT_EQ(streaks.size(), c.streak ? 1u : 0u) << "r " << c.r;
        if (c.streak) {
            EXPECT_FLOAT_EQ(streaks[0]->speed, static_cast<float>(d[k] % 20) / 10.0f + 2.0f);
            EXPECT_EQ(streaks[0]->worldX, static_cast<float>(d[k + 1] % 320));
            EXPECT_EQ(streaks[0]->worldY, 0.0f);
            k += 3;
        }
        const auto blasts = Tasks<Explosion>(TaskGroup::Explosion, 0);
        ASSERT_EQ(blasts.size(), c.explosion ? 1u : 0u) << "r " << c.r;
        if (c.explosion) {
            EXPECT_EQ(blasts[0]->worldY, static_cast<float>(d[k] % 600)) << "r " << c.r;
            EXPECT_EQ(blasts[0]->worldX, static_cast<float>(d[k + 1] % 320)) << "r " << c.r;
            EXPECT_EQ(blasts[0]->scaleX, 0.2f);
            EXPECT_EQ(blasts[0]->priority, 0.41f);
            k += 4;
        }
        const auto sparks = Tasks<EnemyShot>(TaskGroup::Object, SingleShotKind::Flicker);
        ASSERT_EQ(sparks.size(), c.spark ? 1u : 0u) << "r " << c.r;
        if (c.spark) {
            const float turn = static_cast<float>(d[k] % 10);
            EXPECT_NEAR(sparks[0]->velX, std::cos(turn) * 8.0f, 1e-4) << "whole radians";
            EXPECT_NEAR(sparks[0]->velY, std::sin(turn) * 8.0f, 1e-4);
            EXPECT_EQ(sparks[0]->worldY, static_cast<float>(d[k + 1] % 600));
            EXPECT_EQ(sparks[0]->worldX, static_cast<float>(d[k + 2] % 320));
            EXPECT_EQ(sparks[0]->priority, 0.39f);
            k += 3;
        }
        // The generator state must equal the seed stepped exactly k times. For r = 2 (explosion
        // and spark) that is 1 + 4 + 3 = 8 steps, which rules out any extra or skipped draw.
        EXPECT_EQ(GameRandState(),
                  [&] {
                      uint32_t s = seed;
                      for (size_t i = 0; i < k; ++i) {
                          s = s * 214013u + 2531011u;
                      }
                      return s;
                  }())
            << "r " << c.r << ": exactly these draws";
    }
}

TEST_F(OpeningSceneThreeTest, TheBackdropWrapsAndStopsWithTheShip) {
    sceneFrame = 300;
    // B moving from 983 to 985 shows a step of 2. A, starting at 984, would reach 986, but it
    // restarts at -550 instead.
    op->scrollA = 984.0f;
    op->scrollB = 983.0f;
    op->Update();
    EXPECT_EQ(op->scrollA, -550.0f);
    EXPECT_EQ(op->scrollB, 985.0f);
    // The ship is first set to state 7 and only then deleted, since the pointer is useless after
    // deletion. In both cases the backdrop, the camera and the generator stay still.
    for (bool missing : {false, true}) {
        if (missing) {
            DeleteTask(ship);
        } else {
            ship->state = 7;
        }
        const float a = op->scrollA, camera = cameraX;
        const uint64_t draws = GameRandCount();
        op->Update();
        EXPECT_EQ(op->scrollA, a) << "missing " << missing;
        EXPECT_EQ(cameraX, camera);
        EXPECT_EQ(GameRandCount(), draws) << "no scattered effects";
    }
}

TEST_F(OpeningSceneThreeTest, AtItsLastFrameTheShipLeaves) {
    // At frame 999 the first Update leaves the ship's state 45 alone. With the ship set to 7, the
    // next Update moves it to 53 and starts the fade-out.
    sceneFrame = 999;
    op->Update();
    EXPECT_EQ(ship->state, 45) << "untouched before";
    ship->state = 7;
    op->Update();
    EXPECT_EQ(ship->state, 53);
    EXPECT_EQ(gamePhase, OpeningScene::kPhaseFadeOut);
}

} // namespace

} // namespace OpeningScenesTest_file
