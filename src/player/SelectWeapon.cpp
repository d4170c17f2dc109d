/*
 * Builds and runs the weapon board task. The constructor copies the score task's item points and,
 * when a ship exists, fills the 18 entries from a fixed spec table and the ship's loadout words,
 * turning each word into a price or a negative status through StatusFor. Each frame Update first
 * follows a destroyed ship, then acts by state: Open slides the entries into the grid until all
 * are in place, the open state moves the cursor and passes fresh presses to Press, and Close
 * slides them back and deletes the task. In the garage, closing also tears down the garage's tasks
 * and hands control back to the stage map.
 */
#include "SelectWeapon.h"

#include <cstring>

#include "ControlPlayer.h"
#include "LockOn.h"
#include "Player.h"
#include "core/InputDevices.h"
#include "core/KeyGet.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "hud/Score.h"

namespace {

// An open board starts to close as soon as gamePhase takes this value.
constexpr int32_t kPhaseTargetsDone = 11;
// The Player state in which the board fades out and deletes itself.
constexpr int32_t kDestroyed = 45;
// Entry i sits in column i / 6 and row i % 6. Entry 7, for example, is column 1, row 1, so it sits
// at grid left + 176 and y 256.
constexpr float kGridTop = 192.0f, kColumnStep = 176.0f, kRowStep = 64.0f;
// The size of an icon cell in the texture: entryIcon's right and bottom are left + 176 and top +
// 48.
constexpr float kIconWidth = 176.0f, kIconHeight = 48.0f;
constexpr int32_t kSeCursor = 22;

// How an entry's status follows from the ship's loadout word.
enum class Rule { Weapon, Naparm, SmartGun, Level, FullRange, Eternal, Exit };

struct EntrySpec {
    const char* label;
    float iconLeft, iconTop;
    Rule rule;
    int32_t firstPrice; // the price at level 0
    int32_t basePrice;  // the price at level n > 0 is basePrice x 2^n
    bool lockable;      // 99 in the loadout word locks it
};

// Indexed by equipment code: entry i reads loadout[i]. Main weapons are 0 to 4, and Player uses
// words 5 and 9 for the SMART GUN LV2 and ETERNAL entries, so the order must stay.
constexpr EntrySpec kEntrySpecs[SelectWeapon::kEntries] = {
    {"WIDE SHOT    ", 0.0f, 48.0f, Rule::Weapon, 2500, 0, true},
    {"LASER        ", 0.0f, 96.0f, Rule::Weapon, 4000, 0, true},
    {"TAIL SHOT    ", 0.0f, 192.0f, Rule::Weapon, 3000, 0, true},
    {"5WAY SHOT    ", 0.0f, 240.0f, Rule::Weapon, 5000, 0, true},
    {"NAPARM SHOT  ", 192.0f, 384.0f, Rule::Naparm, 6000, 0, true},
    {"SMART GUN LV2", 0.0f, 0.0f, Rule::SmartGun, 1000, 0, true},
    {"OPTION       ", 0.0f, 384.0f, Rule::Level, 1000, 1000, true},
    {"M_CARRIER", 192.0f, 240.0f, Rule::Level, 3000, 3000, true},
    {"FULL RANGE   ", 192.0f, 144.0f, Rule::FullRange, 50000, 0, true},
    {"ETERNAL", 192.0f, 192.0f, Rule::Eternal, 500000, 0, true},
    {"MISSILE      ", 0.0f, 144.0f, Rule::Level, 500, 500, false},
    {"WIDE RANGE", 192.0f, 48.0f, Rule::Level, 3000, 3000, false},
    {"ITEM AUTO GET", 0.0f, 288.0f, Rule::Level, 500, 500, false},
    {"MOBILTY UP!  ", 192.0f, 96.0f, Rule::Level, 1500, 1000, false},
    {"TECHNICAL    ", 0.0f, 336.0f, Rule::Level, 1500, 1000, false},
    {"SHIELD_UP", 192.0f, 288.0f, Rule::Level, 2000, 2000, false},
    {"BOMB_UP", 192.0f, 336.0f, Rule::Level, 2000, 2000, false},
    {"EXIT         ", 336.0f, 128.0f, Rule::Exit, 0, 0, false},
};

// Replaces the label and icon of a lockable entry whose loadout word is 99.
constexpr char kLockedLabel[] = "UNKNOWN      ";
constexpr float kLockedIconLeft = 0.0f, kLockedIconTop = 432.0f;

// base x 2^level, held at the largest i32 rather than overflowing.
int32_t Doubled(int32_t base, int32_t level) {
    // Doubling in 64 bits lets one step past INT32_MAX be caught. For example, Doubled(1000, 3) is
    // 8000, while Doubled(3000, 20) would be 3145728000 and is clamped. A level of 0 or less
    // returns base.
    int64_t price = base;
    for (int32_t i = 0; i < level && price <= INT32_MAX; ++i) {
        price *= 2;
    }
    return price > INT32_MAX ? INT32_MAX : static_cast<int32_t>(price);
}

void CopyLabel(char (&to)[SelectWeapon::kLabelLength], const char* from) {
    // Zeroing first and copying at most 19 chars keeps every label terminated; longer ones are
    // cut.
    std::memset(to, 0, sizeof to);
    std::strncpy(to, from, sizeof to - 1);
}

Player* Ship() {
    // The first task of the group, or null; every caller checks before use.
    return static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
}

Score* ScoreTask() {
    return static_cast<Score*>(FindTaskByGroup(TaskGroup::Score, 0));
}

} // namespace

int32_t SelectWeapon::StatusFor(int32_t entry, int32_t w) {
    const EntrySpec& spec = kEntrySpecs[entry];
    switch (spec.rule) {
    case Rule::Weapon:
        // A word of 0 means not developed (the price shows), 1 means in use, and any other value
        // means owned.
        return w == 0 ? spec.firstPrice : (w == 1 ? kInUse : kOwned);
    case Rule::Naparm:
        return w == 0 ? spec.firstPrice : kOwned;
    case Rule::SmartGun:
        return w == 0 ? spec.firstPrice : kInUse;
    case Rule::Level:
        // A word of -1 means maximum and a positive level n costs basePrice × 2^n. For MOBILTY
        // UP!, a word of 2 costs 1000 × 4 = 4000, and a word of 0 costs 1500.
        if (w == -1) {
            return kAtMaximum;
        }
        return w > 0 ? Doubled(spec.basePrice, w) : spec.firstPrice;
    case Rule::FullRange:
        // Only -2 means owned but switched off; any other nonzero word shows FULL RANGE in use.
        return w == 0 ? spec.firstPrice : (w == -2 ? kOwned : kInUse);
    case Rule::Eternal:
        return w == -1 ? kAtMaximum : spec.firstPrice;
    default:
        return kExitStatus;
    }
}

SelectWeapon::SelectWeapon(int32_t kind_) {
    kind = kind_;
    groupId = TaskGroup::SelectWeapon;
    state = kStateOpening;
    alpha = 0;
    counter2 = 0;
    // Filled with spaces and not terminated; Steer replaces it with a label on the first open
    // frame.
    std::memset(currentLabel, ' ', sizeof currentLabel);
    // Every latch set, so keys already held when the board appears act only after a release.
    fireLatch = upLatch = downLatch = rightLatch = leftLatch = 1;
    cursorScale = 1.0f;
    const Score* score = ScoreTask();
    itemPoints = score != nullptr ? score->itemPoints : 0;
    // The cursor's origin: with counter2 at 0 the cursor starts at (originX, 192).
    originX = kind == kGarage ? 162.0f : 224.0f;
    originY = kGridTop;
    screenX = originX;
    screenY = originY;
    // A new block is zero: without a ship the entries stay so.
    if (const Player* ship = Ship()) {
        SetUpEntries(*ship);
    }
}

float SelectWeapon::GridLeft() const {
    // Entries are laid out from a point left of viewAnchorX, 240 px in the garage and 176 px
    // otherwise.
    return viewAnchorX - (kind == kGarage ? 240.0f : 176.0f);
}

void SelectWeapon::SetUpEntries(const Player& ship) {
    const float x0 = GridLeft();
    for (int32_t i = 0; i < kEntries; ++i) {
        const EntrySpec& spec = kEntrySpecs[i];
        entryCode[i] = i;
        entryTargetX[i] = x0 + kColumnStep * static_cast<float>(Column(i));
        entryTargetY[i] = kGridTop + kRowStep * static_cast<float>(Row(i));
        // After a respawn the entries start opaque and in place, so Open reaches the open state on
        // its first frame.
        if (kind == kRespawn) {
            entryAlpha[i] = 255;
            entryX[i] = entryTargetX[i];
            entryY[i] = entryTargetY[i];
        } else {
            entryAlpha[i] = 0; // they slide out of the top-left place
            entryX[i] = x0;
            entryY[i] = kGridTop;
        }
        entryScale[i] = 1.0f;
        entryAngle[i] = 0.0f;
        // EXIT takes its picture from another texture slot than the equipment icons.
        entryTexture[i] = i == kExitEntry ? kExitSlot : kIconSlot;
        entryEquip[i] = i == kExitEntry ? -1 : i;
        // EXIT reads no loadout word; its 0 only feeds StatusFor, whose Exit rule ignores it.
        const int32_t w = i == kExitEntry ? 0 : ship.loadout[i];
        // 99 locks only lockable entries. For entries 10 to 16 it passes through their Level rule,
        // where Doubled clamps the price to INT32_MAX.
        const bool locked = spec.lockable && w == 99;
        CopyLabel(labels[i], locked ? kLockedLabel : spec.label);
        const float left = locked ? kLockedIconLeft : spec.iconLeft;
        const float top = locked ? kLockedIconTop : spec.iconTop;
        entryIcon[i][0] = left;
        entryIcon[i][1] = top;
        entryIcon[i][2] = left + kIconWidth;
        entryIcon[i][3] = top + kIconHeight;
        entryStatus[i] = locked ? kLocked : StatusFor(i, w);
    }
    // The ship's current main weapon shows in use whatever its word says. The default gun,
    // negative codes and anything from EXIT up are left alone.
    if (ship.mainWeapon != Player::kDefaultGun && ship.mainWeapon >= 0 && ship.mainWeapon < kExitEntry) {
        entryStatus[ship.mainWeapon] = kInUse;
    }
}

void SelectWeapon::HoldInputs() {
    fireLatch = upLatch = downLatch = rightLatch = leftLatch = 1;
}

void SelectWeapon::Update() {
    // While paused nothing runs, not even the item-point refresh.
    if (runState == kRunPaused) {
        return;
    }
    Score* score = ScoreTask();
    if (score != nullptr) {
        itemPoints = score->itemPoints;
    }
    // False means the ship is destroyed and the board is fading or already deleted; stopping here
    // keeps a deleted board from acting.
    if (!FadeWithShip()) {
        return;
    }
    const bool garage = kind == kGarage;
    // The garage board runs twice as fast as the others in alpha and in movement.
    const int32_t alphaStep = garage ? 4 : 2;
    const float columnSpeed = garage ? 2.75f : 1.375f, rowSpeed = garage ? 1.0f : 0.5f;
    switch (state) {
    case kStateOpening:
        Open(alphaStep, columnSpeed, rowSpeed);
        break;
    case kStateLeft:
        Close(alphaStep, columnSpeed, rowSpeed);
        break;
    case kStateOpen:
        // Input is still handled on the frame the board switches to leaving.
        if (gamePhase == kPhaseTargetsDone) {
            state = kStateLeft;
        }
        PollInput();
        // A press acts only on the frame a weapon key goes down after all three were up. Holding
        // keys never repeats it, and outside the running state the latch is left unchanged.
        if ((keyBits & (KeyBit::LockOnMode | KeyBit::MainWeapon | KeyBit::SubWeapon)) == 0) {
            fireLatch = 0;
        } else if (runState == kRunRunning) {
            if (fireLatch == 0) {
                Press(Ship(), score);
            }
            fireLatch = 1;
        }
        // The cursor moves after the press, so a press uses the entry under the cursor before this
        // frame's move.
        Steer();
        break;
    default:
        break;
    }
}

// A destroyed ship takes the board with it: everything fades out, then the board goes.
bool SelectWeapon::FadeWithShip() {
    const Player* ship = Ship();
    if (ship == nullptr || ship->state != kDestroyed) {
        return true;
    }
    // The board alpha falls 2 per frame, so from 255 the board lasts 127 frames. Entries at 2 or
    // less are not lowered.
    if (alpha > 2) {
        alpha -= 2;
        for (int32_t& a : entryAlpha) {
            if (a > 2) {
                a -= 2;
            }
        }
        return false;
    }
    // Once alpha is 2 or less the board deletes itself; both paths return false so Update stops.
    DeleteTask(this);
    return false;
}

void SelectWeapon::Open(int32_t alphaStep, float columnSpeed, float rowSpeed) {
    bool allInPlace = true;
    for (int32_t i = 0; i < kEntries; ++i) {
        // Alpha clamps at 255: with a step of 4, 252 goes straight to 255.
        entryAlpha[i] = entryAlpha[i] >= 255 - alphaStep ? 255 : entryAlpha[i] + alphaStep;
        if (entryX[i] < entryTargetX[i]) {
            // Speed grows with the column, so every entry arrives together. Column c is c × 176 px
            // away and moves c × 2.75 px per frame in the garage, so each takes 64 frames; the
            // hangar's half speed takes 128. Column 0 never moves sideways.
            entryX[i] += static_cast<float>(Column(i)) * columnSpeed;
            if (entryX[i] > entryTargetX[i]) {
                entryX[i] = entryTargetX[i];
            }
        }
        if (entryY[i] < entryTargetY[i]) {
            entryY[i] += static_cast<float>(Row(i)) * rowSpeed;
            if (entryY[i] > entryTargetY[i]) {
                entryY[i] = entryTargetY[i];
            }
        }
        // The state opens only when every entry is both opaque and exactly on its target.
        allInPlace = allInPlace && entryAlpha[i] == 255 && entryX[i] == entryTargetX[i] &&
                     entryY[i] == entryTargetY[i];
    }
    if (allInPlace) {
        alpha = 255;
        state = kStateOpen;
    }
}

bool SelectWeapon::Close(int32_t alphaStep, float columnSpeed, float rowSpeed) {
    bool allGone = true;
    for (int32_t i = 0; i < kEntries; ++i) {
        // An entry fades at twice alphaStep per frame and slides back toward the top-left while it
        // is still visible. Once at or below that step it snaps to 0 and stops moving.
        if (entryAlpha[i] > 2 * alphaStep) {
            entryAlpha[i] -= 2 * alphaStep;
            entryX[i] -= static_cast<float>(Column(i)) * columnSpeed;
            entryY[i] -= static_cast<float>(Row(i)) * rowSpeed;
        } else {
            entryAlpha[i] = 0;
        }
        allGone = allGone && entryAlpha[i] == 0;
    }
    if (allGone) {
        if (kind == kGarage) {
            LeaveGarage();
        }
        DeleteTask(this);
        return false;
    }
    // The board alpha falls four steps per frame and the cursor grows while it does. With a step
    // of 4, 255 becomes 239, and any alpha of 16 or less becomes 0.
    if (alpha > alphaStep) {
        alpha = alpha > 4 * alphaStep ? alpha - 4 * alphaStep : 0;
        cursorScale += 0.02f;
    }
    return true;
}

// Back to the stage map: the garage's tasks go and an idle controller takes the list's place.
void SelectWeapon::LeaveGarage() {
    // The stage select goes back to its map and takes the lock-on task's counter2 as its missile
    // count.
    if (auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))) {
        select->state = StageSelect::kStateMap;
        if (const TaskEx* lockOn = FindTaskByGroup(TaskGroup::LockOn, 0)) {
            select->missiles = lockOn->counter2;
        }
    }
    for (int32_t group : {TaskGroup::KeyGet, TaskGroup::Player, TaskGroup::LockOn, TaskGroup::Score,
                          TaskGroup::ControlPlayer, TaskGroup::Option}) {
        KillTasksOfGroup(this, group);
    }
    // An inactive ControlPlayer is created after the garage's tasks are killed.
    CreateTask<ControlPlayer>(0.5f, nullptr, ControlPlayer::kModeInactive, 0, 0);
    compactionRequest = 1;
}

void SelectWeapon::Steer() {
    // Up and down stay within rows 0 to 5 of the column; right is allowed from columns 0 and 1 and
    // left from columns 1 and 2. From entry 11, right reaches EXIT at 17.
    const int32_t row = Row(counter2);
    MoveCursor(KeyBit::Up, upLatch, row != 0, -1);
    MoveCursor(KeyBit::Down, downLatch, row != 5, 1);
    MoveCursor(KeyBit::Right, rightLatch, counter2 < 12, 6);
    MoveCursor(KeyBit::Left, leftLatch, counter2 > 5, -6);
    // The label under the cursor is copied fresh every open frame; labels always end inside the 20
    // chars.
    std::memcpy(currentLabel, labels[counter2], sizeof currentLabel);
    // The cursor is placed from originX and originY, not from the entry's own position.
    screenX = originX + kColumnStep * static_cast<float>(Column(counter2));
    screenY = originY + kRowStep * static_cast<float>(Row(counter2));
}

// One step per press of a cursor key; the key must be released before it moves again.
void SelectWeapon::MoveCursor(uint32_t bit, int32_t& latch, bool allowed, int32_t step) {
    // A released key clears its latch, arming the next press.
    if ((keyBits & bit) == 0) {
        latch = 0;
        return;
    }
    // A blocked move still sets the latch, so that press is spent without a sound.
    if (latch == 0 && allowed) {
        counter2 += step;
        PlaySe(kSeCursor);
    }
    latch = 1;
}

void SelectWeapon::DigestFields(StateSink& s) const {
    // The base task's fields go first, then the board's under these names, in this order.
    TaskEx::DigestFields(s);
    s.Add("currentLabel", currentLabel);
    s.Add("fireLatch", fireLatch);
    s.Add("upLatch", upLatch), s.Add("downLatch", downLatch);
    s.Add("rightLatch", rightLatch), s.Add("leftLatch", leftLatch);
    s.Add("itemPoints", itemPoints);
    s.Add("originX", originX), s.Add("originY", originY);
    s.Add("cursorScale", cursorScale);
    s.Add("labels", labels);
    s.Add("entryCode", entryCode);
    s.Add("entryX", entryX), s.Add("entryY", entryY);
    s.Add("entryTargetX", entryTargetX), s.Add("entryTargetY", entryTargetY);
    s.Add("entryScale", entryScale);
    s.Add("entryAngle", entryAngle);
    s.Add("entryAlpha", entryAlpha);
    s.Add("entryStatus", entryStatus);
    s.Add("entryIcon", entryIcon);
    s.Add("entryTexture", entryTexture);
    s.Add("entryEquip", entryEquip);
}
