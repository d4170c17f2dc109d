// The two fleets of the stage-8 battle, sailing far below the ship: the enemy ships (0), which are
// the stage's targets, the friendly ships (1), and the deck that follows each ship (2 on an enemy
// ship, 3 on a friendly one). The fleets shell each other; enemy ships shell the air, launch
// lock-on missiles from their decks and call columns of light down near the ship.
#include <cmath>
#include <new>

#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect4.h"
#include "hud/Score.h"

namespace {

constexpr float kHalfPi = 1.5707963705f;
// Difficulty codes as compared against the global difficulty.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
// Fleet kinds: enemy ship, friendly ship, enemy deck. Kind 3, the friendly deck, is the default
// case in SetUpFleet.
constexpr int32_t kEnemyShip = 0, kFriendlyShip = 1, kEnemyDeck = 2;
constexpr int32_t kNoPattern = 9999;
// subMode values for a sailing ship and for one fading out.
constexpr int32_t kSailing = 2, kLeaving = 7;
// burnState before and after an enemy ship has been counted.
constexpr int32_t kNotBurnt = 2, kBurnt = 7;
// Roll states used by ShellExchange.
constexpr int32_t kIdle = -1, kFiring = 1;
constexpr int32_t kShipSheet = 8, kBurningHullSheet = 29;
constexpr int32_t kShellType = 24, kAirShellType = 700;
constexpr int32_t kColumnKind = 100, kDeckMissile = 208, kArmMissile = 200;

// One draw per call: GameRand() % n divided by divisor.
float Share(int32_t n, float divisor) {
    const int32_t r = GameRand();
    return static_cast<float>(r % n) / divisor;
}

template <class T> T* First(int32_t group) {
    return static_cast<T*>(FindTaskByGroup(group, 0));
}

} // namespace

void EnemyM::SetUpFleet(float size) {
    // Ships get seven hull boxes and a target marker. Decks have no hit area, a fixed hp of 256
    // and shadow mode 7.
    const bool ship = kind == kEnemyShip || kind == kFriendlyShip;
    const bool hard = difficulty == kHard;
    attackPattern = kNoPattern;
    fireFlag = -1;
    fireTimer = 0;
    state = 41;
    moveMode = 551;
    hitLayer = 75;
    alpha = 255;
    kindParam = 2;
    if (ship) {
        hitBoxCount = 7;
        // Size 0.7 gives scale 1.0 and a hit half-size of 24.
        scaleX = scaleY = size + 0.3f;
        hitHalfW = hitHalfH = 24.0f * scaleX;
        targetMark = 1;
        shadowMode = 0.0f;
        srcLeft = 0.0f;
        srcTop = 0.0f;
        srcRight = 128.0f;
    } else {
        hitBoxCount = 1;
        scaleX = scaleY = size;
        speed = topSpeed = 0.0f;
        hitHalfW = hitHalfH = 0.0f;
        hp = maxHp = 256.0f;
        lockCount = 1;
        scoreAward = 0;
        itemDrop = 1;
        targetMark = -1;
        shadowMode = 7.0f;
        srcLeft = 0.0f;
        srcBottom = 512.0f;
    }
    switch (kind) {
    case kEnemyShip:
        speed = topSpeed = scaleX * 0.5f;
        hp = maxHp = hard ? 1024.0f : 512.0f;
        lockCount = hard ? 38 : 22;
        scoreAward = 5000;
        itemValue = 8000;
        itemDrop = 1;
        // counter is the enemy ship's wait before fading once it starts leaving; here it gets a
        // random 0 to 199.
        counter = GameRand() % 200;
        // kindParam holds the enemy ship's shell roll state for ShellExchange.
        kindParam = kIdle;
        textureSlot = kShipSheet;
        srcBottom = 352.0f;
        break;
    case kFriendlyShip: {
        speed = topSpeed = scaleX * 0.25f;
        const int32_t r = GameRand();
        // A friendly ship gets a random hp from 512 to 1023.
        hp = maxHp = 512.0f + static_cast<float>(r % 512);
        lockCount = 0;
        scoreAward = 0;
        itemValue = 0;
        itemDrop = -1;
        counter = 220;
        textureSlot = 14;
        srcBottom = 320.0f;
        break;
    }
    case kEnemyDeck:
        itemValue = 2000;
        // A random negative start of 0 to -99 spreads out the first hatch cycles of the enemy
        // decks.
        fireTimer = -(GameRand() % 100);
        textureSlot = kShipSheet;
        srcTop = 352.0f;
        srcRight = 96.0f;
        break;
    default:
        itemValue = 0;
        textureSlot = 14;
        srcTop = 320.0f;
        srcRight = 64.0f;
        break;
    }
    if (!ship) {
        return;
    }
    // Each ship creates its deck (kind + 2) at its own position and angle, passing its serial,
    // with a priority just after its own; if allocation fails the ship has no deck.
    void* block = AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), priority + 0.0001f);
    if (block != nullptr) {
        new (block) EnemyM(kind + 2, worldX, worldY, angle, -1, serial, scaleX, -1);
    }
    if (kind == kEnemyShip) {
        auto* score = First<Score>(TaskGroup::Score);
        if (score != nullptr) {
            // Each enemy ship adds one to the destroyed tally's total, as shown by the comment.
            score->BumpTally(Score::kTallyDestroyed, 0); // one more target in the stage
        }
    }
}

void EnemyM::PlaceHullBoxes() {
    // The boxes lie on a line through the centre at a quarter turn from angle, 48 units apart and
    // not scaled: for 7 boxes, from -144 to +144.
    const float c = std::cos(angle + kHalfPi), s = std::sin(angle + kHalfPi);
    const int32_t boxes = hitBoxCount < kMaxBoxes ? hitBoxCount : kMaxBoxes;
    for (int32_t i = 0; i < boxes; ++i) {
        const float along = 48.0f * static_cast<float>(i - 3);
        boxWorldX[i] = worldX + along * c;
        boxWorldY[i] = worldY + along * s;
    }
}

// Three shells at the other fleet, ten frames apart, once a roll of 77 has chosen a ship of it.
// `roll` is -1 idle, 1 firing; `shellFrame` counts the frames of a salvo.
void EnemyM::ShellExchange(int32_t& roll, int32_t& shellFrame, int32_t rollRange, int32_t otherFleet,
                           int32_t last) {
    // A new roll happens only while idle, with a 1 in rollRange chance; a rollRange of 0 means no
    // new salvo.
    if (roll == kIdle && rollRange > 0) {
        const int32_t r = GameRand() % rollRange;
        if (r == 77) {
            partnerSerial = FindSerialByKind(otherFleet);
            roll = kFiring;
            shellFrame = 0;
        }
    }
    if (partnerSerial == -1 || roll != kFiring) {
        return;
    }
    shellFrame += 1;
    // Shells leave from boxes 2, 4 and 6 on salvo frames 1, 11 and 21.
    const int32_t box = shellFrame == 1 ? 2 : shellFrame == 11 ? 4 : shellFrame == 21 ? 6 : -1;
    if (box < 0) {
        return;
    }
    EnemyMPartners& calls = EnemyMPartners::Get();
    // Without a low shot pool the salvo still counts its frames and ends on frame 21.
    if (calls.HasLowShotPool()) {
        // Shell speed runs from 8.0 to 8.999.
        const float speedUp = Share(1000, 1000.0f);
        calls.AddLowShot(kShellType, boxWorldX[box], boxWorldY[box], 8.0f + speedUp, partnerSerial, angle,
                         0.5f * scaleX, scaleX, last);
    }
    if (shellFrame == 21) {
        roll = kIdle;
        shellFrame = 0;
    }
}

EnemyM::Outcome EnemyM::BehaveEnemyShip(float explosionPriority) {
    EnemyMPartners& calls = EnemyMPartners::Get();
    // This count and the one in Destroy both require burnState 2, so a ship is counted only once.
    if (hp < 0.0f && burnState == kNotBurnt) {
        targetsDestroyed += 1; // counted once, when it starts burning
        burnState = kBurnt;
    }

    if (subMode == kSailing) {
        // Leaving takes effect in the block below on the same frame; a leaving ship no longer
        // moves or fires.
        if (gamePhase == 30) {
            subMode = kLeaving;
        }
        worldX += velX;
        worldX += velY; // both along x: the fleets sail along the world's x axis
        PlaceHullBoxes();
        const float dx = worldX - cameraX, dy = worldY - cameraY;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (sceneFrame > 500) {
            // After frame 500, a living ship between 1800 and 2500 from the camera starts a column
            // call with a 1 in 300, 200 or 100 chance, by difficulty.
            if (d > 1800.0f && d < 2500.0f && hp >= 0.0f && fireFlag == -1) {
                const int32_t n = difficulty == kEasy ? 300 : difficulty == kNormal ? 200 : 100;
                if (GameRand() % n == 66) {
                    fireFlag = 1;
                    fireTimer = 0;
                }
            }
            if (fireFlag == 1) {
                // The warning sound plays on timer frames 0 and 5, and only in game phase 2.
                if (gamePhase == 2 && (fireTimer == 0 || fireTimer == 5)) {
                    calls.PlaySound(85);
                }
                // On frame 40 a column of light lands within ±200 of the camera, y drawn first.
                // The call ends even if no block was allocated or the phase is not 2.
                if (fireTimer == 40) {
                    void* block =
                        gamePhase == 2 ? AllocTask(static_cast<uint32_t>(sizeof(EnemyM)), 0.68f) : nullptr;
                    if (block != nullptr) {
                        const int32_t ry = GameRand();
                        const float y = cameraY - 200.0f + static_cast<float>(ry % 400);
                        const int32_t rx = GameRand();
                        const float x = cameraX - 200.0f + static_cast<float>(rx % 400);
                        new (block) EnemyM(kColumnKind, x, y, 1.0f, 0, 0, 1.0f, 0);
                    }
                    fireFlag = -1;
                    fireTimer = 0;
                }
                fireTimer += 1;
            }
        }
        if (hp >= 0.0f && OnScreenWithin(64.0f)) {
            // A living ship near the screen has a 1 in 30 chance per frame of an air shell from
            // box 0 at a random angle of 0 to 6.282.
            const int32_t r = GameRand() % 30;
            if (r == 7 && calls.HasShotPool()) {
                const float a = Share(6283, 1000.0f);
                calls.AddShot(kAirShellType, boxWorldX[0], boxWorldY[0], a, 24.0f * scaleX, 250, scaleX, 0);
            }
        }
    }

    if (subMode == kLeaving) {
        // counter 100 waits 101 frames; then alpha falls 2 per frame, and from 255 it reaches
        // below 0 after 128 frames, when the ship is deleted.
        if (counter >= 0) {
            counter -= 1;
        } else {
            alpha -= 2;
            if (alpha < 0) {
                alpha = 0;
                DeleteTask(this);
                return Outcome::Ends;
            }
        }
    }

    if (hp >= 0.0f) {
        // The four-frame hull animation advances every 9 frames.
        animTimer += 1;
        if (animTimer > 8) {
            animTimer = 0;
            frame = frame + 1 > 3 ? 0 : frame + 1;
        }
        srcLeft = 128.0f * static_cast<float>(frame);
        srcRight = srcLeft + 128.0f;
        srcTop = 0.0f;
        srcBottom = 352.0f;
    } else {
        if (difficulty == kHard && maxHp != 512.0f) {
            maxHp = 512.0f;
        }
        // BurningHullOnce switches textureSlot away from the ship sheet, so it runs once. A ship
        // that burns off screen gets it when it first comes within 256.
        if (textureSlot == kShipSheet && OnScreenWithin(256.0f)) {
            BurningHullOnce(explosionPriority);
        }
    }

    int32_t rollRange = 0;
    // A 1 in 200 chance per frame on frames 1 to 299, none from 300 to 400, then 1 in 1000.
    if (sceneFrame >= 1 && sceneFrame <= 299) {
        rollRange = 200;
    } else if (sceneFrame > 400) {
        rollRange = 1000;
    }
    // The enemy ship rolls in kindParam, counts salvo frames in counter2 and aims at friendly
    // ships.
    ShellExchange(kindParam, counter2, rollRange, kFriendlyShip, 0);
    return Outcome::Goes;
}

// The first sight of a burning enemy ship: its explosions, its item and the burning hull.
void EnemyM::BurningHullOnce(float explosionPriority) {
    EnemyMPartners& calls = EnemyMPartners::Get();
    const float x = worldX, y = worldY;
    calls.PlaySound(9);
    auto* e4 = First<Efect4>(TaskGroup::Efect4);
    if (e4 != nullptr) {
        e4->AddEntry(21, x, y, 0.5f, scaleX, 0);
    }
    float s = scaleX + Share(100, 200.0f);
    void* block = calls.AllocExplosion(explosionPriority);
    if (block != nullptr) {
        calls.MakeExplosion(block, 8, x, y, s, scaleX, velX, velY);
    }
    static constexpr float kAround[3][2] = {{16.0f, 16.0f}, {-16.0f, -16.0f}, {16.0f, -16.0f}};
    for (const auto& o : kAround) {
        s = scaleX + Share(100, 200.0f);
        block = calls.AllocExplosion(explosionPriority);
        if (block == nullptr) {
            continue;
        }
        const float vy = Share(1600, 100.0f) - 8.0f;
        const float vx = Share(1600, 100.0f) - 8.0f;
        calls.MakeExplosion(block, 9, x + o[0], y + o[1], s, scaleX, vx, vy);
    }
    auto* e1 = First<Efect1>(TaskGroup::Efect1);
    if (e1 != nullptr) {
        for (int k = 0; k < 3; ++k) {
            GameRand(); // drawn and not used
            s = 1.5f + Share(1500, 1000.0f);
            e1->AddEntry(47, x, y, s, angle, scaleX, -1, 0);
        }
    }
    calls.AddItem(0, apparentX, apparentY, 0.0f, 1000);
    textureSlot = kBurningHullSheet;
    srcLeft = 384.0f;
    srcTop = 0.0f;
    srcRight = 512.0f;
    srcBottom = 352.0f;
}

EnemyM::Outcome EnemyM::BehaveFriendlyShip(float explosionPriority) {
    // Friendly ships sail the opposite way along x.
    worldX -= velX;
    worldX -= velY;
    PlaceHullBoxes();
    animTimer += 1;
    if (animTimer > 8) {
        animTimer = 0;
        frame = frame + 1 > 3 ? 0 : frame + 1;
    }
    srcLeft = 128.0f * static_cast<float>(frame);
    srcRight = srcLeft + 128.0f;
    srcTop = 0.0f;
    srcBottom = 320.0f;

    // Fires on board: a friendly ship sinks in the end even when nothing hits it.
    if (GameRand() % 50 == 7) {
        GameRand(); // drawn and not used
        // hitBoxCount is not clamped here; a count of 0 is treated as 1, giving k = -3.
        const int32_t boxes = hitBoxCount > 0 ? hitBoxCount : 1;
        const float k = static_cast<float>(GameRand() % boxes - 3);
        const float px = worldX + 48.0f * k * std::cos(angle + kHalfPi);
        const float py = worldY + 48.0f * k * std::sin(angle + kHalfPi);
        GameRand(); // drawn and not used
        EnemyMPartners& calls = EnemyMPartners::Get();
        void* block = calls.AllocExplosion(explosionPriority);
        if (block != nullptr) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            // The explosion lands within ±32 of the point on the hull.
            calls.MakeExplosion(block, 7, px - 32.0f + static_cast<float>(rx % 64),
                                py - 32.0f + static_cast<float>(ry % 64), scaleX - 0.3f, scaleX, 0.0f, 0.0f);
        }
        // The hp loss happens on every chosen frame, even when no explosion block was free.
        hp -= 1.0f;
    }

    int32_t rollRange = 0;
    // A 1 in 100 chance on frames 1 to 99, none on frame 100, then 1 in 1000.
    if (sceneFrame >= 1 && sceneFrame <= 99) {
        rollRange = 100;
    } else if (sceneFrame >= 101) {
        rollRange = 1000;
    }
    // Friendly ships use fireFlag and fireTimer as roll state and salvo frame, and they aim at
    // enemy ships.
    ShellExchange(fireFlag, fireTimer, rollRange, kEnemyShip, 1);
    return Outcome::Goes;
}

EnemyM::Outcome EnemyM::BehaveDeck() {
    EnemyM* owner = nullptr;
    // The owner is found by a linear search of the EnemyM group for the task whose serial equals
    // linkId.
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (t == nullptr) {
            return Outcome::Ends; // the list changed under the search: this frame is over
        }
        TaskInfo info;
        GetTaskInfo(&info, t);
        if (info.serial == linkId) {
            owner = static_cast<EnemyM*>(t);
            break;
        }
    }
    if (owner == nullptr) {
        // A deck whose ship is gone deletes itself.
        DeleteTask(this);
        return Outcome::Ends;
    }
    if (owner->kind == kWatcher) {
        kind = kWatcher; // the ship was destroyed: the deck watches the target count from now on
        return Outcome::Ends;
    }
    worldX = owner->worldX;
    worldY = owner->worldY;
    angle = owner->angle;
    alpha = owner->alpha;
    scaleX = owner->scaleX;
    scaleY = owner->scaleY;
    state = owner->state;
    subMode = owner->subMode;
    hitLayer = owner->hitLayer;
    // An immune deck keeps its hp; any other deck shares its ship's hp.
    if (hp != kImmune) {
        hp = owner->hp;
    }
    const float back = kind == kEnemyDeck ? 80.0f : 64.0f;
    // The deck sits 80 units (enemy) or 64 units (friendly) behind the ship's centre; at an angle
    // of a quarter turn it is 80 to the left in x.
    worldX -= back * std::cos(angle - 1.57075f);
    worldY -= back * std::sin(angle - 1.57075f);

    if (kind != kEnemyDeck) {
        // A friendly deck shows a fixed cell when immune, and otherwise animates four 64-pixel
        // frames every 11 frames.
        if (hp == kImmune) {
            srcLeft = 256.0f;
            srcRight = 320.0f;
        } else {
            animTimer += 1;
            if (animTimer > 10) {
                animTimer = 0;
                frame = frame + 1 > 3 ? 0 : frame + 1;
            }
            srcLeft = 64.0f * static_cast<float>(frame);
            srcRight = srcLeft + 64.0f;
        }
        return Outcome::Goes;
    }

    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    const float dx = worldX - cameraX, dy = worldY - cameraY;
    // Launches need the deck within 1000 of the camera, alive, not immune and fully opaque, so a
    // fading ship's deck launches nothing.
    if (std::sqrt(dx * dx + dy * dy) < 1000.0f && hp >= 0.0f && hp != kImmune && alpha == 255) {
        LaunchFromDeck();
    }
    return Outcome::Goes;
}

// The enemy deck's hatch cycle: open, a launch every n frames, close, pause.
void EnemyM::LaunchFromDeck() {
    EnemyMPartners& calls = EnemyMPartners::Get();
    fireTimer += 1;
    bool hatchMoved = false;
    if (fireTimer > 200) {
        // After the close, a pause of 100 to 399 frames begins, since fireTimer counts up from
        // -100 to -399.
        fireTimer = -100 - GameRand() % 300;
    } else if (fireTimer > 160) {
        // Frames 161 to 200 close the hatch one frame every 11 frames.
        if (fireTimer == 170) {
            calls.PlaySound(20);
        }
        animTimer += 1;
        if (animTimer > 10) {
            animTimer = 0;
            frame = frame > 0 ? frame - 1 : 0;
        }
        hatchMoved = true;
    } else if (fireTimer > 60) {
        // Frames 61 to 160 launch on every frame where fireTimer % n is 5: 7 missiles on easy, 8
        // on normal and 10 on hard.
        const int32_t n = difficulty == kEasy ? 15 : difficulty == kNormal ? 12 : 10;
        if (fireTimer % n == 5) {
            const int32_t side = GameRand() % 2;
            // Side 0 launches from the other side of the deck, half a turn round; the spread is
            // -0.5 to +0.49 about that.
            const float base = side == 0 ? angle + 3.1415f : angle;
            const float a = base - 0.5f + Share(100, 100.0f);
            // scaleX 1.0 gives depth 7.
            const int32_t depth = static_cast<int32_t>((scaleX - 0.25f) * 10.0f);
            if ((gamePhase == 2 || gamePhase == 13 || gamePhase == 11) && calls.HasMissilePool()) {
                const int32_t s = objectSerial;
                objectSerial += 1;
                calls.AddMissile(kDeckMissile, apparentX, apparentY, a, s, depth);
            }
        }
    } else if (fireTimer > 10) {
        // Frames 11 to 60 open the hatch up to frame 3.
        if (fireTimer == 20) {
            calls.PlaySound(20);
        }
        animTimer += 1;
        if (animTimer > 10) {
            animTimer = 0;
            frame = frame < 3 ? frame + 1 : 3;
        }
        hatchMoved = true;
    } else if (fireTimer == 5 && calls.HasMissilePool() &&
               calls.CountMissiles(kDeckMissile) + calls.CountMissiles(kArmMissile) > 10) {
        // On the next call fireTimer passes 200 and a new pause starts.
        fireTimer = 200; // too many in the air: this cycle launches nothing
    }
    // The source cell changes only while the hatch moves, so it holds its frame during launches
    // and pauses.
    if (hatchMoved) {
        srcLeft = 96.0f * static_cast<float>(frame);
        srcRight = srcLeft + 96.0f;
    }
}
