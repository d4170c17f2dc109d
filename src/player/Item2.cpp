/*
 * Keeps a pool of up to kEntries items in parallel arrays; counter bounds the entries scanned and
 * is managed by EntryPool. AddItem takes a free entry. Valued and toward-ship items get a random
 * drift, a value scaled down by elapsed frames, and a draw scale from that value. Update steps
 * each valued entry through pickup, drift or pull toward the ship, bounces, animation and expiry,
 * then reprojects the survivors. Collecting credits the score task, shows the value as a message,
 * and refills the ship's gauges and energy.
 */
#include "Item2.h"

#include <cmath>
#include <cstdio>

#include "LifePartners.h"
#include "Player.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/EntryPool.h"
#include "hud/Score.h"
#include "text/message.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr int32_t kTallyItemAppeared = 1, kTallyItemCollected = 4;
constexpr int32_t kPausedRunState = 59;

// Truncation toward zero that cannot overflow.
int32_t Trunc(float v) {
    // NaN gives 0, anything at or below -2e9 gives -2e9, and anything above 2e9 gives 2e9.
    if (!(v > -2.0e9f)) {
        return v != v ? 0 : -2000000000;
    }
    return v > 2.0e9f ? 2000000000 : static_cast<int32_t>(v);
}

bool Overlaps(float ax, float ay, float ahw, float ahh, float bx, float by, float bhw, float bhh) {
    // hitTestCount grows with every test made.
    hitTestCount += 1;
    return ax - ahw < bx + bhw && ax + ahw > bx - bhw && ay - ahh < by + bhh && ay + ahh > by - bhh;
}

// Objects of these kinds do not deflect drifting items.
bool PassesThrough(int32_t objectKind) {
    switch (objectKind) {
    case 100:
    case 101:
    case 102:
    case 205:
    case 2:
    case 6222:
        return true;
    default:
        return false;
    }
}

} // namespace

Item2::Item2(int32_t kind_) {
    kind = kind_;
    groupId = TaskGroup::Item;
    ResetPool();
}

void Item2::ResetPool() {
    for (int32_t i = 0; i < kEntries; ++i) {
        itemIndex[i] = 0;
        itemType[i] = kFree;
        itemX[i] = itemY[i] = 0.0f;
        itemVelX[i] = itemVelY[i] = 0.0f;
        itemScreenX[i] = itemScreenY[i] = 0.0f;
        itemScale[i] = 0.0f;
        itemRotation[i] = 0.0f;
        itemHeading[i] = 0.0f;
        itemSpeed[i] = 0.0f;
        itemHalfW[i] = itemHalfH[i] = 12.0f;
        itemValue[i] = 0;
        itemAlpha[i] = 0;
        itemAnimTick[i] = 0;
        itemAge[i] = 0;
        for (float& c : itemCell[i]) {
            c = 0.0f;
        }
        itemTexture[i] = 0;
        itemMotion[i] = 2;
        itemDrawLayer[i] = 0;
        itemLifeExtra[i] = 0;
        itemAnimFrame[i] = 0;
    }
    counter = 0;
}

int32_t Item2::ItemValue(int32_t value, uint32_t frames, int32_t stage) {
    int32_t v = value;
    // Stages 8 and 13 keep the raw value, subject only to the floor of 10.
    if (stage != 8 && stage != 13) {
        // The factor and the product are single floats, the factor taken from the single float
        // nearest 1.4: an item that would be a round multiple of ten can lose ten. Each is worked
        // out wider and rounded once, as the stored values are.
        float factor = 1.0f;
        // Example: 5000 frames give a factor near 0.9, so 300 becomes 270. Below 4000 frames the
        // factor is 1. From 14000 frames on the product is at most 0, and the floor of 10 applies.
        if (frames >= 4000u) {
            factor = static_cast<float>(static_cast<double>(1.4f) - static_cast<double>(frames) / 10000.0);
        }
        const float product = static_cast<float>(static_cast<double>(value) * static_cast<double>(factor));
        // Truncated, then cut down to a multiple of ten; for example, 273.9 becomes 270.
        v = Trunc(product) / 10 * 10;
    }
    return v < 10 ? 10 : v;
}

// Example: 100 gives 0.5, 101 gives 0.75, 5000 gives 1.25, and 10000 gives 1.5.
float Item2::ItemScale(int32_t value) {
    if (value <= 100) {
        return 0.5f;
    }
    if (value <= 999) {
        return 0.75f;
    }
    if (value <= 4999) {
        return 1.0f;
    }
    return value <= 9999 ? 1.25f : 1.5f;
}

void Item2::AddItem(int32_t type, float x, float y, float angle_, int32_t value) {
    const int32_t i = EntryPool::Take(counter, itemType);
    if (i < 0) {
        return; // full: the item is lost
    }
    itemIndex[i] = i;
    itemX[i] = x;
    itemY[i] = y;
    itemType[i] = type;
    itemAlpha[i] = 0;
    itemValue[i] = 0;
    itemAnimTick[i] = 0;
    itemScale[i] = 1.0f;
    itemAge[i] = 0;
    itemHalfW[i] = itemHalfH[i] = 12.0f;
    itemDrawLayer[i] = 0;
    itemLifeExtra[i] = 0;
    itemAnimFrame[i] = 0;
    itemRotation[i] = itemHeading[i] = angle_;
    itemSpeed[i] = 0.0f;
    // Other types are only placed and projected here, with no motion, value or cell set. Update
    // does not step them.
    if (type == kValued || type == kTowardShip) {
        itemMotion[i] = kDrifting;
        if (auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            score->BumpTally(kTallyItemAppeared, 0);
        }
        itemAlpha[i] = 160;
        uint32_t frames = 0;
        if (type == kValued) {
            const int32_t rh = GameRand();
            itemHeading[i] = static_cast<float>(rh % 360) * kDegree;
            const int32_t rs = GameRand();
            // For non-negative draws, a valued item drifts at 0.1..2.0 in a random direction, with
            // its value aged by sceneFrame.
            itemSpeed[i] = static_cast<float>(rs % 20) / 10.0f + 0.1f;
            frames = static_cast<uint32_t>(sceneFrame);
        } else {
            // A toward-ship item heads for the camera, which is where the ship is, and is then
            // stored as valued. It moves at 1.0..2.9, and its value is aged by bossFrame.
            itemHeading[i] = std::atan2(cameraY - y, cameraX - x);
            itemType[i] = kValued;
            const int32_t rs = GameRand();
            itemSpeed[i] = static_cast<float>(rs % 20) / 10.0f + 1.0f;
            frames = static_cast<uint32_t>(bossFrame);
        }
        itemVelX[i] = std::cos(itemHeading[i]) * itemSpeed[i];
        itemVelY[i] = std::sin(itemHeading[i]) * itemSpeed[i];
        // The first of four 32-wide animation cells.
        itemCell[i][0] = 128.0f;
        itemCell[i][1] = 320.0f;
        itemCell[i][2] = 160.0f;
        itemCell[i][3] = 352.0f;
        itemValue[i] = ItemValue(value, frames, stageId);
        itemScale[i] = ItemScale(itemValue[i]);
    }
    WrapAndProject(i);
}

void Item2::FreeEntry(int32_t i) {
    EntryPool::Free(counter, itemType, i);
}

void Item2::WrapAndProject(int32_t i) {
    EntryPool::WrapAndProject(itemX[i], itemY[i], 1.0f, itemScreenX[i], itemScreenY[i]);
}

void Item2::Update() {
    if (runState == kPausedRunState) {
        return;
    }
    // Both counter and kEntries bound the scan.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (itemType[i] == kFree) {
            continue;
        }
        // False means the entry was freed this frame, so it must not be reprojected.
        if (itemType[i] == kValued && !StepValued(i)) {
            continue;
        }
        WrapAndProject(i);
    }
}

bool Item2::StepValued(int32_t i) {
    if (TestPickup(i)) {
        return false;
    }
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    // The switch to kDrawnIn happens before moving. The block below then also runs in the same
    // frame, so the item moves twice that frame.
    if (itemMotion[i] == kDrifting) {
        if (ship != nullptr && ship->autoGetActive == 1) {
            const float dx = itemX[i] - cameraX, dy = itemY[i] - cameraY;
            if (std::sqrt(dx * dx + dy * dy) < ship->autoGetRadius) {
                itemMotion[i] = kDrawnIn;
            }
        }
        BounceOffObjects(i);
        itemX[i] += itemVelX[i];
        itemY[i] += itemVelY[i];
    }
    if (itemMotion[i] == kDrawnIn) {
        // With the ship gone, a drawn-in item vanishes without pay.
        if (ship == nullptr || ship->state == PlayerState::Destroyed) {
            FreeEntry(i);
            return false;
        }
        // Each frame adds 0.2 of speed and re-aims at the camera.
        itemSpeed[i] += 0.2f;
        itemHeading[i] = std::atan2(cameraY - itemY[i], cameraX - itemX[i]);
        itemVelX[i] = std::cos(itemHeading[i]) * itemSpeed[i];
        itemVelY[i] = std::sin(itemHeading[i]) * itemSpeed[i];
        itemX[i] += itemVelX[i];
        itemY[i] += itemVelY[i];
    }
    // Every 10 frames the cell moves 32 to the right, cycling through frames 0..3.
    if (++itemAnimTick[i] == 10) {
        itemAnimFrame[i] = itemAnimFrame[i] >= 3 ? 0 : itemAnimFrame[i] + 1;
        itemAnimTick[i] = 0;
        itemCell[i][0] = 128.0f + 32.0f * static_cast<float>(itemAnimFrame[i]);
        itemCell[i][2] = 160.0f + 32.0f * static_cast<float>(itemAnimFrame[i]);
    }
    ++itemAge[i];
    // Items live 350 frames plus itemLifeExtra. After 250 they blink, showing only on every fourth
    // frame.
    if (itemAge[i] > itemLifeExtra[i] + 350) {
        FreeEntry(i);
        return false;
    }
    if (itemAge[i] > itemLifeExtra[i] + 250) {
        itemAlpha[i] = itemAge[i] % 4 == 0 ? 255 : 0;
    }
    return true;
}

// Pickup needs a live ship and overlapping screen boxes. The type test comes after the overlap.
bool Item2::TestPickup(int32_t i) {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr || ship->state == PlayerState::Destroyed) {
        return false;
    }
    if (!Overlaps(itemScreenX[i], itemScreenY[i], itemHalfW[i], itemHalfH[i], ship->screenX, ship->screenY,
                  ship->hitHalfW, ship->hitHalfH)) {
        return false;
    }
    if (itemType[i] != kValued) {
        return false;
    }
    Collect(i);
    return true;
}

void Item2::Collect(int32_t i) {
    // The ship is not null-checked here; TestPickup has already found it alive.
    auto* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    PlaySe(59);
    if (auto* score = static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
        score->itemPoints += itemValue[i];
        score->BumpTally(kTallyItemCollected, 0);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", itemValue[i]);
    const float drift = std::atan2(itemScreenY[i] - ship->screenY, itemScreenX[i] - ship->screenX);
    CreateTask<message>(0.9f, 0, text, 10, itemScreenX[i], itemScreenY[i], 1, 1.0f, drift);
    // Example: 50 refills 1 and adds 2 energy, 500 refills 2 and adds 4, and 1000 or more refills
    // 4 and adds 8. Energy is capped at energyMax.
    const int32_t n = itemValue[i] < 100 ? 1 : (itemValue[i] < 1000 ? 2 : 4);
    ship->RefillGauge(0, n);
    ship->RefillGauge(1, n);
    if (ship->energy != ship->energyMax) {
        ship->energy += static_cast<float>(2 * n);
        if (ship->energy > ship->energyMax) {
            ship->energy = ship->energyMax;
        }
    }
    FreeEntry(i);
}

void Item2::BounceOffObjects(int32_t i) {
    for (int32_t n = 0;; ++n) {
        // Tests every EnemyM task by index until none is left.
        TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, n);
        if (object == nullptr) {
            return;
        }
        if (PassesThrough(object->kind)) {
            continue;
        }
        LifePartners& partners = LifePartners::Get();
        const int32_t count = partners.EnemyMBoxCount(object);
        for (int32_t k = 0; k < count; ++k) {
            float bx = 0.0f, by = 0.0f;
            partners.EnemyMBoxScreen(object, k, bx, by);
            if (!Overlaps(itemScreenX[i], itemScreenY[i], 12.0f, 12.0f, bx, by, object->hitHalfW,
                          object->hitHalfH)) {
                continue;
            }
            int32_t* side = partners.EnemyMModeWord(object);
            // Example: with 4 boxes, box 1 gives 503 (2 < 4) and box 2 gives 502 (4 < 4 is false).
            if ((object->kind == 200 || object->kind == 201) && side != nullptr && *side == -1) {
                *side = 2 * k < count ? 503 : 502; // the first half of the list
            }
            const int32_t r = GameRand();
            // For non-negative draws the item turns 150..209 degrees and keeps its speed. Later
            // objects in the list can still turn it in the same frame.
            itemHeading[i] += static_cast<float>(150 + r % 60) * kDegree;
            itemVelX[i] = std::cos(itemHeading[i]) * itemSpeed[i];
            itemVelY[i] = std::sin(itemHeading[i]) * itemSpeed[i];
            break; // one bounce per object and frame
        }
    }
}

void Item2::Draw(platform::Sprite* sprite) {
    // Entries are drawn in layer order; free entries are skipped.
    EntryPool::DrawLayers(counter, itemDrawLayer, [&](int32_t i) {
        if (itemType[i] == kFree) {
            return;
        }
        EntryPool::SpriteDraw d;
        d.textureSlot = itemTexture[i];
        d.left = itemCell[i][0];
        d.top = itemCell[i][1];
        d.right = itemCell[i][2];
        d.bottom = itemCell[i][3];
        d.centerX = 16.0f;
        d.centerY = 16.0f;
        d.x = itemScreenX[i];
        d.y = itemScreenY[i];
        d.scaleX = d.scaleY = itemScale[i];
        d.rotation = itemRotation[i];
        d.color = EntryPool::Argb(itemAlpha[i], 255, 255, 255);
        EntryPool::DrawSprite(sprite, d);
    });
}

// Counts the entries in use below counter.
int32_t Item2::LiveEntryCount() const {
    int32_t n = 0;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        n += itemType[i] != kFree ? 1 : 0;
    }
    return n;
}

// Every array is digested in full, free entries included.
void Item2::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("itemIndex", itemIndex);
    s.Add("itemType", itemType);
    s.Add("itemX", itemX);
    s.Add("itemY", itemY);
    s.Add("itemVelX", itemVelX);
    s.Add("itemVelY", itemVelY);
    s.Add("itemScreenX", itemScreenX);
    s.Add("itemScreenY", itemScreenY);
    s.Add("itemScale", itemScale);
    s.Add("itemRotation", itemRotation);
    s.Add("itemHeading", itemHeading);
    s.Add("itemSpeed", itemSpeed);
    s.Add("itemHalfW", itemHalfW);
    s.Add("itemHalfH", itemHalfH);
    s.Add("itemValue", itemValue);
    s.Add("itemAlpha", itemAlpha);
    s.Add("itemAnimTick", itemAnimTick);
    s.Add("itemAge", itemAge);
    s.Add("itemCell", itemCell);
    s.Add("itemTexture", itemTexture);
    s.Add("itemMotion", itemMotion);
    s.Add("itemDrawLayer", itemDrawLayer);
    s.Add("itemLifeExtra", itemLifeExtra);
    s.Add("itemAnimFrame", itemAnimFrame);
}
