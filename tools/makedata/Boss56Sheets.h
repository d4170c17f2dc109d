#pragma once
// The machine of stage id 6 (arms, bars and wreck on "a-boss5-1"; core, weak point, pods, hull
// plate and turrets on "a-boss5-2"; the arm guns on slot 26) and the walking fortress of stage id 7
// (top plate, legs, feet, hull and side guns on "a-boss6-1"; hatches, side plates and cannon on
// "a-boss6-2"; "a-boss6-3" is "a-boss6-1" burnt dark, and its hatch strip shows the burnt hull down to
// its widest-open hatch).
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension).
void PaintBoss56Sheet(Canvas& canvas, const std::string& stem);
// Start-up sheets (by texture slot): drawn after the sheet's other cells.
void PaintBoss56Cells(Canvas& canvas, int slot);
