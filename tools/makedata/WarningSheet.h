#pragma once
// The boss warning sheet (slot 25, "a-warning.gdat", 512 x 512): the banner's backdrop, ticker
// strips, title, caption and bars, the frame cells and the warning sign, at the cells the warning
// banner draws from; every other cell keeps the placeholder.
#include <cstdint>
#include <string>

class Canvas;

// The red every banner part carries, opaque.
constexpr uint32_t kWarningRed = 0xFFE82020u;

void PaintWarningSheet(Canvas& canvas);
// The final stage loads its own warning sheet ("a-warning2") into the banner's slot: the banner draws
// the same cells from it.
void PaintWarningSceneSheet(Canvas& canvas, const std::string& stem);
