#pragma once
// Stage 13, "STAGE 7-A", the last stage: nine sections, each read from three map files of one
// size. Layer 1 is the drawn ground that the ship, the pools and the boss read; layer 2 holds the
// ground structures that become EnemyZ entries as they come near the view; layer 3 the objects
// placed once when a section is loaded. A section is left through its elevator: the stage fades
// out, loads the next section, clears the field and populates it anew without leaving the task.
// The last section holds the boss; after it come the board, the closing texts and the road into
// the ending.
#include <cstdint>
#include <span>

#include "StageGrid.h"

class Stage13 : public StageGrid<160, true> {
  public:
    static constexpr int32_t kLayerPlacements = 3;
    static constexpr int32_t kSections = 9;
    static constexpr int32_t kVent = 7, kBossTrigger = 17;
    static constexpr int32_t kGateKind = 660, kExitKind = 3020, kArrivalKind = 3025;

    explicit Stage13(int32_t mode);
    ~Stage13() override;
    const StageParams& Params() const override { return *StageParamsFor(13); }
    void DigestFields(StateSink& s) const override;

    int32_t* LayerCells(int32_t layer) override {
        return layer == kLayerPlacements ? placementMap : StageGrid::LayerCells(layer);
    }
    using StageBase::LayerCells;

    // The EnemyZ kind that a layer-2 code stands for; -1 for a code that places nothing.
    static int32_t ObjectKind(int32_t code);
    // The atlas rectangle (pixels) that a layer-1 value draws with the animation counter; false
    // when the cell is not drawn.
    static bool TileRect(int32_t value, int32_t animation, int32_t& left, int32_t& top, int32_t& right,
                         int32_t& bottom);
    // The count of destroyed targets that opens a section's barrier; -1 for none.
    static int32_t GateCount(int32_t section);
    // The camera cell of a section's start.
    static void StartCell(int32_t section, int32_t& col, int32_t& row);
    // The text and the time an exit grants when the section is left.
    static const char* ExtensionText(int32_t sectionLeft, int32_t difficultyCode, int32_t& minutes,
                                     int32_t& seconds);
    // The section that follows another (EASY leaves out 3, 4 and 5).
    static int32_t NextSection(int32_t section, int32_t difficultyCode);
    // A shuttle block a section places: its section, world position and heading, as the section's
    // rows give them (the stand-in maps lay a track under each).
    struct ShuttlePlace {
        int32_t section;
        float x, y, angle;
    };
    static std::span<const ShuttlePlace> ShuttlePlaces();
    // Reads a section's three files; false after the load message (runState is then fatal). A
    // file whose size is not the section's is named in a message of its own, as one that cannot be
    // read.
    bool LoadSection(int32_t number);

    int32_t placementMap[kCells]; // layer 3
    int32_t section;              // 0 to 8

  protected:
    void FillLayers() override;
    void ConstructTail() override;
    void AfterClouds() override;
    void AfterScroll() override;
    void OnScript() override;
    void OnWindowStep() override { PlaceObjectsNearCamera(2); }
    void OnWindowReset() override { PlaceObjectsNearCamera(4); }
    bool PlaceObject(int32_t row, int32_t col, int32_t value) override;
    void PlaceMapObject(int32_t row, int32_t col, int32_t value) override;
    void DrawRow(platform::Sprite* sprite, const int32_t* row, const RowDraw& d) override;
    void BossDownStep() override;
    void BoardLateStep(int32_t frame) override;
    void OnPhase(int32_t phase) override;
    bool ClaimPhase(int32_t phase, bool& goesOn) override;

  private:
    // What a section's file read gave: its size, when it could be read.
    struct LayerSize {
        bool read;
        int32_t cols, rows;
    };
    // The layers (bit 0 for layer 1) whose size is wrong: against the world's size when it is set
    // (`worldCols` > 0), otherwise against the size that two of the files share; when no two share
    // one, every file read is wrong.
    static uint32_t WrongSizedLayers(const LayerSize (&sizes)[3], int32_t worldCols, int32_t worldRows);

    void AmbientEffects();
    void Reinforcements();
    void Vents();
    void Gates();
    void BossTrigger();
    // The section change, phases 103 to 108 (false: the frame ends here).
    bool SectionChangeStep(int32_t phase);
    void ExitStep();
    // Section populations.
    void PopulateSectionZero();
    void PopulateSection();
    void PopulateOne();
    void PopulateTwo();
    void PopulateThree();
    void PopulateSix();
    void PopulateEight();
    void DistantClouds(bool efect0);
    // The closing texts (31) and the road into the ending (1035); false: the frame ends.
    void ClosingTexts();
    bool EndingRoad();
};
