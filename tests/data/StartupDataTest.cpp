// The game started on the stand-in data: no message at all, every start-up sheet and effect loaded,
// and the cells the drawing code relies on as it expects them.
#include <gtest/gtest.h>

#include "core/Gdat.h"
#include "core/SoundBank.h"
#include "core/globals.h"
#include "harness/GameHarness.h"

namespace StartupDataTest_file {

namespace {

// Dereferences the slot without a check, so the slot must already hold a texture.
uint32_t Texel(int slot, int x, int y) {
    return textureSlots[slot]->image.At(x, y);
}

TEST(StartupDataTest, StartsWithoutAnyMessageAndEverySheetAndEffectLoaded) {
    // Without the data tool's path there is no data to start on, so the test stops here.
    ASSERT_FALSE(GameHarness::DataToolPath().empty()) << "the data tool is built with the tests";
    GameHarness h(HarnessBackend::Software, true);
    ASSERT_TRUE(h.Start());
    // Each message recorded during Start is its own failure, naming its caption and text.
    for (const auto& m : h.System().Messages()) {
        ADD_FAILURE() << "message at start-up: " << m.caption << " / " << m.text;
    }
    for (const StartupSheet& s : StartupSheets()) {
        ASSERT_NE(textureSlots[s.slot], nullptr) << s.name;
        // Every start-up sheet is square, with both sides equal to its listed size.
        EXPECT_EQ(textureSlots[s.slot]->Width(), static_cast<int>(s.size)) << s.name;
        EXPECT_EQ(textureSlots[s.slot]->Height(), static_cast<int>(s.size)) << s.name;
    }
    // Effect ids run from 1 to kSoundEffectCount inclusive.
    for (int id = 1; id <= kSoundEffectCount; ++id) {
        EXPECT_TRUE(h.Audio().EffectLoaded(id)) << SoundEffectFile(id);
    }
    // Thirty more steps must still leave no message and the game in its running state.
    h.Step(30);
    EXPECT_TRUE(h.System().Messages().empty());
    EXPECT_EQ(runState, kRunRunning);
}

TEST(StartupDataTest, SheetsHoldTheCellsTheDrawingCodeStretches) {
    GameHarness h(HarnessBackend::Null, true);
    ASSERT_TRUE(h.Start());
    struct Case {
        const char* what;
        int slot, x, y;
        uint32_t texel;
    } cases[] = {
        {"the fade's black cell", 12, 0, 96, 0xFF000000u},
        {"the fade's black cell", 12, 31, 127, 0xFF000000u},
        {"the black texel of the bars and the message box", 0, 8, 500, 0xFF000000u},
        {"the pause panel cell", 0, 151, 501, 0xFFFFFFFFu},
        {"the side panel's ground", 0, 144, 464, 0xFFFFFFFFu},
        {"the side panel's ground", 0, 175, 495, 0xFFFFFFFFu},
        {"the dust texel", 0, 136, 456, 0xFFFFFFFFu},
        {"the radar dots", 0, 128, 448, 0xFFFFFFFFu},
        {"the gauge fill", 17, 0, 0, 0xFFFFFFFFu},
        {"the gauge fill", 17, 255, 23, 0xFFFFFFFFu},
    };
    // Each listed texel must match exactly, alpha included, at its slot and coordinates.
    for (const Case& c : cases) {
        ASSERT_NE(textureSlots[c.slot], nullptr) << c.what;
        EXPECT_EQ(Texel(c.slot, c.x, c.y), c.texel) << c.what << " at " << c.x << "," << c.y;
    }
    // The glyph of 'A' and the counter's digit 8 are white on a clear ground.
    auto whiteIn = [](int slot, int x0, int y0, int w, int hgt) {
        int white = 0, clear = 0;
        for (int y = y0; y < y0 + hgt; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                // A texel counts as white only if it is exactly opaque white, and as clear only if
                // its alpha is zero, so part-transparent pixels count as neither.
                white += Texel(slot, x, y) == 0xFFFFFFFFu ? 1 : 0;
                clear += (Texel(slot, x, y) >> 24) == 0 ? 1 : 0;
            }
        }
        return std::make_pair(white, clear);
    };
    // The font sheet in slot 10 lays characters from the space (code 32) in rows of sixteen
    // 16-by-24 cells: 'A' is 65 - 32 = 33, so column 1, row 2, at x 16, y 48.
    const auto glyphA = whiteIn(10, (('A' - 32) % 16) * 16, (('A' - 32) / 16) * 24, 16, 24);
    EXPECT_GT(glyphA.first, 20);
    EXPECT_GT(glyphA.second, 100);
    // The digit sheet in slot 20 has 32-by-40 cells in one row, so digit 8 starts at x 256.
    const auto digit8 = whiteIn(20, 32 * 8, 0, 32, 40);
    EXPECT_GT(digit8.first, 100);
    EXPECT_GT(digit8.second, 200);
}

} // namespace

} // namespace StartupDataTest_file
