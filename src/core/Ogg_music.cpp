#include "Ogg_music.h"

#include "StateSink.h"

#include <cmath>
#include <limits>

#include "InputDevices.h"
#include "KeyGet.h"
#include "SoundBank.h"
#include "TaskArena.h"
#include "frontend/StageSelect.h"
#include "globals.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "player/SelectWeapon.h"

namespace {

constexpr int32_t kDefaultFadeMs = 8000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

void ShowFatal(const char* text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage("起動できません", text);
    }
    // Destroying the window here would delete every task, this half-built one included, in the
    // middle of a frame; the frame function ends the program at the next frame instead.
    runState = kRunFatal;
}

// A float of milliseconds as a whole number of them, whatever the caller passed.
int32_t WholeMs(float ms) {
    if (!(ms > 0.0f)) {
        return 0;
    }
    if (ms >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(ms);
}

// Draws the cell `src` of a texture slot scaled by `scale`, its top-left corner at (x, y).
void DrawCell(platform::Sprite* sprite, int slot, const platform::RectI& src, float scaleX, float scaleY,
              float x, float y, uint32_t colour) {
    const platform::Vec2 scaling{scaleX, scaleY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, 0.0f, nullptr));
    const platform::Vec3 position{x / scaleX, y / scaleY, 0.0f};
    sprite->Draw(textureSlots[slot], &src, nullptr, &position, colour);
    ++drawCount;
}

} // namespace

Ogg_music::Ogg_music() {
    groupId = TaskGroup::OggMusic;
    confirmLatch = 1;
    moveLatch = 1;
    channel = kStageChannel;
    state = 2;
    fadeState = -1;
    volume = static_cast<float>(soundVolume) / 100.0f;

    voxLibrary = LoadVoxLibrary();
    if (voxLibrary == 0) {
        ShowFatal("Vox_d.dllの読み込みに失敗しました");
    }
    createVox = GetVoxEntry(voxLibrary, "CreateVox");
    if (createVox == nullptr) {
        ShowFatal("oggサウンドドライバ取得に失敗しました");
        return;
    }
    stagePlayer = createVox();
    if (!stagePlayer.Valid()) {
        ShowFatal("oggサウンドドライバ生成に失敗しました");
    }
    bossPlayer = createVox();
    if (!bossPlayer.Valid()) {
        ShowFatal("oggサウンドドライバ生成に失敗しました");
    }
}

Ogg_music::~Ogg_music() {
    stagePlayer.Stop();
    stagePlayer.Release();
    bossPlayer.Stop();
    bossPlayer.Release();
    FreeVoxLibrary(voxLibrary);
}

MusicPlayer* Ogg_music::CurrentPlayer() {
    MusicPlayer* player = nullptr;
    if (channel == kStageChannel) {
        player = &stagePlayer;
    } else if (channel == kBossChannel) {
        player = &bossPlayer;
    }
    return player != nullptr && player->Valid() ? player : nullptr;
}

void Ogg_music::Update() {
    if (runState != kRunPaused) {
        counter2 = kCursorContinue;
    }
}

void Ogg_music::Draw(platform::Sprite* sprite) {
    if (platform::AudioBackend* audio = platform::Current().audio) {
        audio->Pump();
    }
    if (runState == kRunPaused) {
        RunPauseMenu(sprite);
    }
    MusicPlayer* player = CurrentPlayer();
    if (player == nullptr) {
        return;
    }
    ServeMusicControl(*player);
    if (fadeState == 1 && runState != kRunPaused && player->GetVolume() == 0.0f) {
        fadeState = -1;
    }
}

// ---- Pause menu ----

void Ogg_music::RunPauseMenu(platform::Sprite* sprite) {
    PollInput();
    if (inputDevices != nullptr) {
        const InputEntry& e = inputDevices->entries[0];
        bool anyButton = false;
        for (int i = 0; i < kKeyMapSlots; ++i) {
            anyButton = anyButton || e.buttons[i] != 0;
        }
        if (!anyButton) {
            confirmLatch = 0;
        } else if (confirmLatch == 0) {
            confirmLatch = 1;
            PlaySe(4);
            // The stage select and the weapon board must not take this press as theirs too.
            if (auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))) {
                select->buttonLatch = 1;
                select->directionLatch = 1;
            }
            // A run's board hears of it through the key recorder, which carries it into the replay.
            if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
                keys->PauseChoiceMade();
            } else if (auto* board =
                           static_cast<SelectWeapon*>(FindTaskByGroup(TaskGroup::SelectWeapon, 0))) {
                board->HoldInputs();
            }
            if (counter2 == kCursorContinue) {
                runState = kRunRunning;
                musicControl = 1;
            } else if (counter2 == kCursorQuit) {
                runState = kRunQuitToMenu;
                gamePhase = 8;
                musicControl = -1;
            }
        }
        if (e.up != 0) {
            if (counter2 > kCursorContinue && moveLatch == 0) {
                --counter2;
                PlaySe(22);
                moveLatch = 1;
            }
        } else if (e.down != 0) {
            if (counter2 < kCursorHidden && moveLatch == 0) {
                moveLatch = 1;
                ++counter2;
                PlaySe(22);
            }
        } else {
            moveLatch = 0;
        }
    }
    if (counter2 != kCursorHidden && sprite != nullptr) {
        DrawPauseMenu(sprite);
    }
}

void Ogg_music::DrawPauseMenu(platform::Sprite* sprite) const {
    constexpr int kPanelSlot = 0, kFrameSlot = 17, kMenuSlot = 27;
    // Panel: a 2 x 2 cell stretched to 204 x 92, centred at (398, 600).
    DrawCell(sprite, kPanelSlot, {150, 500, 152, 502}, 102.0f, 46.0f, 398.0f - 102.0f, 600.0f - 46.0f,
             0xC4003C50u);
    DrawCell(sprite, kFrameSlot, {304, 128, 512, 224}, 1.0f, 1.0f, 294.0f, 552.0f, kWhite);
    DrawCell(sprite, kMenuSlot, {256, 352, 480, 384}, 0.75f, 0.75f, 314.5f, 564.0f, kWhite);
    DrawCell(sprite, kMenuSlot, {0, 384, 192, 416}, 0.75f, 0.75f, 336.5f, 588.0f,
             counter2 == kCursorContinue ? kRed : kWhite);
    const uint32_t quitColour = counter2 == kCursorQuit ? kRed : kWhite;
    if (replayPlayback == -1) {
        DrawCell(sprite, kMenuSlot, {192, 384, 448, 416}, 0.75f, 0.75f, 328.5f, 612.0f, quitColour);
    } else {
        DrawCell(sprite, kMenuSlot, {160, 352, 256, 384}, 0.75f, 0.75f, 360.5f, 612.0f, quitColour);
    }
    DrawCell(sprite, kMenuSlot, {240, 224, 260, 256}, 0.75f, 0.75f, 304.5f, 588.0f + 24.0f * counter2,
             kWhite);
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// ---- Pause and resume requests ----

void Ogg_music::ServeMusicControl(MusicPlayer& player) {
    if (musicControl == -1) {
        if (player.IsPlaying() == 1) {
            player.Pause();
            if (fadeState == 1) {
                // The rest of the fade, planned from the volume left. With the music volume at 0
                // (a player set louder by hand) the volume left counts against full volume
                // rather than dividing by zero.
                const float from = volume > 0.0f ? volume : 1.0f;
                fadeMs = WholeMs(player.GetVolume() / from * kDefaultFadeMs);
            }
            state = 1;
        } else {
            state = -1;
        }
        musicControl = 64;
    } else if (musicControl == 1 && player.IsPlaying() == 0) {
        if (state == 1) {
            player.SetVolume(player.GetVolume());
            player.Play();
            if (fadeState == 1) {
                player.Fade(player.GetVolume(), 0.0f, fadeMs);
            }
            musicControl = 64;
        } else if (state == -1) {
            musicControl = 64;
        }
    }
}

// ---- Commands ----

int32_t Ogg_music::Command(int32_t code, const char* path, float argument) {
    MusicPlayer* player = CurrentPlayer();
    if (player == nullptr) {
        return 1;
    }
    switch (code) {
    case 55:
        return FadeCommand(*player, argument);
    case 59:
    case 65:
    case 66:
    case 67:
    case 68:
        return TransportCommand(*player, code, path);
    case 69:
    case 70:
    case 71:
    case 72:
        return ParamCommand(*player, code, argument);
    default:
        return 1;
    }
}

int32_t Ogg_music::FadeCommand(MusicPlayer& player, float argument) {
    fadeMs = argument == 0.0f ? kDefaultFadeMs : WholeMs(argument);
    player.Fade(player.GetVolume(), 0.0f, fadeMs);
    fadeState = 1;
    return 1;
}

int32_t Ogg_music::TransportCommand(MusicPlayer& player, int32_t code, const char* path) {
    switch (code) {
    case 59:
        player.Pause();
        break;
    case 65:
        player.Stop();
        break;
    case 66:
        player.SetVolume(volume);
        player.Play();
        break;
    case 67:
        player.Open(path);
        player.SetVolume(volume);
        player.Play();
        break;
    case 68:
        player.Open(path);
        break;
    }
    return 1;
}

int32_t Ogg_music::ParamCommand(MusicPlayer& player, int32_t code, float argument) {
    switch (code) {
    case 69:
        volume = static_cast<float>(soundVolume) / 100.0f;
        player.SetVolume(volume);
        break;
    case 70:
        // Only the stage channel is ever asked.
        if (channel == kStageChannel) {
            return player.IsPlaying() == 1 ? 1 : -1;
        }
        break;
    case 71:
        if (channel == kStageChannel) {
            // Truncated toward zero like any float-to-int; a value out of range is no number at all.
            const bool inRange = std::fabs(argument) < 2147483520.0f;
            player.SetIntParam(inRange ? static_cast<int32_t>(argument) : 0);
        } else {
            player.SetIntParam(5);
        }
        break;
    case 72:
        player.SetFloatParam(argument);
        break;
    }
    return 1;
}

Ogg_music* FindMusicTask() {
    TaskEx* task = FindTaskByGroup(TaskGroup::OggMusic, 0);
    if (task == nullptr) {
        if (platform::System* system = platform::Current().system) {
            system->ShowMessage("サウンド再生できません", "oggタスクの取得に失敗しました");
        }
        return nullptr;
    }
    return static_cast<Ogg_music*>(task);
}

void Ogg_music::DigestFields(StateSink& s) const {
    // The task's own words, but `state`: it keeps whether the music was playing when the player
    // last paused, and a playback has no pauses (nor the pause menu's latches below).
    s.Add("priority", priority);
    s.Add("kind", DigestKind()), s.Add("groupId", groupId), s.Add("serial", serial);
    s.Add("worldX", worldX), s.Add("worldY", worldY), s.Add("screenX", screenX), s.Add("screenY", screenY);
    s.Add("srcLeft", srcLeft), s.Add("srcTop", srcTop), s.Add("srcRight", srcRight),
        s.Add("srcBottom", srcBottom);
    s.Add("hitHalfW", hitHalfW), s.Add("hitHalfH", hitHalfH), s.Add("speed", speed);
    s.Add("subState", subState), s.Add("frame", frame);
    s.Add("hp", hp), s.Add("maxHp", maxHp), s.Add("angle", angle);
    s.Add("alpha", alpha), s.Add("counter", counter), s.Add("counter2", counter2);
    s.Add("tag", tag), s.Add("hitLayer", hitLayer), s.Add("linkId", linkId);
    // The players and the library entry are platform handles; the volume follows the volume
    // setting, which a replay does not carry. The fade ends by the music player's own clock (real
    // time, stopped by the pause), which a replay does not carry either: its state and length stay
    // out, and nothing in a run reads them.
    s.Add("channel", channel);
    // The pause menu's key latches stay out with the pause memo.
}
