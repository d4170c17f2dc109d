#pragma once
// The key recorder and ship control (group 35, priority 0.1: first in every update pass). Each
// frame it turns the input into keyBits and analogX/analogY and flies the ship: the ship stays at
// the view anchor and KeyGet turns the view (viewAngle) and sets the camera speeds
// (forwardSpeed, sideSpeed) that the stage moves the camera by. It also runs the launch from the
// mother ship, the docking run back into it, the final stage's approach, the contact knock-back
// and the ship's placement at stage start and respawn, and keeps the run's input for its replay.
#include <cstdint>

#include "Task.h"

class Player;

// keyBits: bits 0-3 the directions, bit 4 + k key function k (0-9).
namespace KeyBit {
constexpr uint32_t Up = 0x1, Down = 0x2, Right = 0x4, Left = 0x8, LockOnMode = 0x10, MainWeapon = 0x20,
                   SubWeapon = 0x40, LockOnCancel = 0x80;
}

class KeyGet : public TaskEx {
  public:
    static constexpr float kPriority = 0.1f;
    static constexpr int kLogFrames = 60000;
    static constexpr int32_t kLastFrameIndex = 59950;
    static constexpr int kLoadoutWords = 20;
    // mode
    static constexpr int32_t kModeRecord = 2, kModeGarage = 3000, kModePlayback = 9998;
    // state: the dock sequence
    static constexpr int32_t kStateLaunch = 4, kStateDocked = 8, kStateDockRun = 2, kStateDockAligned = 64;
    // motionState
    static constexpr int32_t kMotionNormal = 2, kMotionKnockedBack = 3;
    // PlaceShip modes
    static constexpr int32_t kPlaceStageStart = 4, kPlaceHold = 40, kPlaceBesideMother = 64,
                             kPlaceNearBoss = 13;

    KeyGet(const int32_t loadout[kLoadoutWords], int32_t mode, int32_t shipCount, int32_t missileCount,
           int32_t itemPointsIn);
    ~KeyGet() override;
    void Update() override;
    void Draw(platform::Sprite* sprite) override { (void)sprite; }
    void DigestFields(StateSink& s) const override;

    // Speed level 0-4 (-1 counts as 4): acceleration in `speed`, turn rate in `hp`, top speed in
    // `maxHp`, the level in `serial`.
    void SetSpeedLevel(int32_t level);
    // Throws the ship back from a contact at screen point (x, y) over the next frames.
    void KnockBack(float x, float y, float limit, int32_t mode);
    // Places the ship: 4 stage start, 40 hold, 64 respawn beside the mother ship, 13 respawn near
    // the boss. The stage code (stageId, 99 = stage 0) picks the scroll-window reset.
    void PlaceShip(int32_t mode, int32_t stageCode);
    float TopSpeed() const { return maxHp; }
    // Ends a recording: the end word at the run's last frame index and the trailer words, with
    // `slot` as the file slot. The destructor's save does it; the replay tool too.
    void SealRecording(int32_t slot);
    // True while the run's stage is to commit its result in this frame, the last of the run (a live
    // run's recorder goes with it and puts the end word there). Read before the stage's update.
    static bool StageCommitsThisFrame();
    // The pause menu's confirming press: the weapon board holds its inputs from the next update on,
    // when this task reads the frame's keys. A recording marks that frame in its log; a playback
    // takes the marks from its file instead (a pause while watching is no part of the run).
    void PauseChoiceMade();

    float shipVelX, shipVelY; // knock-back velocity
    int32_t motionState;      // 2 normal steering, 3 knocked back
    int32_t approachPhase;    // 2 braking, 1 approaching (docking run, final-stage approach)
    int32_t approachDone;     // 1 once the approach point is reached, else 2
    int32_t mode;             // 2 record a live run, 3000 garage, 9998 playback
    // Where the last mother ship stood when it was destroyed (the next one is built there).
    float lastMotherX, lastMotherY, lastMotherAngle;
    // The run's input, one entry per frame index, in the order of the replay file.
    uint32_t keyLog[kLogFrames];
    float xLog[kLogFrames];
    float yLog[kLogFrames];
    int32_t frameIndex;
    int32_t params[kLoadoutWords]; // the run's loadout
    int32_t shipCount, missileCount, itemPointsIn;
    int32_t runScore, bestScore; // handed over by the score task when it goes
    // 1 from a choice in the pause menu until the next update has held the board's inputs.
    int32_t pauseChoice;
    // The score and the stage's best when a recording saw the quit from the pause menu (-1 before):
    // the quit's own frame is no frame of the replay, so what it still scores stays out of the
    // trailer and out of the choice of the file.
    int32_t scoreAtQuit, bestAtQuit;
    int32_t gradeTotal;

  private:
    enum class Align { Coarse, Fine, Aligned };

    // The replay file (KeyGetReplay.cpp): written when a recorded run's task goes, read when a
    // playback's task is made.
    void SaveReplay();
    void LoadReplay();
    // The end of a playback (its end word, or its stage's commit): every other task goes, the replay
    // list follows, and this task deletes itself (its memory must not be touched afterwards).
    void EndPlayback();

    // Input: one frame of the logs in playback (false: the playback ended and this task is gone),
    // otherwise a poll of the devices into the key word, recorded at frameIndex.
    bool ReadInput();
    // The weapon board's input latches, as the pause menu's confirming press sets them.
    static void HoldBoardInputs();
    bool PlayBackFrame();
    void PollKeyWord();
    void ApplyPriorityRequest(Player* player);
    // The stick-scaled steps and limits of one frame's steering.
    struct StickSteps {
        float accel, turn, fwdStep, sideStep, turnStep, fwdLimit, sideLimit;
    };
    void Steer(Player* player);
    void SteerForward(const StickSteps& steps);
    void SteerSideways(const StickSteps& steps);
    void LimitSpeeds(float top);
    void DecayKnockBack(float top);
    void DockSequence(Player* player);
    void LaunchRun();
    void WaitDocked(Player* player);
    void DockingRun();
    void OpenWeaponBoard();
    void FinalStageApproach();
    // Steers the camera onto (x, y); true once both are within tolerance.
    static bool SteerOnto(float x, float y);
    // Brakes both speeds; true (and approachPhase 1) once both are 0.
    bool Brake();
    Align AlignHeading(float target);
    void PlaceBesideMother(int32_t stageCode);
    void PlaceNearBoss(int32_t stageCode);
    static void ResetScrollWindow(int32_t stageCode, const char* unknownStageText);
};
