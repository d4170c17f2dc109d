// The stand-in captions where the screens draw them: every caption's ink lies inside the cell it is
// drawn from with a margin (a word cut by its cell's edge touches the edge), and on the screen it
// keeps clear of what is drawn beside it (the positions are those of the drawing code).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "data/GeneratedSheets.h"
#include "text/GlyphSheet.h"

namespace CaptionFitTest_file {

namespace {

struct Cell {
    int left, top, right, bottom;
};

// A bounding box; right and bottom are exclusive. Empty when nothing is inked.
struct Box {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool empty = true;
    void Join(const Box& b) {
        if (b.empty) {
            return;
        }
        if (empty) {
            *this = b;
            return;
        }
        left = std::min(left, b.left), top = std::min(top, b.top);
        right = std::max(right, b.right), bottom = std::max(bottom, b.bottom);
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    if (b.empty) {
        return os << "(no ink)";
    }
    return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// The inked pixels (any alpha) of a cell, in the cell's own pixels from its top-left corner.
Box InkOf(const platform::Image& s, const Cell& c) {
    Box b;
    for (int y = c.top; y < c.bottom; ++y) {
        for (int x = c.left; x < c.right; ++x) {
            if ((s.At(x, y) >> 24) != 0) {
                b.Join(Box{static_cast<float>(x - c.left), static_cast<float>(y - c.top),
                           static_cast<float>(x - c.left + 1), static_cast<float>(y - c.top + 1), false});
            }
        }
    }
    return b;
}

Cell Glyph(char ch) {
    const platform::RectI r = GlyphSheet::Cell(static_cast<uint8_t>(ch));
    return Cell{r.left, r.top, r.right, r.bottom};
}

// ---- Every caption inside its cell ----

struct InCell {
    const char* what;
    const char* sheet;
    Cell cell;
    Cell room; // the part of the cell the caption may use (the whole cell unless a draw overlaps it)
};

constexpr int kMargin = 2;

std::vector<InCell> CaptionCells() {
    std::vector<InCell> v;
    // The key configuration lays a row's second help strip 20 pixels below its first.
    for (int top : {0, 32, 64, 96, 128, 160, 192, 384, 416}) {
        v.push_back({"help strip", "a-config1", {0, top, 512, top + 32}, {0, top, 512, top + 20}});
    }
    v.push_back({"pulsing banner", "a-config1", {0, 448, 512, 480}, {0, 448, 512, 480}});
    v.push_back({"KEY CONFIGURATION banner", "a-config1", {0, 480, 512, 512}, {0, 480, 512, 512}});
    for (int i = 0; i < 6; ++i) {
        v.push_back(
            {"menu caption", "a-menu3", {0, 32 * i, 512, 32 * i + 32}, {0, 32 * i, 512, 32 * i + 32}});
    }
    v.push_back({"volume heading", "a-menu3", {0, 192, 512, 224}, {0, 192, 512, 224}});
    for (int n = 0; n < 10; ++n) {
        v.push_back(
            {"volume digit", "a-menu3", {24 * n, 224, 24 * n + 24, 256}, {24 * n, 224, 24 * n + 24, 256}});
    }
    v.push_back({"demo caption", "a-menu3", {0, 256, 512, 288}, {0, 256, 512, 288}});
    for (int i = 0; i < 3; ++i) {
        v.push_back({"difficulty name",
                     "a-menu3",
                     {128 * i, 288, 128 * i + 128, 320},
                     {128 * i, 288, 128 * i + 128, 320}});
    }
    // Drawn 64 pixels left of the difficulty's name, which covers the rest of the cell.
    v.push_back({"difficulty heading", "a-menu3", {384, 288, 512, 320}, {384, 288, 448, 320}});
    v.push_back({"title footer", "a-menu3", {0, 480, 512, 512}, {0, 480, 512, 512}});
    v.push_back({"demo label and opening caption", "a-title1", {0, 0, 256, 64}, {0, 0, 256, 64}});
    return v;
}

// ---- Neighbours on the screen ----

// One draw: cells of a sheet, each with its own screen point, sharing the cell point placed there
// and the scale. Cells that may stand in the same place (the digits) are listed alike.
struct Piece {
    Cell cell;
    float x, y;
};
struct Placement {
    const char* what;
    const char* sheet;
    std::vector<Piece> pieces;
    float pointX = 0.0f, pointY = 0.0f; // the cell's point placed on the screen point
    float scaleX = 1.0f, scaleY = 1.0f;
};

class CaptionFit : public GeneratedSheetsTest {
  protected:
    // Where a draw's ink lands on the screen.
    Box OnScreen(const Placement& p) {
        Box all;
        for (const Piece& piece : p.pieces) {
            const Box ink = InkOf(Sheet(p.sheet), piece.cell);
            if (ink.empty) {
                continue;
            }
            all.Join(Box{piece.x + (ink.left - p.pointX) * p.scaleX,
                         piece.y + (ink.top - p.pointY) * p.scaleY,
                         piece.x + (ink.right - p.pointX) * p.scaleX,
                         piece.y + (ink.bottom - p.pointY) * p.scaleY, false});
        }
        return all;
    }
};

TEST_F(CaptionFit, EveryCaptionLiesInsideItsCellWithAMargin) {
    for (const InCell& c : CaptionCells()) {
        const Box ink = InkOf(Sheet(c.sheet), c.cell);
        const std::string where = std::string(c.what) + " of " + c.sheet + " at (" +
                                  std::to_string(c.cell.left) + ", " + std::to_string(c.cell.top) + ")";
        ASSERT_FALSE(ink.empty) << where;
        const float left = static_cast<float>(c.room.left - c.cell.left + kMargin);
        const float top = static_cast<float>(c.room.top - c.cell.top + kMargin);
        const float right = static_cast<float>(c.room.right - c.cell.left - kMargin);
        const float bottom = static_cast<float>(c.room.bottom - c.cell.top - kMargin);
        EXPECT_TRUE(ink.left >= left && ink.top >= top && ink.right <= right && ink.bottom <= bottom)
            << where << ": ink " << ink << " outside (" << left << ", " << top << ")-(" << right << ", "
            << bottom << ")";
    }
}

bool Apart(const Box& a, const Box& b, float gap) {
    return a.right + gap <= b.left || b.right + gap <= a.left || a.bottom + gap <= b.top ||
           b.bottom + gap <= a.top;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::vector<Piece> Digits(const Cell& first, int step, int from, float x, float y) {
    std::vector<Piece> v;
    for (int n = from; n < 10; ++n) {
        v.push_back({Cell{first.left + step * n, first.top, first.right + step * n, first.bottom}, x, y});
    }
    return v;
}

// The board's ITEM points: eight digits (any of 0..9) from the units at `unitsX`, 21 pixels apart.
Placement ItemPoints(float unitsX, float y) {
    Placement p{"ITEM points", "a-moji1", {}, 8.0f, 12.0f, 1.5f, 1.5f};
    for (int k = 0; k < 8; ++k) {
        for (char d = '0'; d <= '9'; ++d) {
            p.pieces.push_back({Glyph(d), unitsX - 21.0f * static_cast<float>(k), y});
        }
    }
    return p;
}

Placement ItemWord(float firstX, float y) {
    Placement p{"the word ITEM", "a-moji1", {}, 8.0f, 12.0f, 1.5f, 1.5f};
    const std::string word = "ITEM";
    for (size_t k = 0; k < word.size(); ++k) {
        p.pieces.push_back({Glyph(word[k]), firstX + 21.0f * static_cast<float>(k), y});
    }
    return p;
}

Placement ItemPlate(float x, float y) {
    return Placement{"ITEM plate", "a-shop", {{Cell{384, 224, 512, 248}, x, y}}, 64.0f, 12.0f, 3.0f, 2.5f};
}

struct Neighbours {
    Placement a, b;
    float gap;
};

constexpr float kGap = 4.0f;

std::vector<Neighbours> NeighbourPairs() {
    std::vector<Neighbours> v;
    // The title's volume line: the heading at (256, 604), tens at (366, 604) unless 0, units at (382, 604).
    const Placement heading{"volume heading", "a-menu3", {{Cell{0, 192, 512, 224}, 256.0f, 604.0f}}};
    const Placement tens{"tens digit", "a-menu3", Digits(Cell{0, 224, 24, 256}, 24, 1, 366.0f, 604.0f)};
    const Placement units{"units digit", "a-menu3", Digits(Cell{0, 224, 24, 256}, 24, 0, 382.0f, 604.0f)};
    v.push_back({heading, tens, kGap});
    v.push_back({heading, units, kGap});
    v.push_back({tens, units, kGap});
    // The attract demo's card at (32, 94) and its caption at (228, 584).
    const Placement card{"how-to-play card", "a-sousa", {{Cell{0, 0, 512, 512}, 32.0f, 94.0f}}};
    const Placement caption{"demo caption", "a-menu3", {{Cell{0, 256, 512, 288}, 228.0f, 584.0f}}};
    v.push_back({card, caption, kGap});
    // The key configuration: a row's two help strips at (144, 184) and (144, 204).
    for (int first : {0, 384}) {
        v.push_back(
            {Placement{"first help strip", "a-config1", {{Cell{0, first, 512, first + 32}, 144.0f, 184.0f}}},
             Placement{
                 "second help strip", "a-config1", {{Cell{0, first + 32, 512, first + 64}, 144.0f, 204.0f}}},
             kGap});
    }
    // The weapon board's ITEM plate and points, in a run and in the garage.
    v.push_back({ItemPlate(400.0f, 112.0f), ItemPoints(700.0f, 112.0f), kGap});
    v.push_back({ItemPlate(340.0f, 128.0f), ItemPoints(640.0f, 128.0f), kGap});
    return v;
}

TEST_F(CaptionFit, CaptionsKeepClearOfWhatTheScreenDrawsBesideThem) {
    for (const Neighbours& n : NeighbourPairs()) {
        const Box a = OnScreen(n.a), b = OnScreen(n.b);
        ASSERT_FALSE(a.empty) << n.a.what;
        ASSERT_FALSE(b.empty) << n.b.what;
        EXPECT_TRUE(Apart(a, b, n.gap)) << n.a.what << " " << a << " and " << n.b.what << " " << b
                                        << " are closer than " << n.gap << " pixels";
    }
}

// The board's word "ITEM" on the plate, in a run and in the garage.
TEST_F(CaptionFit, TheWordItemSitsOnItsPlate) {
    for (const auto& [plateX, wordX, y] :
         {std::tuple{400.0f, 252.0f, 112.0f}, std::tuple{340.0f, 192.0f, 128.0f}}) {
        const Box plate = OnScreen(ItemPlate(plateX, y));
        const Box word = OnScreen(ItemWord(wordX, y));
        EXPECT_TRUE(Inside(word, plate)) << "word " << word << ", plate " << plate;
    }
}

} // namespace

} // namespace CaptionFitTest_file
