#include "FinalStageMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Canvas.h"
#include "stages/Stage13.h"

namespace {

constexpr int kSide = 160;

struct Section {
    int startCol, startRow; // the camera cell, wrapped into the map
    int exitCol, exitRow;   // the elevator out (section 8: the end of the boss track)
};

// Camera cells and elevator cells of the nine sections (world positions / 32, wrapped).
constexpr Section kSections[9] = {
    {1, 90, 40, 70},    {22, 88, 22, 139}, {22, 140, 121, 138}, {54, 120, 78, 67},   {40, 132, 40, 92},
    {68, 150, 20, 101}, {28, 28, 104, 54}, {104, 48, 104, 110}, {104, 23, 104, 114},
};

// A shuttle's track reaches this many cells each way from its cell and ends in a cell of 0, where
// the block turns back.
constexpr int kShuttleReach = 5;

int CellOf(int px) {
    return px >= 0 ? px / 32 : -((31 - px) / 32);
}

int Wrap(int v) {
    return ((v % kSide) + kSide) % kSide;
}

// The shorter way round from a to b, as a signed step count.
int Toward(int a, int b) {
    int d = Wrap(b - a);
    return d > kSide / 2 ? d - kSide : d;
}

using Layer = std::vector<int>;

void Put(Layer& m, int row, int col, int v) {
    m[static_cast<size_t>(Wrap(row)) * kSide + static_cast<size_t>(Wrap(col))] = v;
}

// Whether a cell lies within `margin` cells of the way from the start to the elevator: up or down
// the start's column to the elevator's row, then along that row (the way the structures line).
bool NearTheWay(const Section& s, int row, int col, int margin) {
    const int dRows = Toward(s.startRow, s.exitRow), dCols = Toward(s.startCol, s.exitCol);
    const int fromStartRow = Toward(s.startRow, row), fromStartCol = Toward(s.startCol, col);
    const int lo = std::min(0, dRows) - margin, hi = std::max(0, dRows) + margin;
    if (std::abs(fromStartCol) <= margin && fromStartRow >= lo && fromStartRow <= hi) {
        return true;
    }
    const int fromExitRow = Toward(s.exitRow, row);
    const int left = std::min(0, dCols) - margin, right = std::max(0, dCols) + margin;
    return std::abs(fromExitRow) <= margin && fromStartCol >= left && fromStartCol <= right;
}

// Floor tiles 40-43 in blocks of four with a line every 16 cells; a pit of four vents in the middle
// of each 16-cell block, kept off the way to the elevator (a ship over a vent is lost).
Layer Ground(int number) {
    const Section& s = kSections[number];
    Layer m(static_cast<size_t>(kSide) * kSide);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            int v = (r % 16 == 0 || c % 16 == 0) ? 42 + (r / 16 + c / 16) % 2 : 40 + (r / 4 + c / 4) % 2;
            const bool pit = (r % 16 == 7 || r % 16 == 8) && (c % 16 == 7 || c % 16 == 8);
            if (pit && !NearTheWay(s, r, c, 4)) {
                v = 7;
            }
            m[static_cast<size_t>(r) * kSide + c] = v;
        }
    }
    // A clear apron around the start.
    for (int dr = -2; dr <= 2; ++dr) {
        for (int dc = -2; dc <= 2; ++dc) {
            Put(m, s.startRow + dr, s.startCol + dc, 44);
        }
    }
    if (number <= 1) {
        // Twelve hangar cells close to the path, where the reinforcements come from.
        static constexpr int kSpawn[6] = {34, 35, 36, 37, 38, 15};
        for (int i = 0; i < 12; ++i) {
            Put(m, s.startRow - 4 + i / 6, s.startCol + 1 + i % 6, kSpawn[i % 6]);
        }
    }
    // A shuttle track, ended by a cell of 0 at each side.
    for (int i = 0; i <= 11; ++i) {
        Put(m, s.startRow - 8, s.startCol - 10 + i, i == 0 || i == 11 ? 0 : 45);
    }
    // Each shuttle the section places runs on a track of its own, back and forth between its ends.
    // A block whose line lies on the edge between two cells looks ahead along one or the other by
    // the heading's rounding, so its track takes both.
    for (const Stage13::ShuttlePlace& t : Stage13::ShuttlePlaces()) {
        if (t.section != number) {
            continue;
        }
        // A block heading along -x or +x runs along its row, one heading along +y down its column.
        const bool alongRow = std::abs(std::cos(t.angle)) > 0.5f;
        const int x = static_cast<int>(t.x), y = static_cast<int>(t.y);
        const int along = CellOf(alongRow ? x : y);
        const int across = alongRow ? y : x;
        for (int side = CellOf(across - 1); side <= CellOf(across + 1); ++side) {
            for (int i = -kShuttleReach; i <= kShuttleReach; ++i) {
                const int v = i == -kShuttleReach || i == kShuttleReach ? 0 : 45;
                Put(m, alongRow ? side : along + i, alongRow ? along + i : side, v);
            }
        }
    }
    if (number == 8) {
        for (int c = 0; c < kSide; ++c) {
            Put(m, s.exitRow, c, 17);
        }
        // The boss's ground (not drawn), the whole width: every row from just ahead of the start up
        // round the wrap to the full row it travels to. The boss is made 200 px beside the ship
        // wherever the ship waits in it, and steps only onto these cells. The shuttle track stays.
        for (int r = s.startRow - 3; r != s.exitRow - 1; r = Wrap(r - 1)) {
            for (int c = 0; c < kSide; ++c) {
                const int v = m[static_cast<size_t>(Wrap(r)) * kSide + static_cast<size_t>(Wrap(c))];
                if (v != 0 && v != 45) {
                    Put(m, r, c, 17);
                }
            }
        }
    }
    return m;
}

// Walls lining the way from the start to the elevator, four cells off it and four apart, each
// along the way and set back from it: up and down the start's column the walls of codes 63 (left)
// and 62 (right), along the elevator's row those of codes 53 (above) and 52 (below). Their boxes
// reach about four cells along the way each side: where the way turns, the walls on the inside of
// the bend are left out near the corner (one across it would close the way) and those on the
// outside run on to close the corner.
// The last section is the boss's open ground and has none.
Layer Structures(int number) {
    Layer m(static_cast<size_t>(kSide) * kSide, 0);
    if (number == 8) {
        return m; // the boss's open ground: no wall stands in the way of the fight
    }
    const Section& s = kSections[number];
    const int dRows = Toward(s.startRow, s.exitRow), dCols = Toward(s.startCol, s.exitCol);
    const bool turns = dRows != 0 && dCols != 0;
    for (int i = 4; i < std::abs(dRows); i += 4) {
        const int row = s.startRow + (dRows < 0 ? -i : i);
        const bool nearCorner = turns && i >= std::abs(dRows) - 8;
        if (!nearCorner || dCols > 0) {
            Put(m, row, s.startCol - 4, 63);
        }
        if (!nearCorner || dCols < 0) {
            Put(m, row, s.startCol + 4, 62);
        }
    }
    for (int i = 0; i < std::abs(dCols); i += 4) {
        const int col = s.startCol + (dCols < 0 ? -i : i);
        const bool nearCorner = turns && i < 8;
        if (!nearCorner || dRows < 0) {
            Put(m, s.exitRow - 4, col, 53);
        }
        if (!nearCorner || dRows > 0) {
            Put(m, s.exitRow + 4, col, 52);
        }
    }
    return m;
}

// One of each placement code near the start of the way.
Layer Placements(int number) {
    Layer m(static_cast<size_t>(kSide) * kSide, 0);
    const Section& s = kSections[number];
    static constexpr int kAt[9][3] = {{63, 6, -10},  {62, 8, -10},  {61, 10, -10},
                                      {60, 12, -10}, {59, -6, -12}, {58, 4, -16},
                                      {57, -4, -20}, {56, 6, -20},  {55, 2, -24}};
    for (const auto& p : kAt) {
        Put(m, s.startRow + p[2], s.startCol + p[1], p[0]);
    }
    return m;
}

} // namespace

bool FinalStageCell(const std::string& mapName, int row, int col, int& value) {
    // "Stage13-" digit letter ".gmap"
    if (mapName.size() != 15 || mapName.compare(0, 8, "Stage13-") != 0) {
        return false;
    }
    const int number = mapName[8] - '1';
    const int layer = mapName[9] - 'a';
    if (number < 0 || number > 8 || layer < 0 || layer > 2) {
        return false;
    }
    static std::array<std::array<Layer, 3>, 9> maps;
    Layer& m = maps[static_cast<size_t>(number)][static_cast<size_t>(layer)];
    if (m.empty()) {
        m = layer == 0 ? Ground(number) : layer == 1 ? Structures(number) : Placements(number);
    }
    value = m[static_cast<size_t>(row) * kSide + static_cast<size_t>(col)];
    return true;
}

void PaintFinalStageAtlas(Canvas& c, const std::string& stem) {
    if (stem != "a-bg13-1") {
        return;
    }
    // Tiles 0-6: a light that travels round the cell, one step a tile.
    for (int t = 0; t < 7; ++t) {
        const int x = t * 32;
        c.Fill(x, 0, x + 32, 32, 0xFF283040u);
        c.Outline(x, 0, x + 32, 32, 0xFF506070u);
        c.Disc(static_cast<float>(x + 4 + t * 4), 16.0f, 4.0f, 0xFF80F0FFu, 0xFF2080A0u);
    }
    // The vent, off the grid: a grille in an orange rim.
    c.Fill(112, 176, 144, 208, 0xFF303030u);
    c.Outline(112, 176, 144, 208, 0xFFE08020u, 2);
    for (int y = 182; y < 204; y += 5) {
        c.Fill(116, y, 140, y + 2, 0xFF909090u);
    }
    // The floor (40-45): grey plates, the lines darker, the apron and the track lighter.
    for (int t = 40; t <= 45; ++t) {
        const int x = t % 8 * 32, y = t / 8 * 32;
        const uint32_t body = t == 44   ? 0xFF707880u
                              : t == 45 ? 0xFF806040u
                              : t >= 42 ? 0xFF404850u
                                        : 0xFF586068u;
        c.Fill(x, y, x + 32, y + 32, body);
        c.Outline(x, y, x + 32, y + 32, t % 2 == 0 ? 0xFF687078u : 0xFF4C545Cu);
        if (t == 45) {
            c.Fill(x, y + 12, x + 32, y + 20, 0xFFC0A060u);
        }
    }
    // The hangars (34-38) and the trigger-free lane (37 also stands for 22 and 23).
    for (int t = 34; t <= 38; ++t) {
        const int x = t % 8 * 32, y = t / 8 * 32;
        c.Fill(x, y, x + 32, y + 32, 0xFF403830u);
        c.Fill(x + 6, y + 6, x + 26, y + 26, 0xFF806020u + static_cast<uint32_t>((t - 34) * 0x080808));
    }
}
