#pragma once
// The ending's pictures: the tunnel cells, the break-in display (decoys, gates, rings, labels, the
// main frame with its lamps, wings and lights, the counter panels), the discs and rising panels,
// the backdrops that scroll, the debris, the launch figure and its lights, the closing picture in
// its two variants, the banner, and the landscape tiles of the last scene's map.
#include <string>

#include "Canvas.h"

// Paints over a scene sheet when `stem` names one of the ending's; leaves it alone otherwise.
void PaintEndingSheet(Canvas& canvas, const std::string& stem);

// Start-up sheet `slot`: the ending's caption strip of the shop sheet (slot 28, rows 408-440).
void PaintEndingCells(Canvas& canvas, int slot);

// The last scene's landscape: the tile (1-8) of a map cell, 0 for none.
int EndingLandscapeTile(int row, int col, int width, int height);
