// The run's tasks: for every stage id and difficulty, the classes, their order, priorities and the
// arguments the stage, the difficulty and the run mode decide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/RunManifest.h"

namespace RunManifestTest_file {

namespace {

using M = RunManifest;

// One wanted task: its class, its priority and its exact argument list. Arguments are compared
// with exact equality, so both their count and their order matter.
struct Expected {
    int32_t cls;
    float priority;
    std::vector<double> args;
};

// Build fills a fixed array of kMaxTasks entries and returns how many it wrote. Only the first n
// entries are copied, so unwritten array slots are never compared.
std::vector<RunTaskEntry> BuildOf(int32_t stage, int32_t difficulty, bool playback) {
    RunTaskEntry e[M::kMaxTasks];
    const int32_t n = M::Build(stage, difficulty, playback, e);
    return std::vector<RunTaskEntry>(e, e + n);
}

// The class is compared by name rather than by id, so a mismatch prints readable names. Priorities
// use EXPECT_FLOAT_EQ, which allows only a few ULPs of difference.
void ExpectEntry(const RunTaskEntry& got, const Expected& want, const std::string& where) {
    EXPECT_EQ(M::ClassName(got.taskClass), std::string(M::ClassName(want.cls))) << where;
    EXPECT_FLOAT_EQ(got.priority, want.priority) << where << " " << M::ClassName(want.cls);
    // ASSERT_EQ here returns from this helper only. A wrong argument count therefore skips the
    // argument loop, which would otherwise read past argCount, while the caller goes on to its
    // next entry.
    ASSERT_EQ(got.argCount, static_cast<int32_t>(want.args.size())) << where << " " << M::ClassName(want.cls);
    for (size_t i = 0; i < want.args.size(); ++i) {
        EXPECT_EQ(got.args[i], want.args[i]) << where << " " << M::ClassName(want.cls) << " argument " << i;
    }
}

// The run's tasks around the stage's own: the head (up to the score task) and the tail.
std::vector<Expected> Head(int32_t s, int32_t divisor, double control) {
    // The base order runs from music to score. Stage-specific entries are spliced in below, and
    // the stage's own tasks come after this head. For example, stage 3 or 11 gives EnemyL priority
    // 0.59, and any other stage gives 0.4.
    std::vector<Expected> v = {
        {M::kOggMusic, 0.999992f, {}},          {M::kFadeInOut, 0.85f, {56}},
        {M::kLockOn, 0.79f, {0, 512.0, 556.0}}, {M::kControlPlayer, 0.86f, {control}},
        {M::kKeyGet, 0.1f, {control}},          {M::kEnemyL, s == 3 || s == 11 ? 0.59f : 0.4f, {}}};
    // Only stage 13 adds EnemyZ directly after EnemyL, which shifts every later index by one.
    if (s == 13) {
        v.push_back({M::kEnemyZ, 0.41f, {}});
    }
    v.push_back({M::kEfect1, s == 13 ? 0.2051f : 0.3f, {}});
    // For stage 9 this gives 0.4, for stage 13 it gives 0.206, and for every other stage it gives
    // 0.475.
    v.push_back({M::kEfect2, s == 9 ? 0.4f : (s == 13 ? 0.206f : 0.475f), {}});
    v.push_back({M::kEfect3, s == 13 ? 0.39f : 0.678f, {}});
    v.push_back({M::kEfect4, 0.798f, {}});
    // Efect5 appears only for stages 8 and 13, between Efect4 and EnemyX.
    if (s == 8 || s == 13) {
        v.push_back({M::kEfect5, 0.85f, {}});
    }
    // The Player's last argument is the stage's divisor. The two LifeBar entries differ only in
    // their first argument (0 and 42), and Score closes the head.
    const std::vector<Expected> rest = {{M::kEnemyX, s == 9 || s == 11 ? 0.65f : 0.67f, {}},
                                        {M::kShadow, 0.45f, {}},
                                        {M::kControlMessage2, 0.951f, {}},
                                        {M::kPlayer, 0.67f, {512.0, 428.0, 4.0, 2, 77, double(divisor)}},
                                        {M::kEnemyH, 0.675f, {}},
                                        {M::kMyShot2, 0.68f, {}},
                                        {M::kEnemyShot2, 0.799f, {}},
                                        {M::kLifeBar, 0.9f, {0, 0}},
                                        {M::kLifeBar, 0.9f, {42, 0}},
                                        {M::kControlMessage, 0.995f, {}},
                                        {M::kShield, 0.9f, {0, 0}},
                                        {M::kScore, 0.995f, {2}}};
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// The run mode only reaches Item2, and Lader always closes the list.
std::vector<Expected> Tail(double runMode) {
    return {{M::kItem2, 0.679f, {runMode}}, {M::kControlEnemy, 0.9f, {}}, {M::kLader, 0.84f, {2}}};
}

// The stage's tasks sit between the head and the tail. They are written as they come out of a run
// that is not playback.
struct StageCase {
    int32_t stage, difficulty;
    int32_t divisor;
    std::vector<Expected> stageTasks; // run mode 1
};

// TimeCount always carries a trailing 0. For example, Clock(0, 2, 35) expects the arguments {0, 2,
// 35, 0}.
Expected Clock(double kind, double minutes, double seconds) {
    return {M::kTimeCount, 0.9f, {kind, minutes, seconds, 0}};
}

// Stages 5, 14 and -1 fall back to Stage1 with no clock. Stage 8 changes its AEcount and clock
// with the difficulty: 148 and 8:15 for difficulty 28, and 134 and 5:15 for difficulty 29.
const std::vector<StageCase>& StageCases() {
    static const std::vector<StageCase> cases = {
        {0, 2, 4824, {{M::kStage0, 0.2f, {1}}, Clock(0, 2, 0)}},
        {1, 2, 6231, {{M::kStage1, 0.2f, {1}}, Clock(0, 2, 35)}},
        {2, 2, 10452, {{M::kStage2, 0.2f, {1}}, Clock(0, 4, 20)}},
        {3,
         2,
         7035,
         {{M::kEfectBG, 0.198f, {3}}, {M::kEfect0, 0.199f, {}}, {M::kStage3, 0.2f, {1}}, Clock(0, 2, 55)}},
        {4, 29, 10854, {{M::kStage4, 0.2f, {1}}, Clock(2, 4, 30)}},
        {5, 2, 4020, {{M::kStage1, 0.2f, {1}}}},
        {6, 28, 9648, {{M::kStage6, 0.2f, {1}}, Clock(0, 3, 8)}},
        {7, 2, 10251, {{M::kStage7, 0.2f, {1}}, Clock(0, 4, 15)}},
        {8,
         28,
         20100,
         {{M::kStage8, 0.2f, {1}}, {M::kLowShot, 0.41f, {}}, {M::kAEcount, 0.845f, {148}}, Clock(2, 8, 15)}},
        {8,
         29,
         12663,
         {{M::kStage8, 0.2f, {1}}, {M::kLowShot, 0.41f, {}}, {M::kAEcount, 0.845f, {134}}, Clock(2, 5, 15)}},
        {8,
         2,
         12663,
         {{M::kStage8, 0.2f, {1}}, {M::kLowShot, 0.41f, {}}, {M::kAEcount, 0.845f, {140}}, Clock(2, 5, 15)}},
        // Any other code counts as NORMAL.
        {8,
         77,
         12663,
         {{M::kStage8, 0.2f, {1}}, {M::kLowShot, 0.41f, {}}, {M::kAEcount, 0.845f, {140}}, Clock(2, 5, 15)}},
        {9, 2, 10130, {{M::kEfectBG, 0.2f, {9}}, {M::kStage9, 0.31f, {1}}, Clock(0, 4, 22)}},
        {10, 2, 12060, {{M::kStage10, 0.2f, {1}}, Clock(0, 3, 0)}},
        {11, 2, 9246, {{M::kStage11, 0.2f, {1}}, Clock(0, 3, 50)}},
        {12, 29, 9246, {{M::kStage12, 0.2f, {1}}, Clock(0, 3, 50)}},
        {13, 28, 16080, {{M::kEfect0, 0.205f, {}}, {M::kStage13, 0.21f, {1}}, Clock(2, 1, 0)}},
        {14, 2, 16080, {{M::kStage1, 0.2f, {1}}}},
        {-1, 2, 16080, {{M::kStage1, 0.2f, {1}}}},
    };
    return cases;
}

// The expected list is head plus stage tasks plus tail, using control 2 and run mode 1 for a build
// that is not playback. Each case is labelled so that a failure names its stage and difficulty.
TEST(RunManifestTest, EveryStageAndDifficultyBuildsThePartsTable) {
    for (const StageCase& c : StageCases()) {
        std::vector<Expected> want = Head(c.stage, c.divisor, 2);
        want.insert(want.end(), c.stageTasks.begin(), c.stageTasks.end());
        const std::vector<Expected> tail = Tail(1);
        want.insert(want.end(), tail.begin(), tail.end());
        const std::vector<RunTaskEntry> got = BuildOf(c.stage, c.difficulty, false);
        const std::string where =
            "stage " + std::to_string(c.stage) + " difficulty " + std::to_string(c.difficulty);
        // A size mismatch aborts the whole test before any indexing, which also skips the
        // remaining cases.
        ASSERT_EQ(got.size(), want.size()) << where;
        for (size_t i = 0; i < want.size(); ++i) {
            ExpectEntry(got[i], want[i], where + " entry " + std::to_string(i));
        }
    }
}

// In playback, the controller, key reader, Stage8 and Item2 expect 9998 as their first argument,
// while Score and Lader keep 2. Each of these classes occurs once in stage 8's list, so the count
// is 6.
TEST(RunManifestTest, PlaybackGivesTheControllerRecorderStageAndItemsTheirModes) {
    const std::vector<RunTaskEntry> got = BuildOf(8, 28, true);
    int checked = 0;
    for (const RunTaskEntry& e : got) {
        switch (e.taskClass) {
        case M::kControlPlayer:
        case M::kKeyGet:
        case M::kStage8:
        case M::kItem2:
            EXPECT_EQ(e.args[0], 9998.0) << M::ClassName(e.taskClass);
            ++checked;
            break;
        case M::kScore:
        case M::kLader:
            EXPECT_EQ(e.args[0], 2.0) << M::ClassName(e.taskClass);
            ++checked;
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(checked, 6);
}

// The stage ids run from -1 to 14, which covers the ids that fall back to Stage1.
TEST(RunManifestTest, TheRadarIsAlwaysTheLastTask) {
    for (int32_t s = -1; s <= 14; ++s) {
        const std::vector<RunTaskEntry> got = BuildOf(s, 2, false);
        // ASSERT_FALSE guards the back() call on an empty list.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().taskClass, M::kLader) << s;
    }
}

TEST(RunManifestTest, ClassesAreNamed) {
    EXPECT_STREQ(M::ClassName(M::kAEcount), "AEcount");
    // An id with no class yields "?" rather than a null pointer.
    EXPECT_STREQ(M::ClassName(999), "?");
}

} // namespace

} // namespace RunManifestTest_file
