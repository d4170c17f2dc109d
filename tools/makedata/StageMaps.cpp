#include "StageMaps.h"

#include <cmath>
#include <cstdlib>

#include "DataWriter.h"
#include "LaterStageSheets.h"
#include "StageSheets.h"

namespace {

using namespace stage_tiles;

// A height field that wraps with the map: a few waves of whole periods across the torus.
float Height(int row, int col, int size, int variant) {
    struct Wave {
        int u, v;
        float amp, phase;
    };
    static const Wave kWaves[2][5] = {
        {{1, 0, 0.55f, 0.3f},
         {0, 1, 0.45f, 1.9f},
         {2, 1, 0.30f, 4.1f},
         {1, -3, 0.22f, 2.6f},
         {4, 3, 0.12f, 0.8f}},
        {{0, 1, 0.50f, 2.2f},
         {1, 1, 0.40f, 0.7f},
         {3, -1, 0.28f, 5.0f},
         {2, 3, 0.20f, 3.3f},
         {5, 2, 0.10f, 1.1f}},
    };
    const float k = 6.2831853f / static_cast<float>(size);
    float h = 0.0f;
    for (const Wave& w : kWaves[variant]) {
        h += w.amp * std::sin(k * static_cast<float>(w.u * col + w.v * row) + w.phase);
    }
    return h;
}

// Cells from a point on the torus, the larger axis.
int TorusDistance(int row, int col, int row0, int col0, int size) {
    int dr = std::abs(row - row0), dc = std::abs(col - col0);
    dr = dr > size / 2 ? size - dr : dr;
    dc = dc > size / 2 ? size - dc : dc;
    return dr > dc ? dr : dc;
}

bool IsSea(int v) {
    return v == kDeepSea || v == kSea || v == kShallow;
}

// The base around the start cell: concrete with a landing pad under the start, hangars, tanks and
// a radar, fenced by a ring of concrete.
int BaseTile(int dr, int dc) {
    if (dr == 0 && dc == 0)
        return kPad;
    if (dr == -2 && (dc == -4 || dc == -3 || dc == 3 || dc == 4))
        return kHangar;
    if (dr == 3 && (dc == -5 || dc == 5))
        return kTanks;
    if (dr == -4 && dc == 5)
        return kRadar;
    if (dr == 4 && dc == -5)
        return kBunker;
    if (dc == 0 && dr < 0)
        return kRunway;
    if ((dc == -1 || dc == 1) && dr < 0)
        return kRunwayEdge;
    return kConcrete;
}

std::vector<int> IslandsMap(int size) {
    const int startRow = 80, startCol = 30;
    std::vector<int> m(static_cast<size_t>(size) * size);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            float h = Height(r, c, size, 0);
            const int d = TorusDistance(r, c, startRow, startCol, size);
            if (d < 14) {
                h = h > 0.3f ? h : 0.3f; // open land around the base
            }
            int v = h < -0.45f   ? kDeepSea
                    : h < -0.15f ? kSea
                    : h < -0.02f ? kShallow
                    : h < 0.1f   ? kSand
                    : h < 0.55f  ? ((r / 3 + c / 5) % 4 == 0 ? kGrassDark : kGrass)
                    : h < 0.8f   ? kForest
                    : h < 1.05f  ? kHill
                                 : kRock;
            if (v == kGrass && (r * 7 + c * 3) % 23 == 0)
                v = kField;
            m[r * size + c] = v;
        }
    }
    // Coast: sand or grass that meets the sea on one side.
    std::vector<int> out = m;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const int v = m[r * size + c];
            if (IsSea(v))
                continue;
            const int n = m[((r + size - 1) % size) * size + c], s = m[((r + 1) % size) * size + c];
            const int w = m[r * size + (c + size - 1) % size], e = m[r * size + (c + 1) % size];
            if (IsSea(n))
                out[r * size + c] = kCoastN;
            else if (IsSea(s))
                out[r * size + c] = kCoastS;
            else if (IsSea(w))
                out[r * size + c] = kCoastW;
            else if (IsSea(e))
                out[r * size + c] = kCoastE;
        }
    }
    // Roads through the start cell and one more pair, bridges where they cross water.
    for (int i = 0; i < size; ++i) {
        for (int road : {startRow, 30}) {
            int& v = out[road * size + i];
            v = IsSea(v) ? v : kRoadEW;
        }
        for (int road : {startCol, 72}) {
            int& v = out[i * size + road];
            v = v == kRoadEW ? kCrossing : IsSea(v) ? kBridge : kRoadNS;
        }
    }
    // A town by the second crossing.
    for (int dr = -3; dr <= 3; ++dr) {
        for (int dc = -3; dc <= 3; ++dc) {
            int& v = out[((30 + dr + size) % size) * size + (72 + dc + size) % size];
            if (dr != 0 && dc != 0 && !IsSea(v))
                v = kBuildingFirst + (dr * 3 + dc + 24) % 8;
        }
    }
    for (int dr = -5; dr <= 5; ++dr) {
        for (int dc = -6; dc <= 6; ++dc) {
            out[((startRow + dr + size) % size) * size + (startCol + dc + size) % size] = BaseTile(dr, dc);
        }
    }
    return out;
}

// Stage 1: dry land crossed by two rivers with lakes; their water is drawn over the moving underlay.
std::vector<int> RiversMap(int size) {
    const int startRow = 146, startCol = 80;
    std::vector<int> m(static_cast<size_t>(size) * size, kGrass);
    std::vector<bool> water(m.size(), false);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            const float h = Height(r, c, size, 1);
            const int d = TorusDistance(r, c, startRow, startCol, size);
            int v = h < 0.2f    ? kGrass
                    : h < 0.5f  ? kGrassDark
                    : h < 0.75f ? kForest
                    : h < 0.95f ? kHill
                                : kRock;
            if (h > -0.1f && h < 0.05f)
                v = kField;
            if ((r + 2 * c) % 29 == 0 && v == kGrass)
                v = kCrops;
            m[r * size + c] = v;
            // Lakes in the low ground and two winding rivers, none near the base.
            const int riverCol = 68 + static_cast<int>(std::lround(6.0 * std::sin(r * 6.2831853 * 2 / size)));
            const int riverRow =
                135 + static_cast<int>(std::lround(4.0 * std::sin(c * 6.2831853 * 3 / size)));
            const bool wet = h < -0.55f || std::abs(c - riverCol) <= 1 || std::abs(r - riverRow) <= 1;
            water[r * size + c] = wet && d > 7;
        }
    }
    auto wetAt = [&](int r, int c) { return water[((r + size) % size) * size + (c + size) % size]; };
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            if (!wetAt(r, c))
                continue;
            const bool n = !wetAt(r - 1, c), s = !wetAt(r + 1, c), w = !wetAt(r, c - 1), e = !wetAt(r, c + 1);
            int v = (r + c) % 5 == 0 ? kLakeRipple : kLake;
            if (n && s)
                v = kRiverEW;
            else if (w && e)
                v = kRiverNS;
            else if (n && w)
                v = kBankNW;
            else if (n && e)
                v = kBankNE;
            else if (s && w)
                v = kBankSW;
            else if (s && e)
                v = kBankSE;
            else if (n)
                v = kBankN;
            else if (s)
                v = kBankS;
            else if (w)
                v = kBankW;
            else if (e)
                v = kBankE;
            m[r * size + c] = v;
        }
    }
    // Roads through the start cell; bridges over the rivers.
    for (int i = 0; i < size; ++i) {
        int& across = m[startRow * size + i];
        across = wetAt(startRow, i) ? kBridge : kRoadEW;
        for (int road : {startCol, 120}) {
            int& v = m[i * size + road];
            v = v == kRoadEW ? kCrossing : wetAt(i, road) ? kBridge : kRoadNS;
        }
        int& rail = m[100 * size + i];
        if (!wetAt(100, i) && rail != kRoadNS)
            rail = kRail;
    }
    for (int dr = -5; dr <= 5; ++dr) {
        for (int dc = -6; dc <= 6; ++dc) {
            m[((startRow + dr + size) % size) * size + (startCol + dc + size) % size] = BaseTile(dr, dc);
        }
    }
    return m;
}

// Tiles 2, 3, 10 and 11 carry no stage meaning (no hole, hazard, secret or object code): a
// checker of 4 x 4 blocks with a line every 16 cells, so the scroll and the wrap show.
int GroundTile(int row, int col) {
    if (row % 16 == 0 || col % 16 == 0) {
        return (row / 16 + col / 16) % 2 == 0 ? 10 : 11;
    }
    return (row / 4 + col / 4) % 2 == 0 ? 2 : 3;
}

// The ending's small map addresses an 8 x 8 tile sheet; 0 is an empty cell.
int EndingTile(int row, int col) {
    if ((row + col) % 4 == 0) {
        return 0;
    }
    return 1 + (row / 4 + col / 4) % 8;
}

} // namespace

std::vector<StageMapLayout> StageMapList() {
    std::vector<StageMapLayout> maps = {
        {"Stage0-1.gmap", 100, 100, true},  {"Stage1-1.gmap", 150, 150, true},
        {"Stage2-1.gmap", 200, 200, true},  {"Stage3-1.gmap", 120, 120, true},
        {"Stage4-1.gmap", 150, 150, true},  {"Stage6-1.gmap", 150, 150, true},
        {"Stage7-2.gmap", 160, 160, true},  {"Stage9-1.gmap", 160, 160, true},
        {"Stage10-1.gmap", 160, 160, true}, {"Stage11-1.gmap", 200, 200, false},
        {"Ending-01.gmap", 32, 64, true},
    };
    // The final stage: nine sections of three layers (a drawn, b objects, c placements), one size.
    for (int section = 1; section <= 9; ++section) {
        for (char layer : {'a', 'b', 'c'}) {
            maps.push_back({"Stage13-" + std::to_string(section) + layer + ".gmap", 160, 160, layer == 'a'});
        }
    }
    return maps;
}

std::vector<uint8_t> StageMapText(const StageMapLayout& map) {
    const bool ending = map.name.rfind("Ending", 0) == 0;
    std::vector<int> terrain;
    if (map.name == "Stage0-1.gmap") {
        terrain = IslandsMap(map.width);
    } else if (map.name == "Stage1-1.gmap") {
        terrain = RiversMap(map.width);
    }
    std::string text = map.name.substr(0, map.name.find('.')) + ",\r\n";
    text += std::to_string(map.width) + "," + std::to_string(map.height) + ",\r\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.reserve(bytes.size() + static_cast<size_t>(map.height) * (static_cast<size_t>(map.width) * 3 + 2));
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const int value =
                LaterStageCell(map.name, row, col,
                               !terrain.empty() ? terrain[static_cast<size_t>(row) * map.width + col]
                               : !map.ground    ? 0
                               : ending         ? EndingTile(row, col)
                                                : GroundTile(row, col));
            // Every value here is below 1000 (stage 11's object codes reach 125).
            if (value >= 100) {
                bytes.push_back(static_cast<uint8_t>('0' + value / 100));
            }
            if (value >= 10) {
                bytes.push_back(static_cast<uint8_t>('0' + value / 10 % 10));
            }
            bytes.push_back(static_cast<uint8_t>('0' + value % 10));
            bytes.push_back(',');
        }
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

void WriteStageMaps(DataWriter& out) {
    for (const StageMapLayout& map : StageMapList()) {
        out.Scrambled("DATA/map/" + map.name, StageMapText(map));
    }
}
