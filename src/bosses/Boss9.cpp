#include "Boss9.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"

static_assert(sizeof(Boss9) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kSoundSpin = 84;
constexpr float kTriggerSpeed = 3.0f;

} // namespace

Boss9::Boss9(int32_t bossSerial) : Boss(BossClass::Boss9, kCore, cameraX, cameraY, bossSerial) {
    state = kEntering;
    hp = maxHp = kImmune;
    alpha = 0;
    hitLayer = 77; // the shots and the lock-on miss it until it has faded in
    hitBoxCount = 1;
    hitHalfW = hitHalfH = 16.0f;
    scaleX = scaleY = 1.75f;
    speed = 5.0f;
    textureSlot = 13;
    srcLeft = 0.0f;
    srcTop = 0.0f;
    srcRight = 32.0f;
    srcBottom = 32.0f;
    shadowMode = 99.0f;
    scoreAward = 30000;
    itemDropFlag = 1;
    itemValue = 50000;
    linkMode = kNoSpin;
    animTimer = 0;
    animFrame = 0;
    LayWall();
    FinishConstruction();
}

// 224 blocks, rows outer, each with its offset from the core and its cell number as its owner id;
// the centre cell is counted but has no block. Every block takes a serial.
void Boss9::LayWall() {
    if (FindTaskByGroup(TaskGroup::EnemyH, 0) == nullptr) {
        return;
    }
    int32_t cell = 0;
    for (int32_t row = -kGridHalf; row <= kGridHalf; ++row) {
        for (int32_t col = -kGridHalf; col <= kGridHalf; ++col) {
            cell += 1;
            if (cell == kCentreCell) {
                continue;
            }
            const float x = static_cast<float>(col * kCellSize);
            const float y = static_cast<float>(row * kCellSize);
            const float a = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
            BossLinks::AddEnemyH(kBlockKind, x, y, a, objectSerial, cell);
            objectSerial += 1;
        }
    }
}

void Boss9::Behave() {
    TakeSpinCommand();
    FadeIn();
    AttackTrigger();
    if (EntryStep()) {
        // gliding in and shrinking into place
    } else if (hp < 0.0f) {
        HoldFightWhileDying(true);
        BurningSmoke();
        worldY += 0.05f; // the burning core drifts slowly on
    } else if (moveMode == kMotionTurn) {
        Motion();
    }
    Animate();
}

void Boss9::TakeSpinCommand() {
    if (linkMode == kCommandForward) {
        PlaySe(kSoundSpin);
        linkMode = kTurnForward;
    } else if (linkMode == kCommandBackward) {
        linkMode = kTurnBackward;
    }
}

// Two a frame from transparent; the frame it would pass 255 (the 128th) it can be hit.
void Boss9::FadeIn() {
    if (alpha < 255) {
        alpha += 2;
        if (alpha >= 255) {
            alpha = 255;
            hitLayer = 76;
        }
    }
}

// Once the entry is over and it has slowed below 3.0, one chance a frame by difficulty.
void Boss9::AttackTrigger() {
    if (maxHp == kImmune || !(speed < kTriggerSpeed) || state != kInPlay || hp < 0.0f) {
        return;
    }
    int32_t odds = 0;
    if (difficulty == kHard) {
        odds = 10;
    } else if (difficulty == kNormal) {
        odds = 20;
    } else if (difficulty == kEasy) {
        odds = 60;
    }
    if (odds == 0) {
        return;
    }
    if (GameRand() % odds == 2) {
        attackPattern = kPatternPair;
        fireFlag = 1;
    }
}

void Boss9::OnEntryEnd() {
    moveMode = kMotionTurn;
    if (difficulty == kHard) {
        hp = maxHp = 1000.0f;
    } else if (difficulty == kNormal) {
        hp = maxHp = 900.0f;
    } else if (difficulty == kEasy) {
        hp = maxHp = 600.0f;
    }
}

// It coasts to a halt, then only turns as the wall last commanded.
void Boss9::Motion() {
    if (speed > 0.0f) {
        speed -= 0.02f;
        worldY -= speed;
        return;
    }
    if (linkMode == kTurnForward) {
        angle += 0.002f;
    } else if (linkMode == kTurnBackward) {
        angle -= 0.001f;
    }
    worldY -= speed; // whatever the braking left below 0
}

// Nine 32 px cells along the top row, eight frames each; the box goes with the core.
void Boss9::Animate() {
    animTimer += 1;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (animTimer > 7) {
        animTimer = 0;
        animFrame = animFrame + 1 > 8 ? 0 : animFrame + 1;
        srcLeft = static_cast<float>(animFrame * 32);
        srcTop = 0.0f;
        srcRight = srcLeft + 32.0f;
        srcBottom = 32.0f;
    }
}

bool Boss9::FirePattern(int32_t pattern) {
    if (pattern == kPatternPair) {
        FirePair();
    }
    return true;
}

// Two bullets along one heading up to 45 whole degrees off the ship: a slow marker and one 1 to 3
// times as fast. The spread is drawn with or without a pool, the speed only with one.
void Boss9::FirePair() {
    const double toShip =
        std::atan2(static_cast<double>(cameraY - worldY), static_cast<double>(cameraX - worldX));
    const int32_t r = GameRand();
    const float a = static_cast<float>(toShip + static_cast<double>(r % 91 - 45) * 3.1415927 / 180.0);
    if (!BossLinks::HasShotPool()) {
        return;
    }
    BossLinks::AddShot(995, worldX, worldY, a, 1.0f, 0, 1.0f, 0);
    const int32_t rs = GameRand();
    BossLinks::AddShot(31, worldX, worldY, a, static_cast<float>(rs % 3) + 1.0f, 0, 1.0f, 0);
}

float Boss9::GetParam(int32_t code) {
    switch (code) {
    case 5:
        return spin;
    case 6:
        return patternAngle;
    case 7:
        SetLinkMode(kCommandForward);
        return 0.0f;
    case 8:
        SetLinkMode(kCommandBackward);
        return 0.0f;
    case 9:
        return ItemDropValue();
    default:
        return Boss::GetParam(code, 0);
    }
}

void Boss9::SetLinkMode(int32_t command) {
    linkMode = command;
}

float Boss9::ItemDropValue() const {
    return static_cast<float>(itemDropFlag);
}

void Boss9::DigestFields(StateSink& s) const {
    Boss::DigestFields(s);
    s.Add("spin", spin);
    s.Add("patternAngle", patternAngle);
}
