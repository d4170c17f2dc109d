/*
 * The fixture sets the globals for free flight, routes the life-cycle partner calls into
 * RecordingPartners, and clears that routing in TearDown. RecordingPartners logs each call as a
 * named Call, so Count() can tally calls by name; shots and clear rectangles are also kept in
 * their own vectors. Its answers come from public fields. Its bullets vector models enemy shots,
 * each of which a clear rectangle can take only once. Ship() creates the player and then
 * overwrites its state and gauges directly.
 */
#pragma once
// Shared pieces of the ship's life-cycle tests: the game started headless with its sounds, every
// task gone, and a ship in free flight whose gauges the test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TaskArena.h"
#include "core/globals.h"
#include "player/LifePartners.h"
#include "player/Player.h"
#include "text/TextFixtures.h"
#include "text/message.h"

namespace shiplife {

// Records the calls into partner tasks and answers what the test sets.
class RecordingPartners : public LifePartners {
  public:
    // a, b and n hold each call's chief arguments: x, y and type for AddShot; x and y for
    // FindNearest; the priority for GameOver; the priority and titleState for Title.
    struct Call {
        std::string what;
        float a = 0.0f, b = 0.0f;
        int32_t n = 0;
    };
    void MyShot2ExplodeAllShots(TaskEx*) override { calls.push_back({"ExplodeAllShots"}); }
    void MyShot2AddShot(TaskEx*, int32_t type, float x, float y, float speed, int32_t target, float angle,
                        float scale, int32_t variant) override {
        calls.push_back({"AddShot", x, y, type});
        shots.push_back({type, x, y, speed, target, angle, scale, variant});
    }
    float EnemyShot2ClearShotsInRect(TaskEx*, int32_t mode, float left, float top, float right,
                                     float bottom) override {
        rects.push_back({mode, left, top, right, bottom});
        float taken = 0.0f;
        for (Bullet& b : bullets) {
            // The bounds are strict, so a bullet lying exactly on an edge stays. With bullets
            // worth 3 and 5 inside the rectangle, the first clear returns 8 and an identical
            // second clear returns 0.
            if (!b.taken && b.x > left && b.x < right && b.y > top && b.y < bottom) {
                b.taken = true;
                taken += b.value;
            }
        }
        return taken;
    }
    int32_t EnemyHFindNearestOnScreen(TaskEx*, float x, float y) override {
        calls.push_back({"FindNearest", x, y});
        return nearest;
    }
    int32_t EnemyHEntry(TaskEx*, int32_t index, float& x, float& y) override {
        x = targetX;
        y = targetY;
        // The target position is written whatever the index; only the index equal to nearest
        // answers targetKind, and any other index answers 9999.
        return index == nearest ? targetKind : 9999;
    }
    int32_t EnemyMBoxCount(TaskEx*) override { return static_cast<int32_t>(boxX.size()); }
    // boxX and boxY must have the same length, and box must be below it; the count above is taken
    // from boxX alone.
    void EnemyMBoxScreen(TaskEx*, int32_t box, float& x, float& y) override {
        x = boxX[box];
        y = boxY[box];
    }
    int32_t* EnemyMModeWord(TaskEx*) override { return &modeWord; }
    void CreateGameOver(float priority) override { calls.push_back({"GameOver", priority}); }
    void CreateTitle(float priority, int32_t titleState) override {
        calls.push_back({"Title", priority, 0.0f, titleState});
    }
    void OpenReplayList() override { calls.push_back({"ReplayList"}); }

    // Matches the call name exactly.
    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.what == what ? 1 : 0;
        }
        return n;
    }

    struct Shot {
        int32_t type;
        float x, y, speed;
        int32_t target;
        float angle, scale;
        int32_t variant;
    };
    struct Rect {
        int32_t mode;
        float left, top, right, bottom;
    };
    struct Bullet {
        float x, y, value;
        bool taken = false;
    };
    std::vector<Call> calls;
    std::vector<Shot> shots;
    std::vector<Rect> rects;
    std::vector<Bullet> bullets;
    // nearest stays -1 unless the test sets it, so EnemyHEntry then answers targetKind only for
    // index -1.
    int32_t nearest = -1, targetKind = 0;
    float targetX = 0.0f, targetY = 0.0f;
    std::vector<float> boxX, boxY;
    int32_t modeWord = -1;
};

class ShipLifeTest : public texttest::SoundTest {
  protected:
    void SetUp() override {
        texttest::SoundTest::SetUp();
        gamePhase = 2;
        playerDockState = 2;
        playerHitState = 2;
        stageId = 0;
        sceneFrame = 0;
        cameraX = 1000.0f;
        cameraY = 1000.0f;
        viewAngle = 0.0f;
        worldWidth = 4096.0f;
        worldHeight = 4096.0f;
        h.System().ClearMessages();
        LifePartners::SetOverride(&partners);
    }
    void TearDown() override {
        LifePartners::SetOverride(nullptr);
        texttest::SoundTest::TearDown();
    }
    // A ship in free flight with full gauges of 64 (bomb gauge 256) and an empty loadout.
    static Player* Ship() {
        const int32_t loadout[Player::kLoadoutWords] = {};
        Player* p = CreateTask<Player>(0.67f, 2, loadout);
        // These fields are set after construction, so whatever the constructor chose for them is
        // overwritten.
        p->state = PlayerState::Flying;
        p->shield = p->shieldMax = 64.0f;
        p->shieldWorking = 1;
        p->shieldRate = 1;
        p->hp = p->maxHp = 256.0f;
        p->energy = p->energyMax = 256.0f;
        p->hitThisFrame = -1;
        // The ship is placed at the camera position, which SetUp put at (1000, 1000).
        p->worldX = cameraX;
        p->worldY = cameraY;
        return p;
    }
    // Every sound played since the start, in order.
    std::vector<int> Sounds() {
        std::vector<int> ids;
        for (const auto& call : h.Audio().CallsNamed("PlayEffect")) {
            ids.push_back(call.id);
        }
        return ids;
    }
    // The texts of the live text lines, in list order.
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        // Stops at the first index with no text task.
        for (int32_t n = 0;; ++n) {
            const auto* m = static_cast<const message*>(FindTaskByGroup(TaskGroup::Message, n));
            if (m == nullptr) {
                return texts;
            }
            texts.emplace_back(m->text);
        }
    }
    RecordingPartners partners;
};

} // namespace shiplife
