/*
 * Drives a whole run through the harness one frame at a time and reports what happened. `Frame`
 * steps the harness once and, while the run records its keys, adds a state digest per frame;
 * `WaitFor` and `Tap` build on it, and the menu helpers use them to press through the opening, the
 * title's menu, the difficulty, the map and the garage as a player would. `ToTheMenu` leaves the
 * title's menu on START, which `ChooseDifficultyAndStart` expects, and the map it ends on is where
 * `VisitGarage` and `StartStageAt` begin. `FlyToTheMap` then loops the pilot's keys into each
 * frame until the map, a game over or the ending shows, and tallies losses, docks, targets, the
 * boss's fate and the score into the `Flight`.
 */
#include "AutopilotRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "GameHarness.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/StateDigest.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/x/EnemyX.h"
#include "frontend/EndingScene.h"
#include "frontend/StageSelect.h"
#include "frontend/Title.h"
#include "frontend/YesNo.h"
#include "hud/Score.h"
#include "platform/Input.h"
#include "player/LockOn.h"
#include "player/Player.h"
#include "player/SelectWeapon.h"
#include "shots/EnemyShot2.h"
#include "shots/MyShot2.h"
#include "stages/StageBase.h"

namespace {

namespace kc = platform::kc;

// Game phases the loop tells apart: 2 is play, 30 the boss's going down, and 31 the first of the
// result board's phases (31 to 34 in `FlyToTheMap`).
constexpr int32_t kPhasePlay = 2, kPhaseBossDown = 30, kPhaseResultFirst = 31;

// Walks the group from index 0 and returns the first task whose dynamic type is T, so a task of
// another class in the same group is passed over rather than cast wrongly; nullptr when none is a
// T.
template <class T> T* FirstOf(int32_t group) {
    const int32_t n = CountTasksOfGroup(group);
    for (int32_t i = 0; i < n; ++i) {
        if (T* t = dynamic_cast<T*>(FindTaskByGroup(group, i))) {
            return t;
        }
    }
    return nullptr;
}

// The select must be in its map state and no stage task may exist: while a stage task is still
// present this stays false even with the map state set.
bool OnTheMap() {
    const TaskEx* s = FindTaskByGroup(TaskGroup::StageSelect, 0);
    return s != nullptr && s->state == StageSelect::kStateMap &&
           FindTaskByGroup(TaskGroup::Stage, 0) == nullptr;
}

// The last stage ends in the ending instead: its road has deleted the stage and started a scene.
bool EndingBegan() {
    // While a stage still exists the ending cannot have begun.
    if (FindTaskByGroup(TaskGroup::Stage, 0) != nullptr) {
        return false;
    }
    // Ending tasks are walked by index until the lookup returns null; any one that has left
    // kWaiting counts as begun.
    for (int32_t i = 0; TaskEx* s = FindTaskByGroup(TaskGroup::Ending, i); ++i) {
        if (s->state != EndingScene::kWaiting) {
            return true;
        }
    }
    return false;
}

const Player* Ship() {
    return FirstOf<Player>(TaskGroup::Player);
}

} // namespace

// The run is exactly the frames in which a KeyGet task exists in record mode; digests, the pilot's
// keys and the frame count are all gated on this.
bool AutopilotRun::InRun() const {
    const auto* keys = static_cast<const KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0));
    return keys != nullptr && keys->mode == KeyGet::kModeRecord;
}

bool AutopilotRun::Frame() {
    // Read before the step, so the frame that leaves the pause is skipped as well: paused before,
    // unpaused after the step, and still no digest is taken.
    const bool pausedBefore = runState == kRunPaused;
    const bool on = h_.Step(1);
    // The pause and the frame that leaves it run no update: they are no frames of the run.
    if (keepDigests && InRun() && !pausedBefore && runState != kRunPaused) {
        digests.push_back(StateDigest());
        const auto* stage = static_cast<const StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
        // Set once (only while 0) to the digest count at the first frame of stage 13 in phase 30
        // whose result counter has reached 700; as a count it is the 1-based position of that
        // frame's digest. `StartStageAt` resets it to 0.
        if (finalCommitFrame == 0 && stageId == 13 && gamePhase == 30 && stage != nullptr &&
            stage->resultCounter >= 700) {
            finalCommitFrame = digests.size();
        }
        // `inspectFrame` is compared with the 1-based count, so 1 collects the state after the
        // first digested frame; it can match only once because the count only grows.
        if (static_cast<int>(digests.size()) == inspectFrame) {
            inspected = CollectState();
        }
    }
    return on;
}

::testing::AssertionResult AutopilotRun::WaitFor(const char* what, int limit,
                                                 const std::function<bool()>& done) {
    // The check runs before each frame, so a condition already met costs no frame at all; with a
    // limit of 0 it is only checked.
    for (int n = 0; n < limit && !done(); ++n) {
        if (!Frame()) {
            return ::testing::AssertionFailure() << "the program ended waiting for " << what;
        }
    }
    // Checked once more after the loop, so a condition met by the very last allowed frame still
    // succeeds.
    return done() ? ::testing::AssertionSuccess()
                  : ::testing::AssertionFailure() << "no " << what << " within " << limit << " frames";
}

// Six frames per tap, three held and three released, so the game sees both the press and the
// release; a program end inside a tap is not reported here but by the caller's next `Frame` or
// `WaitFor`.
void AutopilotRun::Tap(int key) {
    h_.SetKey(key, true);
    for (int n = 0; n < 3; ++n) {
        Frame();
    }
    h_.SetKey(key, false);
    for (int n = 0; n < 3; ++n) {
        Frame();
    }
}

::testing::AssertionResult AutopilotRun::ToTheMenu() {
    // Up to 10 frames for any task of the title group to appear.
    if (auto r = WaitFor("the opening", 10, [] { return CountTasksOfGroup(TaskGroup::Title) > 0; }); !r) {
        return r;
    }
    // A press moves the opening on, scene by scene, until the title is there.
    for (int n = 0; n < 20 && FirstOf<Title>(TaskGroup::Title) == nullptr; ++n) {
        // One frame before the press, so that each round of the loop starts from a fresh frame of
        // the current scene.
        Frame();
        Tap(kc::X);
        // Its result is not checked: the loop's own condition and the check after it decide
        // whether the title came.
        WaitFor("the title", 30, [] { return FirstOf<Title>(TaskGroup::Title) != nullptr; });
    }
    if (FirstOf<Title>(TaskGroup::Title) == nullptr) {
        return ::testing::AssertionFailure() << "no title after the opening (run state " << runState
                                             << (h_.Running() ? "" : ", the program ended") << ")";
    }
    // A further X on the title opens its menu, which must then rest on START for the steps that
    // follow.
    Tap(kc::X);
    const Title* t = FirstOf<Title>(TaskGroup::Title);
    if (t == nullptr || t->state != Title::kMenu || t->Cursor() != Title::kItemStart) {
        return ::testing::AssertionFailure() << "the title's menu is not on START";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AutopilotRun::WatchTheDemo(int frames) {
    // Up to 1500 frames of idling at the menu for the title to reach its demo card.
    if (auto r = WaitFor("the attract demo", 1500,
                         [] {
                             const Title* t = FirstOf<Title>(TaskGroup::Title);
                             return t != nullptr && t->state == Title::kDemoCard;
                         });
        !r) {
        return r;
    }
    for (int n = 0; n < frames; ++n) {
        if (!Frame()) {
            return ::testing::AssertionFailure() << "the program ended in the demo";
        }
    }
    // The demo is taken to be flying only when a KeyGet task exists after the watched frames.
    if (FindTaskByGroup(TaskGroup::KeyGet, 0) == nullptr) {
        return ::testing::AssertionFailure() << "the demo does not fly";
    }
    // Success needs the menu back on START and the demo's KeyGet gone, so no demo input is still
    // live when the menu is used.
    Tap(kc::X);
    return WaitFor("the menu again", 60, [] {
        const Title* t = FirstOf<Title>(TaskGroup::Title);
        return t != nullptr && t->state == Title::kMenu && FindTaskByGroup(TaskGroup::KeyGet, 0) == nullptr &&
               t->Cursor() == Title::kItemStart;
    });
}

::testing::AssertionResult AutopilotRun::ChooseDifficultyAndStart(int32_t difficultyCode) {
    // After each step on the ring the ring is waited on until its speed is 0, since a tap made
    // while it still turns may not move the cursor.
    const auto ringAtRest = [] {
        const Title* title = FirstOf<Title>(TaskGroup::Title);
        return title != nullptr && title->RingSpeed() == 0.0f;
    };
    // Four steps down from START reach the difficulty item, which is checked right after.
    for (int n = 0; n < 4; ++n) {
        Tap(kc::Down);
        if (auto r = WaitFor("the ring at rest", 100, ringAtRest); !r) {
            return r;
        }
    }
    if (FirstOf<Title>(TaskGroup::Title)->Cursor() != Title::kItemDifficulty) {
        return ::testing::AssertionFailure() << "the menu is not on the difficulty";
    }
    // At most three taps, each one comparing the wanted code's index with the current index to
    // choose Right or Left, so an overshoot turns back.
    for (int n = 0; n < 3 && FirstOf<Title>(TaskGroup::Title)->difficultyCode != difficultyCode; ++n) {
        const int32_t index = FirstOf<Title>(TaskGroup::Title)->difficultyIndex;
        Tap(Title::IndexOfCode(difficultyCode) > index ? kc::Right : kc::Left);
    }
    // Four steps up return to START; the same four-step distance is checked again below.
    for (int n = 0; n < 4; ++n) {
        Tap(kc::Up);
        if (auto r = WaitFor("the ring at rest", 100, ringAtRest); !r) {
            return r;
        }
    }
    if (FirstOf<Title>(TaskGroup::Title)->Cursor() != Title::kItemStart) {
        return ::testing::AssertionFailure() << "the menu is not back on START";
    }
    Tap(kc::X);
    if (auto r = WaitFor("the stage select", 300, OnTheMap); !r) {
        return r;
    }
    // The difficulty is confirmed from the global only once the map is shown, after the choice has
    // taken effect.
    if (difficulty != difficultyCode) {
        return ::testing::AssertionFailure() << "difficulty " << difficulty << ", not " << difficultyCode;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AutopilotRun::StartStageAt(int32_t cell) {
    // Up and down step from column to column (three cells each), right and left along a column.
    const auto cursor = [] {
        // -1 when no select exists, which stops both cursor loops at once and fails the check that
        // follows.
        const auto* select = static_cast<const StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
        return select != nullptr ? select->Cursor() : -1;
    };
    // Columns are cursor / 3: from cursor 1 to cell 8, column 0 is below column 2, so Up is tapped
    // twice (1 to 4 to 7), and then one Right reaches 8.
    for (int n = 0; n < 12 && cursor() >= 0 && cursor() / 3 != cell / 3; ++n) {
        Tap(cursor() / 3 < cell / 3 ? kc::Up : kc::Down);
    }
    for (int n = 0; n < 4 && cursor() >= 0 && cursor() != cell; ++n) {
        Tap(cursor() < cell ? kc::Right : kc::Left);
    }
    if (cursor() != cell) {
        return ::testing::AssertionFailure()
               << "the map's cursor does not reach cell " << cell << " (at " << cursor() << ")";
    }
    const auto boxShown = [] {
        const TaskEx* box = FindTaskByGroup(TaskGroup::YesNo, 0);
        return box != nullptr && box->state == YesNo::kShown;
    };
    // Up to three X taps until the confirmation box reports itself shown.
    for (int n = 0; n < 3 && !boxShown(); ++n) {
        Tap(kc::X);
    }
    if (!boxShown()) {
        return ::testing::AssertionFailure() << "the confirmation box did not open";
    }
    Tap(kc::Down);
    // Cleared between the box's Down and the confirming X, so the kept digests and the final
    // commit frame belong to this run alone.
    digests.clear();
    finalCommitFrame = 0;
    Tap(kc::X);
    // Up to 300 frames for the KeyGet to enter record mode.
    return WaitFor("the run", 300, [this] { return InRun(); });
}

::testing::AssertionResult AutopilotRun::VisitGarage(int32_t forStage) {
    // Tasks move in the arena: the select is looked up afresh each time.
    const auto select = [] {
        return static_cast<const StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0));
    };
    if (select() == nullptr) {
        return ::testing::AssertionFailure() << "no stage select";
    }
    // Down until column 0, then along it to cell 2; the Right from there must move the focus onto
    // the garage.
    for (int n = 0; n < 12 && select()->Cursor() / 3 != 0; ++n) {
        Tap(kc::Down);
    }
    for (int n = 0; n < 4 && select()->Cursor() != 2; ++n) {
        Tap(select()->Cursor() < 2 ? kc::Right : kc::Left);
    }
    Tap(kc::Right);
    if (select()->focus != StageSelect::kFocusGarage) {
        return ::testing::AssertionFailure()
               << "the garage is not in focus (cursor " << select()->Cursor() << ")";
    }
    Tap(kc::X);
    // Up to 600 frames for the weapon board to reach its open state.
    if (auto r = WaitFor("the garage's board", 600,
                         [] {
                             const auto* b = static_cast<const SelectWeapon*>(
                                 FindTaskByGroup(TaskGroup::SelectWeapon, 0));
                             return b != nullptr && b->state == SelectWeapon::kStateOpen;
                         });
        !r) {
        return r;
    }
    // Each frame the pilot's board keys for `forStage` are held, for at most 3000 frames, until
    // the map shows again.
    for (int n = 0; n < 3000 && !OnTheMap(); ++n) {
        Autopilot::Hold(h_, pilot.GarageKeys(forStage));
        Frame();
    }
    // All keys are released so nothing held on the board carries over into the map.
    Autopilot::Hold(h_, 0);
    if (!OnTheMap()) {
        return ::testing::AssertionFailure() << "still in the garage";
    }
    // Left moves the focus from the garage back onto the map, which the result checks.
    Tap(kc::Left);
    return select()->focus == StageSelect::kFocusMap
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "the map is not in focus";
}

// The lock-on's state, for the trace: missiles left, searching or locked, and where its cursor is.
void AutopilotRun::TraceLockOn() const {
    if (const auto* lock = static_cast<const LockOn*>(FindTaskByGroup(TaskGroup::LockOn, 0))) {
        // Positions are printed as offsets from (400, 512), the same origin that every dump and
        // trace in this file uses.
        std::printf("   lock-on: missiles %d/%d state %d cursor (%.0f,%.0f) half %.0f\n", lock->missiles(),
                    lock->maxMissiles(), lock->state, lock->screenX - 400.0f, lock->screenY - 512.0f,
                    lock->hitHalfW);
    }
}

// Everything near the ship, for a look at one frame (AUTOPILOT_DUMP=frame).
void AutopilotRun::DumpField() const {
    // A square 500 px each way around (400, 512); entries outside it are left out of the dump.
    const auto near = [](float x, float y) {
        return std::fabs(x - 400.0f) < 500.0f && std::fabs(y - 512.0f) < 500.0f;
    };
    if (const auto* l = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0))) {
        for (int32_t i = 0; i < l->usedCount(); ++i) {
            // In every listing here, entries whose kind or type is 9999 are skipped.
            if (l->e.kind[i] != 9999 && near(l->e.boxX[i], l->e.boxY[i])) {
                std::printf("   L[%d] kind %d at %.0f,%.0f hp %.1f layer %d state %d locks %d half %.0f\n", i,
                            l->e.kind[i], l->e.boxX[i] - 400, l->e.boxY[i] - 512, l->e.hp[i],
                            l->e.hitLayer[i], l->e.state[i], l->e.lockCount[i], l->e.hitHalfW[i]);
            }
        }
    }
    if (const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
        for (int32_t i = 0; i < h->usedCount(); ++i) {
            if (h->e.kind[i] != 9999 && near(h->e.boxX[i], h->e.boxY[i])) {
                std::printf(
                    "   H[%d] kind %d at %.0f,%.0f hp %.1f layer %d state %d locks %d half %.0f sub %d\n", i,
                    h->e.kind[i], h->e.boxX[i] - 400, h->e.boxY[i] - 512, h->e.hp[i], h->e.hitLayer[i],
                    h->e.state[i], h->e.lockCount[i], h->e.hitHalfW[i], h->e.subState[i]);
            }
        }
    }
    if (const auto* x = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0))) {
        // This pool is bounded by its counter and kEntries, not by usedCount as the other pools
        // are.
        for (int32_t i = 0; i < x->counter && i < EnemyX::kEntries; ++i) {
            if (x->e.kind[i] != 9999 && near(x->e.boxX[i], x->e.boxY[i])) {
                std::printf(
                    "   X[%d] kind %d at %.0f,%.0f hp %.1f layer %d state %d half %.0f circles %d/%d\n", i,
                    x->e.kind[i], x->e.boxX[i] - 400, x->e.boxY[i] - 512, x->e.hp[i], x->e.hitLayer[i],
                    x->e.state[i], x->e.hitHalfW[i], x->e.liveCircles[i], x->e.circleCount[i]);
                for (int32_t c = 0; c < x->e.circleCount[i] && c < EnemyX::kCircles; ++c) {
                    std::printf("      circle %.0f,%.0f half %.0f alive %d\n", x->e.circleScreenX[i][c] - 400,
                                x->e.circleScreenY[i][c] - 512, x->e.circleHalfW[i], x->e.circleAlive[i][c]);
                }
            }
        }
    }
    // EnemyM and the bosses are separate tasks, not pool entries: each is walked by index, and
    // each EnemyM also prints all of its hit boxes.
    for (int32_t g : {TaskGroup::EnemyM, TaskGroup::Boss}) {
        for (int32_t k = 0; k < CountTasksOfGroup(g); ++k) {
            const TaskEx* t = FindTaskByGroup(g, k);
            if (near(t->screenX, t->screenY)) {
                std::printf("   group %d #%d kind %d at %.0f,%.0f hp %.1f/%.1f layer %d state %d\n", g, k,
                            t->kind, t->screenX - 400, t->screenY - 512, t->hp, t->maxHp, t->hitLayer,
                            t->state);
                if (g == TaskGroup::EnemyM) {
                    const auto* o = static_cast<const EnemyM*>(t);
                    for (int32_t b = 0; b < o->hitBoxCount && b < EnemyM::kMaxBoxes; ++b) {
                        std::printf("      box %.0f,%.0f half %.0f\n", o->boxScreenX[b] - 400,
                                    o->boxScreenY[b] - 512, o->hitHalfW);
                    }
                }
            }
        }
    }
    if (const auto* m = static_cast<const MyShot2*>(FindTaskByGroup(TaskGroup::MyShot2, 0))) {
        for (int32_t i = 0; i < m->counter && i < MyShot2::kEntries; ++i) {
            if (m->e.shotType[i] != 9999) {
                std::printf("   my[%d] type %d at %.0f,%.0f half %.0f state %d\n", i, m->e.shotType[i],
                            m->e.screenX[i] - 400, m->e.screenY[i] - 512, m->e.hitHalfW[i],
                            m->e.shotState[i]);
            }
        }
    }
    if (const auto* b = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0))) {
        for (int32_t i = 0; i < b->usedCount(); ++i) {
            if (b->e.shotType[i] != 9999 && near(b->e.screenX[i], b->e.screenY[i])) {
                std::printf("   shot[%d] type %d at %.0f,%.0f hit %d\n", i, b->e.shotType[i],
                            b->e.screenX[i] - 400, b->e.screenY[i] - 512, b->e.hitState[i]);
            }
        }
    }
}

::testing::AssertionResult AutopilotRun::FlyToTheMap(const Asks& asks, int limit, Flight& out) {
    // AUTOPILOT_TRACE=N prints every Nth counted frame; when it is unset or 0, tracing is off.
    const char* trace = std::getenv("AUTOPILOT_TRACE");
    trace_ = trace != nullptr ? std::atoi(trace) : 0;
    // Last frame's states, so that a loss, a dock and the result board are each counted once, on
    // the frame they begin.
    bool wasDestroyed = false, wasDocked = false, inResult = false;
    for (int n = 0; n < limit; ++n) {
        // Checked before the frame: the flight ends on the map, at a game over or when the ending
        // begins, and the check after the loop tells these apart.
        if (OnTheMap() || CountTasksOfGroup(TaskGroup::GameOver) > 0 || EndingBegan()) {
            break;
        }
        if (InRun()) {
            // A dock is asked for only once: when the asked target count is reached in play, with
            // no dock so far and none already wanted; -1 turns this off.
            if (asks.dockAfterTargets >= 0 && out.docks == 0 && !pilot.DockWanted() &&
                gamePhase == kPhasePlay && targetsDestroyed >= asks.dockAfterTargets) {
                pilot.RequestDock();
            }
            // Flown into the bullets until a ship is lost, then careful again.
            pilot.SetDodging(!(asks.loseShipAfterTargets >= 0 && out.shipsLost == 0 &&
                               gamePhase == kPhasePlay && targetsDestroyed >= asks.loseShipAfterTargets));
            // Only frames of the run are counted, so `pauseAt`, the trace period and
            // AUTOPILOT_DUMP all count in run frames.
            ++out.frames;
            // At exactly frame `pauseAt`, with every key released first, Q pauses the game and Q
            // resumes it; the twelve frames of the two taps are not counted in `out.frames`.
            if (asks.pauseAt > 0 && out.frames == asks.pauseAt) {
                // PAUSE, and on again with the pause key.
                Autopilot::Hold(h_, 0);
                Tap(kc::Q);
                if (runState != kRunPaused) {
                    return ::testing::AssertionFailure() << "the run did not pause";
                }
                Tap(kc::Q);
                if (runState == kRunPaused) {
                    return ::testing::AssertionFailure() << "the run did not continue";
                }
                ++out.pauses;
            }
        }
        // Chosen before the step and held through it; outside the run no key is held, so menus and
        // transitions get no pilot input.
        const uint32_t keys = InRun() ? pilot.Keys() : 0;
        Autopilot::Hold(h_, keys);
        if (trace_ > 0 && out.frames % trace_ == 0) {
            const Player* ship = Ship();
            std::printf("frame %d phase %d aim %d (%.0f,%.0f) keys %02x angle %.2f cam %.0f,%.0f ship %d hp "
                        "%.1f dock %d "
                        "targets %d energy %.0f escorts %d\n",
                        out.frames, gamePhase, static_cast<int>(pilot.LastAim()), pilot.aimX, pilot.aimY,
                        keys, viewAngle, cameraX, cameraY, ship ? ship->state : -1,
                        ship ? ship->shield : 0.0f, playerDockState, targetsDestroyed,
                        ship ? ship->energy : 0.0f, static_cast<int>(escortKillCount));
        }
        if (trace_ > 0 && out.frames % trace_ == 0) {
            TraceLockOn();
        }
        // AUTOPILOT_DUMP names the single counted frame whose surroundings are printed.
        if (const char* d = std::getenv("AUTOPILOT_DUMP"); d != nullptr && out.frames == std::atoi(d)) {
            DumpField();
        }
        if (!Frame()) {
            return ::testing::AssertionFailure() << "the program ended in the run";
        }
        // With AUTOPILOT_TRACE_HITS set, a shield drop of more than 8 in one frame, or the ship
        // entering state 45, prints what lay near the ship; lastShield_ and lastState_ are only
        // kept up to date while the variable is set.
        if (const Player* ship = Ship(); ship != nullptr && std::getenv("AUTOPILOT_TRACE_HITS") != nullptr) {
            if (ship->shield < lastShield_ - 8.0f || (ship->state == 45 && lastState_ != 45)) {
                auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0));
                std::printf("HIT frame %d shield %.1f -> %.1f state %d aim %d keys %02x tile %d\n",
                            out.frames, lastShield_, ship->shield, ship->state,
                            static_cast<int>(pilot.LastAim()), keys,
                            stage != nullptr ? stage->TileAt(cameraX, cameraY) : -1);
                const auto* l = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
                for (int32_t i = 0; l != nullptr && i < l->usedCount(); ++i) {
                    const float dx = l->e.boxX[i] - 400, dy = l->e.boxY[i] - 512;
                    if (l->e.kind[i] != 9999 && dx * dx + dy * dy < 150 * 150) {
                        std::printf("   L kind %d at %.0f,%.0f layer %d\n", l->e.kind[i], dx, dy,
                                    l->e.hitLayer[i]);
                    }
                }
                const auto* hh = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
                for (int32_t i = 0; hh != nullptr && i < hh->usedCount(); ++i) {
                    const float dx = hh->e.boxX[i] - 400, dy = hh->e.boxY[i] - 512;
                    if (hh->e.kind[i] != 9999 && dx * dx + dy * dy < 150 * 150) {
                        std::printf("   H kind %d at %.0f,%.0f layer %d\n", hh->e.kind[i], dx, dy,
                                    hh->e.hitLayer[i]);
                    }
                }
                const auto* x = static_cast<const EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
                for (int32_t i = 0; x != nullptr && i < x->usedCount(); ++i) {
                    const float dx = x->e.boxX[i] - 400, dy = x->e.boxY[i] - 512;
                    if (x->e.kind[i] != 9999 && x->e.hitLayer[i] == 76 && dx * dx + dy * dy < 80 * 80) {
                        std::printf("   X kind %d at %.0f,%.0f\n", x->e.kind[i], dx, dy);
                    }
                }
                const auto* b = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0));
                for (int32_t i = 0; b != nullptr && i < b->usedCount(); ++i) {
                    const float dx = b->e.screenX[i] - 400, dy = b->e.screenY[i] - 512;
                    if (b->e.shotType[i] != 9999 && dx * dx + dy * dy < 120 * 120) {
                        std::printf("   bullet type %d at %.0f,%.0f hit %d\n", b->e.shotType[i], dx, dy,
                                    b->e.hitState[i]);
                    }
                }
                // Every boss task is printed, with no nearness filter.
                for (int32_t k = 0; k < CountTasksOfGroup(TaskGroup::Boss); ++k) {
                    const TaskEx* t = FindTaskByGroup(TaskGroup::Boss, k);
                    std::printf("   boss kind %d at %.0f,%.0f\n", t->kind, t->screenX - 400,
                                t->screenY - 512);
                }
            }
            lastShield_ = ship->shield;
            lastState_ = ship->state;
        }
        // Counts each entry into Destroyed once: a ship destroyed over many frames adds 1 only on
        // its first frame.
        if (const Player* ship = Ship()) {
            const bool destroyed = ship->state == PlayerState::Destroyed;
            out.shipsLost += destroyed && !wasDestroyed ? 1 : 0;
            wasDestroyed = destroyed;
        }
        // A visit flown into the hangar opens the board of its own kind (a respawn's starts there too).
        const auto* board = FirstOf<SelectWeapon>(TaskGroup::SelectWeapon);
        // A dock is counted when a hangar-kind board appears; a board of any other kind does not
        // count.
        const bool docked = board != nullptr && board->kind == SelectWeapon::kHangar;
        out.docks += docked && !wasDocked ? 1 : 0;
        wasDocked = docked;
        // Copied only in phases 2 and 11, so the count seen in play is the one kept.
        if (gamePhase == kPhasePlay || gamePhase == 11) {
            out.targets = targetsDestroyed;
        }
        // A core that runs out of time drops no item: that is how a time-out is told from a kill, up
        // to the frame the boss goes down (what its wreck does afterwards does not count).
        for (int32_t k = 0, n = gamePhase < kPhaseBossDown ? CountTasksOfGroup(TaskGroup::Boss) : 0; k < n;
             ++k) {
            // Latches once any boss task shows an itemDropFlag of -1 before phase 30, and stays
            // set for the rest of the flight.
            const auto* boss = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
            out.bossTimedOut = out.bossTimedOut || (boss != nullptr && boss->itemDropFlag == -1);
        }
        // A kill is recorded at phase 30 only if no time-out was seen before it; like the
        // time-out, it never resets.
        out.bossDestroyed = out.bossDestroyed || (gamePhase == kPhaseBossDown && !out.bossTimedOut);
        // The result board spans phases 31 to 34; from its first frame on, the score is read every
        // frame, so the last value read stands.
        if (gamePhase >= kPhaseResultFirst && gamePhase <= 34 && !inResult) {
            inResult = true;
            out.resultBoard = true;
        }
        if (inResult) {
            if (const auto* score = FirstOf<Score>(TaskGroup::Score)) {
                out.score = score->score;
            }
        }
    }
    // Keys are released so nothing stays held on the map or at the game over.
    Autopilot::Hold(h_, 0);
    out.gameOver = CountTasksOfGroup(TaskGroup::GameOver) > 0;
    // Only the map or the ending counts as success; a game over that leaves neither fails, and the
    // message names it.
    if (!OnTheMap() && !EndingBegan()) {
        return ::testing::AssertionFailure()
               << "not back on the map after " << out.frames << " frames of the run: phase " << gamePhase
               << ", targets " << targetsDestroyed << "/" << targetsNeeded << ", ships lost " << out.shipsLost
               << (out.gameOver ? ", game over" : "");
    }
    return ::testing::AssertionSuccess();
}
