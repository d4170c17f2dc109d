/*
 * Runs stage 2. At construction it places ground objects on the marker cells. Each update, the
 * script opens the start message and the title once the ship launches, then drives a timed stream
 * of fighters from a latched camera point. A three-pass tile renderer draws the map, with an
 * overlay frame that AfterScroll advances. spawnTimer carries the stream's progress across frames,
 * and objectSerial numbers every spawned object.
 */
#include "Stage2.h"

#include "StagePartners.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"

namespace {

constexpr int32_t kStreamOwner = 77777;
constexpr int32_t kRaisedBase = 25;
constexpr uint32_t kOverlayAlpha = 96, kShadowAlpha = 64;

} // namespace

Stage2::Stage2(int32_t mode) {
    startCounter = -1;
    animCounter = animFrame = 0;
    Construct(mode);
}

void Stage2::DigestFields(StateSink& s) const {
    StageGrid<200>::DigestFields(s);
    s.Add("startCounter", startCounter);
    s.Add("animCounter", animCounter);
    s.Add("animFrame", animFrame);
}

bool Stage2::IsRaised(int32_t value) {
    // Atlas columns 5-7 of rows 2-6.
    return value >= 16 && value < 56 && value % 8 >= 5;
}

void Stage2::ConstructTail() {
    PlaceMapObjects(kLayerTiles);
    startCounter = 0;
}

void Stage2::PlaceMapObject(int32_t row, int32_t col, int32_t value) {
    if (value != kMarker) {
        return;
    }
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool == nullptr) {
        return;
    }
    // The object is centred in its 32-px cell: row 2, col 3 gives (112, 80). A serial is taken
    // only when a pool exists.
    StagePartners::Get().AddEnemyL(pool, kGroundObjectKind, static_cast<float>(col * 32 + 16),
                                   static_cast<float>(row * 32 + 16), 0.0f, objectSerial++, 0, 9999);
}

void Stage2::OnScript() {
    // The start message and the title count from the launch.
    if (startCounter == -1) {
        // Dock state 81 sets the count to 0. The next update makes it 1 and opens the message, so
        // the title at 101 comes 100 updates later.
        if (playerDockState == 81) {
            startCounter = 0;
        }
    } else {
        ++startCounter;
    }
    const StageParams& p = Params();
    if (startCounter == 1) {
        OpenWindowMessage(p.startMessage, 1, 336.0f, 400, 1);
    }
    if (startCounter == 101) {
        ShowLine(p.titleText, viewAnchorX, 320.0f, 1, 1.25f, p.titlePriority, p.titleLife);
    }
    Stream();
}

void Stage2::Stream() {
    StagePartners& parts = StagePartners::Get();
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    // A run starts only after frame 300, while idle, and when no kind-9 fighter is left from the
    // last run.
    if (sceneFrame > 300 && spawnTimer == 0 && pool != nullptr &&
        parts.CountEnemyHKind(pool, kStreamKind) == 0) {
        spawnTimer = 1;
        pool->counter2 = 0;
    }
    if (spawnTimer == 0) {
        return;
    }
    if (playerDockState == 2) {
        ++spawnTimer;
        if (spawnTimer == 501) {
            screenX = cameraX;
            screenY = cameraY;
        }
    }
    // A timer that stands on a multiple of 25 adds again in every frame it stands there.
    if (spawnTimer > 501 && spawnTimer % 25 == 0) {
        const int32_t serial = objectSerial++;
        if (pool != nullptr) {
            parts.AddEnemyH(pool, kStreamKind, screenX, screenY, 0.0f, serial, kStreamOwner);
        }
        if (spawnTimer == 875) {
            ++timedSpawnCount;
            spawnTimer = 0;
        }
    }
}

void Stage2::AfterScroll() {
    ++animCounter;
    // One overlay step per 13 calls, cycling animFrame through 0..7.
    if (animCounter > 12) {
        animFrame = animFrame >= 7 ? 0 : animFrame + 1;
        animCounter = 0;
    }
}

void Stage2::DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d) {
    const platform::Texture* atlas = textureSlots[kAtlasSlot];
    const platform::Vec3 centre{16.0f, 16.0f, 0.0f};
    const uint32_t grey = d.colour & 0xFFFFFFu;
    auto tile = [&](int32_t t, float x, uint32_t argb) {
        // Tile t sits at column t % 8, row t / 8 of a 32-px atlas grid, so t = 21 reads the source
        // from (160, 64) to (192, 96).
        const platform::RectI src{t % 8 * 32, t / 8 * 32, t % 8 * 32 + 32, t / 8 * 32 + 32};
        const platform::Vec3 at{x, d.y, 0.0f};
        sprite->Draw(atlas, &src, &centre, &at, argb);
        ++drawCount;
    };
    // Ground: empty cells show nothing, raised cells their base.
    for (int32_t j = d.from; j < d.to; ++j) {
        const int32_t v = row[WrapIndex(windowCol + j, mapCols)];
        if (v != 0 && v >= 0 && v < 64) {
            // Raised cells draw tile 25 here and their own tile in the last pass, so they end up
            // above the overlay.
            tile(IsRaised(v) ? kRaisedBase : v, d.x0 + 32.0f * j, d.colour);
        }
    }
    for (int32_t j = d.from; j < d.to; ++j) {
        tile(animFrame, d.x0 + 32.0f * j, kOverlayAlpha << 24 | grey);
    }
    for (int32_t j = d.from; j < d.to; ++j) {
        const int32_t v = row[WrapIndex(windowCol + j, mapCols)];
        if (IsRaised(v)) {
            // The shadow is drawn first, shifted 16 px right, so the tile covers its left half.
            tile(v, d.x0 + 32.0f * j + 16.0f, kShadowAlpha << 24);
            tile(v, d.x0 + 32.0f * j, d.colour);
        }
    }
}
