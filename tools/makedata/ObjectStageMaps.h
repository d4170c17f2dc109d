#pragma once
// The stand-in maps of stages 7, 9 and 10: stage 7's deadly band, secret cells and object codes,
// stage 9's empty lanes where the background shows, stage 10's object codes and hazard cells.
#include <string>

// The cell of one of these maps at (row, col), given the filler value there; other maps keep the
// filler.
int ObjectStageCell(const std::string& mapName, int row, int col, int filler);
