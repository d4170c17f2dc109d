#pragma once
// The upper parts of the structures that stand on pool entries: the tops of the stage-6 buildings,
// the long structure with its running lights, the tower and the final stage's turning block.
#include <string>

class Canvas;

// Scene sheets (by archive name without its extension): drawn over the sheet's placeholder.
void PaintStructureTopSheet(Canvas& canvas, const std::string& stem);
