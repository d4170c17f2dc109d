// The stage-select screen's picture: the map, the record panel, the totals and the garage.
#include <cstring>

#include "StageSelect.h"
#include "core/globals.h"
#include "platform/Graphics.h"
#include "text/GlyphSheet.h"

namespace {

using platform::RectI;
using platform::Vec2;
using platform::Vec3;

// Colours are packed with alpha in the top byte, the layout Argb builds. kGrey marks the filling
// zeros of Number, and kDim marks map columns beyond mapRank.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kDim = 0xFF404040u;
// Indices into textureSlots, used as Put's `slot` argument.
constexpr int kMechanicSlot = 5, kMapSlot = 6, kFrameSlot = 12, kBannerSlot = 13, kGarageSlot = 14,
              kBackgroundSlot = 15, kIconSlot = 16, kMenuSlot = 27, kPlayerSlot = 0;

// Each channel is shifted into its own byte, for example Argb(96, 0, 64, 128) gives 0x60004080. A
// channel above 255 would spill into the byte above it, so callers keep every channel within
// 0-255.
uint32_t Argb(int a, int r, int g, int b) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// Every sprite goes through here, so each is counted.
void Put(platform::Sprite* sprite, int slot, RectI src, Vec3 centre, float x, float y, uint32_t colour) {
    const Vec3 at{x, y, 0.0f};
    sprite->Draw(textureSlots[slot], &src, &centre, &at, colour);
    // drawCount grows by one for each sprite drawn, glyphs included.
    drawCount += 1;
}

RectI Rect(int left, int top, int width, int height) {
    // The width and height become right and bottom edges. For example, Rect(64, 448, 64, 64) gives
    // {64, 448, 128, 512}.
    return RectI{left, top, left + width, top + height};
}

// Scales about the screen origin, so a sprite meant for on-screen point p is drawn at p / s.
void Scale(platform::Sprite* sprite, float s) {
    const Vec2 scaling{s, s};
    // Only a scaling is passed, so there is no rotation or translation. The transform stays set
    // until the next SetTransform, which is why each Scale below is paired with an Identity.
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
}

void Identity(platform::Sprite* sprite) {
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Glyph(platform::Sprite* sprite, char ch, float x, float y, uint32_t colour) {
    const uint8_t c = static_cast<uint8_t>(ch);
    // A character with no cell draws nothing, but Text still counts its position, so the following
    // characters keep their places.
    if (!GlyphSheet::HasCell(c)) {
        return;
    }
    Put(sprite, GlyphSheet::kSlot, GlyphSheet::Cell(c), GlyphSheet::Centre(), x, y, colour);
}

// Text left to right from x with a fixed step, at the current transform's scale s.
void Text(platform::Sprite* sprite, const char* text, float x, float step, float y, float s,
          uint32_t colour) {
    for (int i = 0; text[i] != '\0'; ++i) {
        // Dividing by s undoes the transform's scale. At s = 1.2 and x = 280, the first glyph is
        // placed at 233.3 and lands at 280 on screen.
        Glyph(sprite, text[i], (x + step * static_cast<float>(i)) / s, y / s, colour);
    }
}

// A number right to left from its last digit, at least 8 digits; the filling zeros are grey.
void Number(platform::Sprite* sprite, uint32_t v, float right, float step, float y, float s) {
    // highest ends as the index of the most significant digit. For v = 12345 the loop runs with p
    // = 1 to 10000, leaving 4. For v = 0 it never runs, leaving 0, so the single "0" is white. p
    // is 64-bit so that p *= 10 can pass the largest uint32_t without wrapping.
    int highest = 0;
    for (uint64_t p = 1, q = 0; p <= v; p *= 10, ++q) {
        highest = static_cast<int>(q);
    }
    uint64_t power = 1;
    // The loop runs past eight digits only while digits remain. For 12345, q = 0 to 4 are white
    // and q = 5 to 7 are grey zeros. A ten-digit value draws all ten digits.
    for (int q = 0; q < 8 || power <= v; ++q, power *= 10) {
        const int digit = static_cast<int>((v / power) % 10);
        const float x = right - step * static_cast<float>(q);
        Glyph(sprite, static_cast<char>('0' + digit), x / s, y / s, q <= highest ? kWhite : kGrey);
    }
}

} // namespace

const char* StageSelect::LetterGrade(int32_t points) {
    // Integer division truncates toward zero, so any total from -4 to 4 gives g = 0 and "---". For
    // example, 500 points gives g = 100, which is a "B".
    const int32_t g = points / 5;
    if (g <= 0) {
        return "---";
    }
    if (g < 80) {
        return "D";
    }
    if (g < 90) {
        return "C";
    }
    if (g < 105) {
        return "B";
    }
    if (g < 120) {
        return "A";
    }
    if (g < 130) {
        return "A+";
    }
    if (g < 135) {
        return "S";
    }
    // g from 135 to 139 gives "SS", and 140 or more gives "SSS".
    return g < 140 ? "SS" : "SSS";
}

void StageSelect::Draw(platform::Sprite* sprite) {
    // Nothing is drawn while idle or during playback. Otherwise the order below layers the garage
    // backdrop under the map, the panels and the bottom lines.
    if (state == kStateIdle || mode == kModePlayback) {
        return;
    }
    if (focus == kFocusGarage) {
        Scale(sprite, 1.5f);
        // The 512-pixel garage image is scaled 1.5 times to 768 pixels and centred at 400,384 on
        // screen. It is fainter (alpha 64) while the garage is open and alpha 96 when the garage
        // is only focused.
        Put(sprite, kGarageSlot, Rect(0, 0, 512, 512), Vec3{256.0f, 256.0f, 0.0f}, 400.0f / 1.5f,
            384.0f / 1.5f, Argb(state == kStateGarage ? 64 : 96, 255, 255, 255));
        Identity(sprite);
        if (state == kStateGarage) {
            const int32_t f = mechanicFrame;
            // mechanicFrame 0-15 picks a cell from a 4 x 4 grid of 128-pixel cells. For example,
            // frame 6 is column 2, row 1, which is Rect(256, 128, 128, 128).
            Put(sprite, kMechanicSlot, Rect((f % 4) * 128, (f / 4) * 128, 128, 128), Vec3{64.0f, 64.0f, 0.0f},
                64.0f, 600.0f, kWhite);
        }
    }
    DrawMap(sprite);
    if (focus == kFocusMap) {
        DrawRecordPanel(sprite);
    }
    DrawTotals(sprite);
    // Three cases for the bottom area. When the garage is focused but not open, the prompt and
    // ship icons are drawn. Inside the garage, only the ship icons are drawn. Otherwise the record
    // lines are drawn, and those draw the ship icons themselves.
    if (focus == kFocusGarage && state != kStateGarage) {
        Scale(sprite, 1.2f);
        Text(sprite, "GO TO GARAGE", 280.0f, 16.0f, 320.0f, 1.2f, kWhite);
        Identity(sprite);
        DrawShipIcons(sprite);
    } else if (state == kStateGarage) {
        DrawShipIcons(sprite);
    } else {
        DrawRecordLines(sprite);
    }
}

void StageSelect::DrawMap(platform::Sprite* sprite) {
    const Vec3 centre{128.0f, 64.0f, 0.0f};
    // Eight columns of three cells. Cell col * 3 + r is drawn at x = 800 + 80r and y = 640 -
    // 80col, the same places where ShowCursorRecord puts the cursor. Columns up to mapRank are
    // white and later ones are dim.
    for (int col = 0; col < 8; ++col) {
        const uint32_t colour = col <= mapRank ? kWhite : kDim;
        int32_t k = 0; // position of the next stage among the stage cells of the column
        for (int r = 0; r < 3; ++r) {
            const float x = 800.0f + 80.0f * static_cast<float>(r),
                        y = 640.0f - 80.0f * static_cast<float>(col);
            const int32_t cell = col * 3 + r;
            // Column 7 would be cells 21-23, past the map, so it always gets the empty tile. A
            // stage cell gets a tinted backing tile and then its art from sheet row `col`, column
            // k.
            if (col < 7 && CellHasStage(cell)) {
                Put(sprite, kMapSlot, Rect(64, 448, 64, 64), centre, x, y, Argb(96, 0, 64, 128));
                Put(sprite, kMapSlot, Rect(64 * k, 64 * col, 64, 64), centre, x, y, colour);
                ++k;
            } else {
                Put(sprite, kMapSlot, Rect(0, 448, 64, 64), centre, x, y, colour);
            }
        }
        if (col == 0) {
            // The extra tile at 1040,640 is where ShowCursorRecord moves the cursor when the
            // garage has focus while the counter is in column 0.
            Put(sprite, kMapSlot, Rect(192, 448, 64, 64), centre, 1040.0f, 640.0f, kWhite);
        }
    }
    // The cursor is drawn last, at the position set by ShowCursorRecord. It fades to alpha 64
    // while the garage is open.
    const bool faint = state == kStateGarage && focus == kFocusGarage;
    Put(sprite, kMapSlot, Rect(448, 448, 64, 64), centre, screenX, screenY,
        faint ? Argb(64, 255, 255, 255) : kWhite);
}

void StageSelect::DrawRecordPanel(platform::Sprite* sprite) {
    Scale(sprite, 1.2f);
    Put(sprite, kBannerSlot, Rect(0, 96, 512, 64), Vec3{256.0f, 32.0f, 0.0f}, 336.0f / 1.2f, 128.0f / 1.2f,
        kWhite);
    Identity(sprite);

    // Three rows of the stage's background tile scrolling right, one pixel a frame.
    const bool mixed = stageId == 8 || stageId == 12;
    // Stages 8 and 12 use three different tiles. Every other stage repeats its own tile. Tile t is
    // read at sheet column t % 8 and row t / 8, in 64-pixel steps; for example, tile 47 is at
    // (448, 320).
    const int32_t tiles[3] = {mixed ? 8 : stageId, mixed ? 47 : stageId, mixed ? 55 : stageId};
    const float rowsY[3] = {208.0f, 272.0f, 336.0f};
    // blinkPhase runs 0-63, so p does too. The left piece shows the last p columns of the tile,
    // the full tiles shift right by p, and the right piece shows the first 64 - p columns. At p =
    // 0 the left piece is empty.
    const int p = static_cast<int>(blinkPhase);
    const Vec3 tileCentre{32.0f, 32.0f, 0.0f};
    const uint32_t bgColour = Argb(192, 192, 192, 192);
    for (int i = 0; i < 3; ++i) {
        const int tx = (tiles[i] % 8) * 64, ty = (tiles[i] / 8) * 64;
        Put(sprite, kBackgroundSlot, Rect(tx + 64 - p, ty, p, 64), tileCentre, 128.0f, rowsY[i], bgColour);
        for (int j = 0; j < 7; ++j) {
            Put(sprite, kBackgroundSlot, Rect(tx, ty, 64, 64), tileCentre,
                static_cast<float>((j + 1) * 64 + p), rowsY[i], bgColour);
        }
        Put(sprite, kBackgroundSlot, Rect(tx, ty, 64 - p, 64), tileCentre, static_cast<float>(576 + p),
            rowsY[i], bgColour);
    }

    // The stage icon: spinning, except the wide one of stage 8, which stands still.
    const Vec2 scaling{1.5f, 1.5f};
    // The icon is taken from column frame + 4 * (stageId / 8) and row stageId % 8. For stage 11 at
    // frame 2 this is column 6, row 3, which is Rect(384, 192, 64, 64). The transform scales the
    // icon 1.5 times and rotates it by `angle` about the pivot.
    if (stageId != 8) {
        const Vec2 pivot{176.0f, 280.0f};
        sprite->SetTransform(
            platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, angle, nullptr));
        Put(sprite, kIconSlot, Rect((frame + 4 * (stageId / 8)) * 64, (stageId % 8) * 64, 64, 64), tileCentre,
            176.0f / 1.5f, 280.0f / 1.5f, kWhite);
    } else {
        // angle is held at zero while stage 8 is shown, so the next stage's icon starts spinning
        // from upright.
        angle = 0.0f;
        Scale(sprite, 1.5f);
        // A 128 x 64 cell. frame % 2 + 2 picks column 2 or 3, and frames 2-3 take the row at y =
        // 448.
        Put(sprite, kIconSlot, Rect((frame % 2 + 2) * 128, (frame / 2) * 448, 128, 64),
            Vec3{64.0f, 32.0f, 0.0f}, 200.0f / 1.5f, 280.0f / 1.5f, kWhite);
    }
    Scale(sprite, 0.75f);
    Text(sprite, "TARGET THINGS", 132.0f, 10.5f, 364.0f, 0.75f, kWhite);
    Identity(sprite);

    const int32_t w = worldLetterIndex;
    // Label w is at sheet column w / 11 and row w % 11 + 5. For example, w = 13 gives x = 192, y =
    // 224. The black copy drawn two pixels down and right of the white one serves as its shadow.
    const RectI label = Rect((w / 11) * 192, (w % 11 + 5) * 32, 192, 32);
    Put(sprite, kBannerSlot, label, Vec3{96.0f, 16.0f, 0.0f}, 202.0f, 202.0f, Argb(255, 0, 0, 0));
    Put(sprite, kBannerSlot, label, Vec3{96.0f, 16.0f, 0.0f}, 200.0f, 200.0f, kWhite);

    // Grade emblems of the best points.
    const int32_t g = shownBestPoints / 5;
    if (g > 0) {
        // e uses the same bands as LetterGrade from D to S (0-5), and n is 1, 2 or 3 for grades
        // below SS, SS and SSS. Emblems 0-3 fill the row at y 128-320 and 4-5 the row below. For
        // example, g = 137 gives e = 5 and n = 2, drawn at x 128 and 192.
        const int32_t e = g < 80 ? 0 : (g < 90 ? 1 : (g < 105 ? 2 : (g < 120 ? 3 : (g < 130 ? 4 : 5))));
        const int32_t n = g < 135 ? 1 : (g < 140 ? 2 : 3);
        static const float kXs[3][3] = {{160.0f}, {128.0f, 192.0f}, {96.0f, 160.0f, 224.0f}};
        const RectI emblem = e < 4 ? RectI{128 * e, 128, 128 * e + 128, 320}
                                   : RectI{128 * (e - 4), 320, 128 * (e - 4) + 128, 512};
        Scale(sprite, 1.5f);
        for (int i = 0; i < n; ++i) {
            Put(sprite, kBackgroundSlot, emblem, Vec3{64.0f, 96.0f, 0.0f}, kXs[n - 1][i] / 1.5f,
                512.0f / 1.5f, Argb(128, 255, 255, 255));
        }
        Identity(sprite);
    }
}

void StageSelect::DrawTotals(platform::Sprite* sprite) {
    // Six rows of 32 tiles, each 32 pixels wide, span the 1024-pixel width: three rows at the top
    // and three at the bottom.
    for (int row = 0; row < 6; ++row) {
        static const float kYs[6] = {8.0f, 40.0f, 72.0f, 688.0f, 720.0f, 752.0f};
        for (int i = 0; i < 32; ++i) {
            Put(sprite, kFrameSlot, Rect(0, 96, 32, 32), Vec3{16.0f, 16.0f, 0.0f},
                16.0f + 32.0f * static_cast<float>(i), kYs[row], kWhite);
        }
    }
    Scale(sprite, 0.5f);
    // gradeSum small icons at half scale, 16 screen pixels apart from x = 16.
    for (int i = 0; i < gradeSum; ++i) {
        Put(sprite, GlyphSheet::kSlot, Rect(0, 144, 32, 32), Vec3{16.0f, 16.0f, 0.0f},
            (16.0f + 16.0f * static_cast<float>(i)) / 0.5f, 686.0f / 0.5f, kWhite);
    }
    Identity(sprite);
    // The menu strip pulses with alpha, which StepAnimations ramps and clamps to 0-255.
    Put(sprite, kMenuSlot, Rect(0, 448, 512, 32), Vec3{16.0f, 16.0f, 0.0f}, 384.0f, 710.0f,
        Argb(alpha, 255, 255, 255));

    Scale(sprite, 1.2f);
    Text(sprite, "TOTAL HI-SCORE", 160.0f, 16.0f, 64.0f, 1.2f, kWhite);
    Number(sprite, totalScore, 520.0f, 16.0f, 64.0f, 1.2f);
    Text(sprite, "DIFFICULTY : ", 660.0f, 16.0f, 64.0f, 1.2f, kWhite);
    const char* name =
        difficulty == 29 ? "EASY" : (difficulty == 2 ? "NORMAL" : (difficulty == 28 ? "HARD" : ""));
    Text(sprite, name, 870.0f, 16.0f, 64.0f, 1.2f, kWhite);
    Identity(sprite);
}

void StageSelect::DrawRecordLines(platform::Sprite* sprite) {
    struct Line {
        const char* label;
        float x, y;
        bool letter; // a letter grade in place of a number
        float right;
    };
    const uint32_t bestScore = static_cast<uint32_t>(shownBestScore);
    // The values are indexed in step with kLines. Entries 2 and 7 stay zero because those two
    // lines show letter grades.
    const uint32_t values[8] = {bestScore,
                                static_cast<uint32_t>(shownBestPoints),
                                0,
                                static_cast<uint32_t>(shownLastScore),
                                static_cast<uint32_t>(shownLastPoints),
                                static_cast<uint32_t>(itemPoints),
                                sessionScore,
                                0};
    static const Line kLines[8] = {
        {"HI-SCORE", 272.0f, 240.0f, false, 572.0f},         {"HI-RANK POINT", 272.0f, 280.0f, false, 572.0f},
        {"MAXIMUM RANK", 272.0f, 320.0f, true, 572.0f},      {"STAGE SCORE", 128.0f, 420.0f, false, 488.0f},
        {"STAGE RANK-POINT", 160.0f, 460.0f, false, 520.0f}, {"ITEM", 192.0f, 500.0f, false, 552.0f},
        {"TOTAL SCORE", 224.0f, 540.0f, false, 584.0f},      {"RANK", 256.0f, 580.0f, true, 556.0f},
    };
    for (int i = 0; i < 8; ++i) {
        const Line& l = kLines[i];
        Text(sprite, l.label, l.x, 14.0f, l.y, 1.0f, kWhite);
        if (l.letter) {
            const char* grade = LetterGrade(i == 2 ? shownBestPoints : shownLastPoints);
            // The text is right-aligned so that its last letter sits at l.right. For example,
            // "SSS" at 572 starts at 544.
            const float start = l.right - 14.0f * static_cast<float>(std::strlen(grade) - 1);
            Text(sprite, grade, start, 14.0f, l.y, 1.0f, kWhite);
        } else {
            Number(sprite, values[i], l.right, 14.0f, l.y, 1.0f);
        }
    }
    // A threshold of g >= 105 means grade A or better. That brings a different, fully opaque strip
    // from the map sheet.
    const bool high = shownBestPoints / 5 >= 105;
    Put(sprite, kMapSlot, high ? RectI{256, 320, 512, 384} : RectI{256, 256, 512, 320},
        Vec3{128.0f, 32.0f, 0.0f}, 144.0f, 600.0f, high ? kWhite : Argb(128, 255, 255, 255));
    DrawShipIcons(sprite);
    if (shownCleared == 1) {
        // The padding spaces make "  CLEARED  " as long as "NOT CLEARED", so both cover the same
        // span.
        Text(sprite, "  CLEARED  ", 450.0f, 14.0f, 350.0f, 1.0f, kWhite);
    } else {
        Text(sprite, "NOT CLEARED", 450.0f, 14.0f, 350.0f, 1.0f, Argb(255, 192, 192, 192));
    }
}

void StageSelect::DrawShipIcons(platform::Sprite* sprite) {
    // Draws one icon fewer than `ships`, right to left from x = 992. Nothing is drawn when ships
    // is 1 or less.
    for (int i = 0; i < ships - 1; ++i) {
        Put(sprite, kPlayerSlot, Rect(128, 0, 32, 32), Vec3{16.0f, 16.0f, 0.0f},
            992.0f - 32.0f * static_cast<float>(i), 736.0f, kWhite);
    }
}
