#include "BossFightScripts.h"

#include <string>

#include "bosses/Boss.h"
#include "bosses/Boss0.h"
#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss4.h"
#include "bosses/Boss5.h"
#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "bosses/Boss9.h"
#include "bosses/BossA.h"
#include "bosses/BossB.h"
#include "bosses/BossC.h"
#include "core/globals.h"

namespace bossfight {

namespace {

// ---- The fight's phase as each class keeps it ----

// The state, with a hit's flash counted as play (it comes and goes with the script's hits).
std::string State(const Boss& c) {
    return "state " + std::to_string(c.state == Boss::kHitFlash ? Boss::kInPlay : c.state);
}

std::string Modes(const Boss& c) {
    return State(c) + " move " + std::to_string(c.moveMode) + " sub " + std::to_string(c.subMode) + " link " +
           std::to_string(c.linkMode);
}

// The first two bosses fight harder once the boss clock passes 5000. The first one's chase steps
// through its modes every frame while the ship is near: its state alone.
std::string StateAndClock(const Boss& c) {
    return State(c) + (bossFrame > 5000 ? " late" : "");
}

std::string ModesAndClock(const Boss& c) {
    return Modes(c) + (bossFrame > 5000 ? " late" : "");
}

// The fortress keeps its entrance state: its flight mode, and the weak point's hit points.
std::string FortressAndWeakPoint(const Boss& c) {
    const Boss* w = Boss::FindBossByKind(Boss4::kWeakPoint);
    return "move " + std::to_string(c.moveMode) +
           (w == nullptr ? " no weak point"
                         : " weak point max " + std::to_string(static_cast<int>(w->maxHp)));
}

std::string CoreAndRing(const Boss& c) {
    const Boss* ring = Boss::FindBossByKind(Boss7::kRing);
    return Modes(c) + (ring == nullptr ? " no ring" : " ring " + std::to_string(ring->moveMode));
}

// The core's phase (0 escorts, 1 small guards, 2 large guards, 3 the core itself).
std::string GuardPhase(const Boss& c) {
    return Modes(c) + " phase " + std::to_string(static_cast<int>(static_cast<const Boss8&>(c).spin));
}

// The final boss's core: its movement mode (its brake, pulses, wander, charge and travel) and its
// attack cycle.
std::string MoveAndAttack(const Boss& c) {
    return State(c) + " move " + std::to_string(c.moveMode) + " attack " +
           std::to_string(static_cast<const BossC&>(c).attackMode);
}

// ---- The scripts ----

// The ship follows the core, and now and then turns away for a while.
const std::vector<Steer> kRound = {
    {.from = 0, .keys = kFollow}, {.from = 300, .keys = kLeft | kUp}, {.from = 340, .keys = kFollow}};
constexpr int kRoundFrames = 600;

// As kRound, and at the end of each round the ship closes right in on the core (so that the core,
// stopping with the ship upon it, pulses away from it).
const std::vector<Steer> kCloseRound = {{.from = 0, .keys = kFollow},
                                        {.from = 300, .keys = kLeft | kUp},
                                        {.from = 340, .keys = kFollow},
                                        {.from = 570, .keys = kFollow | kClose}};

// `amount` on every object of `kind` every `every` frames from `from` to `to`.
Blow Hit(int32_t kind, int from, int to, int every, float amount) {
    return {.from = from, .to = to, .every = every, .target = Target::Kind, .kind = kind, .amount = amount};
}

// One entry of a pool's `target` every `every` frames from `from` to `to`.
Blow Pool(Target target, int from, int to, int every, int32_t kind = 0) {
    return {.from = from, .to = to, .every = every, .target = target, .kind = kind, .amount = 0.0f};
}

// The boss clock set to `value` at frame `at`.
Blow Clock(int at, int32_t value) {
    return {.from = at,
            .to = at,
            .every = 1,
            .target = Target::BossClock,
            .kind = 0,
            .amount = static_cast<float>(value)};
}

constexpr int kLongest = 9000; // frames a fight may take to its board

} // namespace

const std::vector<FightScript>& Fights() {
    static const std::vector<FightScript> fights = {
        {.boss = "Boss0",
         .stage = 0,
         .coreKind = Boss0::kCore,
         .phase = StateAndClock,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(Boss0::kSatellite, 300, 700, 8, 4.0f), Hit(Boss0::kArm, 700, 1500, 8, 4.0f),
                   Hit(Boss0::kArmOpposite, 1000, 2000, 8, 4.0f), Hit(Boss0::kRing, 1400, 2400, 8, 4.0f),
                   Hit(Boss0::kRingOpposite, 1800, 2800, 8, 4.0f), Clock(3000, 4900),
                   Hit(Boss0::kCore, 3000, 9000, 10, 8.0f)},
         .fightFrames = kLongest},
        {.boss = "Boss1",
         .stage = 1,
         .coreKind = Boss1::kCore,
         .phase = ModesAndClock,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(Boss1::kCannonFirst, 300, 9000, 6, 4.0f),
                   Hit(Boss1::kCannonFirst + 1, 500, 9000, 6, 4.0f),
                   Hit(Boss1::kCannonFirst + 2, 700, 9000, 6, 4.0f),
                   Hit(Boss1::kCannonLast, 900, 9000, 6, 4.0f), Hit(Boss1::kPodFirst, 1200, 9000, 6, 4.0f),
                   Hit(Boss1::kPodFirst + 1, 1400, 9000, 6, 4.0f),
                   Hit(Boss1::kPodFirst + 2, 1600, 9000, 6, 4.0f), Hit(Boss1::kPodLast, 1800, 9000, 6, 4.0f),
                   Hit(Boss1::kArmFirst, 2000, 9000, 6, 4.0f), Hit(Boss1::kArmFirst + 1, 2200, 9000, 6, 4.0f),
                   Hit(Boss1::kArmFirst + 2, 2400, 9000, 6, 4.0f), Hit(Boss1::kArmLast, 2600, 9000, 6, 4.0f),
                   Hit(Boss1::kCover, 2800, 9000, 4, 4.0f), Hit(Boss1::kBaseRing, 3000, 9000, 6, 4.0f),
                   Hit(Boss1::kTurretDisc, 3200, 9000, 6, 4.0f), Clock(3400, 4900),
                   Hit(Boss1::kCore, 3600, 9000, 6, 8.0f)},
         .fightFrames = kLongest},
        {.boss = "Boss2",
         .stage = 2,
         .coreKind = Boss2::kCore,
         .phase = Modes,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows =
             {Hit(Boss2::kSubTurret, 300, 9000, 6, 4.0f), Hit(Boss2::kTurret, 600, 9000, 6, 4.0f),
              Hit(Boss2::kTurretOpposite, 800, 9000, 6, 4.0f), Hit(Boss2::kMissilePod, 1000, 9000, 6, 4.0f),
              Hit(Boss2::kMissilePodOpposite, 1200, 9000, 6, 4.0f),
              Hit(Boss2::kDrivePod, 1400, 9000, 6, 4.0f), Hit(Boss2::kDrivePodOpposite, 1600, 9000, 6, 4.0f),
              Hit(Boss2::kChargePod, 1800, 9000, 6, 4.0f),
              Hit(Boss2::kChargePodOpposite, 2000, 9000, 6, 4.0f), Hit(Boss2::kMount, 2200, 9000, 6, 4.0f),
              Hit(Boss2::kMountOpposite, 2400, 9000, 6, 4.0f), Hit(Boss2::kCore, 2600, 9000, 6, 8.0f)},
         .fightFrames = kLongest},
        {.boss = "Boss3",
         .stage = 3,
         .coreKind = Boss3::kHead,
         .phase = Modes,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(Boss3::kTurret, 300, 9000, 10, 4.0f), Hit(Boss3::kHead, 1000, 9000, 8, 4.0f),
                   Hit(Boss3::kTail, 1600, 9000, 10, 4.0f), Hit(Boss3::kSegment, 2000, 2100, 20, 4.0f)},
         .fightFrames = kLongest},
        // The riders' kills open the weak point; the rest of them and the thrusters send the fortress
        // on its patrol.
        {.boss = "Boss4",
         .stage = 4,
         .coreKind = Boss4::kCentre,
         .phase = FortressAndWeakPoint,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Pool(Target::Rider, 1, 45, 1), Pool(Target::Rider, 300, 1400, 10),
                   Hit(Boss4::kCannonA, 200, 9000, 10, 4.0f), Hit(Boss4::kCannonB, 300, 9000, 10, 4.0f),
                   Hit(Boss4::kCannonC, 400, 9000, 10, 4.0f), Hit(Boss4::kCannonD, 500, 9000, 10, 4.0f),
                   Hit(Boss4::kTurretDeckA, 600, 9000, 10, 4.0f),
                   Hit(Boss4::kTurretDeckB, 700, 9000, 10, 4.0f), Hit(Boss4::kHatch, 800, 9000, 10, 4.0f),
                   Hit(Boss4::kTurret, 900, 9000, 10, 4.0f), Hit(Boss4::kRotor, 1000, 9000, 10, 4.0f),
                   Hit(Boss4::kPlateA, 1100, 9000, 10, 4.0f), Hit(Boss4::kPlateB, 1200, 9000, 10, 4.0f),
                   Hit(Boss4::kWeakPoint, 2400, 9000, 4, 8.0f)},
         .fightFrames = kLongest},
        {.boss = "Boss5",
         .stage = 6,
         .coreKind = Boss5::kCore,
         .phase = Modes,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(Boss5::kTurret, 300, 9000, 6, 4.0f), Hit(Boss5::kArmGun, 600, 9000, 6, 4.0f),
                   Hit(Boss5::kArmA, 900, 9000, 6, 4.0f), Hit(Boss5::kArmB, 1400, 9000, 6, 4.0f),
                   Hit(Boss5::kWeakPoint, 2000, 9000, 10, 4.0f)},
         .fightFrames = kLongest},
        {.boss = "Boss6",
         .stage = 7,
         .coreKind = Boss6::kCore,
         .phase = Modes,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(Boss6::kSideGunA, 400, 9000, 4, 4.0f), Hit(Boss6::kSideGunB, 700, 9000, 4, 4.0f),
                   Hit(Boss6::kCannon, 1000, 9000, 4, 4.0f), Hit(Boss6::kCore, 1300, 9000, 4, 8.0f)},
         .fightFrames = kLongest},
        {.boss = "Boss7",
         .stage = 10,
         .coreKind = Boss7::kCore,
         .phase = CoreAndRing,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(Boss7::kPod, 300, 9000, 10, 4.0f), Hit(Boss7::kGun, 600, 9000, 10, 4.0f),
                   Hit(Boss7::kSegment, 900, 9000, 20, 4.0f), Hit(Boss7::kCore, 1200, 9000, 20, 2.0f)},
         .fightFrames = kLongest},
        // The escorts first, then the small guards, the large ones and the core, each hit from the
        // frame it can be hurt.
        {.boss = "Boss8",
         .stage = 8,
         .coreKind = Boss8::kCore,
         .phase = GuardPhase,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Pool(Target::SmallPool, 200, 1000, 4, Boss8::kEscortKind),
                   Hit(Boss8::kSmallGuard, 200, 9000, 6, 4.0f), Hit(Boss8::kLargeGuard, 200, 9000, 6, 4.0f),
                   Hit(Boss8::kCore, 200, 9000, 3, 8.0f)},
         .fightFrames = kLongest},
        {.boss = "Boss9",
         .stage = 9,
         .coreKind = Boss9::kCore,
         .phase = Modes,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(Boss9::kCore, 300, 9000, 6, 4.0f)},
         .fightFrames = kLongest},
        // Only the escorts bring this core down.
        {.boss = "BossA",
         .stage = 12,
         .coreKind = BossA::kCore,
         .phase = Modes,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Pool(Target::Escort, 300, 9000, 20)},
         .fightFrames = kLongest},
        {.boss = "BossB",
         .stage = 11,
         .coreKind = BossB::kCore,
         .phase = Modes,
         .keys = kRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(BossB::kCore, 300, 9000, 8, 8.0f)},
         .fightFrames = kLongest},
        // The cannons first (the core holds its attacks until both are gone), then the small parts and
        // the core, slowly enough for many rounds of its attack cycle.
        {.boss = "BossC",
         .stage = 13,
         .coreKind = BossC::kCore,
         .phase = MoveAndAttack,
         .keys = kCloseRound,
         .keyCycle = kRoundFrames,
         .blows = {Hit(BossC::kCannonA, 300, 9000, 6, 4.0f), Hit(BossC::kCannonB, 800, 9000, 6, 4.0f),
                   Hit(BossC::kHatchGun, 1300, 9000, 10, 4.0f), Hit(BossC::kHatch, 1400, 9000, 10, 4.0f),
                   Hit(BossC::kBay, 1500, 9000, 10, 4.0f), Hit(BossC::kLampL, 1600, 9000, 10, 4.0f),
                   Hit(BossC::kLampR, 1700, 9000, 10, 4.0f), Hit(BossC::kShield, 1800, 9000, 10, 4.0f),
                   Hit(BossC::kLight, 1900, 9000, 10, 4.0f), Hit(BossC::kCore, 1300, 9000, 30, 8.0f)},
         .fightFrames = kLongest,
         .bossSection = 8},
    };
    return fights;
}

} // namespace bossfight
