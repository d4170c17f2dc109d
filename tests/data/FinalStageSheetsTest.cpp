// The cells the final stage's obstacles draw hold a shape of their own with a corner left clear, and
// the animated ones change from frame to frame.
#include <gtest/gtest.h>

#include "data/GeneratedSheets.h"
#include "platform/Image.h"

namespace FinalStageSheetsTest_file {

namespace {

// A rectangle on one named sheet in pixels, with left and top inside the cell and right and bottom
// just past it, as the loops here and in PixelsWithAlpha walk it; `what` only labels failure
// messages.
struct Cell {
    const char* sheet;
    const char* what;
    int left, top, right, bottom;
};

class FinalStageSheetsTest : public GeneratedSheetsTest {
  protected:
    // Compares every pixel of cell a with the pixel dx, dy away and returns false at the first
    // mismatch, so it tells a frame from the next one. For the conveyor block (0, 0, 128, 128)
    // with dx 128 it compares against the cell at 128..256.
    static bool Same(const platform::Image& s, const Cell& a, int dx, int dy) {
        for (int y = a.top; y < a.bottom; ++y) {
            for (int x = a.left; x < a.right; ++x) {
                if (s.At(x, y) != s.At(x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(FinalStageSheetsTest, EveryCellHasAShapeWithAClearCorner) {
    const Cell cells[] = {
        {"a-stage13", "rotor fortress", 256, 384, 384, 512},
        {"a-stage13", "broken rotor fortress", 0, 384, 128, 512},
        {"a-stage13", "wrecked rotor fortress", 128, 384, 256, 512},
        {"a-stage13-3", "floor elevator", 0, 0, 128, 160},
        {"a-stage13-3", "elevator frame", 128, 0, 256, 160},
        {"a-stage13-3", "open elevator", 256, 0, 384, 160},
        {"a-stage13-2", "conveyor block", 0, 0, 128, 128},
        {"a-stage13-2", "shuttle block", 128, 128, 256, 256},
        {"a-stage13-2", "outer ring", 0, 256, 128, 384},
        {"a-stage13-2", "broken ring", 0, 384, 128, 512},
        {"a-stage13-2", "inner ring", 256, 384, 384, 512},
        {"a-boss13-a1", "fortress ring", 0, 0, 256, 256},
        {"a-boss13-a1", "fortress frame", 0, 256, 256, 352},
        {"a-boss13-a1", "left arm", 256, 256, 352, 352},
        {"a-boss13-a1", "right arm", 352, 256, 448, 352},
        {"a-boss13-a1", "eye", 0, 352, 32, 384},
        {"a-boss13-a1", "glow", 256, 352, 288, 384},
        {"a-boss13-a1", "core", 0, 448, 64, 512},
        {"a-boss13-a1", "core wreck", 0, 384, 64, 448},
        {"a-bg13b", "scenery block", 384, 384, 512, 512},
        {"a-bg13b", "other scenery block", 384, 256, 512, 384},
    };
    for (const Cell& c : cells) {
        const platform::Image& s = Sheet(c.sheet);
        // More than 40 pixels with alpha of at least 128 means the cell holds a solid shape rather
        // than faint edges alone.
        EXPECT_GT(PixelsWithAlpha(s, c, 128), 40) << c.sheet << " " << c.what;
        // The alpha byte of the top-left pixel must stay under 64, so a cell painted edge to edge
        // fails here.
        EXPECT_LT(s.At(c.left, c.top) >> 24, 64u) << c.sheet << " " << c.what << ": a filled box";
    }
}

TEST_F(FinalStageSheetsTest, BandsAreOpaqueAlongTheirLength) {
    const Cell bands[] = {
        {"a-stage13", "bar", 0, 224, 512, 256},
        {"a-stage13", "beam", 0, 352, 256, 368},
        {"a-stage13-3", "shield plate", 0, 160, 256, 224},
    };
    for (const Cell& c : bands) {
        const platform::Image& s = Sheet(c.sheet);
        // The band's middle row; for the beam, rows 352..368 give row 360.
        const int middle = (c.top + c.bottom) / 2;
        // Samples every 16 px starting 8 in from each end, so the 512-wide bar is checked at x =
        // 8, 24, ..., 488, which is 31 points.
        for (int x = c.left + 8; x < c.right - 8; x += 16) {
            EXPECT_GE(s.At(x, middle) >> 24, 128u) << c.sheet << " " << c.what << " at " << x;
        }
    }
}

TEST_F(FinalStageSheetsTest, AnimationFramesDiffer) {
    // Each loop pairs a first frame with the offset of the frame after it; the bar's next frame
    // lies 32 px below, the others beside.
    const struct {
        Cell first;
        int dx, dy;
    } loops[] = {
        {{"a-stage13", "bar", 0, 224, 512, 256}, 0, 32},
        {{"a-stage13-2", "conveyor block", 0, 0, 128, 128}, 128, 0},
        {{"a-stage13-2", "outer ring", 0, 256, 128, 384}, 128, 0},
        {{"a-boss13-a1", "core", 0, 448, 64, 512}, 64, 0},
        {{"a-boss13-a1", "eye", 0, 352, 32, 384}, 32, 0},
        {{"a-boss13-a1", "glow", 256, 352, 288, 384}, 32, 0},
    };
    for (const auto& l : loops) {
        // The two frames must differ in at least one pixel.
        EXPECT_FALSE(Same(Sheet(l.first.sheet), l.first, l.dx, l.dy)) << l.first.sheet << " " << l.first.what;
    }
}

} // namespace

} // namespace FinalStageSheetsTest_file
