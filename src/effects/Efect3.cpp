/*
 * Keeps 300 world-space effect entries as parallel arrays in e, every array indexed by the same
 * slot. AddEntry claims a slot through EntryPool, writes the common start, sends kinds from 60 up
 * to the mark set-up and lower kinds to the debris set-up, then projects the entry. Update passes
 * each slot that EntryPool::StepLive visits through the same split and reprojects it. Draw walks
 * the slots below counter in index order. counter bounds every walk over the slots and is handed
 * to each EntryPool call.
 */
#include "Efect3.h"

#include "core/StateSink.h"

#include <cmath>

#include "EntryPool.h"
#include "core/globals.h"

Efect3::Efect3() {
    kind = 0;
    groupId = TaskGroup::Efect3;
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        // Colours are seeded here because ResetPool leaves them alone.
        e.red[i] = e.green[i] = e.blue[i] = 255;
    }
    ResetPool();
}

void Efect3::ResetPool() {
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.entryIndex[i] = 0;
        e.kind[i] = EntryPool::kFreeKind;
        e.worldX[i] = e.worldY[i] = e.velocityX[i] = e.velocityY[i] = 0.0f;
        e.drawX[i] = e.drawY[i] = e.scale[i] = e.speed[i] = e.angle[i] = 0.0f;
        e.alpha[i] = e.tick[i] = e.timer[i] = e.frame[i] = 0;
        e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
        e.textureSlot[i] = 0;
    }
}

void Efect3::FreeEntry(int32_t index) {
    EntryPool::Free(counter, e.kind, index);
}

void Efect3::AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle) {
    const int32_t i = EntryPool::Take(counter, e.kind);
    if (i < 0) {
        return;
    }
    // Velocity, source cell and texture slot are not cleared here, so they keep the slot's old
    // values unless the kind's set-up writes them.
    e.entryIndex[i] = i;
    e.kind[i] = entryKind;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.scale[i] = scale;
    e.angle[i] = entryAngle;
    e.alpha[i] = e.tick[i] = e.timer[i] = e.frame[i] = 0;
    e.speed[i] = 0.0f;
    e.red[i] = e.green[i] = e.blue[i] = 255;
    if (entryKind >= 60) {
        SetUpMarkKind(i);
    } else {
        SetUpDebrisKind(i);
    }
    // Projecting at once gives drawX/drawY a value before the first Update.
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], 1.0f, e.drawX[i], e.drawY[i]);
}

int32_t Efect3::HitTestEffect(float x, float y, float h, int32_t skip) const {
    // With h = 16 and a crater at (100, 100), a point at (131, 100) hits because 115 < 116, while
    // one at (132, 100) misses because 116 < 116 fails.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.kind[i] != 60 || i == skip) {
            continue;
        }
        if (e.worldX[i] - h < x + h && x - h < e.worldX[i] + h && e.worldY[i] - h < y + h &&
            y - h < e.worldY[i] + h) {
            return -1;
        }
    }
    return 1;
}

void Efect3::Update() {
    EntryPool::StepLive(counter, e.kind, [&](int32_t i) {
        if (e.kind[i] >= 60) {
            StepMarkKind(i);
        } else {
            StepDebrisKind(i);
        }
        // Projected also when the step has just freed it.
        EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], 1.0f, e.drawX[i], e.drawY[i]);
    });
}

void Efect3::Draw(platform::Sprite* sprite) {
    // Stage 13 starts the culling margin at 388 px, other stages at 50.
    float mx = stageId == 13 ? 388.0f : 50.0f;
    float my = mx;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.kind[i] != EntryPool::kFreeKind) {
            DrawEntry(sprite, i, mx, my);
        }
    }
}

void Efect3::DrawEntry(platform::Sprite* sprite, int32_t i, float& mx, float& my) {
    const int32_t k = e.kind[i];
    // Small kinds size their own margin; a larger kind uses (and leaves) the one standing.
    if (k <= 10) {
        // A 12 by 15 px cell at scale 2 gives mx = 36 and my = 45.
        mx = 1.5f * (e.srcRight[i] - e.srcLeft[i]) * e.scale[i];
        my = 1.5f * (e.srcBottom[i] - e.srcTop[i]) * e.scale[i];
    }
    if (!EntryPool::InField(e.drawX[i], e.drawY[i], mx, my)) {
        return;
    }
    EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, e.drawX[i], e.drawY[i]);
    if (k == 13) {
        // The streak turns about x 1, y 16 of its 32-px-high cell, near its left end.
        d.centerX = 1.0f;
        d.centerY = 16.0f;
    }
    d.scaleX = d.scaleY = e.scale[i];
    d.rotation = e.angle[i] + viewAngle;
    // In stage 13, marks 61-70 first get a copy in the fixed colour, shifted 8 px along the view
    // angle, so the mark itself lands on top of it.
    if (stageId == 13 && k >= 61 && k <= 70) {
        EntryPool::SpriteDraw s = d;
        s.x = e.drawX[i] + 8.0f * std::cos(viewAngle);
        s.y = e.drawY[i] + 8.0f * std::sin(viewAngle);
        s.color = 0xC0000000u;
        EntryPool::DrawSprite(sprite, s);
    }
    // A crater (kind 60) ignores its colour channels.
    d.color = k == 60 ? EntryPool::Argb(e.alpha[i], 8, 96, 128)
                      : EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
    EntryPool::DrawSprite(sprite, d);
}

void Efect3::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("entryIndex", e.entryIndex), s.Add("kind", e.kind), s.Add("worldX", e.worldX);
    s.Add("worldY", e.worldY), s.Add("velocityX", e.velocityX), s.Add("velocityY", e.velocityY);
    s.Add("drawX", e.drawX), s.Add("drawY", e.drawY), s.Add("scale", e.scale), s.Add("speed", e.speed);
    s.Add("angle", e.angle), s.Add("alpha", e.alpha), s.Add("tick", e.tick), s.Add("timer", e.timer);
    s.Add("frame", e.frame), s.Add("srcLeft", e.srcLeft), s.Add("srcTop", e.srcTop);
    s.Add("srcRight", e.srcRight), s.Add("srcBottom", e.srcBottom), s.Add("textureSlot", e.textureSlot);
    s.Add("red", e.red), s.Add("green", e.green), s.Add("blue", e.blue);
}

int32_t Efect3::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.kind);
}
