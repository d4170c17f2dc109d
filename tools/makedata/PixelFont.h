#pragma once
// The data tool's 5 x 7 pixel font for the characters 32..127: the glyph sheet is drawn from it, and
// so are the labels on placeholder pictures.
#include <cstdint>

class PixelFont {
  public:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 7;
    static constexpr int kFirst = 32;
    static constexpr int kLast = 127;

    // Whether the pixel (column 0..4, row 0..6, row 0 at the top) of character c is set. Characters
    // outside 32..127 have no pixels.
    static bool Pixel(int c, int column, int row);
};
