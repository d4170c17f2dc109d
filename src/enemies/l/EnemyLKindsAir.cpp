// The air battle's families of the smaller-enemy pool: the named fighters (0) with their markers (1),
// the enemy fighters (25), the allied aces (3 and 6, which fly on as 2, 9 and 10) and the smoking
// fighters (5). Fighters pursue a partner with the pursuit steering below, fire tracers when lined
// up on it, and a badly hit one trails smoke, sinks and burns out.
#include <cmath>
#include <cstring>

#include "enemies/l/EnemyL.h"
#include "enemies/l/EnemyLKinds.h"
#include "enemies/m/EnemyM.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"

namespace EnemyLKinds {

namespace {

using namespace Air::Kinds;

// Sets up and steps each air kind of the smaller-enemy pool, reached by kind through SetUpAir and
// StepAir. All state sits in the pool's per-entry Table columns, and every random value is taken
// from GameRand through Draw, so the order and number of draws shape later behaviour. Fighters get
// a partner from PartnerTimer and NewPartner, steer with Pursue, shoot through FiringRun and shed
// explosions in Crippled. Aces change kind as they hunt: HuntRule turns the hunting kinds into the
// dogfighting or escort kind. A marker follows its owner through ownerId and dies once the owner's
// kind is the free kind.
constexpr float kPi = 3.14159265f;
// Marks a fire timer with no run in progress. FiringRun only counts down timers at or below 100,
// so this value keeps it idle.
constexpr int32_t kIdle = 99999;
// The boss kind StepEscort looks for among the boss tasks.
constexpr int32_t kBossCore = 10011;
// The pool's bands: named fighters and their markers in pairs, then the enemy fighters.
constexpr int32_t kPairsEnd = 240, kEnemiesEnd = 360;

int32_t Draw() {
    return GameRand();
}

// Worked example: r 4567, mod 3000, div 10000 gives 1567 / 10000 = 0.1567.
float Frac(int32_t r, int32_t mod, float div) {
    return static_cast<float>(r % mod) / div;
}

bool Valid(int32_t j) {
    return j >= 0 && j < EnemyL::kEntries;
}

void SetScale(Table& e, int32_t i, float s) {
    e.scaleX[i] = e.scaleY[i] = s;
}

// Zero-fills the buffer and copies at most size-1 bytes, so the result is always terminated and
// over-long text is cut short.
void WriteCallSign(Table& e, int32_t i, const char* text) {
    std::memset(e.callSign[i], 0, sizeof e.callSign[i]);
    std::strncpy(e.callSign[i], text, sizeof e.callSign[i] - 1);
}

// The marker rides its owner; it is added with the owner's place and heading and the current serial.
void AddMarker(EnemyL& pool, int32_t i, int32_t variant) {
    Table& e = pool.e;
    pool.AddEntry(kMarker, e.worldX[i], e.worldY[i], e.angle[i], objectSerial, i, variant);
}

void SetUpNamed(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    WriteCallSign(e, i, EnemyL::CallSign(pool.callSignNext()));
    pool.callSignNext() += 1;
    // Draw order here is scale, model, speed, life timer, partner.
    const int32_t rs = Draw();
    // Scale, which also stands for height, lies in 0.4..0.6999.
    const float s = 0.4f + Frac(rs, 3000, 10000.0f);
    SetScale(e, i, s);
    e.targetScale[i] = s;
    const int32_t rm = Draw();
    const int32_t m = rm % 3;
    struct Model {
        int32_t turnDivisor;
        float hp, maxHp, baseSpeed;
    };
    static constexpr Model kModels[3] = {
        {.turnDivisor = 250, .hp = 60.0f, .maxHp = 60.0f, .baseSpeed = 8.0f},
        {.turnDivisor = 280, .hp = 70.0f, .maxHp = 70.0f, .baseSpeed = 7.0f},
        {.turnDivisor = 340, .hp = 80.0f, .maxHp = 50.0f, .baseSpeed = 9.0f},
    };
    // Model m (0..2) sets turn rate, hit points, speed, death mode, frames and the marker variant.
    e.turnDivisor[i] = kModels[m].turnDivisor;
    e.hp[i] = kModels[m].hp;
    e.maxHp[i] = kModels[m].maxHp;
    const int32_t rv = Draw();
    // Example: model 1, s 0.5, rv % 300 = 150 gives (7 + 1.5) * 0.5 = 4.25.
    e.maxSpeed[i] = e.speed[i] = (kModels[m].baseSpeed + Frac(rv, 300, 100.0f)) * s;
    e.deathMode[i] = m;
    // Base frames are 56, 64 or 72, and the shown frame starts three past the base.
    e.baseFrame[i] = 56 + 8 * m;
    e.frame[i] = e.baseFrame[i] + 3;
    e.textureSlot[i] = 23;
    e.hitLayer[i] = 76;
    e.lockCount[i] = 0;
    e.alpha[i] = 255;
    e.state[i] = e.subState[i] = 2;
    e.firePattern[i] = 18;
    e.fireTimer[i] = kIdle;
    e.flameMode[i] = 14;
    const int32_t rt = Draw();
    // Frames until PartnerTimer picks a new partner: 500..1499.
    e.lifeTimer[i] = 500 + rt % 1000;
    const int32_t rp = Draw();
    // The partner is an entry in the enemy-fighter band 240..359.
    e.partner[i] = kPairsEnd + rp % 120;
    e.scoreValue[i] = 0;
    e.shadowMode[i] = -1;
    e.killReport[i] = -1;
    AddMarker(pool, i, m);
}

void SetUpEnemy(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    const int32_t rs = Draw();
    const float s = 0.4f + Frac(rs, 3000, 10000.0f);
    SetScale(e, i, s);
    e.targetScale[i] = s;
    e.turnDivisor[i] = 320;
    e.hp[i] = e.maxHp[i] = 76.0f;
    const int32_t rv = Draw();
    e.maxSpeed[i] = e.speed[i] = (8.0f + Frac(rv, 300, 100.0f)) * s;
    e.deathMode[i] = 40;
    e.baseFrame[i] = 120;
    e.frame[i] = 122;
    e.textureSlot[i] = 23;
    e.hitLayer[i] = 76;
    // 76 / 32 in integer arithmetic gives 2.
    e.lockCount[i] = static_cast<int32_t>(e.maxHp[i]) / 32;
    e.alpha[i] = 255;
    e.state[i] = e.subState[i] = 2;
    e.firePattern[i] = 18;
    e.fireTimer[i] = kIdle;
    e.flameMode[i] = 14;
    const int32_t rp = Draw();
    // The draw lands in the pairs band. Landing on a marker moves it one entry on, to the next
    // entry after that marker.
    int32_t p = rp % kPairsEnd;
    if (e.kind[p] == kMarker) {
        p += 1;
    }
    e.partner[i] = p;
    e.scoreValue[i] = 150;
    e.itemValue[i] = 1000;
    e.shadowMode[i] = -1;
}

// Variants 0..2 are the named-fighter models, 3 the lead ace and 4 the other aces. The variant is
// kept in deathMode, where StepMarker reads it. Any other variant leaves the source rectangle
// untouched.
void SetUpMarker(EnemyL& pool, int32_t i, int32_t variant) {
    Table& e = pool.e;
    struct Cell {
        float left, top, right, bottom;
    };
    static constexpr Cell kCells[5] = {
        {.left = 64, .top = 128, .right = 128, .bottom = 192},
        {.left = 128, .top = 128, .right = 192, .bottom = 192},
        {.left = 192, .top = 128, .right = 256, .bottom = 192},
        {.left = 384, .top = 320, .right = 448, .bottom = 384},
        {.left = 448, .top = 320, .right = 512, .bottom = 384},
    };
    e.hitLayer[i] = 77;
    SetScale(e, i, 1.0f);
    e.targetScale[i] = 1.0f;
    // Effectively untouchable hit points; the marker leaves only through StepMarker.
    e.hp[i] = e.maxHp[i] = 99999.0f;
    e.baseFrame[i] = e.frame[i] = 1;
    e.alpha[i] = 255;
    e.firePattern[i] = e.fireTimer[i] = kIdle;
    e.state[i] = 45;
    e.subState[i] = -1;
    e.flameMode[i] = -1;
    e.lifeTimer[i] = 0;
    e.lockCount[i] = 0;
    e.scoreValue[i] = 0;
    e.textureSlot[i] = 17;
    e.shadowMode[i] = -1;
    e.colorR[i] = e.colorG[i] = e.colorB[i] = 255;
    e.killReport[i] = -1;
    e.deathMode[i] = variant;
    if (variant >= 0 && variant < 5) {
        const Cell& c = kCells[variant];
        e.srcLeft[i] = c.left;
        e.srcTop[i] = c.top;
        e.srcRight[i] = c.right;
        e.srcBottom[i] = c.bottom;
    }
}

// Kind 3 (many of them) and kind 6 (the lead, flying on as kind 2).
void SetUpAce(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    const bool lead = e.kind[i] == kLeadAdded;
    // The quarry is a large-enemy id, which StepHunter later looks up in the EnemyM group.
    e.partner[i] = EnemyL::EM_Serch();
    const int32_t rx = Draw();
    // Aim offsets lie in -50..49 px around the quarry.
    e.aimOffsetX[i] = static_cast<float>(rx % 100 - 50);
    const int32_t ry = Draw();
    e.aimOffsetY[i] = static_cast<float>(ry % 100 - 50);
    WriteCallSign(e, i, lead ? "VUVER ZEVIVO" : "VELKA ORMONDE");
    // The counter advances even though the call sign is fixed text.
    pool.callSignNext() += 1;
    if (lead) {
        e.targetScale[i] = 1.0f;
        // The lead starts at scale 2.5 and the other aces at 2.0..2.999. Both ease toward their
        // target scale as they fly.
        SetScale(e, i, 2.5f);
        const int32_t rv = Draw();
        // The lead's speed, 13..14.99, is not scaled, while the other aces' speed is scaled by
        // their target scale of 0.75..0.99975.
        e.maxSpeed[i] = e.speed[i] = 13.0f + Frac(rv, 200, 100.0f);
    } else {
        const int32_t rt = Draw();
        e.targetScale[i] = 0.75f + Frac(rt, 1000, 4000.0f);
        const int32_t rs = Draw();
        SetScale(e, i, 2.0f + Frac(rs, 1000, 1000.0f));
        const int32_t rv = Draw();
        e.maxSpeed[i] = e.speed[i] = (12.0f + Frac(rv, 200, 100.0f)) * e.targetScale[i];
    }
    e.baseFrame[i] = lead ? 104 : 136;
    e.frame[i] = e.baseFrame[i] + 3;
    e.textureSlot[i] = lead ? 23 : 0;
    e.turnDivisor[i] = 340;
    e.hp[i] = e.maxHp[i] = EnemyL::kImmuneHp;
    e.hitLayer[i] = 76;
    // Aces start invisible; ArriveStep in the step functions brings them in while alpha is below
    // 255.
    e.alpha[i] = 0;
    e.state[i] = e.subState[i] = 2;
    e.firePattern[i] = 22;
    e.fireTimer[i] = kIdle;
    e.flameMode[i] = 14;
    const int32_t rt = Draw();
    e.lifeTimer[i] = 500 + rt % 1000;
    e.lockCount[i] = 0;
    e.scoreValue[i] = 0;
    e.shadowMode[i] = -1;
    e.killReport[i] = -1;
    // The marker is added while the kind still reads as added, and the lead switches to its
    // hunting kind only afterwards.
    AddMarker(pool, i, lead ? 3 : 4);
    if (lead) {
        e.kind[i] = kLeadHunting;
    }
    e.deathMode[i] = 2;
}

void SetUpSmoking(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    // Advances the call-sign counter without writing a call sign.
    pool.callSignNext() += 1;
    SetScale(e, i, 1.2f);
    e.targetScale[i] = 1.2f;
    const int32_t rm = Draw();
    const int32_t m = rm % 3;
    static constexpr int32_t kFrames[3] = {200, 204, 232};
    static constexpr float kMaxHp[3] = {60.0f, 70.0f, 50.0f};
    e.baseFrame[i] = e.frame[i] = kFrames[m];
    e.maxHp[i] = kMaxHp[m];
    e.deathMode[i] = m;
    // Three draws for values this kind never reads, kept so the sequence stays as it is.
    for (int32_t n = 0; n < 3; ++n) {
        (void)Draw();
    }
    const int32_t ra = Draw();
    const int32_t rb = Draw();
    // Hit points lie between -0.009999 and 0.019999.
    e.hp[i] = Frac(ra, 20000, 1000000.0f) - Frac(rb, 10000, 1000000.0f);
    e.hitLayer[i] = 75;
    e.state[i] = 63;
    e.subState[i] = 2;
    e.drawLayer[i] = 5;
    e.textureSlot[i] = 23;
    e.alpha[i] = 255;
    e.flameMode[i] = 2;
    e.firePattern[i] = 18;
    e.fireTimer[i] = kIdle;
    e.lockCount[i] = 0;
    e.scoreValue[i] = 0;
    e.shadowMode[i] = -1;
    e.killReport[i] = -1;
}

} // namespace

// Returns false for kinds not handled here, leaving them to other set-up code. Only markers use
// param.
bool SetUpAir(EnemyL& pool, int32_t i, int32_t param) {
    switch (pool.e.kind[i]) {
    case kNamed:
        SetUpNamed(pool, i);
        return true;
    case kMarker:
        SetUpMarker(pool, i, param);
        return true;
    case kAceHunting:
    case kLeadAdded:
        SetUpAce(pool, i);
        return true;
    case kSmoking:
        SetUpSmoking(pool, i);
        return true;
    case kEnemy:
        SetUpEnemy(pool, i);
        return true;
    default:
        return false;
    }
}

namespace Air {

// Pursue aims a desired velocity of length maxSpeed straight at the point, keeping the current
// velocity when the point is exactly reached. It also forms the current velocity turned one step
// each way. If the desired direction is further off than one step, the fighter turns the better
// way, bleeds speed and banks. Otherwise it snaps onto the desired velocity, gains speed and
// levels out. It then moves by velocity times speed/maxSpeed and returns the distance measured
// before moving.
float Pursue(Table& e, int32_t i, float px, float py) {
    const float dx = px - e.worldX[i];
    const float dy = py - e.worldY[i];
    const float d = std::sqrt(dx * dx + dy * dy);
    const float bearing = std::atan2(dy, dx);
    float wantX = e.velX[i];
    float wantY = e.velY[i];
    if (d != 0.0f) {
        wantX = dx / d * e.maxSpeed[i];
        wantY = dy / d * e.maxSpeed[i];
    }
    // The step grows with the target's world bearing itself, not with the angle off the heading.
    const float t = kPi / static_cast<float>(e.turnDivisor[i]) * bearing;
    const float c = std::cos(t);
    const float s = std::sin(t);
    const float vx = e.velX[i];
    const float vy = e.velY[i];
    const float plusX = vx * c - vy * s;
    const float plusY = vx * s + vy * c;
    const float minusX = vx * c + vy * s;
    const float minusY = vy * c - vx * s;
    // Rotation keeps the velocity's length. When that length equals maxSpeed, this test means the
    // target lies more than |t| off the current heading.
    if (wantX * vx + wantY * vy < plusX * vx + plusY * vy) {
        // Turning slows the fighter by 0.01 per frame, down to maxSpeed/1.4.
        if (e.speed[i] > e.maxSpeed[i] / 1.4f) {
            e.speed[i] -= 0.01f;
        }
        // Takes whichever turned velocity has the larger projection on the offset to the target.
        if (dx * plusX + dy * plusY < dx * minusX + dy * minusY) {
            e.velX[i] = minusX;
            e.velY[i] = minusY;
            // Bank moves one step per frame and stops at -12 or 12.
            if (e.bank[i] != -12) {
                e.bank[i] -= 1;
            }
        } else {
            e.velX[i] = plusX;
            e.velY[i] = plusY;
            if (e.bank[i] != 12) {
                e.bank[i] += 1;
            }
        }
    } else {
        if (e.speed[i] < e.maxSpeed[i]) {
            e.speed[i] += 0.02f;
        }
        e.velX[i] = wantX;
        e.velY[i] = wantY;
        e.bank[i] = 0;
    }
    const float k = e.speed[i] / e.maxSpeed[i];
    e.worldX[i] += k * e.velX[i];
    e.worldY[i] += k * e.velY[i];
    return d;
}

// Enemy fighters look for a named fighter in 0..239, and every other caller looks for an enemy
// fighter in 240..359. A negative EL_Serch result falls back to a random entry of the same band,
// skipping a marker for enemy fighters.
int32_t NewPartner(EnemyL& pool, int32_t i) {
    const int32_t k = pool.e.kind[i];
    if (k == kEnemy) {
        const int32_t p = pool.EL_Serch(0, kPairsEnd, kNamed);
        if (p >= 0) {
            return p;
        }
        const int32_t r = Draw();
        const int32_t q = r % kPairsEnd;
        return pool.e.kind[q] == kMarker ? q + 1 : q;
    }
    const int32_t p = pool.EL_Serch(kPairsEnd, kEnemiesEnd, kEnemy);
    if (p >= 0) {
        return p;
    }
    const int32_t r = Draw();
    return kPairsEnd + r % 120;
}

// The timer counts down each frame. When it passes below zero, a coin flip picks close or far.
// Close gives 1500..2999 frames and offsets of -100..99. Far gives 1500..1999 frames and offsets
// of -10000..9999, which sends the fighter far off its partner.
void PartnerTimer(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    e.lifeTimer[i] -= 1;
    if (e.lifeTimer[i] >= 0) {
        return;
    }
    const int32_t pick = Draw();
    const bool close = pick % 10 < 5;
    const int32_t rt = Draw();
    e.lifeTimer[i] = 1500 + rt % (close ? 1500 : 500);
    e.partner[i] = NewPartner(pool, i);
    const int32_t span = close ? 200 : 20000;
    const int32_t rx = Draw();
    e.aimOffsetX[i] = static_cast<float>(rx % span - span / 2);
    const int32_t ry = Draw();
    e.aimOffsetY[i] = static_cast<float>(ry % span - span / 2);
}

// Below 17 hp, about one frame in four spawns a small explosion drifting at a tenth of the
// fighter's velocity and passes the entry to DestroyEntry. The fighter then slows and shrinks by
// 0.01 per hit frame while its scale is above 0.5.
void Crippled(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    if (e.hp[i] >= 17.0f) {
        return;
    }
    const int32_t r = Draw();
    if (r % 4 != 2) {
        return;
    }
    CreateTask<Explosion>(pool.priority + 0.001f, 0, e.worldX[i], e.worldY[i], 0.25f, 0.25f,
                          e.velX[i] / 10.0f, e.velY[i] / 10.0f);
    pool.DestroyEntry(EntryIndex(i), 1.0f);
    e.velX[i] /= 1.02f;
    e.velY[i] /= 1.01f;
    if (e.scaleX[i] > 0.5f) {
        e.scaleX[i] -= 0.01f;
        e.scaleY[i] -= 0.01f;
    }
}

} // namespace Air

namespace {

using Air::Crippled;
using Air::NewPartner;
using Air::PartnerTimer;
using Air::Pursue;

// True while a task exists in the player group at index 0.
bool HasPlayer() {
    return FindTaskByGroup(TaskGroup::Player, 0) != nullptr;
}

// Eases the height toward `goal` by 0.001 within 0.4..0.7, standing still within `band` of it.
void Climb(Table& e, int32_t i, float goal, float band) {
    // Example: goal 0.6, band 0.05 and scale 0.5 give a new scale of 0.501. A band of zero means
    // it never stands still except at the limits.
    if (e.scaleX[i] < goal - band && e.scaleX[i] < 0.7f) {
        e.scaleX[i] += 0.001f;
        e.scaleY[i] += 0.001f;
    } else if (e.scaleX[i] > goal + band && e.scaleX[i] > 0.4f) {
        e.scaleX[i] -= 0.001f;
        e.scaleY[i] -= 0.001f;
    }
}

// A firing run: started when last frame's heading lies within `window` of the bearing `aim`
// within 2000 px; it counts down and may fire on each frame below `from` with chance 1 in `chance`.
void FiringRun(Table& e, int32_t i, float aim, float d, int32_t from, int32_t chance) {
    // Timers start at 0..99. The heading test uses a fixed 0.1 rad, and the angles are compared as
    // plain numbers.
    if (e.fireTimer[i] == kIdle && e.angle[i] > aim - 0.1f && e.angle[i] < aim + 0.1f && d < 2000.0f) {
        const int32_t r = Draw();
        e.fireTimer[i] = r % 100;
    }
    // Example: from 20 and chance 6 with a start of 60. Fire requests come only in the frames
    // where the timer reads 19 down to -1, each with odds 1 in 6. At -1 the run ends and the timer
    // goes back to idle.
    if (e.fireTimer[i] <= 100) {
        e.fireTimer[i] -= 1;
        if (e.fireTimer[i] < from) {
            const int32_t r = Draw();
            if (r % chance == 2) {
                e.fireRequest[i] = 1;
            }
        }
        if (e.fireTimer[i] < 0) {
            e.fireTimer[i] = kIdle;
        }
    }
}

void Heading(Table& e, int32_t i) {
    // The sprite angle is the velocity direction less a quarter turn.
    e.angle[i] = std::atan2(e.velY[i], e.velX[i]) - kHalfPi;
}

// Named fighters (0), the aces dogfighting as kind 9, and the enemy fighters (25).
void StepFighter(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    const int32_t k = e.kind[i];
    if (k == kAceDogfight && e.alpha[i] != 255) {
        pool.ArriveStep(EntryIndex(i), 3.5f, 0.05f);
    }
    // With no player, a new partner is chosen every frame, using extra draws whenever EL_Serch
    // finds none.
    if (!HasPlayer()) {
        e.partner[i] = NewPartner(pool, i);
        if (k == kEnemy) {
            const int32_t r = Draw();
            e.lifeTimer[i] = 1500 + r % 1500;
        }
    } else {
        PartnerTimer(pool, i);
        const int32_t p = e.partner[i];
        if (Valid(p)) {
            const float px = e.worldX[p];
            const float py = e.worldY[p];
            const float ax = px + e.aimOffsetX[i];
            const float ay = py + e.aimOffsetY[i];
            const float dx = ax - e.worldX[i];
            const float dy = ay - e.worldY[i];
            const float dist = std::sqrt(dx * dx + dy * dy);
            // A named fighter 1000 px or more from its aim point climbs to its own target scale.
            // Otherwise the fighter matches its partner's scale within 0.05.
            if (k == kNamed && dist >= 1000.0f) {
                Climb(e, i, e.targetScale[i], 0.0f);
            } else {
                Climb(e, i, e.scaleX[p], 0.05f);
            }
            const float d = Pursue(e, i, ax, ay);
            // Fires only while the partner slot holds a live entry.
            if (e.kind[p] != kFreeEntryKind) {
                const float aim = std::atan2(py - e.worldY[i], px - e.worldX[i]) - kHalfPi;
                // Dogfighting aces may fire over the last 50 frames of a run, other fighters over
                // the last 20. Enemy fighters fire with odds 1 in 5 and the others 1 in 6.
                FiringRun(e, i, aim, d, k == kAceDogfight ? 50 : 20, k == kEnemy ? 5 : 6);
            }
            // On reaching within 100 px of the aim point, the fighter takes a new partner. Enemy
            // fighters get 500..1499 frames and aces 1500..2999, while named fighters keep their
            // timer.
            if (d < 100.0f) {
                e.partner[i] = NewPartner(pool, i);
                if (k != kNamed) {
                    const int32_t r = Draw();
                    e.lifeTimer[i] = k == kEnemy ? 500 + r % 1000 : 1500 + r % 1500;
                }
            }
        }
    }
    Heading(e, i);
    Crippled(pool, i);
    pool.StepAnimation(EntryIndex(i), 0, 11);
}

// Offsets of -50..49 px and a life timer of 1500..2999 frames.
void NewAceOffsets(Table& e, int32_t i) {
    const int32_t rx = Draw();
    e.aimOffsetX[i] = static_cast<float>(rx % 100 - 50);
    const int32_t ry = Draw();
    e.aimOffsetY[i] = static_cast<float>(ry % 100 - 50);
    const int32_t rt = Draw();
    e.lifeTimer[i] = 1500 + rt % 1500;
}

// A new quarry among the large enemies; with none left, one step of the climb that ends the hunt.
void HuntRule(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    // EM_Serch returns -1 when no large enemy is left.
    e.partner[i] = EnemyL::EM_Serch();
    if (e.partner[i] != -1) {
        return;
    }
    // Scale grows 0.004 per call. From 0.75 it takes about 63 calls to reach 1.0. Then the lead
    // becomes the escort kind and the other aces become the dogfighting kind, with a zero timer so
    // the new behaviour re-picks at once.
    if (e.scaleX[i] >= 1.0f) {
        const bool lead = e.kind[i] == kLeadHunting;
        e.kind[i] = lead ? kLeadEscort : kAceDogfight;
        e.lifeTimer[i] = 0;
        e.firePattern[i] = lead ? 26 : 21;
        SetScale(e, i, 1.0f);
    } else {
        e.scaleX[i] += 0.004f;
        e.scaleY[i] += 0.004f;
    }
}

// The aces hunting the large enemies (2 and 3).
void StepHunter(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    if (e.alpha[i] != 255) {
        pool.ArriveStep(EntryIndex(i), 3.5f, 0.02f);
    }
    e.lifeTimer[i] -= 1;
    if (e.lifeTimer[i] < 0) {
        HuntRule(pool, i);
        NewAceOffsets(e, i);
    }
    // The partner id is used as the index into the EnemyM group.
    TaskEx* quarry = e.partner[i] >= 0 ? FindTaskByGroup(TaskGroup::EnemyM, e.partner[i]) : nullptr;
    if (quarry == nullptr) {
        // With no quarry, HuntRule runs every frame and the ace coasts straight on.
        HuntRule(pool, i);
        const float k = e.speed[i] / e.maxSpeed[i];
        e.worldX[i] += k * e.velX[i];
        e.worldY[i] += k * e.velY[i];
    } else {
        TaskInfo info;
        GetTaskInfo(&info, quarry);
        if (info.kind == EnemyM::kWatcher) {
            // A watcher is never kept as quarry.
            e.lifeTimer[i] = 0; // a new choice next frame
        }
        // The quarry's parameter 2 serves as the height the ace matches.
        const float h = static_cast<EnemyM*>(quarry)->GetParam(2, 0);
        // Climbing or diving also changes speed by 0.005 per frame. The ace climbs no higher than
        // 0.75 and dives no lower than 0.35.
        if (e.scaleX[i] < h - 0.05f && e.scaleX[i] < 0.75f) {
            e.scaleX[i] += 0.001f;
            e.scaleY[i] += 0.001f;
            e.maxSpeed[i] += 0.005f;
            e.speed[i] += 0.005f;
        } else if (e.scaleX[i] > h + 0.05f && e.scaleX[i] > 0.35f) {
            e.scaleX[i] -= 0.001f;
            e.scaleY[i] -= 0.001f;
            e.maxSpeed[i] -= 0.005f;
            e.speed[i] -= 0.005f;
        }
        const float d = Pursue(e, i, info.worldX + e.aimOffsetX[i], info.worldY + e.aimOffsetY[i]);
        // The ace fires only while within 0.05 of the quarry's height, and only then can closing
        // to 32 px re-choose the quarry.
        if (e.scaleX[i] > h - 0.05f && e.scaleX[i] < h + 0.05f) {
            const float aim = std::atan2(info.worldY - e.worldY[i], info.worldX - e.worldX[i]) - kHalfPi;
            FiringRun(e, i, aim, d, 20, 5);
            if (d < 32.0f) {
                HuntRule(pool, i);
                NewAceOffsets(e, i);
            }
        }
    }
    Heading(e, i);
    Crippled(pool, i);
    pool.StepAnimation(EntryIndex(i), 0, 11);
}

// The lead ace after the hunt (10): at the stage's boss core while there is one, else by the ship.
void StepEscort(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    // With no player, the escort neither moves nor animates.
    if (!HasPlayer()) {
        return;
    }
    if (e.alpha[i] != 255) {
        pool.ArriveStep(EntryIndex(i), 3.5f, 0.02f);
    }
    e.lifeTimer[i] -= 1;
    if (e.lifeTimer[i] < 0) {
        NewAceOffsets(e, i);
    }
    const TaskEx* core = nullptr;
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    // Takes the first boss task whose kind is the boss core.
    for (int32_t n = 0; n < bosses && core == nullptr; ++n) {
        const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n);
        if (t != nullptr && t->kind == kBossCore) {
            core = t;
        }
    }
    // With no core, the escort heads for a point 32 px from the camera position.
    float px = cameraX + 32.0f;
    float py = cameraY + 32.0f;
    float aim = 0.0f;
    if (core != nullptr) {
        px = core->worldX + e.aimOffsetX[i];
        py = core->worldY + e.aimOffsetY[i];
        aim = std::atan2(core->worldY - e.worldY[i], core->worldX - e.worldX[i]) - kHalfPi;
    }
    const float d = Pursue(e, i, px, py);
    if (core != nullptr) {
        // The escort's window is 0.3 rad, and its runs fire on every frame with odds 1 in 5.
        // During a run it slows by 0.02 per frame down to 6.
        if (e.fireTimer[i] == kIdle && e.angle[i] > aim - 0.3f && e.angle[i] < aim + 0.3f && d < 2000.0f) {
            const int32_t r = Draw();
            e.fireTimer[i] = r % 100;
        }
        if (e.fireTimer[i] <= 100) {
            if (e.speed[i] > 6.0f) {
                e.speed[i] -= 0.02f;
            }
            e.fireTimer[i] -= 1;
            const int32_t r = Draw();
            if (r % 5 == 2) {
                e.fireRequest[i] = 1;
            }
            if (e.fireTimer[i] < 0) {
                e.fireTimer[i] = kIdle;
            }
        }
        // Offsets refresh on arrival only while a core exists. The escort never calls Crippled.
        if (d < 32.0f) {
            NewAceOffsets(e, i);
        }
    }
    Heading(e, i);
    pool.StepAnimation(EntryIndex(i), 0, 11);
}

void StepMarker(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    const int32_t o = e.ownerId[i];
    // A marker whose owner is no entry of the pool has nothing to ride.
    if (!Valid(o)) {
        pool.MarkEntryDead(EntryIndex(i));
        return;
    }
    e.worldX[i] = e.worldX[o];
    e.worldY[i] = e.worldY[o];
    const int32_t v = e.deathMode[i];
    // The ace markers match the owner's scale. Once the owner leaves both hunting kinds, the
    // marker's variant becomes 5, which keeps that matching.
    if (v == 3 || v == 4) {
        e.scaleX[i] = e.scaleX[o];
        e.scaleY[i] = e.scaleY[o];
        if (e.kind[o] != kAceHunting && e.kind[o] != kLeadHunting) {
            e.deathMode[i] = 5;
        }
    } else if (v == 5) {
        e.scaleX[i] = e.scaleX[o];
        e.scaleY[i] = e.scaleY[o];
    } else {
        // Named-fighter markers draw 0.1 larger than their owner.
        e.scaleX[i] = e.scaleX[o] + 0.1f;
        e.scaleY[i] = e.scaleY[o] + 0.1f;
    }
    // Markers stay upright whatever the owner's heading.
    e.angle[i] = 0.0f;
    e.targetAngle[i] = 0.0f;
    // The marker still copies the position in the frame its owner is freed.
    if (e.kind[o] == kFreeEntryKind) {
        pool.MarkEntryDead(EntryIndex(i));
    }
}

void StepSmoking(EnemyL& pool, int32_t i) {
    Table& e = pool.e;
    // Smoke is only made near the screen, within 128 px.
    if (pool.IsOnScreen(EntryIndex(i), 128.0f) != 1) {
        return;
    }
    const int32_t chance = Draw();
    // About one frame in 20 tries a puff. The four placement draws happen only when a smoke task
    // exists, so the number of draws depends on it.
    if (chance % 20 == 3) {
        (void)Draw(); // drawn and not used
        if (auto* smoke = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
            const int32_t ra = Draw();
            const int32_t ry = Draw();
            const int32_t rx = Draw();
            const int32_t rt = Draw();
            // The puff lands within 32 * scale of a point 16 px up-left of the entry.
            const float x = e.worldX[i] - 16.0f + static_cast<float>(rx % 32) * e.scaleX[i];
            const float y = e.worldY[i] - 16.0f + static_cast<float>(ry % 32) * e.scaleY[i];
            // A whole number of radians: 0, 1, 2 or 3.
            const float a = static_cast<float>((ra % 314) / 100);
            // Effect kind 11 or 12, at half the target scale.
            smoke->AddEntry(11 + rt % 2, x, y, e.targetScale[i] * 0.5f, a, 0);
        }
    }
    pool.StepAnimation(EntryIndex(i), 8, 2);
}

} // namespace

// Returns false for kinds not handled here. The added-lead kind needs no case because set-up turns
// it into the lead's hunting kind.
bool StepAir(EnemyL& pool, int32_t i) {
    switch (pool.e.kind[i]) {
    case kNamed:
    case kEnemy:
    case kAceDogfight:
        StepFighter(pool, i);
        return true;
    case kMarker:
        StepMarker(pool, i);
        return true;
    case kLeadHunting:
    case kAceHunting:
        StepHunter(pool, i);
        return true;
    case kLeadEscort:
        StepEscort(pool, i);
        return true;
    case kSmoking:
        StepSmoking(pool, i);
        return true;
    default:
        return false;
    }
}

} // namespace EnemyLKinds
