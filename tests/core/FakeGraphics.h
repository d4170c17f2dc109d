/*
 * Each queued result (creation, present) is taken front first, one per call, and once the queue is
 * empty the call answers Ok. Reset and the cooperative level return fields the test may change
 * between steps. Only successful creations and every viewport and present still reach
 * NullGraphics, so a device exists and presents are counted as usual. Tests keep a raw pointer to
 * this object after handing it to the harness, and read the recorded calls from it.
 */
#pragma once
// A graphics device whose answers the test scripts: display modes, creation, reset, cooperative
// level and present results; it records the resets and viewports asked for.
#include <deque>
#include <vector>

#include "platform/NullGraphics.h"

class FakeGraphics : public platform::NullGraphics {
  public:
    using GfxResult = platform::GfxResult;

    std::vector<platform::DisplayMode> DisplayModes(platform::ColorFormat) override { return modes; }
    GfxResult CreateDevice(const platform::PresentParams& params, bool hardware) override {
        createCalls.push_back(hardware);
        GfxResult r = GfxResult::Ok;
        if (!createResults.empty()) {
            r = createResults.front();
            createResults.pop_front();
        }
        // Only an Ok answer reaches the base class, so a scripted failure leaves no device behind.
        return r == GfxResult::Ok ? NullGraphics::CreateDevice(params, hardware) : r;
    }
    GfxResult Reset(const platform::PresentParams& params) override {
        resets.push_back(params);
        return resetResult;
    }
    GfxResult TestCooperativeLevel() override { return cooperativeLevel; }
    GfxResult SetViewport(int x, int y, int w, int h) override {
        viewports.push_back({x, y, x + w, y + h});
        return NullGraphics::SetViewport(x, y, w, h);
    }
    GfxResult Present() override {
        // The base Present runs even when a scripted failure is returned, so its present count
        // still advances.
        NullGraphics::Present();
        if (!presentResults.empty()) {
            GfxResult r = presentResults.front();
            presentResults.pop_front();
            return r;
        }
        return GfxResult::Ok;
    }

    // These defaults hold unless a test replaces them; DeviceTest's fixture does, before Start.
    std::vector<platform::DisplayMode> modes{{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    std::deque<GfxResult> createResults;
    std::vector<bool> createCalls;
    GfxResult resetResult = GfxResult::Ok;
    std::vector<platform::PresentParams> resets;
    GfxResult cooperativeLevel = GfxResult::Ok;
    std::deque<GfxResult> presentResults;
    std::vector<platform::RectI> viewports;
};
