#include "BossTraits.h"

#include <cstddef>

namespace {

using T = BossTraits;
constexpr uint32_t k20000 = 20000u, k50000 = 50000u;

// One row per class, in the order of BossClass.
constexpr BossTraits kTraits[] = {
    // Boss0
    {1000,
     1000,
     2,
     2,
     13,
     0.0f,
     false,
     T::TimeOut::BossFrame,
     7200,
     10001,
     true,
     false,
     k20000,
     -10000,
     T::Contact::Plain,
     false,
     false,
     false,
     true,
     true,
     1000,
     1001,
     0.0f,
     0.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::Plain,
     0.0f,
     0.0f,
     T::Glow::Standard,
     false,
     false},
    // Boss1
    {100000,
     1000,
     2,
     2,
     13,
     0.0f,
     false,
     T::TimeOut::BossFrame,
     7200,
     10002,
     false,
     false,
     k20000,
     -10000,
     T::Contact::SkipDying,
     false,
     false,
     false,
     true,
     true,
     0,
     0,
     0.0f,
     0.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::Plain,
     0.0f,
     0.0f,
     T::Glow::Standard,
     false,
     false},
    // Boss2
    {1000,
     10000,
     0,
     2,
     8,
     0.0f,
     true,
     T::TimeOut::BossFrame,
     7200,
     10003,
     false,
     false,
     k50000,
     -50000,
     T::Contact::UnscaledHard,
     false,
     true,
     false,
     true,
     true,
     2004,
     2007,
     0.0f,
     0.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::Plain,
     0.0f,
     0.0f,
     T::Glow::Standard,
     false,
     false},
    // Boss3
    {1000,
     10000,
     0,
     2,
     13,
     0.0f,
     false,
     T::TimeOut::BossFrame,
     7200,
     10004,
     false,
     false,
     k20000,
     -10000,
     T::Contact::GuardedNotEasy,
     false,
     true,
     false,
     false,
     false,
     0,
     0,
     0.0f,
     0.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::Plain,
     0.0f,
     0.0f,
     T::Glow::Boss3,
     true,
     true},
    // Boss4
    {100000,
     3000,
     2,
     2,
     8,
     0.0f,
     false,
     T::TimeOut::None,
     0,
     10005,
     false,
     false,
     k20000,
     -10000,
     T::Contact::Guarded,
     false,
     false,
     false,
     true,
     false,
     0,
     0,
     64.0f,
     64.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::RedWithAlphaWhenDying,
     0.0f,
     0.0f,
     T::Glow::Threshold15,
     false,
     false},
    // Boss5
    {1000,
     20000,
     0,
     0,
     13,
     0.0f,
     true,
     T::TimeOut::BossFrame,
     7200,
     10007,
     false,
     false,
     k20000,
     -10000,
     T::Contact::Guarded,
     false,
     true,
     false,
     false,
     false,
     0,
     0,
     0.0f,
     0.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::RedWithAlphaWhenDying,
     0.0f,
     0.0f,
     T::Glow::Standard,
     true,
     false},
    // Boss6
    {1000,
     20000,
     0,
     77,
     13,
     0.0f,
     false,
     T::TimeOut::BossFrame,
     7200,
     10009,
     false,
     true,
     k20000,
     -10000,
     T::Contact::GuardedNoWalls,
     false,
     true,
     true,
     false,
     false,
     0,
     0,
     0.0f,
     128.0f,
     true,
     3,
     0.001f,
     32,
     T::Colour::RedWithAlphaWhenDying,
     0.0f,
     99999.0f,
     T::Glow::Standard,
     true,
     false},
    // Boss7
    {1000,
     1000,
     2,
     2,
     13,
     0.0f,
     false,
     T::TimeOut::BossFrame,
     7200,
     10010,
     false,
     true,
     k20000,
     -10000,
     T::Contact::Guarded,
     false,
     false,
     false,
     false,
     false,
     0,
     0,
     0.0f,
     0.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::Plain,
     0.0f,
     99.0f,
     T::Glow::Standard,
     false,
     false},
    // Boss8
    {1000,
     1000,
     2,
     2,
     13,
     0.0f,
     false,
     T::TimeOut::StageClock,
     0,
     10011,
     false,
     false,
     k20000,
     -10000,
     T::Contact::Guarded,
     false,
     false,
     false,
     false,
     false,
     0,
     0,
     256.0f,
     256.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::GreyWhenImmune,
     0.0f,
     99.0f,
     T::Glow::Threshold08,
     false,
     false},
    // Boss9
    {1000,
     1000,
     2,
     2,
     13,
     0.0f,
     false,
     T::TimeOut::BossFrame,
     8000,
     10012,
     false,
     false,
     k20000,
     -10000,
     T::Contact::Guarded,
     false,
     false,
     false,
     false,
     false,
     0,
     0,
     128.0f,
     128.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::GreyWhenImmune,
     0.0f,
     99.0f,
     T::Glow::Standard,
     false,
     false},
    // BossA
    {1000,
     1000,
     2,
     2,
     13,
     99.0f,
     false,
     T::TimeOut::BossFrame,
     12200,
     10013,
     false,
     false,
     k20000,
     -10000,
     T::Contact::Guarded,
     true,
     false,
     false,
     false,
     false,
     0,
     0,
     128.0f,
     128.0f,
     false,
     3,
     0.001f,
     32,
     T::Colour::GreyWhenImmune,
     0.0f,
     99.0f,
     T::Glow::Standard125,
     false,
     false},
    // BossB
    {1000,
     1000,
     2,
     2,
     13,
     0.0f,
     false,
     T::TimeOut::BossFrame,
     7200,
     10014,
     false,
     false,
     k20000,
     -10000,
     T::Contact::Plain,
     true,
     false,
     false,
     false,
     false,
     0,
     0,
     128.0f,
     128.0f,
     false,
     3,
     0.001f,
     64,
     T::Colour::Plain,
     0.0f,
     99.0f,
     T::Glow::Standard,
     false,
     false},
    // BossC
    {1000,
     1000,
     2,
     2,
     24,
     0.0f,
     false,
     T::TimeOut::None,
     0,
     10015,
     false,
     false,
     k20000,
     -10000,
     T::Contact::Plain,
     true,
     false,
     false,
     false,
     false,
     0,
     0,
     128.0f,
     128.0f,
     false,
     2,
     0.01f,
     32,
     T::Colour::Plain,
     0.0f,
     99.0f,
     T::Glow::Threshold15,
     false,
     false},
};
static_assert(sizeof(kTraits) / sizeof(kTraits[0]) == static_cast<size_t>(BossClass::Count));

// Shadow distance by shadow mode in the classes that pick it from a short list.
float PickedDistance(float mode, float fallback) {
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

const BossTraits& TraitsOf(BossClass c) {
    return kTraits[static_cast<int32_t>(c)];
}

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

bool IsFightEndingKind(int32_t kind, bool wide) {
    const int32_t last = wide ? 10020 : 10012;
    return (kind >= 10001 && kind <= 10005) || kind == 10007 || (kind >= 10009 && kind <= last);
}
