#pragma once
// The music task: owns the music library and two players, one for the stage music and one for the
// boss music, which may sound together. Other code finds it by group (FindMusicTask) and drives it
// through Command or its players. It also pauses and resumes the music on request (`musicControl`)
// and, while a run is paused, shows and runs the pause menu.
#include "MusicPlayer.h"
#include "Task.h"
#include "VoxLibrary.h"

class Ogg_music : public TaskEx {
  public:
    static constexpr int32_t kStageChannel = 46, kBossChannel = 13;
    // Pause-menu cursor values (in counter2).
    static constexpr int32_t kCursorContinue = 0, kCursorQuit = 1, kCursorHidden = 2;

    Ogg_music();
    ~Ogg_music() override;
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    // Runs one command on the current channel's player; 1, except for code 70.
    int32_t Command(int32_t code, const char* path, float argument);

    CreateVoxFn createVox = nullptr;
    MusicPlayer stagePlayer;
    MusicPlayer bossPlayer;
    int32_t channel = 0;      // 46 stage player, 13 boss player, anything else none
    int32_t fadeState = 0;    // -1 idle, 1 a fade-out runs
    int32_t fadeMs = 0;       // length of the running fade-out
    float volume = 0.0f;      // music volume 0..1
    int32_t confirmLatch = 0; // 1: a key was down since the last choice
    int32_t moveLatch = 0;    // 1: up or down was down since the last move

  private:
    // The player of the current channel; null when the channel selects none or it was never made.
    MusicPlayer* CurrentPlayer();
    void RunPauseMenu(platform::Sprite* sprite);
    void DrawPauseMenu(platform::Sprite* sprite) const;
    void ServeMusicControl(MusicPlayer& player);
    int32_t FadeCommand(MusicPlayer& player, float argument);
    int32_t TransportCommand(MusicPlayer& player, int32_t code, const char* path);
    int32_t ParamCommand(MusicPlayer& player, int32_t code, float argument);
};

// The first music task; without one, says so in a message box and returns null.
Ogg_music* FindMusicTask();
