#pragma once
// The null backend: draws nothing, counts what it is asked to draw and can keep a log of the
// latest draw calls for tests.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "HeadlessGraphics.h"

namespace platform {

class NullGraphics : public HeadlessGraphics {
  public:
    struct DrawRecord {
        const Texture* texture = nullptr;
        size_t quadCount = 0;
        SpriteQuad firstQuad;
    };

    void Clear(uint32_t) override {}
    void DrawQuads(const Texture* texture, const SpriteQuad* quads, size_t count) override;

    uint64_t DrawCallCount() const override { return drawCalls_; }
    uint64_t QuadCount() const { return quads_; }
    // Keeps the last `maxRecords` draw calls (0, the default, keeps none and forgets the log).
    void SetDrawLogSize(size_t maxRecords);
    const std::deque<DrawRecord>& DrawLog() const { return log_; }
    void ResetCounts();

  private:
    uint64_t drawCalls_ = 0;
    uint64_t quads_ = 0;
    size_t maxRecords_ = 0;
    std::deque<DrawRecord> log_;
};

} // namespace platform
