#pragma once
// The entry record of the EnemyL and EnemyZ pools: the shared entry fields plus the call-sign, the
// second heading and speed, the tally and lock-blink flags, the partner and up to 16 sub-boxes.
#include <cstdint>
#include <cstring>

#include "enemies/pool/EntryFields.h"
#include "enemies/pool/EntryInfo.h"

constexpr int kSubBoxes = 16;

template <int N> struct EnemyEntryTable : EntryFields<N> {
    char callSign[N][20];
    float targetAngle[N];
    float cruiseSpeed[N];
    int32_t killReport[N];
    int32_t lockBlink[N];
    int32_t partner[N];
    int32_t subBoxCount[N];
    float subScreenX[N][kSubBoxes], subScreenY[N][kSubBoxes];
    float subWorldX[N][kSubBoxes], subWorldY[N][kSubBoxes];

    // The values every entry has when the pool is made or reset.
    void Reset(int i) {
        this->serial[i] = 0;
        this->kind[i] = kFreeEntryKind;
        std::memset(callSign[i], 0, 10); // the rest of the field is left as it was
        this->boxX[i] = this->boxY[i] = this->worldX[i] = this->worldY[i] = 0.0f;
        this->velX[i] = this->velY[i] = this->aimOffsetX[i] = this->aimOffsetY[i] = 0.0f;
        this->spriteX[i] = this->spriteY[i] = this->anchorDX[i] = this->anchorDY[i] = 0.0f;
        this->angle[i] = targetAngle[i] = 0.0f;
        this->alpha[i] = 255;
        this->cycle[i] = this->lifeTimer[i] = 0;
        this->srcLeft[i] = this->srcTop[i] = this->srcRight[i] = this->srcBottom[i] = 0.0f;
        this->textureSlot[i] = 2;
        this->ownerId[i] = -2;
        this->fireRequest[i] = -1;
        this->scoreValue[i] = 100;
        this->animTick[i] = this->bank[i] = 0;
        this->scaleX[i] = this->scaleY[i] = this->targetScale[i] = 0.75f;
        this->hitHalfW[i] = this->hitHalfH[i] = 16.0f;
        this->shadowMode[i] = -1;
        this->colorR[i] = this->colorG[i] = this->colorB[i] = 255;
        this->ringAlpha[i] = 255;
        this->lockCount[i] = -1;
        this->hitLayer[i] = 76;
        this->speed[i] = cruiseSpeed[i] = 0.0f;
        this->hp[i] = this->maxHp[i] = 0.0f;
        this->firePattern[i] = this->fireTimer[i] = this->baseFrame[i] = this->frame[i] = 0;
        this->state[i] = 2;
        this->subState[i] = -1;
        this->deathMode[i] = -1;
        this->itemValue[i] = 100;
        killReport[i] = 1;
        lockBlink[i] = 1;
        this->flameMode[i] = 1;
        this->turnDivisor[i] = partner[i] = 0;
        this->maxSpeed[i] = 0.0f;
        subBoxCount[i] = 1;
        std::memset(subScreenX[i], 0, sizeof subScreenX[i]);
        std::memset(subScreenY[i], 0, sizeof subScreenY[i]);
        std::memset(subWorldX[i], 0, sizeof subWorldX[i]);
        std::memset(subWorldY[i], 0, sizeof subWorldY[i]);
        this->drawLayer[i] = 0;
    }

    void ResetAll() {
        for (int i = 0; i < N; ++i) {
            Reset(i);
        }
    }

    // The fields a new entry starts from, whatever its previous occupant left (the creation writes
    // these before the kind's own setup). `clearSubBoxes` is false for the pool that keeps them.
    void WriteDefaults(int j, bool clearSubBoxes) {
        this->cycle[j] = this->lifeTimer[j] = 0;
        this->scaleX[j] = this->scaleY[j] = 0.75f;
        this->alpha[j] = this->ringAlpha[j] = 255;
        this->fireRequest[j] = -1;
        this->animTick[j] = this->bank[j] = 0;
        this->hitHalfW[j] = this->hitHalfH[j] = 16.0f;
        this->colorR[j] = this->colorG[j] = this->colorB[j] = 255;
        this->fireTimer[j] = this->baseFrame[j] = this->frame[j] = 0;
        this->state[j] = 2;
        this->subState[j] = -1;
        this->shadowMode[j] = 2;
        this->srcLeft[j] = this->srcTop[j] = this->srcRight[j] = this->srcBottom[j] = 0.0f;
        killReport[j] = 1;
        this->flameMode[j] = -1;
        this->turnDivisor[j] = partner[j] = 0;
        this->maxSpeed[j] = 0.0f;
        subBoxCount[j] = 1;
        if (clearSubBoxes) {
            std::memset(subScreenX[j], 0, sizeof subScreenX[j]);
            std::memset(subScreenY[j], 0, sizeof subScreenY[j]);
            std::memset(subWorldX[j], 0, sizeof subWorldX[j]);
            std::memset(subWorldY[j], 0, sizeof subWorldY[j]);
        }
    }

    void DigestFields(StateSink& s) const {
        EntryFields<N>::DigestFields(s);
        s.Add("callSign", callSign);
        s.Add("targetAngle", targetAngle);
        s.Add("cruiseSpeed", cruiseSpeed);
        s.Add("killReport", killReport);
        s.Add("lockBlink", lockBlink);
        s.Add("partner", partner);
        s.Add("subBoxCount", subBoxCount);
        s.Add("subScreenX", subScreenX);
        s.Add("subScreenY", subScreenY);
        s.Add("subWorldX", subWorldX);
        s.Add("subWorldY", subWorldY);
    }
};
