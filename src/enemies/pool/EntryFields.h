#pragma once
// The per-entry fields every enemy pool keeps, one array per field (entry i at position i of every
// array), under one set of names. A pool's own table derives from this and adds the fields only it
// has; the entry-pool core (EntryPoolCore.h) works on these names alone.
#include <cstdint>

#include "core/StateSink.h"

template <int N> struct EntryFields {
    static constexpr int kSize = N;

    float boxX[N], boxY[N]; // hit-box centre on the screen (hit and contact tests, EntryInfo words 3-4)
    int32_t serial[N];
    int32_t kind[N];
    float worldX[N], worldY[N];
    float velX[N], velY[N];
    float aimOffsetX[N], aimOffsetY[N]; // steering goal relative to the camera or a partner
    float spriteX[N], spriteY[N];       // sprite centre on the screen (culling, on-screen tests)
    float anchorDX[N], anchorDY[N];     // an intermediate of the projection
    float angle[N];
    int32_t alpha[N];
    int32_t ringAlpha[N];
    int32_t cycle[N], lifeTimer[N]; // per-kind timers
    float srcLeft[N], srcTop[N], srcRight[N], srcBottom[N];
    int32_t textureSlot[N];
    int32_t ownerId[N];
    int32_t fireRequest[N];
    int32_t scoreValue[N];
    float scaleX[N], scaleY[N];
    float targetScale[N];
    float hitHalfW[N], hitHalfH[N];
    int32_t shadowMode[N];
    int32_t colorR[N], colorG[N], colorB[N];
    int32_t lockCount[N];
    int32_t hitLayer[N];
    float speed[N];
    float maxSpeed[N];
    float hp[N], maxHp[N];
    int32_t firePattern[N];
    int32_t fireTimer[N];
    int32_t baseFrame[N];
    int32_t animTick[N];
    int32_t bank[N];
    int32_t frame[N];
    int32_t state[N];
    int32_t subState[N];
    int32_t deathMode[N];
    int32_t itemValue[N];
    int32_t turnDivisor[N];
    int32_t flameMode[N];
    int32_t drawLayer[N];

    // Every array, whole, in declaration order.
    void DigestFields(StateSink& s) const {
        s.Add("boxX", boxX);
        s.Add("boxY", boxY);
        s.Add("serial", serial);
        s.Add("kind", kind);
        s.Add("worldX", worldX);
        s.Add("worldY", worldY);
        s.Add("velX", velX);
        s.Add("velY", velY);
        s.Add("aimOffsetX", aimOffsetX);
        s.Add("aimOffsetY", aimOffsetY);
        s.Add("spriteX", spriteX);
        s.Add("spriteY", spriteY);
        s.Add("anchorDX", anchorDX);
        s.Add("anchorDY", anchorDY);
        s.Add("angle", angle);
        s.Add("alpha", alpha);
        s.Add("ringAlpha", ringAlpha);
        s.Add("cycle", cycle);
        s.Add("lifeTimer", lifeTimer);
        s.Add("srcLeft", srcLeft);
        s.Add("srcTop", srcTop);
        s.Add("srcRight", srcRight);
        s.Add("srcBottom", srcBottom);
        s.Add("textureSlot", textureSlot);
        s.Add("ownerId", ownerId);
        s.Add("fireRequest", fireRequest);
        s.Add("scoreValue", scoreValue);
        s.Add("scaleX", scaleX);
        s.Add("scaleY", scaleY);
        s.Add("targetScale", targetScale);
        s.Add("hitHalfW", hitHalfW);
        s.Add("hitHalfH", hitHalfH);
        s.Add("shadowMode", shadowMode);
        s.Add("colorR", colorR);
        s.Add("colorG", colorG);
        s.Add("colorB", colorB);
        s.Add("lockCount", lockCount);
        s.Add("hitLayer", hitLayer);
        s.Add("speed", speed);
        s.Add("maxSpeed", maxSpeed);
        s.Add("hp", hp);
        s.Add("maxHp", maxHp);
        s.Add("firePattern", firePattern);
        s.Add("fireTimer", fireTimer);
        s.Add("baseFrame", baseFrame);
        s.Add("animTick", animTick);
        s.Add("bank", bank);
        s.Add("frame", frame);
        s.Add("state", state);
        s.Add("subState", subState);
        s.Add("deathMode", deathMode);
        s.Add("itemValue", itemValue);
        s.Add("turnDivisor", turnDivisor);
        s.Add("flameMode", flameMode);
        s.Add("drawLayer", drawLayer);
    }
};
