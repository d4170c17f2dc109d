// The building sheets of the stages with tall structures: every cell a structure draws from shows
// its own picture (a light roof for a standing building, brown rubble for a ruin, a dark cracked
// block for a wreck) with the kinds that use it written on it.
#include <gtest/gtest.h>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace StructureSheetsTest_file {

namespace {

enum class Look { Building, Ruin, Wreck };

struct Cell {
    const char* sheet;
    int left, top, right, bottom;
    Look look;
};

class StructureSheetsTest : public GeneratedSheetsTest {
  protected:
    // The mean red and blue of the cell's opaque pixels, and how many there are.
    static void Mean(const platform::Image& s, const Cell& c, int& red, int& blue, int& opaque) {
        long long r = 0, b = 0;
        opaque = 0;
        for (int y = c.top; y < c.bottom; ++y) {
            for (int x = c.left; x < c.right; ++x) {
                const uint32_t p = s.At(x, y);
                if ((p >> 24) >= 200) {
                    r += (p >> 16) & 0xFF;
                    b += p & 0xFF;
                    ++opaque;
                }
            }
        }
        red = opaque > 0 ? static_cast<int>(r / opaque) : 0;
        blue = opaque > 0 ? static_cast<int>(b / opaque) : 0;
    }
};

TEST_F(StructureSheetsTest, EveryStructureCellShowsItsRole) {
    const Cell cells[] = {
        {"a-bil4", 0, 0, 256, 256, Look::Building},
        {"a-bil1", 0, 384, 224, 512, Look::Building},
        {"a-bil1", 256, 256, 384, 384, Look::Building},
        {"a-bil3", 0, 256, 512, 384, Look::Building},
        {"a-bil2", 0, 0, 256, 256, Look::Ruin},
        {"a-bil2", 256, 256, 384, 384, Look::Ruin},
        {"a-bil2", 256, 0, 480, 128, Look::Wreck},
        {"a-bil2", 256, 128, 384, 256, Look::Wreck},
        {"a-bg7a", 0, 128, 128, 384, Look::Building},
        {"a-bg7a", 128, 384, 256, 512, Look::Building},
        {"a-bg7b", 384, 256, 512, 512, Look::Building},
        {"a-bg7c", 0, 64, 320, 128, Look::Building},
        {"a-bg7c", 0, 192, 320, 256, Look::Wreck},
        {"a-bg7c", 384, 0, 512, 128, Look::Building},
        {"a-bg7c", 384, 128, 512, 256, Look::Wreck},
        {"a-bg10-1", 256, 0, 384, 256, Look::Building},
        {"a-bg10-2", 0, 0, 128, 256, Look::Building},
        {"a-bg13a", 384, 256, 512, 512, Look::Building},
        {"a-bg13b", 256, 0, 512, 128, Look::Building},
        {"a-bg13b", 256, 384, 384, 512, Look::Building},
        {"a-stage13-3", 384, 352, 480, 448, Look::Building},
        {"a-bg13c", 192, 0, 512, 64, Look::Building},
        {"a-bg13c", 192, 128, 512, 192, Look::Wreck},
    };
    for (const Cell& c : cells) {
        const platform::Image& s = Sheet(c.sheet);
        int red = 0, blue = 0, opaque = 0;
        Mean(s, c, red, blue, opaque);
        const int area = (c.right - c.left) * (c.bottom - c.top);
        SCOPED_TRACE(std::string(c.sheet) + " at " + std::to_string(c.left) + "," + std::to_string(c.top));
        switch (c.look) {
        case Look::Building:
            EXPECT_GT(opaque, area * 9 / 10);
            EXPECT_GT(red, 150) << "a light roof";
            break;
        case Look::Ruin:
            EXPECT_GT(opaque, area / 4);
            EXPECT_LT(red, 140);
            EXPECT_GT(red, blue + 20) << "brown rubble";
            break;
        case Look::Wreck:
            EXPECT_GT(opaque, area * 8 / 10);
            EXPECT_LT(red, 100) << "a dark block";
            break;
        }
        EXPECT_EQ(s.At(c.left + 7, c.top + 7), 0xFF000000u) << "the label's box";
    }
}

} // namespace

} // namespace StructureSheetsTest_file
