/*
 * Runs what follows the loss of a ship in a run. Each frame, Update copies the missile count from
 * the lock-on task, advances the blink phase and dispatches on lifeState. Watch waits for the ship
 * to be destroyed, then spends 80 frames on the sounds and "READY", takes a ship off, and picks
 * either a game over or one of two respawns. Each respawn waits for the fade to reach black,
 * places the ship through the key task, starts the fade in and ends in kRespawned, which hands
 * back to watching. counter2 is the frame count shared by these steps and is reset at each
 * hand-off.
 */
#include "ControlPlayer.h"

#include "LifePartners.h"
#include "Player.h"
#include "SelectWeapon.h"
#include "Shield.h"
#include "core/FadeInOut.h"
#include "core/KeyGet.h"
#include "core/Ogg_music.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/StageSelect.h"
#include "hud/LifeBar.h"
#include "text/message.h"

namespace {

// gamePhase values this controller writes or tests. Watch sets kPhaseGameOver before either
// respawn, so it also marks a respawn in progress.
constexpr int32_t kPhaseGameOver = 9, kPhaseTargetsDone = 11, kPhaseBossPlaced = 13;
// playerDockState values set after a respawn: docked beside the mother ship, or launched near the
// boss.
constexpr int32_t kDocked = 80, kLaunched = 81;
constexpr int32_t kUnlimitedStage = 8; // the music runs on through a loss

// A level word of the loadout, its top level in place of -1.
int32_t Level(int32_t word, int32_t top) {
    // Example: Level(-1, 4) gives 4, and Level(2, 4) gives 2.
    return word == -1 ? top : word;
}

// The player of the music's current channel; null without one (the music task's own box said so).
MusicPlayer* CurrentMusic() {
    Ogg_music* music = FindMusicTask();
    if (music == nullptr) {
        return nullptr;
    }
    // Only the stage and boss channels have a player. Any other channel yields null, and
    // PauseMusic then does nothing.
    switch (music->channel) {
    case Ogg_music::kStageChannel:
        return &music->stagePlayer;
    case Ogg_music::kBossChannel:
        return &music->bossPlayer;
    default:
        return nullptr;
    }
}

void PauseMusic() {
    if (MusicPlayer* player = CurrentMusic()) {
        player->Pause();
    }
}

// False when there is no music task.
bool ResumeMusic() {
    Ogg_music* music = FindMusicTask();
    if (music == nullptr) {
        return false;
    }
    // Same channel choice as CurrentMusic. The result is true whenever the music task exists, even
    // when no channel player was resumed.
    MusicPlayer* player = music->channel == Ogg_music::kStageChannel
                              ? &music->stagePlayer
                              : (music->channel == Ogg_music::kBossChannel ? &music->bossPlayer : nullptr);
    if (player != nullptr) {
        // Resuming clears the float parameter and restores the task's volume before playing.
        player->SetFloatParam(0.0f);
        player->SetVolume(music->volume);
        player->Play();
    }
    return true;
}

FadeInOut* Fade() {
    return static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
}

Player* Ship() {
    return static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
}

void PlaceShip(int32_t placeMode) {
    if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        keys->PlaceShip(placeMode, stageId);
    }
}

} // namespace

// The controller starts in kStarting. In the inactive mode, or without a loadout, the icon and
// every level stay 0.
ControlPlayer::ControlPlayer(const int32_t* loadout, int32_t mode_, int32_t ships_, int32_t missiles) {
    groupId = TaskGroup::ControlPlayer;
    playerHitState = 2;
    lifeState = kStarting;
    gameOverDelay = 0;
    counter2 = 0;
    blinkPhase = 0;
    ships = ships_;
    mode = mode_;
    missilesShown = missiles;
    weaponIcon = 0;
    mobilityLevel = itemCatcherLevel = technicalLevel = wideRangeLevel = carrierLevel = 0;
    shieldUpLevel = bombUpLevel = 0;
    if (mode == kModeInactive || loadout == nullptr) {
        return;
    }
    // Word 5 alone gives icon 10. The first of words 0, 1, 3 and 2, then 8, that equals 1
    // overrides it. Example: words 1 and 3 both 1 give icon 2.
    weaponIcon = loadout[5] != -1 ? 10 : 0;
    if (loadout[0] == 1) {
        weaponIcon = 1;
    } else if (loadout[1] == 1) {
        weaponIcon = 2;
    } else if (loadout[3] == 1) {
        weaponIcon = 5;
    } else if (loadout[2] == 1) {
        weaponIcon = 4;
    } else if (loadout[8] == 1) {
        weaponIcon = 13;
    }
    // Loadout word per level: 13 mobility, 12 item catcher, 14 technical, 11 wide range, 7
    // carrier.
    mobilityLevel = Level(loadout[13], 4);
    itemCatcherLevel = Level(loadout[12], 7);
    technicalLevel = Level(loadout[14], 5);
    wideRangeLevel = Level(loadout[11], 3);
    carrierLevel = Level(loadout[7], 5);
}

void ControlPlayer::LoseShip() {
    if (ships > 0) {
        --ships;
    }
    // Keeps the stage select's count in step with this one.
    if (auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))) {
        select->ships = ships;
    }
}

void ControlPlayer::Update() {
    // Quitting is tested before the mode check, so it also works in the garage. QuitToMenus
    // deletes this task, so nothing may touch it afterwards.
    if (runState == kRunQuitToMenu) {
        QuitToMenus();
        return;
    }
    // Refreshed even in the garage, where the side panel shows the missile stock too.
    if (const TaskEx* lockOn = FindTaskByGroup(TaskGroup::LockOn, 0)) {
        missilesShown = lockOn->counter;
    }
    if (mode == kModeGarage || mode == kModeInactive) {
        return;
    }
    // counter wraps from 129 to 0. blinkPhase steps through 0..3 on each frame where counter is a
    // multiple of 8.
    if (++counter > 128) {
        counter = 0;
    }
    if (counter % 8 == 0 && ++blinkPhase > 3) {
        blinkPhase = 0;
    }
    switch (lifeState) {
    case kStarting:
        // Watching for a lost ship begins only once the scene is past frame 200.
        if (static_cast<uint32_t>(sceneFrame) > 200u) {
            lifeState = kWatching;
        }
        break;
    case kWatching:
        Watch();
        break;
    case kGameOverPending:
        CountGameOver();
        break;
    case kRespawnInHangar:
        RespawnInHangar();
        break;
    case kRespawnInAir:
        RespawnInAir();
        break;
    case kRespawned:
        // playerRespawning was set to 1 during the respawn; -1 marks the respawn as finished.
        playerRespawning = -1;
        counter2 = 0;
        lifeState = kWatching;
        break;
    default:
        break; // the game-over screen has taken over
    }
}

bool ControlPlayer::QuitToMenus() {
    // A live run goes back to the title. A replay goes to the replay list with gamePhase 2.
    if (replayPlayback == -1) {
        // The score task hands the ITEM points and the stage best back as it goes.
        while (TaskEx* score = FindTaskByGroup(TaskGroup::Score, 0)) {
            // Index 0 always finds the next score task after a delete, so the loop removes all of
            // them.
            DeleteTask(score);
        }
        playerDockState = 2;
        runState = kRunRunning;
        // Every other task goes first; this one deletes itself last.
        KillOtherTasks(this);
        LifePartners::Get().CreateTitle(0.9f, 19);
    } else {
        gamePhase = 2;
        runState = kRunRunning;
        playerDockState = 2;
        KillOtherTasks(this);
        LifePartners::Get().OpenReplayList();
    }
    DeleteTask(this);
    return false;
}

void ControlPlayer::Watch() {
    const Player* ship = Ship();
    // In demo mode a destroyed ship is left to other code.
    if (ship == nullptr || ship->state != PlayerState::Destroyed || mode == kModeDemo) {
        return;
    }
    // Applies only while ships remain; with none left, the normal loss path runs.
    if ((stageId == 4 || stageId == 13) && ships > 0) {
        return; // those stages take the ship themselves
    }
    // counter2 counts frames since the ship was found destroyed.
    ++counter2;
    // The sounds, the music pause and "READY" happen only when another ship follows. For the last
    // ship the 80 frames pass silently.
    if (ships > 1) {
        if (counter2 == 5 || counter2 == 10) {
            PlaySe(21);
        }
        if (counter2 == 30 && stageId != kUnlimitedStage) {
            PauseMusic();
        }
        if (counter2 == 79) {
            CreateTask<message>(0.99999f, 650, "READY", 2, viewAnchorX, 320.0f, 1, 1.25f, 0.0f);
        }
    }
    // Example: "READY" appears on frame 79, and the loss is settled on frame 81.
    if (counter2 <= 80) {
        return;
    }
    // With ships at 1 this reaches 0 and the game is over. A count already at 0 stays 0 and also
    // ends the run.
    if (ships > 0) {
        --ships;
    }
    if (ships == 0) {
        gamePhase = kPhaseGameOver;
        lifeState = kGameOverPending;
        return;
    }
    if (FadeInOut* fade = Fade()) {
        fade->Restart(FadeInOut::kFadingOut, FadeInOut::kDefaultStep);
    }
    // With the boss placed, the ship respawns in the air near it; otherwise it respawns in the
    // hangar. RespawnInAir later restores kPhaseBossPlaced.
    lifeState = gamePhase == kPhaseBossPlaced ? kRespawnInAir : kRespawnInHangar;
    gamePhase = kPhaseGameOver;
    // Restarted so the respawn steps count frames of black from 1.
    counter2 = 0;
}

void ControlPlayer::CountGameOver() {
    // 16 a frame reaches 512 on the 32nd call. Leaving kGameOverPending there creates the
    // game-over screen exactly once.
    if (gameOverDelay < 500u) {
        gameOverDelay += 16;
    }
    if (gameOverDelay >= 500u) {
        lifeState = kGameOverShown;
        LifePartners::Get().CreateGameOver(1.0f);
    }
}

void ControlPlayer::RespawnInHangar() {
    FadeInOut* fade = Fade();
    // Nothing advances until the fade is fully black.
    if (fade == nullptr || fade->state != FadeInOut::kBlack) {
        return;
    }
    ++counter2;
    // Without a music task, this frame ends early at 60. counter2 has already moved, so the next
    // frame carries on at 61.
    if (counter2 == 60 && stageId != kUnlimitedStage && !ResumeMusic()) {
        return;
    }
    // The ship is placed on frame 89. On frame 90 the fade turns in and the weapon board is built:
    // the selector, five gauges and the shield preview.
    if (counter2 == 89) {
        playerRespawning = 1;
        PlaceShip(KeyGet::kPlaceBesideMother);
        if (Player* ship = Ship()) {
            ship->PrepareStart(2);
        }
    }
    if (counter2 != 90) {
        return;
    }
    fade->Restart(FadeInOut::kFadingIn, FadeInOut::kDefaultStep);
    CreateTask<SelectWeapon>(0.951f, 1);
    for (int32_t gauge : {LifeBar::kBoardShip, LifeBar::kWideRange, LifeBar::kItemAutoGet, LifeBar::kMobility,
                          LifeBar::kTechnical}) {
        CreateTask<LifeBar>(0.9f, gauge, 2);
    }
    CreateTask<Shield>(0.9f, Shield::kBoardPreview, 2);
    playerDockState = kDocked;
    // kPhaseTargetsDone survives a respawn; any other phase goes back to 2.
    if (gamePhase != kPhaseTargetsDone) {
        gamePhase = 2;
    }
    gameOverDelay = 0;
    lifeState = kRespawned;
}

void ControlPlayer::RespawnInAir() {
    FadeInOut* fade = Fade();
    if (fade == nullptr || fade->state != FadeInOut::kBlack) {
        return;
    }
    ++counter2;
    // playerRespawning is raised one frame before the ship is placed on frame 60.
    if (counter2 == 59) {
        playerRespawning = 1;
    }
    // From frame 60 the rest runs once, because lifeState then moves on.
    if (counter2 < 60) {
        return;
    }
    fade->Restart(FadeInOut::kFadingIn, FadeInOut::kDefaultStep);
    if (stageId != kUnlimitedStage) {
        ResumeMusic();
    }
    gamePhase = kPhaseBossPlaced;
    playerDockState = kLaunched;
    PlaceShip(KeyGet::kPlaceNearBoss);
    if (Player* ship = Ship()) {
        ship->PrepareStart(13);
    }
    gameOverDelay = 0;
    lifeState = kRespawned;
    PlaySe(52);
}

void ControlPlayer::Draw(platform::Sprite* sprite) {
    DrawSidePanel(sprite);
}

// Field order is fixed. A playback digests the same as its run.
void ControlPlayer::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("lifeState", lifeState);
    s.Add("gameOverDelay", gameOverDelay);
    s.Add("ships", ships);
    // A run and its playback differ only in how they are driven: the mode goes in as the run's.
    const int32_t runMode = mode == kModePlayback ? kModeRun : mode;
    s.Add("mode", runMode);
    s.Add("blinkPhase", blinkPhase);
    s.Add("weaponIcon", weaponIcon);
    s.Add("missilesShown", missilesShown);
    s.Add("mobilityLevel", mobilityLevel);
    s.Add("itemCatcherLevel", itemCatcherLevel);
    s.Add("technicalLevel", technicalLevel);
    s.Add("wideRangeLevel", wideRangeLevel);
    s.Add("carrierLevel", carrierLevel);
    s.Add("shieldUpLevel", shieldUpLevel);
    s.Add("bombUpLevel", bombUpLevel);
}
