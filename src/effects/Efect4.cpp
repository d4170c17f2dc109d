#include "Efect4.h"

#include "Efect4KindsScene.h"

#include "core/StateSink.h"

#include "EntryPool.h"
#include "core/Random.h"
#include "core/globals.h"

namespace {

bool IsWorldKind(int32_t k) {
    return k < 1000;
}

// The opening's figures, placed in screen px.
bool IsSceneKind(int32_t k) {
    return k >= 1000 && k < 9000;
}

// Kinds drawn with their own pair of scales instead of the uniform one.
bool UsesScalePair(int32_t k) {
    return k == 16 || k == 18 || (k >= 1000 && k != EntryPool::kFreeKind);
}

} // namespace

Efect4::Efect4() {
    kind = 0;
    groupId = TaskGroup::Efect4;
    counter = 0;
    counter2 = 0;
    windCode = 0;
    screenX = screenY = 0.0f;
    for (int32_t i = 0; i < kEntries; ++i) {
        ResetEntry(i);
    }
}

void Efect4::ResetEntry(int32_t i) {
    e.entryIndex[i] = 0;
    e.kind[i] = EntryPool::kFreeKind;
    e.worldX[i] = e.worldY[i] = 0.0f;
    e.velocityX[i] = e.velocityY[i] = 0.0f;
    e.drawX[i] = e.drawY[i] = 0.0f;
    e.angle[i] = 0.0f;
    e.alpha[i] = e.timer[i] = e.life[i] = e.frame[i] = 0;
    e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
    e.textureSlot[i] = 0;
    e.mode[i] = 1;
    e.drawLayer[i] = 0;
    e.link[i] = -2;
    e.scaleX[i] = e.scaleY[i] = e.scale[i] = 0.0f;
    e.animTimer[i] = e.animFrame[i] = 0;
    e.red[i] = e.green[i] = e.blue[i] = 255;
}

void Efect4::ResetPool() {
    // The panel group's offset stays where it is.
    counter = 0;
    counter2 = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        ResetEntry(i);
    }
}

void Efect4::FreeEntry(int32_t index) {
    EntryPool::Free(counter, e.kind, index);
}

void Efect4::AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle, int32_t link) {
    const int32_t i = EntryPool::Take(counter, e.kind);
    if (i < 0) {
        return;
    }
    // Velocity, screen point, pair of scales, mode, sheet, cell and the second animation keep what
    // the slot held unless the kind sets them.
    e.entryIndex[i] = i;
    e.kind[i] = entryKind;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.scale[i] = scale;
    e.angle[i] = entryAngle;
    e.link[i] = link;
    e.alpha[i] = e.timer[i] = e.life[i] = e.frame[i] = 0;
    e.drawLayer[i] = 0;
    e.red[i] = e.green[i] = e.blue[i] = 255;

    if (IsWorldKind(entryKind)) {
        SetUpWorldKind(i);
        // Placed at once, so it shows in the right spot before its first update.
        Project(i);
    }
    if (IsSceneKind(entryKind)) {
        Efect4Scene::SetUp(*this, i);
    }
    if (entryKind >= 9000 && entryKind != EntryPool::kFreeKind) {
        SetUpPanelKind(i);
    }
    if (entryKind >= 9000 && entryKind <= 9997) {
        // The panel sprites are all teal, whatever their set-up chose.
        e.red[i] = 0;
        e.green[i] = 167;
        e.blue[i] = 153;
    }
}

void Efect4::Project(int32_t i) {
    const float depth = e.kind[i] == 21 ? e.scaleX[i] : 1.0f;
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], depth, e.drawX[i], e.drawY[i]);
}

void Efect4::Update() {
    if (EntryPool::Paused()) {
        return;
    }
    if (stageId == 6) {
        windCode = GameRand() % 10;
    }
    // usedCount is re-read every step: entries added during the pass are updated in it too.
    for (int32_t i = 0; i < counter; ++i) {
        if (e.kind[i] == EntryPool::kFreeKind) {
            continue;
        }
        if (IsWorldKind(e.kind[i])) {
            if (!StepWorldKind(i)) {
                return; // the rest of the pool waits for the next frame
            }
        }
        if (IsSceneKind(e.kind[i])) {
            Efect4Scene::Step(*this, i);
        }
        if (e.kind[i] >= 9000 && e.kind[i] != EntryPool::kFreeKind) {
            StepPanelKind(i);
        }
        const int32_t k = e.kind[i];
        if (k >= 9000 && k != EntryPool::kFreeKind && e.mode[i] == 5) {
            e.drawX[i] = e.worldX[i] + screenX;
            e.drawY[i] = e.worldY[i] + screenY;
        } else if (IsWorldKind(k)) {
            Project(i);
            if (k == 30 && e.drawY[i] > viewAnchorY - 16.0f) {
                e.drawY[i] = viewAnchorY - 16.0f; // hit flashes stay above the ship
            }
        }
    }
}

void Efect4::Draw(platform::Sprite* sprite) {
    if (counter == 0) {
        return;
    }
    // The culling margin is left by the last cloud or scene entry visited, not reset per entry.
    float marginX = 50.0f;
    float marginY = 50.0f;
    EntryPool::DrawLayers(counter, e.drawLayer, [&](int32_t i) {
        const int32_t k = e.kind[i];
        if (k == EntryPool::kFreeKind) {
            return;
        }
        if (k >= 1000) {
            marginX = marginY = 1000.0f;
        } else if (k >= 0 && k <= 10) {
            marginX = (e.srcRight[i] - e.srcLeft[i]) * e.scale[i] * 1.5f;
            marginY = (e.srcBottom[i] - e.srcTop[i]) * e.scale[i] * 1.5f;
        }
        DrawEntry(sprite, i, marginX, marginY);
    });
}

void Efect4::DrawEntry(platform::Sprite* sprite, int32_t i, float marginX, float marginY) {
    if (!EntryPool::InField(e.drawX[i], e.drawY[i], marginX, marginY)) {
        return;
    }
    const int32_t k = e.kind[i];
    EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, e.drawX[i], e.drawY[i]);
    // This pool turns its cells about the middle in whole pixels.
    d.centerX = static_cast<float>(static_cast<int32_t>(d.right) - static_cast<int32_t>(d.left)) / 2.0f;
    d.centerY = static_cast<float>(static_cast<int32_t>(d.bottom) - static_cast<int32_t>(d.top)) / 2.0f;
    if (UsesScalePair(k)) {
        d.scaleX = e.scaleX[i];
        d.scaleY = e.scaleY[i];
    } else {
        d.scaleX = d.scaleY = e.scale[i];
    }
    if (k == 1031 || k == 1032) {
        // The figure's wings cast a drop shadow, turned with the view only.
        EntryPool::SpriteDraw s = d;
        s.offsetX = s.offsetY = 8.0f;
        s.rotation = viewAngle;
        s.color = EntryPool::Argb(e.alpha[i] / 2, 0, 0, 0);
        EntryPool::DrawSprite(sprite, s);
    }
    d.rotation = e.angle[i] + viewAngle;
    d.color = EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
    EntryPool::DrawSprite(sprite, d);
}

void Efect4::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("windCode", windCode);
    s.Add("entryIndex", e.entryIndex), s.Add("kind", e.kind), s.Add("worldX", e.worldX);
    s.Add("worldY", e.worldY), s.Add("velocityX", e.velocityX), s.Add("velocityY", e.velocityY);
    s.Add("drawX", e.drawX), s.Add("drawY", e.drawY), s.Add("angle", e.angle), s.Add("alpha", e.alpha);
    s.Add("timer", e.timer), s.Add("life", e.life), s.Add("frame", e.frame), s.Add("srcLeft", e.srcLeft);
    s.Add("srcTop", e.srcTop), s.Add("srcRight", e.srcRight), s.Add("srcBottom", e.srcBottom);
    s.Add("textureSlot", e.textureSlot), s.Add("mode", e.mode), s.Add("drawLayer", e.drawLayer);
    s.Add("link", e.link), s.Add("scaleX", e.scaleX), s.Add("scaleY", e.scaleY), s.Add("scale", e.scale);
    s.Add("animTimer", e.animTimer), s.Add("animFrame", e.animFrame), s.Add("red", e.red);
    s.Add("green", e.green), s.Add("blue", e.blue);
}

int32_t Efect4::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.kind);
}
