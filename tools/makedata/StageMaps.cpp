#include "StageMaps.h"

#include "DataWriter.h"

namespace {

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
    std::string text = map.name.substr(0, map.name.find('.')) + ",\r\n";
    text += std::to_string(map.width) + "," + std::to_string(map.height) + ",\r\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.reserve(bytes.size() + static_cast<size_t>(map.height) * (static_cast<size_t>(map.width) * 3 + 2));
    for (int row = 0; row < map.height; ++row) {
        for (int col = 0; col < map.width; ++col) {
            const int value = !map.ground ? 0 : ending ? EndingTile(row, col) : GroundTile(row, col);
            if (value >= 10) { // every tile value here is below 100
                bytes.push_back(static_cast<uint8_t>('0' + value / 10));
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
