#pragma once
// The stand-in object layer of stage 11 (200 x 200): ground objects near the start that pass and
// fail their neighbour rules, walls of 25 around the wall-bound codes, a few emplacements (63), a
// deadly band (125) ahead of the start, and a block field of 1s over a third of the map.

// The code of the cell at (row, col).
int Stage11Cell(int row, int col);
