/*
 * Runs the stage 11 boss, which is one core object plus five layer objects of the same class, told
 * apart by `kind`. The constructor gives every object an immune, invisible start, and SetUpKind
 * then sets what differs per kind. Each frame Behave sends the core to BehaveCore: it fades in,
 * rides out its entry, then calls in feeders and chases, and it gives birth to an orb whenever
 * Feed has pushed its timer high enough. Each layer looks the core up by kind every frame, copies
 * its place, fade and state, and deletes itself once no core is found. OnEntryEnd gives the core
 * its real hit points.
 */
#include "BossB.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"

// The build fails here if the class outgrows the shared boss block, so new fields must keep it
// within `Boss::kObjectSize`.
static_assert(sizeof(BossB) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

// These are the values of `difficulty`. With any other value OnEntryEnd leaves the core at
// `kImmune`.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
constexpr int32_t kSoundFeed = 99;
// Reinforce does nothing unless `gamePhase` holds exactly this value.
constexpr int32_t kPhaseBossPlaced = 13;

// One row per layer kind. BehaveLayer adds `spin` to the layer's angle every frame and draws the
// layer at the core's scale plus `scaleOffset`. For example, a core at its starting 1.75 puts the
// outer ring at 2.25.
struct LayerLook {
    int32_t kind;
    float spin;        // radians a frame
    float scaleOffset; // over the core's scale
};

constexpr LayerLook kLayers[] = {
    {.kind = BossB::kRingOuter, .spin = -0.05f, .scaleOffset = 0.5f},
    {.kind = BossB::kRingInner, .spin = 0.025f, .scaleOffset = 0.2f},
    {.kind = BossB::kPlate, .spin = -0.005f, .scaleOffset = 0.2f},
    {.kind = BossB::kPlateLowA, .spin = 0.002f, .scaleOffset = 0.1f},
    {.kind = BossB::kPlateLowB, .spin = -0.002f, .scaleOffset = 0.1f},
};

// Linear search of kLayers. It returns nullptr for any other kind, the core's included, and
// BehaveLayer then applies no spin and no scale offset.
const LayerLook* LookOf(int32_t kind) {
    for (const LayerLook& l : kLayers) {
        if (l.kind == kind) {
            return &l;
        }
    }
    return nullptr;
}

} // namespace

// The object is built at the camera position with `alpha` 0 and immune hit points. The core's real
// hit points come only from OnEntryEnd.
BossB::BossB(int32_t bossKind, int32_t bossSerial)
    : Boss(BossClass::BossB, bossKind, cameraX, cameraY, bossSerial) {
    textureSlot = 13;
    shadowMode = 99.0f;
    alpha = 0;
    angle = 0.0f;
    hp = maxHp = kImmune;
    SetUpKind();
    FinishConstruction();
}

void BossB::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

// The core gets one hit box of 24 px half size, the entering state, and a timer of 100 that Feed
// later charges toward the birth threshold. Layers get no hit boxes and start in play at scale 1.
void BossB::SetUpKind() {
    if (kind == kCore) {
        hitBoxCount = 1;
        hitHalfW = hitHalfH = 24.0f;
        state = kEntering;
        SetCell(0.0f, 0.0f, 64.0f, 64.0f);
        scaleX = scaleY = 1.75f;
        speed = 5.0f;
        scoreAward = 30000;
        itemValue = 50000;
        actionTimer = 100;
        return;
    }
    hitBoxCount = 0;
    hitHalfW = hitHalfH = 0.0f;
    state = kInPlay;
    scaleX = scaleY = 1.0f;
    if (kind == kRingOuter || kind == kRingInner) {
        SetCell(0.0f, 384.0f, 128.0f, 512.0f);
    } else if (kind == kPlate) {
        SetCell(0.0f, 64.0f, 256.0f, 320.0f);
    } else {
        SetCell(256.0f, 64.0f, 512.0f, 320.0f);
    }
    // Each layer draws once as it is made and keeps the value, which nothing reads.
    const int32_t r = GameRand();
    actionTimer = r % 50;
}

void BossB::Behave() {
    if (kind == kCore) {
        BehaveCore();
    } else {
        BehaveLayer();
    }
}

// ---- Core ----

void BossB::BehaveCore() {
    // Alpha rises 4 a frame and is clamped at 255, so a fade from 0 takes 64 frames.
    alpha = alpha + 4 > 255 ? 255 : alpha + 4;
    // While EntryStep reports true, speed drops 0.03 a frame. From 5.0 it reaches zero after about
    // 167 frames.
    if (EntryStep()) {
        if (speed > 0.0f) {
            speed -= 0.03f;
        }
    } else if (hp < 0.0f) {
        HoldFightWhileDying(true);
        BurningSmoke();
        worldY += 0.05f; // the burning core drifts slowly on
    } else {
        // Reinforce runs before the chase in each living frame. The chase turns toward `moveAngle`
        // with the acceleration and cap of kChase.
        Reinforce();
        static constexpr ChaseRow kChase{.farAccel = 0.02f, .farCap = 2.0f, .turnOffset = 0.0};
        ChaseApproach(kChase, moveAngle, false);
    }
    AnimateCore();
    GiveBirth();
}

// Resets the core's counter and replaces its immune hit points with the difficulty's value: 1500,
// 1200 or 900.
void BossB::OnEntryEnd() {
    counter = 0;
    if (difficulty == kHard) {
        hp = maxHp = 1500.0f;
    } else if (difficulty == kNormal) {
        hp = maxHp = 1200.0f;
    } else if (difficulty == kEasy) {
        hp = maxHp = 900.0f;
    }
}

// Now and then a feeder is called in at a random spot at least 1000 px from the ship. The search
// gives up after a bounded number of tries (a small world may have no such spot at all), and a
// world of no width or height has none.
void BossB::Reinforce() {
    // The `!(hp > 0.0f)` test also stops a dead core and any hp that compares false.
    if (gamePhase != kPhaseBossPlaced || !(hp > 0.0f)) {
        return;
    }
    const int32_t r = GameRand();
    // This fires on roughly one frame in ten (remainder 8), and only while at least one EnemyH
    // task exists.
    if (r % 10 != 8 || FindTaskByGroup(TaskGroup::EnemyH, 0) == nullptr) {
        return;
    }
    // The world size is truncated to whole pixels for the modulo below. A size under 1 would make
    // that modulo divide by zero, hence the early return.
    const int32_t w = static_cast<int32_t>(worldWidth);
    const int32_t h = static_cast<int32_t>(worldHeight);
    if (w < 1 || h < 1) {
        return;
    }
    float x = 0.0f, y = 0.0f;
    bool found = false;
    // Each try picks x in 0 to w-1 and y in 0 to h-1 and stops at the first spot that is not
    // nearer than kReinforceDistance to the camera.
    for (int32_t t = 0; t < kSpotTries && !found; ++t) {
        const int32_t rx = GameRand();
        x = static_cast<float>(rx % w);
        const int32_t ry = GameRand();
        y = static_cast<float>(ry % h);
        const double dx = static_cast<double>(x) - static_cast<double>(cameraX);
        const double dy = static_cast<double>(y) - static_cast<double>(cameraY);
        found = !(std::sqrt(dx * dx + dy * dy) < static_cast<double>(kReinforceDistance));
    }
    if (!found) {
        return;
    }
    // Values 0 to 6 call a small feeder and 7 to 9 a big one, a 7 to 3 split.
    const int32_t k = GameRand() % 10;
    // The serial passed in is bumped right after, so each reinforcement gets its own serial.
    BossLinks::AddEnemyH(k < 7 ? kFeederKind : kBigFeederKind, x, y, 0.0f, objectSerial, -1);
    objectSerial += 1;
}

// Eight 64 px cells, a new one every 8 frames; the box goes with the core.
void BossB::AnimateCore() {
    // The hit box is moved onto the core every frame. The cell only advances when animTimer
    // reaches 8: cells 0 to 7 give left edges 0 to 448, then wrap to 0.
    animTimer += 1;
    boxWorldX[0] = worldX;
    boxWorldY[0] = worldY;
    if (animTimer > 7) {
        animTimer = 0;
        animFrame = animFrame + 1 > 7 ? 0 : animFrame + 1;
        const float left = static_cast<float>(64 * animFrame);
        SetCell(left, 0.0f, left + 64.0f, 64.0f);
    }
}

void BossB::GiveBirth() {
    // A birth needs a living core, a timer strictly above kBirthCharge and `fireFlag` at -1. For
    // example, from the starting 100 a feed of 10 brings the timer to exactly 120, which is not
    // yet enough, and the next feed passes it. The orb starts at the core with its angle and
    // serial, and the timer restarts at 0.
    if (!(hp > 0.0f) || actionTimer <= kBirthCharge || fireFlag != -1) {
        return;
    }
    BossLinks::AddEnemyH(kOrbKind, worldX, worldY, angle, 0, serial);
    actionTimer = 0;
}

// ---- Layers ----

void BossB::BehaveLayer() {
    const LayerLook* look = LookOf(kind);
    // Only the rings animate. Every fifth frame they step through four 128 px cells whose left
    // edges are 0, 128, 256 and 384.
    if (kind == kRingOuter || kind == kRingInner) {
        animTimer += 1;
        if (animTimer > 4) {
            animTimer = 0;
            frame = frame + 1 > 3 ? 0 : frame + 1;
            const float left = static_cast<float>(128 * frame);
            SetCell(left, 384.0f, left + 128.0f, 512.0f);
        }
    }
    if (look != nullptr) {
        angle += look->spin;
    }
    // The core is looked up again each frame. Once none is found, the layer removes itself and
    // ends its update so that nothing below touches a missing core.
    const Boss* core = FindBossByKind(kCore);
    if (core == nullptr) {
        DeleteSelf();
        EndUpdate();
        return;
    }
    // Place, fade, state and hit layer come from the core's task info, while the scale is read
    // from the core object itself.
    TaskInfo info;
    GetTaskInfo(&info, core);
    worldX = info.worldX;
    worldY = info.worldY;
    alpha = info.alpha;
    state = info.state;
    hitLayer = info.hitLayer;
    const float offset = look != nullptr ? look->scaleOffset : 0.0f;
    scaleX = core->scaleX + offset;
    scaleY = core->scaleY + offset;
}

// ---- Accessor ----

float BossB::GetParam(int32_t code, int32_t n) {
    // Codes 5 to 9 are answered here. Codes 7 to 9 are commands that act and then return 0, and
    // every other code goes to the base accessor.
    switch (code) {
    case 5:
        return AuxValue();
    case 6:
        return MoveAngle();
    case 7:
        SetLinkMode(500);
        return 0.0f;
    case 8:
        SetLinkMode(501);
        return 0.0f;
    case 9:
        Feed(n);
        return 0.0f;
    default:
        return Boss::GetParam(code, n);
    }
}

void BossB::Feed(int32_t n) {
    if (hp > 0.0f && hp < maxHp) {
        hp += static_cast<float>(n);
    }
    // The timer is charged even when the heal is skipped, so feeding a core at full health still
    // brings a birth closer.
    actionTimer += 2 * n;
    PlaySe(kSoundFeed);
}

void BossB::SetLinkMode(int32_t command) {
    linkMode = command;
}

void BossB::DigestFields(StateSink& s) const {
    Boss::DigestFields(s);
    s.Add("moveAngle", moveAngle);
    s.Add("auxValue", auxValue);
}
