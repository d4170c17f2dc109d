#pragma once
// A replay runner as a fresh process starts one: the globals a previous run left behind are reset,
// then a headless platform of its own with its message boxes kept quiet, then the runner, started.
// The run itself is begun with BeginRecord or BeginPlay.
#include "frontend/ReplayRunner.h"
#include "harness/GameHarness.h"
#include "platform/HeadlessPlatform.h"

struct QuietReplayRunner {
    explicit QuietReplayRunner(platform::HeadlessPlatform::Backend backend)
        : platform(backend), run(Quiet(platform)), started(run.Start()) {}

    // Members are made in this order: the globals first, so the platform and runner start on them.
    struct FreshGlobals {
        FreshGlobals() { ResetProcessGlobals(); }
    } fresh;
    platform::HeadlessPlatform platform;
    ReplayRunner run;
    bool started;

  private:
    static platform::HeadlessPlatform& Quiet(platform::HeadlessPlatform& p) {
        p.system.SetQuiet(true);
        return p;
    }
};
