// The later opening scenes: the pilots' records of scene 7 rolling up over the fading backdrop,
// the drifting lights and fortress of scene 6, the fleet and its scattered fire in scene 5 (pinned
// draw by draw), and the tactical display of scene 4 with its course line, clock and grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "frontend/Op4.h"
#include "frontend/Op5.h"
#include "frontend/Op6.h"
#include "frontend/Op7.h"
#include "frontend/Title.h"
#include "harness/Draws.h"
#include "harness/GameHarness.h"
#include "hud/TimeCount.h"
#include "shots/EnemyShot.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace OpeningScenes4To7Test_file {

namespace {

// Fixture that boots the game harness once per test and gives each test lookups over the task
// groups and the shared effect pool, so a scene can be started by hand and its pool entries,
// message tasks and other tasks read back directly.
class OpeningScenes4To7Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // Input is released after start so no held key can skip or advance the scene under test.
        ASSERT_TRUE(h.Start());
        h.Input().ReleaseAll();
    }
    static OpeningScene* Scene(int32_t sceneKind) {
        // Group indices are walked from zero until FindTaskByGroup returns null; the first task
        // whose kind matches wins, and nullptr comes back when no Title task has that kind.
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
            if (t->kind == sceneKind) {
                return static_cast<OpeningScene*>(t);
            }
        }
        return nullptr;
    }
    // Makes `sceneKind` the running scene, started as the chain starts it.
    template <class T> T* Run(int32_t sceneKind, float speed) {
        // Scene 1 is parked in its waiting state and the pool is emptied before Start, so the pool
        // and the frame counts seen by a test hold only what the chosen scene adds from its own
        // start.
        Scene(OpeningScene::kOp1)->state = OpeningScene::kWaiting;
        Pool()->ResetPool();
        auto* s = static_cast<T*>(Scene(sceneKind));
        s->Start(speed);
        return s;
    }
    // Returns null once the Efect4 group has been killed, which is why Entries checks the pointer
    // before reading from it.
    static Efect4* Pool() { return static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0)); }
    // Message tasks come back in group order; their count is how the scene tests see exactly one
    // line appear on a given frame.
    static std::vector<const message*> Lines() {
        std::vector<const message*> out;
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Message, i); ++i) {
            out.push_back(static_cast<message*>(t));
        }
        return out;
    }
    // Matching is exact by strcmp, runs of blanks included; a null result is how the tests check
    // that a caption has not yet been shown.
    static const message* Line(const char* text) {
        for (const message* m : Lines()) {
            if (std::strcmp(m->text, text) == 0) {
                return m;
            }
        }
        return nullptr;
    }
    // The kind filter lets a test count only the tasks it cares about, such as one shot kind among
    // all objects, within a single group.
    template <class T> static std::vector<T*> Tasks(int32_t group, int32_t k) {
        std::vector<T*> out;
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(group, i); ++i) {
            if (t->kind == k) {
                out.push_back(static_cast<T*>(t));
            }
        }
        return out;
    }
    // Indices of the live pool entries of kind k, in index order.
    static std::vector<int32_t> Entries(int32_t k) {
        std::vector<int32_t> out;
        const Efect4* p = Pool();
        // Only the first usedCount slots are read; with no pool the result is empty instead of a
        // dereference.
        for (int32_t i = 0; p != nullptr && i < p->usedCount(); ++i) {
            if (p->e.kind[i] == k) {
                out.push_back(i);
            }
        }
        return out;
    }
    // Kills the whole Efect4 group on behalf of the caller, so the next Update of a scene finds no
    // pool to add to.
    static void DropPool(Task* caller) { KillTasksOfGroup(caller, TaskGroup::Efect4); }

    GameHarness h{HarnessBackend::Null, true};
};

// ---- scene 7 ----

TEST_F(OpeningScenes4To7Test, SceneSevenOpensWithPortraitsPlatesAndDates) {
    // One step at speed 0.5 is enough for the opening layout; the six entries must appear in
    // exactly the order of the table below.
    Run<Op7>(OpeningScene::kOp7, 0.5f);
    h.Step(1);
    const Efect4* p = Pool();
    struct Want {
        int32_t kind;
        float x, y, scale;
        int32_t link;
    } want[] = {{9998, 512, 80, 1, -1},  {9998, 512, 688, 1, -1},    {4000, 192, 352, 1.5f, -1},
                {3000, 192, 488, 2, 14}, {4001, 832, 736, 1.5f, -1}, {3000, 832, 872, 2, 15}};
    ASSERT_EQ(p->usedCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p->e.kind[i], want[i].kind) << i;
        EXPECT_EQ(p->e.worldX[i], want[i].x) << i;
        EXPECT_EQ(p->e.worldY[i], want[i].y) << i;
        EXPECT_EQ(p->e.scale[i], want[i].scale) << i;
        EXPECT_EQ(p->e.link[i], want[i].link) << i;
    }
    // Both dates share kind, priority and target scale; only their heights differ, and those are
    // checked next.
    for (const char* date : {"ASD-2998 DEC.02", "ASD-2998 DEC.11"}) {
        const message* m = Line(date);
        ASSERT_NE(m, nullptr) << date;
        EXPECT_EQ(m->kind, 13);
        EXPECT_EQ(m->priority, 0.8f);
        EXPECT_EQ(m->targetScale, 0.75f);
    }
    EXPECT_EQ(Line("ASD-2998 DEC.02")->worldY, 532.0f);
    EXPECT_EQ(Line("ASD-2998 DEC.11")->worldY, 916.0f);
}

TEST_F(OpeningScenes4To7Test, SceneSevenTypesItsRecordLinesWhereTheScrollHasGone) {
    auto* op = Run<Op7>(OpeningScene::kOp7, 0.5f);
    struct Case {
        int32_t frame;
        const char* text; // nullptr: no line that frame
        float x, y;
    } cases[] = {
        {30, "NAME        : ROUDROCK SLAINE", 320.0f, 233.0f},
        {114, "ASD-2998 NOV 057. BATTLE OF BELSHAZZAR   SCORE ER. ", 320.0f, 248.0f - 57.0f + 160.0f},
        {286, "NAME        : VUVER ZEVIVO", 128.0f, 489.0f},
        {370, nullptr, 0, 0},
        {454, "ASD-2995 DEC 041. BATTLE OF GRAUSTARK    SCORE  1. ", 128.0f, 632.0f - 227.0f + 280.0f},
    };
    // done counts the frames stepped since Start, so each case steps only the gap to its frame and
    // then the one frame on which its line should appear.
    int32_t done = 0;
    for (const Case& c : cases) {
        h.Step(c.frame - done);
        const size_t before = Lines().size();
        // Exactly one new message is expected on the stepped frame, so a line that appears early
        // or twice fails the count below.
        h.Step(1);
        done = c.frame + 1;
        if (c.text == nullptr) {
            // Frame 370 has a gap in the record, so no line may be added on it.
            EXPECT_EQ(Lines().size(), before) << c.frame;
            continue;
        }
        ASSERT_EQ(Lines().size(), before + 1) << c.frame;
        const message* m = Line(c.text);
        ASSERT_NE(m, nullptr) << c.frame << " \"" << c.text << "\" with its blanks";
        EXPECT_EQ(m->worldX, c.x) << c.frame;
        // The expected heights are written as sums, e.g. 248 - 57 + 160 = 351 and 632 - 227 + 280
        // = 685.
        EXPECT_EQ(m->worldY, c.y) << c.frame;
        EXPECT_EQ(m->kind, 13);
    }
    // After the last case done is 455, so the scroll must stand at 0.5 * 455 = 227.5, growing by
    // the speed on every frame.
    EXPECT_EQ(op->scrollA, 0.5f * static_cast<float>(done));
    // 27 record lines and the two dates in all.
    h.Step(700 - done);
    EXPECT_EQ(Lines().size(), 29u);
}

TEST_F(OpeningScenes4To7Test, SceneSevensBackdropFadesInAndShrinks) {
    auto* op = Run<Op7>(OpeningScene::kOp7, 0.5f);
    // The alpha reaches 63 after 252 frames and 64 on the next, then holds there; 252 + 1 + 447
    // brings the scene frame to 700.
    h.Step(252);
    EXPECT_EQ(op->alpha, 63);
    h.Step(1);
    EXPECT_EQ(op->alpha, 64);
    h.Step(447);
    ASSERT_EQ(sceneFrame, 700);
    EXPECT_EQ(op->alpha, 64) << "faint to the end";
    // Only an approximate final size is checked, and the backdrop must stay square, with equal x
    // and y scale.
    EXPECT_NEAR(op->scaleX, 1.3f, 1e-3);
    EXPECT_EQ(op->scaleY, op->scaleX);
}

// ---- scene 6 ----

TEST_F(OpeningScenes4To7Test, SceneSixPlacesItsDriftersFromPinnedDrawsThenTheFortress) {
    auto* op = Run<Op6>(OpeningScene::kOp6, 0.25f);
    // The draws the scene will consume are fixed before Update; each drifter uses five of them, so
    // drifter n starts at draw 5n.
    const std::vector<int32_t> d = Draws(11, 50);
    op->Update();
    const Efect4* p = Pool();
    const std::vector<int32_t> drifters = Entries(1020);
    ASSERT_EQ(drifters.size(), 10u);
    for (int n = 0; n < 10; ++n) {
        const int32_t i = drifters[n];
        EXPECT_EQ(i, 2 + n) << "after the two bars";
        // Scale, then y, then x; each drifter draws two more of its own.
        EXPECT_FLOAT_EQ(p->e.scale[i], static_cast<float>(d[5 * n] % 100) / 200.0f + 0.2f) << n;
        EXPECT_EQ(p->e.worldY[i], static_cast<float>(d[5 * n + 1] % 768)) << n;
        // x is draw % 800 + 112, so drifters land between 112 and 911.
        EXPECT_EQ(p->e.worldX[i], static_cast<float>(d[5 * n + 2] % 800 + 112)) << n;
        EXPECT_EQ(p->e.angle[i], 0.25f);
    }
    ASSERT_EQ(Entries(1030).size(), 1u);
    const int32_t f = Entries(1030)[0];
    EXPECT_EQ(f, 12);
    EXPECT_EQ(p->e.worldX[f], 512.0f);
    EXPECT_EQ(p->e.scale[f], 1.1f);
    EXPECT_EQ(p->e.angle[f], 0.12f);
    // Two bars, ten drifters and the fortress fill entries 0 to 12, and the fortress parts take
    // the six slots after them.
    EXPECT_EQ(p->usedCount(), 19) << "the fortress with its six parts";
}

TEST_F(OpeningScenes4To7Test, SceneSixCaptionsAndScrollAndNoDrawsWithoutAPool) {
    auto* op = Run<Op6>(OpeningScene::kOp6, 0.25f);
    // With the pool gone, Update must consume no random draws at all; the random count is compared
    // before and after.
    DropPool(op);
    const uint64_t drawn = GameRandCount();
    op->Update();
    EXPECT_EQ(GameRandCount(), drawn) << "the add is skipped whole";
    // The first caption appears on the hundredth frame: absent after 99 steps, present after one
    // more.
    h.Step(99);
    EXPECT_EQ(Line("BERGNAND DIMENSION PHASE RTANSITION SPATIOTEMPORAL WEAPON"), nullptr);
    h.Step(1);
    const message* first = Line("BERGNAND DIMENSION PHASE RTANSITION SPATIOTEMPORAL WEAPON");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 9);
    EXPECT_EQ(first->priority, 0.998f);
    EXPECT_EQ(first->worldY, 550.0f);
    h.Step(10);
    const message* second = Line("BLACK MORE");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->worldY, 578.0f);
    EXPECT_EQ(second->targetScale, 1.0f);
    // The manual Update plus 110 steps makes 111 frames at 0.25 each.
    EXPECT_FLOAT_EQ(op->scrollA, 0.25f * 111.0f);
}

// ---- scene 5 ----

TEST_F(OpeningScenes4To7Test, SceneFiveSetsTheFleetOutRandomThenFixed) {
    auto* op = Run<Op5>(OpeningScene::kOp5, 0.25f);
    // The first 50 escorts each consume three draws (scale, y, x); the last six are placed without
    // draws.
    const std::vector<int32_t> d = Draws(23, 160);
    op->Update();
    const Efect4* p = Pool();
    const std::vector<int32_t> escorts = Entries(1010);
    ASSERT_EQ(escorts.size(), 56u);
    for (int n = 0; n < 50; ++n) {
        const int32_t i = escorts[n];
        // Each escort is followed by its two engine entries, hence a stride of three after the two
        // leading entries.
        EXPECT_EQ(i, 2 + 3 * n) << "each with its two engines";
        // Scale is draw % 1000 / 10000 + 0.05, so 0.05 up to 0.1499; y runs from 300 to 399 and x
        // from 112 to 1011.
        EXPECT_FLOAT_EQ(p->e.scale[i], static_cast<float>(d[3 * n] % 1000) / 10000.0f + 0.05f) << n;
        EXPECT_EQ(p->e.worldY[i], static_cast<float>(d[3 * n + 1] % 100 + 300)) << n;
        EXPECT_EQ(p->e.worldX[i], static_cast<float>(d[3 * n + 2] % 900 + 112)) << n;
        EXPECT_EQ(p->e.drawLayer[i], 2);
    }
    const float fixedX[] = {120, 280, 510, 1000, 930, 412};
    const int32_t fixedLayer[] = {4, 4, 4, 4, 4, 8};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(p->e.worldX[escorts[50 + n]], fixedX[n]) << n;
        EXPECT_EQ(p->e.drawLayer[escorts[50 + n]], fixedLayer[n]) << n;
    }
    ASSERT_EQ(Entries(1000).size(), 1u);
    const int32_t flagship = Entries(1000)[0];
    EXPECT_GT(flagship, escorts.back());
    EXPECT_EQ(p->e.scale[flagship], 2.0f);
    EXPECT_EQ(p->e.drawLayer[flagship], 11);
    // Two leading entries, 56 escorts with two engines each, and four more entries with the
    // flagship give 174.
    EXPECT_EQ(p->usedCount(), 2 + 56 * 3 + 4);
}

TEST_F(OpeningScenes4To7Test, SceneFiveScattersFromOneNumberAFrameAndStopsItsFireAt400) {
    auto* op = Run<Op5>(OpeningScene::kOp5, 0.25f);
    h.Step(1);
    struct Case {
        int32_t frame, r;
        bool streak, explosion, spark;
    } cases[] = {{399, 12, false, true, false},  {399, 3, false, false, true},  {399, 42, true, true, false},
                 {400, 12, false, false, false}, {400, 3, false, false, false}, {400, 42, true, false, false},
                 {1040, 45, true, false, false}, {200, 20, false, false, false}};
    for (const Case& c : cases) {
        // Each case clears the objects, explosions and messages left by the last one, so every
        // count below sees only this Update.
        KillTasksOfGroup(op, TaskGroup::Object);
        KillTasksOfGroup(op, TaskGroup::Explosion);
        KillTasksOfGroup(op, TaskGroup::Message);
        sceneFrame = c.frame;
        uint32_t seed = 1;
        // The seed is searched until its first draw % 50 gives the wanted roll r; Draws with that
        // seed then pins every draw that Update will make.
        while (Draws(seed, 1)[0] % 50 != c.r) {
            ++seed;
        }
        const std::vector<int32_t> d = Draws(seed, 12);
        op->Update();
        // k starts at 1 because the roll itself is the first draw; each effect that fires moves k
        // past the draws it consumed.
        size_t k = 1;
        const auto streaks = Tasks<EnemyShot>(TaskGroup::Object, SingleShotKind::Ember);
        ASSERT_EQ(streaks.size(), c.streak ? 1u : 0u) << c.frame << " r " << c.r;
        if (c.streak) {
            EXPECT_FLOAT_EQ(streaks[0]->speed, static_cast<float>(d[k] % 20) / 10.0f + 0.25f);
            EXPECT_EQ(streaks[0]->worldX, static_cast<float>(d[k + 1] % 1024));
            EXPECT_EQ(streaks[0]->worldY, 0.0f);
            EXPECT_EQ(streaks[0]->priority, 0.35f);
            // A streak at 0.25 speed or more, from x = draw % 1024 at the top edge, uses three
            // draws in all.
            k += 3; // speed, x, then the streak's own cell
        }
        const auto blasts = Tasks<Explosion>(TaskGroup::Explosion, 0);
        ASSERT_EQ(blasts.size(), c.explosion ? 1u : 0u) << c.frame << " r " << c.r;
        if (c.explosion) {
            EXPECT_EQ(blasts[0]->worldY, static_cast<float>(d[k] % 768));
            EXPECT_EQ(blasts[0]->worldX, static_cast<float>(d[k + 1] % 1024));
            EXPECT_EQ(blasts[0]->scaleX, 0.2f);
            // An explosion takes y before x and uses four draws in all.
            k += 4;
        }
        const auto sparks = Tasks<EnemyShot>(TaskGroup::Object, SingleShotKind::Flicker);
        ASSERT_EQ(sparks.size(), c.spark ? 1u : 0u) << c.frame << " r " << c.r;
        if (c.spark) {
            // The spark's heading is a whole number of radians from 0 to 9, so velX is cos of that
            // integer times 8.
            const float turn = static_cast<float>(d[k] % 10);
            EXPECT_NEAR(sparks[0]->velX, std::cos(turn) * 8.0f, 1e-4) << "whole radians";
            EXPECT_EQ(sparks[0]->worldY, static_cast<float>(d[k + 1] % 768));
            EXPECT_EQ(sparks[0]->worldX, static_cast<float>(d[k + 2] % 1024));
            k += 3;
        }
        uint32_t state = seed;
        for (size_t i = 0; i < k; ++i) {
            // The game generator is advanced once per draw, k times from the seed; e.g. r = 42 at
            // frame 399 gives 1 + 3 + 4 = 8 steps, and any extra or missing draw changes the final
            // state.
            state = state * 214013u + 2531011u;
        }
        EXPECT_EQ(GameRandState(), state) << c.frame << " r " << c.r << ": exactly these draws";
    }
}

TEST_F(OpeningScenes4To7Test, SceneFiveFlashesAt150AndCaptionsItsLoss) {
    auto* op = Run<Op5>(OpeningScene::kOp5, 0.25f);
    struct Event {
        int32_t frame;
        const char* text; // nullptr: the flash
        float y;
    } events[] = {{40, "A.G.F.E  MAIN FORCE FLEET OF 291st GALAXY DISTRICT SUBDUAL.", 542.0f},
                  {50, "30223 SHIPS HEREINAFTER OF FLAGSHIP 'LUCIMIENTO'", 570.0f},
                  {150, nullptr, 300.0f},
                  {690, "ASD-3001 NOV.43", 334.0f},
                  {770, "A.G.F.E ALL MILITARY POWER 77.89% WAS LOST...", 359.0f}};
    int32_t done = 0;
    for (const Event& ev : events) {
        h.Step(ev.frame - done);
        // Before the event frame neither the caption nor the flash entry may exist yet; the step
        // after must produce it.
        if (ev.text == nullptr) {
            EXPECT_TRUE(Entries(2001).empty());
        } else {
            EXPECT_EQ(Line(ev.text), nullptr) << ev.text;
        }
        h.Step(1);
        done = ev.frame + 1;
        if (ev.text == nullptr) {
            ASSERT_EQ(Entries(2001).size(), 1u);
            // The flash is pool entry kind 2001 at x 400 and y 300.
            EXPECT_EQ(Pool()->e.worldX[Entries(2001)[0]], 400.0f);
            EXPECT_EQ(Pool()->e.worldY[Entries(2001)[0]], ev.y);
            continue;
        }
        const message* m = Line(ev.text);
        ASSERT_NE(m, nullptr) << ev.text;
        EXPECT_EQ(m->worldY, ev.y) << ev.text;
        EXPECT_EQ(m->kind, 9);
        // Every caption shares kind 9 and a priority above the fade.
        EXPECT_EQ(m->priority, 0.9999f) << "over the fade";
    }
    // The scroll starts from 384 and adds 0.25 for each of the 771 frames stepped, giving 576.75.
    EXPECT_NEAR(op->scrollA, 384.0f + 0.25f * 771.0f, 1e-2);
}

// ---- scene 4 ----

TEST_F(OpeningScenes4To7Test, SceneFourLaysItsDisplayOutInOrder) {
    // After the first step at speed 2 the display must hold exactly these 34 entries in this
    // order; inserting or reordering any entry breaks the index-based checks below.
    Run<Op4>(OpeningScene::kOp4, 2.0f);
    h.Step(1);
    const Efect4* p = Pool();
    const std::vector<int32_t> kinds = {
        9998, 9998, 9990, 9991, 9800, 9000, 9001, 9002, 9003, 9005, 9006, 9007, 9005, 9006, 9007, 9010, 9020,
        9025, 9022, 9992, 9010, 9020, 9022, 9992, 9010, 9020, 9022, 9992, 9010, 9020, 9025, 9021, 9035, 9993};
    ASSERT_EQ(p->usedCount(), static_cast<int32_t>(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(p->e.kind[i], kinds[i]) << i;
    }
    // The pointers turn by the arc tangents of their offsets.
    const std::vector<int32_t> pointers = Entries(9992);
    ASSERT_EQ(pointers.size(), 3u);
    // atan2 takes y before x, so the offsets read as (y, x) pairs.
    EXPECT_NEAR(p->e.angle[pointers[0]], std::atan2(87.0f, -60.0f), 1e-4);
    EXPECT_NEAR(p->e.angle[pointers[1]], std::atan2(-18.0f, -105.0f), 1e-4);
    EXPECT_NEAR(p->e.angle[pointers[2]], std::atan2(-88.0f, -40.0f), 1e-4);
    EXPECT_EQ(p->e.scaleX[pointers[0]], 6.0f);
    EXPECT_EQ(p->e.srcLeft[Entries(9010)[3]], 160.0f) << "the one of link 9999";
    // The countdown clock starts at 48:32 with fraction 12.
    const auto clocks = Tasks<TimeCount>(TaskGroup::TimeCount, TimeCount::kCountdown);
    ASSERT_EQ(clocks.size(), 1u);
    EXPECT_EQ(clocks[0]->minutes, 48);
    EXPECT_EQ(clocks[0]->seconds, 32);
    EXPECT_EQ(clocks[0]->fraction, 12);
    EXPECT_EQ(clocks[0]->priority, 0.9f);
}

TEST_F(OpeningScenes4To7Test, SceneFourDrawsItsCourseStepByStep) {
    Run<Op4>(OpeningScene::kOp4, 2.0f);
    const Efect4* p = Pool();
    std::vector<std::pair<float, float>> course;
    int32_t at350 = 0;
    // Frames 0 to 440 are stepped one by one; only the frame-350 step records how many entries it
    // added.
    for (int32_t f = 0; f <= 440; ++f) {
        const int32_t before = p->LiveEntryCount();
        h.Step(1);
        if (f == 350) {
            at350 = p->LiveEntryCount() - before;
        }
    }
    for (int32_t i : Entries(9030)) {
        course.emplace_back(p->e.worldX[i], p->e.worldY[i]);
    }
    // The diagonal runs from (144, 368) to (304, 208) in ten steps of +16 x and -16 y; the level
    // part adds 24 x per step, so step 30 is 328 + 19 * 24 = 784.
    ASSERT_EQ(course.size(), 31u) << "11 diagonal and 20 level steps";
    EXPECT_EQ(course[0], std::make_pair(144.0f, 368.0f));
    EXPECT_EQ(course[10], std::make_pair(304.0f, 208.0f));
    EXPECT_EQ(course[11], std::make_pair(328.0f, 208.0f));
    EXPECT_EQ(course[30], std::make_pair(784.0f, 208.0f));
    // The frame-350 step adds three entries: the course step at x 640 among them.
    EXPECT_EQ(at350, 3);
    const std::vector<int32_t> marks = Entries(9035);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(p->e.worldX[marks[1]], 528.0f);
    EXPECT_EQ(p->e.scale[marks[1]], 1.2f) << "kept, though the mark is drawn at its own size";
    ASSERT_EQ(Entries(9023).size(), 1u);
    EXPECT_EQ(p->e.worldX[Entries(9023)[0]], 420.0f);
    ASSERT_EQ(Entries(9011).size(), 1u) << "the new contact at 430";
    EXPECT_EQ(p->e.worldX[Entries(9011)[0]], 820.0f);
    // Frame by frame: a step on each multiple of 10 from 110 to 410 only.
    struct Case {
        int32_t frame;
        bool step;
        float x, y;
    } cases[] = {{100, false, 0, 0},    {105, false, 0, 0},    {110, true, 144, 368},
                 {210, true, 304, 208}, {215, false, 0, 0},    {220, true, 328, 208},
                 {350, true, 640, 208}, {410, true, 784, 208}, {420, false, 0, 0}};
    for (const Case& c : cases) {
        float x = 0, y = 0;
        // CourseStep is static and pure: for frame 110 + 10n up to 410 it writes step n and
        // returns true; any other frame returns false and leaves x and y alone.
        EXPECT_EQ(Op4::CourseStep(c.frame, x, y), c.step) << c.frame;
        if (c.step) {
            EXPECT_EQ(x, c.x) << c.frame;
            EXPECT_EQ(y, c.y) << c.frame;
        }
    }
}

TEST_F(OpeningScenes4To7Test, SceneFourWithoutAPoolStillShowsGridClockAndMessageAndEnds) {
    auto* op = Run<Op4>(OpeningScene::kOp4, 2.0f);
    DropPool(op);
    h.Step(1);
    // Losing the pool must not stop the clock from being created.
    EXPECT_EQ(Tasks<TimeCount>(TaskGroup::TimeCount, TimeCount::kCountdown).size(), 1u);
    const int32_t before = drawCount;
    // Draw is called with a null target and must still count one draw per grid cell, 25 columns by
    // 64 rows.
    op->Draw(nullptr);
    EXPECT_EQ(drawCount - before, 25 * 64) << "every column counts, seen or not";
    // 500 frames in, a control message window numbered 23 must be open with slide mode 0.
    h.Step(500);
    auto* window = static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->messageNumber, 23);
    EXPECT_EQ(window->kind, 2002);
    EXPECT_EQ(window->slideMode, 0);
    // After another 800 frames a Title task of kind 0 must exist and the countdown clock must be
    // gone.
    h.Step(800);
    bool title = false;
    for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Title, i); ++i) {
        title = title || t->kind == 0;
    }
    EXPECT_TRUE(title) << "the sequence ends on the title";
    EXPECT_TRUE(Tasks<TimeCount>(TaskGroup::TimeCount, TimeCount::kCountdown).empty());
}

} // namespace

} // namespace OpeningScenes4To7Test_file
