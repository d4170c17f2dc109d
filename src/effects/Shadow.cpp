/*
 * Keeps a fixed pool of ground shadows, each tied to an owner by a source code and an owner id.
 * The owner is either a boss or EnemyM task found by serial, or an entry index in an enemy pool.
 * AddEntry takes the lowest free slot and projects it at once. Each Update looks up every used
 * shadow's owner again, copies its angle, alpha and scale, moves the shadow to the owner's point
 * plus a ground offset (except on stage 3), projects it again and applies the stage rules. A
 * shadow whose owner is gone is freed, and Draw culls against a widened view and draws each cell
 * black with only its alpha.
 */
#include "Shadow.h"

#include "core/StateSink.h"

#include "Efect1.h"
#include "EntryPool.h"
#include "StageTiles.h"
#include "bosses/Boss.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "enemies/z/EnemyZ.h"

namespace {

// These world px are added to the owner's x on every stage but 3, so the shadow is placed 64 px
// along world x from its owner.
constexpr float kGroundOffset = 64.0f;
constexpr int32_t kCoverTile = 63;

// The task of `group` whose serial is `serial`, in list order.
const TaskEx* FindBySerial(int32_t group, int32_t serial) {
    // Serials are compared through GetTaskInfo for each index up to the group's count. A missing
    // task before that count ends the search with no match.
    const int32_t n = CountTasksOfGroup(group);
    for (int32_t k = 0; k < n; ++k) {
        const TaskEx* t = FindTaskByGroup(group, k);
        if (t == nullptr) {
            return nullptr;
        }
        TaskInfo info;
        GetTaskInfo(&info, t);
        if (info.serial == serial) {
            return t;
        }
    }
    return nullptr;
}

// Reads a pool entry through its record; false when the pool is missing or the entry is free.
template <class Pool>
bool ReadPoolEntry(int32_t group, int32_t index, float scaleFactor, float& wx, float& wy, float& angle,
                   float& sx, float& sy) {
    const Pool* pool = static_cast<const Pool*>(FindTaskByGroup(group, 0));
    if (pool == nullptr || index < 0 || index >= Pool::kEntries) {
        return false;
    }
    EntryInfo info;
    ReadEntryInfo(*pool, &info, index);
    if (info.kind == kFreeEntryKind) {
        return false;
    }
    wx = info.worldX;
    wy = info.worldY;
    angle = info.angle;
    // The scale is read from the pool's own arrays and multiplied by the factor. EnemyH uses 0.5,
    // so an entry at scale 1 casts a shadow at 0.5.
    sx = pool->e.scaleX[index] * scaleFactor;
    sy = pool->e.scaleY[index] * scaleFactor;
    return true;
}

} // namespace

Shadow::Shadow() {
    kind = 0;
    groupId = TaskGroup::Shadow;
    counter = 0;
    // Every entry starts free with draw flag 1, and ApplyStageRule leaves that flag alone on
    // stages other than 3 and 9.
    for (int32_t i = 0; i < kEntries; ++i) {
        e.sourceCode[i] = 0;
        e.entryIndex[i] = 0;
        e.ownerId[i] = kFreeOwner;
        e.worldX[i] = e.worldY[i] = e.screenX[i] = e.screenY[i] = 0.0f;
        e.scaleX[i] = e.scaleY[i] = e.angle[i] = 0.0f;
        e.alpha[i] = 0;
        e.srcLeft[i] = e.srcTop[i] = e.srcRight[i] = e.srcBottom[i] = 0.0f;
        e.textureSlot[i] = 0;
        e.drawFlag[i] = 1;
    }
}

void Shadow::AddEntry(int32_t sourceCode, int32_t ownerId, float x, float y, float sx, float sy,
                      float entryAngle, int32_t slot, float left, float right, float top, float bottom) {
    // A full pool drops the shadow. The cell arguments arrive as left, right, top, bottom, not in
    // SetCell's left, top, right, bottom order.
    const int32_t i = EntryPool::FindFree(e.ownerId, kFreeOwner);
    if (i < 0) {
        return;
    }
    e.sourceCode[i] = sourceCode;
    e.ownerId[i] = ownerId;
    e.entryIndex[i] = i;
    e.worldX[i] = x;
    e.worldY[i] = y;
    e.scaleX[i] = sx;
    e.scaleY[i] = sy;
    e.angle[i] = entryAngle;
    e.textureSlot[i] = slot;
    e.srcLeft[i] = left;
    e.srcRight[i] = right;
    e.srcTop[i] = top;
    e.srcBottom[i] = bottom;
    e.alpha[i] = 0; // invisible until its first update
    EntryPool::Cover(counter, i);
    // Projecting here sets screenX and screenY before the first Update or Draw reads them.
    EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], 1.0f, e.screenX[i], e.screenY[i]);
}

void Shadow::SetSourceRect(int32_t ownerId, float left, float right, float top, float bottom) {
    // Every entry with this owner id in the whole array is changed, not only those below counter.
    // SetPosition, by contrast, stops at the first match below counter.
    for (int32_t i = 0; i < kEntries; ++i) {
        if (e.ownerId[i] == ownerId) {
            e.srcLeft[i] = left;
            e.srcRight[i] = right;
            e.srcTop[i] = top;
            e.srcBottom[i] = bottom;
        }
    }
}

void Shadow::SetPosition(int32_t ownerId, float x, float y) {
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.ownerId[i] == ownerId) {
            e.worldX[i] = x;
            e.worldY[i] = y;
            return;
        }
    }
}

void Shadow::FreeEntry(int32_t i) {
    // Freeing the last used entry trims counter down past it and past any free entries below it.
    EntryPool::Free(counter, e.ownerId, i, kFreeOwner);
}

bool Shadow::FindOwner(int32_t i, Owner& owner) const {
    const int32_t id = e.ownerId[i];
    // Returns false only when a boss, an EnemyM task or a pool entry cannot be found. Other codes
    // keep their shadow and leave owner as the caller zeroed it.
    switch (e.sourceCode[i]) {
    case kSourceBoss: {
        const Boss* boss = static_cast<const Boss*>(FindBySerial(TaskGroup::Boss, id));
        if (boss == nullptr) {
            return false;
        }
        // Task owners cast a shadow at a quarter of their own alpha.
        owner = {boss->worldX, boss->worldY, boss->angle, boss->scaleX, boss->scaleY, boss->alpha / 4};
        return true;
    }
    case kSourceEnemyM: {
        const EnemyM* object = static_cast<const EnemyM*>(FindBySerial(TaskGroup::EnemyM, id));
        if (object == nullptr) {
            return false;
        }
        owner = {object->worldX, object->worldY, object->angle,
                 object->scaleX, object->scaleY, object->alpha / 4};
        return true;
    }
    case kSourceEnemyL:
        // Pool owners cast a fixed alpha of 64, and their scale factor is 1 except for EnemyH.
        owner.alpha = 64;
        return ReadPoolEntry<EnemyL>(TaskGroup::EnemyL, id, 1.0f, owner.worldX, owner.worldY, owner.angle,
                                     owner.scaleX, owner.scaleY);
    case kSourceEnemyH:
        owner.alpha = 64;
        return ReadPoolEntry<EnemyH>(TaskGroup::EnemyH, id, 0.5f, owner.worldX, owner.worldY, owner.angle,
                                     owner.scaleX, owner.scaleY);
    case kSourceEnemyX:
        owner.alpha = 64;
        return ReadPoolEntry<EnemyX>(TaskGroup::EnemyX, id, 1.0f, owner.worldX, owner.worldY, owner.angle,
                                     owner.scaleX, owner.scaleY);
    case kSourceEnemyZ:
        // The final stage's floor pool registers its own code, so its shadows follow its entries
        // and not the EnemyL entry that happens to share the index.
        owner.alpha = 64;
        return ReadPoolEntry<EnemyZ>(TaskGroup::EnemyZ, id, 1.0f, owner.worldX, owner.worldY, owner.angle,
                                     owner.scaleX, owner.scaleY);
    default:
        return true;
    }
}

void Shadow::Update() {
    for (int32_t i = 0; i < counter; ++i) {
        if (e.ownerId[i] != kFreeOwner) {
            const int32_t code = e.sourceCode[i];
            // Codes outside this list are still projected each frame, but they keep the position,
            // angle, scale and the alpha of 0 they were added with.
            const bool follows = code == kSourceBoss || code == kSourceEnemyM || code == kSourceEnemyH ||
                                 code == kSourceEnemyX || code == kSourceEnemyL || code == kSourceEnemyZ;
            Owner owner{};
            if (!FindOwner(i, owner)) {
                // One shadow is let go per frame; the rest keep last frame's place until the next.
                FreeEntry(i);
                return;
            }
            if (follows) {
                e.angle[i] = owner.angle;
                e.alpha[i] = owner.alpha;
                e.scaleX[i] = owner.scaleX;
                e.scaleY[i] = owner.scaleY;
                if (stageId == 3) {
                    // On stage 3 the scale is remapped and the position stays as added or as set
                    // by SetPosition. Example: owner scale 1 gives 0.4 and owner scale 0.5 gives
                    // 0.5, so a larger owner casts a smaller shadow.
                    e.scaleX[i] = (1.0f - e.scaleX[i]) / 5.0f + 0.4f;
                    e.scaleY[i] = (1.0f - e.scaleY[i]) / 5.0f + 0.4f;
                } else {
                    e.worldX[i] = owner.worldX + kGroundOffset;
                    e.worldY[i] = owner.worldY;
                }
            }
            EntryPool::WrapAndProject(e.worldX[i], e.worldY[i], 1.0f, e.screenX[i], e.screenY[i]);
        }
        // This also runs for free entries below counter.
        ApplyStageRule(i);
    }
}

// Stage 3 hides a shadow over cover tiles unless a solid obstacle lies under it; stage 9 shows all.
void Shadow::ApplyStageRule(int32_t i) {
    if (stageId == 3) {
        e.drawFlag[i] = 1;
        int32_t cell = 0;
        // Only tile 63 can hide a shadow. HitTestSolid is then asked about a 4 px box round the
        // screen point, and the shadow stays visible only when that call returns 6.
        if (ReadStageTile(e.worldX[i], e.worldY[i], cell) && cell == kCoverTile) {
            const Efect1* effects = static_cast<const Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
            const bool onObstacle =
                effects != nullptr && effects->HitTestSolid(e.screenX[i] - 2.0f, e.screenY[i] - 2.0f,
                                                            e.screenX[i] + 2.0f, e.screenY[i] + 2.0f) == 6;
            if (!onObstacle) {
                e.drawFlag[i] = -1;
            }
        }
    } else if (stageId == 9) {
        e.drawFlag[i] = 1;
    }
}

void Shadow::Draw(platform::Sprite* sprite) {
    // The cull box is centred on the view anchor in x and on the anchor less centerOffsetY in y.
    // Because halfY is midY + 512, the vertical range runs from -512 to 2 * midY + 512, and the
    // horizontal one reaches fieldRight + 512 on the right.
    const float halfX = fieldRight - viewAnchorX + 512.0f;
    const float midY = viewAnchorY - centerOffsetY;
    const float halfY = midY + 512.0f;
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (e.ownerId[i] == kFreeOwner || e.drawFlag[i] != 1) {
            continue;
        }
        const float x = e.screenX[i];
        const float y = e.screenY[i];
        if (!(x > viewAnchorX - halfX && x < viewAnchorX + halfX && y > midY - halfY && y < midY + halfY)) {
            continue;
        }
        EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, x, y);
        d.scaleX = e.scaleX[i];
        d.scaleY = e.scaleY[i];
        d.rotation = e.angle[i] + viewAngle;
        // RGB stays 0, so the cell is drawn black with the entry's alpha; alpha 64 gives
        // 0x40000000.
        d.color = static_cast<uint32_t>(e.alpha[i] & 255) << 24;
        EntryPool::DrawSprite(sprite, d);
    }
}

void Shadow::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("sourceCode", e.sourceCode), s.Add("entryIndex", e.entryIndex), s.Add("ownerId", e.ownerId);
    s.Add("worldX", e.worldX), s.Add("worldY", e.worldY), s.Add("screenX", e.screenX);
    s.Add("screenY", e.screenY), s.Add("scaleX", e.scaleX), s.Add("scaleY", e.scaleY);
    s.Add("angle", e.angle);
    s.Add("alpha", e.alpha), s.Add("srcLeft", e.srcLeft), s.Add("srcTop", e.srcTop);
    s.Add("srcRight", e.srcRight), s.Add("srcBottom", e.srcBottom), s.Add("textureSlot", e.textureSlot);
    s.Add("drawFlag", e.drawFlag);
}

int32_t Shadow::LiveEntryCount() const {
    // Counts the entries below counter whose owner id is not the free marker.
    return EntryPool::CountLive(counter, e.ownerId, kFreeOwner);
}
