// Equipment: putting one code into effect, the grade ladder of the level items and stripping the
// ship after a loss.
#include <algorithm>

#include "ControlPlayer.h"
#include "LockOn.h"
#include "Player.h"
#include "ShipPartners.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "mother.h"
#include "option.h"

namespace {

namespace Code {
// Each code is also the loadout index of its item. Only 77, the default gun, has no loadout word.
constexpr int32_t Wide = 0, Laser = 1, Tail = 2, FiveWay = 3, Naparm = 4, SmartGun = 5, Option = 6,
                  Carrier = 7, FullRange = 8, Eternal = 9, Missile = 10, WideRange = 11, AutoGet = 12,
                  Mobility = 13, Technical = 14, ShieldUp = 15, BombUp = 16, DefaultGun = 77;
}

namespace Mode {
// These are the mode numbers ApplyEquipment accepts.
constexpr int32_t Buy = 0, Down = 1, Reset = 4, Raise = 87, Refresh = 40, PodLost = -1;
}

constexpr float kPodPriority = 0.671f;

// Grade-total thresholds of each level, level 1 first.
constexpr int32_t kMissileSteps[] = {1, 4, 8, 12, 16, 20, 24, 28, 32};
// Each array lists ascending grade totals; level n needs the n-th entry.
constexpr int32_t kWideRangeSteps[] = {9, 19, 29};
constexpr int32_t kAutoGetSteps[] = {2, 6, 10, 14, 23, 30, 34};
constexpr int32_t kMobilitySteps[] = {3, 15, 25, 31};
constexpr int32_t kShieldUpSteps[] = {5, 11, 27};
constexpr int32_t kBombUpSteps[] = {7, 21, 33};

// The level is the position of the last entry met, 0 if none. With kAutoGetSteps a total of 10
// meets 2, 6 and 10, so the level is 3.
template <size_t N> int32_t Reached(const int32_t (&steps)[N], int32_t total) {
    int32_t level = 0;
    for (size_t i = 0; i < N; ++i) {
        if (total >= steps[i]) {
            level = static_cast<int32_t>(i) + 1;
        }
    }
    return level;
}

// The top level of a level item, which its word stores as -1.
int32_t TopLevel(int32_t code) {
    // This is the level that LevelOf and WordOf map to and from the stored word -1. Codes without
    // a level return 0.
    switch (code) {
    case Code::Carrier:
    case Code::Technical:
        return 5;
    case Code::Missile:
        return 9;
    case Code::WideRange:
    case Code::ShieldUp:
    case Code::BombUp:
        return 3;
    case Code::AutoGet:
        return 7;
    case Code::Mobility:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Codes without a step array return 0, so RaisedLevel keeps their stored level.
int32_t Player::LadderLevel(int32_t code, int32_t gradeTotal) {
    switch (code) {
    case Code::Missile:
        return Reached(kMissileSteps, gradeTotal);
    case Code::WideRange:
        return Reached(kWideRangeSteps, gradeTotal);
    case Code::AutoGet:
        return Reached(kAutoGetSteps, gradeTotal);
    case Code::Mobility:
        return Reached(kMobilitySteps, gradeTotal);
    case Code::ShieldUp:
        return Reached(kShieldUpSteps, gradeTotal);
    case Code::BombUp:
        return Reached(kBombUpSteps, gradeTotal);
    default:
        return 0;
    }
}

int32_t Player::GradeTotal() const {
    // Difficulty 29 and 28 each read their own grade total; every other value reads the normal
    // one.
    if (difficulty == 29) {
        return gradeTotalEasy;
    }
    if (difficulty == 28) {
        return gradeTotalHard;
    }
    return gradeTotalNormal;
}

namespace {

// The level a word stands for (-1 is the top).
int32_t LevelOf(int32_t word, int32_t code) {
    // For example, a Missile word of -1 means level 9.
    return word == -1 ? TopLevel(code) : word;
}

// The word that stores a level (the top as -1).
int32_t WordOf(int32_t level, int32_t code) {
    // For example, ShieldUp level 3 is stored as -1 and level 2 as 2.
    return level >= TopLevel(code) ? -1 : level;
}

// The higher of the word's level and the ladder's.
int32_t RaisedLevel(int32_t word, int32_t code, int32_t total) {
    // Raising never lowers a level. A Mobility word of 1 with grade total 16 reaches ladder level
    // 2, so the result is 2.
    return std::max(LevelOf(word, code), Player::LadderLevel(code, total));
}

} // namespace

void Player::ShowLevel(int32_t code) {
    // ShowLevel copies the item's level to the ControlPlayer task, mapping -1 to a fixed number
    // for each code. Without that task nothing is shown.
    auto* controller = static_cast<ControlPlayer*>(FindTaskByGroup(TaskGroup::ControlPlayer, 0));
    if (controller == nullptr) {
        return;
    }
    const int32_t word = loadout[code];
    switch (code) {
    case Code::Carrier:
        controller->carrierLevel = word == -1 ? 5 : word;
        break;
    case Code::WideRange:
        controller->wideRangeLevel = word == -1 ? 3 : word;
        break;
    case Code::AutoGet:
        controller->itemCatcherLevel = word == -1 ? 7 : word;
        break;
    case Code::Mobility:
        controller->mobilityLevel = word == -1 ? 4 : word;
        break;
    case Code::Technical:
        controller->technicalLevel = word == -1 ? 5 : word;
        break;
    case Code::ShieldUp:
        controller->shieldUpLevel = word == -1 ? 5 : word;
        break;
    case Code::BombUp:
        controller->bombUpLevel = word == -1 ? 4 : word;
        break;
    default:
        break;
    }
}

void Player::SetWeapon(int32_t code, uint32_t interval, int32_t icon) {
    mainWeapon = code;
    fireInterval = interval;
    SetWeaponIcon(icon);
}

void Player::SetWeaponIcon(int32_t icon) {
    if (auto* controller = static_cast<ControlPlayer*>(FindTaskByGroup(TaskGroup::ControlPlayer, 0))) {
        controller->weaponIcon = icon;
    }
}

// Without KeyGet, LockOn and ControlPlayer tasks the call returns 0 and changes nothing. Special
// weapons 0-4 ignore the mode: each always becomes the main weapon and its word is set to 1.
int32_t Player::ApplyEquipment(int32_t mode, int32_t code) {
    TaskEx* keyGet = FindTaskByGroup(TaskGroup::KeyGet, 0);
    TaskEx* lockOn = FindTaskByGroup(TaskGroup::LockOn, 0);
    TaskEx* controller = FindTaskByGroup(TaskGroup::ControlPlayer, 0);
    if (keyGet == nullptr || lockOn == nullptr || controller == nullptr) {
        return 0;
    }
    switch (code) {
    case Code::Wide:
        SetWeapon(code, 80, 1);
        loadout[code] = 1;
        return 1;
    case Code::Laser:
        SetWeapon(code, 1, 2);
        loadout[code] = 1;
        return 1;
    case Code::Tail:
        SetWeapon(code, 85, 4);
        loadout[code] = 1;
        return 1;
    case Code::FiveWay:
        SetWeapon(code, 80, 5);
        loadout[code] = 1;
        return 1;
    case Code::Naparm:
        SetWeapon(code, 500, 18);
        loadout[code] = 1;
        return 1;
    case Code::SmartGun:
        // SMART GUN is marked owned at the top level. It becomes the main weapon only while the
        // default gun is in use, so an owned special weapon is kept.
        loadout[code] = -1;
        if (mainWeapon == kDefaultGun) {
            SetWeapon(Code::SmartGun, 80, 0);
        }
        return 1;
    case Code::DefaultGun:
        SetWeapon(kDefaultGun, 65, 10);
        return 1;
    case Code::Option:
        return EquipOption(mode);
    case Code::Carrier:
        EquipCarrier(mode);
        return 1;
    case Code::FullRange:
        EquipFullRange(mode, lockOn);
        return 1;
    case Code::Eternal:
        // Only Buy and Reset change ETERNAL; any other mode leaves the word as it is.
        if (mode == Mode::Buy) {
            loadout[code] = -1;
        } else if (mode == Mode::Reset) {
            loadout[code] = 0;
        }
        return 1;
    case Code::Missile:
        EquipMissile(mode, lockOn);
        return 1;
    case Code::WideRange:
        EquipWideRange(mode, lockOn);
        return 1;
    case Code::AutoGet:
        return EquipAutoGet(mode);
    case Code::Mobility:
        EquipMobility(mode, keyGet);
        return 1;
    case Code::Technical:
        EquipTechnical(mode, lockOn);
        return 1;
    case Code::ShieldUp:
        EquipShieldUp(mode);
        return 1;
    case Code::BombUp:
        EquipBombUp(mode);
        return 1;
    // Unknown codes succeed without any effect.
    default:
        return 1;
    }
}

// The word counts pods, and the fifth pod stores -1; Buy at the top returns 0. The new pod's index
// is the new count − 1, so a word of 2 becomes 3 and creates pod 2. Reset keeps a locked word
// (99). PodLost turns the top into 4.
int32_t Player::EquipOption(int32_t mode) {
    int32_t& word = loadout[Code::Option];
    if (mode == Mode::Buy) {
        if (word == -1) {
            return 0;
        }
        word += 1;
        const int32_t pods = word;
        if (word >= 5) {
            word = -1;
        }
        CreateTask<option>(kPodPriority, pods - 1, option::kPod, screenX, screenY);
    } else if (mode == Mode::Reset) {
        if (word != 99) {
            word = 0;
        }
    } else if (mode == Mode::PodLost) {
        word = word == -1 ? 4 : word - 1;
    }
    return 1;
}

void Player::EquipCarrier(int32_t mode) {
    int32_t& word = loadout[Code::Carrier];
    // Buy counts up, and level 5 is stored as -1. Down reads -1 as 5, so the top drops to 4. Any
    // other mode, Raise included, sets the word to 0.
    if (mode == Mode::Buy) {
        word += 1;
        if (word >= 5) {
            word = -1;
        }
    } else if (mode == Mode::Down) {
        word = LevelOf(word, Code::Carrier) - 1;
        if (word < 0) {
            word = 0;
        }
    } else {
        word = 0;
    }
    ShowLevel(Code::Carrier);
}

void Player::EquipFullRange(int32_t mode, TaskEx* lockOnTask) {
    auto* lockOn = static_cast<LockOn*>(lockOnTask);
    // Down stores -2 while Reset stores 0; both switch full range off in LockOn. Other modes
    // change nothing.
    if (mode == Mode::Buy) {
        lockOn->SetFullRange(1);
        loadout[Code::FullRange] = -1;
    } else if (mode == Mode::Down || mode == Mode::Reset) {
        lockOn->SetFullRange(-1);
        loadout[Code::FullRange] = mode == Mode::Down ? -2 : 0;
    }
}

void Player::EquipMissile(int32_t mode, TaskEx* lockOnTask) {
    auto* lockOn = static_cast<LockOn*>(lockOnTask);
    int32_t& word = loadout[Code::Missile];
    // Each purchase adds 10 to both LockOn counters. Reset sets them to 50, and Raise to 50 + 10 ×
    // level, so level 3 gives 80.
    if (mode == Mode::Buy) {
        lockOn->counter += 10;
        lockOn->counter2 += 10;
        word = WordOf(LevelOf(word, Code::Missile) + 1, Code::Missile);
    } else if (mode == Mode::Reset) {
        lockOn->counter = lockOn->counter2 = 50;
        word = 0;
    } else if (mode == Mode::Raise) {
        const int32_t level = RaisedLevel(word, Code::Missile, GradeTotal());
        lockOn->counter = lockOn->counter2 = 50 + 10 * level;
        word = WordOf(level, Code::Missile);
    }
}

void Player::EquipWideRange(int32_t mode, TaskEx* lockOnTask) {
    auto* lockOn = static_cast<LockOn*>(lockOnTask);
    int32_t& word = loadout[Code::WideRange];
    if (mode == Mode::Buy) {
        word = WordOf(LevelOf(word, Code::WideRange) + 1, Code::WideRange);
        lockOn->SetWideRange(word);
    } else if (mode == Mode::Reset) {
        word = 0;
        lockOn->SetWideRange(0);
    } else if (mode == Mode::Raise) {
        const int32_t level = RaisedLevel(word, Code::WideRange, GradeTotal());
        // While FULL RANGE is owned (-1), Raise does not pass the level to LockOn, though the word
        // is still updated.
        if (loadout[Code::FullRange] != -1) {
            lockOn->SetWideRange(level);
        }
        word = WordOf(level, Code::WideRange);
    }
    ShowLevel(Code::WideRange);
}

int32_t Player::EquipAutoGet(int32_t mode) {
    int32_t& word = loadout[Code::AutoGet];
    if (mode == Mode::Buy) {
        // Buying at the top level returns 0 but still re-applies the top radius of 464. Otherwise,
        // word 6 becomes level 7, radius 16 + 448 = 464, stored as -1.
        if (word == -1) {
            autoGetRadius = 464.0f;
            autoGetActive = 1;
            ShowLevel(Code::AutoGet);
            return 0;
        }
        const int32_t level = word + 1;
        autoGetActive = 1;
        autoGetRadius = 16.0f + 64.0f * static_cast<float>(level);
        word = WordOf(level, Code::AutoGet);
    } else if (mode == Mode::Reset) {
        word = 0;
        autoGetRadius = 16.0f;
        autoGetActive = -1;
    } else if (mode == Mode::Raise) {
        const int32_t level = RaisedLevel(word, Code::AutoGet, GradeTotal());
        autoGetActive = 1;
        autoGetRadius = 16.0f + 64.0f * static_cast<float>(level);
        word = WordOf(level, Code::AutoGet);
    }
    ShowLevel(Code::AutoGet);
    return 1;
}

void Player::EquipMobility(int32_t mode, TaskEx* keyGetTask) {
    auto* keyGet = static_cast<KeyGet*>(keyGetTask);
    int32_t& word = loadout[Code::Mobility];
    // KeyGet's speed level is kept equal to the Mobility level in each mode that changes it.
    if (mode == Mode::Buy) {
        const int32_t level = LevelOf(word, Code::Mobility) + 1;
        keyGet->SetSpeedLevel(level);
        word = WordOf(level, Code::Mobility);
    } else if (mode == Mode::Reset) {
        keyGet->SetSpeedLevel(0);
        word = 0;
    } else if (mode == Mode::Raise) {
        const int32_t level = RaisedLevel(word, Code::Mobility, GradeTotal());
        keyGet->SetSpeedLevel(level);
        word = WordOf(level, Code::Mobility);
    }
    ShowLevel(Code::Mobility);
}

void Player::EquipTechnical(int32_t mode, TaskEx* lockOnTask) {
    auto* lockOn = static_cast<LockOn*>(lockOnTask);
    int32_t& word = loadout[Code::Technical];
    if (mode == Mode::Buy) {
        // The word passed to LockOn is the raised count; it becomes -1 only after the parts are
        // updated, so buying level 5 passes 5.
        if (word != -1) {
            word += 1;
        }
        lockOn->SetTechnical(500, word);
        // This walks every Mother task until the lookup returns null. Each purchase raises turret
        // levels by one; hulls also get hp and maxHp of (level + 2) × 32 unless their hp is
        // negative. A hull going from level 2 to 3 gets 160.
        for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Mother, n); ++n) {
            auto* part = static_cast<mother*>(t);
            if (part->kind == mother::kTurret) {
                part->level += 1;
            } else if (part->kind == mother::kHull) {
                part->level += 1;
                if (part->hp >= 0.0f) {
                    part->hp = part->maxHp = static_cast<float>(part->level + 2) * 32.0f;
                }
            }
        }
        if (word >= 5) {
            word = -1;
        }
    } else if (mode == Mode::Refresh) {
        // Refresh re-sends the stored word to LockOn without touching the Mother parts.
        lockOn->SetTechnical(500, word);
    } else if (mode == Mode::Reset) {
        word = 0;
        // Reset restores the LockOn reload to 12 and turrets to level 0 with 64 hp; hull parts
        // keep their levels.
        lockOn->reloadPeriod = lockOn->reloadCountdown = 12;
        for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Mother, n); ++n) {
            auto* part = static_cast<mother*>(t);
            if (part->kind == mother::kTurret) {
                part->level = 0;
                part->hp = part->maxHp = 64.0f;
            }
        }
    }
    ShowLevel(Code::Technical);
}

void Player::EquipShieldUp(int32_t mode) {
    int32_t& word = loadout[Code::ShieldUp];
    if (mode == Mode::Buy) {
        word = WordOf(LevelOf(word, Code::ShieldUp) + 1, Code::ShieldUp);
        // Buy adds 64 to both the shield and its maximum, so damage already taken is kept. Raise
        // refills completely: level 2 gives rate 3 and a shield of 192.
        shieldRate += 1;
        shield += 64.0f;
        shieldMax += 64.0f;
    } else if (mode == Mode::Reset) {
        word = 0;
        shield = shieldMax = 64.0f;
        shieldRate = 1;
    } else if (mode == Mode::Raise) {
        const int32_t level = RaisedLevel(word, Code::ShieldUp, GradeTotal());
        shieldRate = level + 1;
        shield = shieldMax = 64.0f + 64.0f * static_cast<float>(level);
        word = WordOf(level, Code::ShieldUp);
    }
    ShowLevel(Code::ShieldUp);
}

void Player::EquipBombUp(int32_t mode) {
    int32_t& word = loadout[Code::BombUp];
    if (mode == Mode::Buy) {
        word = WordOf(LevelOf(word, Code::BombUp) + 1, Code::BombUp);
        // Like SHIELD_UP, but for the bomb gauge held in hp. Buy keeps damage already taken, while
        // Raise refills to 64 + 64 × level.
        bombLevel += 1;
        hp += 64.0f;
        maxHp += 64.0f;
    } else if (mode == Mode::Reset) {
        word = 0;
        hp = maxHp = 64.0f;
        bombLevel = 1;
    } else if (mode == Mode::Raise) {
        const int32_t level = RaisedLevel(word, Code::BombUp, GradeTotal());
        bombLevel = level + 1;
        hp = maxHp = 64.0f + 64.0f * static_cast<float>(level);
        word = WordOf(level, Code::BombUp);
    }
    ShowLevel(Code::BombUp);
}

void Player::ResetEquipmentOnLoss() {
    // This acts only while the ship is Destroyed; in any other state it returns at once.
    if (state != PlayerState::Destroyed) {
        return;
    }
    for (int32_t code = Code::Wide; code <= Code::Naparm; ++code) {
        // Only special weapons with a word of 1 are cleared, so a locked word (99) stays.
        if (loadout[code] == 1) {
            loadout[code] = 0;
        }
    }
    mainWeapon = kDefaultGun;
    fireInterval = 65;
    if (loadout[Code::SmartGun] != 99) {
        loadout[Code::SmartGun] = 0;
    }
    SetWeaponIcon(10);
    energy = energyMax;
    // FULL RANGE and ETERNAL are reset unless locked.
    for (int32_t code : {Code::FullRange, Code::Eternal}) {
        if (loadout[code] != 99) {
            ApplyEquipment(Mode::Reset, code);
        }
    }
    // Each level item is zeroed and then raised, so it falls back to what the grade total alone
    // allows. With grade total 12, for example, ShieldUp returns to level 2.
    for (int32_t code :
         {Code::WideRange, Code::AutoGet, Code::Mobility, Code::ShieldUp, Code::BombUp, Code::Missile}) {
        loadout[code] = 0;
        ApplyEquipment(Mode::Raise, code);
    }
    // Option goes through Reset, which keeps a locked word. Technical keeps its level and only
    // re-sends it to LockOn.
    ApplyEquipment(Mode::Reset, Code::Option);
    ApplyEquipment(Mode::Refresh, Code::Technical);
}
