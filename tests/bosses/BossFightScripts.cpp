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
    return State(c) + " move " + std::to_string(c.moveMode) + " sub " +
           std::to_string(c.subMode) + " link " + std::to_string(c.linkMode);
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
           (w == nullptr ? " no weak point" : " weak point max " + std::to_string(static_cast<int>(w->maxHp)));
}

std::string CoreAndRing(const Boss& c) {
    const Boss* ring = Boss::FindBossByKind(Boss7::kRing);
    return Modes(c) + (ring == nullptr ? " no ring" : " ring " + std::to_string(ring->moveMode));
}

// The core's phase (0 escorts, 1 small guards, 2 large guards, 3 the core itself).
std::string GuardPhase(const Boss& c) {
    return Modes(c) + " phase " + std::to_string(static_cast<int>(static_cast<const Boss8&>(c).spin));
}

std::string AttackCycle(const Boss& c) {
    return Modes(c) + " attack " + std::to_string(static_cast<const BossC&>(c).attackMode);
}

// ---- The scripts ----

// The ship follows the core, and now and then turns away for a while.
const std::vector<Steer> kRound = {{0, kFollow}, {300, kLeft | kUp}, {340, kFollow}};
constexpr int kRoundFrames = 600;

// `amount` on every object of `kind` every `every` frames from `from` to `to`.
Blow Hit(int32_t kind, int from, int to, int every, float amount) {
    return {from, to, every, Target::Kind, kind, amount};
}

} // namespace

const std::vector<FightScript>& Fights() {
    static const std::vector<FightScript> fights = {
        {"Boss0", 0, Boss0::kCore, StateAndClock, kRound, kRoundFrames,
         {Hit(Boss0::kSatellite, 300, 700, 8, 4.0f), Hit(Boss0::kArm, 700, 1500, 8, 4.0f),
          Hit(Boss0::kArmOpposite, 1000, 2000, 8, 4.0f), Hit(Boss0::kRing, 1400, 2400, 8, 4.0f),
          Hit(Boss0::kRingOpposite, 1800, 2800, 8, 4.0f), {3000, 3000, 1, Target::BossClock, 0, 4900.0f},
          Hit(Boss0::kCore, 3000, 9000, 10, 8.0f)},
         9000},
        {"Boss1", 1, Boss1::kCore, ModesAndClock, kRound, kRoundFrames,
         {Hit(1010, 300, 9000, 6, 4.0f), Hit(1011, 500, 9000, 6, 4.0f), Hit(1012, 700, 9000, 6, 4.0f),
          Hit(1013, 900, 9000, 6, 4.0f), Hit(1020, 1200, 9000, 6, 4.0f), Hit(1021, 1400, 9000, 6, 4.0f),
          Hit(1022, 1600, 9000, 6, 4.0f), Hit(1023, 1800, 9000, 6, 4.0f), Hit(1000, 2000, 9000, 6, 4.0f),
          Hit(1001, 2200, 9000, 6, 4.0f), Hit(1002, 2400, 9000, 6, 4.0f), Hit(1003, 2600, 9000, 6, 4.0f),
          Hit(Boss1::kCover, 2800, 9000, 4, 4.0f), Hit(Boss1::kBaseRing, 3000, 9000, 6, 4.0f),
          Hit(Boss1::kTurretDisc, 3200, 9000, 6, 4.0f), {3400, 3400, 1, Target::BossClock, 0, 4900.0f},
          Hit(Boss1::kCore, 3600, 9000, 6, 8.0f)},
         9000},
        {"Boss2", 2, Boss2::kCore, Modes, kRound, kRoundFrames,
         {Hit(Boss2::kSubTurret, 300, 9000, 6, 4.0f), Hit(Boss2::kTurret, 600, 9000, 6, 4.0f),
          Hit(Boss2::kTurretOpposite, 800, 9000, 6, 4.0f), Hit(Boss2::kMissilePod, 1000, 9000, 6, 4.0f),
          Hit(Boss2::kMissilePodOpposite, 1200, 9000, 6, 4.0f), Hit(Boss2::kDrivePod, 1400, 9000, 6, 4.0f),
          Hit(Boss2::kDrivePodOpposite, 1600, 9000, 6, 4.0f), Hit(Boss2::kChargePod, 1800, 9000, 6, 4.0f),
          Hit(Boss2::kChargePodOpposite, 2000, 9000, 6, 4.0f), Hit(Boss2::kMount, 2200, 9000, 6, 4.0f),
          Hit(Boss2::kMountOpposite, 2400, 9000, 6, 4.0f), Hit(Boss2::kCore, 2600, 9000, 6, 8.0f)},
         9000},
        {"Boss3", 3, Boss3::kHead, Modes, kRound, kRoundFrames,
         {Hit(Boss3::kTurret, 300, 9000, 10, 4.0f), Hit(Boss3::kHead, 1000, 9000, 8, 4.0f),
          Hit(Boss3::kTail, 1600, 9000, 10, 4.0f), Hit(Boss3::kSegment, 2000, 2100, 20, 4.0f)},
         9000},
        {"Boss4", 4, Boss4::kCentre, FortressAndWeakPoint, kRound, kRoundFrames,
         {{1, 45, 1, Target::Rider, 0, 0.0f}, {300, 1400, 10, Target::Rider, 0, 0.0f}, Hit(Boss4::kCannonA, 200, 9000, 10, 4.0f),
          Hit(Boss4::kCannonB, 300, 9000, 10, 4.0f), Hit(Boss4::kCannonC, 400, 9000, 10, 4.0f),
          Hit(Boss4::kCannonD, 500, 9000, 10, 4.0f), Hit(Boss4::kTurretDeckA, 600, 9000, 10, 4.0f),
          Hit(Boss4::kTurretDeckB, 700, 9000, 10, 4.0f), Hit(Boss4::kHatch, 800, 9000, 10, 4.0f),
          Hit(Boss4::kTurret, 900, 9000, 10, 4.0f), Hit(Boss4::kRotor, 1000, 9000, 10, 4.0f),
          Hit(Boss4::kPlateA, 1100, 9000, 10, 4.0f), Hit(Boss4::kPlateB, 1200, 9000, 10, 4.0f),
          Hit(Boss4::kWeakPoint, 2400, 9000, 4, 8.0f)},
         9000},
        {"Boss5", 6, Boss5::kCore, Modes, kRound, kRoundFrames,
         {Hit(Boss5::kTurret, 300, 9000, 6, 4.0f), Hit(Boss5::kArmGun, 600, 9000, 6, 4.0f),
          Hit(Boss5::kArmA, 900, 9000, 6, 4.0f), Hit(Boss5::kArmB, 1400, 9000, 6, 4.0f),
          Hit(Boss5::kWeakPoint, 2000, 9000, 10, 4.0f)},
         9000},
        {"Boss6", 7, Boss6::kCore, Modes, kRound, kRoundFrames,
         {Hit(Boss6::kSideGunA, 400, 9000, 4, 4.0f), Hit(Boss6::kSideGunB, 700, 9000, 4, 4.0f),
          Hit(Boss6::kCannon, 1000, 9000, 4, 4.0f), Hit(Boss6::kCore, 1300, 9000, 4, 8.0f)},
         9000},
        {"Boss7", 10, Boss7::kCore, CoreAndRing, kRound, kRoundFrames,
         {Hit(Boss7::kPod, 300, 9000, 10, 4.0f), Hit(Boss7::kGun, 600, 9000, 10, 4.0f),
          Hit(Boss7::kSegment, 900, 9000, 20, 4.0f), Hit(Boss7::kCore, 1200, 9000, 20, 2.0f)},
         9000},
        {"Boss8", 8, Boss8::kCore, GuardPhase, kRound, kRoundFrames,
         {{200, 1000, 4, Target::SmallPool, Boss8::kEscortKind, 0.0f}, Hit(Boss8::kSmallGuard, 200, 9000, 6, 4.0f),
          Hit(Boss8::kLargeGuard, 200, 9000, 6, 4.0f), Hit(Boss8::kCore, 200, 9000, 3, 8.0f)},
         9000},
        {"Boss9", 9, Boss9::kCore, Modes, kRound, kRoundFrames, {Hit(Boss9::kCore, 300, 9000, 6, 4.0f)}, 9000},
        {"BossA", 12, BossA::kCore, Modes, kRound, kRoundFrames, {{300, 9000, 20, Target::Escort, 0, 0.0f}}, 9000},
        {"BossB", 11, BossB::kCore, Modes, kRound, kRoundFrames, {Hit(BossB::kCore, 300, 9000, 8, 8.0f)}, 9000},
        {"BossC", 13, BossC::kCore, AttackCycle, kRound, kRoundFrames,
         {Hit(BossC::kCannonA, 300, 9000, 6, 4.0f), Hit(BossC::kCannonB, 800, 9000, 6, 4.0f),
          Hit(BossC::kHatchGun, 1300, 9000, 10, 4.0f), Hit(BossC::kHatch, 1400, 9000, 10, 4.0f),
          Hit(BossC::kBay, 1500, 9000, 10, 4.0f), Hit(BossC::kLampL, 1600, 9000, 10, 4.0f),
          Hit(BossC::kLampR, 1700, 9000, 10, 4.0f), Hit(BossC::kShield, 1800, 9000, 10, 4.0f),
          Hit(BossC::kLight, 1900, 9000, 10, 4.0f), Hit(BossC::kCore, 1300, 9000, 30, 8.0f)},
         9000},
    };
    return fights;
}

} // namespace bossfight
