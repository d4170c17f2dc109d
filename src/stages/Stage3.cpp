/*
 * Runs stage 3. Each script update steps an ambush kept in timedSpawnCount, steps the
 * reinforcement, and every 1000 frames sends a scout 300 px from the camera along the view angle.
 * The ambush starts at frame 2650 or when three targets remain, sounds alarms, and ends when
 * TrioEnters brings the trio in.
 */
#include "Stage3.h"

#include <cmath>

#include "StagePartners.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

constexpr int32_t kAlarmSound = 79;
constexpr int32_t kTrioOwner = 99999, kScoutOwner = -1;
constexpr int32_t kClockFrame = 2650, kLateTrioFrame = 2875;

} // namespace

Stage3::Stage3(int32_t mode) {
    Construct(mode);
}

void Stage3::Update() {
    if (runState == 59) {
        return; // paused: not even the scroll step
    }
    StageBase::Update();
}

int32_t Stage3::TileFor(int32_t value, int32_t& underlay) const {
    underlay = -1;
    // Holes give -1 and every other value is kept; no underlay is ever given.
    return value == kHole ? -1 : value;
}

void Stage3::OnScript() {
    Ambush();
    ReinforcementStep();
    if (sceneFrame % 1000 == 999) {
        const double a = viewAngle;
        // With viewAngle 0 the scout appears at (cameraX, cameraY - 300).
        const float x = static_cast<float>(cameraX - 300.0 * std::sin(a));
        const float y = static_cast<float>(cameraY - 300.0 * std::cos(a));
        const int32_t serial = objectSerial++;
        if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0)) {
            StagePartners::Get().AddEnemyH(pool, kScoutKind, x, y, 0.0f, serial, kScoutOwner);
        }
    }
}

void Stage3::Ambush() {
    int32_t& e = timedSpawnCount;
    if (e == kAmbushIdle) {
        if (sceneFrame == kClockFrame) {
            e = kAmbushByClock;
        } else if (targetsDestroyed == targetsNeeded - 3) {
            e = kAmbushByKills;
        } else {
            return;
        }
        ShowLine("DELTA-BLACK Is Approaching Fast.", viewAnchorX, 200.0f, 1, 1.25f, 0.952f, 1200);
        return;
    }
    if (e == kAmbushByClock) {
        // Alarms sound every 40 frames from 2651 to 2849. The first frame outside that range moves
        // to the late step, whose trio comes at 2875.
        if (sceneFrame > kClockFrame && sceneFrame < 2850) {
            if (sceneFrame % 40 == 0) {
                PlaySe(kAlarmSound);
            }
        } else {
            e = kAmbushLate;
        }
    } else if (e >= 2 && e <= 6) {
        if (sceneFrame % 40 == 0) {
            PlaySe(kAlarmSound);
            ++e;
        }
    } else if (e >= 7 && e <= 31) {
        ++e;
        if (e == 32) {
            TrioEnters();
        }
    } else if (e == kAmbushLate && sceneFrame == kLateTrioFrame) {
        TrioEnters();
    }
}

void Stage3::TrioEnters() {
    static constexpr float kAt[3][2] = {{-64.0f, -32.0f}, {-32.0f, -64.0f}, {48.0f, -48.0f}};
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (pool != nullptr) {
        for (const auto& at : kAt) {
            const int32_t serial = objectSerial++;
            StagePartners::Get().AddEnemyH(pool, kTrioKind, cameraX + at[0], cameraY + at[1], -viewAngle,
                                           serial, kTrioOwner);
        }
    }
    // Done is set even without a pool, so the trio is tried once only.
    timedSpawnCount = kAmbushDone;
}
