/*
 * Holds one row of per-class boss values, indexed by BossClass; designated initializers override
 * only the fields that differ from BossTraits' defaults. C++20 requires those initializers in
 * declaration order, so each row lists its fields in the struct's order. Around the table, helpers
 * compute the things that follow per-class rules instead of single values: drop-shadow distance
 * and alpha, the hp at which an object is destroyed, and which core kinds end the fight.
 */
#include "BossTraits.h"

#include <cstddef>

namespace {

using T = BossTraits;
// Boss2's time-out score limit.
constexpr uint32_t k50000 = 50000u;

// One row per class, in the order of BossClass; a value left out is the field's default.
constexpr BossTraits kTraits[] = {
    // Boss0
    {.coreKind = 10001,
     .timeOutBeforePause = true,
     .contact = T::Contact::Plain,
     .deletionEndsUpdate = true,
     .recomputesVelocity = true,
     .easyCancelKindLo = 1000,
     .easyCancelKindHi = 1001},
    // Boss1
    {.scoreAward = 100000,
     .coreKind = 10002,
     .contact = T::Contact::SkipDying,
     .deletionEndsUpdate = true,
     .recomputesVelocity = true},
    // Boss2
    {.itemValue = 10000,
     .moveMode = 0,
     .textureSlot = 8,
     .keepsFrame2 = true,
     .coreKind = 10003,
     .timeOutScoreLimit = k50000,
     .timeOutPenalty = -50000,
     .contact = T::Contact::UnscaledHard,
     .itemNeedsHpNot999 = true,
     .deletionEndsUpdate = true,
     .recomputesVelocity = true,
     .easyCancelKindLo = 2004,
     .easyCancelKindHi = 2007,
     .marksDeletion = true},
    // Boss3
    {.itemValue = 10000,
     .moveMode = 0,
     .coreKind = 10004,
     .contact = T::Contact::GuardedNotEasy,
     .itemNeedsHpNot999 = true,
     .glow = T::Glow::Boss3,
     .glowDoubleTurn = true,
     .marksDeletion = true},
    // Boss4
    {.scoreAward = 100000,
     .itemValue = 3000,
     .textureSlot = 8,
     .timeOut = T::TimeOut::None,
     .timeOutFrame = 0,
     .coreKind = 10005,
     .deletionEndsUpdate = true,
     .easyCancelKindLo = 1012,
     .easyCancelKindHi = 1022,
     .fireMarginX = 64.0f,
     .fireMarginY = 64.0f,
     .colour = T::Colour::RedWithAlphaWhenDying,
     .glow = T::Glow::Threshold15},
    // Boss5
    {.itemValue = 20000,
     .moveMode = 0,
     .subMode = 0,
     .keepsFrame2 = true,
     .coreKind = 10007,
     .itemNeedsHpNot999 = true,
     .colour = T::Colour::RedWithAlphaWhenDying,
     .glowDoubleTurn = true,
     .marksDeletion = true},
    // Boss6
    {.itemValue = 20000,
     .moveMode = 0,
     .subMode = 77,
     .coreKind = 10009,
     .timeOutSparesImmune = true,
     .contact = T::Contact::GuardedNoWalls,
     .itemNeedsHpNot999 = true,
     .deathSkippedInState45 = true,
     .fireMarginY = 128.0f,
     .noFireMarginForPattern29 = true,
     .colour = T::Colour::RedWithAlphaWhenDying,
     .noShadowB = 99999.0f,
     .glowDoubleTurn = true},
    // Boss7
    {.coreKind = 10010, .timeOutSparesImmune = true, .noShadowB = 99.0f},
    // Boss8
    {.timeOut = T::TimeOut::StageClock,
     .timeOutFrame = 0,
     .coreKind = 10011,
     .fireMarginX = 256.0f,
     .fireMarginY = 256.0f,
     .colour = T::Colour::GreyWhenImmune,
     .noShadowB = 99.0f,
     .glow = T::Glow::Threshold08},
    // Boss9
    {.timeOutFrame = 8000,
     .coreKind = 10012,
     .fireMarginX = 128.0f,
     .fireMarginY = 128.0f,
     .colour = T::Colour::GreyWhenImmune,
     .noShadowB = 99.0f},
    // BossA
    {.shadowMode = 99.0f,
     .timeOutFrame = 12200,
     .coreKind = 10013,
     .wideCoreKinds = true,
     .fireMarginX = 128.0f,
     .fireMarginY = 128.0f,
     .colour = T::Colour::GreyWhenImmune,
     .noShadowB = 99.0f,
     .glow = T::Glow::Standard125},
    // BossB
    {.coreKind = 10014,
     .contact = T::Contact::Plain,
     .wideCoreKinds = true,
     .fireMarginX = 128.0f,
     .fireMarginY = 128.0f,
     .dyingSpread = 64,
     .noShadowB = 99.0f},
    // BossC
    {.textureSlot = 24,
     .timeOut = T::TimeOut::None,
     .timeOutFrame = 0,
     .coreKind = 10015,
     .contact = T::Contact::Plain,
     .wideCoreKinds = true,
     .fireMarginX = 128.0f,
     .fireMarginY = 128.0f,
     .burstKind4Count = 2,
     .explosionPriorityStep = 0.01f,
     .noShadowB = 99.0f,
     .glow = T::Glow::Threshold15},
};
// A class added to BossClass without a matching row stops the build here, because the row count no
// longer matches Count.
static_assert(sizeof(kTraits) / sizeof(kTraits[0]) == static_cast<size_t>(BossClass::Count));

// Shadow distance by shadow mode in the classes that pick it from a short list.
float PickedDistance(float mode, float fallback) {
    // The comparisons are exact: 99 gives 16, 98 gives 8, 97 gives 4, 96 gives 64, and anything
    // else gives the fallback.
    if (mode == 99.0f)
        return 16.0f;
    if (mode == 98.0f)
        return 8.0f;
    if (mode == 97.0f)
        return 4.0f;
    if (mode == 96.0f)
        return 64.0f;
    return fallback;
}

} // namespace

// No range check: `c` must be below Count.
const BossTraits& TraitsOf(BossClass c) {
    return kTraits[static_cast<int32_t>(c)];
}

// When this returns false, neither output is written. The default noShadowA and noShadowB of 0
// mean a shadowMode of 0, which is the ground-shadow case, never draws a drop shadow. The alpha
// divisor is 3 for all classes, and only two Boss0 kinds lower it to 2. For example, Boss1 with
// shadowMode 3 gives distance 32 and divisor 3.
bool DropShadowOf(BossClass c, int32_t kind, float shadowMode, float& distance, int32_t& alphaDivisor) {
    const BossTraits& t = TraitsOf(c);
    if (shadowMode == t.noShadowA || shadowMode == t.noShadowB) {
        return false;
    }
    alphaDivisor = 3;
    switch (c) {
    case BossClass::Boss0:
        distance = 64.0f;
        if (kind == 99999) {
            distance = 8.0f; // the cover plate lies close over the core
            alphaDivisor = 2;
        } else if (kind == 1004) {
            distance = 16.0f;
            alphaDivisor = 2;
        }
        break;
    case BossClass::Boss1:
        distance = shadowMode == 2.0f ? 16.0f : shadowMode == 3.0f ? 32.0f : 64.0f;
        break;
    case BossClass::Boss2:
        distance = shadowMode == 98.0f ? 8.0f : shadowMode == 97.0f ? 4.0f : 16.0f;
        break;
    case BossClass::Boss3:
    case BossClass::Boss5:
    case BossClass::Boss6:
        distance = PickedDistance(shadowMode, 16.0f);
        break;
    case BossClass::Boss4:
        distance = shadowMode == 2.0f ? 16.0f : shadowMode == 3.0f ? 4.0f : 64.0f;
        break;
    case BossClass::Boss8:
        // The mode value itself becomes the distance, so a shadowMode of 12 gives 12.
        distance = shadowMode;
        break;
    case BossClass::BossC:
        distance = 4.0f;
        break;
    default:
        distance = 64.0f;
        break;
    }
    return true;
}

// Every limit is negative, so an object survives some time below zero hp. Only Boss1 scales with
// maxHp: maxHp 1000 gives -1000/10 - 16, which is -116. Boss9 and BossA always fall to -96.
float DeathThresholdOf(BossClass c, int32_t kind, float maxHp) {
    switch (c) {
    case BossClass::Boss0:
        return kind == 1010 ? -48.0f : -96.0f;
    case BossClass::Boss1:
        return -maxHp / 10.0f - 16.0f;
    case BossClass::Boss2:
    case BossClass::Boss4:
        return -100.0f;
    case BossClass::Boss3:
        return kind == 10004 ? -100.0f : -32.0f;
    case BossClass::Boss5:
        if (kind == 10007)
            return -100.0f;
        return kind == 1000 || kind == 1001 ? -128.0f : -32.0f;
    case BossClass::Boss6:
        return kind == 10009 ? -100.0f : -80.0f;
    case BossClass::Boss7:
        return kind == 1000 ? -16.0f : -96.0f;
    case BossClass::Boss8:
        if (kind == 1000)
            return -48.0f;
        if (kind == 1001)
            return -24.0f;
        return kind == 1003 || kind == 1004 ? -16.0f : -96.0f;
    case BossClass::BossB:
    case BossClass::BossC:
        if (kind == 1000)
            return -48.0f;
        return kind == 1001 ? -24.0f : -96.0f;
    default:
        return -96.0f;
    }
}

// With wide false the range stops at 10012, so kinds 10013-10020 do not end the fight.
bool IsFightEndingKind(int32_t kind, bool wide) {
    const int32_t last = wide ? 10020 : 10012;
    return (kind >= 10001 && kind <= 10005) || kind == 10007 || (kind >= 10009 && kind <= last);
}
