/*
 * Draws the shield gauge, a coloured bar inside a frame, and keeps it in step with the ship. On
 * each Update a board preview first counts down its appearance delay. The side-panel and board
 * gauges then read the ship's shield into fill, shade the bar from red through yellow to green,
 * and run the pulse; other kinds only pulse. Draw uses the fill, the bar colour and the two alphas
 * that Update leaves behind. DigestFields hands the gauge's own fields to a StateSink after the
 * base task's fields.
 */
#include "Shield.h"

#include <cstdio>

#include "Player.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"

namespace {

constexpr int32_t kShieldUpCode = 15;
constexpr int32_t kLaunchRun = 64;

// Converts a float to an int by truncating toward zero and saturating at plus or minus two
// billion; NaN gives 0, so a NaN shield still yields a usable bar width and colour.
int32_t Trunc(float v) {
    if (!(v > -2.0e9f)) {
        return v != v ? 0 : -2000000000;
    }
    return v > 2.0e9f ? 2000000000 : static_cast<int32_t>(v);
}

int32_t Channel(int32_t v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Each channel is clamped first, so a shade above 255 or below 0 from Shade is drawn as 255 or 0.
uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
    return static_cast<uint32_t>(Channel(a)) << 24 | static_cast<uint32_t>(Channel(r)) << 16 |
           static_cast<uint32_t>(Channel(g)) << 8 | static_cast<uint32_t>(Channel(b));
}

// Colour steps per shield point, by the SHIELD_UP level (a bigger shield, finer steps).
float ColourFactor(int32_t shieldUpWord) {
    switch (shieldUpWord) {
    case 1:
        return 4.0f;
    case 2:
        return 2.66f;
    case 3:
    case -1:
        return 2.0f;
    // Any other level, 0 included, takes 8 colour steps per shield point.
    default:
        return 8.0f;
    }
}

} // namespace

Shield::Shield(int32_t kind_, int32_t variant) {
    kind = kind_;
    groupId = TaskGroup::Shield;
    state = 1;
    fill = 1.0f;
    barRed = 255;
    barGreen = 0;
    barBlue = 0;
    alpha = 255;
    frameAlpha = 255;
    counter = 0;
    appearTimer = 0;
    appearMode = variant;
    overMaxReported = 0;
    frame = 2;
    // The side-panel gauge is centred in the strip right of the playfield and is visible from the
    // start; board gauges start hidden, with both alphas at 0, until UpdateAppearance shows them.
    if (kind == kSidePanel) {
        screenX = fieldRight + (1024.0f - fieldRight) / 2.0f;
        screenY = 550.0f;
        return;
    }
    screenX = variant == 1 || variant == 2 ? 576.0f : 512.0f;
    screenY = 412.0f;
    if (variant == 2) {
        appearTimer = 128; // a respawn's board shows its gauge at once
        appearMode = 1;
    }
    alpha = 0;
    frameAlpha = 0;
}

void Shield::Update() {
    // Kinds other than the two gauges only pulse and never read the ship.
    if (kind != kSidePanel && kind != kBoardPreview) {
        Pulse();
        return;
    }
    // A board gauge that deleted itself at the launch must not touch the ship or its own fields
    // again.
    if (kind == kBoardPreview && !UpdateAppearance()) {
        return;
    }
    if (!ReadShip()) {
        return;
    }
    Pulse();
}

bool Shield::UpdateAppearance() {
    // A hangar board gauge goes away as soon as the launch run begins.
    if (appearMode == 1 && playerDockState == kLaunchRun) {
        DeleteTask(this);
        return false;
    }
    const int32_t limit = appearMode == 1 ? 128 : 65;
    // Variant 2 starts at 128 with mode 1, so its first Update already shows it; otherwise a mode
    // 1 gauge shows after 128 frames and a mode 0 gauge after 65.
    if (appearTimer < limit) {
        ++appearTimer;
    } else if (frameAlpha == 0) {
        alpha = 255;
        frameAlpha = 255;
    }
    return true;
}

bool Shield::ReadShip() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    // Without a ship the bar empties, but its colours stay as they were on the last frame.
    if (ship == nullptr) {
        fill = 0.0f;
        return true;
    }
    // A zero maximum gives an empty bar rather than a division by zero, and the !(fill > 0) test
    // also turns a negative or NaN ratio into 0.
    fill = ship->shieldMax != 0.0f ? ship->shield / ship->shieldMax : 0.0f;
    if (!(fill > 0.0f)) {
        fill = 0.0f;
    }
    maxHp = ship->shieldMax;
    Shade(ship->shield, ship->shieldMax, ship->loadout[kShieldUpCode]);
    // Only board gauges vanish with the destroyed ship; the side panel stays and keeps showing the
    // last values it read.
    if (ship->state == PlayerState::Destroyed && kind != kSidePanel) {
        DeleteTask(this);
        return false;
    }
    return true;
}

void Shield::Shade(float shield, float shieldMax, int32_t shieldUpWord) {
    const float m = ColourFactor(shieldUpWord);
    // Below half, red stays full and green rises with the shield: with SHIELD_UP 1 (4 steps per
    // point), a shield of 40 out of 96 gives green 160.
    if (shield < shieldMax / 2.0f) {
        barRed = 255;
        barGreen = Trunc(shield * m);
        return;
    }
    if (shield < shieldMax) {
        // This halves the truncated maximum as an integer, so 97 gives 48, not 48.5; continuing
        // the example, a shield of 72 out of 96 gives red 255 - 24*4 = 159 with green 255.
        const float half = static_cast<float>(Trunc(shieldMax) / 2);
        barGreen = 255;
        barRed = 255 - Trunc((shield - half) * m);
        return;
    }
    if (shield > shieldMax && overMaxReported == 0) {
        // Whoever wrote the ship's shield let it pass its maximum; the ship's own regeneration
        // clamps it again. Say so once, not every frame, and show the bar full meanwhile.
        overMaxReported = 1;
        std::fprintf(stderr, "確認: シールドバー例外発生 (shield %g over its maximum %g)\n",
                     static_cast<double>(shield), static_cast<double>(shieldMax));
    }
    // fill passes 1 only when the shield exceeds its maximum, and the bar is capped at full
    // length.
    if (fill > 1.0f) {
        fill = 1.0f;
    }
    barRed = 0;
    barGreen = 255;
    barBlue = 0;
}

void Shield::Pulse() {
    // The pulse runs only while the frame is fully visible, so a hidden board gauge keeps alpha at
    // 0.
    if (frameAlpha != 255) {
        return;
    }
    // One cycle is 50 frames losing 2 each (255 down to 155), then 50 frames gaining 2 (back to
    // 255); on frame 101 the counter restarts.
    ++counter;
    if (counter <= 50) {
        alpha -= 2;
    } else if (counter <= 100) {
        alpha += 2;
    } else {
        counter = 0;
        alpha = 255;
    }
}

void Shield::Draw(platform::Sprite* sprite) {
    const float s = kind == kSidePanel ? 0.75f : 0.6f;
    const platform::Vec2 scaling{s, s};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    const platform::Vec3 centre{128.0f, 12.0f, 0.0f};
    // The transform scales positions as well, so dividing by s keeps the gauge at screenX, screenY
    // on screen.
    const platform::Vec3 position{screenX / s, screenY / s, 0.0f};
    // The two gauges take one source pixel per shield point: a maximum of 128 at half fill takes
    // 64 pixels from the sheet's top row, before scaling.
    const float length = kind == kSidePanel || kind == kBoardPreview ? maxHp : 256.0f;
    const platform::RectI bar{0, 0, Trunc(fill * length), 24};
    // Any state other than 1 draws the bar opaque dark red, ignoring the shade and the pulse.
    const uint32_t colour = state == 1 ? Argb(alpha, barRed, barGreen, barBlue) : Argb(255, 128, 0, 0);
    sprite->Draw(textureSlots[kSheetSlot], &bar, &centre, &position, colour);
    drawCount += 1;
    // The frame comes from the sheet row after `frame`; frame 2 takes rows 72 to 96.
    const platform::RectI box{0, 24 * (frame + 1), 256, 24 * (frame + 2)};
    sprite->Draw(textureSlots[kSheetSlot], &box, &centre, &position, Argb(frameAlpha, 255, 255, 255));
    drawCount += 1;
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Shield::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("fill", fill);
    s.Add("barRed", barRed);
    s.Add("barGreen", barGreen);
    s.Add("barBlue", barBlue);
    s.Add("frameAlpha", frameAlpha);
    s.Add("appearTimer", appearTimer);
    s.Add("appearMode", appearMode);
    s.Add("overMaxReported", overMaxReported);
}
