/*
 * Lets a test process record what its headless devices drew and read those records back. When the
 * folder variable is set, a static initializer registers a gtest environment whose constructor
 * makes its own log the active one. Its teardown then writes one file for the process. ReadFolder
 * later gathers every such file in the folder and parses it line by line.
 */
#include "harness/DrawnCellRecord.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DrawnCellLog.h"

namespace drawn_cells {

namespace {

namespace fs = std::filesystem;

// Files what the process's headless devices drew once its tests are done.
class RecordWriter : public ::testing::Environment {
  public:
    explicit RecordWriter(std::string folder) : folder_(std::move(folder)) {
        // The log becomes active at construction, before main, and lives as a member of the
        // environment, which gtest owns until the run ends.
        platform::DrawnCellLog::SetActive(&log_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        const fs::path path = fs::path(folder_) / ("cells-" + std::to_string(getpid()) + ".txt");
        std::ofstream out(path);
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
            // Only suites with every test selected are written, so a filtered run of 3 of a
            // suite's 5 tests leaves that suite out.
            if (suite.test_to_run_count() > 0 && suite.test_to_run_count() == suite.total_test_count()) {
                out << "suite " << suite.name() << ' ' << (suite.Passed() ? 1 : 0) << '\n';
            }
        }
        // Each packed cell is unpacked back to its rectangle, one line per cell, after the suite
        // lines.
        for (const auto& [sheet, cells] : log_.Sheets()) {
            for (uint64_t packed : cells) {
                const platform::RectI r = platform::DrawnCellLog::UnpackCell(packed);
                out << "cell " << sheet.name << ' ' << sheet.width << ' ' << sheet.height << ' ' << r.left
                    << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
            }
        }
        // A failed write is only reported on stderr; the tests have already run and their results
        // stand.
        if (!out) {
            std::fprintf(stderr, "drawn cells: cannot write %s\n", path.c_str());
        }
    }

  private:
    std::string folder_;
    platform::DrawnCellLog log_;
};

// Installed before main: the suites' static fixtures may create devices early.
const bool installed = [] {
    // An unset or empty variable installs nothing, so nothing is logged and no file is written.
    const char* folder = std::getenv(kFolderVariable);
    if (folder != nullptr && *folder != '\0') {
        ::testing::AddGlobalTestEnvironment(new RecordWriter(folder));
    }
    return true;
}();

} // namespace

std::vector<ProcessRecord> ReadFolder(const std::string& folder) {
    std::vector<ProcessRecord> records;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Tests for the prefix at position 0, skipping any other file in the folder.
        if (name.rfind("cells-", 0) != 0) {
            continue;
        }
        // The record is added before reading, so an empty or unreadable file still yields an empty
        // record.
        ProcessRecord& record = records.emplace_back();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "suite") {
                std::string suite;
                int passed = 0;
                // A malformed line is dropped; only a passed value of exactly 1 counts as passed.
                if (words >> suite >> passed) {
                    record.suites.emplace_back(suite, passed == 1);
                }
            } else if (kind == "cell") {
                Cell c;
                if (words >> c.file >> c.width >> c.height >> c.rect.left >> c.rect.top >> c.rect.right >>
                    c.rect.bottom) {
                    record.cells.push_back(c);
                }
            }
        }
    }
    return records;
}

} // namespace drawn_cells
