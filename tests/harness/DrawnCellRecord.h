#pragma once
// The drawn-cell record of a test process. When OSTREVANE_DRAWN_CELLS names a folder, every headless
// device the process creates notes which cells of which loaded sheets the game drew, and after the
// last test the process writes them, with the suites it ran, to a file of its own in that folder
// ("cells-<pid>.txt"): lines "suite NAME PASSED" and "cell FILE WIDTH HEIGHT LEFT TOP RIGHT BOTTOM".
// The drawn-cell check reads every such file once the other test entries have run.
#include <string>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

namespace drawn_cells {

struct Cell {
    std::string file; // as the game named it to the loader ("DATA/GDAT/a-menu3.gdat")
    int width = 0, height = 0;
    platform::RectI rect;
};

// What one test process drew: the suites it ran whole (each with whether every test passed).
struct ProcessRecord {
    std::vector<std::pair<std::string, bool>> suites;
    std::vector<Cell> cells;
};

// The environment variable that names the folder.
constexpr const char* kFolderVariable = "OSTREVANE_DRAWN_CELLS";

// Reads every process's file in `folder`.
std::vector<ProcessRecord> ReadFolder(const std::string& folder);

} // namespace drawn_cells
