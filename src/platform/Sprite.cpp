#include "Graphics.h"

namespace platform {

namespace {
// Enough for a busy frame's run of one texture; the vector only grows past it once.
constexpr size_t kBatchReserve = 4096;
} // namespace

void Sprite::Begin() {
    Flush();
    batch_.reserve(kBatchReserve);
    inBatch_ = true;
}

void Sprite::End() {
    Flush();
    inBatch_ = false;
}

void Sprite::OnLostDevice() {
    batch_.clear();
    batchTexture_ = nullptr;
}

void Sprite::Draw(const Texture* texture, const RectI* src, const Vec3* center, const Vec3* position,
                  uint32_t color) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return;
    const RectI r = src ? *src : RectI{0, 0, texture->Width(), texture->Height()};
    if (device_ && (color >> 24) != 0)
        device_->NoteSourceRect(texture, r);
    const Vec3 c = center ? *center : Vec3{};
    const Vec3 p = position ? *position : Vec3{};
    const float w = static_cast<float>(r.right - r.left);
    const float h = static_cast<float>(r.bottom - r.top);
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    const float u0 = static_cast<float>(r.left) / tw, u1 = static_cast<float>(r.right) / tw;
    const float v0 = static_cast<float>(r.top) / th, v1 = static_cast<float>(r.bottom) / th;

    // Corner (x, y) of the cell goes to (x - center + position), then through the transform.
    const auto corner = [&](float x, float y) {
        return transform_.Apply(Vec2{x - c.x + p.x, y - c.y + p.y});
    };
    SpriteQuad q;
    q.pos[0] = corner(0.0f, 0.0f);
    q.pos[1] = corner(w, 0.0f);
    q.pos[2] = corner(w, h);
    q.pos[3] = corner(0.0f, h);
    q.uv[0] = Vec2{u0, v0};
    q.uv[1] = Vec2{u1, v0};
    q.uv[2] = Vec2{u1, v1};
    q.uv[3] = Vec2{u0, v1};
    q.color = color;

    if (!inBatch_) {
        if (device_)
            device_->DrawQuads(texture, &q, 1);
        return;
    }
    if (texture != batchTexture_)
        Flush();
    batchTexture_ = texture;
    batch_.push_back(q);
}

// A sprite quad is a parallelogram whose u runs along its first edge and v along its last, so the
// part inside the texture is the parallelogram between the edge positions where u and v reach 0 and
// 1. Works on the span [lo, hi] of edge parameters where c0 + s (c1 - c0) lies in 0..1.
namespace {
bool InsideSpan(float c0, float c1, float& lo, float& hi) {
    lo = 0.0f;
    hi = 1.0f;
    if (c0 == c1) {
        return c0 >= 0.0f && c0 <= 1.0f;
    }
    float a = (0.0f - c0) / (c1 - c0), b = (1.0f - c0) / (c1 - c0);
    if (a > b) {
        const float t = a;
        a = b;
        b = t;
    }
    lo = a > 0.0f ? a : 0.0f;
    hi = b < 1.0f ? b : 1.0f;
    return lo < hi;
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

bool ClipQuadToTexture(SpriteQuad& q) {
    const bool inside = q.uv[0].x >= 0.0f && q.uv[0].x <= 1.0f && q.uv[1].x >= 0.0f && q.uv[1].x <= 1.0f &&
                        q.uv[0].y >= 0.0f && q.uv[0].y <= 1.0f && q.uv[3].y >= 0.0f && q.uv[3].y <= 1.0f;
    if (inside)
        return true;
    float s0, s1, t0, t1;
    if (!InsideSpan(q.uv[0].x, q.uv[1].x, s0, s1) || !InsideSpan(q.uv[0].y, q.uv[3].y, t0, t1))
        return false;
    const Vec2 p0 = q.pos[0], ds{q.pos[1].x - p0.x, q.pos[1].y - p0.y},
               dt{q.pos[3].x - p0.x, q.pos[3].y - p0.y};
    const auto at = [&](float s, float t) {
        return Vec2{p0.x + s * ds.x + t * dt.x, p0.y + s * ds.y + t * dt.y};
    };
    const float u0 = Clamp01(q.uv[0].x + s0 * (q.uv[1].x - q.uv[0].x));
    const float u1 = Clamp01(q.uv[0].x + s1 * (q.uv[1].x - q.uv[0].x));
    const float v0 = Clamp01(q.uv[0].y + t0 * (q.uv[3].y - q.uv[0].y));
    const float v1 = Clamp01(q.uv[0].y + t1 * (q.uv[3].y - q.uv[0].y));
    q.pos[0] = at(s0, t0);
    q.pos[1] = at(s1, t0);
    q.pos[2] = at(s1, t1);
    q.pos[3] = at(s0, t1);
    q.uv[0] = Vec2{u0, v0};
    q.uv[1] = Vec2{u1, v0};
    q.uv[2] = Vec2{u1, v1};
    q.uv[3] = Vec2{u0, v1};
    return true;
}

void Sprite::Flush() {
    if (!batch_.empty() && device_)
        device_->DrawQuads(batchTexture_, batch_.data(), batch_.size());
    batch_.clear();
    batchTexture_ = nullptr;
}

} // namespace platform
