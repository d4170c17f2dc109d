#include "SoftwareGraphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Vertices snap to 1/256 pixel; integer edge functions then decide coverage exactly, and the
// fill rule holds on shared edges whatever the float positions were.
constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixel = int64_t{1} << kSubpixelBits;
constexpr int64_t kHalfPixel = kSubpixel / 2;
// Keeps every edge-function product inside 64 bits. A quad reaching past this is not a sprite.
constexpr float kMaxCoord = 1 << 21;

bool ToFixed(float f, int64_t& out) {
    if (!std::isfinite(f) || std::fabs(f) > kMaxCoord)
        return false;
    out = std::llround(static_cast<double>(f) * static_cast<double>(kSubpixel));
    return true;
}

double FiniteOrZero(float f) {
    return std::isfinite(f) ? static_cast<double>(f) : 0.0;
}

int64_t FloorDiv(int64_t a, int64_t b) { // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// round(a * b / 255) for a, b in 0..255.
uint32_t MulDiv255(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

uint32_t Channel(uint32_t c, int shift) {
    return (c >> shift) & 0xFF;
}

} // namespace

SoftwareGraphics::SoftwareGraphics() {
    backBuffer_.width = kBackBufferWidth;
    backBuffer_.height = kBackBufferHeight;
    backBuffer_.pixels.assign(static_cast<size_t>(kBackBufferWidth) * kBackBufferHeight, 0xFF000000u);
}

uint32_t SoftwareGraphics::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= backBuffer_.width || y >= backBuffer_.height)
        return 0;
    return backBuffer_.At(x, y);
}

void SoftwareGraphics::Clear(uint32_t argb) {
    if (!painting_)
        return;
    const RectI& vp = Viewport();
    const uint32_t opaque = argb | 0xFF000000u; // the back buffer has no alpha channel
    for (int y = vp.top; y < vp.bottom; ++y) {
        uint32_t* row = &backBuffer_.At(0, y);
        std::fill(row + vp.left, row + vp.right, opaque);
    }
}

void SoftwareGraphics::DrawQuads(const Texture* texture, const SpriteQuad* quads, size_t count) {
    ++drawCalls_;
    if (!painting_)
        return;
    if (texture &&
        (texture->Width() <= 0 || texture->Height() <= 0 ||
         texture->image.pixels.size() != static_cast<size_t>(texture->Width()) * texture->Height()))
        return;
    const double tw = texture ? texture->Width() : 1.0;
    const double th = texture ? texture->Height() : 1.0;
    for (size_t i = 0; i < count; ++i) {
        SpriteQuad q = quads[i];
        if (texture && !ClipQuadToTexture(q))
            continue; // nothing of its source lies inside the texture
        Vertex v[4];
        bool usable = true;
        for (int k = 0; k < 4 && usable; ++k) {
            usable = ToFixed(q.pos[k].x, v[k].x) && ToFixed(q.pos[k].y, v[k].y);
            v[k].u = FiniteOrZero(q.uv[k].x) * tw;
            v[k].v = FiniteOrZero(q.uv[k].y) * th;
        }
        if (!usable)
            continue;
        DrawTriangle(v[0], v[1], v[2], texture, q.color);
        DrawTriangle(v[0], v[2], v[3], texture, q.color);
    }
}

void SoftwareGraphics::DrawTriangle(Vertex a, Vertex b, Vertex c, const Texture* texture, uint32_t color) {
    int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0)
        return;
    if (area < 0) { // mirrored or rotated past a half turn: same triangle, other winding
        std::swap(b, c);
        area = -area;
    }
    const Vertex* vs[3] = {&a, &b, &c};

    // Edge i runs from vertex i+1 to vertex i+2; its function at a point is area * (weight of
    // vertex i), positive inside. A pixel centre exactly on an edge belongs to the triangle only
    // when that edge is a top edge (horizontal, interior below) or a left edge.
    struct Edge {
        int64_t dx, dy, px, py;
        int64_t threshold; // 0 on top/left edges, else 1: E >= threshold means covered
    };
    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        const Vertex& p = *vs[(i + 1) % 3];
        const Vertex& q = *vs[(i + 2) % 3];
        Edge& e = edges[i];
        e.dx = q.x - p.x;
        e.dy = q.y - p.y;
        e.px = p.x;
        e.py = p.y;
        const bool topLeft = (e.dy == 0 && e.dx > 0) || e.dy < 0;
        e.threshold = topLeft ? 0 : 1;
    }

    // Pixels whose centres (X + 0.5, Y + 0.5) lie in the bounding box, clipped to the viewport.
    const RectI& vp = Viewport();
    const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const int64_t x0 = std::max<int64_t>(CeilDiv(minX - kHalfPixel, kSubpixel), vp.left);
    const int64_t x1 = std::min<int64_t>(FloorDiv(maxX - kHalfPixel, kSubpixel), vp.right - 1);
    const int64_t y0 = std::max<int64_t>(CeilDiv(minY - kHalfPixel, kSubpixel), vp.top);
    const int64_t y1 = std::min<int64_t>(FloorDiv(maxY - kHalfPixel, kSubpixel), vp.bottom - 1);
    if (x0 > x1 || y0 > y1)
        return;

    const double invArea = 1.0 / static_cast<double>(area);
    const uint32_t ca = Channel(color, 24), cr = Channel(color, 16), cg = Channel(color, 8),
                   cb = Channel(color, 0);
    const int texW = texture ? texture->Width() : 1;
    const int texH = texture ? texture->Height() : 1;
    const double maxU = texW - 1, maxV = texH - 1;
    // Held in locals: the stores to the back buffer could otherwise alias the texture's fields.
    const uint32_t* texels = texture ? texture->image.pixels.data() : nullptr;
    const size_t texStride = static_cast<size_t>(texW);

    for (int64_t y = y0; y <= y1; ++y) {
        const int64_t centreY = y * kSubpixel + kHalfPixel;
        // Along the row each edge function is rowE + stepE * X, exactly; solve for the covered span.
        int64_t rowE[3], stepE[3];
        int64_t spanStart = x0, spanEnd = x1;
        for (int i = 0; i < 3; ++i) {
            const Edge& e = edges[i];
            rowE[i] = e.dx * (centreY - e.py) - e.dy * (kHalfPixel - e.px);
            stepE[i] = -e.dy * kSubpixel;
            if (stepE[i] > 0)
                spanStart = std::max(spanStart, CeilDiv(e.threshold - rowE[i], stepE[i]));
            else if (stepE[i] < 0)
                spanEnd = std::min(spanEnd, FloorDiv(rowE[i] - e.threshold, -stepE[i]));
            else if (rowE[i] < e.threshold)
                spanEnd = spanStart - 1;
        }
        if (spanStart > spanEnd)
            continue;

        // Texture coordinates are affine in X along the row: u = rowU + stepU * X.
        const double rowU = (static_cast<double>(rowE[0]) * a.u + static_cast<double>(rowE[1]) * b.u +
                             static_cast<double>(rowE[2]) * c.u) *
                            invArea;
        const double stepU = (static_cast<double>(stepE[0]) * a.u + static_cast<double>(stepE[1]) * b.u +
                              static_cast<double>(stepE[2]) * c.u) *
                             invArea;
        const double rowV = (static_cast<double>(rowE[0]) * a.v + static_cast<double>(rowE[1]) * b.v +
                             static_cast<double>(rowE[2]) * c.v) *
                            invArea;
        const double stepV = (static_cast<double>(stepE[0]) * a.v + static_cast<double>(stepE[1]) * b.v +
                              static_cast<double>(stepE[2]) * c.v) *
                             invArea;

        uint32_t* row = &backBuffer_.At(0, static_cast<int>(y));
        for (int64_t x = spanStart; x <= spanEnd; ++x) {
            uint32_t texel = 0xFFFFFFFFu; // no texture: white
            if (texels) {
                const double u = rowU + stepU * static_cast<double>(x);
                const double v = rowV + stepV * static_cast<double>(x);
                const int tx = static_cast<int>(std::clamp(u, 0.0, maxU));
                const int ty = static_cast<int>(std::clamp(v, 0.0, maxV));
                texel = texels[static_cast<size_t>(ty) * texStride + static_cast<size_t>(tx)];
            }
            // Alpha 0 and 255 need no special case: the formula gives the background or the texel
            // exactly.
            const uint32_t alpha = MulDiv255(Channel(texel, 24), ca);
            const uint32_t inv = 255 - alpha;
            const auto blend = [alpha, inv](uint32_t s, uint32_t d) {
                return (s * alpha + d * inv + 127) / 255;
            };
            uint32_t& dst = row[x];
            const uint32_t d = dst;
            dst = 0xFF000000u | blend(MulDiv255(Channel(texel, 16), cr), Channel(d, 16)) << 16 |
                  blend(MulDiv255(Channel(texel, 8), cg), Channel(d, 8)) << 8 |
                  blend(MulDiv255(Channel(texel, 0), cb), Channel(d, 0));
        }
    }
}

} // namespace platform
