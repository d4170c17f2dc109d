#pragma once
// The ending's tests: a game folder made by the data tool as the working directory, a fresh task
// arena holding what the final stage leaves for the ending (the text-line pool, the four effect
// pools at their ending priorities and the fade), the five scenes made waiting, and a step that
// runs one frame's update pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/FadeInOut.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "frontend/EndingScene.h"
#include "frontend/EndingScenes.h"
#include "harness/GameHarness.h"
#include "text/ControlMessage2.h"

namespace endingtest {

class EndingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitTaskArena();
        runState = kRunRunning;
        difficulty = 2;
        sceneFrame = 1234;
        drawCount = 0;
    }
    void TearDown() override { ShutdownTaskArena(); }

    // What the final stage's road leaves: pools, fade (black, about to fade in) and text lines.
    void MakeRoad(bool withPools = true) {
        if (withPools) {
            CreateTask<Efect0>(0.205f);
            CreateTask<Efect1>(0.5f);
            CreateTask<Efect2>(0.65f);
            CreateTask<Efect4>(0.9951f);
        }
        FadeInOut* fade = CreateTask<FadeInOut>(0.85f, FadeInOut::kFadingOut);
        fade->state = FadeInOut::kBlack;
        fade->alpha = 255;
        CreateTask<ControlMessage2>(0.951f);
    }
    // The scenes made waiting, then the first started as the road does on its 30th black frame.
    void StartFromRoad() {
        ASSERT_TRUE(CreateEndingScenes());
        Fade()->Restart(FadeInOut::kFadingIn, 4);
        ASSERT_TRUE(StartEnding());
    }
    static void Frame() {
        UpdateAllTasks();
        CompactTaskArena();
    }
    static EndingScene* Scene(int32_t sceneKind) {
        for (int32_t i = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
            if (t->kind == sceneKind) {
                return static_cast<EndingScene*>(t);
            }
        }
        return nullptr;
    }
    static ControlMessage2* Lines() {
        return static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
    }
    static Efect1* Pool1() { return static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0)); }
    static Efect2* Pool2() { return static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0)); }
    // The texts of the text-line pool's lines of one type, in pool order.
    static std::vector<std::string> Texts(int32_t type) {
        std::vector<std::string> out;
        ControlMessage2* lines = Lines();
        for (int32_t i = 0; lines != nullptr && i < lines->usedCount(); ++i) {
            if (lines->l.kind[i] == type) {
                out.emplace_back(lines->l.text[i]);
            }
        }
        return out;
    }
    // Runs frames until sceneFrame reaches `f` (the update that sees `f` has not yet run).
    static void RunTo(int32_t f, int cap = 30000) {
        for (int n = 0; n < cap && sceneFrame < f; ++n) {
            Frame();
        }
    }

    static FadeInOut* Fade() { return static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0)); }

    GameHarness h{HarnessBackend::Null, true};
};

} // namespace endingtest
