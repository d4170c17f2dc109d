// The final stage's stand-in maps as the data tool makes them: in every section the walls its
// structures raise line the way from the start to the floor elevator and stand across it nowhere,
// and the boss's section has no wall to stand between the ship and the boss.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataFiles.h"
#include "data/GeneratedSheets.h"
#include "enemies/m/EnemyMGround.h"
#include "stages/Stage13.h"

namespace FinalStageMapsTest_file {

namespace {

constexpr int kSide = 160;

class FinalStageMapsTest : public GeneratedSheetsTest {
  protected:
    // One layer of a section's map, checked for its size.
    std::vector<int> Layer(int section, char layer) {
        const std::string name = "Stage13-" + std::to_string(section + 1) + layer + ".gmap";
        int cols = 0, rows = 0;
        std::vector<int> cells = MapCells(name, cols, rows);
        EXPECT_EQ(cols, kSide) << name;
        EXPECT_EQ(rows, kSide) << name;
        EXPECT_EQ(cells.size(), static_cast<size_t>(kSide * kSide)) << name;
        cells.resize(static_cast<size_t>(kSide * kSide), 0);
        return cells;
    }
};

int Wrap(int v) {
    return ((v % kSide) + kSide) % kSide;
}

// Where each section's floor elevator stands (world pixels), as its population places it.
struct Elevator {
    int section;
    float x, y;
};

// The shorter way round from a to b on the map, as a signed count of cells.
int Toward(int a, int b) {
    const int d = Wrap(b - a);
    return d > kSide / 2 ? d - kSide : d;
}

// The way runs along the start's column to the elevator's row, then along that row to the
// elevator. A ship flying along it keeps 6 px clear of every wall box (the box is 16 px each side,
// the ship counts 12 against walls): no wall stands across it, not even where it turns.
TEST_F(FinalStageMapsTest, TheWallsStandClearOfTheWayFromTheStartToTheElevator) {
    const Elevator elevators[] = {{0, 1280, 2256}, {1, 704, -656},  {2, 3872, 4432}, {3, 2496, 2160},
                                  {4, 1280, 2960}, {5, 5760, 3248}, {6, 3328, 6864}, {7, 3328, 3536}};
    constexpr float kReach = 16.0f + 12.0f + 6.0f;
    for (const Elevator& el : elevators) {
        SCOPED_TRACE("section " + std::to_string(el.section));
        int32_t startCol = 0, startRow = 0;
        Stage13::StartCell(el.section, startCol, startRow);
        const int exitCol = Wrap(static_cast<int>(std::floor(el.x / 32.0f)));
        const int exitRow = Wrap(static_cast<int>(std::floor(el.y / 32.0f)));
        const int dRows = Toward(startRow, exitRow), dCols = Toward(startCol, exitCol);
        std::vector<std::pair<int, int>> way; // column, row
        for (int i = 0; i <= std::abs(dRows); ++i) {
            way.emplace_back(Wrap(startCol), Wrap(startRow + (dRows < 0 ? -i : i)));
        }
        for (int i = 1; i <= std::abs(dCols); ++i) {
            way.emplace_back(Wrap(startCol + (dCols < 0 ? -i : i)), exitRow);
        }
        const std::vector<int> objects = Layer(el.section, 'b');
        int walls = 0, across = 0;
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                const int code = objects[static_cast<size_t>(r) * kSide + static_cast<size_t>(c)];
                const int32_t base = Stage13::ObjectKind(code);
                EnemyMGround::WallArt art{};
                if (base < 700 || !EnemyMGround::DescribeWall(base + 2, 13, code, art)) {
                    continue;
                }
                ++walls;
                for (int32_t b = 0; b < art.boxes; ++b) {
                    const float x = c * 32.0f + art.xs[b], y = r * 32.0f + art.ys[b];
                    for (const auto& [wc, wr] : way) {
                        // The nearer copy of the box on the wrapping map.
                        float dx = std::fabs(wc * 32.0f + 16.0f - x), dy = std::fabs(wr * 32.0f + 16.0f - y);
                        dx = dx > kSide * 16.0f ? kSide * 32.0f - dx : dx;
                        dy = dy > kSide * 16.0f ? kSide * 32.0f - dy : dy;
                        if (dx < kReach && dy < kReach) {
                            ADD_FAILURE() << "the wall of code " << code << " at cell " << c << ", " << r
                                          << " stands across the way at cell " << wc << ", " << wr;
                            ++across;
                            break;
                        }
                    }
                    if (across > 0) {
                        break;
                    }
                }
            }
        }
        EXPECT_GT(walls, 10) << "the way is lined with walls";
    }
}

TEST_F(FinalStageMapsTest, TheBossSectionRaisesNoWall) {
    const std::vector<int> objects = Layer(8, 'b');
    int walls = 0;
    for (int code : objects) {
        walls += Stage13::ObjectKind(code) >= 700 ? 1 : 0;
    }
    EXPECT_EQ(walls, 0) << "a wall on the boss's ground stops the ship's shots";
}

} // namespace

} // namespace FinalStageMapsTest_file
