// The message window on the software screen: the box behind a briefing, the text as far as it is
// typed (left-aligned and centred), and the speaker panel of the story scenes. Screenshots go to
// the build folder.
#include "harness/TestPaths.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioFixtures.h"
#include "core/DataAddend.h"
#include "text/ControlMessage.h"
#include "text/TextFixtures.h"

namespace ControlMessageDrawTest_file {

namespace {

// Two lines; the last needs two bytes before its end marker to show whole when centred.
constexpr const char* kFile = "-EFIRST  @E\r\n-EHELLO PILOT+EGOOD LUCK  @E\r\n";

// Text is drawn at 230 grey; the box is white at alpha 64 over black.
bool Bright(uint32_t pixel) {
    return ((pixel >> 8) & 0xFF) > 150;
}
uint32_t Green(uint32_t pixel) {
    return (pixel >> 8) & 0xFF;
}

class ControlMessageDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        ASSERT_NE(textureSlots[10], nullptr) << "the data tool made no glyph sheet";
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        std::vector<uint8_t> bytes(kFile, kFile + std::string(kFile).size());
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(b - kDataAddend);
        }
        audiotest::WriteFile("DATA/msg/Message.gmsg", bytes);
        ControlMessage* window = CreateTask<ControlMessage>(0.995f);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(runState, kRunRunning);
        window->slideOffset = 0.0f;
        window->slideMode = 1;
    }
    void TearDown() override {
        if (face != nullptr) {
            textureSlots[16] = nullptr;
            h.Graphics().ReleaseTexture(face);
        }
    }
    // The arena moves tasks between frames: find the window again after stepping.
    static ControlMessage* Window() {
        return static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
    }
    void Shot(const char* name) {
        EXPECT_TRUE(h.SaveScreenshot(std::string(test::BinaryDir()) + "/" + name));
    }
    // Bright pixels in the rectangle [x0, x1) x [y0, y1).
    int BrightIn(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += Bright(h.Pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    // Left and right edge of the bright pixels in a band of rows; {-1, -1} when there are none.
    std::pair<int, int> BrightSpan(int y0, int y1) {
        int left = -1, right = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (Bright(h.Pixel(x, y))) {
                    left = left < 0 || x < left ? x : left;
                    right = x > right ? x : right;
                }
            }
        }
        return {left, right};
    }

    GameHarness h{HarnessBackend::Software, true};
    platform::Texture* face = nullptr;
};

TEST_F(ControlMessageDrawTest, ABriefingShowsItsBoxAndTheTextTypedSoFar) {
    // Speaker 1 has the box; left-aligned from x 64; one character every second frame.
    Window()->OpenMessage(1, 1, 64.0f, 336.0f, 400, 1, ControlMessage::kLeftAligned);
    ASSERT_EQ(std::string(Window()->page), "HELLO PILOT\nGOOD LUCK  ");
    h.Step(32);
    ASSERT_EQ(Window()->counter, 16) << "\"HELLO PILOT\", the line break and \"GOOD\"";
    ASSERT_EQ(Window()->boxAlpha, 64);
    Shot("control-message-briefing.png");

    // Each typed letter has lit pixels in its 12 x 18 place: the advance is 8.8, a line 18 high.
    const float a = 8.8f;
    const struct Line {
        const char* text;
        float y;
    } lines[] = {{"HELLO PILOT", 336.0f}, {"GOOD", 354.0f}};
    for (const Line& line : lines) {
        for (int k = 0; line.text[k] != '\0'; ++k) {
            if (line.text[k] == ' ') {
                continue;
            }
            const int x = static_cast<int>(64.0f + a * static_cast<float>(k + 1));
            const int y = static_cast<int>(line.y);
            EXPECT_GE(BrightIn(x - 6, y - 9, x + 6, y + 9), 8) << line.text << " letter " << k;
        }
    }
    // Nothing typed past "GOOD" nor past the first line's end.
    const int goodRight = static_cast<int>(64.0f + a * 4.0f) + 7;
    EXPECT_EQ(BrightIn(goodRight, 345, 790, 364), 0) << "\" LUCK\" is not typed yet";
    EXPECT_EQ(BrightIn(static_cast<int>(64.0f + a * 11.0f) + 7, 326, 790, 345), 0);
    EXPECT_EQ(BrightIn(0, 0, 1024, 320), 0) << "no text above the window";

    // The box: 800 wide, 18 x (1 + 4) high, centred on y 336 + 9; the sheet's black texel drawn
    // translucent, so it stays dark over the black field.
    for (const auto& p : std::vector<std::pair<int, int>>{{4, 303}, {790, 303}, {400, 387}, {700, 345}}) {
        EXPECT_LT(Green(h.Pixel(p.first, p.second)), 8u) << p.first << "," << p.second;
    }
    for (const auto& p : std::vector<std::pair<int, int>>{{400, 296}, {400, 394}, {850, 345}}) {
        EXPECT_LT(Green(h.Pixel(p.first, p.second)), 10u) << "outside the box " << p.first << "," << p.second;
    }

    // Fully typed, the rest of the second line shows.
    h.Step(40);
    EXPECT_EQ(Window()->counter, Window()->pageLength);
    EXPECT_GT(BrightIn(goodRight, 345, 160, 364), 30) << "\" LUCK\"";
    Shot("control-message-briefing-typed.png");
}

TEST_F(ControlMessageDrawTest, CentredLinesAreCentredOnXAndHaveNoBox) {
    Window()->OpenMessage(1, -1, 400.0f, 200.0f, 400, 0, 1);
    h.Step(30);
    ASSERT_EQ(Window()->counter, Window()->pageLength);
    Shot("control-message-centred.png");
    const float h18 = 18.0f;
    for (int k = 0; k < 2; ++k) {
        const int y = static_cast<int>(200.0f + h18 * static_cast<float>(k));
        const std::pair<int, int> span = BrightSpan(y - 9, y + 9);
        ASSERT_GE(span.first, 0) << "line " << k << " shows";
        EXPECT_NEAR((span.first + span.second) / 2.0, 400.0, 2.0) << "line " << k;
        // "HELLO PILOT": 11 places of 8.8; "GOOD LUCK": 9.
        const double width = (k == 0 ? 10 : 8) * 8.8;
        EXPECT_NEAR(span.second - span.first, width, 12.0) << "line " << k;
    }
    EXPECT_LT(Green(h.Pixel(790, 205)), 10u) << "speaker -1 has no box";
}

TEST_F(ControlMessageDrawTest, TheSpeakerPanelLaysScanLinesAndTheFaceOverTheScreen) {
    // A plain white face image, so where it lies shows as a faint veil.
    platform::Image white;
    white.width = white.height = 512;
    white.pixels.assign(512u * 512u, 0xFFFFFFFFu);
    face = h.Graphics().CreateTexture(white);
    ASSERT_NE(face, nullptr);
    textureSlots[16] = face;
    sceneFrame = 0;
    Window()->OpenMessage(0, 2000, 400.0f, 600.0f, 400, 0, 1);
    h.Step(5);
    EXPECT_EQ(Window()->state, -1) << "the story message waits for scene frame 150";
    Shot("control-message-speaker-panel.png");

    // Scan lines every 4 rows over the whole screen; where the face lies the rows between them are
    // veiled, elsewhere they stay black.
    struct Column {
        int x;
        bool veiled;
    } columns[] = {{100, false}, {480, false}, {700, true}, {1000, true}};
    for (const Column& c : columns) {
        int lines = 0;
        uint32_t darkest = 255;
        for (int y = 204; y < 236; ++y) {
            const uint32_t g = Green(h.Pixel(c.x, y));
            lines += g >= 50 ? 1 : 0;
            darkest = g < darkest ? g : darkest;
        }
        EXPECT_GE(lines, 6) << "scan lines at x " << c.x;
        EXPECT_LE(lines, 16) << "and dark rows between them at x " << c.x;
        if (c.veiled) {
            EXPECT_GE(darkest, 20u) << "the face veils x " << c.x;
        } else {
            EXPECT_LE(darkest, 8u) << "no face at x " << c.x;
        }
    }
    EXPECT_EQ(BrightIn(0, 0, 1024, 768), 0) << "no text while the message waits";

    // At scene frame 150 the text comes.
    sceneFrame = 150;
    h.Step(1);
    sceneFrame = 151;
    h.Step(20);
    EXPECT_EQ(Window()->state, 1);
    EXPECT_GT(BrightIn(300, 590, 500, 610), 30) << "the first line, centred on 400 at y 600";
    Shot("control-message-speaker-text.png");
}

} // namespace

} // namespace ControlMessageDrawTest_file
