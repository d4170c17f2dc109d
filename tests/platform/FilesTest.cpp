#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Files.h"

namespace FilesTest_file {

namespace fs = std::filesystem;
using platform::OpenDataFile;
using platform::ResolveDataPath;

namespace {

// A game folder in a temporary directory; every file holds its own relative path.
class FilesTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/files-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* name : {"DATA/GDAT/a-player1.gdat", "DATA/wav/a-Bomb05.wav", "a-boss5-1.PNG",
                                 "Mixed/Sub/File.txt", "Dup.txt", "dup.txt", "out.txt"}) {
            Write(name);
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& name) {
        fs::path path = fs::path(root_) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << name;
    }
    std::string Under(const std::string& name) const { return root_ + "/" + name; }

    std::string root_;
};

std::string ReadAll(std::FILE* f) {
    std::string text;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(f);
    return text;
}

struct ResolveCase {
    const char* request;
    const char* found; // "" = not found
};

const ResolveCase kCases[] = {
    {"DATA/GDAT/a-player1.gdat", "DATA/GDAT/a-player1.gdat"},     // exact
    {"DATA/GDAT/a-player1.gdat ", "DATA/GDAT/a-player1.gdat"},    // trailing blank
    {"DATA/GDAT. /a-player1.gdat..", "DATA/GDAT/a-player1.gdat"}, // trailing dots and blanks on a folder
    {"a-boss5-1.png", "a-boss5-1.PNG"},                           // case of the file name
    {"data/gdat/A-PLAYER1.GDAT", "DATA/GDAT/a-player1.gdat"},     // case of folders and file
    {"DATA/WAV/a-bomb05.wav  ", "DATA/wav/a-Bomb05.wav"},         // case and blanks together
    {"mixed/SUB/file.TXT", "Mixed/Sub/File.txt"},
    {"DATA/GDAT/../wav/A-BOMB05.WAV", "DATA/GDAT/../wav/a-Bomb05.wav"}, // ".." kept
    {"./Mixed/./sub/file.txt", "./Mixed/./Sub/File.txt"},               // "." kept
    {"DATA\\GDAT\\a-player1.gdat", "DATA/GDAT/a-player1.gdat"},         // Windows separators
    {"dup.txt", "dup.txt"},                                             // exact beats a case match
    {"DUP.TXT", "Dup.txt"},                                             // the same answer every time
    {"mixed/../dup.txt", "Mixed/../dup.txt"}, // exact beats a case match behind a case-matched folder
    {"DATA/GDAT/missing.gdat", ""},
    {"NODIR/a-player1.gdat", ""},
    {"DATA/GDAT/a-player1.gdat/x", ""},
};

TEST_F(FilesTest, ResolvesEachRequestToTheFileThatStandsForIt) {
    for (const ResolveCase& c : kCases) {
        SCOPED_TRACE(c.request);
        std::string expected = c.found[0] == '\0' ? "" : Under(c.found);
        EXPECT_EQ(ResolveDataPath(Under(c.request)), expected);
        std::FILE* f = OpenDataFile(Under(c.request), "rb");
        if (expected.empty()) {
            EXPECT_EQ(f, nullptr);
        } else {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(ReadAll(f), fs::path(expected).lexically_normal().lexically_relative(root_).string());
        }
    }
}

TEST_F(FilesTest, RelativePathsStartAtTheWorkingDirectory) {
    fs::path previous = fs::current_path();
    fs::current_path(root_);
    std::string resolved = ResolveDataPath("data/gdat/A-Player1.gdat ");
    std::FILE* f = OpenDataFile("Mixed/SUB/File.txt.", "r");
    fs::current_path(previous);
    EXPECT_EQ(resolved, "DATA/GDAT/a-player1.gdat");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "Mixed/Sub/File.txt");
}

TEST_F(FilesTest, WritingUsesThePathAsGiven) {
    std::FILE* f = OpenDataFile(Under("OUT.TXT"), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(ReadAll(std::fopen(Under("out.txt").c_str(), "rb")), "out.txt");
    EXPECT_EQ(ReadAll(std::fopen(Under("OUT.TXT").c_str(), "rb")), "new");
}

TEST_F(FilesTest, EmptyPathFindsNothing) {
    EXPECT_EQ(ResolveDataPath(""), "");
    EXPECT_EQ(OpenDataFile("", "rb"), nullptr);
}

// Only a regular file is opened for reading: a folder or a pipe in a data file's place is a file
// that cannot be loaded (a pipe must not hang the open), and so is a file over the size limit.
TEST_F(FilesTest, OnlyARegularFileWithinItsLimitIsOpened) {
    fs::create_directories(fs::path(root_) / "things" / "folder.gdat");
    ASSERT_EQ(mkfifo((fs::path(root_) / "things" / "pipe.gdat").c_str(), 0600), 0);
    {
        std::FILE* f = std::fopen((fs::path(root_) / "things" / "ten.bin").c_str(), "wb");
        std::fputs("0123456789", f);
        std::fclose(f);
    }
    struct Case {
        const char* name;
        long long limit;
        bool opens;
        platform::DataFileState state;
    } cases[] = {
        {"folder.gdat", platform::kAnySize, false, platform::DataFileState::NotRegular},
        {"pipe.gdat", platform::kAnySize, false, platform::DataFileState::NotRegular},
        {"ten.bin", platform::kAnySize, true, platform::DataFileState::Regular},
        {"ten.bin", 10, true, platform::DataFileState::Regular},
        {"ten.bin", 9, false, platform::DataFileState::Regular},
        {"none.bin", platform::kAnySize, false, platform::DataFileState::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        const std::string path = Under(std::string("things/") + c.name);
        std::FILE* f = OpenDataFile(path, "rb", c.limit);
        EXPECT_EQ(f != nullptr, c.opens);
        if (f != nullptr) {
            EXPECT_EQ(ReadAll(f), "0123456789"); // reads block again once opened
        }
        EXPECT_EQ(platform::ProbeDataFile(path), c.state);
    }
}

} // namespace

} // namespace FilesTest_file
