#pragma once
// Shared pieces of the text, score and clock tests: a fresh task arena with the start-up globals,
// and a sprite on the null backend that logs every glyph it is handed.
#include <gtest/gtest.h>

#include <memory>

#include "audio/AudioFixtures.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"
#include "platform/Graphics.h"
#include "platform/NullGraphics.h"
#include "text/GlyphSheet.h"

namespace texttest {

// A fresh arena and the globals as start-up leaves them; every task goes at the end.
class ArenaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessGlobals();
        InitTaskArena();
    }
    void TearDown() override {
        ShutdownTaskArena();
        ResetProcessGlobals();
    }
    template <class T> static T* First(int32_t group) { return static_cast<T*>(FindTaskByGroup(group, 0)); }
};

// A sprite outside any batch, so every Draw reaches the device as one logged call, and blank
// textures in the slots a test names (given back at the end).
class DrawProbe {
  public:
    DrawProbe() : sprite_(&device_) { device_.SetDrawLogSize(100000); }
    ~DrawProbe() {
        for (int slot = 0; slot < kTextureSlotCount; ++slot) {
            if (owned_[slot] != nullptr) {
                device_.ReleaseTexture(owned_[slot]);
                textureSlots[slot] = saved_[slot];
            }
        }
    }
    void GiveSlot(int slot, int width, int height) {
        platform::Image image;
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
        saved_[slot] = textureSlots[slot];
        owned_[slot] = device_.CreateTexture(image);
        textureSlots[slot] = owned_[slot];
    }
    platform::Sprite* Sprite() { return &sprite_; }
    const std::deque<platform::NullGraphics::DrawRecord>& Log() const { return device_.DrawLog(); }
    void Clear() {
        device_.SetDrawLogSize(0);
        device_.SetDrawLogSize(100000);
    }
    // The screen centre of a logged quad.
    static platform::Vec2 Centre(const platform::NullGraphics::DrawRecord& r) {
        const platform::SpriteQuad& q = r.firstQuad;
        return platform::Vec2{(q.pos[0].x + q.pos[2].x) / 2.0f, (q.pos[0].y + q.pos[2].y) / 2.0f};
    }
    static platform::Vec2 Size(const platform::NullGraphics::DrawRecord& r) {
        const platform::SpriteQuad& q = r.firstQuad;
        return platform::Vec2{q.pos[2].x - q.pos[0].x, q.pos[2].y - q.pos[0].y};
    }
    // The texel rectangle of a logged quad, for a texture of the given size.
    static platform::RectI Source(const platform::NullGraphics::DrawRecord& r, int width, int height) {
        const platform::SpriteQuad& q = r.firstQuad;
        return platform::RectI{
            static_cast<int32_t>(q.uv[0].x * width + 0.5f), static_cast<int32_t>(q.uv[0].y * height + 0.5f),
            static_cast<int32_t>(q.uv[2].x * width + 0.5f), static_cast<int32_t>(q.uv[2].y * height + 0.5f)};
    }

  private:
    platform::NullGraphics device_;
    platform::Sprite sprite_;
    platform::Texture* owned_[kTextureSlotCount] = {};
    platform::Texture* saved_[kTextureSlotCount] = {};
};

// The game started headless with every sound effect in place and no task left in the list, so a
// test hears exactly the sounds its own tasks play.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int id = 1; id <= kSoundEffectCount; ++id) {
            audiotest::WriteFile(std::string("DATA/wav/") + SoundEffectFile(id), audiotest::MakeWav(10));
        }
        ASSERT_TRUE(h.Start());
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        h.Audio().ClearCalls();
    }
    int Played(int id) {
        int n = 0;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            n += call.id == id ? 1 : 0;
        }
        return n;
    }
    GameHarness h{HarnessBackend::Null, false};
};

// Checks one glyph drawn at scale 2 with its cell centred on (cx, cy) against the glyph sheet: every
// opaque white texel must be lit (green above 200), every clear one dark. Counts into checked/lit.
inline void ExpectGlyphAt(GameHarness& h, const platform::Image& sheet, char c, float cx, float cy,
                          int& checked, int& lit) {
    const platform::RectI cell = GlyphSheet::Cell(static_cast<uint8_t>(c));
    for (int ty = 0; ty < 24; ++ty) {
        for (int tx = 0; tx < 16; ++tx) {
            const uint32_t texel = sheet.At(cell.left + tx, cell.top + ty);
            const int sx = static_cast<int>(cx - 16.0f) + 2 * tx + 1;
            const int sy = static_cast<int>(cy - 24.0f) + 2 * ty + 1;
            const uint32_t green = (h.Pixel(sx, sy) >> 8) & 0xFF;
            if (texel == 0xFFFFFFFFu) {
                ++checked;
                lit += green > 200 ? 1 : 0;
                EXPECT_GT(green, 200u) << c << " texel " << tx << "," << ty;
            } else if ((texel >> 24) == 0) {
                EXPECT_LT(green, 40u) << c << " texel " << tx << "," << ty;
            }
        }
    }
}

} // namespace texttest
