#pragma once
// A small world for the effect pools: a fresh task arena, a 4096 px square world with the camera in
// its middle, plain textures in every slot and a sprite on the null backend that logs each draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Graphics.h"
#include "platform/NullGraphics.h"
#include "stages/StageBase.h"

// A running stage whose every map cell is `cell`.
class FixedTileStage : public StageBase {
  public:
    FixedTileStage() {}
    void ResetScrollWindow() override {}
    int32_t TileAt(float, float) override { return cell; }
    int32_t cell = 0;
};

class EffectFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGameGlobals();
        InitTaskArena();
        runState = kRunRunning;
        stageId = 1;
        worldWidth = worldHeight = 4096.0f;
        cameraX = cameraY = 2048.0f;
        viewAngle = 0.0f;
        drawCount = 0;
        platform::Image img;
        img.width = img.height = 8;
        img.pixels.assign(64, 0xFFFFFFFFu);
        for (int s = 0; s < kTextureSlotCount; ++s) {
            textureSlots[s] = graphics.CreateTexture(img);
        }
        graphics.SetDrawLogSize(100000);
        sprite = std::make_unique<platform::Sprite>(&graphics);
    }
    void TearDown() override {
        for (auto& t : textureSlots) {
            t = nullptr;
        }
        ShutdownTaskArena();
    }
    // The slot each logged draw used, in order.
    std::vector<int> DrawnSlots() const {
        std::vector<int> slots;
        for (const auto& rec : graphics.DrawLog()) {
            for (int s = 0; s < kTextureSlotCount; ++s) {
                if (textureSlots[s] == rec.texture) {
                    slots.push_back(s);
                    break;
                }
            }
        }
        return slots;
    }
    // A world point that projects onto the given screen point (view angle 0, depth 1).
    static float WorldX(float screenX) { return cameraX + (screenX - viewAnchorX); }
    static float WorldY(float screenY) { return cameraY + (screenY - viewAnchorY); }

    platform::NullGraphics graphics;
    std::unique_ptr<platform::Sprite> sprite;
};

// Updates the pool until entry `index` is free; the number of updates, or -1 when it is still in use
// after `cap` of them.
template <class Pool> int UpdatesUntilFree(Pool* pool, int index, int cap) {
    for (int n = 1; n <= cap; ++n) {
        pool->Update();
        if (pool->e.kind[index] == 9999) {
            return n;
        }
    }
    return -1;
}

// Counts the generator's draws made by `fn`.
template <class Fn> uint64_t DrawsMadeBy(Fn fn) {
    const uint64_t before = GameRandCount();
    fn();
    return GameRandCount() - before;
}
