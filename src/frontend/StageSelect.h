#pragma once
// The stage-select screen (group 51) and the keeper of what passes from one run to the next within a
// difficulty: the loadout, the ships and missiles, the ITEM points and the stage records. It stays
// in the task list during a run, idle and undrawn, builds the run and takes its result back.
#include <cstdint>

#include "core/Task.h"

class StageSelect : public TaskEx {
  public:
    static constexpr int kLoadoutWords = 20;
    static constexpr int kCells = 21;             // 7 columns of 3 cells, column 0 at the bottom
    static constexpr int32_t kFirstMenuCell = 20; // cells from here on start no run

    // Construction modes.
    static constexpr int32_t kModeMap = 2, kModePlayback = 9998;
    // Screen states (`state`).
    static constexpr int32_t kStateMap = 2, kStateConfirmed = 4, kStateIdle = 8, kStateGarage = 64;
    // Focus: the map cursor or the "GO TO GARAGE" item.
    static constexpr int32_t kFocusMap = -1, kFocusGarage = 1;
    // Cursor steps of MoveCursor.
    static constexpr int32_t kMoveUp = 500, kMoveDown = 501, kMoveBack = 502, kMoveOn = 503;

    // A row of a difficulty's record table (row = stage id), ten words as the save file keeps them.
    enum RecordWord : int {
        kBestScore = 0,
        kBestPoints = 1,
        kLastScore = 2,
        kLastPoints = 3,
        kCleared = 4,
        kGrade = 5,
    };

    // Mode 2 is the map screen, 9998 a replay playback (the run starts at the first black frame).
    explicit StageSelect(int32_t mode);
    // The bare keeper of a run's values, for runs built without the screen (the replay tool): no
    // records, textures or music are touched, the destructor stores nothing.
    StageSelect();
    ~StageSelect() override;
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // Builds the run: every other task goes, the random sequence is seeded (from the clock, or from
    // the replay file in playback), and the run's tasks are made.
    void StartStage();
    // As StartStage with a seed given rather than taken from the clock (the replay tool records runs
    // this way). In playback the file's seed wins as always.
    void StartStageSeeded(int32_t seed);
    // Reads the trailer of the replay file of replaySlot into the run's values; 0 after the message
    // box on a missing or malformed file (runState is then 999999), else 1.
    int32_t LoadReplayRun();
    // Called by a stage at the end of its result board: the run goes into the records, the run's
    // tasks go, and the screen comes back on the map.
    void CommitStageResult();
    // The record part only, for the final stage, which goes on to the ending.
    void CommitFinalStageResult();

    // The cursor rule between stage cells; any other code answers `cell`. It ignores the map rank.
    static int32_t MoveCursor(int32_t cell, int32_t direction);
    static bool CellHasStage(int32_t cell);
    // The stage id of a cell, -1 on a cell without a stage.
    static int32_t StageOfCell(int32_t cell);
    // 0-3 from a stage's best ranking points.
    static int32_t GradeOfPoints(int32_t bestPoints);
    // 0-7 from the number of cleared stages.
    static int32_t MapRankOfCleared(int32_t clearedCount);
    // The letter grade shown for a points value ("---", "D" .. "SSS").
    static const char* LetterGrade(int32_t points);
    // The record table, weapon flags, ITEM points, cleared count and grade total of a difficulty
    // code: 29 EASY, 28 HARD, any other code NORMAL.
    static int32_t (*RecordsOf(int32_t difficultyCode))[10];
    static int32_t* WeaponFlagsOf(int32_t difficultyCode);
    static int32_t& ItemPointsOf(int32_t difficultyCode);
    static int32_t& ClearedCountOf(int32_t difficultyCode);
    static int32_t& GradeTotalOf(int32_t difficultyCode);

    // The clock a live run's seed comes from (seconds); tests put a fixed one in.
    static int64_t (*wallClock)();

    // The cursor cell is the common `counter` field.
    int32_t Cursor() const { return counter; }

    int32_t buttonLatch;            // 1 while a confirm button is held, so that one press acts once
    int32_t directionLatch;         // 1 while a direction is held, so that one press moves one step
    int32_t ships;                  // ships given to the next run
    int32_t missiles;               // missile capacity of the next run (it starts full)
    int32_t loadout[kLoadoutWords]; // by equipment code, as the player ship reads it
    uint32_t sessionScore;          // last scores of the difficulty's rows ("TOTAL SCORE")
    uint32_t totalScore;            // best scores of the difficulty's rows ("TOTAL HI-SCORE")
    int32_t shownLastScore;         // the record of the stage under the cursor
    int32_t shownLastPoints;
    int32_t shownBestScore;
    int32_t shownBestPoints;
    int32_t gradeSum;         // grades of the difficulty's rows
    int32_t shownCleared;     // cleared word of the stage under the cursor
    int32_t itemPoints;       // the difficulty's ITEM points, carried into a run and back
    int32_t mapRank;          // 0-7; map columns up to it are open
    int32_t stageId;          // stage under the cursor: the stage of the run, the record row written
    float blinkPhase;         // 0-63: the blinking alpha and the scrolling stage background
    int32_t iconTimer;        // frames since the icon's last frame step
    int32_t worldLetterIndex; // column * 3 + position of the stage in its column
    int32_t introLevel;       // grows to 255; below it a press only completes the intro
    int32_t focus;            // kFocusMap or kFocusGarage
    int32_t mode;             // the construction mode
    int32_t mechanicFrame;    // the garage mechanic's face animation
    int32_t mechanicTimer;
    int32_t mechanicIdle;
    int32_t mechanicState;
    int32_t mechanicFrameLength;
    int32_t boardEntry;

  private:
    void InitFields(int32_t constructionMode);
    void BuildRun(bool seeded, int32_t seed);
    void ReadControls();
    void StepDirections(bool up, bool down, bool right, bool left);
    void ShowCursorRecord();
    void StepMechanic();
    void StepAnimations();
    void OpenGarage();
    void RecordStep(int32_t (*rows)[10], int32_t bestScore, int32_t runScore);
    // The loadout and ITEM points into the session's globals (ITEM points with their floor).
    void StoreSession() const;
    void SaveSession() const;
    void Recount(int32_t (*rows)[10]);
    void LoadScreenTextures();
    void StartSelectMusic();
    void DrawMap(platform::Sprite* sprite);
    void DrawRecordPanel(platform::Sprite* sprite);
    void DrawTotals(platform::Sprite* sprite);
    void DrawRecordLines(platform::Sprite* sprite);
    void DrawShipIcons(platform::Sprite* sprite);
};
