// The side panel the player controller draws right of the play field: the black ground, the
// missile stock, the main weapon, the bar labels, the equipment levels, the spare ships and the
// missile carriers, and the frame rate in the corner. In the garage the same pieces (without the
// ground, the labels and the ships) show the loadout at other places.
#include <cstdio>

#include "ControlPlayer.h"
#include "core/globals.h"
#include "platform/Graphics.h"
#include "text/GlyphSheet.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
constexpr int kShipSlot = 0, kShotSlot = 1, kIconSlot = 19;
constexpr float kPanelTextScale = 0.75f, kPanelTextPitch = 10.5f;

// Where the pieces go: in a run, or in the garage.
struct PanelPlaces {
    float missileX, missileY; // the missile stock's anchor
    float emptyY;             // the empty indicator's centre
    float weaponX, weaponY;
    float rowX, rowY, digitX; // level row 0: its first character and its digit
    float carrierX, carrierY; // the first carrier icon
};

constexpr PanelPlaces kRunPlaces{1024.0f, 420.0f, 392.0f,  920.0f, 309.0f,
                                 820.0f,  650.0f, 1000.0f, 996.0f, 432.0f};
constexpr PanelPlaces kGaragePlaces{360.0f, 670.0f, 642.0f, 256.0f, 608.0f,
                                    420.0f, 600.0f, 600.0f, 307.0f, 680.0f};

// Draws `src` of a slot centred on screen point (x, y) at the given scale.
void Put(platform::Sprite* sprite, int slot, const platform::RectI& src, float x, float y, float sx, float sy,
         uint32_t colour) {
    const platform::Vec2 scaling{sx, sy};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    const platform::Vec3 centre{static_cast<float>(src.right - src.left) / 2.0f,
                                static_cast<float>(src.bottom - src.top) / 2.0f, 0.0f};
    const platform::Vec3 position{x / sx, y / sy, 0.0f};
    sprite->Draw(textureSlots[slot], &src, &centre, &position, colour);
    drawCount += 1;
}

// A text whose characters are centred `pitch` apart from the first one's point.
void PutText(platform::Sprite* sprite, const char* text, float x, float y, float scale, float pitch) {
    for (int k = 0; text[k] != '\0'; ++k) {
        const uint8_t c = static_cast<uint8_t>(text[k]);
        if (GlyphSheet::HasCell(c)) {
            Put(sprite, GlyphSheet::kSlot, GlyphSheet::Cell(c), x + pitch * static_cast<float>(k), y, scale,
                scale, kWhite);
        }
    }
}

void DrawMissiles(platform::Sprite* sprite, const ControlPlayer& c, const PanelPlaces& at) {
    const int32_t n = c.missilesShown;
    if (n == 0) {
        const int32_t top = 32 * c.blinkPhase;
        const float x = (at.missileX - fieldRight) / 2.0f + fieldRight;
        Put(sprite, kShotSlot, platform::RectI{352, top, 512, top + 32}, x, at.emptyY, 1.0f, 1.0f, kWhite);
        return;
    }
    for (int32_t k = 0; k < n / 10; ++k) {
        Put(sprite, kShotSlot, platform::RectI{16, 224, 32, 256},
            at.missileX - 8.0f - 16.0f * static_cast<float>(k), at.missileY - 20.0f, 1.0f, 1.0f, kWhite);
    }
    for (int32_t k = 0; k < n % 10; ++k) {
        Put(sprite, kShotSlot, platform::RectI{0, 240, 8, 256},
            at.missileX - 4.0f - 10.0f * static_cast<float>(k), at.missileY - 44.0f, 1.0f, 1.0f, kWhite);
    }
}

void DrawLevelRows(platform::Sprite* sprite, const ControlPlayer& c, const PanelPlaces& at) {
    static const char* const kRows[4] = {"MOBILTY       LV", "TECHNICAL     LV", "WIDE RANGE    LV",
                                         "ITEM CATCHER  LV"};
    const int32_t levels[4] = {c.mobilityLevel, c.technicalLevel, c.wideRangeLevel, c.itemCatcherLevel};
    for (int i = 0; i < 4; ++i) {
        const float y = at.rowY + 20.0f * static_cast<float>(i);
        PutText(sprite, kRows[i], at.rowX, y, kPanelTextScale, kPanelTextPitch);
        const int32_t n = levels[i];
        Put(sprite, GlyphSheet::kSlot, platform::RectI{16 * n, 24, 16 * n + 16, 48}, at.digitX, y,
            kPanelTextScale, kPanelTextScale, kWhite);
    }
}

void DrawIcons(platform::Sprite* sprite, const platform::RectI& cell, int32_t count, float x, float y) {
    for (int32_t k = 0; k < count; ++k) {
        Put(sprite, kShipSlot, cell, x - 28.0f * static_cast<float>(k), y, 0.8f, 0.8f, kWhite);
    }
}

// Half-size digits in the bottom-left corner of the window.
void DrawFrameRate(platform::Sprite* sprite) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", framesPerSecond);
    PutText(sprite, text, 40.0f / 3.0f, 764.0f, 0.5f, 32.0f / 3.0f);
}

} // namespace

void ControlPlayer::DrawSidePanel(platform::Sprite* sprite) {
    if (mode == kModeInactive) {
        return;
    }
    const bool garage = mode == kModeGarage;
    const PanelPlaces& at = garage ? kGaragePlaces : kRunPlaces;
    if (!garage) {
        Put(sprite, kShipSlot, platform::RectI{144, 464, 176, 496}, (fieldRight + 1024.0f) / 2.0f, 384.0f,
            7.0f, 25.0f, kBlack);
    }
    DrawMissiles(sprite, *this, at);
    const platform::RectI weapon{(weaponIcon / 10) * 192, (weaponIcon % 10) * 48,
                                 (weaponIcon / 10) * 192 + 192, (weaponIcon % 10) * 48 + 48};
    Put(sprite, kIconSlot, weapon, at.weaponX, at.weaponY, 1.0f, 1.0f, kWhite);
    if (!garage) {
        PutText(sprite, "SHIELD", 885.0f, 530.0f, kPanelTextScale, kPanelTextPitch);
        PutText(sprite, "MOTHER SHIP", 860.0f, 590.0f, kPanelTextScale, kPanelTextPitch);
    }
    DrawLevelRows(sprite, *this, at);
    if (!garage) {
        DrawIcons(sprite, platform::RectI{128, 0, 160, 32}, ships - 1, 996.0f, 164.0f);
    }
    if (carrierLevel != 99 && carrierLevel > 0) {
        DrawIcons(sprite, platform::RectI{128, 160, 160, 192}, carrierLevel, at.carrierX, at.carrierY);
    }
    DrawFrameRate(sprite);
    sprite->SetTransform(platform::Matrix2D::Identity());
}
