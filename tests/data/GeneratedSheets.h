#pragma once
// The sheets the data tool paints, read back for tests: the game folder ctest made for the whole run
// (OSTREVANE_TEST_DATA), else one the suite makes for itself; each sheet decoded once per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/DataFiles.h"
#include "platform/Image.h"

class GeneratedSheetsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (const char* ready = std::getenv("OSTREVANE_TEST_DATA")) {
            dir_ = ready;
            ownDir_ = false;
            status_ = 0;
            return;
        }
        dir_ = MakeTempDir("generated-sheets-test");
        ownDir_ = true;
        status_ = RunDataTool(dir_);
    }
    static void TearDownTestSuite() {
        if (ownDir_) {
            std::filesystem::remove_all(dir_);
        }
    }
    void SetUp() override { ASSERT_EQ(status_, 0) << "the data tool failed on " << dir_; }

    // A sheet by its archive name, with or without ".gdat".
    const platform::Image& Sheet(std::string name) {
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".gdat") != 0) {
            name += ".gdat";
        }
        auto it = sheets_.find(name);
        if (it == sheets_.end()) {
            platform::Image img;
            const std::vector<uint8_t> bytes = AddDataAddend(ReadFileBytes(dir_ + "/DATA/GDAT/" + name));
            EXPECT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img)) << name;
            it = sheets_.emplace(name, std::move(img)).first;
        }
        return it->second;
    }

    // The cells of a map file after its two size numbers (the label before the first comma skipped).
    static std::vector<int> MapCells(const std::string& name, int& cols, int& rows) {
        const std::vector<uint8_t> text = AddDataAddend(ReadFileBytes(dir_ + "/DATA/map/" + name));
        std::vector<int> numbers;
        bool label = true;
        int value = 0;
        for (uint8_t ch : text) {
            if (ch == ',') {
                if (!label) {
                    numbers.push_back(value);
                }
                label = false;
                value = 0;
            } else if (!label && ch >= '0' && ch <= '9') {
                value = value * 10 + (ch - '0');
            }
        }
        cols = numbers.size() >= 2 ? numbers[0] : 0;
        rows = numbers.size() >= 2 ? numbers[1] : 0;
        return numbers.size() >= 2 ? std::vector<int>(numbers.begin() + 2, numbers.end()) : numbers;
    }

    inline static std::string dir_;
    inline static bool ownDir_ = false;
    inline static int status_ = -1;
    std::map<std::string, platform::Image> sheets_;
};

// Pixels of a cell (anything with left, top, right, bottom) whose alpha is at least `minAlpha`.
template <class Cell> int PixelsWithAlpha(const platform::Image& s, const Cell& c, uint32_t minAlpha) {
    int n = 0;
    for (int y = c.top; y < c.bottom; ++y) {
        for (int x = c.left; x < c.right; ++x) {
            n += (s.At(x, y) >> 24) >= minAlpha ? 1 : 0;
        }
    }
    return n;
}

// Whether two cells of one sheet hold the same picture (b is as large as a).
template <class Cell> bool SamePicture(const platform::Image& s, const Cell& a, const Cell& b) {
    for (int y = 0; y < a.bottom - a.top; ++y) {
        for (int x = 0; x < a.right - a.left; ++x) {
            if (s.At(a.left + x, a.top + y) != s.At(b.left + x, b.top + y)) {
                return false;
            }
        }
    }
    return true;
}
