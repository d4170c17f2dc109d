#pragma once
// Pictures shared by the sheet groups: the placeholder that marks cells no drawing code has asked
// for yet, tile atlases, and the PNG bytes of a canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

// Outlined, tinted cells of `cell` pixels, each with the tint number in its corner, and the label
// (when there is one) in a box in the middle: a wrong source rectangle shows as a grid cell
// instead of nothing.
void PaintPlaceholder(Canvas& canvas, const std::string& label, int tint, int cell = 32);
// An 8 x 8 atlas of 32 x 32 opaque tiles, each its own colour with its number (0..63) on it.
void PaintTileAtlas(Canvas& canvas, const std::string& label, int tint);
// A player-ship silhouette centred on (cx, cy), nose up; `narrow` 1 is level, 0 edge-on.
void PaintShip(Canvas& canvas, float cx, float cy, float scale, float narrow, uint32_t body, uint32_t trim);
std::vector<uint8_t> PngBytes(const Canvas& canvas);
