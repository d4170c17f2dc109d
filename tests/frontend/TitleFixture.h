#pragma once
// The game started headless on the stand-in data with an empty task list, so a test builds exactly
// the title (or box, or game-over screen) it wants and drives it with scripted keys.
#include <gtest/gtest.h>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "frontend/Title.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"

namespace titletest {

namespace kc = platform::kc;

class TitleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.Start());
        KillOtherTasks(CreateTask<TaskEx>(0.0f));
        runState = kRunRunning;
        savedDifficulty = 2;
        soundVolume = 50;
        h.Audio().ClearCalls();
        h.System().ClearMessages();
    }
    static Title* TheTitle() { return static_cast<Title*>(FindTaskByGroup(TaskGroup::Title, 0)); }
    // A title on its menu, at rest on "start", with no key held.
    Title* MenuAtRest() {
        Title* t = CreateTask<Title>(0.9f, Title::kIntro);
        t->buttonLatch = 0;
        t->directionLatch = 0;
        Tap(t, kc::X); // enters the menu at full brightness
        return t;
    }
    int Played(int id) {
        int n = 0;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            n += call.id == id ? 1 : 0;
        }
        return n;
    }
    void Hold(int code, bool held) { h.SetKey(code, held); }
    void ReleaseAll() { h.Input().ReleaseAll(); }
    // One frame with `code` held, then one with nothing held.
    void Tap(TaskEx* t, int code) {
        Hold(code, true);
        t->Update();
        ReleaseAll();
        t->Update();
    }
    // Moves the menu cursor to `item` and lets the ring come to rest.
    void GoTo(Title* t, int32_t item) {
        while (t->Cursor() != item) {
            Tap(t, t->Cursor() < item ? kc::Down : kc::Up);
        }
        for (int n = 0; n < 200 && t->RingSpeed() != 0.0f; ++n) {
            t->Update();
        }
    }

    GameHarness h{HarnessBackend::Null, true};
};

} // namespace titletest
