// The end of a large enemy: below 0 hit points it burns, at -maxHp/3 it is destroyed with its
// rewards and explosions, and then deleted, left as a wreck or left to watch the target count.
#include <cmath>
#include <cstdio>

#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMFortress.h"
#include "enemies/m/EnemyMPartners.h"
#include "enemies/z/EnemyZ.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "hud/AEcount.h"
#include "hud/Score.h"
#include "text/ControlMessage2.h"

namespace {

// A quarter turn in radians; BurnEffect adds it to angle to get the line along which the hull
// boxes lie, 48 units apart, as PlaceHullBoxes lays them.
constexpr float kHalfPi = 1.5707963705f;
// State value written into this object in DestructionOutcome and into linked entries of the EnemyL
// and EnemyZ pools when the object is left as a wreck.
constexpr int32_t kWreck = 63;
// Hit points below this mean the object was removed by the game itself: no rewards.
constexpr float kRemovedBelow = -5000.0f;

// The first task of a group, cast to T; it can be null, and every caller here checks it before
// use.
template <class T> T* First(int32_t group) {
    return static_cast<T*>(FindTaskByGroup(group, 0));
}

// Without a ControlMessage2 task the text is dropped without any other effect.
void PostLine(const char* text) {
    auto* lines = First<ControlMessage2>(TaskGroup::ControlMessage2);
    if (lines != nullptr) {
        lines->AddTextLine(2, text, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

void PostRemaining(int32_t remaining) {
    char text[64];
    // The width of 1 adds no padding, so 2 remaining prints as "REMAIN 2"; snprintf keeps the text
    // within the 64 bytes.
    std::snprintf(text, sizeof text, "TARGET DESTROYED REMAIN %01d", remaining);
    PostLine(text);
}

// Explosion allocated first; the caller's draws follow only a block that came back.
void* Alloc(float priority) {
    // A null block means no explosion: Explode and the loops then skip Make, though any random
    // draws taken before Alloc have already been used.
    return EnemyMPartners::Get().AllocExplosion(priority);
}

void Make(void* block, int32_t kind, float x, float y, float sx, float sy, float vx, float vy) {
    EnemyMPartners::Get().MakeExplosion(block, kind, x, y, sx, sy, vx, vy);
}

void Explode(float priority, int32_t kind, float x, float y, float sx, float sy, float vx, float vy) {
    void* block = Alloc(priority);
    if (block != nullptr) {
        Make(block, kind, x, y, sx, sy, vx, vy);
    }
}

// A random fraction that uses exactly one draw: GameRand() % n divided by divisor, so Share(15,
// 10.0f) gives 0.0 to 1.4 in steps of 0.1. The order of Share calls therefore fixes which random
// values every later effect gets.
float Share(int32_t n, float divisor) {
    const int32_t r = GameRand();
    return static_cast<float>(r % n) / divisor;
}

template <class Pool> void MarkEntry(Pool* pool, int32_t index, int32_t value) {
    // A null pool or an index outside 0..kEntries-1 (for example a linkId of -1) leaves the pool
    // untouched.
    if (pool != nullptr && index >= 0 && index < Pool::kEntries) {
        pool->e.state[index] = value;
    }
}

} // namespace

// The steps run in a fixed order: the late target count, the rewards, the sound, the explosions
// and the wreck marking, and only then DestructionOutcome, which may delete the object or turn it
// into a watcher.
EnemyM::Outcome EnemyM::Destroy(float explosionPriority) {
    // A target that goes from whole to destroyed in one frame never reaches the behaviour step where
    // it counts itself; it is counted here instead.
    if (hp > kRemovedBelow) {
        if (kind == 0 && burnState == 2) {
            // Setting burnState to 7 stops BehaveEnemyShip, which counts a ship only while
            // burnState is 2, from counting it a second time.
            targetsDestroyed += 1;
            burnState = 7;
        } else if (kind == 200 && hitLayer == 76) {
            // After this count a hitLayer of 75 means the same kind-200 target cannot pass this
            // test again. With 5 needed and 3 destroyed the line reads "REMAIN 2".
            targetsDestroyed += 1;
            if (targetsDestroyed < targetsNeeded) {
                PostRemaining(targetsNeeded - targetsDestroyed);
            } else {
                PostLine("ALL TARGET DESTROYED!");
            }
            hitLayer = 75;
            lockCount = 0;
        } else if (kind == EnemyMFortress::kEye) {
            // An eye taken past its end in one frame never reaches the step where its fall sets the
            // fortress burning; it does so here, and this destruction's sound and effects are its own.
            EnemyM* core = EnemyMFortress::FindCore(linkId, nullptr);
            // FindCore can return null; the core is set burning only while its subMode is 2, so a
            // core already past that step is left alone.
            if (core != nullptr && core->subMode == 2) {
                core->maxHp = 128.0f;
                core->hp = -1.0f;
                core->subMode = 45;
            }
        }
    }
    if (hitBoxCount != 0) {
        // This draw keeps the random sequence in step; removing it would shift every later random
        // value.
        GameRand(); // drawn and not used
    }
    DestructionRewards();
    // The sound needs the object within 768 of the screen, the explosions within 256; the rewards
    // above are given wherever it is.
    if (OnScreenWithin(768.0f)) {
        EnemyMPartners::Get().PlaySound(9);
    }
    if (OnScreenWithin(256.0f)) {
        DestructionExplosions(explosionPriority);
    }
    // Kinds 601 to 699 mark their linked EnemyL entry as a wreck, except on stage 13.
    if (kind > 600 && kind < 700) {
        if (stageId != 13) {
            MarkEntry(First<EnemyL>(TaskGroup::EnemyL), linkId, kWreck);
        }
        // Kind 650 switches its sprite rows. Off stage 13 it also marks every used EnemyL entry
        // whose ownerId is linkId; on stage 13 it marks the EnemyZ entry at index linkId.
        if (kind == 650) {
            if (stageId != 13) {
                srcTop = 128.0f;
                srcBottom = 192.0f;
                auto* pool = First<EnemyL>(TaskGroup::EnemyL);
                if (pool != nullptr) {
                    // The count is clamped to kEntries so the scan never reads past the pool's
                    // arrays.
                    const int32_t used =
                        pool->usedCount() < EnemyL::kEntries ? pool->usedCount() : EnemyL::kEntries;
                    for (int32_t j = 0; j < used; ++j) {
                        if (pool->e.ownerId[j] == linkId) {
                            pool->e.state[j] = kWreck;
                        }
                    }
                }
            } else {
                srcTop = 64.0f;
                srcBottom = 128.0f;
                MarkEntry(First<EnemyZ>(TaskGroup::EnemyZ), linkId, kWreck);
            }
        }
        if (OnScreenWithin(256.0f)) {
            // The scale is the cell size over 52: a 104 by 64 cell gives 2.0 by about 1.23. For
            // kind 650 the rows were changed just above, so the height used is 64.
            Explode(explosionPriority, 6, worldX, worldY, (srcRight - srcLeft) / 52.0f,
                    (srcBottom - srcTop) / 52.0f, 2.0f, 2.0f);
        }
    }
    return DestructionOutcome(explosionPriority);
}

void EnemyM::DestructionRewards() {
    EnemyMPartners& calls = EnemyMPartners::Get();
    auto* panel = First<AEcount>(TaskGroup::AEcount);
    // Items come only from objects set to drop one and not removed by the game.
    if (itemDrop == 1 && hp > kRemovedBelow) {
        if (kind > 50) {
            // Kinds above 50 drop at their world position; lower kinds drop at
            // apparentX/apparentY.
            calls.AddItem(0, worldX, worldY, 0.0f, itemValue);
        } else {
            calls.AddItem(0, apparentX, apparentY, 0.0f, itemValue);
            if (kind == 0) {
                if (panel != nullptr) {
                    // A destroyed kind-0 ship lowers the panel's second count. The
                    // remaining-target line is posted only while targets are still needed, so the
                    // last ship posts nothing here.
                    panel->secondCount -= 1;
                }
                if (targetsDestroyed < targetsNeeded) {
                    PostRemaining(targetsNeeded - targetsDestroyed);
                }
            }
        }
    }
    // Kind 1 lowers the first count and posts its line even when it was removed by the game,
    // because this test does not look at hp.
    if (kind == 1) {
        if (panel != nullptr) {
            panel->firstCount -= 1;
        }
        char text[64];
        // serial % 10000 keeps at most four digits: serial 12345 prints as "No.2345".
        std::snprintf(text, sizeof text, "DURANDAL-C2/No.%d SINK DOWN", serial % 10000);
        PostLine(text);
    }
    auto* score = First<Score>(TaskGroup::Score);
    if (score != nullptr && hp > kRemovedBelow) {
        // Kind 0 scores through AddScore with the destroyed tally and its screen position. Other
        // kinds add straight to score and raise stageBest when score passes it.
        if (kind == 0) {
            score->AddScore(static_cast<uint32_t>(scoreAward), Score::kTallyDestroyed, screenX, screenY);
        } else {
            score->score += static_cast<uint32_t>(scoreAward);
            if (score->stageBest < score->score) {
                score->stageBest = score->score;
            }
        }
    }
}

void EnemyM::DestructionExplosions(float explosionPriority) {
    const float x = worldX, y = worldY;
    auto* e4 = First<Efect4>(TaskGroup::Efect4);
    // Kinds above 70 get one big explosion, three small ones and five debris entries, then return.
    // Lower kinds take the longer burst below.
    if (kind > 70) {
        // Kind 201 gets no Efect4 entry.
        if (kind != 201 && e4 != nullptr) {
            e4->AddEntry(20, x, y, 0.5f, 0.0f, 0);
        }
        // The centre explosion's scale runs from 1.0 to 2.4.
        float s = 1.0f + Share(15, 10.0f);
        Explode(explosionPriority, 0, x, y, s, s, velX, velY);
        static constexpr float kSmall[3][2] = {{16.0f, 16.0f}, {-16.0f, -16.0f}, {16.0f, -16.0f}};
        for (const auto& o : kSmall) {
            s = 1.0f + Share(15, 10.0f);
            // The scale is drawn before Alloc, so a full arena still uses one draw per offset; the
            // two velocity draws happen only once a block is held.
            void* block = Alloc(explosionPriority);
            if (block == nullptr) {
                continue;
            }
            // vy is drawn before vx, each in -2.0 to 5.9.
            const float vy = Share(80, 10.0f) - 2.0f;
            const float vx = Share(80, 10.0f) - 2.0f;
            Make(block, 4, x + o[0], y + o[1], s, s, vx, vy);
        }
        auto* e2 = First<Efect2>(TaskGroup::Efect2);
        if (e2 != nullptr) {
            static constexpr float kDebris[5][2] = {{16, 0}, {0, 16}, {0, -16}, {16, 16}, {-16, -16}};
            for (const auto& o : kDebris) {
                // Each debris entry gets a scale from 0.5 to 1.999.
                s = 0.5f + Share(1500, 1000.0f);
                e2->AddEntry(10, x + o[0], y + o[1], s, s, angle, 1.0f, -1);
            }
        }
        return;
    }
    // This burst is for kinds 70 and below.
    if (e4 != nullptr) {
        e4->AddEntry(21, x, y, 0.5f, scaleX, 0);
    }
    auto* e1 = First<Efect1>(TaskGroup::Efect1);
    // This draw is taken even when there is no Efect1, keeping the sequence the same either way.
    float s = scaleX + Share(100, 100.0f);
    if (e1 != nullptr) {
        e1->AddEntry(44, x, y, s, angle, scaleX, -1, 0);
    }
    static constexpr float kDeep[4][2] = {{16, 16}, {-16, -16}, {16, -16}, {-16, -16}};
    for (const auto& o : kDeep) {
        s = scaleX + Share(100, 200.0f);
        void* block = Alloc(explosionPriority);
        if (block == nullptr) {
            continue;
        }
        // Velocities run from -8.0 to 7.99, vy drawn first.
        const float vy = Share(1600, 100.0f) - 8.0f;
        const float vx = Share(1600, 100.0f) - 8.0f;
        Make(block, 9, x + o[0], y + o[1], s, scaleX, vx, vy);
    }
    // Without Efect1 the remaining 19 draws are skipped along with their entries.
    if (e1 == nullptr) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        GameRand(); // drawn and not used
        s = 1.5f + Share(1500, 1000.0f);
        e1->AddEntry(47, x, y, s, angle, scaleX, -1, 0);
    }
    for (int k = 0; k < 8; ++k) {
        // The scale runs from scaleX - 0.25 to scaleX + 0.2495. The first five of the eight
        // entries get 1 as their last argument, but only for kind 1.
        s = scaleX - 0.25f + Share(1000, 2000.0f);
        e1->AddEntry(48, x, y, s, angle, scaleX, -1, k < 5 && kind == 1 ? 1 : 0);
    }
}

EnemyM::Outcome EnemyM::DestructionOutcome(float explosionPriority) {
    // Kinds 200, 201, 6222, 51, 52, 2 and 3 stay as wrecks and return Goes. Every other kind
    // returns Ends: below 50 it becomes a watcher, which Draw skips, and from 50 up it is deleted.
    switch (kind) {
    case 200:
        srcTop = 128.0f;
        srcBottom = 256.0f;
        state = kWreck;
        moveMode = 62;
        // A very large hp keeps the wreck from reaching the destruction threshold again.
        hp = maxHp = 999999.0f;
        shadowMode = 2.0f;
        angle = 0.0f;
        hitLayer = 75;
        // The wreck's task priority is changed, and it differs between kinds 200 and 201.
        SetTaskPriority(this, 0.55f);
        return Outcome::Goes;
    case 201:
        srcLeft = 192.0f;
        srcRight = 384.0f;
        state = kWreck;
        moveMode = 62;
        hp = maxHp = 999999.0f;
        shadowMode = 2.0f;
        lockCount = 0;
        hitLayer = 75;
        SetTaskPriority(this, 0.54f);
        return Outcome::Goes;
    case 6222:
        srcLeft = 0.0f;
        srcTop = 256.0f;
        srcRight = 96.0f;
        srcBottom = 352.0f;
        hp = maxHp = kImmune;
        state = kWreck;
        lockCount = -1;
        return Outcome::Goes;
    case 51:
        colorR = colorG = colorB = 128;
        hitLayer = 75;
        hp = maxHp = kImmune;
        moveMode = 62;
        subMode = 63;
        lockCount = -1;
        srcLeft = 0.0f;
        srcTop = 384.0f;
        srcRight = 64.0f;
        srcBottom = 448.0f;
        return Outcome::Goes;
    case 52:
        SinkFortressCore(explosionPriority);
        return Outcome::Goes;
    case 2:
        srcLeft = 384.0f;
        srcRight = 480.0f;
        hp = kImmune;
        return Outcome::Goes;
    case 3:
        srcLeft = 256.0f;
        srcRight = 320.0f;
        hp = kImmune;
        return Outcome::Goes;
    default:
        if (kind < 50) {
            // The object stays alive as a watcher; decks whose ship becomes a watcher follow it in
            // BehaveDeck.
            kind = kWatcher;
        } else {
            DeleteTask(this);
        }
        return Outcome::Ends;
    }
}

void EnemyM::SinkFortressCore(float explosionPriority) {
    // Position and angle are captured before the wreck changes and are used for every effect and
    // for the new object.
    const float x = worldX, y = worldY, a = angle;
    // The core is counted here because it is a target that stays as a wreck rather than being
    // deleted.
    targetsDestroyed += 1;
    srcLeft = 256.0f;
    srcRight = 512.0f;
    colorR = colorG = colorB = 128;
    scaleX = scaleY = 0.975f;
    hitLayer = 75;
    hp = maxHp = kImmune;
    moveMode = 62;
    subMode = 63;
    lockCount = -1;
    Explode(explosionPriority, 11, x, y, 5.0f, 5.0f, velX, velY);
    Explode(explosionPriority, 2, x, y, 5.0f, 5.0f, velX, velY);
    auto* e3 = First<Efect3>(TaskGroup::Efect3);
    if (e3 != nullptr) {
        e3->AddEntry(66, x, y, 4.0f, 1.0f);
    }
    auto* e4 = First<Efect4>(TaskGroup::Efect4);
    if (e4 != nullptr) {
        static constexpr float kSmoke[10][4] = {
            {64, 0, 5.5f, 0.0f},   {-64, 0, 4.5f, 0.5f},  {32, 0, 3.5f, -0.5f}, {-32, 0, 4.5f, 0.0f},
            {0, 32, 5.5f, 0.0f},   {0, -32, 6.5f, 0.2f},  {32, 32, 5.5f, 0.0f}, {-32, -32, 4.5f, 0.2f},
            {-64, 64, 5.0f, 0.0f}, {-64, -64, 5.5f, 0.0f}};
        for (const auto& o : kSmoke) {
            // Each row gives an x and y offset, a scale, and an angle offset added to the core's
            // angle.
            e4->AddEntry(17, x + o[0], y + o[1], o[2], a + o[3], -1);
        }
    }
    // The new object takes the current objectSerial, and the counter moves on so the next one
    // created gets a different serial.
    const int32_t childSerial = objectSerial;
    objectSerial += 1;
    CreateTask<EnemyM>(0.6501f, 57, x, y, a + 0.1f, childSerial, 52, scaleX, 99);
}

void EnemyM::Burn(float explosionPriority) {
    // Only one frame in three continues; the other two return after this single draw.
    const int32_t r = GameRand() % 3;
    if (r != 1) {
        return;
    }
    // The side draw and the box draw are always taken, so the sequence does not depend on
    // hitBoxCount.
    const int32_t side = GameRand() % 2;
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    const int32_t boxDraw = GameRand();
    // With no box the effects that need one are skipped; the draw and the self-damage stay.
    const int32_t box = boxes > 0 ? boxDraw % boxes : -1;
    // s runs from scaleX * 0.5 to scaleX * 0.5 + 0.596.
    const float s = scaleX * 0.5f + Share(150, 250.0f);
    const float hw = hitHalfW * scaleX, hh = hitHalfH * scaleY;
    // Effects show only on side 1. Damage(-1, 1.0f) runs on every frame that passed the roll,
    // whether or not effects were shown.
    if (side == 1) {
        BurnEffect(explosionPriority, box, boxes, s, hw, hh);
    }
    Damage(-1, 1.0f);
}

void EnemyM::BurnEffect(float explosionPriority, int32_t box, int32_t boxes, float s, float hw, float hh) {
    if (OnScreenWithin(768.0f)) {
        EnemyMPartners::Get().PlaySound(1);
    }
    // Kind 650 explodes at the centre of the chosen box; with no box it shows nothing.
    if (kind == 650) {
        if (box < 0) {
            return;
        }
        Explode(explosionPriority, 2, boxWorldX[box], boxWorldY[box], s, s, velX, velY);
        auto* e3 = First<Efect3>(TaskGroup::Efect3);
        if (e3 != nullptr) {
            // The Efect3 entry uses its own draw for a scale from scaleX * 0.5 to scaleX * 0.5 +
            // 0.993.
            e3->AddEntry(2, boxWorldX[box], boxWorldY[box], scaleX * 0.5f + Share(150, 150.0f), angle);
        }
        return;
    }
    if (kind > 50) {
        if (box < 0) {
            return;
        }
        if (OnScreenWithin(768.0f)) {
            // The spans are the box's full width and height, truncated: a half-width of 12.5 gives
            // spanX 25.
            const int32_t spanY = static_cast<int32_t>(2.0f * hh), spanX = static_cast<int32_t>(2.0f * hw);
            // A box too small for a random point gets no explosion; its draws are still made.
            void* block = spanY >= 1 && spanX >= 1 ? Alloc(explosionPriority) : nullptr;
            // The two draws are taken when a block was obtained or when the spans are too small; a
            // full arena with usable spans takes no draws.
            if (block != nullptr || spanY < 1 || spanX < 1) {
                const int32_t ry = GameRand();
                const int32_t rx = GameRand();
                if (block != nullptr) {
                    // The point falls within the box: from its centre minus the half-size up to
                    // span - 1 beyond that.
                    const float py = boxWorldY[box] - hh + static_cast<float>(ry % spanY);
                    const float px = boxWorldX[box] - hw + static_cast<float>(rx % spanX);
                    Make(block, 2, px, py, s, s, velX, velY);
                }
            }
        }
        // On stage 13 there is also a flame at the box; Efect3 is used only when there is no
        // Efect4.
        if (stageId == 13) {
            auto* e4 = First<Efect4>(TaskGroup::Efect4);
            auto* e3 = First<Efect3>(TaskGroup::Efect3);
            if (e4 != nullptr) {
                e4->AddEntry(17, boxWorldX[box], boxWorldY[box], scaleX * 0.5f + Share(150, 150.0f), angle,
                             -1);
            } else if (e3 != nullptr) {
                e3->AddEntry(2, boxWorldX[box], boxWorldY[box], scaleX * 0.5f + Share(150, 150.0f), angle);
            }
        }
        return;
    }
    // Kinds 2 and 3 get a single explosion at their centre with no random draws.
    if (kind == 2 || kind == 3) {
        Explode(explosionPriority, 7, worldX, worldY, scaleX, scaleY, 0.0f, 0.0f);
        return;
    }
    // This draw is taken even when there are no boxes.
    const int32_t kDraw = GameRand();
    if (boxes <= 0) {
        return;
    }
    // The box index minus 3 gives a step along the hull: with 7 boxes, -3 to 3, up to 144 units
    // either side of the centre.
    const float k = static_cast<float>(kDraw % boxes - 3);
    const float px = worldX + 48.0f * k * std::cos(angle + kHalfPi);
    const float py = worldY + 48.0f * k * std::sin(angle + kHalfPi);
    // The area is three half-sizes each way: hh 24 gives spanY 144 and offsets from -72 to +71.
    const int32_t spanY = static_cast<int32_t>(6.0f * hh), spanX = static_cast<int32_t>(6.0f * hw);
    void* block = spanY >= 1 && spanX >= 1 ? Alloc(explosionPriority) : nullptr;
    if (block == nullptr && spanY >= 1 && spanX >= 1) {
        return; // the arena is full: no explosion and no draws
    }
    const int32_t ry = GameRand();
    const int32_t rx = GameRand();
    if (block != nullptr) {
        // rx places x and ry places y, although ry was drawn first.
        Make(block, 7, px - 3.0f * hw + static_cast<float>(rx % spanX),
             py - 3.0f * hh + static_cast<float>(ry % spanY), scaleX, scaleY, 0.0f, 0.0f);
    }
}
