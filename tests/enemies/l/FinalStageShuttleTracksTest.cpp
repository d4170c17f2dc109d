// The final stage's stand-in maps give every shuttle block the sections place a cell of 0 ahead of
// it and one behind it on its line, so each block turns back at both ends of its track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/GeneratedSheets.h"
#include "stages/Stage13.h"

namespace FinalStageShuttleTracksTest_file {

namespace {

constexpr int kSide = 160;

int Wrap(int v) {
    return ((v % kSide) + kSide) % kSide;
}

class FinalStageShuttleTracksTest : public GeneratedSheetsTest {};

TEST_F(FinalStageShuttleTracksTest, EveryPlacedShuttleHasACellOfZeroAheadAndBehind) {
    constexpr int kLook = 8; // cells each way
    ASSERT_FALSE(Stage13::ShuttlePlaces().empty());
    for (const Stage13::ShuttlePlace& s : Stage13::ShuttlePlaces()) {
        SCOPED_TRACE(testing::Message() << "section " << s.section << " at " << s.x << ", " << s.y);
        int cols = 0, rows = 0;
        const std::vector<int> ground =
            MapCells("Stage13-" + std::to_string(s.section + 1) + "a.gmap", cols, rows);
        ASSERT_EQ(cols, kSide);
        ASSERT_EQ(rows, kSide);
        const int dc = static_cast<int>(std::lround(std::cos(s.angle)));
        const int dr = static_cast<int>(std::lround(std::sin(s.angle)));
        // A line on the edge between two cells is looked along on either side, by the heading's
        // rounding: both must be closed at both ends.
        for (const float side : {-1.0f, 1.0f}) {
            const int col = Wrap(static_cast<int>(std::floor((s.x + (dc == 0 ? side : 0.0f)) / 32.0f)));
            const int row = Wrap(static_cast<int>(std::floor((s.y + (dr == 0 ? side : 0.0f)) / 32.0f)));
            auto cell = [&](int i) {
                return ground[static_cast<size_t>(Wrap(row + i * dr)) * kSide +
                              static_cast<size_t>(Wrap(col + i * dc))];
            };
            EXPECT_NE(cell(0), 0) << "it starts off the ends";
            int ahead = 0, behind = 0;
            for (int i = 1; i <= kLook && (ahead == 0 || behind == 0); ++i) {
                ahead = ahead == 0 && cell(i) == 0 ? i : ahead;
                behind = behind == 0 && cell(-i) == 0 ? i : behind;
            }
            EXPECT_GT(ahead, 1) << "a cell of 0 ahead, not next to it (side " << side << ")";
            EXPECT_GT(behind, 1) << "and one behind (side " << side << ")";
        }
    }
}

} // namespace

} // namespace FinalStageShuttleTracksTest_file
