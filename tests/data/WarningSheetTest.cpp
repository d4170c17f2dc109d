// The warning sheet the data tool makes: every cell the boss warning draws from shows the banner
// (its red, opaque), not the placeholder grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DataFiles.h"
#include "platform/Image.h"

namespace WarningSheetTest_file {

namespace {

// The banner red the data tool paints every warning part with.
constexpr uint32_t kWarningRed = 0xFFE82020u;
constexpr uint32_t kSignYellow = 0xFFFFC828u;

struct Rect {
    const char* what;
    int left, top, right, bottom;
};

int Count(const platform::Image& sheet, const Rect& r, uint32_t colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            n += sheet.At(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

class WarningSheetTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = MakeTempDir("warning-sheet-test");
        status_ = RunDataTool(dir_);
        if (status_ == 0) {
            const std::vector<uint8_t> bytes =
                AddDataAddend(ReadFileBytes(dir_ + "/DATA/GDAT/a-warning.gdat"));
            decoded_ = platform::DecodeImage(bytes.data(), bytes.size(), sheet_);
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
    void SetUp() override {
        ASSERT_EQ(status_, 0) << "the data tool failed on " << dir_;
        ASSERT_TRUE(decoded_) << "a-warning.gdat is no picture";
        ASSERT_EQ(sheet_.width, 512);
        ASSERT_EQ(sheet_.height, 512);
    }
    static std::string dir_;
    static int status_;
    static bool decoded_;
    static platform::Image sheet_;
};

std::string WarningSheetTest::dir_;
int WarningSheetTest::status_ = -1;
bool WarningSheetTest::decoded_ = false;
platform::Image WarningSheetTest::sheet_;

TEST_F(WarningSheetTest, EveryBannerPartCarriesTheBannerRed) {
    const Rect parts[] = {
        {"backdrop", 448, 0, 512, 64},
        {"first ticker strip", 0, 0, 448, 64},
        {"second ticker strip", 0, 64, 448, 128},
        {"caption", 0, 128, 512, 160},
        {"title", 0, 384, 512, 480},
        {"bars", 0, 480, 480, 512},
        {"sign", 192, 320, 512, 384},
    };
    for (const Rect& r : parts) {
        const int area = (r.right - r.left) * (r.bottom - r.top);
        EXPECT_GE(Count(sheet_, r, kWarningRed) * 20, area)
            << r.what << ": at least a twentieth in opaque red";
    }
    const Rect sign{"sign", 192, 320, 512, 384};
    EXPECT_GT(Count(sheet_, sign, kSignYellow), 300) << "the sign's frame and triangle are yellow";
}

TEST_F(WarningSheetTest, EveryFrameCellTheBannerUsesIsDrawn) {
    // The frame's cell codes: borders top (3, 1) and bottom (29, 30), the rows inside them (10, 24),
    // and the sides (14, 15, 16 left; 18, 15, 20 right). Code k is at (32 (k mod 7), 32 (k / 7 + 5)).
    for (int code : {1, 3, 10, 14, 15, 16, 18, 20, 24, 29, 30}) {
        const int x = 32 * (code % 7), y = 32 * (code / 7 + 5);
        const Rect cell{"frame cell", x, y, x + 32, y + 32};
        EXPECT_GE(Count(sheet_, cell, kWarningRed), 32 * 4) << "code " << code;
    }
    // A cell the banner never draws keeps the placeholder: no banner red in it.
    const Rect unused{"unused frame cell", 32 * (17 % 7), 32 * (17 / 7 + 5), 32 * (17 % 7) + 32,
                      32 * (17 / 7 + 5) + 32};
    EXPECT_EQ(Count(sheet_, unused, kWarningRed), 0);
}

} // namespace

} // namespace WarningSheetTest_file
