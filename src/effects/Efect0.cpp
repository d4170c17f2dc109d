/*
 * Runs a pool of up to 500 sky and scene entries kept in the table e, with counter shared by every
 * EntryPool call. AddEntry takes a free index, starts the entry, and hands it to the sky or screen
 * set-up according to whether its kind is below 1000. Update steps each live entry by the same
 * split and re-projects the sky kinds. Draw visits the entries layer by layer.
 */
#include "Efect0.h"

#include "core/StateSink.h"

#include "EntryPool.h"
#include "core/globals.h"

Efect0::Efect0() {
    kind = 0;
    groupId = TaskGroup::Efect0;
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.Reset(i, -1);
        // shadowMode is set only at construction; ResetPool leaves it as it is.
        e.shadowMode[i] = -1;
    }
}

void Efect0::ResetPool() {
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.Reset(i, -1);
        e.drawLayer[i] = 0; // a reset pool's free entries sit in layer 0
    }
}

void Efect0::FreeEntry(int32_t index) {
    EntryPool::Free(counter, e.kind, index);
}

int32_t Efect0::Parent(int32_t i) const {
    const int32_t p = e.linkId[i];
    // An out-of-range link, such as -1 or 500, yields -1 rather than an index.
    return p >= 0 && p < kEntries ? p : -1;
}

void Efect0::AddChild(int32_t childKind, float offsetX, float offsetY, int32_t parent) {
    // The child takes its parent's x scale, angle 0, param 1 and no variant, and stores the parent
    // index as its link.
    AddEntry(childKind, offsetX, offsetY, e.scaleX[parent], 0.0f, 1.0f, -1, parent);
}

void Efect0::AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle, float param,
                      int32_t variant, int32_t linkId) {
    const int32_t i = EntryPool::Take(counter, e.kind);
    if (i < 0) {
        return;
    }
    e.Start(i, entryKind, x, y, scale, entryAngle, param, -1);
    if (entryKind >= 1000) {
        SetUpScreenKind(i, variant, linkId);
    } else {
        SetUpSkyKind(i);
        // Projected at once, so the first draw has a screen position before the first Update.
        Project(i);
    }
}

void Efect0::Project(int32_t i) {
    const int32_t k = e.kind[i];
    float depth = 1.0f;
    if (k == 10) {
        // Kind 10 takes its depth from velX and kinds 1 to 49 from param; kind 0 and kinds 50 on
        // use depth 1.
        depth = e.velX[i];
    } else if (k >= 1 && k <= 49) {
        depth = e.param[i];
    }
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], depth, e.screenX[i], e.screenY[i]);
}

void Efect0::Update() {
    EntryPool::StepLive(counter, e.kind, [&](int32_t i) {
        if (e.kind[i] < 1000) {
            StepSkyKind(i);
        } else {
            StepScreenKind(i);
        }
        // The kind is read again after the step, so an entry whose step changed its kind is
        // projected only if it is still a sky kind.
        if (e.kind[i] < 1000) {
            Project(i);
        }
    });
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
        // Sky kinds widen the field margin by 16 px per unit of scale above 1; for example, scale
        // 3 adds 32 px.
        w = (e.scaleX[i] - 1.0f) * 16.0f;
        h = (e.scaleY[i] - 1.0f) * 16.0f;
    }
    if (!EntryPool::InField(e.screenX[i], e.screenY[i], 50.0f + w, 50.0f + h)) {
        return;
    }
    EntryPool::SpriteDraw d = e.Sprite(i);
    d.color = EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
    EntryPool::DrawSprite(sprite, d);
}

void Efect0::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    e.Digest(s);
}

int32_t Efect0::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.kind);
}
