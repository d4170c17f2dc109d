// The data tool: the same bytes every run, every file the game names, and files the game's
// loaders can read.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "core/Gdat.h"
#include "core/SoundBank.h"
#include "harness/GameHarness.h"
#include "platform/Files.h"
#include "platform/Image.h"

namespace MakeDataTest_file {

namespace fs = std::filesystem;

namespace {

// Every relative file path under `root`, sorted.
std::vector<std::string> FilesUnder(const std::string& root) {
    // Paths are made relative to root so two folders can be compared by name, and sorted because
    // directory iteration order is not specified.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the list of names from the source tree, skipping empty lines and lines starting with '#'.
// A file that cannot be opened gives an empty set, which the caller's size check catches.
std::set<std::string> NamesFromCopy() {
    std::set<std::string> names;
    std::ifstream in(std::string(test::SourceDir()) + "/tests/data/DataFileNames.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            names.insert(line);
        }
    }
    return names;
}

// Little-endian 32-bit read; the top byte is widened to uint32_t before its shift of 24 so the
// result is built unsigned. The bytes 0x44 0xAC 0x00 0x00 give 44100.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The game folder ctest made for the whole run (OSTREVANE_TEST_DATA), else one the suite makes for
// itself. The tests only read it.
class MakeDataTest : public testing::Test {
  protected:
    // A non-empty OSTREVANE_TEST_DATA is used as it stands, counting as a success only if it holds
    // a DATA folder; otherwise the tool is run once into a new temporary folder. The status is
    // kept for the whole suite and SetUp stops every test when it is not 0.
    static void SetUpTestSuite() {
        if (const char* ready = std::getenv("OSTREVANE_TEST_DATA"); ready != nullptr && *ready != '\0') {
            dir_ = ready;
            ownDir_ = false;
            status_ = fs::is_directory(dir_ + "/DATA") ? 0 : -1;
            return;
        }
        dir_ = MakeTempDir("makedata-test");
        ownDir_ = true;
        status_ = RunDataTool(dir_);
    }
    // Only a folder this suite made is removed; a shared one is left for the other suites.
    static void TearDownTestSuite() {
        if (ownDir_) {
            fs::remove_all(dir_);
        }
    }
    void SetUp() override { ASSERT_EQ(status_, 0) << "the data tool failed on " << dir_; }

    static std::string Path(const std::string& relative) { return dir_ + "/" + relative; }
    // Adds the addend back before decoding; a failure is recorded and an empty image returned, so
    // the caller's own checks fail too.
    static platform::Image DecodeArchive(const std::string& relative) {
        const std::vector<uint8_t> bytes = AddDataAddend(ReadFileBytes(Path(relative)));
        platform::Image image;
        EXPECT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), image)) << relative;
        return image;
    }

    inline static std::string dir_;
    inline static bool ownDir_ = false;
    inline static int status_ = -1;
};

// A second run into a fresh folder must make the same list of files, each with the same bytes.
TEST_F(MakeDataTest, TwoRunsMakeTheSameBytes) {
    const std::string other = MakeTempDir("makedata-again");
    ASSERT_EQ(RunDataTool(other), 0);
    const std::vector<std::string> files = FilesUnder(dir_);
    EXPECT_EQ(FilesUnder(other), files);
    for (const std::string& f : files) {
        EXPECT_TRUE(ReadFileBytes(Path(f)) == ReadFileBytes(other + "/" + f)) << f;
    }
    fs::remove_all(other);
}

TEST_F(MakeDataTest, EveryFileTheGameNamesIsMade) {
    // Over 300 names guards against a list that failed to load and would pass trivially.
    const std::set<std::string> names = NamesFromCopy();
    ASSERT_GT(names.size(), 300u);
    for (const std::string& name : names) {
        // Each name, joined to the game folder, must resolve through platform::ResolveDataPath to
        // a file.
        EXPECT_FALSE(platform::ResolveDataPath(Path(name)).empty()) << name;
    }
    // The final stage reads three layers for each of its nine sections, named by number.
    for (int section = 1; section <= 9; ++section) {
        for (char layer : {'a', 'b', 'c'}) {
            // Nine sections times three layers make 27 maps, from Stage13-1a.gmap to
            // Stage13-9c.gmap, each looked for by its exact name.
            const std::string map = "DATA/map/Stage13-" + std::to_string(section) + layer + ".gmap";
            EXPECT_TRUE(fs::is_regular_file(Path(map))) << map;
        }
    }
    // The Replay folder must exist as well.
    EXPECT_TRUE(fs::is_directory(Path("DATA/Replay")));
}

TEST_F(MakeDataTest, GlyphSheetHoldsNinetyFiveDistinctGlyphs) {
    const platform::Image sheet = DecodeArchive("DATA/GDAT/a-moji1.gdat");
    ASSERT_EQ(sheet.width, 256);
    ASSERT_EQ(sheet.height, 256);
    std::set<std::vector<uint32_t>> cells;
    for (int ch = 32; ch <= 127; ++ch) {
        // Characters 32..127 sit 16 to a row in 16 x 24 cells; 'A' (65) is index 33, so its cell
        // starts at x 16, y 48.
        const int x0 = ((ch - 32) % 16) * 16, y0 = ((ch - 32) / 16) * 24;
        std::vector<uint32_t> cell;
        int white = 0;
        for (int y = y0; y < y0 + 24; ++y) {
            for (int x = x0; x < x0 + 16; ++x) {
                cell.push_back(sheet.At(x, y));
                // Only fully opaque white pixels, 0xFFFFFFFF, count as drawn.
                white += sheet.At(x, y) == 0xFFFFFFFFu ? 1 : 0;
            }
        }
        // The blank must show no white pixel and stays out of the set; the other 95 characters
        // each need at least 6 white pixels, and a set of 95 proves no two cells match.
        if (ch == ' ') {
            EXPECT_EQ(white, 0) << "the blank shows nothing";
            continue;
        }
        EXPECT_GE(white, 6) << "character " << ch << " is drawn in opaque white";
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 95u) << "every glyph differs from every other";
}

TEST_F(MakeDataTest, EveryArchiveIsAPictureOfItsLoadSize) {
    // Startup sheets must decode to the size they are loaded at, looked up by archive name.
    std::map<std::string, int> startupSizes;
    for (const StartupSheet& s : StartupSheets()) {
        startupSizes[s.name] = static_cast<int>(s.size);
    }
    int archives = 0;
    // Every file in DATA/GDAT must decode to a square picture 64, 128, 256, 512 or 1024 px wide.
    for (const auto& entry : fs::directory_iterator(Path("DATA/GDAT"))) {
        const std::string name = entry.path().filename().string();
        const platform::Image image = DecodeArchive("DATA/GDAT/" + name);
        ++archives;
        EXPECT_EQ(image.width, image.height) << name;
        EXPECT_TRUE(image.width == 64 || image.width == 128 || image.width == 256 || image.width == 512 ||
                    image.width == 1024)
            << name;
        if (startupSizes.count(name) != 0) {
            EXPECT_EQ(image.width, startupSizes[name]) << name;
        }
        // A picture whose every pixel has alpha 0 counts as blank.
        const bool blank =
            std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p >> 24) == 0; });
        EXPECT_FALSE(blank) << name << " must show something";
    }
    // At least 150 archives must have been checked.
    EXPECT_GE(archives, 150);
    // These four sheets must be the largest size, 1024.
    for (const char* big : {"a-bg8-2.gdat", "a-ed22.gdat", "a-ed22b.gdat", "a-edarth.gdat"}) {
        EXPECT_EQ(DecodeArchive(std::string("DATA/GDAT/") + big).width, 1024) << big;
    }
    // These pictures lie at the folder's root as plain image files, decoded without the addend.
    for (const char* plain : {"a-boss5-1.PNG", "a-bg13-3.png", "a-bg13-4.png", "a-bg13-5.png"}) {
        const std::vector<uint8_t> bytes = ReadFileBytes(Path(plain));
        platform::Image image;
        EXPECT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), image)) << plain;
    }
}

TEST_F(MakeDataTest, SoundEffectsAreShortDistinctMonoPcm) {
    std::set<std::string> sounds; // the samples' bytes
    // Effects are numbered from 1 to kSoundEffectCount and named through SoundEffectFile.
    for (int id = 1; id <= kSoundEffectCount; ++id) {
        const std::string name = std::string("DATA/wav/") + SoundEffectFile(id);
        const std::vector<uint8_t> b = ReadFileBytes(Path(name));
        // The checks read a 44-byte header: format tag at 20, channels at 22, rate at 24, bits at
        // 34, the "data" tag at 36 and its size at 40.
        ASSERT_GE(b.size(), 44u) << name;
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0) << name;
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0) << name;
        EXPECT_EQ(b[20] | b[21] << 8, 1) << name << ": PCM";
        EXPECT_EQ(b[22] | b[23] << 8, 1) << name << ": mono";
        const uint32_t rate = Le32(b, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << name;
        EXPECT_EQ(b[34] | b[35] << 8, 16) << name << ": 16 bits";
        EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0) << name;
        const uint32_t dataBytes = Le32(b, 40);
        // The file must be exactly the header plus the data it announces.
        EXPECT_EQ(b.size(), 44u + dataBytes) << name;
        // Mono 16-bit takes 2 bytes a sample, so 4410 data bytes at 22050 Hz last 0.1 s.
        const double seconds = dataBytes / 2.0 / rate;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 0.6) << name;
        // The samples after the header go into a set; its size matching the count proves every
        // effect differs.
        sounds.emplace(b.begin() + 44, b.end());
    }
    EXPECT_EQ(sounds.size(), static_cast<size_t>(kSoundEffectCount)) << "every effect sounds different";
}

TEST_F(MakeDataTest, MusicTracksAreOggVorbisLoopsOfAFewSeconds) {
    std::set<std::string> tracks; // the files' bytes
    int count = 0;
    for (const auto& entry : fs::directory_iterator(Path("DATA/music"))) {
        const std::string name = entry.path().filename().string();
        const std::vector<uint8_t> b = ReadFileBytes(entry.path().string());
        ++count;
        ASSERT_GT(b.size(), 100u) << name;
        EXPECT_EQ(std::memcmp(b.data(), "OggS", 4), 0) << name;
        // A first page with a one-entry segment table puts the identification packet at byte 28: a
        // type byte 1 and "vorbis", a four-byte version, channels at 39 and the rate at 40.
        ASSERT_EQ(std::memcmp(b.data() + 28, "\x01vorbis", 7), 0) << name;
        const int channels = b[39];
        const uint32_t rate = Le32(b, 40);
        EXPECT_EQ(channels, 1) << name;
        // The last page's granule position is the stream's length in samples.
        size_t last = 0;
        // Scans every byte for the "OggS" capture pattern and keeps the last hit as the last page.
        for (size_t at = 0; at + 4 <= b.size(); ++at) {
            if (std::memcmp(b.data() + at, "OggS", 4) == 0) {
                last = at;
            }
        }
        uint64_t granule = 0;
        // The granule position is 8 little-endian bytes at offset 6 of the page header, built here
        // from its highest byte down.
        for (int k = 7; k >= 0; --k) {
            granule = granule << 8 | b[last + 6 + k];
        }
        // 132300 samples at 44100 Hz make 3 s, inside the 2..10 s range.
        const double seconds = static_cast<double>(granule) / rate;
        EXPECT_GE(seconds, 2.0) << name;
        EXPECT_LE(seconds, 10.0) << name;
        tracks.emplace(b.begin(), b.end());
    }
    // Exactly 30 tracks, and their byte sets must not repeat.
    EXPECT_EQ(count, 30);
    EXPECT_EQ(tracks.size(), static_cast<size_t>(count)) << "every track is its own";
}

TEST_F(MakeDataTest, MapsFollowTheMapFormatAtEachStagesGridSize) {
    // `limit` defaults to 64; Stage11-1 allows values up to 125.
    struct Case {
        const char* name;
        int width, height;
        int limit = 64; // tile numbers of an 8 x 8 atlas, or the object codes of a stage's object map
    } cases[] = {{"Stage0-1", 100, 100},       {"Stage1-1", 150, 150},   {"Stage2-1", 200, 200},
                 {"Stage3-1", 120, 120},       {"Stage4-1", 150, 150},   {"Stage6-1", 150, 150},
                 {"Stage7-2", 160, 160},       {"Stage9-1", 160, 160},   {"Stage10-1", 160, 160},
                 {"Stage11-1", 200, 200, 126}, {"Stage13-1a", 160, 160}, {"Stage13-5b", 160, 160},
                 {"Stage13-9c", 160, 160},     {"Ending-01", 32, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> text =
            AddDataAddend(ReadFileBytes(Path(std::string("DATA/map/") + c.name + ".gmap")));
        // A label up to the first ",", then numbers each ended by ","; CR and LF only between them.
        const auto label = std::find(text.begin(), text.end(), ',');
        ASSERT_NE(label, text.end());
        std::vector<int> numbers;
        int value = 0;
        bool bad = false;
        // Commas end numbers, digits build them, and any byte but CR or LF marks the file as bad;
        // digits after the last comma are not counted.
        for (auto it = label + 1; it != text.end(); ++it) {
            if (*it == ',') {
                numbers.push_back(value);
                value = 0;
            } else if (*it >= '0' && *it <= '9') {
                value = value * 10 + (*it - '0');
            } else if (*it != '\r' && *it != '\n') {
                bad = true;
            }
        }
        EXPECT_FALSE(bad) << "only digits, commas and line ends";
        ASSERT_GE(numbers.size(), 2u);
        EXPECT_EQ(numbers[0], c.width);
        EXPECT_EQ(numbers[1], c.height);
        // Two size numbers then one per cell, so a 160 x 160 map holds 25602 numbers.
        EXPECT_EQ(numbers.size(), static_cast<size_t>(2 + c.width * c.height));
        EXPECT_TRUE(
            std::all_of(numbers.begin() + 2, numbers.end(), [&c](int v) { return v >= 0 && v < c.limit; }))
            << c.name << ": values below " << c.limit;
    }
}

TEST_F(MakeDataTest, MessageFileHoldsEveryMessageTheGameOpens) {
    // The stored file must exist and stay within 10000 bytes.
    const std::vector<uint8_t> stored = ReadFileBytes(Path("DATA/msg/Message.gmsg"));
    ASSERT_FALSE(stored.empty());
    EXPECT_LE(stored.size(), 10000u);
    const std::string text = [&] {
        const std::vector<uint8_t> b = AddDataAddend(stored);
        return std::string(b.begin(), b.end());
    }();
    std::vector<size_t> starts;
    // Each message body starts right after a "-E" and ends at the next "@E"; the search resumes 2
    // past each hit.
    for (size_t at = text.find("-E"); at != std::string::npos; at = text.find("-E", at + 2)) {
        starts.push_back(at + 2);
    }
    ASSERT_GE(starts.size(), 30u) << "messages 0..29 are opened by the stages and scenes";
    for (size_t n = 0; n < starts.size(); ++n) {
        const size_t end = text.find("@E", starts[n]);
        ASSERT_NE(end, std::string::npos) << "message " << n;
        // A body may take at most 1020 bytes.
        EXPECT_LE(end - starts[n], 1020u) << "message " << n;
        const std::string body = text.substr(starts[n], end - starts[n]);
        // Only printable ASCII, 32 to 126, may appear in a body.
        EXPECT_TRUE(std::all_of(body.begin(), body.end(), [](char c) { return c >= 32 && c < 127; }))
            << "message " << n << " shows only glyphs";
        EXPECT_EQ(body.substr(body.size() - 2), "  ") << "message " << n << " ends in two blanks";
    }
}

// A plain TEST, so it needs no data folder; it first makes sure the tool's path is known.
TEST(MakeDataToolTest, ReportsAFolderItCannotWrite) {
    ASSERT_FALSE(GameHarness::DataToolPath().empty());
    const std::string dir = MakeTempDir("makedata-blocked");
    ASSERT_TRUE(WriteFileBytes(dir + "/file", {1, 2, 3}));
    // Asks the tool to write under a plain file, where no folder can be made, and expects a
    // nonzero exit.
    EXPECT_NE(RunDataTool(dir + "/file/game"), 0) << "a folder under a plain file cannot be made";
    fs::remove_all(dir);
}

} // namespace

} // namespace MakeDataTest_file
