#pragma once
// Shared pieces of the HUD tests: a fresh arena with the start-up globals, a logging sprite with
// plain textures in the slots the gauges, radar and counter panel draw from, and a ship to read.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/Player.h"
#include "text/TextFixtures.h"

namespace hudtest {

class HudTest : public texttest::ArenaTest {
  protected:
    void SetUp() override {
        texttest::ArenaTest::SetUp();
        drawCount = 0;
        for (int slot : {0, 17, 20, 28}) {
            probe.GiveSlot(slot, 512, 512);
        }
        probe.GiveSlot(10, 256, 256);
    }
    // A ship with the given gauge; the rest of its loadout is empty.
    static Player* Ship(float hp, float maxHp) {
        Player* p = CreateTask<Player>(0.5f, 2, nullptr);
        p->hp = hp;
        p->maxHp = maxHp;
        return p;
    }
    // The slot a logged draw used (-1 when none of ours).
    static int SlotOf(const platform::NullGraphics::DrawRecord& r) {
        for (int s = 0; s < kTextureSlotCount; ++s) {
            if (textureSlots[s] != nullptr && textureSlots[s] == r.texture) {
                return s;
            }
        }
        return -1;
    }
    static platform::RectI Source(const platform::NullGraphics::DrawRecord& r) {
        const int slot = SlotOf(r);
        const int size = slot == 10 ? 256 : 512;
        return texttest::DrawProbe::Source(r, size, size);
    }
    texttest::DrawProbe probe;
};

} // namespace hudtest
