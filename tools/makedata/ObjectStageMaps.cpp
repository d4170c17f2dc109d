#include "ObjectStageMaps.h"

#include "Stage11Map.h"

namespace {

constexpr int kSize = 160;

// Cells on a sparse lattice that covers the torus evenly: about one cell in 90, so the first
// 41 x 41 square around any start holds some twenty of them and more come along every heading.
bool OnLattice(int row, int col) {
    return (row * 7 + col * 13) % 89 == 0;
}

// The object codes in turn along the lattice: 36..63, and on stage 7 also 23 and 30.
int CodeAt(int row, int col, bool withSecretCodes) {
    static const int kSeven[] = {23, 30, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                                 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    const int n = withSecretCodes ? 30 : 28;
    const int i = (row * 3 + col) % n;
    return withSecretCodes ? kSeven[i] : kSeven[i + 2];
}

// Distance on the torus, the larger axis.
int Apart(int a, int b) {
    int d = a > b ? a - b : b - a;
    return d > kSize / 2 ? kSize - d : d;
}

// Stage 7: start (5, 0). A band of 7 across rows 40-41 from column 30 to 130 (the ship flies round
// its ends), a 3 x 3 cluster of 22 at rows 12-14, columns 16-18, a field of 0 at rows 90-99,
// columns 60-79, and the object codes on the lattice.
int Stage7Cell(int row, int col, int filler) {
    if ((row == 40 || row == 41) && col >= 30 && col <= 130) {
        return 7;
    }
    if (row >= 12 && row <= 14 && col >= 16 && col <= 18) {
        return 22;
    }
    if (row >= 90 && row <= 99 && col >= 60 && col <= 79) {
        return 0;
    }
    if (OnLattice(row, col)) {
        return CodeAt(row, col, true);
    }
    return filler;
}

// Stage 9: start (0, 60). Lanes of 0 (the background overlay shows through) every 20 columns and
// every 40 rows, three cells wide, kept clear of the start cell.
int Stage9Cell(int row, int col, int filler) {
    if (Apart(row, 60) <= 2 && Apart(col, 0) <= 2) {
        return filler;
    }
    if (col % 20 >= 8 && col % 20 <= 10) {
        return 0;
    }
    if (row % 40 >= 18 && row % 40 <= 20) {
        return 0;
    }
    return filler;
}

// Stage 10: start (27, 85). A field of 32 (it hurts) ringed by 33 at rows 112-139, columns
// 108-149, away from the start and the flyers' bands (columns 0-100 by rows 50-90, columns 25-47
// by rows 0-100); the object codes 36..63 on the lattice elsewhere.
int Stage10Cell(int row, int col, int filler) {
    if (row >= 112 && row <= 139 && col >= 108 && col <= 149) {
        const bool edge = row == 112 || row == 139 || col == 108 || col == 149;
        return edge ? 33 : 32;
    }
    if (OnLattice(row, col)) {
        return CodeAt(row, col, false);
    }
    return filler;
}

} // namespace

int ObjectStageCell(const std::string& mapName, int row, int col, int filler) {
    if (mapName == "Stage7-2.gmap") {
        return Stage7Cell(row, col, filler);
    }
    if (mapName == "Stage9-1.gmap") {
        return Stage9Cell(row, col, filler);
    }
    if (mapName == "Stage10-1.gmap") {
        return Stage10Cell(row, col, filler);
    }
    if (mapName == "Stage11-1.gmap") {
        return Stage11Cell(row, col);
    }
    return filler;
}
