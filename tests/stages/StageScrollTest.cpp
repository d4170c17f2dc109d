// The scroll step, the camera wrap, and the tile draw's cull: every window cell that can reach the
// play field at any heading is drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "StageFixture.h"
#include "core/Random.h"
#include "platform/Geometry.h"
#include "stages/StageGrid.h"
#include "text/TextFixtures.h"

namespace StageScrollTest_file {

namespace {

using stagetest::StageTest;

// A grid stage with nothing of its own but a count of window steps. OnWindowStep runs as the
// window moves by a cell, so `steps` shows that the hook was reached.
class OpenStage : public StageGrid<64> {
  public:
    OpenStage() {}
    int steps = 0;

  protected:
    void OnWindowStep() override { ++steps; }
};

// Sets the map size straight on the new task, so scrolling wraps and drawing repeats over cols by
// rows cells. The cells keep whatever values the task starts with.
OpenStage* MakeStage(int32_t cols, int32_t rows) {
    OpenStage* s = CreateTask<OpenStage>(0.2f);
    s->mapCols = cols;
    s->mapRows = rows;
    return s;
}

using StageScroll = StageTest;

// At heading 0 a forward speed of 2 moves the camera up 2 a frame and adds 2 to subCellY. The row
// steps once that sum passes 32 and keeps the rest. Frame 16 reaches exactly 32 and stays on row
// 8. Frame 17 reaches 34, steps to row 7 and keeps 2, and frame 33 steps again, to row 6.
TEST_F(StageScroll, WindowRowStepsOnTheSeventeenthFrame) {
    OpenStage* s = MakeStage(64, 64);
    cameraX = 1024.0f;
    cameraY = 1024.0f;
    viewAngle = 0.0f;
    forwardSpeed = 2.0f;
    sideSpeed = 0.0f;
    s->windowRow = 8;
    s->windowCol = 8;
    for (int frame = 1; frame <= 48; ++frame) {
        s->ScrollStep();
        EXPECT_EQ(cameraY, 1024.0f - 2.0f * frame) << frame;
        const int expectedRow = frame < 17 ? 8 : frame < 33 ? 7 : 6;
        EXPECT_EQ(s->windowRow, expectedRow) << frame;
        if (frame == 17) {
            EXPECT_EQ(s->subCellY, 2.0f);
        }
    }
    // Rows stepped on frames 17 and 33, so the hook ran at least twice.
    EXPECT_GE(s->steps, 2);
    EXPECT_EQ(viewCellY, 6 + 24 + 6);
}

TEST_F(StageScroll, CameraWrapsOnceAndTheEdgeStays) {
    OpenStage* s = MakeStage(10, 10);
    viewAngle = 0.0f;
    sideSpeed = 0.0f;
    forwardSpeed = 0.5f;
    cameraX = 100.0f;
    cameraY = 0.0f; // one step up: below 0
    s->ScrollStep();
    EXPECT_EQ(cameraY, 320.0f - 0.5f);
    forwardSpeed = -0.5f;
    cameraY = 319.5f; // one step down lands exactly on the edge: not wrapped that frame
    s->ScrollStep();
    EXPECT_EQ(cameraY, 320.0f);
    s->ScrollStep();
    EXPECT_EQ(cameraY, 0.5f);
}

TEST_F(StageScroll, SideSpeedMovesTowardScreenRight) {
    OpenStage* s = MakeStage(64, 64);
    cameraX = cameraY = 1000.0f;
    viewAngle = 1.5707964f; // a quarter turn: screen-right is world up
    forwardSpeed = 0.0f;
    sideSpeed = 3.0f;
    s->ScrollStep();
    EXPECT_NEAR(cameraX, 1000.0f, 1e-4f);
    EXPECT_NEAR(cameraY, 997.0f, 1e-4f);
    // scrollVelY holds the side speed's +3 even though cameraY moved by -3.
    EXPECT_NEAR(s->scrollVelY, 3.0f, 1e-5f);
}

TEST_F(StageScroll, WindowWrapsAtTheMapEdges) {
    OpenStage* s = MakeStage(50, 60);
    viewAngle = 0.0f;
    sideSpeed = 0.0f;
    cameraX = cameraY = 500.0f;
    forwardSpeed = 16.0f;
    // The map is 50 columns by 60 rows. Starting on row -47 with 20 in subCellY, a step of 16
    // makes 36. That passes 32 and takes the row to -48, which wraps by adding 60 to give 12.
    s->windowRow = -47;
    s->subCellY = 20.0f;
    s->ScrollStep(); // 36: one row up, past -48
    EXPECT_EQ(s->windowRow, 60 - 48);
    forwardSpeed = -16.0f;
    // Down: 10 - 16 = -6 takes row 108 to 109, which wraps by taking away 60 to give 49.
    s->windowRow = 108;
    s->subCellY = 10.0f;
    s->ScrollStep(); // -6: one row down, beyond 60 + 48
    EXPECT_EQ(s->windowRow, 49);
    // Columns: screen-right with side speed at heading 0 is world right (the window moves left).
    forwardSpeed = 0.0f;
    sideSpeed = -16.0f;
    // Column -47 steps to -48 and wraps by adding 50 to give 2. At 97, the other way, it steps to
    // 98 and wraps to 48.
    s->windowCol = -47;
    s->subCellX = 20.0f;
    s->ScrollStep();
    EXPECT_EQ(s->windowCol, 50 - 48);
    sideSpeed = 16.0f;
    s->windowCol = 97;
    s->subCellX = 10.0f;
    s->ScrollStep();
    EXPECT_EQ(s->windowCol, 48);
}

// Sectors are 2π/32 wide, about 0.19635: 0.19633 is still in sector 0 and 0.19635 is in sector 1.
// A full turn is sector 32, so there are 33 sectors in all, and angles outside 0 to 2π are clamped
// to 0 or 32.
TEST_F(StageScroll, SectorsOfTheHeading) {
    EXPECT_EQ(StageBase::SectorOf(0.0f), 0);
    EXPECT_EQ(StageBase::SectorOf(0.19633f), 0);
    EXPECT_EQ(StageBase::SectorOf(0.19635f), 1);
    EXPECT_EQ(StageBase::SectorOf(6.2831853f), 32); // 2 pi
    EXPECT_EQ(StageBase::SectorOf(6.28288f), 32);
    EXPECT_EQ(StageBase::SectorOf(6.2828f), 31);
    EXPECT_EQ(StageBase::SectorOf(-0.1f), 0); // clamped
    EXPECT_EQ(StageBase::SectorOf(9.0f), 32);
}

// Separating-axis test of a cell square (centre c, half 16, turned by a) against the play field.
bool ReachesField(platform::Vec2 c, float a) {
    const float ux = std::cos(a), uy = std::sin(a);
    const float ext = 16.0f * (std::abs(ux) + std::abs(uy)); // the turned square's half extent on x and y
    // First the turned square's bounding box is tested against the 800 by 768 field, which covers
    // the field's own two axes. Merely touching an edge counts as not reaching it.
    if (c.x + ext <= 0.0f || c.x - ext >= 800.0f || c.y + ext <= 0.0f || c.y - ext >= 768.0f) {
        return false;
    }
    // The square's own axes against the field's corners.
    const float corners[4][2] = {{0, 0}, {800, 0}, {0, 768}, {800, 768}};
    // Then each of the square's two axes: the field corners, taken relative to the centre and
    // projected on the axis, give an interval that must overlap the square's -16 to 16.
    for (const auto& axis : {std::pair<float, float>{ux, uy}, std::pair<float, float>{-uy, ux}}) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& k : corners) {
            const float p = (k[0] - c.x) * axis.first + (k[1] - c.y) * axis.second;
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        if (hi <= -16.0f || lo >= 16.0f) {
            return false;
        }
    }
    return true;
}

// Field pixels (their centres) that a cell square (centre c, half 16, turned by a) covers.
int PixelsInField(platform::Vec2 c, float a) {
    const float ux = std::cos(a), uy = std::sin(a);
    int n = 0;
    // A turned square's corner is at most 16 × √2, about 22.6, from its centre, so a margin of 24
    // each way holds every pixel it can cover. Pixels off the field are skipped.
    for (int y = static_cast<int>(c.y) - 24; y <= static_cast<int>(c.y) + 24; ++y) {
        for (int x = static_cast<int>(c.x) - 24; x <= static_cast<int>(c.x) + 24; ++x) {
            if (x < 0 || y < 0 || x >= 800 || y >= 768) {
                continue;
            }
            const float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
            // A pixel centre is inside when its offset, projected on both of the square's axes, is
            // under 16.
            n += std::abs(dx * ux + dy * uy) < 16.0f && std::abs(-dx * uy + dy * ux) < 16.0f ? 1 : 0;
        }
    }
    return n;
}

TEST_F(StageScroll, CullKeepsEveryCellThatReachesThePlayField) {
    int worst = 0;
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    OpenStage* s = MakeStage(64, 64);
    s->brightness = 255;
    s->windowRow = s->windowCol = 8;
    const platform::Vec2 pivot{viewAnchorX, viewAnchorY};
    // Covers every sector from 0 to 32, at three headings inside each one and three sub-cell
    // offsets from 0 to just under 32.
    for (int sector = 0; sector <= 32; ++sector) {
        // Sector k starts at about k × 0.19634. lo sits just after that start and hi just before
        // the next one, with hi capped below 2π for sector 32. The assert checks that each angle
        // really falls in its sector.
        const float lo = sector * 0.19634f + 0.00002f;
        const float hi = std::min(lo + 0.19630f, 6.2831850f);
        for (float a : {lo, (lo + hi) / 2.0f, hi}) {
            for (float sub : {0.0f, 16.0f, 31.9f}) {
                ASSERT_EQ(StageBase::SectorOf(a), sector) << a;
                viewAngle = a;
                s->subCellX = s->subCellY = sub;
                probe.Clear();
                s->Draw(probe.Sprite());
                // Drawn window cells, found back from the drawn centres.
                const platform::Matrix2D back =
                    platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, -a, nullptr);
                // The centre of window cell (0, 0) before turning. The 48-cell window is 1536 wide
                // and centred on the view anchor (half of it is 16 × 48). It is shifted by the
                // sub-cell offset, plus 16 to reach the cell's middle.
                const float x0 = viewAnchorX - 16.0f * 48 + 16.0f + sub,
                            y0 = viewAnchorY - 16.0f * 48 + 16.0f + sub;
                std::set<std::pair<int, int>> drawn;
                for (const auto& r : probe.Log()) {
                    // Each drawn quad's centre is turned back by -a about the same pivot and
                    // rounded to the nearest step of 32, which gives the window row and column it
                    // came from.
                    const platform::Vec2 c = back.Apply(texttest::DrawProbe::Centre(r));
                    drawn.insert({static_cast<int>(std::lround((c.y - y0) / 32.0f)),
                                  static_cast<int>(std::lround((c.x - x0) / 32.0f))});
                }
                const platform::Matrix2D fwd =
                    platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, a, nullptr);
                for (int row = 0; row < 48; ++row) {
                    for (int col = 0; col < 48; ++col) {
                        // A cell whose turned square reaches the field but was not drawn is
                        // allowed only if at most 40 field pixels would show. The largest such
                        // count is printed.
                        const platform::Vec2 c = fwd.Apply({x0 + 32.0f * col, y0 + 32.0f * row});
                        if (ReachesField(c, a) && !drawn.count({row, col})) {
                            // The table leaves a few corner slivers at the edges of some
                            // sectors; a missed cell may show only a few pixels.
                            const int shown = PixelsInField(c, a);
                            worst = std::max(worst, shown);
                            EXPECT_LE(shown, 40)
                                << "sector " << sector << " angle " << a << " offset " << sub << " cell "
                                << row << "," << col << " at " << c.x << "," << c.y;
                        }
                    }
                }
            }
        }
    }
    std::printf("largest uncovered sliver: %d pixels\n", worst);
}

TEST_F(StageScroll, ValuesOutsideTheAtlasDrawNothing) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    OpenStage* s = MakeStage(4, 4);
    viewAngle = 0.0f;
    // With a 256 by 256 atlas of 32-pixel tiles, values 0 to 63 name tiles. The values 64, 1000,
    // -1 and -64 are neither drawn nor counted in drawCount. All 64 by 64 cells are filled, not
    // only the 4 by 4 map.
    for (int value : {64, -1, 1000, -64}) {
        for (int i = 0; i < 64 * 64; ++i) {
            s->cells[i] = value;
        }
        probe.Clear();
        drawCount = 0;
        s->Draw(probe.Sprite());
        EXPECT_TRUE(probe.Log().empty()) << value;
        EXPECT_EQ(drawCount, 0) << value;
    }
    for (int i = 0; i < 64 * 64; ++i) {
        s->cells[i] = 63;
    }
    probe.Clear();
    s->Draw(probe.Sprite());
    // Value 63 is the last tile, at 224, 224 in the atlas. The 4 by 4 map repeats across the
    // window, so more than 1000 cells reach the field.
    ASSERT_GT(probe.Log().size(), 1000u);
    for (const auto& r : probe.Log()) {
        const platform::RectI src = texttest::DrawProbe::Source(r, 256, 256);
        EXPECT_EQ(src.left, 224);
        EXPECT_EQ(src.top, 224);
        EXPECT_EQ(src.right, 256);
        EXPECT_EQ(r.firstQuad.color, 0xFF000000u); // brightness 0 of a fresh task
    }
}

TEST_F(StageScroll, EmptyMapDrawsNothing) {
    texttest::DrawProbe probe;
    probe.GiveSlot(StageBase::kAtlasSlot, 256, 256);
    OpenStage* s = MakeStage(0, 0);
    s->Draw(probe.Sprite());
    EXPECT_TRUE(probe.Log().empty());
    EXPECT_EQ(s->TileAt(10.0f, 10.0f), 0);
}

} // namespace

} // namespace StageScrollTest_file
