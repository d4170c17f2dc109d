#include "Efect1.h"

#include "EntryPool.h"
#include "core/globals.h"

Efect1::Efect1() {
    kind = 0;
    groupId = TaskGroup::Efect1;
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        ResetEntry(i);
    }
}

void Efect1::ResetEntry(int32_t i) {
    e.entryId[i] = 0;
    e.kind[i] = EntryPool::kFreeKind;
    e.worldX[i] = e.worldY[i] = e.velX[i] = e.velY[i] = e.speed[i] = 0.0f;
    e.screenX[i] = e.screenY[i] = e.scaleX[i] = e.scaleY[i] = e.param[i] = e.angle[i] = 0.0f;
    e.alpha[i] = 0;
    e.red[i] = e.green[i] = e.blue[i] = 255;
    e.tick[i] = e.timer[i] = 0;
    e.spin[i] = 0.0f;
    e.frame[i] = 0;
    e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
    e.textureSlot[i] = 0;
    e.solid[i] = 1;
    e.state[i] = 2;
    e.drawLayer[i] = 2;
    e.shadowMode[i] = -1;
    e.linkId[i] = 0;
}

void Efect1::ResetPool() {
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        ResetEntry(i);
    }
}

void Efect1::SetSource(int32_t i, float left, float top, float right, float bottom) {
    e.srcLeft[i] = left;
    e.srcTop[i] = top;
    e.srcRight[i] = right;
    e.srcBottom[i] = bottom;
}

bool Efect1::IsSceneryKind(int32_t entryKind) {
    switch (entryKind) {
    case 5:
    case 8:
    case 9:
    case 10:
    case 100:
    case 110:
    case 111:
    case 112:
        return true;
    default:
        return false;
    }
}

void Efect1::FreeEntry(int32_t index) {
    EntryPool::Free(counter, e.kind, index);
}

void Efect1::AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle, float param,
                      int32_t link, int32_t variant) {
    const int32_t i = EntryPool::FindFree(e.kind);
    if (i < 0) {
        return;
    }
    EntryPool::Cover(counter, i);
    e.entryId[i] = i;
    e.kind[i] = entryKind;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.scaleX[i] = e.scaleY[i] = scale;
    e.param[i] = param;
    e.angle[i] = entryAngle;
    e.alpha[i] = 0;
    e.red[i] = e.green[i] = e.blue[i] = 255;
    e.tick[i] = e.timer[i] = 0;
    e.spin[i] = 0.0f;
    e.frame[i] = 0;
    e.solid[i] = 1;
    e.state[i] = 2;
    e.drawLayer[i] = 2;
    e.shadowMode[i] = -1;
    e.linkId[i] = link;

    if (IsSceneryKind(entryKind)) {
        SetUpSceneryKind(i, variant);
    } else {
        SetUpBattleKind(i, variant);
    }

    // A kind may have freed itself at once (dust over water); it is then not projected.
    if (e.kind[i] < 1000) {
        EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], AddDepth(i), e.screenX[i], e.screenY[i]);
    }
}

float Efect1::AddDepth(int32_t i) const {
    const int32_t k = e.kind[i];
    if (k >= 11 && k <= 49) {
        return e.param[i];
    }
    if (k >= 100 && k <= 109) {
        return e.scaleX[i];
    }
    return 1.0f;
}

void Efect1::Project(int32_t i) {
    const int32_t k = e.kind[i];
    if (k == 8) {
        ProjectStar(i);
        return;
    }
    float depth = 1.0f;
    if (k >= 100 && k <= 109) {
        depth = e.scaleX[i];
    } else if (k >= 11 && k <= 49) {
        depth = e.param[i];
    } else if (k == 10) {
        depth = e.velX[i];
    }
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], depth, e.screenX[i], e.screenY[i]);
}

void Efect1::Update() {
    if (EntryPool::Paused()) {
        return;
    }
    for (int32_t i = 0; i < counter; ++i) {
        if (e.kind[i] == EntryPool::kFreeKind) {
            continue;
        }
        if (IsSceneryKind(e.kind[i])) {
            StepSceneryKind(i);
        } else {
            StepBattleKind(i);
        }
        if (e.kind[i] < 1000) {
            Project(i);
        }
    }
}

void Efect1::Draw(platform::Sprite* sprite) {
    EntryPool::DrawLayers(counter, e.drawLayer, [&](int32_t i) {
        if (e.kind[i] != EntryPool::kFreeKind) {
            DrawEntry(sprite, i);
        }
    });
}

void Efect1::DrawEntry(platform::Sprite* sprite, int32_t i) {
    const int32_t k = e.kind[i];
    float w = 256.0f;
    float h = 256.0f;
    if (k == 5) {
        w = 768.0f * e.scaleX[i];
        h = 768.0f * e.scaleY[i];
    } else if (k >= 11 && k <= 49) {
        w = 256.0f * e.scaleX[i];
        h = 256.0f * e.scaleY[i];
    } else if (k == 112) {
        w = 512.0f * e.scaleX[i];
        h = 512.0f * e.scaleY[i];
    } else if (k < 1000) {
        w = 16.0f * (e.scaleX[i] - 1.0f);
        h = 16.0f * (e.scaleY[i] - 1.0f);
    }
    if (!EntryPool::InField(e.screenX[i], e.screenY[i], 50.0f + w, 50.0f + h)) {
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
    d.x = e.screenX[i];
    d.y = e.screenY[i];
    d.scaleX = e.scaleX[i];
    d.scaleY = e.scaleY[i];
    d.rotation = e.angle[i] + viewAngle;
    if (e.shadowMode[i] == 1 || e.shadowMode[i] == 2) {
        EntryPool::SpriteDraw s = d;
        s.offsetX = e.shadowMode[i] == 1 ? 6.0f : 0.0f;
        s.offsetY = e.shadowMode[i] == 1 ? 6.0f : 16.0f;
        s.color = 0x60000000u;
        EntryPool::DrawSprite(sprite, s);
    }
    d.color = EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
    if (stageId == 7) {
        d.color = (d.color & 0xFF000000u) | 0xC86400u;
    } else if (stageId == 6) {
        d.color = (d.color & 0xFF000000u) | 0x808080u;
    }
    EntryPool::DrawSprite(sprite, d);
}

int32_t Efect1::HitTestSolid(float left, float top, float right, float bottom) const {
    if (counter < 1) {
        return -1;
    }
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.kind[i] != 5 || e.solid[i] != 1) {
            continue;
        }
        const float hx = 160.0f * e.scaleX[i];
        const float hy = 160.0f * e.scaleY[i];
        if (e.screenX[i] + hx > left && e.screenX[i] - hx < right && e.screenY[i] + hy > top &&
            e.screenY[i] - hy < bottom) {
            return 6;
        }
    }
    return -1;
}

int32_t Efect1::MaxIdOfType(int32_t entryKind) const {
    int32_t best = -1;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.kind[i] == entryKind && e.entryId[i] > best) {
            best = e.entryId[i];
        }
    }
    return best;
}
