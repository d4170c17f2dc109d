// The eye fortress: the core turns and throws missiles; the arms swing open on its signal, which
// exposes the eye; the eye takes the hits and fires while exposed, and its fall sets the whole
// fortress burning. The members act on the core only through its fields, found again every frame.
#include "enemies/m/EnemyMFortress.h"

#include <cmath>

#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMPartners.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"

namespace EnemyMFortress {

// Walks the EnemyM group by ordinal up to the group's count and returns the first task whose kind
// matches. A null task before the count is reached sets *lost (when given) and ends the search. A
// plain miss leaves *lost untouched, so callers start it at false.
EnemyM* FindCore(int32_t coreKind, bool* lost) {
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        TaskEx* t = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (t == nullptr) {
            if (lost != nullptr) {
                *lost = true;
            }
            return nullptr;
        }
        TaskInfo info;
        GetTaskInfo(&info, t);
        if (info.kind == coreKind) {
            return static_cast<EnemyM*>(t);
        }
    }
    return nullptr;
}

} // namespace EnemyMFortress

namespace {

using namespace EnemyMFortress;

constexpr float kFacing = 1.5707963705f; // also 1.5707964: the same single-precision value
// Slightly smaller than kFacing. The frame's offset from the core and the arms' box fans measure
// from it, while the arms' and the eye's own offsets use kFacing.
constexpr float kFrameQuarter = 1.57075f;
// Values compared with the global difficulty. For the core's turn step and period, any value other
// than kEasy and kNormal counts as hard.
constexpr int32_t kEasy = 29, kNormal = 2, kHard = 28;
// subMode values. The members copy the core's subMode, so putting the core on kBurning spreads the
// fire to them.
constexpr int32_t kIntact = 2, kBurning = 45;
// Core moveMode values. kClosed asks for a fresh random sweep, the two turn values sweep the angle
// one way or the other, and kOpen holds until the left arm puts kClosed back.
constexpr int32_t kOpen = 8, kClosed = 4, kTurnOne = 502, kTurnOther = 503;
// The arms keep these in their own moveMode. kArmOpening, kArmOpen and kArmClosing share numbers
// with kTurnOne, kOpen and kTurnOther, but they are only read from the arm's own field.
constexpr int32_t kArmClosed = -1, kArmOpening = 502, kArmOpen = 8, kArmClosing = 503;

// One row of start values per kind. SetUpFortress copies each field into the object of that kind:
// left/top/right/bottom become the source rectangle, and boxes is the hit-box count that the
// kind's update then fills.
struct Row {
    int32_t kind, boxes;
    float half, hp;
    int32_t lockCount, scoreAward, itemValue, pattern, fireTimer, moveMode, subMode;
    float scale, shadow;
    float left, top, right, bottom;
    int32_t red, green, blue, hitLayer;
};

// RowOf finds rows by kind and returns the first match. The box counts agree with what each update
// places: 19 for the ring, 4 for the frame, 3 per arm and 1 for the core, eye and glow.
constexpr Row kRows[] = {
    {.kind = kCore,
     .boxes = 1,
     .half = 32,
     .hp = 99999.0f,
     .lockCount = 0,
     .scoreAward = 10000,
     .itemValue = 2000,
     .pattern = 29,
     .fireTimer = 200,
     .moveMode = 502,
     .subMode = 2,
     .scale = 1.0f,
     .shadow = 4.0f,
     .left = 0,
     .top = 448,
     .right = 64,
     .bottom = 512,
     .red = 255,
     .green = 255,
     .blue = 255,
     .hitLayer = 76},
    {.kind = kRing,
     .boxes = 19,
     .half = 16,
     .hp = 99999.0f,
     .lockCount = 0,
     .scoreAward = 1000,
     .itemValue = 1000,
     .pattern = 29,
     .fireTimer = 200,
     .moveMode = 2,
     .subMode = 2,
     .scale = 1.0f,
     .shadow = 4.0f,
     .left = 0,
     .top = 0,
     .right = 256,
     .bottom = 256,
     .red = 255,
     .green = 255,
     .blue = 255,
     .hitLayer = 76},
    {.kind = kFrame,
     .boxes = 4,
     .half = 32,
     .hp = 99999.0f,
     .lockCount = 0,
     .scoreAward = 500,
     .itemValue = 1000,
     .pattern = 29,
     .fireTimer = 200,
     .moveMode = 502,
     .subMode = 2,
     .scale = 1.0f,
     .shadow = 6.0f,
     .left = 0,
     .top = 256,
     .right = 256,
     .bottom = 352,
     .red = 255,
     .green = 255,
     .blue = 255,
     .hitLayer = 76},
    {.kind = kLeftArm,
     .boxes = 3,
     .half = 16,
     .hp = 99999.0f,
     .lockCount = 0,
     .scoreAward = 200,
     .itemValue = 1000,
     .pattern = 29,
     .fireTimer = 200,
     .moveMode = -1,
     .subMode = 2,
     .scale = 1.0f,
     .shadow = 0.0f,
     .left = 256,
     .top = 256,
     .right = 352,
     .bottom = 352,
     .red = 255,
     .green = 255,
     .blue = 255,
     .hitLayer = 76},
    {.kind = kRightArm,
     .boxes = 3,
     .half = 16,
     .hp = 99999.0f,
     .lockCount = 0,
     .scoreAward = 200,
     .itemValue = 1000,
     .pattern = 29,
     .fireTimer = 200,
     .moveMode = -1,
     .subMode = 2,
     .scale = 1.0f,
     .shadow = 0.0f,
     .left = 352,
     .top = 256,
     .right = 448,
     .bottom = 352,
     .red = 255,
     .green = 255,
     .blue = 255,
     .hitLayer = 76},
    {.kind = kEye,
     .boxes = 1,
     .half = 16,
     .hp = 256.0f,
     .lockCount = 9999,
     .scoreAward = 2000,
     .itemValue = 1000,
     .pattern = 30,
     .fireTimer = 20,
     .moveMode = 502,
     .subMode = 2,
     .scale = 1.0f,
     .shadow = 0.0f,
     .left = 0,
     .top = 352,
     .right = 32,
     .bottom = 384,
     .red = 0,
     .green = 255,
     .blue = 0,
     .hitLayer = 76},
    {.kind = kScorch,
     .boxes = 19,
     .half = 16,
     .hp = 99999.0f,
     .lockCount = -1,
     .scoreAward = 0,
     .itemValue = 0,
     .pattern = 29,
     .fireTimer = 200,
     .moveMode = 62,
     .subMode = 63,
     .scale = 1.05f,
     .shadow = 4.0f,
     .left = 256,
     .top = 0,
     .right = 512,
     .bottom = 256,
     .red = 64,
     .green = 64,
     .blue = 64,
     .hitLayer = 75},
    {.kind = kGlow,
     .boxes = 1,
     .half = 0,
     .hp = 99999.0f,
     .lockCount = -1,
     .scoreAward = 0,
     .itemValue = 3000,
     .pattern = 30,
     .fireTimer = 20,
     .moveMode = 502,
     .subMode = 2,
     .scale = 1.0f,
     .shadow = 0.0f,
     .left = 256,
     .top = 352,
     .right = 288,
     .bottom = 384,
     .red = 0,
     .green = 255,
     .blue = 0,
     .hitLayer = 76},
};

// The members the core makes, in order, with their task priorities.
struct Member {
    int32_t kind;
    float priority;
};
// The scorch is not in this list, so the core's setup never makes one.
constexpr Member kMembers[] = {{kRing, 0.651f},     {kFrame, 0.661f}, {kLeftArm, 0.660f},
                               {kRightArm, 0.660f}, {kEye, 0.659f},   {kGlow, 0.6591f}};

// Linear search of kRows, giving null for a kind not in the table. SetUpFortress uses the result
// directly, so it needs a kind that is present.
const Row* RowOf(int32_t kind) {
    for (const Row& r : kRows) {
        if (r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

// True when the draw position lies strictly inside the field grown by margin on all four sides.
// EyeFalls passes 256, so its effects still play just off screen.
bool OnScreenWithin(const EnemyM& m, float margin) {
    return fieldLeft - margin < m.drawX && m.drawX < fieldRight + margin && fieldTop - margin < m.drawY &&
           m.drawY < fieldBottom + margin;
}

// The eye's colour from green through yellow to red as its hit points h fall.
void EyeColour(EnemyM& m, float hp) {
    const int32_t h = static_cast<int32_t>(hp);
    int32_t red = m.colorR, green = m.colorG;
    // The easy scale runs over 128 hit points and the others over 256, matching the eye's starting
    // hp. On normal, hp 192 gives red 128 with green unchanged, and hp 64 gives red 255 and green
    // 128. On easy, hp 32 gives green 128.
    if (difficulty == kEasy) {
        if (hp <= 64.0f) {
            red = 255;
            green = 4 * h;
        } else {
            red = 4 * (128 - h);
        }
    } else if (hp > 128.0f) {
        red = 2 * (256 - h);
    } else {
        red = 255;
        green = 2 * h;
    }
    // Within the starting range both branches give red of at least 0, so it is only capped above.
    // Green is clamped both ways because hp goes negative once the eye is beaten: hp -3 gives
    // green -6, held at 0.
    m.colorR = red > 255 ? 255 : red;
    m.colorG = green < 0 ? 0 : green > 255 ? 255 : green;
}

// animTimer past `hold` steps the frame through 0..7; columns of `width` from `left`.
void Animate(EnemyM& m, int32_t hold, float left, float width) {
    m.animTimer += 1;
    // With hold 10 the frame advances on every 11th call, since the timer must reach 11. For
    // example, the core at frame 3 with width 64 shows columns 192 to 256.
    if (m.animTimer > hold) {
        m.animTimer = 0;
        m.frame = (m.frame + 1) % 8;
    }
    m.srcLeft = left + width * static_cast<float>(m.frame);
    m.srcRight = m.srcLeft + width;
}

// Boxes are placed in world space only. ProjectEnd later wraps them and works out their screen
// positions.
void PlaceBox(EnemyM& m, int32_t k, float x, float y) {
    m.boxWorldX[k] = x;
    m.boxWorldY[k] = y;
}

// A member whose copied mode says the eye fell starts burning on its own small budget.
void CatchFire(EnemyM& m, float budget) {
    // The hp > 0 test makes this happen once. After hp becomes -1, Update calls Burn every frame,
    // and Destroy once hp reaches -maxHp/3: about -21.3 for a budget of 64 and -10.7 for 32.
    if (m.hp > 0.0f && m.subMode == kBurning) {
        m.maxHp = budget;
        m.hp = -1.0f;
    }
}

// subMode is not copied here. The callers that need it copy it themselves, and the eye overwrites
// hitLayer right after this call.
void CopyLook(EnemyM& m, const EnemyM& core) {
    m.alpha = core.alpha;
    m.angle = core.angle;
    m.scaleX = core.scaleX;
    m.scaleY = core.scaleY;
    m.state = core.state;
    m.hitLayer = core.hitLayer;
}

// --- the kinds ---

void Core(EnemyM& m) {
    // Only an intact core turns and fires. A burning core keeps its last angle.
    if (m.subMode == kIntact) {
        const bool hard = difficulty != kEasy && difficulty != kNormal;
        // Hard halves the sweep period and doubles the turn step, so 300 frames of 0.01 turn the
        // same 3 radians as 600 frames of 0.005.
        const float step = hard ? 0.01f : 0.005f;
        const int32_t period = hard ? 300 : 600;
        // On kClosed the core draws a direction, a sweep position (counter) and an opening
        // countdown (counter2), each below period. Setup starts the core on kTurnOne with counter2
        // at 0, so its first intact update already opens the arms.
        if (m.moveMode == kClosed) {
            const int32_t way = GameRand() % 2;
            m.moveMode = way == 0 ? kTurnOne : kTurnOther;
            m.counter = GameRand() % period;
            m.counter2 = GameRand() % period;
        } else if (m.moveMode != kOpen) {
            m.counter2 -= 1;
            if (m.counter2 < 0) {
                m.moveMode = kOpen; // the arms open
                m.counter = 60;
                EnemyMPartners::Get().PlaySound(63);
            } else if (m.moveMode == kTurnOne) {
                m.angle += step;
                m.counter += 1;
                if (m.counter > period) {
                    m.moveMode = kTurnOther;
                } else if (GameRand() % 250 == 25) {
                    m.moveMode = kTurnOther;
                    m.counter = period / 2;
                }
            } else if (m.moveMode == kTurnOther) {
                m.angle -= step;
                m.counter -= 1;
                if (m.counter < 0) {
                    m.moveMode = kTurnOne;
                } else if (GameRand() % 150 == 25) {
                    m.moveMode = kTurnOne;
                    m.counter = 0;
                }
            }
        }
        // Difficulties outside the three named ones count as hard, so they fire every 300 frames.
        const int32_t cadence = difficulty == kEasy     ? 40
                                : difficulty == kNormal ? 20
                                : difficulty == kHard   ? 15
                                                        : period;
        // fireTimer starts at 200 from the row, which is above the three named cadences, so on
        // those difficulties the first intact update fires.
        m.fireTimer += 1;
        if (m.fireTimer > cadence) {
            m.fireFlag = 1; // a missile in a random direction
            m.fireTimer = 0;
        }
    }
    // Update turns state 3 back into 2 at the start of every update for these kinds, so burning
    // has to set it again each frame.
    if (m.subMode == kBurning) {
        m.state = 3;
        m.hitLayer = 75;
    }
    // The box follows the core even while burning. The animation freezes on the frame it had
    // reached.
    PlaceBox(m, 0, m.worldX, m.worldY);
    if (m.subMode == kIntact) {
        Animate(m, 10, 0.0f, 64.0f);
    }
}

// Smoke is only put out while the ring is near the screen and has boxes. Two tries, each with a
// one-in-three chance, add entry 11 at a random box, sized scaleX plus 0.0 to 1.9. A one-in-twenty
// roll then adds entry 18 at the box picked last.
void RingSmoke(EnemyM& m) {
    if (!(fieldLeft - 128.0f < m.drawX && m.IsOnScreen(128.0f) == 1) || m.hitBoxCount <= 0) {
        return;
    }
    // The random numbers are drawn whether or not the Efect4 task exists; each add checks for it.
    auto* e4 = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
    int32_t k = 0;
    for (int n = 0; n < 2; ++n) {
        k = GameRand() % m.hitBoxCount;
        const int32_t chance = GameRand() % 3;
        if (chance == 1 && e4 != nullptr) {
            const int32_t s = GameRand() % 20;
            e4->AddEntry(11, m.boxWorldX[k], m.boxWorldY[k], static_cast<float>(s) / 10.0f + m.scaleX,
                         m.angle, -1);
        }
    }
    if (GameRand() % 20 == 10 && e4 != nullptr) {
        e4->AddEntry(18, m.boxWorldX[k], m.boxWorldY[k], 1.0f, -1.0f, -1);
    }
}

// Each member returns true when its update ends here.
bool Ring(EnemyM& m) {
    // 63 is the scorch row's subMode. A ring that has it only puts out smoke and no longer follows
    // the core.
    if (m.subMode == 63) {
        RingSmoke(m);
        return false;
    }
    // While burning the ring neither follows the core nor moves its boxes, which keep the world
    // places of its last intact frame.
    if (m.subMode == kBurning) {
        m.hitLayer = 75;
        m.state = 3;
        return false;
    }
    bool lost = false;
    // A found core gives position, look and subMode; copying subMode is how kBurning reaches the
    // ring. A lost lookup ends the update. No core and no loss keeps the last position.
    if (const EnemyM* core = FindCore(m.linkId, &lost)) {
        m.worldX = core->worldX;
        m.worldY = core->worldY;
        CopyLook(m, *core);
        m.subMode = core->subMode;
    } else if (lost) {
        return true;
    }
    // Twenty steps of 0.31415 cover about 2π. Skipping index 15 leaves a gap and 19 boxes, the
    // row's count, on a radius of 96 at scale 1.
    const float r = 96.0f * m.scaleX;
    int32_t box = 0;
    for (int32_t i = 0; i < 20; ++i) {
        if (i == 15) {
            continue; // the gap
        }
        const float a = m.angle + 0.31415f * static_cast<float>(i);
        PlaceBox(m, box++, m.worldX - r * std::cos(a), m.worldY - r * std::sin(a));
    }
    // This runs after subMode is copied, so on the frame the core starts burning the ring takes
    // the 64 budget. From the next frame the burning branch returns early.
    CatchFire(m, 64.0f);
    // Of the fortress kinds, only the ring calls this here.
    m.HitTestPlayer();
    return false;
}

bool Frame(EnemyM& m) {
    if (m.subMode == kBurning) {
        m.hitLayer = 75;
        m.state = 3;
        return false;
    }
    bool lost = false;
    // The frame sits 80 from the core, at the core's angle minus kFrameQuarter, and turns with it.
    if (const EnemyM* core = FindCore(m.linkId, &lost)) {
        const float a = core->angle - kFrameQuarter;
        m.worldX = core->worldX - 80.0f * std::cos(a);
        m.worldY = core->worldY - 80.0f * std::sin(a);
        CopyLook(m, *core);
        m.subMode = core->subMode;
    } else if (lost) {
        return true;
    }
    // Four boxes: at 64 and 80 along the heading, and the same two distances on the opposite side,
    // 3.1415 further round.
    const float near = 64.0f * m.scaleX, far = 80.0f * m.scaleX;
    const float c = std::cos(m.angle), s = std::sin(m.angle);
    const float cb = std::cos(m.angle + 3.1415f), sb = std::sin(m.angle + 3.1415f);
    PlaceBox(m, 0, m.worldX - near * c, m.worldY - near * s);
    PlaceBox(m, 1, m.worldX - far * c, m.worldY - far * s);
    PlaceBox(m, 2, m.worldX - near * cb, m.worldY - near * sb);
    PlaceBox(m, 3, m.worldX - far * cb, m.worldY - far * sb);
    CatchFire(m, 64.0f);
    return false;
}

bool Arm(EnemyM& m) {
    if (m.subMode == kBurning) {
        m.hitLayer = 75;
        m.state = 3;
        return false;
    }
    const bool left = m.kind == kLeftArm;
    bool lost = false;
    EnemyM* core = FindCore(m.linkId, &lost);
    if (core == nullptr && lost) {
        return true;
    }
    // velX holds the swing, not a speed; it widens both the angle and the reach. Fully open, left
    // velX 0.29 gives an angle offset of 0.79 and a reach of 116.1. Right velX -0.29 gives -0.79
    // and the same reach, so the arms mirror each other.
    if (core != nullptr) {
        const float s = m.velX; // the swing
        const float a = core->angle - kFacing + (left ? 0.5f : -0.5f) + s;
        const float reach = left ? 90.0f + 90.0f * s : 90.0f - 90.0f * s;
        m.worldX = core->worldX - reach * std::cos(a);
        m.worldY = core->worldY - reach * std::sin(a);
        CopyLook(m, *core);
        m.subMode = core->subMode;
    }
    const float swing = left ? 0.01f : -0.01f;
    switch (m.moveMode) {
    // The closed arm waits for the core's kOpen. With no core found it stays closed.
    case kArmClosed:
        if (core != nullptr && core->moveMode == kOpen) {
            m.moveMode = kArmOpening;
        }
        break;
    // counter2 rises from 1 to 29 with a swing step each frame, so velX ends at ±0.29. At 30 the
    // arm turns open and counter starts at 0.
    case kArmOpening:
        m.counter2 += 1;
        if (m.counter2 < 30) {
            m.velX += swing;
        } else {
            m.moveMode = kArmOpen;
            m.counter = 0;
        }
        break;
    // The arm stays open while counter goes from 1 to 61.
    case kArmOpen:
        m.counter += 1;
        if (m.counter > 60) {
            m.moveMode = kArmClosing;
            if (left) {
                EnemyMPartners::Get().PlaySound(63);
            }
        }
        break;
    // counter2 falls from 30 to 0 in 29 steps, undoing the opening. Only the left arm plays the
    // closing sound and hands the core kClosed, which makes the core draw a new sweep.
    case kArmClosing:
        m.counter2 -= 1;
        if (m.counter2 < 1) {
            m.moveMode = kArmClosed;
            if (left && core != nullptr) {
                core->moveMode = kClosed; // the core's open phase ends
            }
        } else {
            m.velX -= swing;
        }
        break;
    default:
        break;
    }
    // Three boxes fan at -0.8, 0 and +0.8 around the arm heading plus kFrameQuarter, offset with +
    // where the ring and frame subtract. The longer 48 reach sits on the -0.8 side for the left
    // arm and on the +0.8 side for the right arm.
    static constexpr float kLeftReach[3] = {48.0f, 32.0f, 32.0f};
    static constexpr float kRightReach[3] = {32.0f, 32.0f, 48.0f};
    for (int32_t j = -1; j <= 1; ++j) {
        const float d = (left ? kLeftReach : kRightReach)[j + 1];
        const float a = m.angle + kFrameQuarter + 0.8f * static_cast<float>(j);
        PlaceBox(m, j + 1, m.worldX + d * std::cos(a), m.worldY + d * std::sin(a));
    }
    CatchFire(m, left ? 32.0f : 48.0f);
    return false;
}

// The eye's fall sets the core burning; the core takes it from there.
void EyeFalls(EnemyM& m, EnemyM& core, float explosionPriority) {
    // hp -1 with maxHp 128 puts the core on Update's burn path, with destruction at about -42.7.
    // kBurning is the subMode every member copies on its next frame.
    core.maxHp = 128.0f;
    core.hp = -1.0f;
    core.subMode = kBurning;
    // The core's state changes either way; only the sound, effect and explosion depend on the eye
    // being near the field.
    if (!OnScreenWithin(m, 256.0f)) {
        return;
    }
    EnemyMPartners& calls = EnemyMPartners::Get();
    calls.PlaySound(9);
    if (auto* e4 = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        e4->AddEntry(20, m.apparentX, m.apparentY, 0.5f, 0.0f, 0);
    }
    // The explosion scale is scaleX plus 0.00 to 0.99 in hundredths. A roll of 37 at scale 1 gives
    // 1.37.
    const int32_t r = GameRand() % 100;
    const float s = m.scaleX + static_cast<float>(r) / 100.0f;
    if (void* block = calls.AllocExplosion(explosionPriority)) {
        calls.MakeExplosion(block, 0, m.apparentX, m.apparentY, s, s, m.velX, m.velY);
    }
}

bool Eye(EnemyM& m, float explosionPriority) {
    // The colour comes from the eye's own hp before anything else, including on the frame it dies.
    EyeColour(m, m.hp);
    bool lost = false;
    EnemyM* core = FindCore(m.linkId, &lost);
    if (core == nullptr && lost) {
        return true;
    }
    if (core != nullptr) {
        // 80 from the core at the core's angle minus kFacing, almost where the frame sits.
        const float a = core->angle - kFacing;
        m.worldX = core->worldX - 80.0f * std::cos(a);
        m.worldY = core->worldY - 80.0f * std::sin(a);
        CopyLook(m, *core);
        // While the core is open the eye can be locked, sits on layer 76, and on a 1-in-10 roll
        // sets fireFlag for its row's pattern 30.
        if (core->moveMode == kOpen) {
            m.lockCount = 9999;
            m.hitLayer = 76;
            if (GameRand() % 10 == 2) {
                m.fireFlag = 1; // a spread shot
            }
        } else {
            m.lockCount = -9999; // shut in: the main shots pass and no lock is taken
            m.hitLayer = 75;
        }
        // Death is only checked when a core is found. The eye deletes itself and returns true, so
        // Update neither fires nor projects it.
        if (m.hp < 0.0f) {
            EyeFalls(m, *core, explosionPriority);
            DeleteTask(&m);
            return true;
        }
    }
    PlaceBox(m, 0, m.worldX, m.worldY);
    Animate(m, 4, 0.0f, 32.0f);
    return false;
}

// The glow scans every EnemyM instead of calling FindCore, so it can take both the eye's hp for
// its colour and the core's place. With several eyes or cores, the last in list order wins; a null
// ends the scan but not the update.
bool Glow(EnemyM& m) {
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        auto* t = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (t == nullptr) {
            break;
        }
        if (t->kind == kEye) {
            EyeColour(m, t->hp);
        } else if (t->kind == kCore) {
            m.worldX = t->worldX;
            m.worldY = t->worldY;
            m.angle = t->angle;
            m.alpha = t->alpha;
            m.scaleX = t->scaleX;
            m.scaleY = t->scaleY;
            m.subMode = t->subMode;
            m.hitLayer = t->hitLayer;
            // The glow disappears as soon as it sees the core burning, ending its update.
            if (m.subMode == kBurning) {
                DeleteTask(&m);
                return true;
            }
        }
    }
    PlaceBox(m, 0, m.worldX, m.worldY);
    Animate(m, 4, 256.0f, 32.0f);
    return false;
}

} // namespace

void EnemyM::SetUpFortress() {
    // kind must be one of the table's kinds, since RowOf's result is used directly.
    const Row& r = *RowOf(kind);
    textureSlot = 16;
    alpha = 255;
    state = 2;
    speed = topSpeed = 1.5f;
    targetMark = -1;
    counter = counter2 = 0;
    hitBoxCount = r.boxes;
    hitHalfW = hitHalfH = r.half;
    // The scorch keeps the angle it was created with.
    if (kind != kScorch) {
        angle = kFacing;
    }
    // On easy the eye starts at 128, which matches EyeColour's easy scale.
    hp = maxHp = kind == kEye && difficulty == kEasy ? 128.0f : r.hp;
    lockCount = r.lockCount;
    scoreAward = r.scoreAward;
    itemValue = r.itemValue;
    attackPattern = r.pattern;
    fireTimer = r.fireTimer;
    moveMode = r.moveMode;
    subMode = r.subMode;
    scaleX = scaleY = r.scale;
    shadowMode = r.shadow;
    srcLeft = r.left;
    srcTop = r.top;
    srcRight = r.right;
    srcBottom = r.bottom;
    colorR = r.red;
    colorG = r.green;
    colorB = r.blue;
    hitLayer = r.hitLayer;
    if (kind != kCore) {
        return;
    }
    // The core makes its members at its own place and heading, each with the core's kind as link.
    for (const Member& member : kMembers) {
        // Each member takes the current serial, and the serial is bumped once per member.
        const int32_t s = objectSerial;
        objectSerial += 1;
        CreateTask<EnemyM>(member.priority, member.kind, worldX, worldY, angle, s, kCore, scaleX, -1);
    }
}

// Ends only when a member deleted itself or lost its core lookup. The result is never
// GoesUnprojected, so these kinds always have their boxes projected.
EnemyM::Outcome EnemyM::BehaveFortress(float explosionPriority) {
    bool ends = false;
    switch (kind) {
    case kCore:
        Core(*this);
        break;
    case kRing:
        ends = Ring(*this);
        break;
    case kFrame:
        ends = Frame(*this);
        break;
    case kLeftArm:
    case kRightArm:
        ends = Arm(*this);
        break;
    case kEye:
        ends = Eye(*this, explosionPriority);
        break;
    case kGlow:
        ends = Glow(*this);
        break;
    default:
        break; // the scorch lies still under the ring's wreck
    }
    return ends ? Outcome::Ends : Outcome::Goes;
}
