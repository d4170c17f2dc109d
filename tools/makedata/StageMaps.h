#pragma once
// The stage maps (.gmap): a label up to the first ",", the width and the height, then the cells row
// by row, every number ended by ","; line ends are for reading only. Stored scrambled. Stages 0 and 1
// have terrain of their own (StageSheets.h names the tiles); the others are placeholder
// maps at each stage's full grid size: drawn layers are plain ground tiles, object and placement
// layers are empty, so no stage object appears until the stage is given its real map.
#include <cstdint>
#include <string>
#include <vector>

class DataWriter;

struct StageMapLayout {
    std::string name; // under DATA/map/
    int width;
    int height;
    bool ground; // a drawn layer (tiles) rather than an object layer (all 0)
};

std::vector<StageMapLayout> StageMapList();
// The unscrambled text of one map.
std::vector<uint8_t> StageMapText(const StageMapLayout& map);
void WriteStageMaps(DataWriter& out);
