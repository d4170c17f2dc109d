// The state digest: every task class hands in all of its own fields, pools answer their entries in
// use, the first difference names class, field and entry, and the settings a replay does not carry
// stay out while the running stage's record stays in.
#include "core/StateDigest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Efect5.h"
#include "effects/EfectBG.h"
#include "effects/Explosion.h"
#include "effects/Object.h"
#include "effects/Shadow.h"
#include "enemies/demo/Enemy.h"
#include "frontend/Op1.h"
#include "harness/DigestCoverage.h"
#include "harness/GameHarness.h"
#include "hud/AEcount.h"
#include "hud/Lader.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "hud/TimeCount.h"
#include "hud/Warning.h"
#include "text/ControlMessage.h"
#include "text/ControlMessage2.h"
#include "text/message.h"

namespace StateDigestTest_file {

namespace {

// A started game in its own folder (the message window reads its file) with an empty task list.
class StateDigestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.System().SetQuiet(true);
        ASSERT_TRUE(h.Start());
        while (taskListHead != nullptr) {
            DeleteTask(taskListHead);
        }
        CompactTaskArena();
        runState = kRunRunning;
        titlePhase = -1;
        stageId = 0;
        difficulty = 29;
    }
    GameHarness h{HarnessBackend::Null, true};
};

// Makes one T in the arena, checks that its digest covers its own fields, deletes it. The padding
// allowed is exactly the class's: the bytes after its last field `last`, plus `innerPadding` bytes
// between fields, so that even one forgotten 32-bit field fails.
template <class T, class M, class... Args>
void Covers(size_t excludedBytes, size_t innerPadding, M T::*last, Args... args) {
    T* t = CreateTask<T>(0.5f, args...);
    ASSERT_NE(t, nullptr);
    const size_t end =
        static_cast<size_t>(reinterpret_cast<const char*>(&(t->*last)) - reinterpret_cast<const char*>(t)) +
        sizeof(M);
    ExpectDigestCoversFields(*t, excludedBytes, sizeof(T) - end + innerPadding);
    DeleteTask(t);
}

const int32_t kLoadout[KeyGet::kLoadoutWords] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};

struct ClassCase {
    const char* name;
    std::function<void()> check;
};

const std::vector<ClassCase>& ClassCases() {
    static const std::vector<ClassCase> cases = {
        {"Efect0", [] { Covers<Efect0>(0, 0, &Efect0::e); }},
        {"Efect1", [] { Covers<Efect1>(0, 0, &Efect1::e); }},
        {"Efect2", [] { Covers<Efect2>(0, 0, &Efect2::e); }},
        {"Efect3", [] { Covers<Efect3>(0, 0, &Efect3::e); }},
        {"Efect4", [] { Covers<Efect4>(0, 0, &Efect4::e); }},
        {"Efect5", [] { Covers<Efect5>(0, 0, &Efect5::e); }},
        {"EfectBG", [] { Covers<EfectBG>(0, 0, &EfectBG::textureSlot, 3); }},
        {"Explosion",
         [] { Covers<Explosion>(0, 2, &Explosion::depthFactor, 0, 100.0f, 100.0f, 1.0f, 1.0f, 0.0f, 0.0f); }},
        {"Object", [] { Covers<Object>(0, 0, &Object::textureSlot, 0, 100.0f, 100.0f, 0.0f, 1.0f); }},
        {"Shadow", [] { Covers<Shadow>(0, 0, &Shadow::e); }},
        {"AEcount", [] { Covers<AEcount>(0, 0, &AEcount::firstCount, 500); }},
        {"Lader", [] { Covers<Lader>(0, 0, &Lader::panelScaleY, Lader::kRunMode); }},
        {"LifeBar", [] { Covers<LifeBar>(0, 0, &LifeBar::overMaxReported, LifeBar::kShip, 0); }},
        // The stage best comes from the save file's record and stays out.
        {"Score",
         [] { Covers<Score>(sizeof(Score::stageBest), 0, &Score::damageTaken, Score::kModeRun, 0); }},
        {"TimeCount", [] { Covers<TimeCount>(0, 0, &TimeCount::fraction, TimeCount::kStageLimit, 3, 0, 0); }},
        {"Warning", [] { Covers<Warning>(0, 0, &Warning::slide, Warning::kFullBanner, 400.0f, 300.0f); }},
        {"ControlMessage", [] { Covers<ControlMessage>(0, 0, &ControlMessage::slideOffset); }},
        {"ControlMessage2", [] { Covers<ControlMessage2>(0, 0, &ControlMessage2::l); }},
        {"message",
         [] { Covers<message>(0, 0, &message::driftY, 100, "DIGEST", 2, 100.0f, 100.0f, -1, 1.0f, 0.0f); }},
        {"Op1", [] { Covers<Op1>(0, 0, &Op1::captionAlpha); }},
        {"Enemy", [] { Covers<Enemy>(0, 0, &Enemy::colorB, Enemy::kMissile, 10.0f, 10.0f, 0.0f); }},
        // The players and the library entry are platform handles; the volume is a setting.
        {"Ogg_music",
         [] {
             // The pause memo `state`, the pause menu's two latches and the fade (its state and
             // length) stay out too.
             Covers<Ogg_music>(sizeof(CreateVoxFn) + 2 * sizeof(MusicPlayer) + sizeof(float) +
                                   5 * sizeof(int32_t),
                               0, &Ogg_music::moveLatch);
         }},
        // The input logs, the mode, the grade total and the best score stay out, and so do the
        // pause menu's choice and the score and best taken at a quit (never set when a digest is).
        {"KeyGet",
         [] {
             Covers<KeyGet>(sizeof(KeyGet::keyLog) + sizeof(KeyGet::xLog) + sizeof(KeyGet::yLog) + 6 * 4, 0,
                            &KeyGet::gradeTotal, kLoadout, KeyGet::kModeRecord, 3, 100, 0);
         }},
        {"FadeInOut", [] { Covers<FadeInOut>(0, 0, &FadeInOut::scaleY, FadeInOut::kFadingIn); }},
    };
    return cases;
}

class TaskClassDigest : public StateDigestTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(TaskClassDigest, HandsInEveryOwnField) {
    ClassCases()[GetParam()].check();
}

INSTANTIATE_TEST_SUITE_P(EveryClass, TaskClassDigest, ::testing::Range<size_t>(0, ClassCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(ClassCases()[info.param].name);
                         });

// Marks entries 0 and 2 in use, 1 free, and entry 5 in use beyond usedCount 3.
template <int N> void MarkThree(int32_t& usedCount, int32_t (&marker)[N], int32_t freeValue, int32_t used) {
    for (int32_t& m : marker) {
        m = freeValue;
    }
    marker[0] = marker[2] = marker[5] = used;
    usedCount = 3;
}

struct PoolCase {
    const char* name;
    std::function<const TaskEx*()> make;
};

template <class T> const TaskEx* MarkedPool() {
    T* t = CreateTask<T>(0.5f);
    MarkThree(t->counter, t->e.kind, EntryPool::kFreeKind, 1);
    return t;
}

const std::vector<PoolCase>& PoolCases() {
    static const std::vector<PoolCase> cases = {
        {"Efect0", MarkedPool<Efect0>},
        {"Efect1", MarkedPool<Efect1>},
        {"Efect2", MarkedPool<Efect2>},
        {"Efect3", MarkedPool<Efect3>},
        {"Efect4", MarkedPool<Efect4>},
        {"Efect5", MarkedPool<Efect5>},
        {"Shadow",
         [] {
             Shadow* t = CreateTask<Shadow>(0.5f);
             MarkThree(t->counter, t->e.ownerId, Shadow::kFreeOwner, 10001);
             return static_cast<const TaskEx*>(t);
         }},
        {"ControlMessage2",
         [] {
             ControlMessage2* t = CreateTask<ControlMessage2>(0.5f);
             MarkThree(t->counter, t->l.kind, EntryPool::kFreeKind, ControlMessage2::kCaption);
             return static_cast<const TaskEx*>(t);
         }},
    };
    return cases;
}

class PoolEntries : public StateDigestTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PoolEntries, CountTheEntriesInUseBelowUsedCount) {
    const TaskEx* pool = PoolCases()[GetParam()].make();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->LiveEntryCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryPool, PoolEntries, ::testing::Range<size_t>(0, PoolCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(PoolCases()[info.param].name);
                         });

TEST_F(StateDigestTest, ATaskThatIsNoPoolAnswersMinusOne) {
    EXPECT_EQ(CreateTask<Score>(0.5f, Score::kModeRun, 0)->LiveEntryCount(), -1);
    EXPECT_EQ(CreateTask<Efect4>(0.6f)->LiveEntryCount(), 0);
}

TEST_F(StateDigestTest, TheFirstDifferenceNamesClassFieldAndEntry) {
    CreateTask<Score>(0.3f, Score::kModeRun, 0);
    Efect4* pool = CreateTask<Efect4>(0.6f);
    const std::vector<StateField> before = CollectState();
    const uint64_t digestBefore = StateDigest();
    pool->e.worldX[37] += 1.0f;
    EXPECT_EQ(FirstDifference(before, CollectState()), "task[1].Efect4.worldX[37]");
    EXPECT_NE(StateDigest(), digestBefore);
    pool->e.worldX[37] -= 1.0f;
    EXPECT_EQ(StateDigest(), digestBefore);

    // An entry far from the front, a two-dimensional array, a task's own scalar.
    ControlMessage2* lines = CreateTask<ControlMessage2>(0.7f);
    const std::vector<StateField> withLines = CollectState();
    lines->l.text[199][3] = 'Q';
    EXPECT_EQ(FirstDifference(withLines, CollectState()),
              "task[2].ControlMessage2.text[" + std::to_string(199 * ControlMessage2::kTextSize + 3) + "]");
    const std::vector<StateField> withText = CollectState();
    lines->counter2 += 1;
    EXPECT_EQ(FirstDifference(withText, CollectState()), "task[2].ControlMessage2.counter2");
}

// The digest hashes a long array several words side by side: a change of any one byte, anywhere in
// it, still changes the digest, and so does the order of two of its words.
TEST_F(StateDigestTest, EveryByteOfALongArrayCountsAndSoDoesTheOrderOfItsWords) {
    ControlMessage2* lines = CreateTask<ControlMessage2>(0.7f);
    char* text = &lines->l.text[0][0];
    const size_t size = sizeof lines->l.text;
    for (size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + i % 23);
    }
    const uint64_t base = StateDigest();
    size_t unchanged = 0;
    for (size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>(text[i] ^ 0x40);
        unchanged += StateDigest() == base ? 1 : 0;
        text[i] = static_cast<char>(text[i] ^ 0x40);
    }
    EXPECT_EQ(unchanged, 0u) << "bytes whose change left the digest as it was";
    ASSERT_EQ(StateDigest(), base);
    // Two neighbouring words (each lane's), a word and the one four on (one lane), the last words.
    for (const size_t a : {size_t{0}, size_t{8}, size_t{24}, size_t{32}, size - 16}) {
        for (const size_t b : {a + 8, a + 32}) {
            if (b + 8 > size) {
                continue;
            }
            char wordA[8], wordB[8];
            std::memcpy(wordA, text + a, 8);
            std::memcpy(wordB, text + b, 8);
            ASSERT_NE(std::memcmp(wordA, wordB, 8), 0);
            std::memcpy(text + a, wordB, 8);
            std::memcpy(text + b, wordA, 8);
            EXPECT_NE(StateDigest(), base) << "words at bytes " << a << " and " << b << " swapped";
            std::memcpy(text + a, wordA, 8);
            std::memcpy(text + b, wordB, 8);
        }
    }
    EXPECT_EQ(StateDigest(), base);
}

struct TwinA : TaskEx {};
struct TwinB : TaskEx {};

TEST_F(StateDigestTest, TwoClassesWithEqualFieldsAreToldApart) {
    CreateTask<TwinA>(0.5f);
    const uint64_t a = StateDigest();
    DeleteTask(taskListHead);
    CompactTaskArena();
    CreateTask<TwinB>(0.5f);
    EXPECT_NE(StateDigest(), a);
}

struct SettingCase {
    const char* name;
    std::function<void()> change;
};

// What a replay does not carry, and what tells a playback from its run: none of it may reach the
// digest.
const std::vector<SettingCase>& SettingCases() {
    static const std::vector<SettingCase> cases = {
        {"SoundVolume", [] { soundVolume = 85; }},
        {"StoryProgress", [] { storyProgress = 2; }},
        {"SavedDifficulty", [] { savedDifficulty = 28; }},
        {"KeyMap", [] { inputDevices->keyMap[3] = inputDevices->keyMap[4]; }},
        {"WeaponFlags", [] { weaponFlagsEasy[2] = 0, weaponFlagsNormal[0] = 0, weaponFlagsHard[9] = 0; }},
        {"OtherStageRecord", [] { stageRecordsEasy[4][0] = 99999; }},
        {"OtherDifficultyRecord", [] { stageRecordsNormal[0][0] = 77777, stageRecordsHard[0][1] = 5; }},
        {"ItemPoints", [] { itemPointsEasy = 1, itemPointsNormal = 2, itemPointsHard = 3; }},
        {"Totals", [] { gradeTotalEasy = 9, clearedCountHard = 4, scoreTotalNormal = 12345; }},
        {"PlayTime", [] { playTimeSeconds = 31, playTimeMinutes = 12, playTimeHours = 7; }},
        // What tells a playback from its run.
        {"PlaybackAndSlot", [] { replayPlayback = 1, replaySlot = 16; }},
        {"MusicVolume",
         [] {
             if (Ogg_music* music = FindMusicTask()) {
                 music->volume = 0.85f;
             }
         }},
        // A fade ends by the music player's clock, which runs on through a pause of the run.
        {"MusicFade",
         [] {
             if (Ogg_music* music = FindMusicTask()) {
                 music->fadeState = 1;
                 music->fadeMs = 1234;
             }
         }},
    };
    return cases;
}

class SettingsOutOfTheDigest : public StateDigestTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(SettingsOutOfTheDigest, LeaveItUnchanged) {
    CreateTask<Ogg_music>(0.9f);
    CreateTask<Score>(0.5f, Score::kModeRun, 0);
    const uint64_t before = StateDigest();
    SettingCases()[GetParam()].change();
    EXPECT_EQ(StateDigest(), before);
}

INSTANTIATE_TEST_SUITE_P(EverySetting, SettingsOutOfTheDigest,
                         ::testing::Range<size_t>(0, SettingCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(SettingCases()[info.param].name);
                         });

// A game that saved a run has already written its new record when the replay is played back, so the
// records, of the running stage too, stay out of the digest.
TEST_F(StateDigestTest, TheRunningStagesRecordStaysOut) {
    stageId = 4;
    difficulty = 28;
    const uint64_t hard = StateDigest();
    stageRecordsHard[4][1] += 1;
    EXPECT_EQ(StateDigest(), hard);
    difficulty = 5;
    const uint64_t normal = StateDigest();
    stageRecordsNormal[4][0] += 1;
    EXPECT_EQ(StateDigest(), normal);
}

TEST_F(StateDigestTest, TheGlobalsARunChangesAreNamed) {
    const struct {
        const char* name;
        int32_t* value;
    } globals[] = {{"runStageId", &runStageId},           {"yesNoResult", &yesNoResult},
                   {"timedSpawnCount", &timedSpawnCount}, {"stageEventCount", &stageEventCount},
                   {"musicControl", &musicControl},       {"targetsDestroyed", &targetsDestroyed}};
    for (const auto& g : globals) {
        const std::vector<StateField> before = CollectState();
        *g.value += 1;
        EXPECT_EQ(FirstDifference(before, CollectState()), g.name);
    }
}

} // namespace

} // namespace StateDigestTest_file
