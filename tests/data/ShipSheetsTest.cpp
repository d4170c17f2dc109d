// The data tool's cells of the player ship, its shots and the lock-on cursor: every cell those
// draw from holds a shape of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace ShipSheetsTest_file {

namespace {

// One rectangle to check: the sheet, a label for failure messages, and pixel bounds whose right
// and bottom lie one past the cell, as the frame arithmetic shows (frame f spans 32f up to 32f +
// 32).
struct Cell {
    const char* sheet;
    const char* what;
    int left, top, right, bottom;
};

class ShipSheetsTest : public GeneratedSheetsTest {
  protected:
    // A cell's score is the fixture's PixelsWithAlpha count at alpha 128; the tests only ask
    // whether it is above zero or compare two cells' scores.
    static int Solid(const platform::Image& s, const Cell& c) { return PixelsWithAlpha(s, c, 128); }
};

TEST_F(ShipSheetsTest, EveryCellTheShipDrawsHasAShapeWithClearCorners) {
    std::vector<Cell> cells;
    // Nine 32-pixel bank frames along the top row: frame 8 spans x 256 to 288.
    for (int f = 0; f < 9; ++f) {
        cells.push_back({"a-player1", "bank frame", 32 * f, 0, 32 * f + 32, 32});
    }
    for (int f = 0; f < 15; ++f) {
        cells.push_back({"a-player1", "roll frame", 32 * f, 128, 32 * f + 32, 160});
    }
    for (int f = 0; f < 12; ++f) {
        cells.push_back({"a-player1", "climb-out and thruster", 32 * f, 192, 32 * f + 32, 224});
    }
    // Four flame rows of eleven 24-by-15 cells starting at y 33: row 2, cell 3 spans x 72 to 96
    // and y 65 to 80.
    for (int row = 0; row < 4; ++row) {
        for (int cell = 0; cell < 11; ++cell) {
            cells.push_back({"a-player1", "flame", 24 * cell, 33 + 16 * row, 24 * cell + 24, 48 + 16 * row});
        }
    }
    for (int f = 0; f < 4; ++f) {
        cells.push_back({"a-player1", "pod", 24 * f, 288, 24 * f + 24, 312});
    }
    cells.push_back({"a-player1", "aura", 448, 0, 512, 32});
    cells.push_back({"a-player1", "carrier", 0, 160, 32, 192});
    cells.push_back({"a-player1", "shield bubble", 96, 280, 128, 320});
    for (const Cell& c : std::initializer_list<Cell>{{"a-myshot1", "gun shot", 0, 0, 8, 24},
                                                     {"a-myshot1", "missile", 0, 24, 8, 40},
                                                     {"a-myshot1", "wide shot", 64, 32, 128, 80},
                                                     {"a-myshot1", "5way shot", 0, 80, 24, 112},
                                                     {"a-myshot1", "tail shot", 0, 112, 32, 144},
                                                     {"a-myshot1", "napalm", 96, 128, 128, 160},
                                                     {"a-myshot1", "lock-on bomb", 0, 160, 32, 192},
                                                     {"a-myshot1", "flame puff", 0, 256, 64, 320},
                                                     {"a-light1", "full-range cursor", 448, 320, 512, 384}}) {
        cells.push_back(c);
    }
    for (int f = 0; f < 4; ++f) {
        cells.push_back({"a-myshot1", "laser strip", 128 + 32 * f, 0, 160 + 32 * f, 256});
    }
    // Thirteen 64-pixel cursor frames, eight to a row: frame 9 has f % 8 = 1 and f / 8 = 1, so it
    // spans x 64 to 128 and y 320 to 384.
    for (int f = 0; f < 13; ++f) {
        cells.push_back({"a-light1", "cursor frame", 64 * (f % 8), 256 + 64 * (f / 8), 64 * (f % 8) + 64,
                         320 + 64 * (f / 8)});
    }
    for (const Cell& c : cells) {
        const platform::Image& s = Sheet(c.sheet);
        EXPECT_GT(Solid(s, c), 0) << c.sheet << " " << c.what << " at " << c.left << "," << c.top;
        // The top-left pixel's alpha byte must be under 128, so a cell that is one solid block
        // from corner to corner fails even though it has solid pixels.
        EXPECT_LT(s.At(c.left, c.top) >> 24, 128u)
            << c.sheet << " " << c.what << " at " << c.left << "," << c.top << ": a filled box";
    }
}

TEST_F(ShipSheetsTest, TheBankRowNarrowsTowardTheHardBanks) {
    const platform::Image& s = Sheet("a-player1");
    // Frame 4 (x 128 to 160) is the level one; frames 0 and 8 at either end of the row must each
    // score fewer solid pixels than it.
    const int level = Solid(s, {"", "", 128, 0, 160, 32});
    EXPECT_GT(level, Solid(s, {"", "", 0, 0, 32, 32}));
    EXPECT_GT(level, Solid(s, {"", "", 256, 0, 288, 32}));
}

} // namespace

} // namespace ShipSheetsTest_file
