/*
 * Runs the spark and scene-effect pool. Entries are taken from the pool and returned to it through
 * EntryPool, using the shared counter. AddEntry resets an entry's common fields and hands it to
 * the set-up of its kind family. Update steps each live entry through its family and then
 * re-projects world kinds (below 2000) to draw coordinates. Draw walks the pool by drawLayer and
 * culls each entry against a margin chosen by stage. Kinds from 2000 on keep drawX and drawY as
 * their own code sets them, since neither AddEntry nor Update projects them.
 */
#include "Efect2.h"

#include "core/StateSink.h"

#include "EntryPool.h"
#include "core/globals.h"

// ResetPool leaves depthFactor, colour and phase alone, so the constructor gives them their
// starting values once.
Efect2::Efect2() {
    kind = 0;
    groupId = TaskGroup::Efect2;
    ResetPool();
    for (int32_t i = 0; i < kEntries; ++i) {
        e.depthFactor[i] = 1.0f;
        e.red[i] = e.green[i] = e.blue[i] = 255;
        e.phase[i] = 4;
    }
}

void Efect2::ResetPool() {
    // counter is handed to every EntryPool call and bounds the scan in StepFacingShip; zeroing it,
    // with every kind set to kFreeKind, empties the pool.
    counter = 0;
    // The depth factor, the colour and the phase are set again by every add.
    for (int32_t i = 0; i < kEntries; ++i) {
        e.entryIndex[i] = 0;
        e.kind[i] = EntryPool::kFreeKind;
        e.worldX[i] = e.worldY[i] = e.velocityX[i] = e.velocityY[i] = 0.0f;
        e.drawX[i] = e.drawY[i] = e.speed[i] = e.scaleX[i] = e.scaleY[i] = 0.0f;
        e.angle[i] = 0.0f;
        e.alpha[i] = 0;
        e.timer[i] = e.intParam[i] = 0;
        e.rate[i] = 0.0f;
        e.lastFrame[i] = e.frame[i] = 0;
        e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
        e.cellOriginX[i] = e.cellOriginY[i] = 0.0f;
        e.textureSlot[i] = 0;
        e.drawLayer[i] = 0;
    }
}

void Efect2::FreeEntry(int32_t index) {
    EntryPool::Free(counter, e.kind, index);
}

void Efect2::AddEntry(int32_t entryKind, float x, float y, float sx, float sy, float entryAngle, float param,
                      int32_t intParam) {
    const int32_t i = EntryPool::Take(counter, e.kind);
    if (i < 0) {
        return;
    }
    e.entryIndex[i] = i;
    e.kind[i] = entryKind;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.velocityX[i] = e.velocityY[i] = 0.0f;
    e.alpha[i] = 0;
    e.red[i] = e.green[i] = e.blue[i] = 255;
    e.scaleX[i] = sx;
    e.scaleY[i] = sy;
    e.timer[i] = e.intParam[i] = e.lastFrame[i] = e.frame[i] = 0;
    // Ending kinds reuse this value for their own ends, such as the cell height of a strip or the
    // starting scale of kind 2102.
    e.depthFactor[i] = param;
    e.phase[i] = 4;
    e.rate[i] = 0.0f;
    e.drawLayer[i] = 0;
    SetCell(i, 0.0f, 0.0f, 0.0f, 0.0f);
    e.cellOriginX[i] = e.cellOriginY[i] = 0.0f;
    e.angle[i] = entryAngle;
    e.speed[i] = 0.0f;
    // Kinds from 2000 on return before the projection below; SetUpEndingKind copies x and y
    // straight into drawX and drawY.
    if (entryKind >= 2000) {
        SetUpEndingKind(i, intParam); // the screen kinds keep the int argument where they use it
        return;
    }
    switch (entryKind) {
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        SetUpSmokeKind(i);
        break;
    default:
        SetUpSparkKind(i);
        break;
    }
    // The kind is read again, as the set-up may have changed it.
    if (e.kind[i] < 2000) {
        EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], e.depthFactor[i], e.drawX[i], e.drawY[i]);
    }
}

void Efect2::Update() {
    EntryPool::StepLive(counter, e.kind, [&](int32_t i) {
        const int32_t k = e.kind[i];
        if (k >= 2000) {
            StepEndingKind(i);
        } else if (k >= 13 && k <= 17) {
            StepSmokeKind(i);
        } else {
            StepSparkKind(i);
        }
        // Read again after the step for the same reason: the step may have changed the kind.
        if (e.kind[i] < 2000) {
            EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], e.depthFactor[i], e.drawX[i], e.drawY[i]);
        }
    });
}

void Efect2::Draw(platform::Sprite* sprite) {
    // Stages 8 and 13 get wider cull margins, so entries farther outside the field are still drawn
    // there.
    float margin = 50.0f;
    if (stageId == 8) {
        margin = 2000.0f;
    } else if (stageId == 13) {
        margin = 800.0f;
    }
    EntryPool::DrawLayers(counter, e.drawLayer, [&](int32_t i) {
        if (e.kind[i] != EntryPool::kFreeKind) {
            DrawEntry(sprite, i, margin);
        }
    });
}

void Efect2::DrawEntry(platform::Sprite* sprite, int32_t i, float& margin) {
    const int32_t k = e.kind[i];
    // Kind 2000 itself keeps the stage margin; the switch also reaches world kinds drawn later in
    // layer order.
    if (k > 2000) {
        margin = 1000.0f; // and for every later entry of this draw
    }
    if (!EntryPool::InField(e.drawX[i], e.drawY[i], margin, margin)) {
        return;
    }
    EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, e.drawX[i], e.drawY[i]);
    if (k == 4) {
        d.centerX = 8.0f;
        d.centerY = 16.0f;
    } else if (k == 2001) {
        d.centerX = 12.0f;
        d.centerY = 0.0f;
    } else if (k == 2018 || k == 2019) {
        d.centerY = 0.0f;
    }
    d.scaleX = e.scaleX[i];
    d.scaleY = e.scaleY[i];
    // viewAngle is added for screen kinds as well as for world kinds.
    d.rotation = e.angle[i] + viewAngle;
    int32_t r = e.red[i], g = e.green[i], b = e.blue[i];
    // These colours replace the stored ones for this draw only; the entry's fields are left as
    // they are.
    if (stageId == 7 && k == 7) {
        r = 120;
        g = 80;
        b = 60;
    } else if (k == 17) {
        r = g = b = 164;
    }
    d.color = EntryPool::Argb(e.alpha[i], r, g, b);
    EntryPool::DrawSprite(sprite, d);
}

// Keys and order are fixed here; a field added to Entries takes part in the digest only once a
// line for it is added.
void Efect2::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("entryIndex", e.entryIndex), s.Add("kind", e.kind), s.Add("worldX", e.worldX);
    s.Add("worldY", e.worldY), s.Add("velocityX", e.velocityX), s.Add("velocityY", e.velocityY);
    s.Add("drawX", e.drawX), s.Add("drawY", e.drawY), s.Add("speed", e.speed);
    s.Add("scaleX", e.scaleX), s.Add("scaleY", e.scaleY), s.Add("depthFactor", e.depthFactor);
    s.Add("angle", e.angle), s.Add("alpha", e.alpha), s.Add("red", e.red), s.Add("green", e.green);
    s.Add("blue", e.blue), s.Add("timer", e.timer), s.Add("intParam", e.intParam), s.Add("rate", e.rate);
    s.Add("lastFrame", e.lastFrame), s.Add("frame", e.frame), s.Add("srcLeft", e.srcLeft);
    s.Add("srcTop", e.srcTop), s.Add("srcRight", e.srcRight), s.Add("srcBottom", e.srcBottom);
    s.Add("cellOriginX", e.cellOriginX), s.Add("cellOriginY", e.cellOriginY);
    s.Add("textureSlot", e.textureSlot), s.Add("phase", e.phase), s.Add("drawLayer", e.drawLayer);
}

int32_t Efect2::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.kind);
}
