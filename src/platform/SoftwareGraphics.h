#pragma once
// The software backend: draws sprites into a 1024 x 768 ARGB buffer in memory, so tests can read
// pixels and tools can save screenshots.
//
// Quads are drawn as two triangles (0-1-2, 0-2-3) with pixel centres at +0.5 and the top-left fill
// rule, so quads that share an edge never cover a pixel twice. Texels are sampled NEAREST with an
// affine mapping; the colour modulates each channel as round(t * c / 255), that is
// (t * c + 127) / 255; blending is source alpha / inverse source alpha, rounded the same way, and
// the buffer stays opaque (alpha 0xFF).
#include <cstdint>

#include "HeadlessGraphics.h"

namespace platform {

class SoftwareGraphics : public HeadlessGraphics {
  public:
    SoftwareGraphics();

    void Clear(uint32_t argb) override;
    void DrawQuads(const Texture* texture, const SpriteQuad* quads, size_t count) override;
    uint64_t DrawCallCount() const override { return drawCalls_; }
    // While off, clears and draws are counted but paint nothing: a long run of which only a few
    // frames are looked at paints just those.
    void SetPainting(bool on) { painting_ = on; }

    const Image& BackBuffer() const { return backBuffer_; }
    // 0 outside the buffer.
    uint32_t Pixel(int x, int y) const;

  private:
    struct Vertex {
        int64_t x, y; // fixed point, kSubpixelBits fractional bits
        double u, v;  // in texels
    };
    void DrawTriangle(Vertex a, Vertex b, Vertex c, const Texture* texture, uint32_t color);

    Image backBuffer_;
    uint64_t drawCalls_ = 0;
    bool painting_ = true;
};

} // namespace platform
