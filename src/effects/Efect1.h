#pragma once
// The effect and scenery pool (group 20): up to 400 short-lived effects and pieces of scenery -
// burning wrecks, shock rings, fragments, smoke, stars, drifting solid obstacles - drawn in layers.
// Kinds below 1000 live in the world and are projected every frame; kinds from 1000 on are placed
// on the screen by their adders. Entries that follow another keep its index, never a pointer.
#include <cstdint>

#include "EffectEntryTable.h"
#include "core/Task.h"

class Efect1 : public TaskEx {
  public:
    static constexpr int kEntries = 400;

    Efect1();
    // x, y are world px below kind 1000, screen px from 1000 on. A full pool drops the request.
    void AddEntry(int32_t entryKind, float x, float y, float scale, float entryAngle, float param,
                  int32_t link, int32_t variant);
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;
    int32_t LiveEntryCount() const override;
    // 6 when the screen rectangle overlaps a solid drifting obstacle, else -1 (strict edges).
    int32_t HitTestSolid(float left, float top, float right, float bottom) const;
    void ResetPool();
    // The largest entryId among the entries of that kind below usedCount, -1 when there is none.
    int32_t MaxIdOfType(int32_t entryKind) const;
    void FreeEntry(int32_t index);

    int32_t& usedCount() { return counter; }
    int32_t usedCount() const { return counter; }

    EffectEntryTable<kEntries> e;

  private:
    void SetSource(int32_t i, float left, float top, float right, float bottom) {
        e.SetCell(i, left, top, right, bottom);
    }
    // Depth factor of the projection at the add (kinds 8 and 10 get theirs only from the update).
    float AddDepth(int32_t i) const;
    void Project(int32_t i);
    void ProjectStar(int32_t i);
    void DrawEntry(platform::Sprite* sprite, int32_t i);

    // Per-kind set-up and steps, one family per source file: the scenery (obstacles, stars,
    // streaks, installations), the final stage's sky and the battle leftovers (everything else).
    static bool IsSceneryKind(int32_t entryKind);
    static bool IsFinalStageKind(int32_t entryKind);
    void SetUpBattleKind(int32_t i, int32_t variant);
    void SetUpSceneryKind(int32_t i, int32_t variant);
    void StepBattleKind(int32_t i);
    void StepSceneryKind(int32_t i);
    void StepWreck(int32_t i);
    void StepFragment(int32_t i);
    void StepPuff(int32_t i);
    void StepHeavyFragment(int32_t i);
    void StepObstacle(int32_t i);
    void StepInstallation(int32_t i);
    void AddDustIfStage2(int32_t i);

    // The final stage's sky: clouds, islands, land masses, the burning hulk and its part, and the
    // smoke puffs they shed.
    struct Spot; // where a puff or blast goes, relative to its source
    void SetUpFinalStageKind(int32_t i, int32_t variant);
    void StepFinalStageKind(int32_t i);
    void SetUpCloud(int32_t i);
    void SetUpIsland(int32_t i);
    void SetUpLandMass(int32_t i);
    void SetUpHulk(int32_t i, int32_t variant);
    void StepCloud(int32_t i);
    void StepSmokePuff(int32_t i);
    void StepHulk(int32_t i);
    void StepHulkPart(int32_t i);
    void DrawSpot(int32_t i, const Spot& spot, float& x, float& y);
    void AddSmokePuff(int32_t i, float scaleDivisor, float scaleBase, int32_t layerStep, const Spot& spot);
    void AddHulkBlast(int32_t i, const Spot& spot);
    void BurnOnChance(int32_t i, int32_t chance, const Spot (&spots)[3]);

    // The ending scenes' screen kinds: the break-in (gates, decoys), the main frame and its parts,
    // the readouts, the particles, the backdrop and the falling bits.
    static bool IsEndingKind(int32_t entryKind);
    int32_t CountOfKind(int32_t entryKind) const;
    // The parent's index, or -1 after freeing a part whose index lies outside the pool.
    int32_t ParentOf(int32_t i);
    void SetUpEndingKind(int32_t i, int32_t variant);
    void SetUpBreakIn(int32_t i, int32_t variant);
    void SetUpMainFrame(int32_t i, int32_t variant);
    void SetUpFrame(int32_t i);
    void SetUpWing(int32_t i, int32_t variant);
    void SetUpPanel(int32_t i, int32_t variant);
    void SetUpDrift(int32_t i, int32_t variant);
    void StepEndingKind(int32_t i);
    void StepDecoy(int32_t i);
    void StepGate(int32_t i);
    void StepBreakInPart(int32_t i);
    void StepCore(int32_t i);
    void StepFramePart(int32_t i);
    void StepCells(int32_t i, int32_t hold, int32_t cells, float left, float top);
    void StepReadout(int32_t i);
    void StepParticle(int32_t i);
};
