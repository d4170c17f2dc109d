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

void Sprite::Flush() {
    if (!batch_.empty() && device_)
        device_->DrawQuads(batchTexture_, batch_.data(), batch_.size());
    batch_.clear();
    batchTexture_ = nullptr;
}

} // namespace platform
