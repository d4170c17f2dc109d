#include "Efect0.h"

#include "EntryPool.h"
#include "core/globals.h"

Efect0::Efect0() {
    kind = 0;
    groupId = TaskGroup::Efect0;
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        ResetEntry(i);
        e.shadowMode[i] = -1;
    }
}

void Efect0::ResetEntry(int32_t i) {
    e.entryIndex[i] = 0;
    e.kind[i] = EntryPool::kFreeKind;
    e.worldX[i] = e.worldY[i] = 0.0f;
    e.velocityX[i] = e.velocityY[i] = e.speed[i] = 0.0f;
    e.drawX[i] = e.drawY[i] = 0.0f;
    e.scaleX[i] = e.scaleY[i] = e.param[i] = e.angle[i] = 0.0f;
    e.alpha[i] = 0;
    e.red[i] = e.green[i] = e.blue[i] = 255;
    e.tick[i] = e.timer[i] = e.frame[i] = 0;
    e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
    e.textureSlot[i] = 0;
    e.state[i] = 2;
    e.drawLayer[i] = 2;
    e.linkId[i] = -1;
}

void Efect0::ResetPool() {
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        ResetEntry(i);
        e.drawLayer[i] = 0; // a reset pool's free entries sit in layer 0
    }
}

void Efect0::SetCell(int32_t i, float left, float top, float right, float bottom) {
    e.srcLeft[i] = left;
    e.srcTop[i] = top;
    e.srcRight[i] = right;
    e.srcBottom[i] = bottom;
}

void Efect0::SetGrey(int32_t i, int32_t grey) {
    e.red[i] = e.green[i] = e.blue[i] = grey;
}

void Efect0::FreeEntry(int32_t index) {
    EntryPool::Free(counter, e.kind, index);
}

int32_t Efect0::Parent(int32_t i) const {
    const int32_t p = e.linkId[i];
    return p >= 0 && p < kEntries ? p : -1;
}

void Efect0::AddChild(int32_t childKind, float offsetX, float offsetY, int32_t parent) {
    AddEntry(childKind, offsetX, offsetY, e.scaleX[parent], 0.0f, 1.0f, -1, parent);
}

void Efect0::AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle, float param,
                      int32_t variant, int32_t linkId) {
    const int32_t i = EntryPool::FindFree(e.kind);
    if (i < 0) {
        return;
    }
    EntryPool::Cover(counter, i);
    // Velocity, speed, screen point, cell and sheet keep what the slot held unless the kind sets them.
    e.entryIndex[i] = i;
    e.kind[i] = entryKind;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.scaleX[i] = e.scaleY[i] = scale;
    e.param[i] = param;
    e.angle[i] = entryAngle;
    e.alpha[i] = 0;
    SetGrey(i, 255);
    e.tick[i] = e.timer[i] = e.frame[i] = 0;
    e.state[i] = 2;
    e.drawLayer[i] = 2;
    e.shadowMode[i] = -1;
    e.linkId[i] = -1;
    if (entryKind >= 1000) {
        SetUpScreenKind(i, variant, linkId);
    } else {
        SetUpSkyKind(i);
        Project(i);
    }
}

void Efect0::Project(int32_t i) {
    const int32_t k = e.kind[i];
    float depth = 1.0f;
    if (k == 10) {
        depth = e.velocityX[i];
    } else if (k >= 1 && k <= 49) {
        depth = e.param[i];
    }
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], depth, e.drawX[i], e.drawY[i]);
}

void Efect0::Update() {
    if (EntryPool::Paused()) {
        return;
    }
    for (int32_t i = 0; i < counter; ++i) {
        if (e.kind[i] == EntryPool::kFreeKind) {
            continue;
        }
        if (e.kind[i] < 1000) {
            StepSkyKind(i);
        } else {
            StepScreenKind(i);
        }
        if (e.kind[i] < 1000) {
            Project(i);
        }
    }
}

void Efect0::Draw(platform::Sprite* sprite) {
    if (counter == 0) {
        return;
    }
    EntryPool::DrawLayers(counter, e.drawLayer, [&](int32_t i) {
        if (e.kind[i] != EntryPool::kFreeKind) {
            DrawEntry(sprite, i);
        }
    });
}

void Efect0::DrawEntry(platform::Sprite* sprite, int32_t i) {
    const int32_t k = e.kind[i];
    float w = 1024.0f;
    float h = 1024.0f;
    if (k == 0) {
        w = 512.0f * e.scaleX[i];
        h = 256.0f * e.scaleY[i];
    } else if (k < 1000) {
        w = (e.scaleX[i] - 1.0f) * 16.0f;
        h = (e.scaleY[i] - 1.0f) * 16.0f;
    }
    if (!EntryPool::InField(e.drawX[i], e.drawY[i], 50.0f + w, 50.0f + h)) {
        return;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = e.textureSlot[i];
    d.left = e.srcLeft[i];
    d.top = e.srcTop[i];
    d.right = e.srcRight[i];
    d.bottom = e.srcBottom[i];
    d.centerX = (e.srcRight[i] - e.srcLeft[i]) / 2.0f;
    d.centerY = (e.srcBottom[i] - e.srcTop[i]) / 2.0f;
    d.x = e.drawX[i];
    d.y = e.drawY[i];
    d.scaleX = e.scaleX[i];
    d.scaleY = e.scaleY[i];
    d.rotation = e.angle[i] + viewAngle;
    d.color = EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
    EntryPool::DrawSprite(sprite, d);
}
