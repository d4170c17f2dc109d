#pragma once
// The per-entry record of the sky pool (Efect0) and the effect and scenery pool (Efect1), one array
// per field (entry i at position i of every array). Each pool keeps one table of it inside its task
// block. The sky pool has no use for spin and solid; they stay at their add values there.
#include <cstdint>

#include "EntryPool.h"
#include "core/StateSink.h"
#include "core/globals.h"

template <int N> struct EffectEntryTable {
    static constexpr int kSize = N;

    int32_t entryId[N];
    int32_t kind[N];
    float worldX[N], worldY[N];
    float velX[N], velY[N];
    float speed[N];
    float screenX[N], screenY[N];
    float scaleX[N], scaleY[N];
    float param[N];
    float angle[N];
    int32_t alpha[N];
    int32_t red[N], green[N], blue[N];
    int32_t tick[N];
    int32_t timer[N];
    float spin[N];
    int32_t frame[N];
    float srcLeft[N], srcTop[N], srcRight[N], srcBottom[N];
    int32_t textureSlot[N];
    int32_t solid[N];
    int32_t state[N];
    int32_t drawLayer[N];
    int32_t shadowMode[N];
    int32_t linkId[N];

    // A free entry as the pool is made or reset; the shadow mode is left to the pool.
    void Reset(int32_t i, int32_t freeLink) {
        entryId[i] = 0;
        kind[i] = EntryPool::kFreeKind;
        worldX[i] = worldY[i] = velX[i] = velY[i] = speed[i] = 0.0f;
        screenX[i] = screenY[i] = scaleX[i] = scaleY[i] = param[i] = angle[i] = 0.0f;
        alpha[i] = 0;
        SetGrey(i, 255);
        tick[i] = timer[i] = 0;
        spin[i] = 0.0f;
        frame[i] = 0;
        SetCell(i, 0.0f, 0.0f, 0.0f, 0.0f);
        textureSlot[i] = 0;
        solid[i] = 1;
        state[i] = 2;
        drawLayer[i] = 2;
        linkId[i] = freeLink;
    }

    // The common start of an add. Velocity, speed, screen point, cell and sheet keep what the slot
    // held unless the kind sets them.
    void Start(int32_t i, int32_t entryKind, float x, float y, float scale, float entryAngle,
               float entryParam, int32_t link) {
        entryId[i] = i;
        kind[i] = entryKind;
        worldX[i] = x;
        worldY[i] = y;
        scaleX[i] = scaleY[i] = scale;
        param[i] = entryParam;
        angle[i] = entryAngle;
        alpha[i] = 0;
        SetGrey(i, 255);
        tick[i] = timer[i] = 0;
        spin[i] = 0.0f;
        frame[i] = 0;
        solid[i] = 1;
        state[i] = 2;
        drawLayer[i] = 2;
        shadowMode[i] = -1;
        linkId[i] = link;
    }

    void SetCell(int32_t i, float left, float top, float right, float bottom) {
        EntryPool::SetCell(*this, i, left, top, right, bottom);
    }

    // Every array whole, free entries too, for the state digest.
    void Digest(StateSink& s) const {
        s.Add("entryId", entryId), s.Add("kind", kind), s.Add("worldX", worldX), s.Add("worldY", worldY);
        s.Add("velX", velX), s.Add("velY", velY), s.Add("speed", speed);
        s.Add("screenX", screenX), s.Add("screenY", screenY);
        s.Add("scaleX", scaleX), s.Add("scaleY", scaleY);
        s.Add("param", param), s.Add("angle", angle), s.Add("alpha", alpha);
        s.Add("red", red), s.Add("green", green), s.Add("blue", blue);
        s.Add("tick", tick), s.Add("timer", timer), s.Add("spin", spin), s.Add("frame", frame);
        s.Add("srcLeft", srcLeft), s.Add("srcTop", srcTop), s.Add("srcRight", srcRight);
        s.Add("srcBottom", srcBottom), s.Add("textureSlot", textureSlot), s.Add("solid", solid);
        s.Add("state", state), s.Add("drawLayer", drawLayer), s.Add("shadowMode", shadowMode);
        s.Add("linkId", linkId);
    }

    // Once tick passes `hold`, the next of four cells of `cellWidth` along the strip that starts at
    // `left`.
    void AdvanceStrip(int32_t i, int32_t hold, float left, float cellWidth) {
        tick[i] += 1;
        if (tick[i] > hold) {
            tick[i] = 0;
            frame[i] = frame[i] >= 3 ? 0 : frame[i] + 1;
            srcLeft[i] = left + cellWidth * static_cast<float>(frame[i]);
            srcRight[i] = srcLeft[i] + cellWidth;
        }
    }

    void SetGrey(int32_t i, int32_t grey) { red[i] = green[i] = blue[i] = grey; }

    // The entry's cell at its screen point with its scales, turned by its angle and the view; white.
    EntryPool::SpriteDraw Sprite(int32_t i) const {
        EntryPool::SpriteDraw d = EntryPool::CellSprite(*this, i, screenX[i], screenY[i]);
        d.scaleX = scaleX[i];
        d.scaleY = scaleY[i];
        d.rotation = angle[i] + viewAngle;
        return d;
    }
};
