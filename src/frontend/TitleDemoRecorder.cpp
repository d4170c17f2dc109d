#include "TitleDemoRecorder.h"

#include <filesystem>
#include <iterator>

#include "ReplayRunner.h"
#include "TitleDemoBuilder.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/l/EnemyL.h"
#include "enemies/pool/EntryInfo.h"
#include "hud/Score.h"
#include "platform/Platform.h"

namespace title_demo_recorder {

namespace {

using namespace KeyBit;

struct Hold {
    uint32_t keys;
    int frames;
};

// Sweeps of the field: fly and fire, turn, strafe in LOCK-ON MODE, a missile now and then, a brake
// before turning back.
const Hold kPattern[] = {
    {Up | MainWeapon, 150},
    {Up | Left | MainWeapon, 45},
    {Up | MainWeapon, 90},
    {LockOnMode | Right | MainWeapon, 50},
    {Up | SubWeapon, 6},
    {Up | MainWeapon, 120},
    {Up | Right | MainWeapon, 60},
    {MainWeapon, 30},
    {Down | MainWeapon, 25},
    {LockOnMode | Left | MainWeapon, 70},
    {Up | Left, 35},
    {Up | MainWeapon | SubWeapon, 8},
    {Up | MainWeapon, 100},
    {Up | Right, 30},
    {Up | Down | MainWeapon, 20},
};

constexpr int kLaunchFrames = 140; // the launch run takes the keys off the ship

// The stage's targets (the emplacements) first, else any live ground enemy: the nearest, as its
// screen offset from the ship; false when none is within reach.
bool NearestEnemy(float& dx, float& dy) {
    const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    if (pool == nullptr) {
        return false;
    }
    constexpr int32_t kTargetKind = 302;
    constexpr float kReach = 3000.0f * 3000.0f;
    for (const bool targetsOnly : {true, false}) {
        float best = kReach;
        for (int32_t i = 0; i < pool->usedCount() && i < EnemyL::kEntries; ++i) {
            const int32_t k = pool->e.kind[i];
            if (k == kFreeEntryKind || k == kDeadEntryKind || pool->e.hp[i] <= 0.0f ||
                pool->e.hp[i] >= 9999.0f || (targetsOnly && k != kTargetKind)) {
                continue;
            }
            const float x = pool->e.spriteX[i] - viewAnchorX;
            const float y = pool->e.spriteY[i] - viewAnchorY;
            const float d = x * x + y * y;
            if (d < best) {
                best = d;
                dx = x;
                dy = y;
            }
        }
        if (best < kReach) {
            return true;
        }
    }
    return false;
}

} // namespace

// Hunts: turns toward the nearest enemy and fires once it lies ahead; sweeps the field by the
// pattern while nothing is near.
uint32_t HuntingKeys(int frame) {
    if (frame < kLaunchFrames) {
        return 0;
    }
    float dx = 0.0f, dy = 0.0f;
    if (!NearestEnemy(dx, dy)) {
        return PilotKeys(frame);
    }
    uint32_t keys = MainWeapon;
    const bool ahead = dy < 0.0f;
    if (!ahead || dx < -24.0f) {
        keys |= dx < 0.0f ? Left : Right;
    } else if (dx > 24.0f) {
        keys |= Right;
    }
    if (ahead && -dy > 260.0f) {
        keys |= Up;
    } else if (ahead && -dy < 140.0f) {
        keys |= Down;
    }
    if (frame % 97 == 0) {
        keys |= SubWeapon;
    }
    return keys;
}

uint32_t PilotKeys(int frame) {
    if (frame < kLaunchFrames) {
        return 0;
    }
    int cycle = 0;
    for (const Hold& h : kPattern) {
        cycle += h.frames;
    }
    int t = (frame - kLaunchFrames) % cycle;
    for (const Hold& h : kPattern) {
        if (t < h.frames) {
            return h.keys;
        }
        t -= h.frames;
    }
    return 0;
}

Result Record(const std::string& path, int frames) {
    Result result;
    const bool hadSave = std::filesystem::exists("Sdata.dat");
    // The platform in place before is put back afterwards, whichever way this ends: a caller may run
    // on one.
    struct Restore {
        platform::Platform before = platform::Current();
        ~Restore() { platform::SetCurrent(before); }
    } restore;
    {
        platform::HeadlessPlatform platform(platform::HeadlessPlatform::Backend::Null);
        platform.system.SetQuiet(true);
        ReplayRunner run(platform);
        if (!run.Start()) {
            result.error = "the game did not start in the game folder";
            return result;
        }
        CreateTask<TitleDemoBuilder>(TitleDemoBuilder::kPriority, KeyGet::kModeRecord);
        for (int n = 0; n < frames; ++n) {
            // The key reader records this frame's input at the run's frame index, sceneFrame.
            run.SetInput(HuntingKeys(sceneFrame), false, 0, 0);
            if (!run.Step()) {
                break;
            }
            result.cameraX.push_back(::cameraX);
            result.cameraY.push_back(::cameraY);
            result.viewAngle.push_back(::viewAngle);
        }
        if (const auto* score = static_cast<const Score*>(FindTaskByGroup(TaskGroup::Score, 0))) {
            result.score = static_cast<int32_t>(score->score);
        }
        result.targetsDestroyed = targetsDestroyed;
        result.ok = run.SaveRecording(path);
        if (!result.ok) {
            result.error = "the recording could not be written to " + path;
        }
        // Sealed and written: the key reader must not save the run again as it goes.
        if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
            keys->mode = KeyGet::kModeGarage;
        }
        run.Finish();
    }
    std::error_code ec;
    if (!hadSave) {
        std::filesystem::remove("Sdata.dat", ec); // the run leaves no save file behind
    }
    return result;
}

} // namespace title_demo_recorder
