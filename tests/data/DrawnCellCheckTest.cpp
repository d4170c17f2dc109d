// The drawn-cell check: every cell of the stand-in set that the game drew during the suite's runs
// (the record the test processes leave in OSTREVANE_DRAWN_CELLS, see harness/DrawnCellRecord.h) shows
// a picture: none is fully transparent, none is still the placeholder grid the data tool lays under
// the sheets it has not painted. And the screens the suite must reach left their cells in the record.
// Run by its own ctest entry after every other entry (skipped when no record is being kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataFiles.h"
#include "harness/DrawnCellRecord.h"
#include "platform/Files.h"
#include "platform/Image.h"

namespace DrawnCellCheckTest_file {

namespace {

namespace fs = std::filesystem;
using platform::RectI;

// Cells the game draws blank on purpose: a draw that shows nothing is the intended picture.
struct DeliberateBlank {
    const char* file;
    RectI cell;
    const char* reason;
};

constexpr DeliberateBlank kDeliberateBlanks[] = {
    {.file = "DATA/GDAT/a-moji1.gdat",
     .cell = {0, 0, 16, 24},
     .reason = "the glyph font's space: text lines draw every character, blanks included"},
};

// A screen the suite must reach, shown by one cell only it draws (an empty cell: any cell of the
// file), and the suite whose run reaches it. A full run of that suite that passed but left no such
// cell means the screen fell out of the suite's reach.
struct RequiredScreen {
    const char* screen;
    const char* file;
    RectI cell;
    const char* suite;
};

constexpr RequiredScreen kRequiredScreens[] = {
    {"the kept autopilot runs", "DATA/GDAT/a-stage13.gdat", {}, "Stages/AutopilotReplay"},
    {"the kept boss fights", "DATA/GDAT/a-boss13-1.gdat", {}, "Kept/BossFight"},
    {"opening scene 1", "DATA/GDAT/a-op1.gdat", {0, 0, 512, 384}, "Progress/OpeningChainByProgress"},
    {"opening scene 2", "DATA/GDAT/a-op2.gdat", {0, 0, 512, 512}, "Progress/OpeningChainByProgress"},
    {"opening scene 3", "DATA/GDAT/a-op5-1.gdat", {0, 0, 512, 512}, "Progress/OpeningChainByProgress"},
    {"opening scene 7", "DATA/GDAT/a-op11.gdat", {0, 0, 512, 512}, "Progress/OpeningChainByProgress"},
    {"opening scenes 6 and 5", "DATA/GDAT/a-op7.gdat", {0, 128, 192, 288}, "Progress/OpeningChainByProgress"},
    {"opening scene 4", "DATA/GDAT/a-op6.gdat", {0, 0, 256, 256}, "Progress/OpeningChainByProgress"},
    {"opening scene 4's speaker",
     "DATA/GDAT/a-op4.gdat",
     {0, 0, 512, 512},
     "Progress/OpeningChainByProgress"},
    {"the ending", "DATA/GDAT/a-ed01.gdat", {}, "Difficulty/PlaythroughEnding"},
    {"the ending's planet", "DATA/GDAT/a-edarth.gdat", {}, "Difficulty/PlaythroughEnding"},
    {"the title", "DATA/GDAT/a-title_c2.gdat", {}, "Difficulties/PlaythroughTest"},
    {"the title's ring menu", "DATA/GDAT/a-menu2.gdat", {}, "Difficulties/PlaythroughTest"},
    {"the title's demo", "DATA/GDAT/a-menu3.gdat", {0, 256, 512, 288}, "TitleDemoRun"},
    {"the stage select", "DATA/GDAT/a-stageselect.gdat", {}, "Difficulties/PlaythroughTest"},
    {"the garage", "DATA/GDAT/a-Seibi.gdat", {0, 0, 512, 512}, "MapTest"},
    {"the weapon board", "DATA/GDAT/a-shop.gdat", {}, "Stages/PausedRunReplay"},
    {"the pause menu's CONTINUE", "DATA/GDAT/a-menu3.gdat", {0, 384, 192, 416}, "Stages/PausedRunReplay"},
    {"the pause menu's QUIT", "DATA/GDAT/a-menu3.gdat", {192, 384, 448, 416}, "Stages/PausedRunReplay"},
    {"the key configuration", "DATA/GDAT/a-config1.gdat", {}, "KeyConfigScreen"},
    {"the replay list", "DATA/GDAT/a-menu3.gdat", {0, 320, 128, 352}, "PlaythroughReplayList"},
};

// The data tool's placeholder fills its grid squares at exactly this alpha; a painted picture that
// happens to use it covers far less than half a cell.
constexpr uint8_t kPlaceholderAlpha = 150;

bool SameRect(const RectI& a, const RectI& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RectI& r) {
    std::ostringstream s;
    s << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return s.str();
}

// A sheet's counts of shown (alpha above 0) and placeholder pixels over every rectangle from the
// top-left corner, so that each of the many drawn cells (a scrolling picture draws a new rectangle
// every frame) is judged in constant time.
struct SheetCounts {
    int width = 0, height = 0;
    std::vector<uint32_t> shown, placeholder; // (width + 1) x (height + 1) prefix sums

    explicit SheetCounts(const platform::Image& img) : width(img.width), height(img.height) {
        const size_t w1 = static_cast<size_t>(width) + 1;
        shown.assign(w1 * (static_cast<size_t>(height) + 1), 0);
        placeholder = shown;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t alpha = img.At(x, y) >> 24;
                const size_t i = (static_cast<size_t>(y) + 1) * w1 + static_cast<size_t>(x) + 1;
                shown[i] = shown[i - 1] + shown[i - w1] - shown[i - w1 - 1] + (alpha != 0 ? 1 : 0);
                placeholder[i] = placeholder[i - 1] + placeholder[i - w1] - placeholder[i - w1 - 1] +
                                 (alpha == kPlaceholderAlpha ? 1 : 0);
            }
        }
    }
    static uint32_t Sum(const std::vector<uint32_t>& p, size_t w1, const RectI& r) {
        const auto at = [&](int x, int y) { return p[static_cast<size_t>(y) * w1 + static_cast<size_t>(x)]; };
        return at(r.right, r.bottom) - at(r.left, r.bottom) - at(r.right, r.top) + at(r.left, r.top);
    }
    // What is wrong with the cell, or "" when it shows a picture.
    std::string Fault(const RectI& r) const {
        const size_t w1 = static_cast<size_t>(width) + 1;
        const size_t area = static_cast<size_t>(r.right - r.left) * static_cast<size_t>(r.bottom - r.top);
        if (Sum(shown, w1, r) == 0) {
            return "fully transparent";
        }
        if (static_cast<size_t>(Sum(placeholder, w1, r)) * 2 >= area) {
            return "the placeholder grid";
        }
        return "";
    }
};

class DrawnCellCheck : public testing::Test {
  protected:
    void SetUp() override {
        const char* folder = std::getenv(drawn_cells::kFolderVariable);
        const char* data = std::getenv("OSTREVANE_TEST_DATA");
        if (folder == nullptr || data == nullptr) {
            GTEST_SKIP() << "no drawn-cell record is kept (run through ctest)";
        }
        dataDir_ = data;
        records_ = drawn_cells::ReadFolder(folder);
    }

    // The sheet as the game's loader made it: found as the loader finds it, the data addend taken off,
    // decoded, and resampled to the size it was loaded at.
    const SheetCounts* Sheet(const drawn_cells::Cell& c) {
        const std::string key = c.file + "@" + std::to_string(c.width) + "x" + std::to_string(c.height);
        auto it = sheets_.find(key);
        if (it == sheets_.end()) {
            platform::Image img;
            const std::vector<uint8_t> bytes = AddDataAddend(
                ReadFileBytes(platform::ResolveDataPath((fs::path(dataDir_) / c.file).string())));
            if (!platform::DecodeImage(bytes.data(), bytes.size(), img)) {
                img = platform::Image{};
            } else if (img.width != c.width || img.height != c.height) {
                img = platform::ResampleLinear(img, c.width, c.height);
            }
            it = sheets_.emplace(key, SheetCounts(img)).first;
        }
        return it->second.width == c.width && it->second.height == c.height ? &it->second : nullptr;
    }

    std::string dataDir_;
    std::vector<drawn_cells::ProcessRecord> records_;
    std::map<std::string, SheetCounts> sheets_;
};

TEST_F(DrawnCellCheck, EveryDrawnCellShowsAPicture) {
    // Each distinct cell once, with the suites whose processes drew it.
    std::map<std::string, std::map<std::tuple<int, int, int, int, int, int>, std::set<std::string>>> drawn;
    for (const drawn_cells::ProcessRecord& p : records_) {
        for (const drawn_cells::Cell& c : p.cells) {
            std::set<std::string>& by =
                drawn[c.file][{c.width, c.height, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}];
            for (const auto& [suite, passed] : p.suites) {
                by.insert(suite);
            }
        }
    }
    size_t checked = 0;
    for (const auto& [file, cells] : drawn) {
        // A scrolling picture draws a new rectangle every frame: the first few faults of a sheet
        // are named, the rest counted.
        std::ostringstream faults;
        size_t faulty = 0;
        std::set<std::string> by;
        for (const auto& [key, suites] : cells) {
            const auto [width, height, left, top, right, bottom] = key;
            const drawn_cells::Cell c{file, width, height, RectI{left, top, right, bottom}};
            const SheetCounts* sheet = Sheet(c);
            if (sheet == nullptr) {
                ADD_FAILURE() << file << " was drawn at " << width << "x" << height
                              << " but is no such picture in " << dataDir_;
                break;
            }
            ++checked;
            const std::string fault = sheet->Fault(c.rect);
            bool deliberate = false;
            for (const DeliberateBlank& b : kDeliberateBlanks) {
                deliberate = deliberate || (file == b.file && SameRect(c.rect, b.cell));
            }
            if (fault.empty() || deliberate) {
                continue;
            }
            if (++faulty <= 8) {
                faults << "\n  cell " << Describe(c.rect) << ": " << fault;
            }
            by.insert(suites.begin(), suites.end());
        }
        if (faulty > 0) {
            std::string suites;
            for (const std::string& s : by) {
                suites += (suites.empty() ? "" : ", ") + s;
            }
            ADD_FAILURE() << file << ": " << faulty << " drawn cell(s) show no picture" << faults.str()
                          << (faulty > 8 ? "\n  ..." : "") << "\n  drawn in the runs of " << suites;
        }
    }
    std::printf("drawn-cell check: %zu distinct cells from %zu test processes\n", checked, records_.size());
}

TEST_F(DrawnCellCheck, TheScreensTheSuiteReachesLeftTheirCells) {
    for (const RequiredScreen& screen : kRequiredScreens) {
        bool ran = false, seen = false;
        for (const drawn_cells::ProcessRecord& p : records_) {
            bool here = false;
            for (const auto& [suite, passed] : p.suites) {
                here = here || (suite == screen.suite && passed);
            }
            ran = ran || here;
            for (const drawn_cells::Cell& c : p.cells) {
                const bool anyCell = SameRect(screen.cell, RectI{});
                seen = seen || (here && c.file == screen.file && (anyCell || SameRect(c.rect, screen.cell)));
            }
        }
        // A partial run (ctest -R) that left the suite out cannot tell.
        if (ran) {
            EXPECT_TRUE(seen) << screen.screen << ": " << screen.suite << " ran and passed but never drew "
                              << screen.file << " cell " << Describe(screen.cell);
        }
    }
}

} // namespace

} // namespace DrawnCellCheckTest_file
