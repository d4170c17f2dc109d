/*
 * Builds and runs the parts of the fortress boss. Each constructor call sets up one part by kind:
 * fixed values for the turret, or the part's row of a per-kind table for everything else. It then
 * adds the part's EnemyH riders, the centre's EnemyL flames and thrusters, and, for a turret deck,
 * two turret parts, before FinishConstruction. Destruction runs in steps: OnDestructionStart
 * counts the object, DestructionBurst sets off explosions, and OnDestroyed either leaves a wreck
 * in play or deletes the part. DyingStep burns random explosions and marks over the part's area.
 * FirePattern sends a pattern number to a shot routine, and most routines aim at the camera point
 * through AimFrom.
 */
#include "Boss4.h"

#include <cmath>

#include "BossLinks.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/globals.h"
#include "effects/Efect3.h"
#include "effects/Explosion.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"

// The build fails if Boss4 grows larger than Boss::kObjectSize.
static_assert(sizeof(Boss4) <= Boss::kObjectSize, "a boss object must fit the one boss block");

namespace {

// These are compared with difficulty in SideCannonHp; any other difficulty value takes the hardest
// branch.
constexpr int32_t kEasy = 29, kNormal = 2;
// A sentinel, not a timer: because of it, no table row can ask for a real timer of -1.
constexpr int32_t kRandomTimer = -1; // the part draws its first timer: 200 .. 299
constexpr float kTurretPriority = 0.6552f;
// Close to pi; it is the heading AddRiders gives a rider whose x offset is not negative.
constexpr float kHalfTurn = 3.1415f;

// What the constructor sets per kind; a value left out is the common one.
struct KindRow {
    int32_t kind;
    int32_t slot = 8;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    int32_t boxes = 0;
    float half = 0.0f;
    float hp = Boss::kImmune;
    int32_t award = 0;
    int32_t itemFlag = 1;
    int32_t itemValue = 3000;
    int32_t pattern = 999;
    int32_t timer = kRandomTimer;
    int32_t counter = 220;
    float speed = 1.5f;
    float scale = 0.5f;
    float angle = 0.0f;
    float patternAngle = 0.0f;
    float shadow = 0.0f;
    int32_t layer = 76;
};

// RowOf scans this table from the start, so the order of rows matters only if a kind appears
// twice; the earlier row would win.
constexpr KindRow kKinds[] = {
    {.kind = 10005,
     .slot = 13,
     .boxes = 5,
     .half = 32,
     .award = 10000,
     .itemValue = 15000,
     .pattern = 24,
     .timer = 100,
     .speed = 5.0f,
     .scale = 0.4f,
     .shadow = 2.0f,
     .layer = 77},
    {.kind = 99999,
     .slot = 13,
     .left = 96,
     .right = 416,
     .bottom = 512,
     .boxes = 1,
     .half = 128,
     .pattern = 24,
     .timer = 100,
     .speed = 5.0f,
     .scale = 0.4f,
     .shadow = 2.0f,
     .layer = 77},
    {.kind = 10006,
     .top = 384,
     .right = 128,
     .bottom = 512,
     .boxes = 1,
     .half = 48,
     .award = 2500,
     .timer = 0,
     .counter = 0,
     .patternAngle = 4.7122498f,
     .shadow = 2.0f},
    {.kind = 1000,
     .slot = 13,
     .right = 96,
     .bottom = 512,
     .half = 32,
     .hp = 77777,
     .itemFlag = -1,
     .patternAngle = 0.35f},
    {.kind = 1001,
     .slot = 13,
     .right = 96,
     .bottom = 512,
     .half = 32,
     .hp = 77777,
     .itemFlag = -1,
     .patternAngle = 2.7915f},
    {.kind = 1002,
     .slot = 15,
     .right = 256,
     .bottom = 512,
     .boxes = 20,
     .half = 32,
     .angle = 3.1415f,
     .patternAngle = 5.4622498f},
    {.kind = 1003,
     .slot = 15,
     .right = 256,
     .bottom = 512,
     .boxes = 20,
     .half = 32,
     .angle = 3.1415f,
     .patternAngle = 3.9622498f},
    {.kind = 1004,
     .slot = 15,
     .right = 256,
     .bottom = 512,
     .boxes = 22,
     .half = 32,
     .patternAngle = 4.55125f,
     .layer = 75},
    {.kind = 1005,
     .slot = 15,
     .right = 256,
     .bottom = 512,
     .boxes = 22,
     .half = 32,
     .patternAngle = 4.8732495f,
     .layer = 75},
    {.kind = 1006,
     .slot = 15,
     .left = 256,
     .right = 512,
     .bottom = 448,
     .boxes = 22,
     .half = 32,
     .angle = 3.1415f,
     .patternAngle = 0.65f},
    {.kind = 1007,
     .slot = 15,
     .left = 256,
     .right = 512,
     .bottom = 448,
     .boxes = 22,
     .half = 32,
     .angle = 3.1415f,
     .patternAngle = 2.4915f},
    {.kind = 1008,
     .slot = 16,
     .right = 96,
     .bottom = 512,
     .half = 16,
     .angle = 3.1415f,
     .patternAngle = -2.18575f},
    {.kind = 1009,
     .slot = 16,
     .left = 96,
     .right = 192,
     .bottom = 512,
     .half = 16,
     .angle = 3.1415f,
     .patternAngle = -0.95575f},
    {.kind = 1010,
     .slot = 15,
     .right = 256,
     .bottom = 384,
     .boxes = 18,
     .half = 32,
     .patternAngle = 4.44225f},
    {.kind = 1011,
     .slot = 15,
     .right = 256,
     .bottom = 384,
     .boxes = 18,
     .half = 32,
     .award = 25000,
     .patternAngle = 4.9822497f},
    {.kind = 1012,
     .slot = 16,
     .left = 192,
     .right = 512,
     .bottom = 512,
     .boxes = 21,
     .half = 32,
     .patternAngle = 3.3415f},
    {.kind = 1013,
     .slot = 16,
     .left = 192,
     .right = 512,
     .bottom = 512,
     .boxes = 21,
     .half = 32,
     .patternAngle = -0.2f},
    {.kind = 1014,
     .slot = 22,
     .right = 128,
     .bottom = 128,
     .boxes = 1,
     .hp = 320,
     .timer = 120,
     .patternAngle = 1.57075f,
     .shadow = 2.0f},
    {.kind = 1015,
     .slot = 22,
     .top = 128,
     .right = 256,
     .bottom = 384,
     .hp = 320,
     .timer = 120,
     .shadow = 2.0f},
    {.kind = 1016,
     .slot = 22,
     .top = 128,
     .right = 256,
     .bottom = 384,
     .boxes = 1,
     .hp = 320,
     .timer = 0,
     .counter = 0,
     .patternAngle = 3.1415f,
     .shadow = 2.0f},
    {.kind = 1017,
     .slot = 22,
     .left = 256,
     .top = 128,
     .right = 384,
     .bottom = 384,
     .boxes = 3,
     .half = 32,
     .hp = 384,
     .award = 2500,
     .pattern = 26,
     .timer = 150,
     .counter = 0,
     .patternAngle = 4.0915f,
     .shadow = 2.0f},
    {.kind = 1018,
     .slot = 22,
     .left = 256,
     .top = 128,
     .right = 384,
     .bottom = 384,
     .boxes = 3,
     .half = 32,
     .hp = 384,
     .award = 2500,
     .pattern = 25,
     .timer = 120,
     .counter = 0,
     .patternAngle = -0.95f,
     .shadow = 2.0f},
    {.kind = 1019,
     .slot = 22,
     .left = 256,
     .top = 128,
     .right = 384,
     .bottom = 384,
     .boxes = 3,
     .half = 32,
     .hp = 384,
     .award = 2500,
     .pattern = 26,
     .timer = 120,
     .counter = 0,
     .patternAngle = 4.3415f},
    {.kind = 1020,
     .slot = 22,
     .left = 256,
     .top = 128,
     .right = 384,
     .bottom = 384,
     .boxes = 3,
     .half = 32,
     .hp = 384,
     .award = 2500,
     .pattern = 25,
     .timer = 120,
     .counter = 0,
     .patternAngle = -1.2f},
    {.kind = 1021,
     .slot = 22,
     .top = 384,
     .right = 256,
     .bottom = 512,
     .boxes = 4,
     .half = 28,
     .hp = 384,
     .award = 5000,
     .pattern = 31,
     .timer = 120,
     .patternAngle = 1.57075f},
    {.kind = 1022,
     .slot = 22,
     .top = 384,
     .right = 256,
     .bottom = 512,
     .boxes = 4,
     .half = 28,
     .hp = 384,
     .award = 5000,
     .pattern = 31,
     .timer = 120,
     .patternAngle = 1.57075f},
    {.kind = 1030, .top = 256, .right = 128, .bottom = 384, .pattern = 3, .patternAngle = -1.57f},
    {.kind = 1040,
     .right = 128,
     .bottom = 128,
     .boxes = 1,
     .half = 64,
     .award = 2500,
     .timer = 0,
     .counter = 0,
     .patternAngle = 1.57075f,
     .shadow = 2.0f},
    {.kind = 1041,
     .right = 128,
     .bottom = 128,
     .boxes = 1,
     .award = 2500,
     .timer = 0,
     .counter = 0,
     .patternAngle = 1.57075f,
     .shadow = 2.0f},
    {.kind = 1042,
     .slot = 21,
     .left = 272,
     .top = 128,
     .right = 400,
     .bottom = 256,
     .boxes = 1,
     .half = 64,
     .timer = 0,
     .counter = 0,
     .speed = 0.0f,
     .patternAngle = 1.57075f},
};

// A linear search for the first row whose kind matches. It returns nullptr for any kind not
// listed, and SetUpKind then leaves the part unset.
const KindRow* RowOf(int32_t kind) {
    for (const KindRow& r : kKinds) {
        if (r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

struct Offset {
    float x, y;
};

// Riders of one part: EnemyH kind and the offsets from the part, in the order they are added.
struct RiderSet {
    int32_t part;
    int32_t riderKind;
    const Offset* offsets;
    int32_t count;
};

// Some arrays serve two parts: kDeckRiders is used for 1004 and 1005, kLongRiders for 1010 and
// 1011, and kRearRiders for 1006 and 1007.
constexpr Offset kBayARiders[] = {{-112, 112}, {112, 112}, {-112, 192}};
constexpr Offset kBayBRiders[] = {{-112, 112}, {112, 112}, {112, 192}};
constexpr Offset kDeckRiders[] = {{112, 64}, {-112, 64}, {112, -112}, {-112, -112}};
constexpr Offset kRearRiders[] = {{112, -112}, {-112, -112}};
constexpr Offset kLongRiders[] = {{112, 128},  {112, 64},  {112, -48},  {112, -190},
                                  {-112, 128}, {-112, 64}, {-112, -48}, {-112, -190}};
constexpr Offset kGunARiders[] = {{144, -160}, {144, -64}, {144, 32}, {144, 128}};
constexpr Offset kGunBRiders[] = {{-144, -160}, {-144, -64}, {-144, 32}, {-144, 128}};

// N is deduced from the array itself, so a set's count cannot drift from the length of its
// offsets.
template <size_t N> constexpr RiderSet Riders(int32_t part, int32_t riderKind, const Offset (&o)[N]) {
    return {part, riderKind, o, static_cast<int32_t>(N)};
}

// A part kind could match more than one set; AddRiders walks every set and adds the riders of each
// match.
constexpr RiderSet kRiderSets[] = {
    Riders(1002, 2002, kBayARiders), Riders(1003, 2002, kBayBRiders), Riders(1004, 2001, kDeckRiders),
    Riders(1005, 2001, kDeckRiders), Riders(1006, 2001, kRearRiders), Riders(1007, 2001, kRearRiders),
    Riders(1010, 2002, kLongRiders), Riders(1011, 2002, kLongRiders), Riders(1012, 2000, kGunARiders),
    Riders(1013, 2000, kGunBRiders),
};

// The centre's flames and thrusters: three rear flames, then six flame / thruster pairs.
constexpr Offset kRearFlames[] = {{88, -224}, {0, -256}, {-88, -224}};
// Each pair is a flame offset, then its thruster 60 lower in y, for example (184, -480) then (184,
// -420). The first three pairs mirror the last three in x.
constexpr Offset kPairs[][2] = {
    {{184, -480}, {184, -420}},   {{272, -480}, {272, -420}},   {{384, -270}, {384, -210}},
    {{-184, -480}, {-184, -420}}, {{-272, -480}, {-272, -420}}, {{-384, -270}, {-384, -210}},
};

// Only kCannonA takes its hp from here, in place of its row's value. Example: easy gives 128,
// normal 320, anything else 384.
float SideCannonHp() {
    return difficulty == kEasy ? 128.0f : difficulty == kNormal ? 320.0f : 384.0f;
}

// Returns the first Efect3 task, or nullptr when there is none; every caller checks for nullptr
// before adding marks.
Efect3* FindMarks() {
    return static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0));
}

// A degree count in radians, as the patterns convert it.
double Degrees(int32_t d) {
    // Example: Degrees(15) is about 0.2618 and Degrees(-15) about -0.2618, the ends of the
    // ±15-degree spreads used below.
    return static_cast<double>(d) * 3.1415927 / 180.0;
}

// Gives the heading from (x, y) toward the camera point. atan2 takes dy first, so a camera point
// straight below (larger y) gives about +1.5708.
float AimFrom(float x, float y) {
    return std::atan2(cameraY - y, cameraX - x);
}

} // namespace

// The pools are looked up once and passed down. Set-up comes before the riders and thrusters, and
// FinishConstruction comes last, after every child entry and part has been made.
Boss4::Boss4(int32_t bossKind, float x, float y, int32_t bossSerial, int32_t param)
    : Boss(BossClass::Boss4, bossKind, x, y, bossSerial) {
    TaskEx* enemyH = FindTaskByGroup(TaskGroup::EnemyH, 0);
    TaskEx* enemyL = FindTaskByGroup(TaskGroup::EnemyL, 0);
    SetUpKind(param);
    AddRiders(enemyH);
    if (kind == kCentre) {
        AddThrusters(enemyL);
    }
    if (kind == kTurretDeckA || kind == kTurretDeckB) {
        // The deck's turrets are made before the deck's own set-up ends.
        CreateBossPart<Boss4>(kTurretPriority, kTurret, -88.0f, -32.0f, kind);
        CreateBossPart<Boss4>(kTurretPriority, kTurret, 88.0f, -32.0f, kind);
    }
    FinishConstruction();
}

void Boss4::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

// Every part starts with alpha 0. Only the turret is set to 255 here; an unknown kind returns with
// alpha still 0.
void Boss4::SetUpKind(int32_t param) {
    alpha = 0;
    if (kind == kTurret) {
        hitBoxCount = -1; // no boxes at all
        hitHalfW = hitHalfH = 0.0f;
        hp = maxHp = 64.0f;
        scoreAward = 500;
        itemValue = 1000;
        state = kInPlay;
        attackPattern = 0;
        const int32_t kept = GameRand();
        counter = kept % 20; // drawn first, never read again
        const int32_t r = GameRand();
        // For a non-negative draw this gives 0 .. 49, so turrets start their first attack at
        // different times.
        actionTimer = r % 50;
        speed = 0.0f;
        linkId = param;
        // The x and y given to the constructor are kept as the turret's offset from its deck.
        offsetX = worldX;
        offsetY = worldY;
        tag = -9999;
        hitLayer = 75;
        frame = 162; // the first animation step wraps it to 0
        alpha = 255;
        textureSlot = 2;
        SetCell(256.0f, 416.0f, 288.0f, 448.0f);
        scaleX = scaleY = 0.5f;
        shadowMode = 3.0f;
        return;
    }
    // Every kind except the turret is set from its table row.
    const KindRow* row = RowOf(kind);
    if (row == nullptr) {
        return;
    }
    hitBoxCount = row->boxes;
    hitHalfW = hitHalfH = row->half;
    // kCannonA is the one kind whose hp depends on difficulty; every other kind copies row->hp,
    // which defaults to kImmune.
    hp = maxHp = kind == kCannonA ? SideCannonHp() : row->hp;
    scoreAward = row->award;
    itemDropFlag = row->itemFlag;
    itemValue = row->itemValue;
    state = kEntering;
    attackPattern = row->pattern;
    // Example: a row that leaves timer out gets GameRand() % 100 + 200. A row with timer 0 or 120
    // uses that value as it stands.
    if (row->timer == kRandomTimer) {
        const int32_t r = GameRand();
        actionTimer = r % 100 + 200;
    } else {
        actionTimer = row->timer;
    }
    counter = row->counter;
    speed = row->speed;
    hitLayer = row->layer;
    textureSlot = row->slot;
    SetCell(row->left, row->top, row->right, row->bottom);
    scaleX = scaleY = row->scale;
    angle = row->angle;
    patternAngle = row->patternAngle;
    shadowMode = row->shadow;
    // Only the centre and the hull start in the entrance motion mode.
    if (kind == kCentre || kind == kHull) {
        moveMode = kEntrance;
    }
    // spin is a starting angle that GlowTurn adds to viewAngle; cannons A and B start at 400, C
    // and D at 650.
    if (kind == kCannonA || kind == kCannonB) {
        spin = 400.0f;
    } else if (kind == kCannonC || kind == kCannonD) {
        spin = 650.0f;
    }
    // These three parts keep their starting position as an offset, like the turret does.
    if (kind == kHatch || kind == kLamps || kind == kBeacon) {
        offsetX = worldX;
        offsetY = worldY;
    }
    if (kind == kBeacon) {
        moveMode = 1; // the alpha pulse rises first
        tint = 255;
    }
}

// With no EnemyH pool, no riders are added and objectSerial is left unchanged.
void Boss4::AddRiders(TaskEx* enemyH) {
    if (enemyH == nullptr) {
        return;
    }
    for (const RiderSet& set : kRiderSets) {
        if (set.part != kind) {
            continue;
        }
        // Each rider takes the current objectSerial and moves it on by one, so serials follow the
        // order of the offsets. The part's kind is passed as the rider's link.
        for (int32_t i = 0; i < set.count; ++i) {
            const Offset& o = set.offsets[i];
            const bool level = kind == kGunBlockA || kind == kGunBlockB;
            // Gun-block riders all face 0. On other parts, a rider on the left (x < 0) faces 0 and
            // one on the right faces kHalfTurn. Example: deck rider (112, 64) gets 3.1415, (-112,
            // 64) gets 0.
            const float a = level || o.x < 0.0f ? 0.0f : kHalfTurn;
            const int32_t s = objectSerial;
            objectSerial += 1;
            static_cast<EnemyH*>(enemyH)->AddEntry(set.riderKind, o.x, o.y, a, s, kind);
        }
    }
}

// Adds three rear flames and then six flame/thruster pairs, using fifteen serials in that order.
// Rear flames and flames pass 9999 as the last value; each thruster passes its flame's index
// instead.
void Boss4::AddThrusters(TaskEx* enemyL) {
    if (enemyL == nullptr) {
        return;
    }
    auto* pool = static_cast<EnemyL*>(enemyL);
    for (const Offset& o : kRearFlames) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        pool->AddEntry(kRearFlame, o.x, o.y, 0.0f, s, kCentre, 9999);
    }
    for (const auto& pair : kPairs) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        const int32_t flame = pool->AddEntry(kFlame, pair[0].x, pair[0].y, 0.0f, s, kCentre, 9999);
        const int32_t t = objectSerial;
        objectSerial += 1;
        // The thruster keeps the index of its flame (-1 when the pool had no room for it).
        pool->AddEntry(kThruster, pair[1].x, pair[1].y, 0.0f, t, kCentre, flame);
    }
}

// Checks only the right, top and bottom edges and returns 1 or -1; OnField adds the left-edge
// test. Example: with margin 32, x = fieldRight + 31 passes.
int32_t Boss4::IsInField(float x, float y, float margin) {
    return x < fieldRight + margin && y > fieldTop - margin && y < fieldBottom + margin ? 1 : -1;
}

// No thrusters always means speed 1. Otherwise, example: 3 thrusters and topSpeed 20 give 2 + 2 +
// 1 = 5; 12 thrusters and topSpeed 40 give 13, which is capped at 9.
float Boss4::TargetSpeed(int32_t thrusters, float topSpeed) {
    if (thrusters == 0) {
        return 1.0f;
    }
    const float v = topSpeed / 10.0f + static_cast<float>(thrusters) / 1.5f + 1.0f;
    return v > 9.0f ? 9.0f : v;
}

// Tests the drawn position, not the world position, against all four edges widened by margin.
bool Boss4::OnField(float margin) const {
    return drawX > fieldLeft - margin && IsInField(drawX, drawY, margin) == 1;
}

float Boss4::ExplosionPriority() const {
    return 0.676f; // every explosion of the fortress, whatever the part
}

// An explosion; a random velocity is drawn (y, then x) only once its block is had.
void Boss4::Explode(int32_t explosionKind, float x, float y, float s, bool randomVelocity) {
    void* block = AllocExplosion();
    if (block == nullptr) {
        return;
    }
    float vx = velX, vy = velY;
    if (randomVelocity) {
        const int32_t ry = GameRand();
        const int32_t rx = GameRand();
        vy = static_cast<float>(ry % 80) / 10.0f - 2.0f;
        vx = static_cast<float>(rx % 80) / 10.0f - 2.0f;
    }
    new (block) Explosion(explosionKind, x, y, s, s, vx, vy);
}

// Ten marks around the object: the large spread of the centre's death, or the tighter one of a
// part turned to wreckage.
void Boss4::TenMarks(bool centreDeath) {
    // With no Efect3 task, no marks are added.
    Efect3* marks = FindMarks();
    if (marks == nullptr) {
        return;
    }
    struct Mark {
        float dx, dy, scale, turn;
    };
    static constexpr Mark kCentreDeath[10] = {
        {64, 0, 5.5f, 0.0f},   {-64, 0, 4.5f, 0.5f},  {32, 0, 3.5f, -0.5f}, {-32, 0, 4.5f, 0.0f},
        {0, 32, 5.5f, 0.0f},   {0, -32, 6.5f, 0.2f},  {32, 32, 5.5f, 0.0f}, {-32, -32, 4.5f, 0.2f},
        {-64, 64, 5.0f, 0.0f}, {-64, -64, 5.5f, 0.0f}};
    static constexpr Mark kWreck[10] = {{16, 0, 3.5f, 0.0f},   {-16, 0, 3.5f, 0.0f},   {32, 0, 3.5f, 0.0f},
                                        {-32, 0, 3.5f, 0.0f},  {0, 32, 3.5f, 0.0f},    {0, -32, 3.5f, 0.0f},
                                        {32, 32, 3.5f, 0.0f},  {-32, -32, 3.5f, 0.0f}, {-16, 16, 3.5f, 0.0f},
                                        {-16, -16, 3.5f, 0.0f}};
    const Mark* list = centreDeath ? kCentreDeath : kWreck;
    for (int32_t i = 0; i < 10; ++i) {
        // Each mark is of type 2, placed at the part's world position plus its offset, and turned
        // by the part's angle plus the listed turn.
        marks->AddEntry(2, worldX + list[i].dx, worldY + list[i].dy, list[i].scale, angle + list[i].turn);
    }
}

void Boss4::OnDestructionStart() {
    bossFrame += 1; // every object of the fortress destroyed counts
}

// The centre and the weak point get one scale-5 explosion that moves with them, plus the wide mark
// spread. Every other part gets three explosions with random velocity; example: r = 7 gives scale
// 1.7, and scales run 1.0 .. 2.4.
void Boss4::DestructionBurst(float x, float y) {
    if (kind == kCentre || kind == kWeakPoint) {
        Explode(11, x, y, 5.0f, false);
        TenMarks(true);
        return;
    }
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t r = GameRand();
        const float s = static_cast<float>(r % 15) / 10.0f + 1.0f;
        Explode(11, x, y, s, true);
    }
}

// Most cases return with state set to kInPlay, so the wreck stays on the field. Only the default
// case, and a cannon's second destruction, delete the object.
void Boss4::OnDestroyed() {
    switch (kind) {
    case kArmA:
    case kArmB:
    case kBayA:
    case kBayB:
        state = kInPlay;
        hp = maxHp = kImmune;
        // Arms and bays become unkillable wrecks, but they keep their hit boxes and cell.
        wrecked = 1;
        return;
    case kCannonA:
    case kCannonB:
    case kCannonC:
    case kCannonD: {
        // maxHp marks the cannon's stage. The first pass stores kDamaged in it, so the next
        // destruction finds that value and deletes the cannon.
        const bool second = maxHp == kDamaged;
        TenMarks(false);
        if (second) {
            DeleteSelf();
            return;
        }
        state = kInPlay;
        maxHp = kDamaged;
        // The wreck gets 128 fresh hp and its cell moves to the 384 .. 512 columns.
        hp = 128.0f;
        wrecked = 1;
        srcLeft = 384.0f;
        srcRight = 512.0f;
        return;
    }
    // The deck's turrets are separate parts and are not touched here; only the deck's cell and hp
    // change.
    case kTurretDeckA:
    case kTurretDeckB:
        state = kInPlay;
        hp = maxHp = kImmune;
        wrecked = 1;
        srcLeft = 256.0f;
        srcRight = 512.0f;
        TenMarks(false);
        return;
    case kHatch:
        state = kInPlay;
        hp = maxHp = kImmune;
        wrecked = 1;
        // Zero half-sizes leave the wrecked hatch nothing to hit.
        hitHalfW = hitHalfH = 0.0f;
        srcTop = 128.0f;
        srcBottom = 256.0f;
        TenMarks(false);
        return;
    // A turret is never deleted here; it stays in play with kImmune hp.
    case kTurret:
        state = kInPlay;
        hp = maxHp = kImmune;
        return;
    default:
        if (Efect3* marks = FindMarks()) {
            marks->AddEntry(2, worldX, worldY, 3.0f, angle);
        }
        DeleteSelf();
        return;
    }
}

// Called for each step of dying. Each call sets the state to kDying, and about one call in three
// (r % 3 == 1) adds an explosion and a mark.
void Boss4::DyingStep() {
    if (CancelsShotsWhileDying()) {
        BossLinks::CancelAllShots();
    }
    const int32_t r = GameRand();
    if (r % 3 == 1) {
        // The centre's cell is empty: it burns over the hull's area instead.
        const bool centre = kind == kCentre;
        // Example: a 256 × 128 cell places points from worldX - 128 to worldX + 127 and from
        // worldY - 64 to worldY + 63. The ih > 0 and iw > 0 checks keep an empty cell from taking
        // a modulo by zero.
        const float w = centre ? 320.0f : srcRight - srcLeft;
        const float h = centre ? 512.0f : srcBottom - srcTop;
        const int32_t iw = static_cast<int32_t>(w), ih = static_cast<int32_t>(h);
        const int32_t rs = GameRand();
        // For non-negative draws the explosion scale runs 0.5 .. 1.49.
        const float s = static_cast<float>(rs % 100) / 100.0f + 0.5f;
        // The sound plays even when no explosion block is free.
        PlaySe(1);
        if (void* block = AllocExplosion()) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float y = worldY - h / 2.0f + static_cast<float>(ih > 0 ? ry % ih : 0);
            const float x = worldX - w / 2.0f + static_cast<float>(iw > 0 ? rx % iw : 0);
            new (block) Explosion(2, x, y, s, s, velX, velY);
        }
        // Each burst lowers hp by exactly one, whatever the scales and positions drawn.
        hp -= 1.0f;
        if (Efect3* marks = FindMarks()) {
            // These three draws happen only when an Efect3 task exists. For non-negative draws,
            // the mark scale runs 0.5 .. 3.4.
            const int32_t rm = GameRand();
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            const float scale = static_cast<float>(rm % 30) / 10.0f + 0.5f;
            const float y = worldY - h / 2.0f + static_cast<float>(ih > 0 ? ry % ih : 0);
            const float x = worldX - w / 2.0f + static_cast<float>(iw > 0 ? rx % iw : 0);
            marks->AddEntry(2, x, y, scale, angle);
        }
    }
    state = kDying;
}

// A beacon that is neither flashing nor dying puts alpha in the top byte and tint in bits 8 .. 15.
// Example: alpha 128 and tint 255 give 0x8000FF00. All other cases use the base colour.
uint32_t Boss4::DrawColour() const {
    if (state != kHitFlash && state != kDying && kind == kBeacon) {
        return (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | (static_cast<uint32_t>(tint) & 0xFFu) << 8;
    }
    return Boss::DrawColour();
}

// Returns the value from before the step. Example: spin 400 and viewAngle 0.5 return 400.5 and
// leave spin at 400.01.
float Boss4::GlowTurn() {
    // The glow turns a little at every draw, paused or not; it is only a picture.
    const float turn = spin + viewAngle;
    spin += 0.01f;
    return turn;
}

// Always returns true, even for numbers that fire nothing. Patterns 25 .. 30 share one routine
// that reads the number to pick a muzzle.
bool Boss4::FirePattern(int32_t pattern) {
    switch (pattern) {
    case 0:
        FirePatternTurret();
        break;
    case 3:
        FirePatternGun();
        break;
    case 12:
        FirePatternCentreSpread();
        break;
    case 24:
        FirePatternCentreWide();
        break;
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
        FirePatternCannon(pattern);
        break;
    case 31:
        FirePatternDeck();
        break;
    default:
        break; // 999 and any other number fire nothing
    }
    return true;
}

void Boss4::FirePatternTurret() {
    PlaySe(23);
    const float a = AimFrom(worldX, worldY);
    // The offset is (5 * counter2 - 10) degrees: counter2 0 gives -10°, 2 gives 0°, 4 gives +10°.
    // The trail entry uses the same turned heading.
    const float turned = static_cast<float>(static_cast<double>(a) +
                                            static_cast<double>(5 * counter2 - 10) * 0.01745329238474369);
    BossLinks::AddShot(995, worldX, worldY, turned, 0.0f, 0, 1.0f, 0);
    if (auto* pool = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
        const int32_t s = objectSerial;
        objectSerial += 1;
        pool->AddEntry(kTurretTrail, worldX, worldY, turned, s, 0);
    }
}

void Boss4::FirePatternGun() {
    const int32_t r = GameRand();
    // The spread is drawn before the pool check, so a draw is made even when no shot follows. For
    // non-negative draws, r % 31 - 15 gives -15 .. 15 degrees.
    const float a = static_cast<float>(static_cast<double>(AimFrom(worldX, worldY)) + Degrees(r % 31 - 15));
    if (!BossLinks::HasShotPool()) {
        return;
    }
    BossLinks::AddShot(995, worldX, worldY, a, 1.0f, 0, 1.0f, 0);
    const int32_t q = GameRand();
    // The second shot moves at 6, 7 or 8, at scale 1.5, on the same heading as the slow first
    // shot.
    BossLinks::AddShot(31, worldX, worldY, a, static_cast<float>(q % 3) + 6.0f, 0, 1.5f, 0);
}

void Boss4::FirePatternCentreSpread() {
    // Two muzzles, 64 to each side and 16 below the centre, each aimed on its own from its own
    // point with its own draws.
    for (const float dx : {-64.0f, 64.0f}) {
        const float x = worldX + dx, y = worldY + 16.0f;
        const int32_t r = GameRand();
        const float a = static_cast<float>(static_cast<double>(AimFrom(x, y)) + Degrees(r % 31 - 15));
        if (BossLinks::HasShotPool()) {
            const int32_t q = GameRand();
            BossLinks::AddShot(12, x, y, a, static_cast<float>(q % 3) + 4.0f, 0, 1.0f, 0);
        }
    }
}

void Boss4::FirePatternCentreWide() {
    const int32_t r = GameRand();
    // The heading spreads from -90 to +89 degrees around the aim, and the speed is 1.25, 2.25 or
    // 3.25.
    const float a = static_cast<float>(static_cast<double>(AimFrom(worldX, worldY)) + Degrees(r % 180 - 90));
    if (BossLinks::HasShotPool()) {
        const int32_t q = GameRand();
        BossLinks::AddShot(5, worldX, worldY, a, static_cast<float>(q % 3) + 1.25f, 0, 1.0f, 0);
    }
}

void Boss4::FirePatternCannon(int32_t pattern) {
    PlaySe(32);
    // Three muzzles on each side; 25-27 fire back along -x from the left, 28-30 along +x.
    const float reach = 48.0f * scaleX;
    const bool left = pattern <= 27;
    const float x = left ? worldX - 64.0f : worldX + 64.0f;
    float y = worldY;
    if (pattern == 25 || pattern == 30) {
        y = worldY - reach;
    } else if (pattern == 27 || pattern == 28) {
        y = worldY + reach;
    }
    BossLinks::AddShot(left ? 18 : 19, x, y, left ? 3.1415f : 0.0f, 6.5f, 0, scaleX, 0);
}

void Boss4::FirePatternDeck() {
    PlaySe(32);
    // The shot heads a quarter turn from the part's angle and leaves 16 units along that heading.
    // Example: angle 0 gives a muzzle at (worldX, worldY + 16).
    const float b = angle + 1.5707964f;
    BossLinks::AddShot(30, worldX + 16.0f * std::cos(b), worldY + 16.0f * std::sin(b), b, 16.0f, 0, 1.5f, 0);
}

// The base fields are added first, then the four fields kept only by this class, each under its
// own name.
void Boss4::DigestFields(StateSink& s) const {
    Boss::DigestFields(s);
    s.Add("offsetX", offsetX);
    s.Add("offsetY", offsetY);
    s.Add("spin", spin);
    s.Add("patternAngle", patternAngle);
}
