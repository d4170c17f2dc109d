#include "Graphics.h"

namespace platform {

namespace {
// Enough for a busy frame's run of one texture; the vector only grows past it once.
constexpr size_t kBatchReserve = 4096;

// Clips the source span a..b (either way round: b < a draws mirrored) to 0..size. The texel at
// a + t sits at offset t from the cell's origin whichever way the span runs, so the clipped span
// keeps the offsets of the part that remains. False when nothing of it lies inside.
bool ClipSpan(int32_t a, int32_t b, int32_t size, int32_t& clippedA, int32_t& clippedB) {
    clippedA = a < 0 ? 0 : (a > size ? size : a);
    clippedB = b < 0 ? 0 : (b > size ? size : b);
    const bool inside = a >= 0 && a <= size && b >= 0 && b <= size;
    return inside || clippedA != clippedB;
}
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
    // The part of the source outside the texture draws nothing: no backend reads past its edge.
    RectI in;
    if (!ClipSpan(r.left, r.right, texture->Width(), in.left, in.right) ||
        !ClipSpan(r.top, r.bottom, texture->Height(), in.top, in.bottom))
        return;
    const Vec3 c = center ? *center : Vec3{};
    const Vec3 p = position ? *position : Vec3{};
    const float x0 = static_cast<float>(in.left - r.left), x1 = static_cast<float>(in.right - r.left);
    const float y0 = static_cast<float>(in.top - r.top), y1 = static_cast<float>(in.bottom - r.top);
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    const float u0 = static_cast<float>(in.left) / tw, u1 = static_cast<float>(in.right) / tw;
    const float v0 = static_cast<float>(in.top) / th, v1 = static_cast<float>(in.bottom) / th;

    // Corner (x, y) of the cell goes to (x - center + position), then through the transform.
    const auto corner = [&](float x, float y) {
        return transform_.Apply(Vec2{x - c.x + p.x, y - c.y + p.y});
    };
    SpriteQuad q;
    q.pos[0] = corner(x0, y0);
    q.pos[1] = corner(x1, y0);
    q.pos[2] = corner(x1, y1);
    q.pos[3] = corner(x0, y1);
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

void Sprite::Flush() {
    if (!batch_.empty() && device_)
        device_->DrawQuads(batchTexture_, batch_.data(), batch_.size());
    batch_.clear();
    batchTexture_ = nullptr;
}

} // namespace platform
