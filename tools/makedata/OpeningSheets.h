#pragma once
// The opening's pictures: the drifting pictures of the second scene ("a-op2", the text picture
// "a-parsonal", the band on the top rows of "a-Op3"), the battle's backdrop ("a-op5-1"), the speaker's large
// image ("a-op4"), and the cells the opening takes from the start-up sheets: the demo missile of the enemy
// sheet and the black texel the story bars stretch over the screen.
#include <string>

#include "Canvas.h"

// Paints over a scene sheet when `stem` names one of the opening's; leaves it alone otherwise.
void PaintOpeningSheet(Canvas& canvas, const std::string& stem);
// Paints the opening's cells of start-up sheet `slot`.
void PaintOpeningCells(Canvas& canvas, int slot);
