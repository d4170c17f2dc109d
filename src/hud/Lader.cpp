/*
 * Builds the radar's blip list and draws it. Each Update empties the list and refills it in a
 * fixed order: pool L, pool H, pool X, the first mother-ship hull, the bosses, then the M objects.
 * Each source's kinds are mapped to a blip type, and once kMaxBlips entries are in, the remaining
 * candidates of that frame are dropped, so the later sources lose out first. Draw reads the same
 * list twice: DrawArrows pins an arrow at the play field's edge for blips just outside the view,
 * and DrawDots places a square or icon on the panel DrawPanel painted, at the offset from the view
 * anchor divided by hp.
 */
#include "Lader.h"

#include "core/StateSink.h"

#include <cmath>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "enemies/pool/EntryInfo.h"
#include "platform/Graphics.h"
#include "player/mother.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00u, kYellow = 0xFFFF00u, kRed = 0xFF0000u, kMagenta = 0xFF00FFu;
constexpr int32_t kDestroyed = 45, kOffRadar = 63;
constexpr float kArrowReach = 500.0f;

// Puts the low byte of alpha above a 24-bit colour, e.g. kRed with alpha 128 gives 0x80FF0000.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) {
    return static_cast<uint32_t>(alpha & 0xFF) << 24 | rgb;
}

// Entries to scan in a pool: its usedCount, kept inside the pool's arrays.
int32_t ScanCount(const TaskEx* pool, int32_t entries) {
    TaskInfo info;
    GetTaskInfo(&info, pool);
    // A negative counter scans nothing, and one past the arrays scans exactly entries slots.
    return info.counter < 0 ? 0 : info.counter > entries ? entries : info.counter;
}

// side is both the dot's size in pixels and the width of the texel strip DrawDots reads for it.
struct DotStyle {
    int32_t side; // 0: no square dot
    uint32_t rgb;
};

// Types falling to the default get no square; DrawDots handles kBossIcon and skips kArrowOnly
// before asking.
DotStyle DotOf(int32_t type) {
    switch (type) {
    case Lader::kFighter:
        return {2, kGreen};
    case Lader::kMotherShip:
        return {6, kYellow};
    case Lader::kEnemy:
        return {2, kRed};
    case Lader::kBoss:
    case Lader::kHeavy:
        return {8, kRed};
    case Lader::kLarge:
        return {4, kGreen};
    case Lader::kNamed:
        return {2, kYellow};
    case Lader::kTargetB:
        return {3, kYellow};
    case Lader::kTargetA:
        return {4, kRed};
    default:
        return {0, 0};
    }
}

// The arrow colour of a type; false for the types that get no arrow.
bool ArrowColour(int32_t type, uint32_t& rgb) {
    // kNamed and kTargetB blips get a dot but no arrow, while kArrowOnly gets an arrow but no dot.
    switch (type) {
    case Lader::kFighter:
    case Lader::kLarge:
        rgb = kGreen;
        return true;
    case Lader::kMotherShip:
        rgb = kMagenta;
        return true;
    case Lader::kEnemy:
    case Lader::kBoss:
    case Lader::kHeavy:
    case Lader::kTargetA:
    case Lader::kBossIcon:
        rgb = kRed;
        return true;
    case Lader::kArrowOnly:
        rgb = kYellow;
        return true;
    default:
        return false;
    }
}

// The tests run in order, so the 300..499 band wins over the rest: 310 is heavy, 10 or any
// negative kind is named, 30 is a fighter, and 107 turns arrow-only once sceneFrame reaches 100;
// everything else is a plain enemy.
int32_t EnemyLType(int32_t kind) {
    if (kind >= 300 && kind <= 499) {
        return Lader::kHeavy;
    }
    if (kind < 25) {
        return Lader::kNamed;
    }
    if (kind <= 49) {
        return Lader::kFighter;
    }
    if (kind == 107 && sceneFrame >= 100) {
        return Lader::kArrowOnly;
    }
    return Lader::kEnemy;
}

// Kinds kept off the radar entirely, including free entries and the band 600..900.
bool HiddenEnemyMKind(int32_t kind) {
    switch (kind) {
    case 2:
    case 3:
    case 100:
    case 101:
    case 102:
    case 205:
    case 206:
    case kFreeEntryKind:
        return true;
    default:
        return kind >= 600 && kind <= 900;
    }
}

} // namespace

Lader::Lader(int32_t mode) {
    kind = mode;
    groupId = TaskGroup::Lader;
    counter = 0;
    counter2 = 0;
    frame = 0;
    state = 2;
    // hp doubles as the radar's R, the world pixels per panel pixel, which PanelX and PanelY
    // divide by.
    hp = 25.0f;
    for (int i = 0; i < kMaxBlips; ++i) {
        blipType[i] = kNoBlip;
        blipX[i] = blipY[i] = markerX[i] = markerY[i] = 0.0f;
        blipAlpha[i] = 255;
        blipAngle[i] = 0.0f;
    }
    // Half the world's width over R is the panel's half width (96 texels times the scale).
    float divisor = 4800.0f;
    if (stageId == 8) {
        divisor = 24000.0f;
        hp = 125.0f;
    }
    // With R 25 the divisor is 192 × 25 = 4800, and with R 125 on stage 8 it is 24000, so the
    // world spans the 192-texel panel; a world 9600 wide gives panelScaleX 2.
    panelScaleX = worldWidth / divisor;
    panelScaleY = worldHeight / divisor;
}

// counter is the list length; blipAlpha is not written here, so a slot keeps the alpha it already
// had.
bool Lader::AddBlip(int32_t type, float x, float y, float mx, float my, float angle_) {
    if (counter >= kMaxBlips) {
        return false;
    }
    blipType[counter] = type;
    blipX[counter] = x;
    blipY[counter] = y;
    markerX[counter] = mx;
    markerY[counter] = my;
    blipAngle[counter] = angle_;
    counter += 1;
    return true;
}

void Lader::Update() {
    // Emptying the list first means a blip lasts one update; the order of the calls below decides
    // which sources survive when the list fills.
    counter = 0;
    CollectEnemyL();
    CollectEnemyH();
    CollectEnemyX();
    CollectMother();
    CollectBosses();
    CollectEnemyM();
    // frame steps 0, 1, 2, 0 once every 7 updates, animating the arrow cell DrawArrows reads at 32
    // × frame.
    counter2 += 1;
    if (counter2 > 6) {
        counter2 = 0;
        frame = frame >= 2 ? 0 : frame + 1;
    }
}

void Lader::CollectEnemyL() {
    const EnemyL* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    if (pool == nullptr) {
        return;
    }
    const int32_t n = ScanCount(pool, EnemyL::kEntries);
    for (int32_t i = 0; i < n; ++i) {
        EntryInfo e;
        pool->GetEntryInfo(&e, EntryIndex(i));
        // Free, destroyed and off-radar entries are skipped; the rest use the same point for dot
        // and arrow.
        if (e.kind == kFreeEntryKind || e.state == kDestroyed || e.state == kOffRadar) {
            continue;
        }
        // Stopping on a full list also skips the later entries of this pool.
        if (!AddBlip(EnemyLType(e.kind), e.screenX, e.screenY, e.screenX, e.screenY, e.angle)) {
            return;
        }
    }
}

void Lader::CollectEnemyH() {
    const EnemyH* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (pool == nullptr) {
        return;
    }
    const int32_t n = ScanCount(pool, EnemyH::kEntries);
    for (int32_t i = 0; i < n; ++i) {
        EntryInfo e;
        pool->GetEntryInfo(&e, EntryIndex(i));
        int32_t type;
        // Kind 100 is tested before the band below 1500, so it shows as an enemy, not a fighter;
        // kinds from 1500 up other than 5000 and 9990 are not shown.
        if (e.kind == 100) {
            type = kEnemy;
        } else if (e.kind == kFreeEntryKind) {
            continue;
        } else if (e.kind < 1500 || e.kind == 5000 || e.kind == 9990) {
            type = kFighter;
        } else {
            continue;
        }
        if (!AddBlip(type, e.screenX, e.screenY, e.screenX, e.screenY, e.angle)) {
            return;
        }
    }
}

void Lader::CollectEnemyX() {
    const EnemyX* pool = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    if (pool == nullptr) {
        return;
    }
    const int32_t n = ScanCount(pool, EnemyX::kEntries);
    for (int32_t i = 0; i < n; ++i) {
        EntryInfo e;
        pool->GetEntryInfo(&e, EntryIndex(i));
        // Only kinds 2001..2999 reach the radar, all as fighters.
        if (e.kind < 2001 || e.kind > 2999) {
            continue;
        }
        if (!AddBlip(kFighter, e.screenX, e.screenY, e.screenX, e.screenY, e.angle)) {
            return;
        }
    }
}

void Lader::CollectMother() {
    // CountTasksOfGroup bounds the walk, and a null lookup ends it early.
    const int32_t count = CountTasksOfGroup(TaskGroup::Mother);
    for (int32_t n = 0; n < count; ++n) {
        const mother* ship = static_cast<const mother*>(FindTaskByGroup(TaskGroup::Mother, n));
        if (ship == nullptr) {
            return;
        }
        TaskInfo info;
        GetTaskInfo(&info, ship);
        if (info.kind == mother::kHull) {
            // The mother ship's blip uses its own radarX and radarY rather than the task's screen
            // point, with the task's angle.
            AddBlip(kMotherShip, ship->radarX, ship->radarY, ship->radarX, ship->radarY, info.angle);
            return; // only the first hull is shown
        }
    }
}

void Lader::CollectBosses() {
    const int32_t count = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < count; ++n) {
        const TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, n);
        if (boss == nullptr) {
            return;
        }
        TaskInfo info;
        GetTaskInfo(&info, boss);
        // Boss kind 10005 shows as an icon on the panel instead of a square; both kinds get red
        // arrows.
        const int32_t type = info.kind == 10005 ? kBossIcon : kBoss;
        if (!AddBlip(type, info.screenX, info.screenY, info.screenX, info.screenY, info.angle)) {
            return;
        }
    }
}

void Lader::CollectEnemyM() {
    const int32_t count = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t n = 0; n < count; ++n) {
        const EnemyM* object = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, n));
        if (object == nullptr) {
            return;
        }
        TaskInfo info;
        GetTaskInfo(&info, object);
        if (HiddenEnemyMKind(info.kind) || info.state == kOffRadar) {
            continue;
        }
        float x = info.screenX, y = info.screenY;
        int32_t type;
        // Kinds below 50, including 0 and 1 for the two targets, are the objects drawn scaled.
        if (info.kind < 50) {
            // A large object is drawn scaled about the view; its dot goes where its world position
            // would be at scale 1.
            const float dx = info.worldX - cameraX, dy = info.worldY - cameraY;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            // shift is how far the scaling pulled the object toward the camera: at distance 1000
            // with scaleX 0.5 the dot moves 500 px away from the camera, along the bearing turned
            // by viewAngle.
            const float shift = (1.0f - object->scaleX) * d;
            x += shift * std::cos(a + viewAngle);
            y += shift * std::sin(a + viewAngle);
            type = info.kind == 1 ? kTargetB : info.kind == 0 ? kTargetA : kLarge;
        } else {
            type = info.kind == 200 || info.kind == 207 || info.kind == 208 ? kHeavy : kLarge;
        }
        // Only the dot gets the shifted point; the arrow marker keeps the drawn screen position.
        if (!AddBlip(type, x, y, info.screenX, info.screenY, info.angle)) {
            return;
        }
    }
}

float Lader::PanelX(int i) const {
    // For example, with hp 25 a blip 500 px right of viewAnchorX sits 20 px right of the panel
    // centre, at x 148.
    return kPanelX + (blipX[i] - viewAnchorX) / hp;
}

float Lader::PanelY(int i) const {
    return kPanelY + (blipY[i] - viewAnchorY) / hp;
}

void Lader::Draw(platform::Sprite* sprite) {
    // The dots are drawn last, so they sit over the panel.
    if (kind != kAttractMode) {
        DrawArrows(sprite);
    }
    DrawPanel(sprite);
    DrawDots(sprite);
}

// An arrow for each blip just outside the visible zone (up to 500 px beyond its side edges),
// pinned to the zone's edge and pointing out toward the blip.
void Lader::DrawArrows(platform::Sprite* sprite) {
    // h is the half width of the view, and w reaches kArrowReach beyond it.
    const float ax = viewAnchorX, ay = viewAnchorY, h = radarHalfWidth, w = radarHalfWidth + kArrowReach;
    const float top = fieldTop + 32.0f, bottom = fieldBottom - 32.0f;
    const platform::RectI cell{32 * frame, 352, 32 * frame + 32, 384};
    const platform::Vec3 centre{16.0f, 16.0f, 0.0f};
    for (int32_t i = 0; i < counter; ++i) {
        uint32_t rgb;
        if (!ArrowColour(blipType[i], rgb)) {
            continue;
        }
        float mx = markerX[i], my = markerY[i];
        // A blip qualifies when it lies between h and w from the anchor on either side within the
        // vertical band, or above top or below bottom by less than 768 px while inside ±w across;
        // with ax 512 and h 400, a blip at x 1200 lies between 912 and 1412 and gets an arrow, and
        // one at 1500 gets none.
        const bool beside =
            ((ax - w < mx && mx < ax - h) || (ax + h < mx && mx < ax + w)) && -340.0f < my && my < 1196.0f;
        const bool aboveOrBelow = ((ay - 768.0f < my && my < top) || (bottom < my && my < ay + 768.0f)) &&
                                  ax - w < mx && mx < ax + w;
        if (!beside && !aboveOrBelow) {
            continue;
        }
        // Clamping onto the edge picks the rotation, left 1.57 and right 4.72, then top 3.14 or
        // bottom 0, so the vertical clamp wins at a corner; fighters instead point along their own
        // angle turned by the view.
        float rotation = 0.0f;
        if (mx < ax - h) {
            mx = ax - h;
            rotation = 1.57f;
        } else if (mx > ax + h) {
            mx = ax + h;
            rotation = 4.72f;
        }
        if (my < top) {
            my = top;
            rotation = 3.14f;
        } else if (my > bottom) {
            my = bottom;
            rotation = 0.0f;
        }
        if (blipType[i] == kFighter) {
            rotation = blipAngle[i] + viewAngle;
        }
        const platform::Vec2 pivot{mx, my};
        sprite->SetTransform(
            platform::MatrixTransformation2D(nullptr, 0.0f, nullptr, &pivot, rotation, nullptr));
        const platform::Vec3 at{mx, my, 0.0f};
        sprite->Draw(textureSlots[kIconSlot], &cell, &centre, &at, WithAlpha(rgb, blipAlpha[i]));
        drawCount += 1;
    }
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Lader::DrawPanel(platform::Sprite* sprite) {
    // The panel is scaled about the origin and turned by viewAngle about the panel centre;
    // dividing the position by the scale makes the scaled draw land at (kPanelX, kPanelY).
    const platform::Vec2 scaling{panelScaleX, panelScaleY};
    const platform::Vec2 pivot{kPanelX, kPanelY};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, viewAngle, nullptr));
    const platform::Vec3 centre{96.0f, 96.0f, 0.0f};
    // A panel scaled to nothing (no world yet) has no place to be drawn at.
    const platform::Vec3 at{panelScaleX != 0.0f ? kPanelX / panelScaleX : 0.0f,
                            panelScaleY != 0.0f ? kPanelY / panelScaleY : 0.0f, 0.0f};
    const platform::RectI rim{192, 320, 384, 512}, screen{0, 320, 192, 512};
    // The rim is drawn with alpha 0x60 so the play field shows through it, then the opaque screen
    // goes over it.
    sprite->Draw(textureSlots[kPanelSlot], &rim, &centre, &at, 0x60FFFFFFu);
    drawCount += 1;
    sprite->Draw(textureSlots[kPanelSlot], &screen, &centre, &at, 0xFFFFFFFFu);
    drawCount += 1;
    sprite->SetTransform(platform::Matrix2D::Identity());

    // The ship and marker icons go at the panel centre after the reset to identity, so they stay
    // upright while the panel turns.
    const platform::Vec3 middle{kPanelX, kPanelY, 0.0f};
    const platform::RectI ship{32, 416, 64, 464}, marker{64, 384, 128, 448};
    const platform::Vec3 shipCentre{16.0f, 24.0f, 0.0f}, markerCentre{32.0f, 32.0f, 0.0f};
    sprite->Draw(textureSlots[kIconSlot], &ship, &shipCentre, &middle, 0xFFFFFFFFu);
    drawCount += 1;
    sprite->Draw(textureSlots[kIconSlot], &marker, &markerCentre, &middle, 0xFFFFFFFFu);
    drawCount += 1;
}

void Lader::DrawDots(platform::Sprite* sprite) {
    // Dots use the identity transform DrawPanel leaves and are placed by PanelX and PanelY alone.
    const platform::Vec3 corner{0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < counter; ++i) {
        const int32_t type = blipType[i];
        if (type == kArrowOnly) {
            continue;
        }
        const float px = PanelX(i), py = PanelY(i);
        if (type == kBossIcon) {
            const platform::RectI icon{128, 448, 148, 468};
            const platform::Vec3 iconCentre{10.0f, 10.0f, 0.0f}, at{px, py, 0.0f};
            sprite->Draw(textureSlots[kIconSlot], &icon, &iconCentre, &at, WithAlpha(kRed, blipAlpha[i]));
            drawCount += 1;
            continue;
        }
        const DotStyle dot = DotOf(type);
        if (dot.side == 0) {
            continue;
        }
        // The 3 px dot of type 7 sits up and left of its point, as it always has.
        const float k = type == kTargetB ? 3.0f : static_cast<float>(dot.side / 2);
        // The dot's texels are read right to left: a reversed rectangle runs leftwards from its
        // position, so the square still starts at P - (k, k).
        const platform::RectI texels{112 + dot.side, 336, 112, 336 + dot.side};
        // A side-4 dot at P (100, 50) has k 2: the draw starts at x 102 and runs left to 98, over
        // rows 48..52.
        const platform::Vec3 at{px - k + static_cast<float>(dot.side), py - k, 0.0f};
        sprite->Draw(textureSlots[kIconSlot], &texels, &corner, &at, WithAlpha(dot.rgb, 255));
        drawCount += 1;
    }
}

void Lader::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("blipType", blipType), s.Add("blipX", blipX), s.Add("blipY", blipY);
    s.Add("markerX", markerX), s.Add("markerY", markerY), s.Add("blipAlpha", blipAlpha);
    s.Add("blipAngle", blipAngle), s.Add("panelScaleX", panelScaleX), s.Add("panelScaleY", panelScaleY);
}
