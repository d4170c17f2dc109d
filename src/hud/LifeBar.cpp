/*
 * A gauge bar task of one of nine kinds. The constructor takes position, label row, colour and
 * scale from a layout table, and Update refreshes fillRatio and the fill colour from the player,
 * the boss, the mother ship or the player's loadout, then pulses the alpha. Board kinds first wait
 * out a show delay; the boss and board gauges delete themselves when their source leaves, launches
 * or is destroyed. Draw paints the fill strip under the label from one sheet, plus a NO LIMIT
 * caption for an unlimited energy gauge.
 */
#include "LifeBar.h"

#include "core/StateSink.h"

#include <cstdio>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"
#include "player/Player.h"
#include "player/mother.h"
#include "text/GlyphSheet.h"

namespace {

constexpr int32_t kDestroyed = 45;
constexpr int32_t kLaunchRun = 64;
constexpr int32_t kBombUpCode = 16, kEternalCode = 9;
constexpr int32_t kSmartGun = 5;
constexpr float kBossTop = 32.0f, kBossGone = -24.0f, kSlideStep = 0.5f;
constexpr float kFrameWidth = 256.0f;

// Truncation toward zero that cannot overflow.
int32_t Trunc(float v) {
    // NaN gives 0, and anything past ±2e9 is pinned there before the cast, so 3e9 gives
    // 2000000000.
    if (!(v > -2.0e9f)) {
        return v != v ? 0 : -2000000000;
    }
    if (v > 2.0e9f) {
        return 2000000000;
    }
    return static_cast<int32_t>(v);
}

// value / maximum, never below 0 (and 0 for a maximum that is not positive).
float Ratio(float value, float maximum) {
    // For example, 30 of 120 gives 0.25, -5 of 120 gives 0, and 30 of 0 gives 0.
    if (!(maximum > 0.0f)) {
        return 0.0f;
    }
    const float r = value / maximum;
    return r > 0.0f ? r : 0.0f;
}

// Packs alpha, red, green and blue from high byte to low, keeping the low 8 bits of each.
uint32_t Argb(int32_t a, int32_t r, int32_t g, int32_t b) {
    return static_cast<uint32_t>(a & 0xFF) << 24 | static_cast<uint32_t>(r & 0xFF) << 16 |
           static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF);
}

bool IsBossCoreKind(int32_t kind) {
    // The boss gauge follows kinds 10001..10020 except 10005, which the radar shows as an icon,
    // and 10007.
    return kind >= 10001 && kind <= 10020 && kind != 10005 && kind != 10007;
}

Player* FirstPlayer() {
    return static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
}

// Colour steps per hit point of the ship gauge, by the BOMB_UP level.
float ShipColourFactor(int32_t bombLevel) {
    // Lower BOMB_UP levels give steeper colour steps; -1 is treated like level 3.
    switch (bombLevel) {
    case 0:
        return 8.0f;
    case 1:
        return 4.0f;
    case 2:
        return 2.66f;
    case 3:
    case -1:
        return 2.0f;
    default:
        return 0.0f;
    }
}

struct LevelGauge {
    int32_t top;  // the level that -1 stands for
    float factor; // fill per level
};

// top is the level a full gauge shows: Mobility at level 3 fills 0.75, and at -1 fills 4 × 0.25 =
// 1.
LevelGauge LevelGaugeOf(int32_t kind) {
    switch (kind) {
    case LifeBar::kWideRange:
        return {3, 0.3333f};
    case LifeBar::kItemAutoGet:
        return {7, 0.1428571f};
    case LifeBar::kMobility:
        return {4, 0.25f};
    default:
        return {5, 0.2f};
    }
}

struct Layout {
    int32_t kind;
    float x, y;    // centre; board gauges of variants 1 and 2 sit 64 px further right
    int32_t row;   // label row
    float srcLeft; // label columns srcLeft..srcLeft + 256
    bool green;    // fill colour (red otherwise)
    bool board;    // hidden at first, shown after the board's delay
};

constexpr Layout kLayouts[] = {
    {LifeBar::kShip, 912.0f, 490.0f, 0, 0.0f, false, false},
    {LifeBar::kBoss, 140.0f, -16.0f, 0, 256.0f, false, false},
    {LifeBar::kMother, 912.0f, 610.0f, 3, 0.0f, false, false},
    {LifeBar::kEnergy, 934.0f, 300.0f, 3, 256.0f, false, false},
    {LifeBar::kBoardShip, 512.0f, 476.0f, 0, 0.0f, false, true},
    {LifeBar::kWideRange, 340.0f, 540.0f, 1, 0.0f, true, true},
    {LifeBar::kItemAutoGet, 512.0f, 220.0f, 2, 256.0f, true, true},
    {LifeBar::kMobility, 512.0f, 284.0f, 2, 0.0f, true, true},
    {LifeBar::kTechnical, 512.0f, 348.0f, 1, 256.0f, true, true},
};

} // namespace

LifeBar::LifeBar(int32_t kind_, int32_t variant_) {
    kind = kind_;
    groupId = TaskGroup::LifeBar;
    barScale = 0.725f;
    frameAlpha = 255;
    variant = variant_;
    showDelay = 0;
    overMaxReported = 0;
    // Only the row whose kind matches sets the fill, colour, position, label and alphas.
    for (const Layout& l : kLayouts) {
        if (l.kind != kind) {
            continue;
        }
        fillRatio = 1.0f;
        counter = 0;
        fillBlue = 0;
        fillRed = l.green ? 0 : 255;
        fillGreen = l.green ? 255 : 0;
        // Board gauges of variant 1 or 2 shift right 64 px, e.g. Wide Range from x 340 to 404.
        screenX = l.x + (l.board && variant != 0 ? 64.0f : 0.0f);
        screenY = l.y;
        frame = l.row;
        srcLeft = l.srcLeft;
        srcRight = l.srcLeft + kFrameWidth;
        alpha = 255;
        if (l.board) {
            alpha = 0;
            frameAlpha = 0;
            barScale = 0.6f;
            if (kind != kBoardShip) {
                counter2 = 1;
            }
        }
        if (kind == kEnergy) {
            barScale = 0.5f;
            counter2 = 1;
        }
    }
    // Variant 2 is variant 1 without the wait: its delay starts at 128, variant 1's limit, so the
    // first board update shows it.
    if (variant == 2) {
        showDelay = 128;
        variant = 1;
    }
}

bool LifeBar::IsBoardKind(int32_t k) {
    return k == kBoardShip || (k >= kWideRange && k <= kTechnical);
}

void LifeBar::Update() {
    // A false return means the task deleted itself, so nothing more of it may be touched in this
    // update.
    if (IsBoardKind(kind) && !UpdateBoardDelay()) {
        return;
    }
    switch (kind) {
    case kShip:
    case kBoardShip:
        if (!UpdateShip()) {
            return;
        }
        break;
    case kEnergy:
        UpdateEnergy();
        break;
    case kBoss:
        if (!UpdateBoss()) {
            return;
        }
        break;
    case kMother:
        if (!UpdateMother()) {
            return; // no mother ship: the bar stands still
        }
        break;
    case kWideRange:
    case kItemAutoGet:
    case kMobility:
    case kTechnical:
        if (!UpdateLevel()) {
            return;
        }
        break;
    default:
        break;
    }
    // Pulse runs only after an update that kept the gauge and did not return early.
    Pulse();
}

bool LifeBar::UpdateBoardDelay() {
    // A board gauge of variant 1 removes itself once the dock state reaches kLaunchRun.
    if (variant == 1 && playerDockState == kLaunchRun) {
        DeleteTask(this);
        return false;
    }
    // Variant 0 waits 65 updates and variant 1 waits 128; when the wait ends, both the fill and
    // the frame become opaque at once.
    const int32_t limit = variant == 0 ? 65 : 128;
    if (showDelay < limit) {
        showDelay += 1;
    } else if (frameAlpha == 0) {
        alpha = 255;
        frameAlpha = 255;
    }
    return true;
}

bool LifeBar::UpdateShip() {
    const Player* player = FirstPlayer();
    if (player == nullptr) {
        fillRatio = 0.0f; // nothing to show
        return true;
    }
    TaskInfo info;
    GetTaskInfo(&info, player);
    const float v = info.hp, m = info.maxHp;
    fillRatio = Ratio(v, m);
    // maxHp also sets the ship bar's length in texels; see FillWidth.
    maxHp = m;
    ShadeFill(v, m, ShipColourFactor(player->loadout[kBombUpCode]), false);
    // Only the board copy deletes itself when the ship is destroyed; the field gauge stays.
    if (kind == kBoardShip && info.state == kDestroyed) {
        DeleteTask(this);
        return false;
    }
    return true;
}

void LifeBar::UpdateEnergy() {
    const Player* player = FirstPlayer();
    if (player == nullptr) {
        fillRatio = 0.0f;
        return;
    }
    const float e = player->energy, m = player->energyMax;
    const bool unlimited = player->mainWeapon == Player::kDefaultGun || player->mainWeapon == kSmartGun ||
                           player->loadout[kEternalCode] == -1;
    // counter2 -1 makes Draw add the NO LIMIT caption, for the default gun, kSmartGun, or an
    // Eternal loadout of -1.
    counter2 = unlimited ? -1 : 1;
    fillRatio = Ratio(e, m);
    ShadeFill(e, m, 2.0f, true);
}

bool LifeBar::ShadeFill(float v, float m, float factor, bool energyRule) {
    // An over-max value turns the bar blue and empty, and red keeps whatever it was.
    if (v > m) {
        fillRatio = 0.0f;
        fillGreen = 0;
        fillBlue = 255;
        ReportOverMax(v, m);
        return false;
    }
    fillBlue = 0; // a blue left by an over-max spell must not tint the bar once it is over
    // Below half, green climbs while red stays full; above half, red falls while green stays full.
    // With max 64 and factor 8, hp 16 gives green 127, and hp 48 gives red 255 - 128 = 127. The
    // energy rule ignores factor and uses 2 per point.
    if (v < m / 2.0f) {
        fillRed = 255;
        fillGreen = energyRule ? 2 * Trunc(v) - 1 : Trunc(v * factor) - 1;
    } else if (v < m) {
        fillGreen = 255;
        fillRed = 255 - (energyRule ? 2 * Trunc(v - m / 2.0f) : Trunc((v - m / 2.0f) * factor));
    } else {
        fillRed = 0;
        fillGreen = 255;
    }
    return true;
}

// A value over its maximum is a fault of whoever wrote it, not of the player: say so once on
// stderr and show an empty (blue) bar, without stopping the game.
void LifeBar::ReportOverMax(float v, float m) {
    // overMaxReported limits the stderr line to one per bar for the bar's whole life.
    if (overMaxReported != 0) {
        return;
    }
    overMaxReported = 1;
    std::fprintf(stderr, "確認: ライフバー例外発生 (gauge kind %d: %g over its maximum %g)\n", kind,
                 static_cast<double>(v), static_cast<double>(m));
}

bool LifeBar::UpdateBoss() {
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    // Having no boss task counts as leaving; bosses without a core kind leave the bar in place
    // with its last ratio.
    bool leaving = count == 0;
    for (int32_t n = 0; n < count; ++n) {
        const TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, n);
        if (boss == nullptr) {
            break;
        }
        TaskInfo info;
        GetTaskInfo(&info, boss);
        if (!IsBossCoreKind(info.kind)) {
            continue;
        }
        if (info.state == kDestroyed) {
            fillRatio = 0.0f;
            leaving = true;
        } else {
            fillRatio = Ratio(info.hp, info.maxHp);
        }
        break;
    }
    // Starting at y -16, the bar slides down 0.5 px per update to 32, which takes 96 updates,
    // while a core lives; once it is leaving, it climbs to -24, 112 updates from 32, and then
    // deletes itself.
    if (!leaving) {
        if (screenY < kBossTop) {
            screenY += kSlideStep;
        }
        return true;
    }
    if (screenY <= kBossGone) {
        DeleteTask(this);
        return false;
    }
    screenY -= kSlideStep;
    return true;
}

bool LifeBar::UpdateMother() {
    const int32_t count = CountTasksOfGroup(TaskGroup::Mother);
    // Returning false skips Pulse as well as the fill.
    if (count == 0) {
        return false;
    }
    for (int32_t n = 0; n < count; ++n) {
        const TaskEx* ship = FindTaskByGroup(TaskGroup::Mother, n);
        if (ship == nullptr) {
            return false;
        }
        TaskInfo info;
        GetTaskInfo(&info, ship);
        if (info.kind == mother::kHull) {
            fillRatio = Ratio(info.hp, info.maxHp); // the last hull in the list wins
        }
    }
    return true;
}

bool LifeBar::UpdateLevel() {
    const Player* player = FirstPlayer();
    const LevelGauge gauge = LevelGaugeOf(kind);
    int32_t level = 0; // no ship: nothing owned
    if (player != nullptr) {
        // The gauge's kind doubles as the loadout index of its level.
        level = player->loadout[kind];
        if (level == -1) {
            level = gauge.top;
        } else if (level < 0 || level == 99) {
            level = 0; // locked, or a word no level item holds
        } else if (level > gauge.top) {
            level = gauge.top;
        }
    }
    // For example, Wide Range at -1 fills 3 × 0.3333 = 0.9999.
    fillRatio = static_cast<float>(level) * gauge.factor;
    if (player != nullptr && player->state == kDestroyed) {
        DeleteTask(this);
        return false;
    }
    return true;
}

void LifeBar::Pulse() {
    // A cycle is 100 updates: alpha drops 2 per update to 155 at step 50, rises to 253 by step 99,
    // and resets to 255 at step 100. Empty gauges and gauges not yet shown do not pulse.
    if (!(fillRatio > 0.0f) || frameAlpha == 0) {
        return;
    }
    counter += 1;
    if (counter <= 50) {
        alpha -= 2;
    } else if (counter < 100) {
        alpha += 2;
    } else {
        counter = 0;
        alpha = 255;
    }
}

int32_t LifeBar::FillWidth() const {
    // Ship bars use maxHp as their texel length, so 50 of 200 hp draws 50 texels; the other gauges
    // scale the 256-texel frame width.
    const float length = kind == kShip || kind == kBoardShip ? maxHp : kFrameWidth;
    const int32_t w = Trunc(fillRatio * length);
    return w > 0 ? w : 0;
}

void LifeBar::Draw(platform::Sprite* sprite) {
    // Energy is drawn 1.2 tall whatever barScale is; the position is divided by the scale so the
    // scaled draw lands at (screenX, screenY).
    const float sx = barScale, sy = kind == kEnergy ? 1.2f : barScale;
    const platform::Vec2 scaling{sx, sy};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    const platform::Vec3 centre{128.0f, 12.0f, 0.0f};
    const platform::Vec3 position{screenX / sx, screenY / sy, 0.0f};
    // The fill strip starts at texel 0 and shares the label's centre, so it grows rightward from
    // the frame's left edge.
    const platform::RectI fill{0, 0, FillWidth(), 24};
    sprite->Draw(textureSlots[kSheetSlot], &fill, &centre, &position,
                 Argb(alpha, fillRed, fillGreen, fillBlue));
    drawCount += 1;
    // Label row frame reads texel rows 24(frame+1)..24(frame+2), so row 3 is 96..120 and rows
    // 0..24 stay for the fill.
    const platform::RectI label{Trunc(srcLeft), 24 * frame + 24, Trunc(srcRight), 24 * frame + 48};
    sprite->Draw(textureSlots[kSheetSlot], &label, &centre, &position, Argb(frameAlpha, 255, 255, 255));
    drawCount += 1;
    sprite->SetTransform(platform::Matrix2D::Identity());

    if (kind == kEnergy && counter2 == -1) {
        static const char kText[] = "NO LIMIT";
        const platform::Vec2 glyphScale{0.75f, 0.75f};
        sprite->SetTransform(
            platform::MatrixTransformation2D(nullptr, 0.0f, &glyphScale, nullptr, 0.0f, nullptr));
        const platform::Vec3 glyphCentre = GlyphSheet::Centre();
        for (int i = 0; kText[i] != '\0'; ++i) {
            const platform::RectI cell = GlyphSheet::Cell(static_cast<uint8_t>(kText[i]));
            // Each glyph steps 10.5 px from x 900 at y 300, and dividing by 0.75 undoes the glyph
            // scaling.
            const platform::Vec3 at{(900.0f + 10.5f * static_cast<float>(i)) / 0.75f, 300.0f / 0.75f, 0.0f};
            sprite->Draw(textureSlots[GlyphSheet::kSlot], &cell, &glyphCentre, &at, 0xFFFFFFFFu);
            drawCount += 1;
        }
        sprite->SetTransform(platform::Matrix2D::Identity());
    }
}

void LifeBar::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("fillRatio", fillRatio), s.Add("fillRed", fillRed), s.Add("fillGreen", fillGreen);
    s.Add("fillBlue", fillBlue), s.Add("barScale", barScale), s.Add("frameAlpha", frameAlpha);
    s.Add("showDelay", showDelay), s.Add("variant", variant), s.Add("overMaxReported", overMaxReported);
}
