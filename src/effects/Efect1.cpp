/*
 * Runs the effect and scenery pool: AddEntry takes a slot from EntryPool, gives it the common
 * start and hands it to one of four families (ending, scenery, final stage, battle, tested in that
 * order), then projects world kinds below 1000 onto the screen. Update steps every live entry
 * through the same dispatch and projects it again, and Draw visits entries by draw layer, culls
 * those off the field and adds shadows and stage tints. The hit test and the id query scan the
 * table only up to counter, the shared high mark of used slots.
 */
#include "Efect1.h"

#include "core/StateSink.h"

#include "EntryPool.h"
#include "core/globals.h"

Efect1::Efect1() {
    kind = 0;
    groupId = TaskGroup::Efect1;
    ResetPool();
}

void Efect1::ResetPool() {
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.Reset(i, 0);
        // shadowMode -1 means no shadow; DrawEntry draws one only for modes 1 and 2.
        e.shadowMode[i] = -1;
    }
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
    const int32_t i = EntryPool::Take(counter, e.kind);
    // A negative index means the pool is full; the request is dropped without a sign to the
    // caller.
    if (i < 0) {
        return;
    }
    e.Start(i, entryKind, x, y, scale, entryAngle, param, link);

    // Ending kinds are tested first, so a kind that more than one test accepts goes to the
    // earliest family.
    if (IsEndingKind(entryKind)) {
        SetUpEndingKind(i, variant);
    } else if (IsSceneryKind(entryKind)) {
        SetUpSceneryKind(i, variant);
    } else if (IsFinalStageKind(entryKind)) {
        SetUpFinalStageKind(i, variant);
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
    // Kinds 11 to 49 take their depth from param, kinds 100 to 109 from scaleX, and all others use
    // 1: a kind 100 at scale 0.5 is projected at depth 0.5.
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
    // This differs from AddDepth for kinds 8 and 10: stars use their own projection and kind 10
    // takes its depth from velX.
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
    EntryPool::StepLive(counter, e.kind, [&](int32_t i) {
        if (IsEndingKind(e.kind[i])) {
            StepEndingKind(i);
        } else if (IsSceneryKind(e.kind[i])) {
            StepSceneryKind(i);
        } else if (IsFinalStageKind(e.kind[i])) {
            StepFinalStageKind(i);
        } else {
            StepBattleKind(i);
        }
        // A step may have freed the entry, so the kind is checked again after it and a freed entry
        // is not projected.
        if (e.kind[i] < 1000) {
            Project(i);
        }
    });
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
    // The cull margin depends on the kind: 768 * scale for kind 5, 256 * scale for 11 to 49, 512 *
    // scale for 112, and 16 * (scale - 1) for other world kinds, such as 16 at scale 2; screen
    // kinds keep 256.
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
    EntryPool::SpriteDraw d = e.Sprite(i);
    // The shadow is drawn before the sprite so that it lies beneath it: mode 1 is offset (6, 6)
    // and mode 2 is (0, 16), using the same cell with a fixed colour.
    if (e.shadowMode[i] == 1 || e.shadowMode[i] == 2) {
        EntryPool::SpriteDraw s = d;
        s.offsetX = e.shadowMode[i] == 1 ? 6.0f : 0.0f;
        s.offsetY = e.shadowMode[i] == 1 ? 6.0f : 16.0f;
        s.color = 0x60000000u;
        EntryPool::DrawSprite(sprite, s);
    }
    d.color = EntryPool::Argb(e.alpha[i], e.red[i], e.green[i], e.blue[i]);
    // On stages 7 and 6 the colour channels are replaced by a fixed tint, and only the entry's
    // alpha is kept.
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
    // Only solid kind 5 entries count, with half sizes of 160 * scale: scale 0.5 at (300, 200)
    // covers X 220..380 and Y 120..280, and the first overlap returns at once.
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
    // Entries at or above counter are not scanned, even if their kind matches.
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.kind[i] == entryKind && e.entryId[i] > best) {
            best = e.entryId[i];
        }
    }
    return best;
}

void Efect1::DigestFields(StateSink& s) const {
    // Base fields first, then the whole entry table.
    TaskEx::DigestFields(s);
    e.Digest(s);
}

int32_t Efect1::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.kind);
}
