#pragma once
// The stage (group 46; the first task of the group is the running stage): the tile world the ship
// flies over, the run's script from the start message to the boss, and the result board. Every
// stage class is this one class with its row of StageParams and a few hooks; its grid lives in
// StageGrid. Other tasks reach it through TileAt, ResetScrollWindow, BreakTile and SetTile.
#include <cstdint>

#include "StageParams.h"
#include "core/Task.h"

struct ScoreInfo;
class Score;

class StageBase : public TaskEx {
  public:
    // Construction modes, kept in `kind`.
    static constexpr int32_t kModePlay = 1, kModeReplay = 9998, kModeAttract = 28;
    // Stage states.
    static constexpr int32_t kStatePlay = 4, kStateBoss = 7;
    // The game phase in which the stage commits its result and goes: the run's last frame.
    static constexpr int32_t kPhaseCommit = 34;
    static constexpr int32_t kLayerTiles = 1, kLayerObjects = 2;
    static constexpr int32_t kAtlasSlot = 5;

    StageBase() { groupId = TaskGroup::Stage; }

    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t DigestKind() const override { return kind == kModeReplay ? kModePlay : kind; }

    // Re-centres the tile window on the camera after the camera has jumped (a respawn).
    virtual void ResetScrollWindow();
    // The layer-1 cell under world pixel (x, y); 0 on an empty map. No side effect.
    virtual int32_t TileAt(float x, float y);

    // Reads a .gmap file into a layer; 1, or 0 after the load message (runState is then fatal).
    int32_t LoadMap(const char* path, int32_t layer);
    // Fills a layer with random tiles 0..range-1, column by column (the generated stages).
    void FillRandomLayer(int32_t layer, int32_t cols, int32_t rows, int32_t range);
    void ScrollStep();
    // Walks the square of the object layer near the window (mode 4 all of it, 2 its border) and
    // offers each cell to PlaceObject.
    void PlaceObjectsNearCamera(int32_t mode);
    // Offers every cell of a layer to PlaceMapObject, column by column (columns outside).
    void PlaceMapObjects(int32_t layer);
    // A placed object of the object layer is gone: its cell may be placed again.
    void BreakTile(float x, float y);
    // A placed cell of the object layer takes a new value (modes 0 and 1).
    void SetTile(int32_t mode, float x, float y, int32_t value);

    void BossSequenceStep();
    // The distant sky of the generated stages, every frame before the state dispatch: a far
    // explosion, falling debris (when `debris`), a cloud, the stage's own FarFieldEvent, a flyer.
    void FarField(bool debris);
    // Objects strewn over the distant layer at the start.
    void ScatterFarObjects(int32_t count);
    // The stage's reinforcement beside the ship with its log line: while fewer than three guards
    // (EnemyH kind 1) remain, kind 16 every 500 counted frames. True when one came.
    bool LoggedReinforcement(bool takesSerial);
    // Adds a line to the log of the radio (group 13).
    static void LogLine(const char* text);
    // A ship destroyed in one of the row's mission phases is a lost mission (phase 1039).
    void MissionCheck();
    // Phase 1039: "MISSION FAILED", then the fade-out.
    void LossStep();
    // The row's reinforcement beside the ship while few guards remain.
    void ReinforcementStep();
    // Runs the phase chain; false when the frame ends here (the stage may be gone).
    bool PhaseStep();
    void ResultBoardStep();
    void Commit();
    static int32_t Lookup(const RankTable& table, float value);
    // The 33 view sectors of the tile draw: rows and columns kept and the two diamond slopes.
    struct CullRow {
        int8_t firstRow, lastRow, colStart, colEndCut, upper, lower; // upper < 0: whole rows
    };
    static int32_t SectorOf(float angle);
    static const CullRow& CullFor(int32_t sector);
    // The grades of the board.
    static const char* GradeText(int32_t grade);
    static int32_t GradeBonus(int32_t grade);

    virtual const StageParams& Params() const;
    // The cells of a layer (capacity x capacity, row-major); null when the stage has no such layer.
    virtual int32_t* LayerCells(int32_t layer) {
        (void)layer;
        return nullptr;
    }
    const int32_t* LayerCells(int32_t layer) const { return const_cast<StageBase*>(this)->LayerCells(layer); }

    // Fields (32 bits each).
    float subCellY;     // pixel offset of the drawn window in its cell row, 0..32
    float subCellX;     // likewise across
    int32_t spawnTimer; // the stage's reinforcement timer; 0 idle
    float scrollVelX;   // the last camera step (the camera moved by minus it)
    float scrollVelY;
    int32_t mapCols, mapRows;
    // The object layer's own size, as its file gives it: stored only. Every operation on the object
    // layer wraps it with the tile layer's size, mapCols x mapRows.
    int32_t objectMapCols, objectMapRows;
    int32_t capacity; // row stride and largest side of every layer
    int32_t windowRow, windowCol;
    int32_t brightness; // grey of the tiles
    int32_t resultCounter;
    int32_t clearCounter;

  protected:
    // The constructor of every stage class runs this in its body, so the hooks are its own.
    void Construct(int32_t mode);

    // Hooks. FillLayers loads or makes the map (default: the row's map files).
    virtual void FillLayers();
    virtual void PlaceStartObjects() {}
    // The stage's own construction after the ship is placed (left out with it without a fade).
    virtual void ConstructTail() {}
    virtual void OnFrameStart() {}
    // After the random clouds, every frame in every state.
    virtual void AfterClouds() {}
    // After the scroll step, in every frame that reaches it.
    virtual void AfterScroll() {}
    virtual void OnScript() {}
    virtual bool ScriptRuns() const { return true; }
    virtual void OnWindowReset() {}
    virtual void OnWindowStep() {}
    // Where the square of PlaceObjectsNearCamera starts: a window origin and the inset into it.
    virtual void PlacementOrigin(int32_t& row, int32_t& col, int32_t& inset) const {
        row = windowRow;
        col = windowCol;
        inset = Params().objectSquareInset;
    }
    // The stage runs the step of phase 11 (state 7) itself, from its script.
    virtual bool OwnsClearedStep() const { return false; }
    // The stage's own step of the far field, between the cloud and the flyer.
    virtual void FarFieldEvent() {}
    // Ranking points of the time line.
    virtual int32_t TimePoints(int32_t timeValue) const;
    // The atlas tile a cell value draws (-1 none) and the tile drawn under it (-1 none).
    virtual int32_t TileFor(int32_t value, int32_t& underlay) const {
        underlay = -1;
        return value;
    }
    // The row's picture under the tiles, when it has one.
    virtual void DrawBackground(platform::Sprite* sprite);
    // Every frame of the boss sequence, before the boss request, with the clear counter.
    virtual void OnBossStep(int32_t clearCount) { (void)clearCount; }
    // Phase 30, the boss is down (default: the board starts next frame).
    virtual void BossDownStep();
    // A phase the chain does not know (stage-specific phases).
    virtual void OnPhase(int32_t phase) { (void)phase; }
    // A stage that handles a phase itself, ahead of the chain: true when it did; goesOn false ends
    // the frame there (the stage may be gone).
    virtual bool ClaimPhase(int32_t phase, bool& goesOn) {
        (void)phase, (void)goesOn;
        return false;
    }
    // The board's frames after its lines (default: the fade-out at 700).
    virtual void BoardLateStep(int32_t frame);
    virtual void RankingSum(const Score* score, const ScoreInfo& info);
    virtual bool PlaceObject(int32_t row, int32_t col, int32_t value) {
        (void)row, (void)col, (void)value;
        return false;
    }
    virtual void PlaceMapObject(int32_t row, int32_t col, int32_t value) {
        (void)row, (void)col, (void)value;
    }

    // One kept row of the tile window: its columns from..to-1, the screen origin of column 0,
    // the row's y, the tile colour and the colour of an underlay.
    struct RowDraw {
        int32_t from, to;
        float x0, y;
        uint32_t colour, underColour;
    };
    virtual void DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d);

    // Small helpers the stages share.
    // Four clouds in the band ahead of the ship (the first frame of some stages).
    void StartClouds();
    void OpenWindowMessage(int32_t number, int32_t style, float y, int32_t frames, int32_t delay);
    void ShowLine(const char* text, float x, float y, int32_t centre, float scale, float priority,
                  int32_t life = 1500);
    static void MusicMissing();
    // Plays the current channel's track of the music task (none: nothing).
    static void StartMusic();
    // Wraps a cell index into 0..size-1 (size > 0).
    static int32_t WrapIndex(int32_t index, int32_t size);
    // The cell of a layer under world pixel (x, y) as TileAt reads it; 0 without the layer.
    int32_t LayerCellAt(int32_t layer, float x, float y);
    // The step of phase 11 in state 4: state 7 and the clear-out on its first frame.
    void ClearedStep();

  private:
    void PrepareMusic();
    void PlaceMother();
    void RandomClouds();
    void CountersAndScroll();
    void PlayScript();
    void ClearOut();
    void DrawTiles(platform::Sprite* sprite);
    void ObjectCell(int32_t layerCols, int32_t layerRows, float x, float y, int32_t& row, int32_t& col) const;
};
