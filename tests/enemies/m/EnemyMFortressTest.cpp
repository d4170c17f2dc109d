// The final stage's eye fortress: the core and its six members, the arms' swing that exposes the eye,
// the core's missiles, the eye's colour and fall, and the burning that follows.
#include "enemies/m/EnemyMFortress.h"

#include <vector>

#include "enemies/m/EnemyMFixture.h"
#include "core/Random.h"
#include "core/TaskArena.h"

namespace enemym_test {
namespace EnemyMFortressTest_file {
namespace {

using namespace EnemyMFortress;

// Stage 13 needs 10 targets; each fortress test builds the core and reads its members through the
// EnemyM group.
class EyeFortressTest : public EnemyMTestBase {
  public:
    void SetUp() override {
        EnemyMTestBase::SetUp();
        stageId = 13;
        targetsNeeded = 10;
    }
    EnemyM* Build() {
        // The core's serial is taken and objectSerial advanced before creation, so the six members
        // take the next six serials.
        const int32_t s = objectSerial;
        objectSerial += 1;
        return CreateTask<EnemyM>(0.65f, kCore, cameraX, cameraY, 3.1415f, s, -1, 1.0f, -1);
    }
    static void Clear() {
        // Deletes the group's first object until none is left, relying on each deletion removing
        // it from the group.
        while (TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, 0)) {
            DeleteTask(t);
        }
    }
    // The first live object of a kind, or null.
    static EnemyM* Find(int32_t kind) {
        const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
        for (int32_t k = 0; k < n; ++k) {
            auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
            if (m->kind == kind) {
                return m;
            }
        }
        return nullptr;
    }
    // Kinds in the group's order, which follows priority rather than creation.
    static std::vector<int32_t> ListKinds() {
        std::vector<int32_t> out;
        const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
        for (int32_t k = 0; k < n; ++k) {
            out.push_back(FindTaskByGroup(TaskGroup::EnemyM, k)->kind);
        }
        return out;
    }
    // Counts recorded sound calls with the given id.
    int Sounds(int32_t id) const {
        int n = 0;
        for (const Call& c : rec.Named("sound")) {
            n += c.kind == id ? 1 : 0;
        }
        return n;
    }
};

TEST_F(EyeFortressTest, TheCoreMakesItsSixMembersLinkedByItsKind) {
    struct Case {
        int32_t difficulty;
        float eyeHp;
    } cases[] = {{29, 128.0f}, {2, 256.0f}, {28, 256.0f}};
    for (const Case& c : cases) {
        // Each case clears the previous case's fortress so that Find and ListKinds see only the
        // new one.
        Clear();
        difficulty = c.difficulty;
        const int32_t first = objectSerial;
        EnemyM* core = Build();
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->angle, 1.5707963705f) << "its set-up replaces the argument";
        EXPECT_EQ(core->moveMode, 502);
        EXPECT_EQ(ListKinds(), (std::vector<int32_t>{51, 52, 56, 58, 54, 55, 53})) << "by priority";
        // The creation order, which the serials follow, differs from the group's priority order
        // checked above.
        const int32_t order[] = {kRing, kFrame, kLeftArm, kRightArm, kEye, kGlow};
        for (int n = 0; n < 6; ++n) {
            EnemyM* m = Find(order[n]);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->serial, first + 1 + n) << order[n];
            EXPECT_EQ(m->linkId, kCore) << "the core's kind, not an index";
            EXPECT_EQ(m->angle, 1.5707963705f);
            EXPECT_EQ(m->textureSlot, 16);
        }
        // The eye starts at 128 hit points on difficulty 29 and at 256 on both 2 and 28.
        EXPECT_EQ(Find(kEye)->hp, c.eyeHp);
        EXPECT_EQ(Find(kEye)->maxHp, c.eyeHp);
        EXPECT_EQ(Find(kFrame)->priority, 0.661f);
        EXPECT_EQ(Find(kGlow)->priority, 0.6591f);
    }
}

TEST_F(EyeFortressTest, TheArmsOpenOnTheFirstFrameAndTheEyeIsExposedFor122Frames) {
    difficulty = 2;
    Build();
    std::vector<int> exposed;
    float widest = 0.0f;
    int soundAtClose = 0;
    for (int f = 1; f <= 123; ++f) {
        UpdateAllTasks();
        EnemyM* eye = Find(kEye);
        EnemyM* left = Find(kLeftArm);
        ASSERT_NE(eye, nullptr);
        // An exposed eye has hit layer 76 and lock count 9999, a closed one lock count -9999, and
        // the loop checks both every frame.
        if (eye->hitLayer == 76) {
            exposed.push_back(f);
            EXPECT_EQ(eye->lockCount, 9999);
        } else {
            EXPECT_EQ(eye->lockCount, -9999);
        }
        // The left arm's velX tracks how far the swing opens.
        widest = std::max(widest, left->velX);
        if (f == 92) {
            soundAtClose = Sounds(63);
        }
    }
    ASSERT_FALSE(exposed.empty());
    EXPECT_EQ(exposed.front(), 1);
    size_t run = 1; // the first opening: frames 1, 2, 3, ... without a gap
    while (run < exposed.size() && exposed[run] == exposed[run - 1] + 1) {
        ++run;
    }
    // The eye stays exposed from frame 1 through frame 122.
    EXPECT_EQ(run, 122u);
    EXPECT_NEAR(widest, 0.29f, 1e-4f) << "29 steps of 0.01";
    EXPECT_NEAR(Find(kLeftArm)->velX, 0.0f, 1e-4f) << "closed again";
    EXPECT_NEAR(Find(kRightArm)->velX, 0.0f, 1e-4f);
    EXPECT_EQ(soundAtClose, 2) << "the opening, then the left arm's closing at frame 92";
    const int32_t mode = Find(kCore)->moveMode;
    // After a full opening the core may be in any of these three modes.
    EXPECT_TRUE(mode == 502 || mode == 503 || mode == 8) << mode;
}

// When the arms have closed (mode 4) the core draws its new turn: the way first (r % 2), then
// `counter`, then `counter2`, each r % P with P 600 on EASY and NORMAL, 300 on HARD and any other code.
TEST_F(EyeFortressTest, AClosedCoreDrawsItsWayThenCounterThenCounter2) {
    const struct {
        int32_t difficulty, period, way;
    } cases[] = {{29, 600, 0}, {2, 600, 1}, {28, 300, 0}, {7, 300, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Clear();
        difficulty = c.difficulty;
        EnemyM* core = Build();
        ASSERT_NE(core, nullptr);
        // Mode 4 is the closed state that makes the core draw its new turn.
        core->moveMode = 4;
        // Two counts that differ from each other and from the draws by a period one off.
        uint32_t seed = 1;
        std::vector<int32_t> r;
        // Seeds are tried from 1 upward until the way matches and both counts would expose an
        // off-by-one period or a swapped order.
        for (;; ++seed) {
            r = Draws(seed, 3);
            const int32_t p = c.period;
            const bool apart = r[1] % p != r[2] % p && r[1] % p != r[1] % (p - 1) &&
                               r[1] % p != r[1] % (p + 1) && r[2] % p != r[2] % (p - 1) &&
                               r[2] % p != r[2] % (p + 1);
            if (r[0] % 2 == c.way && apart) {
                break;
            }
        }
        GameSrand(seed);
        core->Update();
        // Way 0 gives mode 502 and way 1 mode 503.
        EXPECT_EQ(core->moveMode, c.way == 0 ? 502 : 503);
        EXPECT_EQ(core->counter, r[1] % c.period);
        EXPECT_EQ(core->counter2, r[2] % c.period);
    }
}

TEST_F(EyeFortressTest, TheCoreThrowsMissilesAtTheDifficultysCadence) {
    struct Case {
        int32_t difficulty, first, every;
    } cases[] = {
        {29, 1, 41},
        {2, 1, 21},
        {28, 1, 16},
        {7, 101, 301}, // any other code: the turn period, and the timer's 200 is not yet past it
    };
    for (const Case& c : cases) {
        Clear();
        rec.calls.clear();
        difficulty = c.difficulty;
        Build();
        std::vector<int> at;
        // The loop runs exactly long enough for three launches, so a fourth would not be seen and
        // a late third would fail.
        for (int f = 1; f <= c.first + 2 * c.every; ++f) {
            const size_t before = rec.Named("missile").size();
            UpdateAllTasks();
            if (rec.Named("missile").size() > before) {
                at.push_back(f);
            }
        }
        // The first launch comes at frame 1 on the known codes, and at frame 101 for any other
        // code.
        EXPECT_EQ(at, (std::vector<int>{c.first, c.first + c.every, c.first + 2 * c.every})) << c.difficulty;
        for (const Call& m : rec.Named("missile")) {
            EXPECT_EQ(m.kind, 211);
        }
    }
}

TEST_F(EyeFortressTest, TheEyeTurnsFromGreenThroughYellowToRed) {
    struct Case {
        int32_t difficulty;
        float hp;
        int32_t red, green;
    } cases[] = {
        {29, 128.0f, 0, 255}, {29, 96.0f, 128, 255}, {29, 64.0f, 255, 255}, {29, 32.0f, 255, 128},
        {2, 256.0f, 0, 255},  {2, 192.0f, 128, 255}, {2, 128.0f, 255, 255}, {2, 20.5f, 255, 40},
    };
    for (const Case& c : cases) {
        Clear();
        difficulty = c.difficulty;
        Build();
        EnemyM* eye = Find(kEye);
        eye->hp = c.hp;
        // Green is reset to 255 so that each case's colour comes only from the eye's hp.
        eye->colorG = 255;
        UpdateAllTasks();
        // From full to half hit points red rises from 0 to 255 with green at 255; below half green
        // falls from 255, as in 192 of 256 giving red 128 and 20.5 giving green 40.
        EXPECT_EQ(eye->colorR, c.red) << c.difficulty << " " << c.hp;
        EXPECT_EQ(eye->colorG, c.green) << c.difficulty << " " << c.hp;
        EXPECT_EQ(Find(kGlow)->colorR, c.red) << "the glow takes the eye's colour";
    }
}

// Runs frames until the fortress has fallen; returns the frame the ring was counted at and the core's
// mode at that moment.
struct Fall {
    // The first frame at which targetsDestroyed rose.
    int ringCountedAt = 0;
    // The core's subMode at that frame, or -1 when no core was found.
    int32_t coreModeThen = 0;
    // The first frame the core reached subMode 63; a non-zero value ends the loop.
    int coreWreckAt = 0;
};

// Each frame finds the core afresh, the last kCore in the group, because objects are deleted as
// the fortress burns; the loop gives up after 2000 frames.
Fall BurnDown() {
    Fall fall;
    for (int f = 1; f <= 2000 && fall.coreWreckAt == 0; ++f) {
        const int32_t before = targetsDestroyed;
        UpdateAllTasks();
        EnemyM* core = nullptr;
        const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
        for (int32_t k = 0; k < n; ++k) {
            auto* m = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
            if (m->kind == kCore) {
                core = m;
            }
        }
        // Only the first rise is recorded.
        if (targetsDestroyed > before && fall.ringCountedAt == 0) {
            fall.ringCountedAt = f;
            fall.coreModeThen = core != nullptr ? core->subMode : -1;
        }
        if (core != nullptr && core->subMode == 63) {
            fall.coreWreckAt = f;
        }
    }
    return fall;
}

TEST_F(EyeFortressTest, TheEyesFallBurnsTheFortressAndTheRingCountsBeforeTheCore) {
    difficulty = 29;
    // A fixed seed makes the burn and its timing repeat on every run.
    GameSrand(5);
    Build();
    UpdateAllTasks();
    EnemyM* eye = Find(kEye);
    eye->hp = -0.5f; // just past its end: its own step sees it
    UpdateAllTasks();
    EXPECT_EQ(Find(kEye), nullptr);
    EnemyM* core = Find(kCore);
    EXPECT_EQ(core->subMode, 45);
    EXPECT_EQ(Sounds(9), 1) << "the eye's fall";
    EXPECT_EQ(Find(kGlow), nullptr) << "the glow goes with it";
    // One more frame lets the members take up the burn started by the eye's fall.
    UpdateAllTasks();
    struct Member {
        int32_t kind;
        float budget;
    } members[] = {{kRing, 64.0f}, {kFrame, 64.0f}, {kLeftArm, 32.0f}, {kRightArm, 48.0f}};
    for (const Member& m : members) {
        ASSERT_NE(Find(m.kind), nullptr);
        EXPECT_EQ(Find(m.kind)->subMode, 45) << m.kind;
        // Each member's maxHp becomes its own burn budget, from 32 to 64.
        EXPECT_EQ(Find(m.kind)->maxHp, m.budget) << m.kind;
        EXPECT_LT(Find(m.kind)->hp, 0.0f) << m.kind;
    }
    const Fall fall = BurnDown();
    ASSERT_GT(fall.ringCountedAt, 0);
    EXPECT_EQ(fall.coreModeThen, 45) << "the core still burns when the ring counts";
    EXPECT_GT(fall.coreWreckAt, fall.ringCountedAt);
    EXPECT_EQ(targetsDestroyed, 1);
    EXPECT_NE(Find(kScorch), nullptr);
    EXPECT_EQ(Find(kFrame), nullptr);
    EXPECT_EQ(Find(kLeftArm), nullptr);
    EXPECT_EQ(Find(kRing)->subMode, 63);
}

TEST_F(EyeFortressTest, AnEyeOverkilledInOneFrameStillBurnsTheFortress) {
    // On difficulty 2 the eye's 256 hit points put its end at -85.33, so -86 is just past it and
    // -4000 far past, yet both stay above the -6000 removal.
    for (float hit : {-86.0f, -4000.0f}) {
        Clear();
        rec.calls.clear();
        targetsDestroyed = 0;
        difficulty = 2;
        Build();
        UpdateAllTasks();
        Find(kEye)->hp = hit; // from full to past -maxHp/3 in one frame
        UpdateAllTasks();
        EXPECT_EQ(Find(kEye), nullptr) << hit;
        EXPECT_EQ(Find(kCore)->subMode, 45) << hit;
        // The core's budget becomes 128 as it starts to burn.
        EXPECT_EQ(Find(kCore)->maxHp, 128.0f);
        EXPECT_EQ(Sounds(9), 1) << "one destruction sound for the eye";
        const Fall fall = BurnDown();
        EXPECT_GT(fall.ringCountedAt, 0) << hit;
        EXPECT_EQ(targetsDestroyed, 1) << "the section's gate can open";
    }
}

TEST_F(EyeFortressTest, AGameRemovalOfTheEyeLeavesTheFortressStanding) {
    Build();
    UpdateAllTasks();
    // At -6000 the eye is treated as removed, not destroyed.
    Find(kEye)->hp = -6000.0f; // the game's own removal: no rewards and no fall
    UpdateAllTasks();
    EXPECT_EQ(Find(kEye), nullptr);
    // The core stays in subMode 2 instead of 45.
    EXPECT_EQ(Find(kCore)->subMode, 2);
}

TEST_F(EyeFortressTest, MembersWithoutTheirCoreStayWhereTheyAre) {
    Build();
    EnemyM* core = Find(kCore);
    // With the core deleted, the members have no core left to take their place from.
    DeleteTask(core);
    EnemyM* ring = Find(kRing);
    const float x = ring->worldX, y = ring->worldY;
    for (int f = 0; f < 5; ++f) {
        UpdateAllTasks();
    }
    EXPECT_EQ(Find(kRing)->worldX, x);
    EXPECT_EQ(Find(kRing)->worldY, y);
    EXPECT_NE(Find(kEye), nullptr);
    EXPECT_EQ(Find(kEye)->hitLayer, 76) << "nothing tells it to shut";
}

} // namespace
} // namespace EnemyMFortressTest_file
} // namespace enemym_test

