// The replay list: the folder scan, the trailers, the text lines and the choice.
#include "Replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "LoadGdat512.h"
#include "MenuPulse.h"
#include "StageSelect.h"
#include "Title.h"
#include "TitleSprite.h"
#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/Ogg_music.h"
#include "core/ReplayFile.h"
#include "core/ReplayTrailer.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/DirectoryListing.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "text/message.h"

namespace {

// Sound ids for PlaySe: the cursor tick, played on every frame up or down is held, and the
// confirm, played when a row is taken.
constexpr int32_t kSeCursor = 22, kSeConfirm = 36;
// Written into gamePhase and stageId by the constructor; kMenuStage is written back into stageId
// when RETURN leads to the title.
constexpr int32_t kMenuPhase = 8, kMenuStage = 9999;
// Sprite slots: the menu sheet supplies the headings, the footer pictures and the row marker; the
// black slot supplies the tiles of the top and bottom bands.
constexpr int kMenuSheetSlot = 27, kBlackSlot = 12;
constexpr const char* kPrefix = "Repdata";
// The length of kPrefix; ScanFolder compares only this many characters, so the two must change
// together.
constexpr size_t kPrefixLength = 7;
// Joined in front of each name for paths[] and for the file probe; its 12 characters are the 12
// that kLongestName takes off.
constexpr const char* kFolderPrefix = "DATA/Replay/";
// The longest name whose path ("DATA/Replay/" + name + terminator) fits the 128-byte field.
constexpr size_t kLongestName = Replay::kTextSize - 12 - 1;

// Stage labels by stage id; not in stage order.
constexpr const char* kStageLabels[] = {
    "STAGE1-A", "STAGE1-B", "STAGE2-C", "STAGE2-A", "STAGE3-A", "NOTHINGS", "STAGE4-A",
    "STAGE4-B", "STAGE5-A", "STAGE6-A", "STAGE2-B", "STAGE6-B", "STAGE6-C", "STAGE7-A",
};

// The key words of the file last read; only the trailer's are filled.
uint32_t gKeyWords[ReplayFile::kValues];

// Without a platform system the message is dropped and nothing is shown.
void Message(const char* caption, const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage(caption, text);
    }
}

// Reads the first 60000 key words of a replay file as far as the trailer goes (what lies past a
// short file's end reads as 0) and gives its trailer; false when the file cannot be opened.
bool ReadTrailerWords(const char* path, ReplayTrailer& out) {
    std::FILE* f = platform::OpenDataFile(path, "rb");
    if (f == nullptr) {
        return false;
    }
    constexpr int kWords = ReplayFile::kValues - ReplayTrailer::kFirstWord;
    unsigned char bytes[kWords * 4] = {};
    // If the seek fails, every word stays zero and the function still returns true with a trailer
    // read from zeros.
    if (std::fseek(f, static_cast<long>(ReplayTrailer::kFirstWord) * 4, SEEK_SET) == 0) {
        (void)std::fread(bytes, 1, sizeof bytes, f);
    }
    std::fclose(f);
    for (int i = 0; i < kWords; ++i) {
        const unsigned char* b = bytes + 4 * i;
        // Little-endian: the bytes 01 02 03 04 give the word 0x04030201.
        gKeyWords[ReplayTrailer::kFirstWord + i] =
            static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    out = ReplayTrailer::FromKeys(gKeyWords);
    return true;
}

void LogLongNameOnce(const std::string& name) {
    // Only the first over-long name of the whole program run is logged; later ones are skipped
    // silently.
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "replay list: a name too long for the list is left out (%s)\n", name.c_str());
    }
}

// Only the 20 button slots count here; the directions do not take a row.
bool AnyButton(const InputEntry& e) {
    for (int b = 0; b < 20; ++b) {
        if (e.buttons[b] != 0) {
            return true;
        }
    }
    return false;
}

void Line(const char* text, float x, float y, int32_t row) {
    // Each text is its own message task; StepLeaving removes them all together by their group.
    CreateTask<message>(0.999f, row, text, 15, x, y, -1, 0.75f, 0.0f);
}

// Row 0 sits at 138 and row 19 at 518; RowY(20) gives 538, the y that RETURN is given directly.
float RowY(int32_t row) {
    return 138.0f + 20.0f * static_cast<float>(row);
}

} // namespace

const char* Replay::StageLabel(int32_t id) {
    // Ids 0 to 13 have a label; -1 or 14, for example, give "".
    return id >= 0 && id < static_cast<int32_t>(std::size(kStageLabels)) ? kStageLabels[id] : "";
}

// The order matters: ScanFolder fills paths, labels and dates and increments counter from 0, the
// loop then fills scores and difficulties, and only then does CreateLines turn all of them into
// text tasks.
Replay::Replay() {
    groupId = TaskGroup::Replay;
    state = kChoosing;
    subState = -1;
    alpha = 255;
    screenX = 320.0f;
    screenY = 240.0f;
    counter = 0;
    counter2 = 0;
    // Starting at 1 means a button still held from the previous screen must be released before it
    // can choose a row.
    buttonLatch = 1;
    moveLatch = 0;
    pulse = 0;
    pulseClock = 0.0f;
    titlePhase = 1;
    gamePhase = kMenuPhase;
    stageId = kMenuStage;
    LoadGdat512("DATA/GDAT/a-replay_BG.gdat", 16);
    // The zeroing is relied on later: a score of 0 or a year of 0 makes CreateLines skip that
    // column for the row.
    std::memset(paths, 0, sizeof paths);
    std::memset(labels, 0, sizeof labels);
    std::memset(scores, 0, sizeof scores);
    std::memset(difficulties, 0, sizeof difficulties);
    std::memset(fileYear, 0, sizeof fileYear);
    std::memset(fileMonth, 0, sizeof fileMonth);
    std::memset(fileDay, 0, sizeof fileDay);
    std::memset(fileHour, 0, sizeof fileHour);
    std::memset(fileMinute, 0, sizeof fileMinute);
    ScanFolder();
    for (int32_t row = 0; row < counter; ++row) {
        // Each pass sets runStageId and replaySlot as well, so the last file's values remain until
        // a choice reads its own file again.
        ReadTrailer(paths[row], row);
    }
    StartMusic();
    CreateLines();
}

int32_t Replay::ScanFolder() {
    std::vector<platform::DirectoryEntry> listing;
    const std::string folder = platform::ResolveDataPath(ReplayFile::kFolder);
    // On this failure counter stays 0 and the labels stay empty, because the "NO DATA " fill below
    // is never reached.
    if (folder.empty() || !platform::ListDirectory(folder, listing)) {
        Message("起動不可", "リプレイフォルダなし");
        return 0;
    }
    // The listing comes in whatever order the file system keeps; the rows go by name, so the list
    // and its 20-file cut are the same on every machine.
    std::vector<std::string> names;
    for (const platform::DirectoryEntry& entry : listing) {
        // compare on a name shorter than the prefix also returns nonzero, so such names are
        // skipped as well.
        if (entry.isDirectory || entry.name.compare(0, kPrefixLength, kPrefix) != 0) {
            continue;
        }
        // kTextSize 128 - 12 - 1 = 115: a 115-character name makes a 12 + 115 + 1 = 128-byte path.
        if (entry.name.size() > kLongestName) {
            LogLongNameOnce(entry.name);
            continue;
        }
        // A pipe, socket or device under a replay's name is no replay: passed over like a folder.
        if (platform::ProbeDataFile(kFolderPrefix + entry.name) == platform::DataFileState::NotRegular) {
            continue;
        }
        names.push_back(entry.name);
    }
    // The order is bytewise, so "Repdata10" comes before "Repdata2".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Only the first 20 names in sorted order become rows.
        if (counter >= kRows) {
            break;
        }
        const int32_t row = counter;
        std::snprintf(paths[row], kTextSize, "%s%s", kFolderPrefix, name.c_str());
        ReplayTrailer t{};
        // One listed file that cannot be opened discards the whole list: counter goes back to 0
        // and the run is marked fatal.
        if (!ReadTrailerWords(paths[row], t)) {
            Message("確認", "予期しないエラーです。リプレイデータ読み込みに失敗しました。");
            runState = kRunFatal;
            counter = 0;
            return 0;
        }
        std::snprintf(labels[row], kTextSize, "%s", StageLabel(t.stageId));
        int64_t modified = 0;
        // The modified time is looked up again by name in the unsorted listing; it stays 0 when no
        // entry matches.
        for (const platform::DirectoryEntry& entry : listing) {
            if (entry.name == name) {
                modified = entry.modifiedNs;
                break;
            }
        }
        int64_t seconds = modified / 1000000000;
        // Division truncates toward zero: -1.5 s in nanoseconds gives -1 with remainder
        // -500000000, and that is corrected to -2.
        if (modified % 1000000000 < 0) {
            seconds -= 1; // before 1970: round down to the second that holds it
        }
        const std::time_t when = static_cast<std::time_t>(seconds);
        std::tm local{};
        // If localtime_r fails, the year stays 0 and the row shows no date.
        if (localtime_r(&when, &local) != nullptr) {
            fileYear[row] = local.tm_year + 1900;
            fileMonth[row] = local.tm_mon + 1;
            fileDay[row] = local.tm_mday;
            fileHour[row] = local.tm_hour;
            fileMinute[row] = local.tm_min;
        }
        counter += 1;
    }
    // Rows with no file show "NO DATA " with a trailing space; their path stays empty.
    for (int32_t row = counter; row < kRows; ++row) {
        std::snprintf(labels[row], kTextSize, "%s", "NO DATA ");
    }
    return 1;
}

int32_t Replay::ReadTrailer(const char* path, int32_t row) {
    ReplayTrailer t{};
    if (!ReadTrailerWords(path, t)) {
        Message("確認", "Replayファイルなし");
        runState = kRunFatal;
        return 0;
    }
    // A row outside 0..19 still updates runStageId and replaySlot; only the row arrays are
    // skipped.
    if (row >= 0 && row < kRows) {
        scores[row] = t.score;
        difficulties[row] = t.difficulty;
    }
    runStageId = t.stageId;
    replaySlot = t.slot;
    return 1;
}

void Replay::StartMusic() {
    CreateTask<Ogg_music>(0.999991f);
    // The music task is looked up after creation; if it is not found, the list has no music.
    Ogg_music* music = FindMusicTask();
    if (music == nullptr) {
        return;
    }
    music->channel = Ogg_music::kStageChannel;
    // Whatever the stage player had open is stopped before the replay track is opened, given the
    // music volume and started.
    music->stagePlayer.Stop();
    music->stagePlayer.Open("DATA/music/Replay.ogg");
    music->stagePlayer.SetVolume(music->volume);
    music->stagePlayer.Play();
}

void Replay::CreateLines() {
    char text[kTextSize];
    // Four columns at x 92, 200, 364 and 588, plus the difficulty at 900, all on the same RowY of
    // their row.
    for (int32_t row = 0; row < kRows; ++row) {
        Line(labels[row], 92.0f, RowY(row), row);
    }
    for (int32_t row = 0; row < kRows; ++row) {
        // A score of 0 hides the difficulty as well, even for a real file.
        if (scores[row] == 0) {
            continue;
        }
        std::snprintf(text, sizeof text, "%8d", scores[row]);
        Line(text, 200.0f, RowY(row), row);
        const int32_t d = difficulties[row];
        // Only the codes 29, 2 and 28 have a word; any other code shows nothing in that column.
        const char* level = d == 29 ? " EASY " : (d == 2 ? "NORMAL" : (d == 28 ? " HARD " : nullptr));
        if (level != nullptr) {
            Line(level, 900.0f, RowY(row), row);
        }
    }
    for (int32_t row = 0; row < kRows; ++row) {
        if (fileYear[row] == 0) {
            continue;
        }
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", fileYear[row], fileMonth[row],
                      fileDay[row], fileHour[row], fileMinute[row]);
        Line(text, 364.0f, RowY(row), row);
    }
    for (int32_t row = 0; row < kRows; ++row) {
        Line(paths[row], 588.0f, RowY(row), row);
    }
    Line("RETURN", 108.0f, 538.0f, kRowReturn);
}

void Replay::Update() {
    // The pulse advances on every frame in every state, so the footer keeps fading while the
    // screen fades out.
    StepMenuPulse(pulse, pulseClock);
    if (state == kLeaving) {
        StepLeaving();
    } else if (state == kChoosing) {
        StepChoosing();
    }
}

void Replay::StepLeaving() {
    const TaskEx* fade = FindTaskByGroup(TaskGroup::FadeInOut, 0);
    // Nothing happens until the first fade task reports black; until then the list stays as it is.
    if (fade == nullptr || fade->state != FadeInOut::kBlack) {
        return;
    }
    if (counter2 == kRowReturn) {
        replayPlayback = -1;
        stageId = kMenuStage;
        // The other tasks are killed before Title is created, so the new title is not among those
        // removed.
        KillOtherTasks(this);
        CreateTask<Title>(0.9f, Title::kIntro);
    } else if (counter2 >= 0 && counter2 < counter) {
        // The chosen file's own trailer: every row was read in turn when the list was made.
        ReadTrailer(paths[counter2], counter2);
        titlePhase = -1;
        CreateTask<StageSelect>(0.5f, StageSelect::kModePlayback);
    }
    KillTasksOfGroup(this, TaskGroup::Message);
    // The task deletes itself last; nothing after this call touches its members.
    DeleteTask(this);
}

void Replay::StepChoosing() {
    PollInput();
    if (inputDevices == nullptr) {
        return;
    }
    const InputEntry& e = inputDevices->entries[0];
    // Releasing every button rearms the latch; only a press that starts after that release is
    // taken.
    if (!AnyButton(e)) {
        buttonLatch = 0;
    } else if (buttonLatch == 0) {
        buttonLatch = 1;
        // A press on an empty row is still used up by the latch but gives no sound and no fade;
        // for example, with 3 files the rows 3 to 19 do nothing.
        if (counter2 == kRowReturn || counter2 < counter) {
            PlaySe(kSeConfirm);
            CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingOut);
            state = kLeaving;
            moveLatch = 1;
            return;
        }
    }
    // The cursor steps once per press, but its tick sounds on every frame a direction is held.
    if (e.up != 0) {
        if (moveLatch == 0) {
            // Up from row 0 wraps to RETURN (20), and up from RETURN goes to 19 even when fewer
            // files exist, so the cursor can rest on empty rows.
            counter2 = counter2 <= 0 ? kRowReturn : counter2 - 1;
        }
        PlaySe(kSeCursor);
        moveLatch = 1;
    } else if (e.down != 0) {
        if (moveLatch == 0) {
            // Down from RETURN wraps to row 0.
            counter2 = counter2 >= kRowReturn ? 0 : counter2 + 1;
        }
        PlaySe(kSeCursor);
        moveLatch = 1;
    } else {
        moveLatch = 0;
    }
}

void Replay::Draw(platform::Sprite* sprite) {
    using title_sprite::PutAt;
    using title_sprite::White;
    const platform::RectI black{0, 96, 32, 128};
    // 25 tiles of 32 pixels, 800 wide, in three rows cover y 0 to 96; the second loop covers y 504
    // to 600.
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 25; ++k) {
            PutAt(sprite, kBlackSlot, black, 32.0f * static_cast<float>(k), 32.0f * static_cast<float>(r),
                  White(255));
        }
    }
    for (int r = 16; r < 19; ++r) {
        for (int k = 0; k < 25; ++k) {
            PutAt(sprite, kBlackSlot, black, 32.0f * static_cast<float>(k),
                  32.0f * static_cast<float>(r) - 8.0f, White(255));
        }
    }
    constexpr float kHeadingX[4] = {92.0f, 228.0f, 420.0f, 668.0f};
    for (int i = 0; i < 4; ++i) {
        // Four 128-pixel-wide headings from the sheet band at y 320, each at its column's x.
        PutAt(sprite, kMenuSheetSlot, platform::RectI{128 * i, 320, 128 * i + 128, 352}, kHeadingX[i], 96.0f,
              White(255));
    }
    PutAt(sprite, kMenuSheetSlot, platform::RectI{384, 288, 512, 320}, 906.0f, 96.0f, White(255));
    // Only this footer picture takes the pulse as its colour value, so it fades in and out.
    PutAt(sprite, kMenuSheetSlot, platform::RectI{0, 448, 512, 480}, 368.0f, 584.0f, White(pulse));
    PutAt(sprite, kMenuSheetSlot, platform::RectI{0, 480, 512, 512}, 418.0f, 636.0f, White(255));
    const platform::RectI marker{240, 224, 260, 256};
    if (counter2 == kRowReturn) {
        PutAt(sprite, kMenuSheetSlot, marker, 86.0f, 522.0f, White(255));
    } else {
        // The marker sits 16 pixels above its row's text: row 0 at 122 against RowY(0) = 138.
        PutAt(sprite, kMenuSheetSlot, marker, 68.0f, 122.0f + 20.0f * static_cast<float>(counter2),
              White(255));
    }
}

void Replay::DigestFields(StateSink& s) const {
    // The list's own fields follow the base ones in the digest; a field that is not added here is
    // not in it.
    TaskEx::DigestFields(s);
    s.Add("buttonLatch", buttonLatch);
    s.Add("moveLatch", moveLatch);
    s.Add("pulse", pulse);
    s.Add("pulseClock", pulseClock);
    s.Add("paths", paths);
    s.Add("labels", labels);
    s.Add("scores", scores);
    s.Add("difficulties", difficulties);
    s.Add("fileYear", fileYear);
    s.Add("fileMonth", fileMonth);
    s.Add("fileDay", fileDay);
    s.Add("fileHour", fileHour);
    s.Add("fileMinute", fileMinute);
}
