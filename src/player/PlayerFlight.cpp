// The ship in a run: the protected and launch states, the hangar with its resupply, the launch,
// free flight with banking and the double-tap roll, the drop shadow, the trail and the start
// positions the stages and the player controller ask for.
#include <cmath>

#include "LockOn.h"
#include "Player.h"
#include "ShipPartners.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "text/message.h"

namespace {

// Bit masks tested against keyBits by Bank and ReadTaps.
constexpr uint32_t kUp = 1u << 0, kDown = 1u << 1, kRight = 1u << 2, kLeft = 1u << 3, kMainWeapon = 1u << 5;
// Sentinels stored in rollTimer, far outside the 0..16 range the double-tap window counts through,
// so a roll in progress shares that field with the tap timer without clashing.
constexpr int32_t kDiving = 9999, kClimbing = 8888;
// Stored in tapState once a roll starts; StepFrame reads them for the direction cells move in, and
// StepRollPhases for the sign of the final bank.
constexpr int32_t kRollLeft = 99999, kRollRight = 88888;
// Index into loadout that picks the resupply rate; -1 there falls back to a rate of 4.
constexpr int32_t kTechnicalWord = 14;
constexpr int32_t kBannerSound = 58;

// On these stages the hangar grows the ship and the launch runs on a timer with a shrink back to
// scale 1.
bool LargeHullStage() {
    return stageId == 6 || stageId == 7;
}

bool SkyStage() {
    return stageId == 8 || stageId == 9 || stageId == 11 || stageId == 12;
}

void ResupplyBanner(const char* text, float y, int32_t param) {
    // Placed 75 units left of the field's horizontal middle at height y; param is passed to the
    // message unchanged.
    CreateTask<message>(0.999f, param, text, 1, fieldRight / 2.0f - 75.0f, y, -1, 0.75f, 0.0f);
}

void SetShieldGaugeState(int32_t value) {
    // Does nothing when no shield gauge task exists.
    if (TaskEx* gauge = FindTaskByGroup(TaskGroup::Shield, 0)) {
        gauge->state = value;
    }
}

} // namespace

void Player::UpdateRun() {
    if (state == PlayerState::Destroyed) {
        return;
    }
    // A Blinking or Protected ship cycles every 8 frames: counts 1..4 are half alpha, 5..7 full
    // and 8 invisible before the counter resets; Blinking returns here, so it skips positioning
    // and every dock or flight step.
    if (state == PlayerState::Blinking || state == PlayerState::Protected) {
        blinkCounter += 1;
        if (blinkCounter < 5) {
            alpha = 128;
        } else if (blinkCounter < 8) {
            alpha = 255;
        } else {
            alpha = 0;
            blinkCounter = 0;
        }
        if (state == PlayerState::Blinking) {
            return;
        }
    } else if (state == PlayerState::Launch) {
        alpha = 255;
        state = PlayerState::Flying;
    }
    // The ship's world position follows the camera every frame, and its screen position stays on
    // the view anchor.
    worldX = cameraX;
    worldY = cameraY;
    screenX = viewAnchorX;
    screenY = viewAnchorY;
    // In these game phases the ship only takes subState 8 and runs no dock or flight logic.
    if (gamePhase == 8 || gamePhase == 9 || (gamePhase >= 101 && gamePhase <= 119)) {
        subState = 8;
        return;
    }
    // playerDockState 80 or 64 means the hangar, 81 the launch, and any other value free flight.
    if (playerDockState == 80 || playerDockState == 64) {
        HangarSteps();
    } else if (playerDockState == 81) {
        LaunchedSteps();
    } else {
        FreeFlight();
    }
}

void Player::HangarSteps() {
    const int32_t dockPriority = LargeHullStage() ? 82 : 80;
    // Both ways into the hangar set missileBannerShown to -1, so the first answer 0 from the
    // lock-on shows its banner, and zero resupplyBanners for the ALL CLEAR count.
    if (state == PlayerState::Flying) {
        state = PlayerState::Protected;
        hp -= 0.1f; // each gauge refills and announces itself
        shield -= 0.1f;
        energy -= 0.1f;
        missileBannerShown = -1;
        resupplyBanners = 0;
        priorityRequest = dockPriority;
        if (stageId == 9) {
            shadowMode = 0;
        }
    } else if (state == PlayerState::Docked) {
        state = PlayerState::Protected;
        missileBannerShown = -1;
        resupplyBanners = 0;
        priorityRequest = dockPriority;
    }
    // The bank eases back to level by one count a frame.
    if (counter > 0) {
        counter -= 1;
    } else if (counter < 0) {
        counter += 1;
    }
    // Without a KeyGet task there is no scaling or resupply this frame.
    if (const TaskEx* keyGet = FindTaskByGroup(TaskGroup::KeyGet, 0)) {
        if (keyGet->subState == 64) {
            if (LargeHullStage()) {
                // Growth is 0.004 a frame, so a ship started at 1.2 by PrepareStart reaches 1.25
                // in 13 frames; on other stages the ship shrinks toward 0.75.
                if (scale < 1.25f) {
                    scale += 0.004f;
                }
                if (shadowMode == 2) {
                    // shadowMode 2 switches to 4 after 116 frames.
                    launchTimer += 1;
                    if (launchTimer > 115) {
                        shadowMode = 4;
                        launchTimer = 0;
                    }
                }
            } else if (scale > 0.75f) {
                scale -= 0.002f;
            }
        } else if (keyGet->subState == 8) {
            if (shadowMode == 0 && SkyStage()) {
                shadowMode = 3;
            }
            const int32_t word = loadout[kTechnicalWord];
            Resupply(static_cast<float>(word == -1 ? 4 : word));
        }
    }
    frame = RunBankFrame(counter);
    SetCellRow(0.0f);
    PlaceShadow(false);
}

// Each gauge rises every frame by an amount that grows with t; with t = 4, hp gains 0.8, shield
// 0.8 + (shieldRate + 1) / 10 and energy 1.3.
void Player::Resupply(float t) {
    if (hp < maxHp) {
        hp += 0.1f * t + 0.4f;
        // The bomb levels, with thresholds strictly passed.
        bool raised = false;
        // The else-if chain and the bombLevel checks allow at most one level a call and only in
        // order; level 4 also forces hp to maxHp, so the sound is skipped and the POWER banner
        // follows in the same call.
        if (hp > 64.0f && hp < 128.0f && bombLevel == 0) {
            bombLevel = 1;
            BombBanner("LV1 COMPLETION");
            raised = true;
        } else if (hp > 128.0f && hp < 192.0f && bombLevel == 1) {
            bombLevel = 2;
            BombBanner("LV2 COMPLETION");
            raised = true;
        } else if (hp > 192.0f && hp < 255.0f && bombLevel == 2) {
            bombLevel = 3;
            BombBanner("LV3 COMPLETION");
            raised = true;
        } else if (hp > 255.0f && bombLevel >= 3) {
            bombLevel = 4;
            hp = maxHp;
            BombBanner("LV4 COMPLETION");
            raised = true;
        }
        if (raised) {
            if (hp >= maxHp) {
                hp = maxHp;
            } else {
                PlaySe(16);
            }
        }
        // The whole hp block is guarded by hp < maxHp, so this banner is shown and counted once
        // per fill.
        if (hp >= maxHp) {
            hp = maxHp;
            ResupplyBanner("POWER SLAVE  OK", 680.0f, 0);
            PlaySe(kBannerSound);
            resupplyBanners += 1;
        }
    }
    if (shield < shieldMax) {
        shield += 0.2f * t + static_cast<float>(shieldRate + 1) / 10.0f;
        // A full shield marks the shield as working and tells the gauge task.
        if (shield >= shieldMax) {
            shield = shieldMax;
            PlaySe(kBannerSound);
            ResupplyBanner("SHIELD       OK", 700.0f, 15);
            resupplyBanners += 1;
            shieldWorking = 1;
            SetShieldGaugeState(1);
        }
    }
    if (energy < energyMax) {
        energy += 0.2f * t + 0.5f;
        if (energy >= energyMax) {
            energy = energyMax;
            PlaySe(kBannerSound);
            ResupplyBanner("WEAPON       OK", 740.0f, 15);
            resupplyBanners += 1;
        }
    }
    if (auto* lockOn = static_cast<LockOn*>(FindTaskByGroup(TaskGroup::LockOn, 0))) {
        // A banner comes on answer 2 every time, but on answer 0 only while missileBannerShown is
        // still -1.
        const int32_t answer = lockOn->AddMissiles(LockOn::kTimedReload);
        if ((answer == 0 && missileBannerShown == -1) || answer == 2) {
            ResupplyBanner("MISSILE      OK", 720.0f, 30);
            PlaySe(kBannerSound);
            resupplyBanners += 1;
            missileBannerShown = 1;
        }
    }
    // The fourth counted banner brings ALL CLEAR, and the count is then set to kResupplyComplete.
    if (resupplyBanners == 4) {
        CreateTask<message>(0.999f, 0, "ALL CLEAR", 1, fieldRight / 2.0f + 12.0f, 640.0f, 1, 1.75f, 0.0f);
        resupplyBanners = kResupplyComplete;
    }
}

void Player::LaunchedSteps() {
    // Large hulls wait 55 frames, then shrink 0.01 a frame with shadowMode 2; from 1.25 that takes
    // 25 frames before the hand-off to Launch and dock state 2.
    if (LargeHullStage()) {
        launchTimer += 1;
        if (launchTimer > 55) {
            if (scale > 1.0f) {
                shadowMode = 2;
                scale -= 0.01f;
            } else {
                scale = 1.0f;
                launchTimer = 0;
                priorityRequest = 81;
                state = PlayerState::Launch;
                playerDockState = 2;
                counter = 0;
                ResetTrail();
            }
        }
    } else if (scale < 1.0f) {
        // Other ships grow 0.0035 a frame, so from 0.75 they need about 72 frames to reach 1.
        scale += 0.0035f;
        if (shadowMode != 0) {
            const bool early = sceneFrame < 200;
            // The default 2.0 can never be passed because scale stays below 1 here, so other
            // stages keep their shadow for the whole launch; before scene frame 200 the lower
            // threshold hides it sooner.
            float threshold = 2.0f;
            switch (stageId) {
            case 8:
                threshold = early ? 0.88f : 0.99f;
                break;
            case 9:
                threshold = early ? 0.85f : 0.94f;
                break;
            case 11:
                threshold = early ? 0.86f : 0.94f;
                break;
            case 12:
                threshold = early ? 0.88f : 0.98f;
                break;
            default:
                break;
            }
            if (scale > threshold) {
                shadowMode = 0;
            }
        }
    } else {
        scale = 1.0f;
        priorityRequest = 81;
        protectActive = 1;
        // FreeFlight counts protectTimer up from 30 and ends protection once it passes 120, that
        // is 91 frames later.
        protectTimer = 30;
        state = PlayerState::Protected;
        playerDockState = 2;
        counter = 0;
        ResetTrail();
        if (stageId == 8 || stageId == 11 || stageId == 12) {
            shadowMode = 0;
        } else if (stageId == 9) {
            // Mode 999 lasts only until PlaceShadow(false) below in this same frame, which turns
            // it into 3 with a hidden shadow.
            shadowMode = 999;
        }
    }
    SetCellRow(0.0f);
    PlaceShadow(false);
}

void Player::FreeFlight() {
    // When protection runs out mid-roll the state is left alone, because StepRollPhases sets
    // Launch at the roll's end.
    if (protectActive == 1) {
        protectTimer += 1;
        if (protectTimer > 120) {
            protectActive = -1;
            protectTimer = 0;
            if (rollTimer != kDiving && rollTimer != kClimbing) {
                state = PlayerState::Launch;
            }
        }
    }
    // Order matters: TimeDoubleTap reads rollTimer before StepRollPhases can change it, and
    // ReadTaps sets rollStart for SwingOutRoll and StepFrame to act on in the same frame.
    RegenerateShield();
    TimeDoubleTap();
    StepRollPhases();
    Bank();
    ReadTaps();
    SwingOutRoll();
    StepFrame();
    if (fireCooldown < 1000) {
        fireCooldown += 16;
    }
    FireMainWeapon();
    DrainAndLoseWeapon();
    SubWeapon();
    // A ring buffer of camera positions; masking with kTrailLength - 1 wraps correctly only if
    // kTrailLength is a power of two.
    trailX[trailIndex & (kTrailLength - 1)] = cameraX;
    trailY[trailIndex & (kTrailLength - 1)] = cameraY;
    trailIndex = (trailIndex + 1) & (kTrailLength - 1);
    const bool rolling = rollTimer == kDiving || rollTimer == kClimbing;
    SetCellRow(rolling ? 128.0f : 0.0f);
    PlaceShadow(true);
    HitTestTerrain(worldX, worldY);
}

void Player::RegenerateShield() {
    // chimeTimer is set to 30 on recovery, so sound 39 plays once, 31 frames after sound 38.
    if (chimeTimer >= 0) {
        chimeTimer -= 1;
        if (chimeTimer < 0) {
            PlaySe(39);
        }
    }
    const float rate = static_cast<float>(shieldRate + 1);
    if (shield != shieldMax && shieldWorking != -1) {
        // Holding any key slows regeneration fourfold; with shieldRate 0 it is 0.04 a frame idle
        // against 0.01.
        shield += keyBits == 0 ? rate / 25.0f : rate / 100.0f;
        if (shield > shieldMax) {
            shield = shieldMax;
        }
    } else if (shieldWorking == -1) {
        shield += keyBits == 0 ? rate / 10.0f : rate / 20.0f;
        if (shield >= shieldMax) {
            shield = shieldMax;
            shieldWorking = 1;
            chimeTimer = 30;
            PlaySe(38);
            SetShieldGaugeState(1);
            CreateTask<message>(0.99f, 0, "SHIELD ALL RECOVERY", 5, viewAnchorX, viewAnchorY + 40.0f, 1, 1.0f,
                                0.0f);
        }
        // alarmPulse falls 8 a frame, so from 255 sound 5 repeats every 32 frames while the shield
        // is broken.
        alarmPulse -= 8;
        if (alarmPulse < 0) {
            alarmPulse = 255;
            PlaySe(5);
        }
    }
}

void Player::TimeDoubleTap() {
    // The expired values stay in tapState until TapKey sees that key released, so a held key
    // cannot open a new window.
    const bool idleOrExpired = tapState == -1 || tapState == 66666 || tapState == 55555 || tapState == 44444;
    if (idleOrExpired || rollTimer == kDiving || rollTimer == kClimbing) {
        return;
    }
    rollTimer += 1;
    // The window lasts 17 counted frames before it expires to the key's own expired value.
    if (rollTimer > 16) {
        rollTimer = 0;
        if (tapState == 38) {
            tapState = 66666;
        } else if (tapState == 40) {
            tapState = 55555;
        } else if (tapState == 32) {
            tapState = 44444;
        } else {
            tapState = -1;
        }
        return;
    }
    bool drop = false;
    // A dropped window is reopened by ReadTaps while the key is held, but after release it drops
    // again before it can arm, so in these cases a double tap never arms.
    if (LargeHullStage()) {
        drop = true;
    } else if (stageId == 13) {
        drop = ShipPartners::Get().StageTileAt(FindTaskByGroup(TaskGroup::Stage, 0), cameraX, cameraY) != 17;
    } else {
        drop = carrierLinked == 1;
    }
    if (drop) {
        tapState = -1;
        rollTimer = 0;
    }
}

void Player::StepRollPhases() {
    // The dive shrinks the ship to 0.8 and the climb grows it back to 1, at 0.005 a frame each
    // way; the bank is then set hard to the side opposite the roll.
    if (rollTimer == kDiving) {
        if (scale > 0.8f) {
            scale -= 0.005f;
        } else {
            rollTimer = kClimbing;
        }
    } else if (rollTimer == kClimbing) {
        if (scale < 1.0f) {
            scale += 0.005f;
        } else {
            counter = tapState == kRollRight ? -24 : 24;
            scale = 1.0f;
            state = PlayerState::Launch;
            priorityRequest = 86;
            rollTimer = 0;
        }
    }
}

void Player::Bank() {
    if ((keyBits & kLeft) != 0) {
        // Holding a key moves the bank only if the same key set subState on the frame before, so a
        // press's first frame does not bank; on release the bank eases back by one.
        if (subState == 37 && counter > -24) {
            counter -= 1;
        }
        subState = 37;
    } else if (counter < 0) {
        counter += 1;
    }
    if ((keyBits & kRight) != 0) {
        if (subState == 39 && counter < 24) {
            counter += 1;
        }
        subState = 39;
    } else if (counter > 0) {
        counter -= 1;
    }
}

// A press from idle opens the window and restarts rollTimer; a release while it is open arms the
// key if mayArm allows; a press while armed starts the roll through rollStart; a release after
// expiry returns to idle.
void Player::TapKey(bool held, int32_t heldValue, int32_t armedValue, int32_t expiredValue, bool mayArm) {
    if (held) {
        if (tapState == armedValue) {
            PlaySe(40);
            rollStart = 1;
            state = PlayerState::Protected;
            if (!(stageId == 4 && sceneFrame < 900)) {
                priorityRequest = 85;
            }
        } else if (tapState == -1) {
            tapState = heldValue;
            rollTimer = 0;
        }
    } else {
        if (tapState == heldValue && mayArm) {
            tapState = armedValue;
        }
        if (tapState == expiredValue) {
            tapState = -1;
        }
    }
}

void Player::ReadTaps() {
    const bool sideways = (keyBits & (kLeft | kRight)) != 0;
    // Up and down arm only with no sideways key held; the main weapon always arms.
    TapKey((keyBits & kDown) != 0, 40, 53, 55555, !sideways);
    TapKey((keyBits & kUp) != 0, 38, 52, 66666, !sideways);
    TapKey((keyBits & kMainWeapon) != 0, 32, 60, 44444, true);
    // With both sideways keys held the two banks cancel out and this step eases the bank toward
    // level.
    if ((keyBits & (kLeft | kRight)) == (kLeft | kRight)) {
        if (counter > 0) {
            counter -= 1;
        } else if (counter < 0) {
            counter += 1;
        }
    }
}

void Player::SwingOutRoll() {
    if (rollStart != 1) {
        return;
    }
    // The bank swings 3 a frame toward its side, with zero counting as right; from -6 it reaches
    // -24 in 6 frames and then starts the dive.
    if (counter < 0) {
        counter -= 3;
        if (counter > -24) {
            return;
        }
        counter = -24;
        tapState = kRollLeft;
        frame = 14;
    } else {
        counter += 3;
        if (counter < 24) {
            return;
        }
        counter = 24;
        tapState = kRollRight;
        frame = 0;
    }
    rollStart = -1;
    rollTimer = kDiving;
}

void Player::StepFrame() {
    if (rollTimer == kDiving || rollTimer == kClimbing) {
        // During a roll the frame moves one cell every 7 frames, down toward 0 for a left roll and
        // up toward 14 for a right roll; otherwise the frame follows the bank.
        rollFrameTimer += 1;
        if (rollFrameTimer > 6) {
            rollFrameTimer = 0;
            if (tapState == kRollLeft && frame > 0) {
                frame -= 1;
            } else if (tapState == kRollRight && frame < 14) {
                frame += 1;
            }
        }
        return;
    }
    frame = RunBankFrame(counter);
}

void Player::PlaceShadow(bool freeFlight) {
    // d is negative when scale is above 1; in mode 2 at scale 1.25 that gives o = 33 and
    // shadowScale 0.9625. Modes not listed, 0 among them, leave the offsets and shadowScale as
    // they were.
    const float d = 1.0f - scale;
    float o = 0.0f;
    switch (shadowMode) {
    case 2:
        o = 8.0f - 100.0f * d;
        shadowScale = 0.9f - 0.25f * d;
        break;
    case 3:
        if (!freeFlight) {
            o = 64.0f - 200.0f * d;
            shadowScale = d + 0.4f;
            break;
        }
        o = 64.0f - 100.0f * d;
        shadowScale = 0.4f - 0.25f * d;
        break;
    case 4:
        o = 8.0f;
        shadowScale = 1.0f;
        break;
    case 999:
        if (freeFlight) {
            return;
        }
        o = 64.0f - 200.0f * d;
        shadowScale = 0.0f;
        shadowMode = 3;
        break;
    default:
        return;
    }
    shadowOffsetX = o * std::cos(viewAngle);
    shadowOffsetY = o * std::sin(viewAngle);
    // Terrain checks run only in free flight and can only hide the shadow.
    if (!freeFlight) {
        return;
    }
    TaskEx* stage = FindTaskByGroup(TaskGroup::Stage, 0);
    ShipPartners& partners = ShipPartners::Get();
    // On stage 3 the tile 64 units ahead hides the shadow unless a 4-unit box at the shadow hits
    // solid 6; with no Efect1 task the shadow is hidden.
    if (shadowMode == 3 && stageId == 3 && partners.StageTileAt(stage, cameraX + 64.0f, cameraY) == 63) {
        const float sx = screenX + shadowOffsetX, sy = screenY + shadowOffsetY;
        auto* obstacles = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
        if (obstacles == nullptr ||
            obstacles->HitTestSolid(sx - 2.0f, sy - 2.0f, sx + 2.0f, sy + 2.0f) != 6) {
            shadowScale = 0.0f;
        }
    } else if (shadowMode == 3 && stageId == 9 &&
               partners.StageTileAt(stage, cameraX + 64.0f, cameraY) == 0) {
        shadowScale = 0.0f;
    } else if (shadowMode == 4 && stageId == 13 && partners.StageTileAt(stage, cameraX, cameraY) == 17) {
        shadowScale = 0.0f;
    }
}

void Player::PrepareStart(int32_t mode) {
    // Mode 40 only resets the look and the roll state, keeping state, gauges and dock state.
    if (mode == 40) {
        scale = 1.25f;
        rollTimer = 0;
        protectTimer = 0;
        alpha = 255;
        subState = 8;
        tapState = -1;
        auraColour = -1;
        shadowMode = 4;
        ResetTrail();
        return;
    }
    // Modes other than 4, 2 and 13 still run the shared reset below; on small stages they also
    // leave shadowMode as it was.
    const bool bigStage = stageId == 6 || stageId == 7 || stageId == 13;
    if (bigStage) {
        hp = maxHp;
    }
    if (mode == 4) {
        scale = bigStage ? (stageId == 13 ? 0.8f : 1.2f) : 0.75f;
        protectActive = -1;
        state = PlayerState::Docked;
    } else if (mode == 2) {
        ResetEquipmentOnLoss();
        scale = bigStage ? (stageId == 13 ? 0.75f : 1.2f) : 0.75f;
        protectActive = -1;
        state = PlayerState::Flying;
    } else if (mode == 13) {
        ResetEquipmentOnLoss();
        scale = 1.0f;
        priorityRequest = 81;
        protectActive = 1;
        state = PlayerState::Protected;
        playerDockState = 2;
        counter = 0;
    }
    if (bigStage) {
        shadowMode = 4;
    } else {
        if (mode == 4 || mode == 2) {
            shadowMode = 3;
        } else if (mode == 13) {
            shadowMode = (stageId == 8 || stageId == 11 || stageId == 12) ? 0 : 3;
        }
        shieldWorking = 1;
    }
    protectTimer = 0;
    rollTimer = 0;
    auraColour = -1;
    tapState = -1;
    subState = 8;
    alpha = 255;
    // Every start except mode 40 refills the missiles and cancels all shots in the EnemyShot2
    // pool.
    SetShieldGaugeState(1);
    if (auto* lockOn = static_cast<LockOn*>(FindTaskByGroup(TaskGroup::LockOn, 0))) {
        lockOn->AddMissiles(LockOn::kRefill);
    }
    if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
        ShipPartners::Get().EnemyShot2CancelAllShots(pool);
    }
}
