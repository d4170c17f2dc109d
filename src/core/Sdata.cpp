#include "Sdata.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "InputDevices.h"
#include "KeyMapWords.h"
#include "globals.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace {

constexpr const char* kSaveFile = "Sdata.dat";
constexpr size_t kSaveBytes = kSaveWords * 4;

constexpr int kWordStory = 3;
constexpr int kWordCheck = 4;
constexpr int kWordVolume = 5;
constexpr int kWordPlaySeconds = 26;
constexpr int kWordPlayMinutes = 27;
constexpr int kWordPlayHours = 28;
constexpr int kWordDifficulty = 29;

constexpr uint32_t kCheckMultiplier = 2654435761u;
constexpr uint32_t kCheckModulus = 999999937u;

constexpr int32_t kDefaultVolume = 20;

// Set when a save file exists but could not be read: it is never replaced then, so its records
// are not lost to a file of defaults.
bool saveFileUnreadable = false;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}
constexpr int32_t kDefaultDifficulty = 2;
constexpr int32_t kWeaponLocked = 99;

// One difficulty's share of the file: four totals, its record table and its weapon flags.
struct DifficultyBlock {
    int totalsWord; // score total, cleared count, item points, grade total
    int recordsWord;
    int flagsWord;
    int32_t (*records)[kStageRecordWords];
    int32_t* flags;
    int32_t* scoreTotal;
    int32_t* clearedCount;
    int32_t* itemPoints;
    int32_t* gradeTotal;
    int32_t defaultItemPoints;
};

const DifficultyBlock kBlocks[] = {
    {30, 100, 280, stageRecordsEasy, weaponFlagsEasy, &scoreTotalEasy, &clearedCountEasy, &itemPointsEasy,
     &gradeTotalEasy, 50000},
    {40, 300, 480, stageRecordsNormal, weaponFlagsNormal, &scoreTotalNormal, &clearedCountNormal,
     &itemPointsNormal, &gradeTotalNormal, 10000},
    {50, 500, 680, stageRecordsHard, weaponFlagsHard, &scoreTotalHard, &clearedCountHard, &itemPointsHard,
     &gradeTotalHard, 10000},
};

constexpr int kRecordTableWords = kStageRecordRows * kStageRecordWords;

int32_t Signed(uint32_t w) {
    return static_cast<int32_t>(w);
}
uint32_t Unsigned(int32_t v) {
    return static_cast<uint32_t>(v);
}

void StoreDefaults() {
    soundVolume = kDefaultVolume;
    playTimeSeconds = playTimeMinutes = playTimeHours = 0;
    savedDifficulty = kDefaultDifficulty;
    for (const DifficultyBlock& b : kBlocks) {
        *b.scoreTotal = *b.clearedCount = *b.gradeTotal = 0;
        *b.itemPoints = b.defaultItemPoints;
        for (int row = 0; row < kStageRecordRows; ++row) {
            for (int w = 0; w < kStageRecordWords; ++w) {
                b.records[row][w] = 0;
            }
        }
        for (int i = 0; i < kWeaponFlagCount; ++i) {
            b.flags[i] = kWeaponLocked;
        }
    }
}

void StoreWords(const SaveWords& words) {
    for (const DifficultyBlock& b : kBlocks) {
        *b.scoreTotal = Signed(words[b.totalsWord]);
        *b.clearedCount = Signed(words[b.totalsWord + 1]);
        *b.itemPoints = Signed(words[b.totalsWord + 2]);
        *b.gradeTotal = Signed(words[b.totalsWord + 3]);
    }
    storyProgress = Signed(words[kWordStory]);
    soundVolume = Signed(words[kWordVolume]);
    savedDifficulty = Signed(words[kWordDifficulty]);
    for (int w = kKeyMapFirstWord; w <= kKeyMapLastWord; ++w) {
        SetKeyMapWord(w, words[w]); // as read: the readers of the key map check the codes
    }
    for (const DifficultyBlock& b : kBlocks) {
        for (int i = 0; i < kRecordTableWords; ++i) {
            b.records[i / kStageRecordWords][i % kStageRecordWords] = Signed(words[b.recordsWord + i]);
        }
        for (int i = 0; i < kWeaponFlagCount; ++i) {
            b.flags[i] = Signed(words[b.flagsWord + i]);
        }
    }
    // The play clock's words are read into their ranges (the minutes and hours are not covered by
    // the check word).
    playTimeSeconds = Clamp(Signed(words[kWordPlaySeconds]), 0, 59);
    playTimeMinutes = Clamp(Signed(words[kWordPlayMinutes]), 0, 59);
    playTimeHours = Clamp(Signed(words[kWordPlayHours]), 0, INT32_MAX);
}

void RecomputeTotals() {
    for (const DifficultyBlock& b : kBlocks) {
        int32_t score = 0, cleared = 0, grade = 0;
        for (int row = 0; row < kStageRecordRows; ++row) {
            // Wrapping sums, as the file's 32-bit words would hold them.
            score = Signed(Unsigned(score) + Unsigned(b.records[row][0]));
            cleared += b.records[row][4] == 1 ? 1 : 0;
            grade = Signed(Unsigned(grade) + Unsigned(b.records[row][5]));
        }
        *b.scoreTotal = score;
        *b.clearedCount = cleared;
        *b.gradeTotal = grade;
    }
}

SaveWords BuildWords() {
    SaveWords words{};
    words[kWordStory] = Unsigned(storyProgress);
    words[kWordVolume] = Unsigned(soundVolume);
    for (int w = kKeyMapFirstWord; w <= kKeyMapLastWord; ++w) {
        words[w] = GetKeyMapWord(w);
    }
    words[kWordPlaySeconds] = Unsigned(playTimeSeconds);
    words[kWordPlayMinutes] = Unsigned(playTimeMinutes);
    words[kWordPlayHours] = Unsigned(playTimeHours);
    words[kWordDifficulty] = Unsigned(savedDifficulty);
    for (const DifficultyBlock& b : kBlocks) {
        words[b.totalsWord] = Unsigned(*b.scoreTotal);
        words[b.totalsWord + 1] = Unsigned(*b.clearedCount);
        words[b.totalsWord + 2] = Unsigned(*b.itemPoints);
        words[b.totalsWord + 3] = Unsigned(*b.gradeTotal);
        for (int i = 0; i < kRecordTableWords; ++i) {
            words[b.recordsWord + i] = Unsigned(b.records[i / kStageRecordWords][i % kStageRecordWords]);
        }
        for (int i = 0; i < kWeaponFlagCount; ++i) {
            words[b.flagsWord + i] = b.flags[i] == kWeaponLocked ? Unsigned(kWeaponLocked) : 0u;
        }
    }
    words[kWordCheck] = SaveCheckWord(words);
    return words;
}

// Reads up to 700 words; returns the number of bytes the file held, at most 2800 (words past the
// end stay 0).
size_t ReadWords(std::FILE* f, SaveWords& words) {
    uint8_t bytes[kSaveBytes] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    for (int i = 0; i < kSaveWords; ++i) {
        const uint8_t* p = bytes + 4 * i;
        words[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                   static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    return got;
}

// Writes every word to the temporary file and renames it over the save file. Any failure
// (creating, writing, flushing, closing or renaming) removes the temporary file and leaves the
// old save as it was.
bool WriteReplacing(const SaveWords& words) {
    uint8_t bytes[kSaveBytes];
    for (int i = 0; i < kSaveWords; ++i) {
        for (int k = 0; k < 4; ++k) {
            bytes[4 * i + k] = static_cast<uint8_t>(words[i] >> (8 * k));
        }
    }
    // A save file that is a symbolic link is written where the link points, and the link stays.
    std::string target = kSaveFile;
    char resolved[PATH_MAX];
    struct stat st;
    if (lstat(kSaveFile, &st) == 0 && S_ISLNK(st.st_mode) && realpath(kSaveFile, resolved) != nullptr) {
        target = resolved;
    }
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    ok = std::fflush(f) == 0 && ok;
    ok = std::ferror(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
    }
    return ok;
}

} // namespace

uint32_t SaveCheckWord(const SaveWords& words) {
    uint32_t sum = words[32] + words[kWordPlaySeconds] + words[51] + words[40];
    for (const DifficultyBlock& b : kBlocks) {
        for (int i = 0; i < kRecordTableWords; ++i) {
            sum += words[b.recordsWord + i];
        }
    }
    return (sum * kCheckMultiplier) % kCheckModulus;
}

void LoadSdata() {
    saveFileUnreadable = false;
    std::FILE* f = platform::OpenDataFile(kSaveFile, "rb");
    if (f == nullptr && platform::ProbeDataFile(kSaveFile) != platform::DataFileState::Missing) {
        // There, but not readable (permissions, a folder, a pipe): run on defaults and keep it.
        saveFileUnreadable = true;
        platform::Current().system->ShowMessage(
            "確認",
            "セーブデータ[Sdata.dat]を読み込めません。デフォルト値で起動します。記録は保存されません");
        StoreDefaults();
        ResetKeyMap();
        storyProgress = 0;
        difficulty = kDefaultDifficulty;
        return;
    }
    if (f == nullptr) {
        // First run: the defaults, and the default key map (the one the input devices start with).
        StoreDefaults();
        ResetKeyMap();
        storyProgress = 0;
        difficulty = kDefaultDifficulty;
        return;
    }
    SaveWords words{};
    const size_t got = ReadWords(f, words);
    StoreWords(words);
    // A file cut short (a crash while it was written by an older build, a full disk) reads as zeros
    // at its end; all-zero words would pass the check and unlock every weapon, so it is rejected.
    const bool whole = got == kSaveBytes;
    if (!whole || SaveCheckWord(words) != words[kWordCheck]) {
        platform::Current().system->ShowMessage("確認", "データアンマッチ。デフォルト値にて再設定します");
        StoreDefaults(); // the story progress read stays
        ResetKeyMap();
        difficulty = kDefaultDifficulty;
    } else if (soundVolume < 0 || soundVolume > 100) {
        // The volume is not covered by the check word; an edited one would overdrive the mix.
        soundVolume = kDefaultVolume;
    }
    std::fclose(f);
}

void SaveSdata() {
    // The totals always agree with the record tables, whether or not the write succeeds.
    RecomputeTotals();
    const SaveWords words = BuildWords();
    if (saveFileUnreadable) {
        return; // said at start-up; the file that is there stays as it is
    }
    if (!WriteReplacing(words)) {
        platform::Current().system->ShowMessage(
            "確認", "予期しないエラーです。書き込みモードに失敗しました。セーブできません。");
        runState = kRunFatal;
    }
}
