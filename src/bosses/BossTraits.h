#pragma once
// What the thirteen boss classes share in shape but differ in value: one row per class, read by the
// one update and draw of every boss object.
#include <cstdint>

// Which row of the table a boss object reads (stored in the object as an int).
enum class BossClass : int32_t {
    Boss0,
    Boss1,
    Boss2,
    Boss3,
    Boss4,
    Boss5,
    Boss6,
    Boss7,
    Boss8,
    Boss9,
    BossA,
    BossB,
    BossC,
    Count
};

struct BossTraits {
    enum class TimeOut : int32_t { None, BossFrame, StageClock };
    enum class Contact : int32_t {
        Plain,          // every box, scaled, no zero-size guard; a dying object still touches
        SkipDying,      // as Plain, but a dying object (state 18) never touches
        UnscaledHard,   // unscaled boxes, only on HARD, no zero-size guard
        Guarded,        // as Plain, with the zero-size guard
        GuardedNotEasy, // as Guarded, only when the difficulty is not EASY
        GuardedNoWalls  // as Guarded; kinds 1004-1007 never touch
    };
    enum class Colour : int32_t { Plain, RedWithAlphaWhenDying, GreyWhenImmune };
    enum class Glow : int32_t { Standard, Boss3, Threshold15, Threshold08, Standard125 };

    // Constructor defaults.
    int32_t scoreAward = 1000; // points for destroying an object, before the difficulty's factor
    int32_t itemValue = 1000;  // worth of the item it drops
    int32_t moveMode = 2;      // first motion mode
    int32_t subMode = 2;       // first second mode
    int32_t textureSlot = 13;  // sheet of the objects that set none
    float shadowMode = 0.0f;   // 0.0 ground shadow in the shadow pool; other values a drop shadow
    bool keepsFrame2 = false;  // the constructor leaves `frame` at the common default 2

    // Time-out of the core.
    TimeOut timeOut = TimeOut::BossFrame;
    int32_t timeOutFrame = 7200;         // bossFrame over this
    int32_t coreKind = 0;                // the one kind that times out
    bool timeOutBeforePause = false;     // runs ahead of the pause test
    bool timeOutSparesImmune = false;    // not while hp is 99999
    uint32_t timeOutScoreLimit = 20000u; // a score over this takes the penalty
    int32_t timeOutPenalty = -10000;     // the award of a timed-out core

    Contact contact = Contact::Guarded; // the contact test with the ship
    bool wideCoreKinds = false;         // 10001-10005, 10007, 10009-10020 end the fight, not only up to 10012
    bool itemNeedsHpNot999 = false;     // no item when hp is exactly -999
    bool deathSkippedInState45 = false; // a wreck that stays is never destroyed again
    bool deletionEndsUpdate = false;    // a deleted object does nothing more in its update
    bool recomputesVelocity = false;    // velX/velY from angle and speed at the end of every update
    int32_t easyCancelKindLo = 0;       // parts that cancel the bullets while dying on EASY (0 none)
    int32_t easyCancelKindHi = 0;
    float fireMarginX = 0.0f, fireMarginY = 0.0f; // how far off the play field an object may still fire
    bool noFireMarginForPattern29 = false;        // pattern 29 fires from anywhere
    int32_t burstKind4Count = 3;                  // kind-4 explosions in the death burst
    float explosionPriorityStep = 0.001f;         // explosions go this far above the object
    int32_t dyingSpread = 32; // modulus of the random draw for the dying explosions' offset

    Colour colour = Colour::Plain;
    float noShadowA = 0.0f, noShadowB = 0.0f; // shadowMode values that draw no drop shadow
    Glow glow = Glow::Standard;
    bool glowDoubleTurn = false; // the glow turns by 2 x scaleX + 0.57 instead of scaleX + 0.57
    bool marksDeletion = false;  // a destroyed object takes state 45 as it deletes itself
};

const BossTraits& TraitsOf(BossClass c);

// The drop shadow of an object: false when it draws none; otherwise its distance and the divisor of
// its alpha.
bool DropShadowOf(BossClass c, int32_t kind, float shadowMode, float& distance, int32_t& alphaDivisor);

// The hp at or below which the object is destroyed.
float DeathThresholdOf(BossClass c, int32_t kind, float maxHp);

// Core kinds whose destruction ends the fight.
bool IsFightEndingKind(int32_t kind, bool wide);
