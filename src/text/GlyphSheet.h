#pragma once
// The glyph sheet in texture slot 10: character n (32..127) is the 16 x 24 cell at column
// (n - 32) mod 16, row (n - 32) / 16. Every text that is not a counter is drawn from it.
#include <cstdint>

#include "platform/Geometry.h"

struct GlyphSheet {
    static constexpr int kSlot = 10;
    static constexpr int kFirst = 32, kLast = 127;
    static constexpr int kCellWidth = 16, kCellHeight = 24;

    // Only these bytes have a cell; anything else would pick a rectangle off the sheet.
    static bool HasCell(uint8_t n) { return n >= kFirst && n <= kLast; }
    static platform::RectI Cell(uint8_t n) {
        const int32_t column = (n - kFirst) % 16, row = (n - kFirst) / 16;
        return platform::RectI{kCellWidth * column, kCellHeight * row, kCellWidth * column + kCellWidth,
                               kCellHeight * row + kCellHeight};
    }
    // The centre of a cell, where its glyph is placed.
    static platform::Vec3 Centre() { return platform::Vec3{8.0f, 12.0f, 0.0f}; }
};
