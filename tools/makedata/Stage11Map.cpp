#include "Stage11Map.h"

#include <cstdlib>

namespace {

constexpr int kSize = 200;
constexpr int kStartRow = 130, kStartCol = 60;

// Signed distance on the torus, -99..100.
int Along(int v, int start) {
    int d = (v - start) % kSize;
    if (d < 0) {
        d += kSize;
    }
    return d > kSize / 2 ? d - kSize : d;
}

// A code with a ring of `ring` around it, one ring cell left out (0) when `gap`.
int Ringed(int dr, int dc, int code, int ring, bool gap) {
    if (dr == 0 && dc == 0) {
        return code;
    }
    if (gap && dr == 1 && dc == 1) {
        return 0;
    }
    return ring;
}

// The showcase around the start (dr, dc from the start cell), or -1 where it has nothing.
int Showcase(int dr, int dc) {
    // A wall of solid blocks nine cells ahead, deadly to fly over once placed (a raw 125 in the
    // file would be a deadly cell with no block to show it).
    if (dr == -9 && dc >= -6 && dc <= 6) {
        return 25;
    }
    const struct {
        int row, col; // centre, from the start
        int code, ring;
        bool gap;
    } rings[] = {
        {-18, 0, 7, 1, false},    // rule A: every neighbour a 1
        {-18, 6, 7, 1, true},     // rule A: one empty neighbour
        {-18, 12, 3, 20, false},  // rule A: neighbours of 16 and more pass
        {10, -10, 30, 25, false}, // rule B: walled all round
        {10, 10, 40, 25, true},   // rule B: a gap in the wall
        {-24, -12, 12, 1, false}, {-24, -18, 33, 25, false},
    };
    for (const auto& r : rings) {
        const int y = dr - r.row, x = dc - r.col;
        if (std::abs(y) <= 1 && std::abs(x) <= 1) {
            return Ringed(y, x, r.code, r.ring, r.gap);
        }
    }
    // Every object code in a row, 30 cells ahead, each on its own (they fail their rules).
    if (dr == -30 && dc >= -22 && dc < 22) {
        return dc + 23;
    }
    // Emplacements.
    if ((dr == 20 && dc == 0) || (dr == -5 && dc == -20) || (dr == -30 && dc == 25)) {
        return 63;
    }
    return -1;
}

} // namespace

int Stage11Cell(int row, int col) {
    const int dr = Along(row, kStartRow), dc = Along(col, kStartCol);
    if (std::abs(dr) <= 40 && std::abs(dc) <= 40) {
        const int v = Showcase(dr, dc);
        return v < 0 ? 0 : v;
    }
    // Away from the start: islands of 1s, three cells square, one in every ten by ten cells, so that
    // the ship can fly round them and none of the targets stands inside one. (Bands of blocks that
    // touched corner to corner walled the world into corridors and buried three targets.)
    return row % 10 >= 6 && row % 10 <= 8 && col % 10 >= 5 && col % 10 <= 7 ? 1 : 0;
}
