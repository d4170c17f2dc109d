// The screen-cell index of the crawling kind, the solid list of the large structures near the screen,
// and the two placement tests that the moving ground kinds ask before they move.
#include <cmath>

#include "enemies/l/EnemyL.h"
#include "core/globals.h"

namespace {

constexpr float kHalfPi = 1.57079637f;

// These are the five kinds kept in the solid list and tested by their sub-boxes. Kind 655 is also
// the kind AddEntry lists.
bool IsSolidKind(int32_t k) {
    return k == 419 || k == 421 || k == 435 || k == 654 || k == 655;
}

bool OutsideGrid(float x, float y) {
    // The grid covers x from -80 to 880 and y from -96 to 864, with both edges excluded. Each span
    // is 960 pixels, which is five 192-pixel cells, so the grid has 25 cells.
    return x <= -80.0f || x >= 880.0f || y <= -96.0f || y >= 864.0f;
}

} // namespace

// Columns of 192 pixels from x = 112 (column 0 reaches back to -80), rows from y = 96 (row 0 from -96).
int32_t EnemyL::CellOf(float x, float y) {
    // For example, (300, 500) gives column (188 / 192) + 1 = 1 and row (404 / 192) + 1 = 3, so
    // cell 16. Callers test OutsideGrid first: x = 880 would give column 5 and spill into the next
    // row.
    const int32_t column = x < 112.0f ? 0 : static_cast<int32_t>((x - 112.0f) / 192.0f) + 1;
    const int32_t row = y < 96.0f ? 0 : static_cast<int32_t>((y - 96.0f) / 192.0f) + 1;
    return row * 5 + column;
}

void EnemyL::RemoveFromCell(int32_t i, int32_t cell) {
    // An index out of range, including kNotFiled, is ignored, so callers may pass an unfiled slot.
    if (cell < 0 || cell >= kCells) {
        return;
    }
    int32_t kept = 0;
    // Compacts the list in place, keeping order and dropping every copy of i. The tail is then
    // padded with -1.
    for (int32_t m = 0; m < cellCount[cell] && m < kCellMembers; ++m) {
        if (cellMembers[cell][m] != i) {
            cellMembers[cell][kept++] = cellMembers[cell][m];
        }
    }
    for (int32_t m = kept; m < kCellMembers; ++m) {
        cellMembers[cell][m] = -1;
    }
    cellCount[cell] = kept;
}

void EnemyL::RemoveFromSolidList(int32_t i) {
    int32_t kept = 0;
    // Uses the same compaction as the cell lists, over the solid list.
    for (int32_t s = 0; s < solidCount && s < kSolidSlots; ++s) {
        if (solidList[s] != i) {
            solidList[kept++] = solidList[s];
        }
    }
    for (int32_t s = kept; s < kSolidSlots; ++s) {
        solidList[s] = -1;
    }
    solidCount = kept;
}

void EnemyL::FileInCell(EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    const float x = e.spriteX[i];
    const float y = e.spriteY[i];
    if (y <= -96.0f) {
        return; // above the grid: stays filed where it was
    }
    // An entry leaving the grid is removed from its cell and marked unfiled.
    if (OutsideGrid(x, y)) {
        RemoveFromCell(i, cellSlot[i]);
        cellSlot[i] = kNotFiled;
        return;
    }
    const int32_t cell = CellOf(x, y);
    // An entry staying in its cell keeps its place in the list.
    if (cell == cellSlot[i]) {
        return;
    }
    if (cellSlot[i] != kNotFiled) {
        RemoveFromCell(i, cellSlot[i]);
    }
    // When the target cell is full the entry ends up unfiled. It has already left its old cell, so
    // no cell test sees it until a later FileInCell finds room.
    if (cellCount[cell] >= kCellMembers) {
        cellSlot[i] = kNotFiled;
        return;
    }
    cellMembers[cell][cellCount[cell]] = i;
    cellCount[cell] += 1;
    cellSlot[i] = cell;
}

void EnemyL::UnfileEntry(EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    // Kind 110 uses cellSlot as its cell number. The solid kinds use it as a flag, where 1 means
    // listed.
    if (e.kind[i] == kKindCellFiled && cellSlot[i] != kNotFiled) {
        RemoveFromCell(i, cellSlot[i]);
    } else if (IsSolidKind(e.kind[i]) && cellSlot[i] == 1) {
        RemoveFromSolidList(i);
    }
}

void EnemyL::UpdateSolidList(EntryIndex index) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return;
    }
    const int32_t i = index.value;
    // The margin of 512 keeps structures well off screen in the list.
    if (IsOnScreen(index, 512.0f) == 1) {
        // Only an entry flagged -1 is added, and it is flagged 1. When the list is full it stays
        // -1, so a later call can still add it.
        if (cellSlot[i] == -1 && solidCount < kSolidSlots) {
            solidList[solidCount++] = i;
            cellSlot[i] = 1;
        }
    } else if (cellSlot[i] == 1) {
        cellSlot[i] = -1;
        RemoveFromSolidList(i);
    }
}

// The box a move would take (left, top, right, bottom, then its centre): with angle 0 a square of half size
// `dist` on (x, y); otherwise the entry's own scaled box moved `dist` pixels along its back direction.
bool EnemyL::ProbeBox(int32_t index, float x, float y, float probeAngle, float dist, float box[6]) const {
    float cx = x;
    float cy = y;
    float hw = dist;
    float hh = dist;
    // With an angle, the half size comes from the entry's own hit box times its scale, and dist
    // only moves the centre.
    if (probeAngle != 0.0f) {
        cx = x + std::cos(probeAngle - kHalfPi) * dist;
        cy = y + std::sin(probeAngle - kHalfPi) * dist;
        hw = e.hitHalfW[index] * e.scaleX[index];
        hh = e.hitHalfH[index] * e.scaleY[index];
    }
    box[0] = cx - hw;
    box[1] = cy - hh;
    box[2] = cx + hw;
    box[3] = cy + hh;
    box[4] = cx;
    box[5] = cy;
    return true;
}

int32_t EnemyL::IsCellPlaceFree(EntryIndex index, float x, float y, float probeAngle, float dist) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    const int32_t self = index.value;
    float b[6];
    ProbeBox(self, x, y, probeAngle, dist, b);
    // Solid structures block through each of their sub-boxes, using the unscaled half size.
    // Entries in state 45 and freed or non-solid slots are skipped.
    for (int32_t s = 0; s < solidCount && s < kSolidSlots; ++s) {
        const int32_t k = solidList[s];
        if (k < 0 || k >= kEntries || k == self || e.state[k] == 45 || e.kind[k] == kFreeEntryKind ||
            !IsSolidKind(e.kind[k])) {
            continue;
        }
        for (int32_t j = 0; j < e.subBoxCount[k] && j < kSubBoxes; ++j) {
            if (EntryCore::BoxOverlap(b[0], b[1], b[2], b[3], e.subWorldX[k][j], e.subWorldY[k][j],
                                      e.hitHalfW[k], e.hitHalfH[k])) {
                return -1;
            }
        }
    }
    float px = b[4];
    float py = b[5];
    // The cell is found from the box centre, wrapped to the camera and projected to the screen. A
    // centre outside the grid counts as blocked.
    EntryCore::WrapToCamera(px, py, true);
    const EntryCore::Projected p = EntryCore::ProjectDirect(px, py);
    if (OutsideGrid(p.x, p.y)) {
        return -1;
    }
    const int32_t cell = CellOf(p.x, p.y);
    // Only the entries filed in that one cell are tested, using their scaled boxes.
    for (int32_t m = 0; m < cellCount[cell] && m < kCellMembers; ++m) {
        const int32_t k = cellMembers[cell][m];
        if (k < 0 || k >= kEntries || k == self || e.kind[k] == kFreeEntryKind) {
            continue;
        }
        if (EntryCore::BoxOverlap(b[0], b[1], b[2], b[3], e.worldX[k], e.worldY[k],
                                  e.hitHalfW[k] * e.scaleX[k], e.hitHalfH[k] * e.scaleY[k])) {
            return -1;
        }
    }
    return 1;
}

int32_t EnemyL::IsPlaceFree(EntryIndex index, float x, float y, float probeAngle, float dist) {
    if (!EntryCore::InRange(kPolicy, index)) {
        return -1;
    }
    const int32_t self = index.value;
    float b[6];
    ProbeBox(self, x, y, probeAngle, dist, b);
    const int32_t used = counter < kEntries ? counter : kEntries;
    auto scaledBoxBlocks = [&](int32_t k) {
        return EntryCore::BoxOverlap(b[0], b[1], b[2], b[3], e.worldX[k], e.worldY[k],
                                     e.hitHalfW[k] * e.scaleX[k], e.hitHalfH[k] * e.scaleY[k]);
    };
    // On stage 6 only kind 205 entries that are not in state 45 can block.
    if (stageId == 6) {
        for (int32_t k = 0; k < used; ++k) {
            if (k != self && e.kind[k] == 205 && e.state[k] != 45 && scaledBoxBlocks(k)) {
                return -1;
            }
        }
        return 1;
    }
    if (stageId == 13) {
        bool anyMover = false;
        // The first pass counts every live non-solid entry not in state 45, the caller included.
        // Those entries block with their scaled boxes only when such an entry exists. Solids
        // always block through their sub-boxes.
        for (int32_t k = 0; k < used; ++k) {
            anyMover = anyMover || (Live(k) && !IsSolidKind(e.kind[k]) && e.state[k] != 45);
        }
        for (int32_t k = 0; k < used; ++k) {
            if (k == self || e.kind[k] == kFreeEntryKind) {
                continue;
            }
            if (IsSolidKind(e.kind[k])) {
                if (e.state[k] == 45) {
                    continue;
                }
                for (int32_t j = 0; j < e.subBoxCount[k] && j < kSubBoxes; ++j) {
                    if (EntryCore::BoxOverlap(b[0], b[1], b[2], b[3], e.subWorldX[k][j], e.subWorldY[k][j],
                                              e.hitHalfW[k], e.hitHalfH[k])) {
                        return -1;
                    }
                }
            } else if (anyMover && scaledBoxBlocks(k)) {
                return -1;
            }
        }
        return 1;
    }
    // On other stages any live entry other than the caller blocks with its scaled box.
    for (int32_t k = 0; k < used; ++k) {
        if (k != self && Live(k) && scaledBoxBlocks(k)) {
            return -1;
        }
    }
    return 1;
}
