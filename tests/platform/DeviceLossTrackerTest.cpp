/*
 * Feeds each row of a table, a run of window events and resets, into a fresh DeviceLossTracker and
 * checks only the status it reports after the last step. The rows show that minimising reports
 * DeviceLost until the window is restored. Restoring, or a render reset, reports DeviceNotReset
 * until OnReset is called. A reset while still minimised leaves the device lost.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/DeviceLossTracker.h"

namespace DeviceLossTrackerTest_file {

using platform::DeviceLossTracker;
using platform::GfxResult;
using platform::WindowEvent;
using platform::WindowEventType;

namespace {

// One step of a run: a window event, or a reset when `reset` is set.
struct Step {
    WindowEventType event = WindowEventType::None;
    bool reset = false;
};

constexpr Step Event(WindowEventType type) {
    return Step{type, false};
}
constexpr Step kReset{WindowEventType::None, true};

struct TrackerCase {
    const char* name;
    std::vector<Step> steps;
    GfxResult expected;
};

const TrackerCase kCases[] = {
    {"fresh", {}, GfxResult::Ok},
    {"minimised", {Event(WindowEventType::Minimized)}, GfxResult::DeviceLost},
    {"focus changes are harmless",
     {Event(WindowEventType::Deactivate), Event(WindowEventType::Activate), Event(WindowEventType::KeyDown)},
     GfxResult::Ok},
    {"restored waits for the reset",
     {Event(WindowEventType::Minimized), Event(WindowEventType::Restored)},
     GfxResult::DeviceNotReset},
    {"restored and reset",
     {Event(WindowEventType::Minimized), Event(WindowEventType::Restored), kReset},
     GfxResult::Ok},
    {"a reset while minimised does not bring it back",
     {Event(WindowEventType::Minimized), kReset},
     GfxResult::DeviceLost},
    {"render reset", {Event(WindowEventType::RenderReset)}, GfxResult::DeviceNotReset},
    {"render reset, then reset", {Event(WindowEventType::RenderReset), kReset}, GfxResult::Ok},
    {"render reset while minimised: lost first",
     {Event(WindowEventType::Minimized), Event(WindowEventType::RenderReset)},
     GfxResult::DeviceLost},
    {"minimised again after a reset",
     {Event(WindowEventType::RenderReset), kReset, Event(WindowEventType::Minimized)},
     GfxResult::DeviceLost},
};

TEST(DeviceLossTrackerTest, FollowsTheWindowThroughLossAndReset) {
    for (const TrackerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        DeviceLossTracker tracker;
        for (const Step& step : c.steps) {
            if (step.reset) {
                tracker.OnReset();
            } else {
                WindowEvent event;
                event.type = step.event;
                tracker.OnWindowEvent(event);
            }
        }
        EXPECT_EQ(tracker.Status(), c.expected);
    }
}

} // namespace

} // namespace DeviceLossTrackerTest_file
