#include "KeyGet.h"

#include "StateSink.h"

#include <cmath>
#include <cstring>

#include "InputDevices.h"
#include "Random.h"
#include "ReplayFile.h"
#include "SoundBank.h"
#include "TaskArena.h"
#include "enemies/z/EnemyZ.h"
#include "globals.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "player/SelectWeapon.h"
#include "player/Shield.h"
#include "player/mother.h"
#include "stages/StageBase.h"

namespace {

constexpr float kAnchorX = 400.0f;
constexpr float kAnchorY = 512.0f;
constexpr float kFullTurn = 6.283185f;
constexpr float kHalfPi = 1.5707964f;
constexpr int32_t kFloorElevatorKind = 3020;

// A camera position cut to an integer, then to a whole tile toward zero.
float Snap(float v) {
    if (!(v > -2.0e9f && v < 2.0e9f)) {
        return 0.0f; // never a camera position; keeps the conversion defined
    }
    const int32_t i = static_cast<int32_t>(v);
    return static_cast<float>(32 * (i / 32));
}

// Moves v toward 0 by step, stopping at 0.
float TowardZero(float v, float step) {
    if (v > 0.0f) {
        v -= step;
        return v < 0.0f ? 0.0f : v;
    }
    if (v < 0.0f) {
        v += step;
        return v > 0.0f ? 0.0f : v;
    }
    return v;
}

// Raises v by step while it is below limit, never past it.
void RaiseToward(float& v, float step, float limit) {
    if (v < limit) {
        v += step;
        if (v > limit) {
            v = limit;
        }
    }
}

// Lowers v by step while it is above limit, never past it.
void LowerToward(float& v, float step, float limit) {
    if (v > limit) {
        v -= step;
        if (v < limit) {
            v = limit;
        }
    }
}

bool IsBossNearKind(int32_t kind) {
    switch (kind) {
    case 10001:
    case 10002:
    case 10003:
    case 10004:
    case 10005:
    case 10007:
    case 10011:
    case 10012:
    case 10013:
    case 10015:
    case 10016:
    case 10017:
    case 10018:
    case 10019:
    case 10020:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyGet::KeyGet(const int32_t loadout[kLoadoutWords], int32_t mode_, int32_t shipCount_, int32_t missileCount_,
               int32_t itemPointsIn_) {
    groupId = TaskGroup::KeyGet;
    screenX = kAnchorX;
    screenY = kAnchorY;
    motionState = kMotionNormal;
    subState = 2;
    approachPhase = 2;
    approachDone = 2;
    state = kStateLaunch;
    counter = 0;
    mode = mode_;
    lastMotherX = lastMotherY = lastMotherAngle = 0.0f;
    shipVelX = shipVelY = 0.0f;
    for (int i = 0; i < kLoadoutWords; ++i) {
        params[i] = loadout != nullptr ? loadout[i] : 0;
    }
    SetSpeedLevel(params[Player::kMobilityCode]);
    shipCount = shipCount_;
    missileCount = missileCount_;
    itemPointsIn = itemPointsIn_;
    runScore = 0;
    bestScore = 0;
    pauseChoice = 0;
    scoreAtQuit = bestAtQuit = -1;
    frameIndex = 0;
    std::memset(keyLog, 0, sizeof keyLog);
    std::memset(xLog, 0, sizeof xLog);
    std::memset(yLog, 0, sizeof yLog);
    // A playback's logs come from its replay file; a live run starts from the records of its
    // difficulty.
    if (mode != kModePlayback) {
        gradeTotal =
            difficulty == 29 ? gradeTotalEasy : (difficulty == 28 ? gradeTotalHard : gradeTotalNormal);
    } else {
        gradeTotal = 0;
        LoadReplay();
    }
}

KeyGet::~KeyGet() {
    if (mode != kModePlayback && mode != kModeGarage) {
        SaveReplay();
    }
}

void KeyGet::SetSpeedLevel(int32_t level) {
    if (level == -1) {
        level = 4;
    }
    serial = level;
    switch (level) {
    case 0:
        speed = 0.25f, hp = 0.02f, maxHp = 8.0f;
        break;
    case 1:
        speed = 0.3f, hp = 0.0225f, maxHp = 9.5f;
        break;
    case 2:
        speed = 0.35f, hp = 0.025f, maxHp = 11.0f;
        break;
    case 3:
        speed = 0.4f, hp = 0.0275f, maxHp = 12.0f;
        break;
    default:
        speed = 0.5f, hp = 0.03f, maxHp = 13.0f;
        break;
    }
}

// ---- The frame ----

void KeyGet::Update() {
    frameIndex = sceneFrame > kLastFrameIndex ? kLastFrameIndex : (sceneFrame < 0 ? 0 : sceneFrame);
    // The quit's frame gets the end word: the score the replay's last frame left is the run's.
    if (mode == kModeRecord && runState == kRunQuitToMenu && scoreAtQuit < 0) {
        if (const auto* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            scoreAtQuit = static_cast<int32_t>(score->score);
            bestAtQuit = static_cast<int32_t>(score->BestOfAllDifficulties());
        }
    }
    if (!ReadInput()) {
        return;
    }
    // First in the update pass, before the board reads this frame's keys.
    if (pauseChoice == 1) {
        HoldBoardInputs();
        pauseChoice = 0;
    }
    if (mode == kModeGarage) {
        return; // the board gets its key word; the ship is not flown
    }
    auto* player = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (player == nullptr) {
        return;
    }
    // The final stage's ending form of the ship is flown by the stage.
    if (stageId == 13 && gamePhase != 2 && gamePhase != 11 && gamePhase != 13 && player->kind == 222) {
        return;
    }
    ApplyPriorityRequest(player);
    if (gamePhase == 101) {
        FinalStageApproach();
        return;
    }
    if (gamePhase == 8 || gamePhase == 9 || (gamePhase >= 101 && gamePhase <= 119)) {
        return;
    }
    if (playerDockState == 80 || playerDockState == 64) {
        DockSequence(player);
        return;
    }
    if (playerDockState == 81) {
        return; // launched; the player side hands over free flight
    }
    Steer(player);
}

bool KeyGet::ReadInput() {
    if (mode == kModePlayback) {
        return PlayBackFrame();
    }
    PollKeyWord();
    return true;
}

bool KeyGet::PlayBackFrame() {
    const uint32_t word = keyLog[frameIndex];
    keyBits = word & ~ReplayFile::kPauseChoiceFlag;
    // The end of a recording: back to the replay list. The attract demo ignores it (the title
    // ends the demo) and the word is simply the key word then. A run whose stage commits its
    // result in this frame ends here as well: that frame carried the end word when the run was
    // live, and a file whose end word lies later would otherwise go on over a run that is over.
    if ((word == ReplayFile::kEndWord || StageCommitsThisFrame()) && titlePhase != 1) {
        EndPlayback();
        return false;
    }
    if ((word & ReplayFile::kPauseChoiceFlag) != 0) {
        pauseChoice = 1;
    }
    analogX = xLog[frameIndex];
    analogY = yLog[frameIndex];
    return true;
}

bool KeyGet::StageCommitsThisFrame() {
    return gamePhase == StageBase::kPhaseCommit && FindTaskByGroup(TaskGroup::Stage, 0) != nullptr;
}

void KeyGet::PollKeyWord() {
    PollInput();
    uint32_t bits = 0;
    float x = 0.0f;
    float y = 0.0f;
    if (inputDevices != nullptr) {
        const InputEntry& e = inputDevices->entries[0];
        bits |= e.up ? KeyBit::Up : 0u;
        bits |= e.down ? KeyBit::Down : 0u;
        bits |= e.right ? KeyBit::Right : 0u;
        bits |= e.left ? KeyBit::Left : 0u;
        for (int k = 0; k < 10; ++k) {
            if (e.buttons[k] != 0 || e.buttons[10 + k] != 0) {
                bits |= 1u << (4 + k);
            }
        }
        x = e.axisX;
        y = e.axisY;
    }
    keyBits = bits;
    analogX = x;
    analogY = y;
    keyLog[frameIndex] = keyBits | (pauseChoice == 1 ? ReplayFile::kPauseChoiceFlag : 0u);
    xLog[frameIndex] = analogX;
    yLog[frameIndex] = analogY;
}

void KeyGet::PauseChoiceMade() {
    if (mode != kModePlayback) {
        pauseChoice = 1;
    }
}

void KeyGet::HoldBoardInputs() {
    if (auto* board = static_cast<SelectWeapon*>(FindTaskByGroup(TaskGroup::SelectWeapon, 0))) {
        board->HoldInputs();
    }
}

// The ship cannot re-sort itself in the middle of its own update; this task, first in the list,
// does it for it.
void KeyGet::ApplyPriorityRequest(Player* player) {
    const int32_t code = player->priorityRequest;
    player->priorityRequest = 2;
    switch (code) {
    case 80:
        SetTaskPriority(player, 0.52f);
        break;
    case 81:
    case 86:
        SetTaskPriority(player, 0.67f);
        break;
    case 82:
        SetTaskPriority(player, 0.785f);
        break;
    case 85:
        SetTaskPriority(player, 0.56f);
        break;
    default:
        break;
    }
}

// ---- Free flight ----

void KeyGet::LimitSpeeds(float top) {
    if (forwardSpeed > top) {
        forwardSpeed -= 0.5f;
    }
    if (forwardSpeed < -top / 2.0f) {
        forwardSpeed += 0.5f;
    }
    if (sideSpeed > top / 2.0f) {
        sideSpeed -= 0.5f;
    }
    if (sideSpeed < -top / 2.0f) {
        sideSpeed += 0.5f;
    }
}

void KeyGet::DecayKnockBack(float top) {
    if (sideSpeed > -top / 2.0f && sideSpeed < top / 2.0f) {
        sideSpeed += shipVelX;
    }
    if (forwardSpeed > -top / 2.0f && forwardSpeed < top) {
        forwardSpeed += shipVelY;
    }
    shipVelX /= 2.0f;
    shipVelY /= 2.0f;
    if (shipVelX > -0.1f && shipVelX < 0.1f && shipVelY > -0.1f && shipVelY < 0.1f) {
        shipVelX = 0.0f;
        shipVelY = 0.0f;
        motionState = kMotionNormal;
    }
}

void KeyGet::Steer(Player* player) {
    const float top = maxHp;
    LimitSpeeds(top);
    if (motionState == kMotionKnockedBack) {
        DecayKnockBack(top);
    }
    TaskInfo ship;
    GetTaskInfo(&ship, player);
    if (ship.state == PlayerState::Destroyed || ship.state == PlayerState::Blinking) {
        return;
    }
    StickSteps steps;
    steps.accel = speed;
    steps.turn = hp;
    if (player->carrierLinked == 1) {
        steps.accel *= 0.8f; // the missile carrier makes the ship sluggish
        steps.turn *= 0.8f;
    }
    // With the keyboard alone the stick values are 0 or 1; a stick scales steps and limits.
    const float ax = std::fabs(analogX);
    const float ay = std::fabs(analogY);
    steps.fwdStep = ay * steps.accel;
    steps.sideStep = ax * steps.accel;
    steps.turnStep = ax * steps.turn;
    steps.fwdLimit = ay * top;
    steps.sideLimit = ax * top;
    SteerForward(steps);
    SteerSideways(steps);
    // Past the stick's limit (0 with nothing held) the ship coasts down.
    if (std::fabs(forwardSpeed) > steps.fwdLimit) {
        forwardSpeed = TowardZero(forwardSpeed, speed * 0.125f);
    }
    if (std::fabs(sideSpeed) > steps.sideLimit) {
        sideSpeed = TowardZero(sideSpeed, speed * 0.125f);
    }
}

void KeyGet::SteerForward(const StickSteps& st) {
    const bool up = (keyBits & KeyBit::Up) != 0;
    const bool down = (keyBits & KeyBit::Down) != 0;
    const bool lockOn = (keyBits & KeyBit::LockOnMode) != 0;
    // LOCK-ON MODE caps the speed at half.
    if (lockOn && forwardSpeed > st.fwdLimit / 2.0f) {
        forwardSpeed -= speed * 0.5f;
    }
    if (up) {
        subState = 38;
        RaiseToward(forwardSpeed, st.fwdStep, lockOn ? st.fwdLimit / 2.0f : st.fwdLimit);
    }
    if (down) {
        subState = 40;
        LowerToward(forwardSpeed, st.fwdStep, -st.fwdLimit / 2.0f);
    }
    if (up && down) {
        const float step = 2.0f * speed;
        if (forwardSpeed > 0.0f) {
            forwardSpeed -= step;
        } else if (forwardSpeed < 0.0f) {
            forwardSpeed += step;
        }
        if (forwardSpeed > -step && forwardSpeed < step) {
            forwardSpeed = 0.0f;
        }
        subState = 8;
    }
}

// Left and right turn; with LOCK-ON MODE they strafe. A faster ship turns more slowly.
void KeyGet::SteerSideways(const StickSteps& st) {
    const bool left = (keyBits & KeyBit::Left) != 0;
    const bool right = (keyBits & KeyBit::Right) != 0;
    const bool lockOn = (keyBits & KeyBit::LockOnMode) != 0;
    if (left) {
        if (lockOn) {
            LowerToward(sideSpeed, st.sideStep, -st.sideLimit / 2.0f);
        } else {
            viewAngle += st.turnStep - forwardSpeed / 1000.0f;
            if (viewAngle > kFullTurn) {
                viewAngle = 0.0f;
            }
        }
        subState = 37;
    }
    if (right) {
        if (lockOn) {
            RaiseToward(sideSpeed, st.sideStep, st.sideLimit / 2.0f);
        } else {
            viewAngle -= st.turnStep - forwardSpeed / 1000.0f;
            if (viewAngle < 0.0f) {
                viewAngle = kFullTurn;
            }
        }
        subState = 39;
    }
    if (left && right) {
        if (sideSpeed < -0.2f) {
            sideSpeed += 0.2f;
        } else if (sideSpeed > 0.2f) {
            sideSpeed -= 0.2f;
        }
    } else if (!left && !right) {
        sideSpeed = TowardZero(sideSpeed, speed * 0.5f);
    }
}

// ---- Dock, launch and the final stage's approach ----

void KeyGet::DockSequence(Player* player) {
    switch (state) {
    case kStateLaunch:
        LaunchRun();
        break;
    case kStateDocked:
        WaitDocked(player);
        break;
    case kStateDockRun:
    case kStateDockAligned:
        DockingRun();
        break;
    default:
        break;
    }
}

void KeyGet::LaunchRun() {
    ++counter;
    if (counter == 1) {
        PlaySe(52);
    }
    if (counter == 70) {
        PlaySe(11);
    }
    if (counter <= 60) {
        return;
    }
    if (forwardSpeed < 5.0f) {
        forwardSpeed += 0.2f;
    }
    if (counter > 100) {
        playerDockState = 81;
        state = 2;
        subState = 2;
        approachPhase = 2;
        approachDone = 2;
        counter = 0;
    }
}

void KeyGet::WaitDocked(Player* player) {
    if (counter != -1) {
        ++counter;
        if (counter == 1) {
            PlaySe(20);
        }
        // A resupply sound every 16 frames until the ship is full.
        if (counter > 60 && player != nullptr && player->resupplyBanners != Player::kResupplyComplete &&
            counter % 20 == 1) {
            const int32_t r = GameRand();
            PlaySe(49 + r % 3);
            counter = 45;
        }
    }
    TaskEx* board = FindTaskByGroup(TaskGroup::SelectWeapon, 0);
    if (board != nullptr && board->state == SelectWeapon::kStateLeft) {
        counter = 0;
        state = kStateLaunch;
        playerDockState = 64;
    }
}

bool KeyGet::SteerOnto(float x, float y) {
    bool xReached = false;
    if (cameraX > x + 0.5f) {
        sideSpeed = 0.5f;
    } else if (cameraX < x - 0.5f) {
        sideSpeed = -0.5f;
    } else {
        sideSpeed = 0.0f;
        xReached = true;
    }
    if (cameraY > y + 1.0f) {
        forwardSpeed = -1.0f;
    } else if (cameraY < y - 1.0f) {
        forwardSpeed = 1.0f;
    } else {
        forwardSpeed = 0.0f;
        return xReached;
    }
    return false;
}

bool KeyGet::Brake() {
    if (sideSpeed < -0.5f) {
        sideSpeed += 0.5f;
    } else if (sideSpeed > 0.5f) {
        sideSpeed -= 0.5f;
    } else {
        sideSpeed = 0.0f;
    }
    if (forwardSpeed < -1.0f) {
        forwardSpeed += 1.0f;
    } else if (forwardSpeed > 1.0f) {
        forwardSpeed -= 1.0f;
    } else {
        forwardSpeed = 0.0f;
    }
    if (sideSpeed == 0.0f && forwardSpeed == 0.0f) {
        approachPhase = 1;
        return true;
    }
    return false;
}

KeyGet::Align KeyGet::AlignHeading(float target) {
    const float a = viewAngle + target;
    if (a >= 0.05f && a <= 3.1415f) {
        viewAngle -= 0.05f;
        return Align::Coarse;
    }
    if (a >= -3.1415f && a <= -0.05f) {
        viewAngle += 0.05f;
        return Align::Coarse;
    }
    if (a > 3.1415f && a <= 6.243f) {
        const float next = viewAngle + 0.05f;
        viewAngle = next > 6.283f ? 0.0f : next;
        return Align::Coarse;
    }
    if (a >= -6.243f && a < -3.1415f) {
        const float next = viewAngle - 0.05f;
        viewAngle = next < -6.283f ? 0.0f : next;
        return Align::Coarse;
    }
    if (approachPhase != 1) {
        return Align::Aligned;
    }
    if (a >= 0.01f && a <= 3.1415f) {
        viewAngle -= 0.01f;
        return Align::Fine;
    }
    if (a >= -3.1415f && a <= -0.01f) {
        viewAngle += 0.01f;
        return Align::Fine;
    }
    if (a > 3.1415f && a <= 6.273f) {
        const float next = viewAngle + 0.01f;
        viewAngle = next > 6.283f ? 0.0f : next;
        return Align::Fine;
    }
    if (a >= -6.273f && a < -3.1415f) {
        const float next = viewAngle - 0.01f;
        viewAngle = next < -6.283f ? 0.0f : next;
        return Align::Fine;
    }
    return Align::Aligned;
}

// The ship has touched the mother ship: line up with the dock, turn to the hull's heading, open the
// weapon board and drive into the hangar.
void KeyGet::DockingRun() {
    subState = 64;
    float aim = 0.0f;
    for (int32_t n = 0;; ++n) {
        TaskEx* part = FindTaskByGroup(TaskGroup::Mother, n);
        if (part == nullptr) {
            break;
        }
        if (part->kind == mother::kHull) {
            aim = part->angle;
        } else if (part->kind == mother::kDockLight && approachPhase == 1 && approachDone != 1) {
            const auto* light = static_cast<const mother*>(part);
            if (SteerOnto(light->projX, light->projY)) {
                approachDone = 1;
            }
        }
    }
    if (approachPhase == 2) {
        Brake();
        return;
    }
    if (approachDone != 1) {
        return;
    }
    if (AlignHeading(aim) == Align::Coarse) {
        return;
    }
    ++counter;
    subState = 8;
    state = kStateDockAligned;
    if (counter == 20) {
        OpenWeaponBoard();
    }
    sideSpeed = 0.0f;
    for (int32_t n = 0;; ++n) {
        TaskEx* part = FindTaskByGroup(TaskGroup::Mother, n);
        if (part == nullptr) {
            break;
        }
        if (part->kind != mother::kStern) {
            continue;
        }
        const bool headingUp = viewAngle < 1.57075f || viewAngle > 4.71225f;
        if ((headingUp && cameraY < part->worldY) || (!headingUp && cameraY > part->worldY)) {
            state = kStateDocked; // at the berth
            counter = 0;
        } else if (forwardSpeed < 1.5f) {
            forwardSpeed += 0.1f;
        }
    }
}

void KeyGet::OpenWeaponBoard() {
    PlaySe(17);
    CreateTask<SelectWeapon>(0.951f, SelectWeapon::kHangar);
    for (int32_t gauge : {LifeBar::kBoardShip, LifeBar::kWideRange, LifeBar::kItemAutoGet, LifeBar::kMobility,
                          LifeBar::kTechnical}) {
        CreateTask<LifeBar>(0.9f, gauge, 1);
    }
    CreateTask<Shield>(0.9f, Shield::kBoardPreview, 1);
}

// Final stage: bring the ship onto the floor elevator, then turn the view to 0.
void KeyGet::FinalStageApproach() {
    subState = 64;
    float offset = 0.0f;
    if (approachPhase == 1 && approachDone != 1) {
        auto* floor = static_cast<EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
        if (floor != nullptr) {
            const int32_t i = floor->FindKind(kFloorElevatorKind);
            EntryInfo entry;
            floor->GetEntryInfo(&entry, EntryIndex(i));
            offset = entry.angle - kHalfPi;
            if (SteerOnto(floor->e.anchorDX[i], floor->e.anchorDY[i])) {
                approachDone = 1;
                PlaySe(53);
            }
        }
    }
    if (approachPhase == 2) {
        Brake();
        return;
    }
    if (approachDone != 1) {
        return;
    }
    if (AlignHeading(offset) != Align::Aligned) {
        return;
    }
    gamePhase = 102;
    viewAngle = 0.0f;
}

// ---- Knock-back and placement ----

void KeyGet::KnockBack(float x, float y, float limit, int32_t knockMode) {
    (void)knockMode; // every caller passes 9999; there is one kind of knock-back
    if (playerDockState != 2) {
        return;
    }
    if (stageId == 8 && (gamePhase == 11 || gamePhase == 9 || gamePhase == 62)) {
        return;
    }
    motionState = kMotionKnockedBack;
    shipVelX = viewAnchorX - x;
    if (shipVelX > limit) {
        shipVelX = limit;
    } else if (shipVelX < -limit) {
        shipVelX = -limit;
    }
    shipVelY = y - viewAnchorY;
    if (shipVelY > limit) {
        shipVelY = limit;
    } else if (shipVelY <= -limit) {
        // A fast ship hitting something ahead is thrown back twice as hard. Exactly at 8.0 counts
        // as fast: the push must never stay unlimited.
        shipVelY = forwardSpeed < 8.0f ? -limit : -8.0f;
    }
    forwardSpeed = 0.0f;
    sideSpeed = 0.0f;
}

void KeyGet::PlaceShip(int32_t placeMode, int32_t stageCode) {
    screenX = kAnchorX;
    screenY = kAnchorY;
    state = kStateLaunch;
    counter = 0;
    motionState = kMotionNormal;
    subState = 2;
    approachPhase = 2;
    approachDone = 2;
    forwardSpeed = 1.0f;
    sideSpeed = 0.0f;
    switch (placeMode) {
    case kPlaceStageStart:
        break; // the launch run follows
    case kPlaceHold:
        forwardSpeed = 0.0f;
        state = kStateDocked;
        counter = -1; // silent until a weapon board is left
        break;
    case kPlaceBesideMother:
        forwardSpeed = 0.1f;
        state = kStateDocked;
        counter = -1;
        PlaceBesideMother(stageCode);
        break;
    case kPlaceNearBoss:
        PlaceNearBoss(stageCode);
        break;
    default:
        break;
    }
}

void KeyGet::PlaceBesideMother(int32_t stageCode) {
    if (FindTaskByGroup(TaskGroup::Mother, 0) == nullptr) {
        // A new mother ship where the last one went down.
        const float priority = (stageId == 6 || stageId == 7 || stageId == 13) ? 0.78f : 0.5f;
        CreateTask<mother>(priority, mother::kHull, lastMotherX, lastMotherY, lastMotherAngle, 1.0f, 0);
    }
    TaskEx* hull = nullptr;
    TaskInfo info;
    for (int32_t n = 0;; ++n) {
        TaskEx* part = FindTaskByGroup(TaskGroup::Mother, n);
        if (part == nullptr) {
            return; // no hull: nothing more
        }
        GetTaskInfo(&info, part);
        if (info.kind == mother::kHull) {
            hull = part;
            break;
        }
    }
    viewAngle = -info.angle;
    const float c = std::cos(kHalfPi - viewAngle);
    const float s = std::sin(viewAngle + kHalfPi);
    cameraX = Snap(info.worldX + 128.0f * c);
    cameraY = Snap(info.worldY + 128.0f * s);
    hull->worldX = cameraX - 176.0f * c;
    hull->worldY = cameraY - 176.0f * s;
    hull->hp = 64.0f;
    hull->maxHp = 64.0f;
    ResetScrollWindow(stageCode, "Key_Get 684行　ステージ追加対応");
}

void KeyGet::PlaceNearBoss(int32_t stageCode) {
    const char* unknownStage = "Key_Get 731行　ステージ追加対応";
    for (int32_t n = 0;; ++n) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, n);
        if (boss == nullptr) {
            return;
        }
        TaskInfo info;
        GetTaskInfo(&info, boss);
        if (IsBossNearKind(info.kind)) {
            const int32_t rx = GameRand();
            cameraX = Snap(info.worldX - 2600.0f + static_cast<float>(rx % 1300));
            cameraY = Snap(info.worldY - 1300.0f);
            const int32_t ra = GameRand();
            viewAngle = static_cast<float>((ra % 628) / 100.0);
            ResetScrollWindow(stageCode, unknownStage);
            return;
        }
        if (info.kind == 10009) {
            cameraX = Snap(info.worldX);
            cameraY = Snap(info.worldY + 1600.0f);
            viewAngle = 0.0f;
            if (stageCode == 7) {
                ResetScrollWindow(stageCode, unknownStage);
            }
            return;
        }
        if (info.kind == 10010 || info.kind == 10014) {
            const bool first = info.kind == 10010;
            const float dx = info.worldX - (first ? 1000.0f : 1800.0f);
            const float dy = info.worldY - 800.0f;
            const float y = std::sqrt(dx * dx + dy * dy) < 500.0f ? 2000.0f : 800.0f;
            cameraX = first ? 992.0f : 1792.0f;
            cameraY = Snap(y);
            viewAngle = 0.0f;
            if (stageCode == (first ? 10 : 11)) {
                ResetScrollWindow(stageCode, unknownStage);
            }
            return;
        }
    }
}

// Every stage's window follows its own layout (stage 4 shares stage 6's); a code that names no
// stage is a placement this build does not know.
void KeyGet::ResetScrollWindow(int32_t stageCode, const char* unknownStageText) {
    const bool known = stageCode == 0 || stageCode == 99 || (stageCode >= 1 && stageCode <= 4) ||
                       (stageCode >= 6 && stageCode <= 13);
    if (!known) {
        if (platform::System* system = platform::Current().system) {
            system->ShowMessage("要確認", unknownStageText);
        }
        return;
    }
    if (auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0))) {
        stage->ResetScrollWindow();
    }
}

void KeyGet::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    // Left out: the input logs (each frame's input is in keyBits and analogX/analogY, and a playback
    // holds the whole file from its first frame), the mode (it tells a run from its playback), and
    // the grade total and best score, which come from the save file's records and only go into the
    // replay file. Out too: the pause menu's choice, which is 0 again once an update pass has run
    // (it is 1 only from the menu's draw to the next update), and the score and best at a quit,
    // which are only taken in the quit's own frame, when this task goes.
    s.Add("shipVelX", shipVelX), s.Add("shipVelY", shipVelY), s.Add("motionState", motionState);
    s.Add("approachPhase", approachPhase), s.Add("approachDone", approachDone);
    s.Add("lastMotherX", lastMotherX), s.Add("lastMotherY", lastMotherY);
    s.Add("lastMotherAngle", lastMotherAngle), s.Add("frameIndex", frameIndex), s.Add("params", params);
    s.Add("shipCount", shipCount), s.Add("missileCount", missileCount), s.Add("itemPointsIn", itemPointsIn);
    s.Add("runScore", runScore);
}
