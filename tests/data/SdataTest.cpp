// The save file: its layout, the round trip, the check word, the defaults, damaged files and a
// save that cannot be written.
#include "core/Sdata.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "DataFiles.h"
#include "core/InputDevices.h"
#include "core/KeyMapWords.h"
#include "core/globals.h"
#include "platform/HeadlessInput.h"
#include "platform/HeadlessSystem.h"
#include "platform/Input.h"
#include "platform/Platform.h"

namespace SdataTest_file {

namespace fs = std::filesystem;

namespace {

// The exact message text the load shows when the check word disagrees or the file is too short;
// MismatchShown compares against it whole, so any change to the game's text must be made here too.
constexpr const char* kMismatch = "データアンマッチ。デフォルト値にて再設定します";
// The exact message text a save shows when the file cannot be written;
// AFailedSaveLeavesTheOldFileIntact expects it as the only message.
constexpr const char* kWriteFailed = "予期しないエラーです。書き込みモードに失敗しました。セーブできません。";

// Per-difficulty views of the record tables and weapon flags, indexed 0 EASY, 1 NORMAL, 2 HARD, so
// the loops below can reach every table by one index instead of naming each global.
int32_t (*const kRecords[3])[kStageRecordWords] = {stageRecordsEasy, stageRecordsNormal, stageRecordsHard};
int32_t* const kFlags[3] = {weaponFlagsEasy, weaponFlagsNormal, weaponFlagsHard};

// Everything the file keeps, as one value, so a round trip can be compared whole.
struct SavedState {
    int32_t story, volume, difficulty, seconds, minutes, hours;
    int32_t itemPoints[3];
    // One table per difficulty with kStageRecordRows rows of kStageRecordWords words; in the file
    // each table is 180 words, so row r word w sits at the table's start plus 10 * r + w.
    int32_t records[3][kStageRecordRows][kStageRecordWords];
    int32_t flags[3][kWeaponFlagCount];
    uint32_t keyMap[kKeyMapSlots];

    // Copies every global the save keeps into one value; inputDevices must already exist, since
    // the key map is read through it.
    static SavedState Capture() {
        SavedState s{};
        s.story = storyProgress;
        s.volume = soundVolume;
        s.difficulty = savedDifficulty;
        s.seconds = playTimeSeconds;
        s.minutes = playTimeMinutes;
        s.hours = playTimeHours;
        s.itemPoints[0] = itemPointsEasy;
        s.itemPoints[1] = itemPointsNormal;
        s.itemPoints[2] = itemPointsHard;
        for (int d = 0; d < 3; ++d) {
            for (int r = 0; r < kStageRecordRows; ++r) {
                for (int w = 0; w < kStageRecordWords; ++w) {
                    s.records[d][r][w] = kRecords[d][r][w];
                }
            }
            for (int i = 0; i < kWeaponFlagCount; ++i) {
                s.flags[d][i] = kFlags[d][i];
            }
        }
        for (int i = 0; i < kKeyMapSlots; ++i) {
            s.keyMap[i] = inputDevices->keyMap[i];
        }
        return s;
    }
    // The defaulted comparison checks every member, arrays element by element, so one EXPECT_EQ
    // covers the whole round trip.
    bool operator==(const SavedState&) const = default;
};

class SdataTest : public testing::Test {
  protected:
    // The save file is opened by its bare name, so each test moves into a fresh temporary folder;
    // the headless system keeps the messages it is given, and the tests read them back through
    // system_.Messages().
    void SetUp() override {
        dir_ = MakeTempDir("sdata-test");
        ASSERT_FALSE(dir_.empty());
        oldDir_ = fs::current_path();
        fs::current_path(dir_);
        system_.SetQuiet(true);
        platform::Platform p;
        p.system = &system_;
        p.input = &input_;
        p.headless = true;
        platform::SetCurrent(p);
        // The key map lives in inputDevices, so it has to be created before ResetKeyMap and
        // ClearSavedState write through it.
        inputDevices = new InputDevices();
        ResetKeyMap();
        InitGameGlobals();
        // Zeroes every kept value after InitGameGlobals, so a test that sees the defaults knows
        // LoadSdata set them rather than the start-up.
        ClearSavedState();
    }
    void TearDown() override {
        // Clears the global pointer after deleting, so no later test reaches the freed devices.
        delete inputDevices;
        inputDevices = nullptr;
        platform::SetCurrent(platform::Platform{});
        // Leaves the temporary folder before removing it, so later tests do not run inside a
        // folder that no longer exists.
        fs::current_path(oldDir_);
        fs::remove_all(dir_);
    }

    static void ClearSavedState() {
        storyProgress = soundVolume = savedDifficulty = 0;
        playTimeSeconds = playTimeMinutes = playTimeHours = 0;
        itemPointsEasy = itemPointsNormal = itemPointsHard = 0;
        scoreTotalEasy = scoreTotalNormal = scoreTotalHard = 0;
        clearedCountEasy = clearedCountNormal = clearedCountHard = 0;
        gradeTotalEasy = gradeTotalNormal = gradeTotalHard = 0;
        for (int d = 0; d < 3; ++d) {
            for (int r = 0; r < kStageRecordRows; ++r) {
                for (int w = 0; w < kStageRecordWords; ++w) {
                    kRecords[d][r][w] = 0;
                }
            }
            for (int i = 0; i < kWeaponFlagCount; ++i) {
                kFlags[d][i] = 0;
            }
        }
        for (uint32_t& k : inputDevices->keyMap) {
            k = 0;
        }
    }

    // A state in which every kept value differs from the defaults and from its neighbours.
    static void FillState() {
        storyProgress = 2;
        soundVolume = 35;
        savedDifficulty = 28;
        playTimeSeconds = 41;
        playTimeMinutes = 17;
        playTimeHours = 1234;
        itemPointsEasy = 61000;
        itemPointsNormal = 12345;
        itemPointsHard = -7;
        for (int d = 0; d < 3; ++d) {
            for (int r = 0; r < kStageRecordRows; ++r) {
                for (int w = 0; w < kStageRecordWords; ++w) {
                    // Each word gets its own value; for example difficulty 1, row 2, word 3 gives
                    // 100000 + 2000 + 21 + 3 = 102024.
                    kRecords[d][r][w] = 100000 * d + 1000 * r + 7 * w + 3;
                }
                kRecords[d][r][4] = (r + d) % 3 == 0 ? 1 : 2; // cleared flags
                kRecords[d][r][5] = r * 10 + d;               // grades
            }
            for (int i = 0; i < kWeaponFlagCount; ++i) {
                // Flags alternate between 99 and 0 by index and difficulty, so both values the
                // file can hold appear in every table.
                kFlags[d][i] = (i + d) % 2 == 0 ? 99 : 0;
            }
        }
        for (int i = 0; i < kKeyMapSlots; ++i) {
            // Slots 0 to 9 get 2, 5, 8, ... 29 and slots 10 to 19 get 20 down to 11, all differing
            // from the defaults and from each other.
            inputDevices->keyMap[i] = static_cast<uint32_t>(i < 10 ? 2 + 3 * i : 30 - i);
        }
    }

    // Rebuilds the 700 words of the 2800-byte file, low byte first; a shorter file stops the loop
    // early and leaves the remaining words at zero.
    static SaveWords ReadSaveFile() {
        const std::vector<uint8_t> bytes = ReadFileBytes("Sdata.dat");
        SaveWords words{};
        EXPECT_EQ(bytes.size(), 2800u);
        for (size_t i = 0; i < words.size() && 4 * i + 3 < bytes.size(); ++i) {
            // The top byte is widened to uint32_t before the shift, so a byte of 0x80 or more
            // cannot push a signed int past its range; bytes 01 00 00 80 give 0x80000001.
            words[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                       static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
        }
        return words;
    }
    static void WriteSaveFile(const SaveWords& words) {
        std::vector<uint8_t> bytes;
        for (uint32_t w : words) {
            for (int k = 0; k < 4; ++k) {
                bytes.push_back(static_cast<uint8_t>(w >> (8 * k)));
            }
        }
        ASSERT_TRUE(WriteFileBytes("Sdata.dat", bytes));
    }
    // A valid file: the words given, with the check word made to agree.
    static void WriteValidSaveFile(SaveWords words) {
        // Word 4 holds the check word; recomputing it over the edited words lets a test change an
        // uncovered word without the load taking the file as damaged.
        words[4] = SaveCheckWord(words);
        WriteSaveFile(words);
    }
    // Gives the words of a save of FillState's values, the starting point that the editing tests
    // change one word at a time.
    static SaveWords SavedWordsOfFilledState() {
        FillState();
        SaveSdata();
        return ReadSaveFile();
    }

    // The values a fresh start or a rejected file leaves: weapon flags at 99, which these tests
    // treat as locked; slots 0 to 9 on the listed keys; slots 10 to 19 on buttons 0 to 9.
    static void ExpectDefaults(const char* why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(soundVolume, 20);
        EXPECT_EQ(savedDifficulty, 2);
        EXPECT_EQ(difficulty, 2);
        EXPECT_EQ(playTimeSeconds, 0);
        EXPECT_EQ(playTimeMinutes, 0);
        EXPECT_EQ(playTimeHours, 0);
        EXPECT_EQ(itemPointsEasy, 50000);
        EXPECT_EQ(itemPointsNormal, 10000);
        EXPECT_EQ(itemPointsHard, 10000);
        // Adds one total of each kind, score, cleared count and grade, from three difficulties;
        // each is non-negative after a default load, so a zero sum means all three are zero.
        EXPECT_EQ(scoreTotalEasy + clearedCountNormal + gradeTotalHard, 0);
        for (int d = 0; d < 3; ++d) {
            for (int r = 0; r < kStageRecordRows; ++r) {
                for (int w = 0; w < kStageRecordWords; ++w) {
                    ASSERT_EQ(kRecords[d][r][w], 0) << d << "/" << r << "/" << w;
                }
            }
            for (int i = 0; i < kWeaponFlagCount; ++i) {
                // ASSERT here returns only from this helper; the calling test goes on, and the
                // failure is still counted.
                ASSERT_EQ(kFlags[d][i], 99) << d << "/" << i;
            }
        }
        const uint32_t keys[10] = {platform::kc::X, platform::kc::C, platform::kc::V, platform::kc::Z,
                                   platform::kc::A, platform::kc::S, platform::kc::D, platform::kc::F,
                                   platform::kc::G, platform::kc::Q};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(inputDevices->keyMap[i], keys[i]) << "key slot " << i;
            EXPECT_EQ(inputDevices->keyMap[10 + i], static_cast<uint32_t>(i)) << "button slot " << i;
        }
    }

    // True only when exactly one message was shown and it is the mismatch message with its
    // caption.
    bool MismatchShown() const {
        return system_.Messages().size() == 1 && system_.Messages()[0].caption == "確認" &&
               system_.Messages()[0].text == kMismatch;
    }

    std::string dir_;
    fs::path oldDir_;
    platform::HeadlessSystem system_;
    platform::HeadlessInput input_;
};

TEST_F(SdataTest, SavedFileReadsBackEveryKeptValue) {
    FillState();
    SavedState saved = SavedState::Capture();
    weaponFlagsHard[2] = 1; // any flag but 99 means unlocked, and comes back as 0
    saved.flags[2][2] = 0;
    SaveSdata();
    ClearSavedState();
    // A value no load would set, so the last check shows that a good file leaves the running
    // difficulty alone.
    difficulty = 29;
    LoadSdata();
    EXPECT_TRUE(system_.Messages().empty());
    EXPECT_EQ(SavedState::Capture(), saved);
    EXPECT_EQ(difficulty, 29) << "a good file leaves the difficulty of the start-up";
}

TEST_F(SdataTest, TotalsAgreeWithTheRecordTablesAfterASave) {
    FillState();
    scoreTotalNormal = 5; // stale values that the save must replace
    clearedCountHard = 99;
    SaveSdata();
    // Recomputes each total the way the save must: scores sum word 0 of every row, cleared counts
    // rows whose word 4 is 1, grades sum word 5; for EASY that is 153054, 6 and 1530.
    for (int d = 0; d < 3; ++d) {
        int32_t score = 0, cleared = 0, grade = 0;
        for (int r = 0; r < kStageRecordRows; ++r) {
            score += kRecords[d][r][0];
            cleared += kRecords[d][r][4] == 1 ? 1 : 0;
            grade += kRecords[d][r][5];
        }
        const int32_t* totals[3][3] = {{&scoreTotalEasy, &clearedCountEasy, &gradeTotalEasy},
                                       {&scoreTotalNormal, &clearedCountNormal, &gradeTotalNormal},
                                       {&scoreTotalHard, &clearedCountHard, &gradeTotalHard}};
        EXPECT_EQ(*totals[d][0], score) << d;
        EXPECT_EQ(*totals[d][1], cleared) << d;
        EXPECT_EQ(*totals[d][2], grade) << d;
        // Score total, cleared count and grade total of difficulty d sit at words 30, 31 and 33
        // plus 10 * d; word 32 plus 10 * d is that difficulty's item points.
        const SaveWords words = ReadSaveFile();
        EXPECT_EQ(static_cast<int32_t>(words[30 + 10 * d]), score);
        EXPECT_EQ(static_cast<int32_t>(words[31 + 10 * d]), cleared);
        EXPECT_EQ(static_cast<int32_t>(words[33 + 10 * d]), grade);
    }
}

TEST_F(SdataTest, EveryValueStandsInItsWord) {
    FillState();
    weaponFlagsNormal[3] = 1; // unlocked, written as 0
    SaveSdata();
    const SaveWords w = ReadSaveFile();
    EXPECT_EQ(w[3], 2u);
    EXPECT_EQ(w[4], SaveCheckWord(w));
    EXPECT_EQ(w[5], 35u);
    for (int i = 0; i < kKeyMapSlots; ++i) {
        EXPECT_EQ(w[6 + i], inputDevices->keyMap[i]) << "key map slot " << i;
    }
    EXPECT_EQ(w[26], 41u);
    EXPECT_EQ(w[27], 17u);
    EXPECT_EQ(w[28], 1234u);
    EXPECT_EQ(w[29], 28u);
    EXPECT_EQ(w[32], 61000u);
    EXPECT_EQ(w[42], 12345u);
    EXPECT_EQ(static_cast<int32_t>(w[52]), -7);
    // Record tables start at words 100, 300 and 500, and weapon flags at 280, 480 and 680, one
    // block of 200 words per difficulty.
    const int recordWord[3] = {100, 300, 500};
    const int flagWord[3] = {280, 480, 680};
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(static_cast<int32_t>(w[recordWord[d]]), kRecords[d][0][0]);
        // Offset 179 is row 17, word 9: the last word of an 18-row table of 10 words.
        EXPECT_EQ(static_cast<int32_t>(w[recordWord[d] + 179]), kRecords[d][17][9]);
        EXPECT_EQ(static_cast<int32_t>(w[recordWord[d] + 10 * 5 + 4]), kRecords[d][5][4]);
        for (int i = 0; i < kWeaponFlagCount; ++i) {
            EXPECT_EQ(w[flagWord[d] + i], kFlags[d][i] == 99 ? 99u : 0u) << d << "/" << i;
        }
    }
    EXPECT_EQ(w[480 + 3], 0u);
    // Words the layout does not use, including the gaps between the totals and between the flag
    // blocks and the next record table; a save writes them as zero.
    for (int reserved : {0, 1, 2, 34, 39, 44, 49, 54, 99, 290, 299, 490, 499, 690, 699}) {
        EXPECT_EQ(w[reserved], 0u) << "reserved word " << reserved;
    }
}

TEST_F(SdataTest, AnEditedCoveredWordGivesTheDefaultsAndKeepsTheStory) {
    const SaveWords good = SavedWordsOfFilledState();
    // Record words of each table (first, inner, last), play seconds, item points EASY, score total
    // NORMAL, cleared count HARD.
    for (int word : {100, 154, 279, 300, 479, 500, 600, 679, 26, 32, 40, 51}) {
        SaveWords edited = good;
        // Adding one to a single covered word is enough for the check word to disagree.
        edited[word] += 1;
        WriteSaveFile(edited);
        ClearSavedState();
        system_.ClearMessages();
        difficulty = 29;
        LoadSdata();
        SCOPED_TRACE("word " + std::to_string(word));
        EXPECT_TRUE(MismatchShown());
        ExpectDefaults("after an edited file");
        // The story word is kept even when the rest falls back to the defaults.
        EXPECT_EQ(storyProgress, 2) << "the story progress read stays";
    }
}

TEST_F(SdataTest, AnEditedUncoveredWordIsTakenAsItIs) {
    const SaveWords good = SavedWordsOfFilledState();
    struct Case {
        int word;
        uint32_t value;
        int32_t* global; // null: the key-map slot word - 6
    } cases[] = {
        {5, 60, &soundVolume},          {29, 2, &savedDifficulty},     {3, 1, &storyProgress},
        {27, 3, &playTimeMinutes},      {28, 9, &playTimeHours},       {42, 777, &itemPointsNormal},
        {281, 99, &weaponFlagsEasy[1]}, {6, platform::kc::Q, nullptr}, {25, 11, nullptr},
    };
    for (const Case& c : cases) {
        SaveWords edited = good;
        edited[c.word] = c.value;
        WriteSaveFile(edited);
        ClearSavedState();
        system_.ClearMessages();
        LoadSdata();
        EXPECT_TRUE(system_.Messages().empty()) << "word " << c.word;
        // Key-map slots have no global of their own, so those cases read back through the same
        // word-to-slot mapping the load uses.
        const uint32_t got = c.global != nullptr ? static_cast<uint32_t>(*c.global) : GetKeyMapWord(c.word);
        EXPECT_EQ(got, c.value) << "word " << c.word;
    }
}

TEST_F(SdataTest, NoFileGivesTheDefaultsWithoutAMessage) {
    // Fills memory first, so the defaults seen afterwards can only come from LoadSdata.
    FillState(); // whatever an earlier run of the program left in memory
    difficulty = 29;
    LoadSdata();
    EXPECT_TRUE(system_.Messages().empty());
    ExpectDefaults("without a file");
    EXPECT_EQ(storyProgress, 0);
}

TEST_F(SdataTest, AFileCutShortIsRejected) {
    // All-zero words pass the check word; a cut file must not unlock every weapon and clear the
    // key map.
    FillState();
    SaveSdata();
    const std::vector<uint8_t> bytes = ReadFileBytes("Sdata.dat");
    // An empty file, four words, and 699 words, one word short of a whole file.
    for (size_t length : {size_t{0}, size_t{16}, size_t{2796}}) {
        ASSERT_TRUE(WriteFileBytes("Sdata.dat", std::vector<uint8_t>(bytes.begin(), bytes.begin() + length)));
        ClearSavedState();
        system_.ClearMessages();
        LoadSdata();
        SCOPED_TRACE("length " + std::to_string(length));
        EXPECT_TRUE(MismatchShown());
        ExpectDefaults("after a short file");
    }
}

TEST_F(SdataTest, ALongerFileIsReadForItsFirst700Words) {
    FillState();
    const SavedState saved = SavedState::Capture();
    SaveSdata();
    std::vector<uint8_t> bytes = ReadFileBytes("Sdata.dat");
    // Adds 100 words of 0xEE bytes; a load that read past word 700 would take them in.
    bytes.insert(bytes.end(), 400, 0xEE);
    ASSERT_TRUE(WriteFileBytes("Sdata.dat", bytes));
    ClearSavedState();
    LoadSdata();
    EXPECT_TRUE(system_.Messages().empty());
    EXPECT_EQ(SavedState::Capture(), saved);
}

TEST_F(SdataTest, AVolumeOutsideItsRangeFallsBackToTheDefault) {
    const SaveWords good = SavedWordsOfFilledState();
    // Both sides of the accepted values and a far-off one; each edit is an uncovered word, so no
    // mismatch is shown and the other values load as saved.
    for (int32_t volume : {-5, 101, 100000}) {
        SaveWords edited = good;
        edited[5] = static_cast<uint32_t>(volume);
        WriteSaveFile(edited);
        LoadSdata();
        EXPECT_EQ(soundVolume, 20) << volume;
        EXPECT_EQ(itemPointsEasy, 61000) << "the rest of the file still counts";
    }
    EXPECT_TRUE(system_.Messages().empty());
}

TEST_F(SdataTest, AFailedSaveLeavesTheOldFileIntact) {
    FillState();
    SaveSdata();
    const std::vector<uint8_t> before = ReadFileBytes("Sdata.dat");
    ASSERT_EQ(before.size(), 2800u);
    ASSERT_FALSE(fs::exists("Sdata.dat.tmp")) << "a good save leaves no temporary file";

    struct Case {
        const char* what;
        void (*prepare)();
    } cases[] = {
        {"the temporary file cannot be created", [] { fs::create_directory("Sdata.dat.tmp"); }},
        {"the disk is full", [] { fs::create_symlink("/dev/full", "Sdata.dat.tmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        soundVolume = 90; // a change the failed save must not half-write
        itemPointsEasy = 1;
        system_.ClearMessages();
        // Set before the save so the test can see the failure move it to kRunFatal.
        runState = kRunRunning;
        SaveSdata();
        ASSERT_EQ(system_.Messages().size(), 1u);
        EXPECT_EQ(system_.Messages()[0].caption, "確認");
        EXPECT_EQ(system_.Messages()[0].text, kWriteFailed);
        EXPECT_EQ(runState, kRunFatal);
        // The save file itself must still be the earlier 2800 bytes, untouched by the failed
        // attempt.
        EXPECT_EQ(ReadFileBytes("Sdata.dat"), before);
        std::error_code ec;
        fs::remove("Sdata.dat.tmp", ec);
    }
}

// The play clock's minutes and hours are not covered by the check word: out-of-range values are
// read into their ranges, and the clock then runs on without overflowing.
TEST_F(SdataTest, PlayClockWordsAreReadIntoTheirRanges) {
    const SaveWords good = SavedWordsOfFilledState();
    struct Case {
        uint32_t minutes, hours;
        int32_t wantMinutes, wantHours;
    } cases[] = {
        {3, 9, 3, 9},
        {0x7FFFFFFFu, 0x7FFFFFFFu, 59, INT32_MAX},
        {0x80000000u, 0xFFFFFFFFu, 0, 0}, // negative values
        {60, 5, 59, 5},
    };
    // Minutes are clamped to 0 through 59 and hours to 0 through INT32_MAX; 0x80000000 and
    // 0xFFFFFFFF read as negative numbers, so both become 0, and 60 minutes becomes 59.
    for (const Case& c : cases) {
        SaveWords edited = good;
        edited[27] = c.minutes;
        edited[28] = c.hours;
        WriteSaveFile(edited);
        LoadSdata();
        EXPECT_EQ(playTimeMinutes, c.wantMinutes) << c.minutes;
        EXPECT_EQ(playTimeHours, c.wantHours) << c.hours;
    }
}

// A save file that is there but cannot be read is said so, the game runs on defaults, and the file
// is never replaced by one of defaults.
TEST_F(SdataTest, AnUnreadableSaveFileIsReportedAndKept) {
    struct Case {
        const char* what;
        void (*make)();
    } cases[] = {
        {"a folder", [] { fs::create_directory("Sdata.dat"); }},
        {"a pipe", [] { ASSERT_EQ(mkfifo("Sdata.dat", 0600), 0); }},
        {"a link to itself", [] { fs::create_symlink("Sdata.dat", "Sdata.dat"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Removes what the previous case left at the save file's place before making the next
        // kind.
        fs::remove_all("Sdata.dat", ec);
        c.make();
        FillState();
        system_.ClearMessages();
        LoadSdata(); // a pipe must not hang the read
        ASSERT_EQ(system_.Messages().size(), 1u);
        EXPECT_NE(system_.Messages()[0].text.find("Sdata.dat"), std::string::npos);
        ExpectDefaults(c.what);
        runState = kRunRunning;
        SaveSdata();
        EXPECT_EQ(runState, kRunRunning);
        // symlink_status looks at the entry itself, so neither a link nor a folder nor a pipe may
        // have become a plain file.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status("Sdata.dat"))) << "left as it was";
        EXPECT_FALSE(fs::exists("Sdata.dat.tmp"));
    }
    // Removes the self-referring link the last case left behind.
    fs::remove("Sdata.dat");
}

// A symbolic link at the save file's place keeps pointing where it did; the file it points to
// gets the save.
TEST_F(SdataTest, ASaveThroughASymbolicLinkKeepsTheLink) {
    fs::create_directory("elsewhere");
    LoadSdata(); // no file yet: a fresh start
    FillState();
    SaveSdata();
    fs::rename("Sdata.dat", "elsewhere/real.dat");
    // The link target is relative and resolves from the test folder, where the link sits.
    fs::create_symlink("elsewhere/real.dat", "Sdata.dat");
    LoadSdata();
    EXPECT_TRUE(system_.Messages().empty());
    soundVolume = 65;
    SaveSdata();
    EXPECT_TRUE(fs::is_symlink("Sdata.dat"));
    EXPECT_EQ(fs::read_symlink("Sdata.dat"), fs::path("elsewhere/real.dat"));
    // The temporary file is made beside the real file and is gone after a good save.
    EXPECT_FALSE(fs::exists("elsewhere/real.dat.tmp"));
    soundVolume = 0;
    LoadSdata();
    EXPECT_EQ(soundVolume, 65);
}

TEST_F(SdataTest, KeyCodesOutsideTheirTablesAreKeptButNeverLookedUp) {
    SaveWords words = SavedWordsOfFilledState();
    words[6] = 300;         // keyboard slot 0: past the 256 keyboard codes
    words[7] = 0xFFFFFFFFu; // keyboard slot 1
    words[16] = 128;        // controller slot 10: past the 128 buttons
    words[17] = 5000;
    // Recomputes the check word even though the key map is uncovered, so only the key codes can
    // stop the load.
    WriteValidSaveFile(words);
    LoadSdata();
    EXPECT_TRUE(system_.Messages().empty()) << "the key map is not covered by the check word";
    EXPECT_EQ(inputDevices->keyMap[0], 300u);
    EXPECT_EQ(inputDevices->keyMap[1], 0xFFFFFFFFu);
    EXPECT_EQ(inputDevices->keyMap[10], 128u);
    // Slots 0 and 1 are keyboard slots past 255, and slots 10 and 11 are controller slots past
    // 127.
    for (int slot : {0, 1, 10, 11}) {
        EXPECT_FALSE(KeyMapCodeInRange(slot, inputDevices->keyMap[slot])) << slot;
    }
    // Every key held: a poll reads only the slots whose codes lie in the keyboard state.
    for (int code = 0; code < 256; ++code) {
        input_.SetKey(code, true);
    }
    // Entry 0's buttons 0, 1 and 2 follow slots 0, 1 and 2; slot 2 holds 8 from FillState and
    // reads as held.
    PollInput();
    EXPECT_EQ(inputDevices->entries[0].buttons[0], 0);
    EXPECT_EQ(inputDevices->entries[0].buttons[1], 0);
    EXPECT_EQ(inputDevices->entries[0].buttons[2], 1) << "slot 2 holds a good code";
}

TEST(KeyMapWordsTest, WordsSixToTwentyFiveAreTheTwentySlots) {
    InputDevices devices;
    InputDevices* const old = inputDevices;
    inputDevices = &devices;
    for (int slot = 0; slot < kKeyMapSlots; ++slot) {
        devices.keyMap[slot] = static_cast<uint32_t>(100 + slot);
    }
    struct Case {
        int word;
        uint32_t expected;
    } cases[] = {{6, 100}, {15, 109}, {16, 110}, {25, 119}, {5, 0}, {26, 0}, {-1, 0}, {700, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetKeyMapWord(c.word), c.expected) << c.word;
        // Each case also writes 7; only words 6, 15, 16 and 25 land in a slot, the rest are
        // dropped.
        SetKeyMapWord(c.word, 7);
    }
    for (int slot = 0; slot < kKeyMapSlots; ++slot) {
        const bool written = slot == 0 || slot == 9 || slot == 10 || slot == 19;
        EXPECT_EQ(devices.keyMap[slot], written ? 7u : static_cast<uint32_t>(100 + slot)) << slot;
    }
    // With no devices, reads give 0 and writes do nothing; the old pointer is restored so later
    // tests see the fixture's devices.
    inputDevices = nullptr;
    EXPECT_EQ(GetKeyMapWord(6), 0u);
    SetKeyMapWord(6, 1); // nothing to write into, nothing happens
    inputDevices = old;
}

TEST(KeyMapWordsTest, CodeRangeFollowsTheSlotsTable) {
    struct Case {
        int slot;
        uint32_t code;
        bool inRange;
    } cases[] = {{0, 0, true},     {9, 255, true},   {9, 256, false}, {10, 127, true},
                 {19, 128, false}, {10, 200, false}, {-1, 0, false},  {20, 0, false}};
    // Keyboard slots 0 to 9 take codes below 256, controller slots 10 to 19 take codes below 128,
    // and any slot outside 0 to 19 is out of range.
    for (const Case& c : cases) {
        EXPECT_EQ(KeyMapCodeInRange(c.slot, c.code), c.inRange) << c.slot << "/" << c.code;
    }
}

} // namespace

} // namespace SdataTest_file
