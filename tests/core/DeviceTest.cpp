// The graphics device's state machine on a scripted fake device.
#include "core/Device.h"

#include <gtest/gtest.h>

#include <memory>

#include "FakeGraphics.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "harness/GameHarness.h"

namespace DeviceTest_file {

namespace {

using platform::DisplayMode;
using platform::GfxResult;

// The cases fit a distance summed as the absolute width and height differences from 1024 by 768.
// In the first case 1024x768 scores 0 against 672 and 304. In the third both modes score 68, and
// the earlier one wins. An empty list reports not found.
TEST(ChooseDisplayModeTest, LeastDistanceFromTheGameScreenFirstOnTies) {
    struct Case {
        std::vector<DisplayMode> modes;
        bool found;
        DisplayMode expected;
    } cases[] = {
        {{{640, 480}, {1024, 768}, {1280, 720}}, true, {1024, 768}},
        {{{800, 600}, {1280, 720}}, true, {1280, 720}},  // sums 392 and 304
        {{{1024, 700}, {1024, 836}}, true, {1024, 700}}, // equal sums: the first
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        // On the not-found case out is never read, so its default value does not matter.
        DisplayMode out;
        ASSERT_EQ(ChooseDisplayMode(c.modes.data(), static_cast<int>(c.modes.size()), out), c.found);
        if (c.found) {
            EXPECT_EQ(out.width, c.expected.width);
            EXPECT_EQ(out.height, c.expected.height);
        }
    }
}

// The fake is made here, and its raw pointer is kept before the harness takes ownership. That
// pointer stays valid for as long as h_ lives. With modes 800x600 (sum 392) and 1280x720 (sum
// 304), the full-screen mode should come out as 1280x720.
class DeviceTest : public ::testing::Test {
  protected:
    DeviceTest() {
        auto fake = std::make_unique<FakeGraphics>();
        // The pointer must be taken before the move below; after the move, fake holds nothing.
        fake_ = fake.get();
        fake_->modes = {{800, 600}, {1280, 720}};
        h_ = std::make_unique<GameHarness>(std::move(fake), false);
    }
    FakeGraphics* fake_;
    std::unique_ptr<GameHarness> h_;
};

// The full-screen params take the chosen 1280x720 mode, while the program starts in the windowed
// params. The first viewport is 1024 wide, the game screen, not the back buffer width.
TEST_F(DeviceTest, CreationPicksTheFullScreenModeAndWindowedParams) {
    ASSERT_TRUE(h_->Start());
    EXPECT_EQ(fullScreenParams.backBufferWidth, 1280);
    EXPECT_EQ(fullScreenParams.backBufferHeight, 720);
    EXPECT_FALSE(fullScreenParams.windowed);
    EXPECT_TRUE(presentParams.windowed);
    EXPECT_FALSE(presentParams.presentImmediate) << "presents wait for the retrace";
    EXPECT_EQ(windowedParams.backBufferFormat, platform::ColorFormat::X8R8G8B8);
    ASSERT_FALSE(fake_->viewports.empty());
    EXPECT_EQ(fake_->viewports[0].right, 1024);
}

// One queued failure makes the first, hardware, creation fail. The second call asks for software
// processing and gets Ok from the emptied queue.
TEST_F(DeviceTest, HardwareCreationFailureFallsBackToSoftwareVertexProcessing) {
    fake_->createResults = {GfxResult::Failed};
    ASSERT_TRUE(h_->Start());
    EXPECT_EQ(fake_->createCalls, (std::vector<bool>{true, false}));
    EXPECT_NE(d3dDevice, nullptr);
}

// Start still returns true, but the window is already gone and the first step reports the end. The
// loop passes with no messages at all; any message there must carry the archive-load caption.
TEST_F(DeviceTest, CreationFailureEndsTheProgramWithoutAMessage) {
    fake_->createResults = {GfxResult::Failed, GfxResult::Failed};
    ASSERT_TRUE(h_->Start());
    EXPECT_FALSE(h_->Window().Exists());
    EXPECT_FALSE(h_->Step());
    EXPECT_EQ(h_->Finish(), 0);
    for (const auto& m : h_->System().Messages()) {
        EXPECT_EQ(m.caption, "確認") << "only the archive loads report";
    }
}

// The first Enter resets the device once, with the 1280x720 full-screen params. The second Enter,
// together with a display change in the same step, resets with windowed params and puts the window
// back at its old left and bottom.
TEST_F(DeviceTest, EnterTwiceReturnsToTheWindowAtItsPlace) {
    ASSERT_TRUE(h_->Start());
    const platform::RectI before = h_->Window().GetRect();
    h_->Window().Inject({platform::WindowEventType::KeyDown, platform::WindowKey::Enter});
    h_->Step();
    EXPECT_EQ(windowed, 0);
    EXPECT_TRUE(h_->Window().FullScreen());
    ASSERT_EQ(fake_->resets.size(), 1u);
    EXPECT_EQ(fake_->resets[0].backBufferWidth, 1280);
    EXPECT_FALSE(fake_->resets[0].windowed);

    h_->Window().Inject({platform::WindowEventType::KeyDown, platform::WindowKey::Enter});
    h_->Window().Inject({platform::WindowEventType::DisplayChanged});
    h_->Step();
    EXPECT_EQ(windowed, 1);
    EXPECT_FALSE(h_->Window().FullScreen());
    EXPECT_TRUE(fake_->resets.back().windowed);
    EXPECT_EQ(h_->Window().GetRect().left, before.left);
    EXPECT_EQ(h_->Window().GetRect().bottom, before.bottom);
}

// A display change before any switch to full screen leaves the window where it is; after a move
// (a command on the frame) it goes back to the place the move left it.
TEST_F(DeviceTest, ADisplayChangeKeepsTheWindowAtItsLastStoredPlace) {
    ASSERT_TRUE(h_->Start());
    const platform::RectI start = h_->Window().GetRect();
    h_->Window().Inject({platform::WindowEventType::DisplayChanged});
    h_->Step();
    EXPECT_EQ(h_->Window().GetRect().left, start.left);
    EXPECT_EQ(h_->Window().GetRect().right, start.right);
    EXPECT_GT(h_->Window().GetRect().right, h_->Window().GetRect().left);

    const platform::RectI moved{start.left + 40, start.top + 30, start.right + 40, start.bottom + 30};
    h_->Window().SetRect(moved);
    // A system command on the frame stores the window's current (moved) rect as its place.
    h_->Window().Inject({platform::WindowEventType::SystemCommand});
    h_->Step();
    h_->Window().SetRect(start); // the display change puts it somewhere else
    h_->Window().Inject({platform::WindowEventType::DisplayChanged});
    h_->Step();
    EXPECT_EQ(h_->Window().GetRect().left, moved.left);
    EXPECT_EQ(h_->Window().GetRect().top, moved.top);
}

// With deviceLost set, the toggle fails before any reset is asked for, and the windowed flag stays
// 1.
TEST_F(DeviceTest, EnterWhileTheDeviceIsLostDoesNothing) {
    ASSERT_TRUE(h_->Start());
    deviceLost = 1;
    EXPECT_EQ(ToggleFullScreen(), GfxResult::Failed);
    EXPECT_EQ(windowed, 1);
    EXPECT_TRUE(fake_->resets.empty());
}

// A lost present sets deviceLost. While the cooperative level still says lost, frames go on and no
// reset is tried. Once it says not-reset, exactly one reset clears the flag. At least 200 ms of
// sleep means at least two waits of 100 ms.
TEST_F(DeviceTest, LostDeviceIsRecoveredOnceItCanBeReset) {
    ASSERT_TRUE(h_->Start());
    fake_->presentResults = {GfxResult::DeviceLost};
    h_->Step();
    EXPECT_EQ(deviceLost, 1);

    fake_->cooperativeLevel = GfxResult::DeviceLost; // still lost: the frame goes on
    fake_->presentResults = {GfxResult::DeviceLost};
    EXPECT_TRUE(h_->Step());
    EXPECT_EQ(deviceLost, 1);
    EXPECT_TRUE(fake_->resets.empty());

    fake_->cooperativeLevel = GfxResult::DeviceNotReset;
    EXPECT_TRUE(h_->Step());
    EXPECT_EQ(deviceLost, 0);
    EXPECT_EQ(fake_->resets.size(), 1u);
    EXPECT_GE(h_->System().SleptMs(), 200) << "each recovery attempt waits 100 ms";
}

// A reset that fails during recovery ends the program within two steps, still with exit code 0.
TEST_F(DeviceTest, FailedRecoveryEndsTheProgram) {
    ASSERT_TRUE(h_->Start());
    deviceLost = 1;
    fake_->cooperativeLevel = GfxResult::DeviceNotReset;
    fake_->resetResult = GfxResult::Failed;
    EXPECT_FALSE(h_->Step(2));
    EXPECT_EQ(h_->Finish(), 0);
}

// The viewport list is cleared so that index 0 is the viewport set after the restore.
TEST_F(DeviceTest, RestoredWindowResetsToTheNewClientSize) {
    ASSERT_TRUE(h_->Start());
    fake_->viewports.clear();
    h_->Window().Inject({platform::WindowEventType::Minimized});
    h_->Step();
    EXPECT_TRUE(fake_->resets.empty()) << "minimising does not reset the device";
    // A restore carrying a 900x700 client size sets both the back buffer width and the viewport to
    // that size.
    h_->Window().Inject({platform::WindowEventType::Restored, platform::WindowKey::Other, 900, 700});
    h_->Step();
    ASSERT_EQ(fake_->resets.size(), 1u);
    EXPECT_EQ(fake_->resets[0].backBufferWidth, 900);
    ASSERT_FALSE(fake_->viewports.empty());
    EXPECT_EQ(fake_->viewports[0].right, 900);
    EXPECT_EQ(fake_->viewports[0].bottom, 700);
}

// The reset that the Enter switch asks for fails, and the program ends within two steps.
TEST_F(DeviceTest, ResetFailureDuringTheSwitchDestroysTheWindow) {
    ASSERT_TRUE(h_->Start());
    fake_->resetResult = GfxResult::Failed;
    h_->Window().Inject({platform::WindowEventType::KeyDown, platform::WindowKey::Enter});
    EXPECT_FALSE(h_->Step(2));
}

// Once in full screen, a restore carrying a client size must not add another reset.
TEST_F(DeviceTest, ResizeIsIgnoredInFullScreen) {
    ASSERT_TRUE(h_->Start());
    h_->Window().Inject({platform::WindowEventType::KeyDown, platform::WindowKey::Enter});
    h_->Step();
    const size_t resets = fake_->resets.size();
    h_->Window().Inject({platform::WindowEventType::Restored, platform::WindowKey::Other, 900, 700});
    h_->Step();
    EXPECT_EQ(fake_->resets.size(), resets);
}

} // namespace

} // namespace DeviceTest_file
