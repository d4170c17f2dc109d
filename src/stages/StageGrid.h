#pragma once
// The map layers of a stage, kept inside the task: `Capacity` x `Capacity` cells each (the row
// stride), the tile layer `cells` and, for stages that place ground objects, `objectMap`.
#include <cstdint>

#include "StageBase.h"
#include "core/StateSink.h"

template <int32_t Capacity, bool ObjectLayer = false> class StageGrid : public StageBase {
  public:
    static constexpr int32_t kCapacity = Capacity;
    static constexpr int32_t kCells = Capacity * Capacity;

    int32_t* LayerCells(int32_t layer) override {
        if (layer == kLayerTiles) {
            return cells;
        }
        if constexpr (ObjectLayer) {
            if (layer == kLayerObjects) {
                return objectMap;
            }
        }
        return nullptr;
    }
    using StageBase::LayerCells;

    void DigestFields(StateSink& s) const override {
        StageBase::DigestFields(s);
        s.Add("cells", cells);
        s.Add("objectMap", objectMap);
    }

    // Not initialised here: the task block comes zero-filled, and cells the file does not reach
    // stay 0.
    int32_t cells[kCells];
    int32_t objectMap[ObjectLayer ? kCells : 1];

  protected:
    StageGrid() { capacity = Capacity; }
};
