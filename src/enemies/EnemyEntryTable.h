/*
 * Holds an enemy pool's per-entry fields as parallel arrays sized by N. Reset puts one entry back
 * to its starting values, and ResetAll runs it over every index. FillInfo copies the fields of the
 * shared EntryInfo record out of one entry. A pool calls ResetAll when it is made or reset, and
 * other tasks read an entry through FillInfo.
 */
#pragma once
// The per-entry record of the enemy pools, one array per field (entry i at position i of every
// array). The pools that share this record keep one table of it inside their task block.
#include <cstdint>
#include <cstring>

#include "EntryInfo.h"

// Each entry has room for this many sub-box positions; subBoxCount says how many are in use, and
// Reset zeroes all of them while setting the count to 1.
constexpr int kSubBoxes = 16;

template <int N> struct EnemyEntryTable {
    static constexpr int kSize = N;

    int32_t serial[N];
    int32_t kind[N];
    char callSign[N][20];
    float screenX[N], screenY[N];
    float worldX[N], worldY[N];
    float velX[N], velY[N];
    float aimOffsetX[N], aimOffsetY[N];
    float hitX[N], hitY[N];
    float viewX[N], viewY[N];
    float angle[N];
    float targetAngle[N];
    int32_t alpha[N];
    int32_t timerA[N], timerB[N];
    float srcLeft[N], srcTop[N], srcRight[N], srcBottom[N];
    int32_t textureSlot[N];
    int32_t ownerId[N];
    int32_t fireRequest[N];
    int32_t scoreValue[N];
    int32_t animTick[N];
    int32_t bank[N];
    float scaleX[N], scaleY[N];
    float targetScale[N];
    float hitHalfW[N], hitHalfH[N];
    int32_t shadowMode[N];
    int32_t colorR[N], colorG[N], colorB[N];
    int32_t ringAlpha[N];
    int32_t lockCount[N];
    int32_t hitLayer[N];
    float speed[N];
    float cruiseSpeed[N];
    float hp[N], maxHp[N];
    int32_t firePattern[N];
    int32_t fireTimer[N];
    int32_t baseFrame[N];
    int32_t frame[N];
    int32_t state[N];
    int32_t subState[N];
    int32_t deathMode[N];
    int32_t itemValue[N];
    int32_t killReport[N];
    int32_t lockBlink[N];
    int32_t flameMode[N];
    int32_t turnDivisor[N];
    int32_t partner[N];
    float maxSpeed[N];
    int32_t subBoxCount[N];
    float subScreenX[N][kSubBoxes], subScreenY[N][kSubBoxes];
    float subWorldX[N][kSubBoxes], subWorldY[N][kSubBoxes];
    int32_t drawLayer[N];

    // The values every entry has when the pool is made or reset.
    void Reset(int i) {
        serial[i] = 0;
        kind[i] = kFreeEntryKind;
        std::memset(callSign[i], 0, 10); // the rest of the field is left as it was
        screenX[i] = screenY[i] = worldX[i] = worldY[i] = 0.0f;
        velX[i] = velY[i] = aimOffsetX[i] = aimOffsetY[i] = 0.0f;
        hitX[i] = hitY[i] = viewX[i] = viewY[i] = 0.0f;
        angle[i] = targetAngle[i] = 0.0f;
        // Alpha, the three colour channels and ringAlpha all start at 255, the top of an 8-bit
        // channel.
        alpha[i] = 255;
        timerA[i] = timerB[i] = 0;
        srcLeft[i] = srcTop[i] = srcRight[i] = srcBottom[i] = 0.0f;
        textureSlot[i] = 2;
        ownerId[i] = -2;
        fireRequest[i] = -1;
        scoreValue[i] = 100;
        animTick[i] = bank[i] = 0;
        // Both scales and the target scale start equal at 0.75, so a set-up that changes none of
        // them keeps the entry at three quarters size.
        scaleX[i] = scaleY[i] = targetScale[i] = 0.75f;
        hitHalfW[i] = hitHalfH[i] = 16.0f;
        shadowMode[i] = -1;
        colorR[i] = colorG[i] = colorB[i] = 255;
        ringAlpha[i] = 255;
        lockCount[i] = -1;
        hitLayer[i] = 76;
        speed[i] = cruiseSpeed[i] = 0.0f;
        hp[i] = maxHp[i] = 0.0f;
        firePattern[i] = fireTimer[i] = baseFrame[i] = frame[i] = 0;
        state[i] = 2;
        subState[i] = -1;
        deathMode[i] = -1;
        itemValue[i] = 100;
        killReport[i] = 1;
        lockBlink[i] = 1;
        flameMode[i] = 1;
        turnDivisor[i] = partner[i] = 0;
        maxSpeed[i] = 0.0f;
        subBoxCount[i] = 1;
        std::memset(subScreenX[i], 0, sizeof subScreenX[i]);
        std::memset(subScreenY[i], 0, sizeof subScreenY[i]);
        std::memset(subWorldX[i], 0, sizeof subWorldX[i]);
        std::memset(subWorldY[i], 0, sizeof subWorldY[i]);
        drawLayer[i] = 0;
    }

    // Visits every index from 0 to N-1, not only those below the pool's used count, so the whole
    // table returns to its starting values.
    void ResetAll() {
        for (int i = 0; i < N; ++i) {
            Reset(i);
        }
    }

    // No check of the index or the kind: a free entry gives its stale values with kind 9999.
    void FillInfo(int i, EntryInfo* record) const {
        // A null record is ignored and the caller gets no error.
        if (record == nullptr) {
            return;
        }
        record->kind = kind[i];
        record->worldX = worldX[i];
        record->worldY = worldY[i];
        record->screenX = screenX[i];
        record->screenY = screenY[i];
        record->angle = angle[i];
        // The record has one scale, so scaleX stands for both axes; an entry whose scaleY differs
        // reports its x scale only.
        record->scale = scaleX[i];
        record->hitLayer = hitLayer[i];
        record->state = state[i];
        record->subState = subState[i];
    }
};
