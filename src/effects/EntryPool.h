#pragma once
// What every effect pool shares: fixed arrays inside the task, the lowest free entry, a full pool
// that drops the request, the usedCount trim, the wrap of a world point to the copy nearest the
// camera, its projection with a depth factor and viewAngle, layered drawing, culling and the one
// sprite draw. Each pool keeps its own arrays and calls these on them.
#include <cmath>
#include <cstdint>

namespace platform {
class Sprite;
}

namespace EntryPool {

constexpr int32_t kFreeKind = 9999;
constexpr int32_t kPausedRunState = 59;

// Entries below usedCount whose marker is not free (the replay tool's state lines).
template <int N>
int32_t CountLive(int32_t usedCount, const int32_t (&marker)[N], int32_t freeValue = kFreeKind) {
    int32_t live = 0;
    for (int32_t i = 0; i < usedCount && i < N; ++i) {
        live += marker[i] != freeValue ? 1 : 0;
    }
    return live;
}

// The lowest index whose marker is free, or -1 when the pool is full.
template <int N> int32_t FindFree(const int32_t (&marker)[N], int32_t freeValue = kFreeKind) {
    for (int32_t i = 0; i < N; ++i) {
        if (marker[i] == freeValue) {
            return i;
        }
    }
    return -1;
}

// usedCount covers a newly taken index.
inline void Cover(int32_t& usedCount, int32_t index) {
    if (index + 1 > usedCount) {
        usedCount = index + 1;
    }
}

// After the entry at usedCount - 1 was freed: lowers usedCount past it and every free entry below.
template <int N> void Trim(int32_t& usedCount, const int32_t (&marker)[N], int32_t freeValue = kFreeKind) {
    if (usedCount > N) {
        usedCount = N;
    }
    if (usedCount > 0) {
        --usedCount;
    }
    while (usedCount > 0 && marker[usedCount - 1] == freeValue) {
        --usedCount;
    }
}

// Marks an entry free; trims when it was the last one in use.
template <int N>
void Free(int32_t& usedCount, int32_t (&marker)[N], int32_t index, int32_t freeValue = kFreeKind) {
    if (index < 0 || index >= N) {
        return;
    }
    marker[index] = freeValue;
    if (index == usedCount - 1) {
        Trim(usedCount, marker, freeValue);
    }
}

// Takes the lowest free entry into usedCount; -1 when the pool is full and the request is dropped.
template <int N> int32_t Take(int32_t& usedCount, const int32_t (&marker)[N]) {
    const int32_t i = FindFree(marker);
    if (i >= 0) {
        Cover(usedCount, i);
    }
    return i;
}

// Sets entry i's source cell; every pool's table names it srcLeft, srcTop, srcRight, srcBottom.
template <class Table> void SetCell(Table& t, int32_t i, float left, float top, float right, float bottom) {
    t.srcLeft[i] = left;
    t.srcTop[i] = top;
    t.srcRight[i] = right;
    t.srcBottom[i] = bottom;
}

// True while the game is paused: the pools neither move nor age their entries.
bool Paused();

// Moves a world point by one world period per axis to the copy nearest the camera (y, then x).
void WrapToCamera(float& worldX, float& worldY);

// Screen point of a world point; the distance from the camera is multiplied by `depth` before it is
// turned by viewAngle about the view anchor (a depth below 1 is a deeper, slower layer).
void Project(float worldX, float worldY, float depth, float& screenX, float& screenY);

// Steps every entry in use, in index order, unless the game is paused. usedCount is re-read after
// every step: entries added during the pass are stepped in it too.
template <int N, class Step> void StepLive(const int32_t& usedCount, const int32_t (&kind)[N], Step step) {
    if (Paused()) {
        return;
    }
    for (int32_t i = 0; i < usedCount; ++i) {
        if (kind[i] != kFreeKind) {
            step(i);
        }
    }
}

// Wrap, then project.
inline void WrapAndProject(float& worldX, float& worldY, float depth, float& screenX, float& screenY) {
    WrapToCamera(worldX, worldY);
    Project(worldX, worldY, depth, screenX, screenY);
}

// Strictly inside the play field widened by (marginX, marginY).
bool InField(float x, float y, float marginX, float marginY);

// Visits the entries below usedCount layer by layer (layer 0 first, index order within a layer),
// counting every entry met, free or not, until the count reaches usedCount (re-read after each
// layer). `visit(i)` is called for every entry of the layer; it skips the free ones itself.
template <int N, class Visit>
void DrawLayers(const int32_t& usedCount, const int32_t (&layer)[N], Visit visit) {
    int32_t counted = 0;
    for (int32_t l = 0; counted < usedCount; ++l) {
        const int32_t used = usedCount < N ? usedCount : N;
        for (int32_t i = 0; i < used; ++i) {
            if (layer[i] == l) {
                ++counted;
                visit(i);
            }
        }
        // A negative layer is never met; stop rather than loop for ever.
        if (l > 100000) {
            return;
        }
    }
}

// One sprite of a pool: source cell (truncated), centre, scale, rotation about the screen point,
// position (x / sx, y / sy) so that the scaled centre lands on (x, y); colour ARGB. Counts the draw
// and sets the identity transform again. A zero scale draws nothing (the cell has no size).
struct SpriteDraw {
    int32_t textureSlot = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    float centerX = 0, centerY = 0;
    float x = 0, y = 0;
    float offsetX = 0, offsetY = 0; // moves the cell but not the rotation centre (drop shadows)
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    uint32_t color = 0xFFFFFFFFu;
};
void DrawSprite(platform::Sprite* sprite, const SpriteDraw& d);

// Entry i's sheet and cell, turning about the middle of the cell, placed at (x, y); scale 1, no
// rotation, white.
template <class Table> SpriteDraw CellSprite(const Table& t, int32_t i, float x, float y) {
    SpriteDraw d;
    d.textureSlot = t.textureSlot[i];
    d.left = t.srcLeft[i];
    d.top = t.srcTop[i];
    d.right = t.srcRight[i];
    d.bottom = t.srcBottom[i];
    d.centerX = (t.srcRight[i] - t.srcLeft[i]) / 2.0f;
    d.centerY = (t.srcBottom[i] - t.srcTop[i]) / 2.0f;
    d.x = x;
    d.y = y;
    return d;
}

// alpha << 24 | red << 16 | green << 8 | blue, each channel's low byte.
inline uint32_t Argb(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    return (static_cast<uint32_t>(alpha) & 255u) << 24 | (static_cast<uint32_t>(red) & 255u) << 16 |
           (static_cast<uint32_t>(green) & 255u) << 8 | (static_cast<uint32_t>(blue) & 255u);
}

// One frame of a gliding piece: its speed is divided by `drag`, its velocity turned along `angle`,
// and it moves by that velocity.
inline void Glide(float& speed, float drag, float angle, float& velX, float& velY, float& worldX,
                  float& worldY) {
    speed = speed / drag;
    velX = std::cos(angle) * speed;
    velY = std::sin(angle) * speed;
    worldX += velX;
    worldY += velY;
}

// A puff's alpha on the t-th frame of its life: up 30 a frame for two frames, 96 on the third, then
// down 4 a frame; false on the 24th frame, when the puff is done (alpha is left as it was).
inline bool FadePuff(int32_t t, int32_t& alpha) {
    if (t < 3) {
        alpha += 30;
    } else if (t == 3) {
        alpha = 96;
    } else if (t < 24) {
        alpha -= 4;
    } else {
        return false;
    }
    return true;
}

// A glow or smoke puff that swells by 0.05 a frame, brightens by 4 a frame while younger than 30
// frames and then dims by 6; true once it has faded out (alpha held at 0), when it is to be freed.
inline bool SwellAndFade(int32_t& age, float& scaleX, float& scaleY, int32_t& alpha) {
    age += 1;
    scaleX += 0.05f;
    scaleY += 0.05f;
    if (age < 30) {
        alpha += 4;
        return false;
    }
    alpha -= 6;
    if (alpha < 0) {
        alpha = 0;
        return true;
    }
    return false;
}

// rand() % n, or 0 without a modulo when n is not positive; the number is drawn either way so the
// sequence of draws does not depend on a world size or count.
int32_t RandMod(int32_t n);

// (rand() % 628) / 100 in whole numbers: one of the whole radians 0..6.
float WholeRadian();

} // namespace EntryPool
