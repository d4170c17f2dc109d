#pragma once
// Flies a run by the keys alone, as a player at the keyboard would: every frame it looks at what the
// screen shows (the field around the ship, which is always at the view anchor and heading up; the
// enemies and their blips, the boss, the mother ship, the weapon board) and answers with the key
// word to hold for the next frame. It never touches the game's state; the keys go in through the
// harness's keyboard, so the run records them in its replay like any other input.
#include <cstddef>
#include <cstdint>
#include <vector>

class Boss;
class GameHarness;
class SelectWeapon;

class Autopilot {
  public:
    // What the pilot is doing this frame, for the test's trace.
    enum class Aim { Nothing, Target, Enemy, Boss, Dock, Board, Item };

    // The key word for the next frame (KeyBit layout).
    uint32_t Keys();
    // Holds exactly the keys of `keys` on the default key map (arrows, X, C, V, Z).
    static void Hold(GameHarness& h, uint32_t keys);

    // Asks for a visit to the mother ship: the pilot flies into its dock while the stage is in
    // play, buys the cheapest development it can pay for on the weapon board and leaves it.
    void RequestDock() { dockWanted_ = true; }
    bool DockWanted() const { return dockWanted_; }
    // The keys on the stage select's garage board, buying for the stage about to be flown.
    uint32_t GarageKeys(int32_t forStage) {
        garageFor_ = forStage;
        return BoardKeys();
    }
    // Developments bought on the board so far.
    int Purchases() const { return purchases_; }
    // Without dodging the ship flies on through the bullets (a session that must lose a ship).
    void SetDodging(bool on) { dodging_ = on; }
    Aim LastAim() const { return aim_; }
    // Where the last mark lay, from the ship.
    float aimX = 0.0f, aimY = 0.0f;
    // What a stage's tactics answer for "no key at all" (0 leaves the frame to the usual flight).
    static constexpr uint32_t kNoKeys = 1u << 31;

  private:
    uint32_t ChooseKeys();
    uint32_t BoardKeys();
    uint32_t Attack(float dx, float dy);
    uint32_t FlyToward(float dx, float dy, float standOff, bool fire);
    bool PickAim(float& dx, float& dy);
    // Keys that step out of the way of the bullet about to hit, or 0 when none is.
    uint32_t Dodge();
    uint32_t Retreat();
    uint32_t StepAway(float dx, float dy);
    uint32_t StrafeToward(float x, float y);
    uint32_t DockKeys(float dx, float dy);
    uint32_t DiveKeys();
    // Stage 4's fortress (AutopilotStage04.cpp): true with the keys when its tactics fly this frame.
    bool Stage4Keys(uint32_t& keys);
    static int32_t Stage4BoardEntry(const SelectWeapon& board);
    void Stage4FortressMotion(const Boss& centre, float& vx, float& vy);
    uint32_t Stage4Station(const Boss& centre, float sx, float sy, float ax, float ay, bool fire);
    uint32_t Stage4Bow(const Boss& centre, float spotX, float spotY, float markY);
    uint32_t Stage4Lane(const Boss& centre, float rx, float ry, float wy, uint32_t bomb);
    void Stage4Trace(const Boss& centre, int32_t thrusters, float markX, float markY) const;
    bool Stage4Sides(const Boss& centre, float rx, float ry, uint32_t bomb, uint32_t& keys);
    bool Stage4RoundToBow(const Boss& centre, float rx, float ry, uint32_t bomb, uint32_t& keys);
    struct Stage4Flight {
        bool seen = false;
        float lastX = 0.0f, lastY = 0.0f; // where the fortress's centre was last frame
        int leg = 0;                      // 1 at the bays' outer columns, 2 on to the bow and the lane
        bool lined = false;               // in line behind the mark: close in to the lock-on cursor's reach
        int32_t markPool = -1, markIndex = -1;    // the mark being shot at: 0 a thruster, 1 a hatch
        int strafing = 0;                         // 1 while turned down the fortress's course
        bool inLane = false;                      // lined up with the lane before the bow
        float contactMargin = 90.0f;              // how near the fortress's burning parts the ship keeps
        float side = 0.0f;                        // the side whose bay's outer column is worked (-1 or 1)
        int sidesDone = 0;                        // outer columns worked so far
        bool beside = false;                      // held beside an outer column: no strafing onto the mark
        int missilesSeen = 0, lastLaunch = -1000; // the lock-on's count last frame; when one last left
        bool aroundStern = false;                 // past the stern on the way round to the bow
        bool frontReached = false;                // ahead of the bow, after the outer columns
        bool crossing = false;                    // on the way round the stern to the second side
        bool faceAhead = false;                   // held facing along the fortress's course
    } s4_;
    // The final stage: each section flown to its floor elevator (the last one to the boss's
    // ground) along a way planned round the walls and barriers on the map.
    uint32_t FinalStageKeys();
    void PlanFinalStageWay();
    bool NextWayPoint(float& wx, float& wy);
    // The last boss: its cannons and then its core from a stand-off, away from its orbs, and far
    // off while the shield is down.
    uint32_t FinalBossKeys();
    // The keys among `wanted` and the sideways slides that keep the ship clearest of what flies at
    // it over the next frames (bullets, orbs, the boss's body), each going on as it moved since the
    // last frame.
    uint32_t Evade(uint32_t wanted);
    void TrackThreats();
    struct Threat {
        float x, y, vx, vy, halfW, halfH; // the box within which it touches the ship
    };
    static constexpr int kMaxThreats = 1400;
    Threat threats_[kMaxThreats] = {};
    int threatCount_ = 0;
    float bulletX_[700] = {}, bulletY_[700] = {};
    int32_t bulletType_[700] = {};
    float orbX_[600] = {}, orbY_[600] = {};
    int32_t orbKind_[600] = {};
    std::vector<int32_t> wayCost_; // per map cell: the cost of the way from it to the goal
    int32_t wayCols_ = 0, wayRows_ = 0;
    int planFrame_ = -1000;
    int32_t planSection_ = -1;
    int diveStep_ = 0; // steps left of a dive's double tap

    // Stages 7, 10 and 12 (AutopilotLaterStages.cpp): keys that keep the ship out of the stage's
    // worst dangers (0 when none is near), a mark of the stage's own, and the chosen keys mended for
    // what the stage puts in the way.
    uint32_t LaterStagePlan();
    bool LaterStageAim(float& dx, float& dy);
    uint32_t LaterStageKeys(uint32_t keys, float dx, float dy);
    uint32_t LaterStageGuard(uint32_t keys);
    int edgeSide_ = 0; // -1 left, 1 right: the way along deadly ground ahead
    int wallSide_ = 0; // -1 left, 1 right: the way round the wall ahead
    int slideFrames_ = 0;
    float slideFromX_ = 0.0f, slideFromY_ = 0.0f; // where the ground stood 40 frames into the slide
    // What single stages ask of the pilot before anything else: keys, or 0 (AutopilotStageTactics.cpp).
    uint32_t StageTactics();
    void ShieldByTheHangar();
    bool TowardTheHull(float& dx, float& dy) const;
    // Heavy fire (AutopilotHeavyFire.cpp): the shells that no shield or dive stops, the turrets
    // and gun platforms about to fire them, and the walls that stand in the way.
    uint32_t HeavyFireKeys();
    uint32_t AvoidShells();
    uint32_t AvoidFiringLines();
    // Stage 9's spoked targets (AutopilotStage09.cpp).
    uint32_t KeepOutOfSpokes();
    uint32_t AwayFromBody(float dx, float dy);
    // Kept to open ground, far from every hub and from the boss's wall.
    uint32_t Stage9Keys(uint32_t dodge);
    uint32_t SafeSpotKeys();
    bool spotChosen_ = false;
    int spotFrame_ = 0;
    float spotX_ = 0.0f, spotY_ = 0.0f;
    uint32_t dodge_ = 0; // this frame's step out of the bullets' way
    // Stage 11's blocks (AutopilotStage11.cpp).
    uint32_t BlockKeys();
    uint32_t SolidBlockKeys();
    uint32_t ShakeOffKeys();
    uint32_t OrbKeys();
    int shakeStep_ = 0; // steps left of the roll that shakes a clinging crawler off
    uint32_t CloseThreatKeys(const int32_t* kinds, size_t count);
    // Stage 7's boss (AutopilotStage07.cpp): fought from a stand-off with no wall in the line of
    // fire, clear of the rings its seekers leave.
    uint32_t Stage7BossKeys();
    void FiringSpot(float bx, float by, const float* wx, const float* wy, int walls, float& sx, float& sy);
    int circleSide_ = 1;      // -1 left, 1 right: the way round the core
    float spotAngle_ = 1.57f; // where round the core the ship fires from (a world direction)
    // Stage 12 (AutopilotStage12.cpp): clear of the clamps, the drifting bodies shot as they come;
    // the boss kept at the far side of the world until its time runs out.
    uint32_t Stage12Keys();
    uint32_t Stage12FieldKeys();
    uint32_t Stage12BossKeys();
    // A clamp worked from inside: the ship slides past the core into the pocket before the arm
    // whose turn it is and fires at it; at each hand-over it slides out, turns beside the clamp
    // and goes into the other pocket.
    uint32_t ClampKeys();
    uint32_t SlideTo(float axial, float lateral);
    int32_t clampSerial_ = -1; // the clamp's core
    int clampStep_ = 0;        // where in the round the ship is
    int clampSign_ = 1;        // 1: the pocket of arm 207, -1: of arm 208
    int clampSide_ = 1;        // the side of the clamp the ship goes round by
    bool resting_ = false;     // off the clamps until the shield is whole again
    float clampUX_ = 0.0f, clampUY_ = 0.0f, clampCX_ = 0.0f, clampCY_ = 0.0f; // this frame's axis and core

    // Where each bullet slot was on the screen last frame, for its motion.
    static constexpr int kSlots = 700;
    float lastX_[kSlots] = {}, lastY_[kSlots] = {};
    int32_t lastType_[kSlots] = {};

    bool dockWanted_ = false;
    bool dodging_ = true;
    bool boughtThisVisit_ = false;
    int purchases_ = 0;
    int frame_ = 0;
    uint32_t lastBoardKeys_ = 0;
    int32_t garageFor_ = -1; // the stage a garage visit buys for
    Aim aim_ = Aim::Nothing;
};
