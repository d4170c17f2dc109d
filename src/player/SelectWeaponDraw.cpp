// The board on the screen: the ITEM panel and points, the entries with their status or price, the
// cursor frame and, in the garage, the description strip of the entry under the cursor.
#include <cstdio>

#include "SelectWeapon.h"
#include "core/globals.h"
#include "platform/Graphics.h"
#include "text/GlyphSheet.h"

namespace {

// The centre of a 176×48 icon cell, so each entry is drawn centred on entryX and entryY.
constexpr float kIconCentreX = 88.0f, kIconCentreY = 24.0f;
constexpr int kMinPointDigits = 8;

uint32_t Argb(int32_t a, uint32_t rgb) {
    // Only the low 8 bits of a become the alpha byte, and the top byte of rgb is dropped.
    return static_cast<uint32_t>(a & 0xFF) << 24 | (rgb & 0xFFFFFFu);
}

platform::RectI Rect(float left, float top, float right, float bottom) {
    // Each float edge is truncated toward zero to give the integer rectangle.
    return platform::RectI{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                           static_cast<int32_t>(bottom)};
}

// Draws `src` of a texture slot with the point `centre` of the cell at screen point (x, y), scaled
// and turned about that point.
void Put(platform::Sprite* sprite, int slot, const platform::RectI& src, platform::Vec3 centre, float x,
         float y, float sx, float sy, float turn, uint32_t colour) {
    const platform::Vec2 scaling{sx, sy};
    const platform::Vec2 at{x, y};
    // Scaling applies about the origin and turning about (x, y), so the draw position is divided
    // by the scale. For example, at scale 2 and x 400 the sprite is drawn at 200 and scaled back
    // to 400.
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &at, turn, nullptr));
    const platform::Vec3 position{x / sx, y / sy, 0.0f};
    sprite->Draw(textureSlots[slot], &src, &centre, &position, colour);
    // Every draw call adds one to the global count.
    drawCount += 1;
}

void PutGlyph(platform::Sprite* sprite, char c, float x, float y, float scale, uint32_t colour) {
    const uint8_t code = static_cast<uint8_t>(c);
    // Characters without a cell in the glyph sheet are skipped and draw nothing.
    if (!GlyphSheet::HasCell(code)) {
        return;
    }
    Put(sprite, GlyphSheet::kSlot, GlyphSheet::Cell(code), GlyphSheet::Centre(), x, y, scale, scale, 0.0f,
        colour);
}

// Status pictures: drawn right to left (mirrored), so they extend left of their point.
int32_t StatusRowTop(int32_t status) {
    switch (status) {
    case SelectWeapon::kOwned:
        return 352;
    case SelectWeapon::kInUse:
        return 320;
    case SelectWeapon::kAtMaximum:
        return 384;
    default:
        return 256;
    }
}

int32_t StatusRowBottom(int32_t status) {
    // The locked picture uses the default row top of 256 with a bottom of 286. Every other status
    // ends 31 px below its top.
    return status == SelectWeapon::kLocked ? 286 : StatusRowTop(status) + 31;
}

} // namespace

uint32_t SelectWeapon::BoardColour() const {
    return Argb(alpha, 0xFFFFFF);
}

void SelectWeapon::Draw(platform::Sprite* sprite) {
    const bool garage = kind == kGarage;
    const float panelX = garage ? 340.0f : 400.0f, lineY = garage ? 128.0f : 112.0f;
    // The ITEM panel is stretched 3× across and 2.5× down around its centre.
    Put(sprite, kIconSlot, platform::RectI{384, 224, 512, 248}, platform::Vec3{64.0f, 12.0f, 0.0f}, panelX,
        lineY, 3.0f, 2.5f, 0.0f, BoardColour());
    const float textX = garage ? 192.0f : 252.0f;
    static const char kItem[] = "ITEM";
    for (int k = 0; kItem[k] != '\0'; ++k) {
        // The four letters are spaced 21 px apart at 1.5 scale.
        PutGlyph(sprite, kItem[k], textX + 21.0f * static_cast<float>(k), lineY, 1.5f, BoardColour());
    }
    DrawItemPoints(sprite);
    for (int32_t i = 0; i < kEntries; ++i) {
        DrawEntry(sprite, i);
    }
    // The cursor frame comes from the EXIT texture at the cursor's position; it is scaled by
    // cursorScale, which grows while the board closes, and turned by the task's angle.
    Put(sprite, kExitSlot, platform::RectI{336, 176, 512, 224},
        platform::Vec3{kIconCentreX, kIconCentreY, 0.0f}, screenX, screenY, cursorScale, cursorScale, angle,
        BoardColour());
    if (garage) {
        DrawGarageStrip(sprite);
    }
    // The transform is reset so later sprites are not drawn with the last entry's scale or turn.
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// At least eight digits, units on the right; the zeros above the highest figure in grey.
void SelectWeapon::DrawItemPoints(platform::Sprite* sprite) const {
    const bool garage = kind == kGarage;
    const float unitsX = garage ? 640.0f : 700.0f, y = garage ? 128.0f : 112.0f;
    uint32_t value = static_cast<uint32_t>(itemPoints);
    int figures = 1;
    // Counts the figures: 12345 has 5, so eight digits are drawn and the top three zeros are grey;
    // 123456789 draws all nine digits in the board colour.
    for (uint32_t v = value / 10u; v != 0u; v /= 10u) {
        ++figures;
    }
    const int digits = figures > kMinPointDigits ? figures : kMinPointDigits;
    for (int k = 0; k < digits; ++k) {
        const char c = static_cast<char>('0' + value % 10u);
        value /= 10u;
        const uint32_t colour = k >= figures ? Argb(alpha, 0x808080) : BoardColour();
        // Digits run right to left from the units place, 21 px apart.
        PutGlyph(sprite, c, unitsX - 21.0f * static_cast<float>(k), y, 1.5f, colour);
    }
}

void SelectWeapon::DrawEntry(platform::Sprite* sprite, int32_t i) const {
    const int32_t slot = entryTexture[i];
    // The slot is range-checked before it indexes the texture table.
    if (slot >= 0 && slot < kTextureSlotCount) {
        Put(sprite, slot, Rect(entryIcon[i][0], entryIcon[i][1], entryIcon[i][2], entryIcon[i][3]),
            platform::Vec3{kIconCentreX, kIconCentreY, 0.0f}, entryX[i], entryY[i], entryScale[i],
            entryScale[i], entryAngle[i], Argb(entryAlpha[i], 0xFFFFFF));
    }
    DrawEntryStatus(sprite, i);
}

void SelectWeapon::DrawEntryStatus(platform::Sprite* sprite, int32_t i) const {
    const int32_t status = entryStatus[i];
    // A status of 0 and the EXIT status draw nothing beneath the icon.
    if (status == kExitStatus || status == 0) {
        return;
    }
    if (status < 0) {
        const int32_t slot = entryTexture[i];
        if (slot < 0 || slot >= kTextureSlotCount) {
            return;
        }
        const platform::RectI src{512, StatusRowTop(status), 384, StatusRowBottom(status)};
        // The status picture is anchored 91 px right of and 8 px above the entry's centre.
        Put(sprite, slot, src, platform::Vec3{8.0f, 12.0f, 0.0f}, entryX[i] + 91.0f, entryY[i] - 8.0f, 1.0f,
            1.0f, 0.0f, BoardColour());
        return;
    }
    char text[12];
    // Twelve chars hold any int32, sign and terminator included.
    const int length = std::snprintf(text, sizeof text, "%d", status);
    for (int k = 0; k < length; ++k) {
        // The start shifts by 8 px for each digit beyond three, and glyphs are 16 px apart. A
        // price of 2500 starts at entryX - 8, and 500 starts at entryX.
        PutGlyph(sprite, text[k],
                 entryX[i] - 8.0f * static_cast<float>(length - 3) + 16.0f * static_cast<float>(k),
                 entryY[i] - 8.0f, 1.0f, BoardColour());
    }
}

void SelectWeapon::DrawGarageStrip(platform::Sprite* sprite) const {
    // The strip shows only on an open board, and never for EXIT or a locked entry.
    if (state != kStateOpen || counter2 == kExitEntry || entryStatus[counter2] == kLocked) {
        return;
    }
    const int32_t e = entryEquip[counter2];
    // Each equipment code has its own 48 px row in the strip texture; entry 7 reads rows 336 to
    // 384.
    Put(sprite, kStripSlot, platform::RectI{0, 48 * e, 512, 48 * e + 48}, platform::Vec3{8.0f, 12.0f, 0.0f},
        88.0f, 560.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu);
}
