// Stage 9's rotating targets: the carrier (200) with its four corner entries, its thirty-two spoke
// parts and the top (201) that turns the other way on it. A carrier counts as destroyed the moment
// it starts burning, sinks while it burns, and stays as a smoking wreck.
#include <cmath>
#include <cstdio>
#include <new>

#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect3.h"
#include "text/ControlMessage2.h"

namespace {

// Sets up and runs stage 9's rotating carrier and the top riding on it. Setting up a carrier
// spawns its four corner ground entries, thirty-two spoke parts and the top, each with a fresh
// serial. Each frame the carrier applies any turn request left in moveMode to turnRate. On its
// first burning frame it counts toward targetsDestroyed and posts the tally. Once hp reaches
// kImmune it becomes a smoking wreck. The top finds its carrier by serial each frame and copies
// its place, alpha and scale.
constexpr int32_t kCarrier = 200, kTop = 201;
constexpr int32_t kCornerKind = 508, kSpokeKind = 2001;
constexpr int32_t kNoPattern = 9999;
constexpr int32_t kWreck = 63;
constexpr int32_t kTurnLeft = 502, kSteady = 2;

// Nothing is shown when no message task exists.
void PostLine(const char* text) {
    auto* lines = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
    if (lines != nullptr) {
        lines->AddTextLine(2, text, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

// Hands out the global serial and advances it. Arguments are evaluated before the call, so each
// spawn uses one even when its pool is missing.
int32_t NextSerial() {
    const int32_t s = objectSerial;
    objectSerial += 1;
    return s;
}

} // namespace

// For example, with targetsNeeded 3 the first kill posts REMAIN 2 and the third posts the
// all-destroyed line.
void EnemyM::CountTarget() {
    targetsDestroyed += 1;
    if (targetsDestroyed < targetsNeeded) {
        char text[64];
        std::snprintf(text, sizeof text, "TARGET DESTROYED REMAIN %01d", targetsNeeded - targetsDestroyed);
        PostLine(text);
    } else {
        PostLine("ALL TARGET DESTROYED!");
    }
}

// The top is immune and has no boxes. The carrier gets one 40-unit box, 191 hp and a lock budget
// of 9999. Its turnRate is t / 10000 added to ±0.025; for example, r 1 and t 42 give 0.0292.
void EnemyM::SetUpRotatingTarget() {
    attackPattern = kNoPattern;
    scaleX = scaleY = 1.0f;
    if (kind == kTop) {
        hitBoxCount = 0;
        hitHalfW = hitHalfH = 0.0f;
        lockCount = 0;
        hp = maxHp = kImmune;
        state = 75;
        hitLayer = 75;
        angle -= 1.5707963705062866f;
        textureSlot = 11;
        srcLeft = 0.0f;
        srcTop = 320.0f;
        srcRight = 192.0f;
        srcBottom = 512.0f;
        scoreAward = 0;
        itemValue = 1000;
        shadowMode = 5.0f;
        return;
    }
    hitBoxCount = 1;
    hitHalfW = hitHalfH = 40.0f;
    lockCount = 9999;
    hp = maxHp = 191.0f;
    state = 2;
    hitLayer = 76;
    // 42 is neither kSteady nor kTurnLeft, so the first BehaveRotatingTarget applies one
    // right-turn step.
    moveMode = 42;
    angle = 1.1f;
    textureSlot = 8;
    srcLeft = 384.0f;
    srcTop = 0.0f;
    srcRight = 512.0f;
    srcBottom = 128.0f;
    scoreAward = 5000;
    itemValue = 5000;
    const int32_t r = GameRand() % 2;
    const int32_t t = GameRand() % 100;
    turnRate = static_cast<float>(t) / 10000.0f + (r == 1 ? 0.025f : -0.025f);

    const float x = worldX, y = worldY;
    EnemyMPartners& calls = EnemyMPartners::Get();
    static constexpr float kCorners[4][2] = {{288, 288}, {-288, 288}, {288, -288}, {-288, -288}};
    for (const auto& c : kCorners) {
        // Four ground entries, 288 out along each diagonal, owned by the carrier's serial.
        calls.AddGroundEntry(kCornerKind, x + c[0], y + c[1], 0.0f, NextSerial(), serial, 0);
    }
    // Four quarter turns times part indices 0..7 make the 32 spokes, each starting at the
    // carrier's angle plus its quarter.
    if (calls.HasPartsPool()) {
        static constexpr float kQuarters[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};
        for (const float q : kQuarters) {
            for (int32_t part = 0; part < 8; ++part) {
                calls.AddPart(kSpokeKind, x, y, angle + q, NextSerial(), serial, part);
            }
        }
    }
    // The top is given the carrier's serial; BehaveRotatingTop looks for the EnemyM whose serial
    // equals its linkId. No top appears when the arena is full.
    void* block = AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), 0.65f);
    if (block != nullptr) {
        new (block) EnemyM(kTop, x, y, angle, NextSerial(), serial, scaleX, 0);
    }
    shadowMode = 2.0f;
}

// Always returns Goes, so the wreck stays in the field.
EnemyM::Outcome EnemyM::BehaveRotatingTarget() {
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    animTimer += 1;
    if (animTimer > 10) {
        animTimer = 0;
        frame = frame + 1 > 3 ? 0 : frame + 1;
    }
    srcLeft = static_cast<float>(frame) * 128.0f;
    srcRight = srcLeft + 128.0f;

    if (hp < 0.0f) {
        if (hitLayer == 76) { // the first burning frame: the target counts once
            CountTarget();
            hitLayer = 75;
            lockCount = 0;
        }
        // Burning shrinks the carrier by 0.001 a frame and eases turnRate toward zero in 0.001
        // steps, stopping inside ±0.001.
        scaleX -= 0.001f;
        scaleY -= 0.001f;
        if (turnRate > 0.001f) {
            turnRate -= 0.001f;
        } else if (turnRate < -0.001f) {
            turnRate += 0.001f;
        }
    }

    // The spokes ask for a turn one way or the other; the carrier passes it on through turnRate.
    if (moveMode != kSteady) {
        if (moveMode == kTurnLeft) {
            if (turnRate < 0.05f) {
                turnRate += 0.0002f;
            }
        } else if (turnRate > -0.05f) {
            turnRate -= 0.0002f;
        }
        moveMode = kSteady;
    }

    // A wreck stops turning and testing contact. On half the frames near the screen it puffs smoke
    // within 16 units of its centre, at scale scaleX plus 0..1.9.
    if (hp >= kImmune) {
        state = kWreck;
        if (drawX > fieldLeft - 128.0f && IsOnScreen(128.0f) == 1) {
            const int32_t puff = GameRand() % 2;
            auto* smoke = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0));
            if (puff == 1 && smoke != nullptr) {
                const int32_t rs = GameRand();
                const float s = static_cast<float>(rs % 20) / 10.0f + scaleX;
                const int32_t ry = GameRand();
                const float py = worldY - 16.0f + static_cast<float>(ry % 32);
                const int32_t rx = GameRand();
                const float px = worldX - 16.0f + static_cast<float>(rx % 32);
                smoke->AddEntry(11, px, py, s, angle);
            }
        }
    } else {
        // Until it is a wreck, it turns by 0.01 a frame and pushes the ship on contact.
        angle -= 0.01f;
        HitTestPlayer();
    }
    return Outcome::Goes;
}

// Copies the carrier's position, alpha and scale (0.25 larger) each frame. When no carrier
// matches, it keeps its last values and still turns.
EnemyM::Outcome EnemyM::BehaveRotatingTop() {
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (t == nullptr || t->serial != linkId) {
            continue;
        }
        const auto* carrier = static_cast<const EnemyM*>(t);
        TaskInfo info;
        GetTaskInfo(&info, carrier);
        scaleX = carrier->GetParam(2, 0) + 0.25f;
        scaleY = carrier->GetParam(3, 0) + 0.25f;
        worldX = boxWorldX[0] = info.worldX;
        worldY = boxWorldY[0] = info.worldY;
        alpha = info.alpha;
        if (hp == kImmune && info.hp < 0.0f) {
            // The top burns with its carrier; its one box gives the burning a place.
            hp = -1.0f;
            maxHp = 32.0f;
            hitHalfW = hitHalfH = 48.0f;
            hitBoxCount = 1;
        }
        break;
    }
    // Turns opposite to the carrier's -0.01 until it is a wreck.
    if (state != kWreck) {
        angle += 0.01f;
    }
    return Outcome::Goes;
}
