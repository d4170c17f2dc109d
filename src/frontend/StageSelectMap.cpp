// The stage-select screen frame by frame: the animations, the map cursor, the confirmation and the
// garage.
#include "StageSelect.h"

#include "StageSelectPartners.h"
#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Object.h"
#include "hud/LifeBar.h"
#include "hud/Score.h"
#include "player/Player.h"
#include "player/SelectWeapon.h"
#include "player/Shield.h"

namespace {

// The stage id of each cell, -1 where the map has no stage.
constexpr int32_t kCellStage[StageSelect::kCells] = {0, -1, 1, 3,  10, 2,  -1, 4,  -1, 6, -1,
                                                     7, -1, 8, -1, 9,  11, 12, -1, 13, -1};
// kSeCursor sounds for cursor and focus moves, and kSeConfirm for a confirmed stage or the opened
// garage.
constexpr int32_t kSeCursor = 22, kSeConfirm = 36;
// When the weapon board reaches this entry, the mechanic switches to the looping frames 8-11 in
// state 6.
constexpr int32_t kLastBoardEntry = 17;
constexpr int32_t kMechanicPatience = 600; // idle frames before the bored face

// A confirm press: every keyboard function but PAUSE (which sits at index 6) and the controller's
// functions 0-5 and 7.
constexpr int kKeyboardPause = 6;

bool ConfirmHeld(const InputEntry& e) {
    // Returns on the first pressed slot, so this reports a held button. The one-press-per-push
    // rule is kept by buttonLatch in ReadControls.
    for (int b = 0; b <= 9; ++b) {
        if (b != kKeyboardPause && e.buttons[b] != 0) {
            return true;
        }
    }
    for (int b = 10; b <= 15; ++b) {
        if (e.buttons[b] != 0) {
            return true;
        }
    }
    return e.buttons[17] != 0;
}

} // namespace

bool StageSelect::CellHasStage(int32_t cell) {
    // The bounds test comes first, so kCellStage is never read out of range. For example, cells -1
    // and 21 are both false.
    return cell >= 0 && cell < kCells && kCellStage[cell] >= 0;
}

int32_t StageSelect::StageOfCell(int32_t cell) {
    // Returns -1 alike for an empty cell and a cell outside the map.
    return cell >= 0 && cell < kCells ? kCellStage[cell] : -1;
}

int32_t StageSelect::MoveCursor(int32_t k, int32_t direction) {
    switch (direction) {
    case kMoveUp:
    case kMoveDown: {
        // Cells are numbered col * 3 + row, so up and down move a whole column. An empty target
        // slides within that column: row 0 goes to row 1, and other rows go one row down. For
        // example, from 5, up reaches 8, which is empty, so the result is 7 (stage 4).
        const int32_t n = direction == kMoveUp ? k + 3 : k - 3;
        if (n < 0 || n >= kCells) {
            return k; // off the map
        }
        if (CellHasStage(n)) {
            return n;
        }
        return n % 3 == 0 ? n + 1 : n - 1;
    }
    case kMoveOn: {
        const int32_t n = k + 1;
        if (CellHasStage(n)) {
            return n;
        }
        // An empty next cell is skipped only if it is not the column's last row and the cell after
        // it has a stage. For example, from 0, cell 1 is empty, so the result is 2. Otherwise the
        // cursor stays put.
        return n % 3 != 2 && CellHasStage(n + 1) ? n + 1 : k;
    }
    case kMoveBack: {
        const int32_t n = k - 1;
        if (CellHasStage(n)) {
            return n;
        }
        // The mirror of kMoveOn. For example, from 2, cell 1 is empty and cell 0 has a stage, so
        // the result is 0.
        return n % 3 != 0 && CellHasStage(n - 1) ? n - 1 : k;
    }
    default:
        return k;
    }
}

void StageSelect::Update() {
    if (state == kStateIdle) {
        return;
    }
    if (focus == kFocusGarage && state == kStateGarage) {
        StepMechanic();
    }
    // The animations run every frame, even while the confirmation box or the garage has the input.
    StepAnimations();
    if (const TaskEx* box = FindTaskByGroup(TaskGroup::YesNo, 0)) {
        // While the box is open (state 4), the screen skips its own intro ramp and controls.
        if (box->state == 4) {
            return; // the box is open and reads the keys
        }
        // Checking the state makes the confirm sound and fade happen once, although yesNoResult
        // stays 1 on later frames.
        if (yesNoResult == 1 && state != kStateConfirmed) {
            PlaySe(kSeConfirm);
            CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingOut);
            state = kStateConfirmed;
        }
    }
    if (state == kStateGarage) {
        return;
    }
    // The ramp runs in steps of 4, so from 0 it reaches 252 after 63 frames and is set to 255 on
    // the 64th.
    introLevel = introLevel < 251 ? introLevel + 4 : 255;
    if (state == kStateConfirmed) {
        const TaskEx* fade = FindTaskByGroup(TaskGroup::FadeInOut, 0);
        // The stage starts only once the fade-out has reached black, and not before.
        if (fade != nullptr && fade->state == FadeInOut::kBlack) {
            StartStage();
        }
        return;
    }
    ReadControls();
}

void StageSelect::StepAnimations() {
    blinkPhase += 1.0f;
    // The phase wraps at 64 back to 0, so it cycles 0-63.
    if (blinkPhase >= 64.0f) {
        blinkPhase = 64.0f - blinkPhase;
    }
    // In the upper half, alpha rises 8 a frame; in the lower half it falls 8 a frame. 32 frames is
    // enough to cross 0-255 (32 x 8 = 256).
    if (blinkPhase > 32.0f) {
        alpha = alpha + 8 > 255 ? 255 : alpha + 8;
    } else {
        alpha = alpha - 8 < 0 ? 0 : alpha - 8;
    }
    angle += 0.01f;
    iconTimer += 1;
    // The icon frame moves on every 7 updates and cycles 0-3.
    if (iconTimer > 6) {
        frame = frame >= 3 ? 0 : frame + 1;
        iconTimer = 0;
    }
    // Drifting background pieces.
    const int32_t first = GameRand();
    // The second roll is made whether or not the first one spawned a piece. Horizontal pieces
    // start at a random x on y = 384, and vertical ones at a random y on x = 512.
    if (first % 20 == 7) {
        const int32_t x = GameRand() % 1024;
        CreateTask<Object>(0.1f, 0, static_cast<float>(x), 384.0f, 0.0f, 2.0f);
    }
    const int32_t second = GameRand();
    if (second % 20 == 7) {
        const int32_t y = GameRand() % 768;
        CreateTask<Object>(0.1f, 1, 512.0f, static_cast<float>(y), 0.0f, 2.0f);
    }
}

void StageSelect::StepMechanic() {
    if (const TaskEx* board = FindTaskByGroup(TaskGroup::SelectWeapon, 0)) {
        // The weapon board's counter2 is the entry being shown. Any change restarts the mechanic's
        // timers and plays a reaction face.
        const int32_t entry = board->counter2;
        if (entry != boardEntry) {
            mechanicTimer = 0;
            mechanicIdle = 0;
            boardEntry = entry;
            if (entry == kLastBoardEntry) {
                mechanicFrame = 8;
                mechanicState = 6;
                mechanicFrameLength = 8;
            } else {
                mechanicFrame = 4;
                mechanicState = 2;
            }
        } else if (mechanicState == 0 || mechanicState == 1) {
            // Idle frames are counted only while resting on frames 0-3. After 600 of them, the
            // bored face starts at frame 12 in state 4.
            mechanicIdle += 1;
            if (mechanicIdle > kMechanicPatience) {
                mechanicFrame = 12;
                mechanicState = 4;
                mechanicTimer = 0;
                mechanicIdle = 0;
            }
        }
    }
    const int32_t r = GameRand();
    // A face runs frames first..last and then goes back to `rest` in state `restState`.
    auto animate = [this](int32_t last, int32_t restFrame, int32_t restState) {
        // A frame is held for mechanicFrameLength + 1 updates because the test is `>`. For
        // example, a length of 3 holds each frame for 4 updates.
        mechanicTimer += 1;
        if (mechanicTimer > mechanicFrameLength) {
            mechanicFrame += 1;
            mechanicTimer = 0;
        }
        if (mechanicFrame > last) {
            mechanicFrame = restFrame;
            mechanicState = restState;
        }
    };
    switch (mechanicState) {
    case 0:
    case 4:
        // A roll of 1 in 40 starts the animation (0 to 1, 4 to 5) with a random hold of 1-7.
        if (r % 40 == 10) {
            mechanicState += 1;
            mechanicFrameLength = GameRand() % 7 + 1;
        }
        break;
    case 1:
        animate(3, 0, 0);
        break;
    case 2:
        // In state 2 the mechanic rests on frame 4. After 60 idle frames it returns to the plain
        // rest, frame 0 in state 0.
        if (r % 40 == 10) {
            mechanicState = 3;
            mechanicFrameLength = GameRand() % 7 + 1;
        }
        mechanicIdle += 1;
        if (mechanicIdle == 60) {
            mechanicFrame = 0;
            mechanicState = 0;
            mechanicTimer = 0;
            mechanicIdle = 0;
        }
        break;
    case 3:
        animate(7, 4, 2);
        break;
    case 5:
        animate(15, 12, 4);
        break;
    case 6:
        // Frames 8-11 return to state 6, so this face loops until the board entry changes.
        animate(11, 8, 6);
        break;
    default:
        break;
    }
}

void StageSelect::ReadControls() {
    PollInput();
    if (inputDevices == nullptr) {
        return;
    }
    const InputEntry& e = inputDevices->entries[0];
    if (!ConfirmHeld(e)) {
        // Releasing every confirm button re-arms the latch, so a held press acts once.
        buttonLatch = 0;
    } else if (buttonLatch == 0) {
        buttonLatch = 1;
        if (state == kStateMap) {
            // The first press during the intro only completes it. The confirmation box opens only
            // if a YesNo task exists, and it opens at the cursor's column and row.
            if (introLevel != 255) {
                introLevel = 255;
            } else if (focus == kFocusGarage) {
                OpenGarage();
            } else if (FindTaskByGroup(TaskGroup::YesNo, 0) != nullptr) {
                stage_select_partners::OpenConfirmBox(counter / 3, counter % 3);
            }
        }
    }
    if (state != kStateMap) {
        return;
    }
    // Directions and the record update are read only while the map has control.
    StepDirections(e.up != 0, e.down != 0, e.right != 0, e.left != 0);
    ShowCursorRecord();
}

void StageSelect::StepDirections(bool up, bool down, bool right, bool left) {
    if (!up && !down && !right && !left) {
        directionLatch = 0;
        return;
    }
    // Any direction ends the intro. directionLatch allows one step per push.
    introLevel = 255;
    if (directionLatch != 0) {
        return;
    }
    directionLatch = 1;
    const int32_t before = counter;
    const int32_t column = counter / 3, row = counter % 3;
    if (up) {
        // Up is allowed only within the unlocked columns. For example, with mapRank 2, up works
        // for counters 0-5, so the cursor reaches column 2 at most.
        if (counter < 19 && counter < 3 * mapRank && focus == kFocusMap) {
            counter = MoveCursor(counter, kMoveUp);
        }
    } else if (down) {
        if (column > 0) {
            counter = MoveCursor(counter, kMoveDown);
        }
    } else if (right) {
        if (column > 0) {
            if (row < 2) {
                counter = MoveCursor(counter, kMoveOn);
            }
        } else if (counter == 0 || counter == 1) {
            counter = MoveCursor(counter, kMoveOn);
        } else if (focus == kFocusMap) {
            focus = kFocusGarage;
            PlaySe(kSeCursor);
        }
    } else if (row > 0) {
        if (focus == kFocusMap) {
            counter = MoveCursor(counter, kMoveBack);
        } else {
            focus = kFocusMap;
            PlaySe(kSeCursor);
        }
    }
    if (counter != before) {
        PlaySe(kSeCursor);
        const int32_t c = counter / 3, r = counter % 3;
        int32_t below = 0;
        // The index counts the stage cells below the cursor in its column, matching k in DrawMap.
        // For example, counter 7 gives 6 (cell 6 is empty), and counter 17 gives 17.
        for (int32_t k = 0; k < r; ++k) {
            below += CellHasStage(c * 3 + k) ? 1 : 0;
        }
        worldLetterIndex = c * 3 + below;
    }
}

void StageSelect::ShowCursorRecord() {
    const int32_t s = StageOfCell(counter);
    // On an empty cell, stageId keeps the last stage.
    if (s >= 0) {
        stageId = s;
    }
    // Records are read only for the three difficulty codes and for stage ids inside the table.
    if (difficulty == 29 || difficulty == 2 || difficulty == 28) {
        if (stageId >= 0 && stageId < kStageRecordRows) {
            const int32_t* row = RecordsOf(difficulty)[stageId];
            shownBestScore = row[kBestScore];
            shownBestPoints = row[kBestPoints];
            shownLastScore = row[kLastScore];
            shownLastPoints = row[kLastPoints];
            shownCleared = row[kCleared];
        }
    }
    // Row r gives x = 800 + 80r and column c gives y = 640 - 80c, matching DrawMap. With the
    // garage focused only x changes, so y stays that of the counter's column.
    screenX = static_cast<float>((counter % 3 + 10) * 80);
    screenY = static_cast<float>((8 - counter / 3) * 80);
    if (focus == kFocusGarage) {
        screenX = 1040.0f;
    }
}

void StageSelect::OpenGarage() {
    CreateTask<KeyGet>(0.1f, loadout, KeyGet::kModeGarage, ships, missiles, itemPoints);
    stage_select_partners::CreateGarageLockOn(0.3f, loadout, missiles);
    CreateTask<Score>(0.4f, Score::kModeGarage, itemPoints);
    // The existing player-controller tasks are removed before the garage controller is made.
    KillTasksOfGroup(this, TaskGroup::ControlPlayer);
    stage_select_partners::CreateGarageControlPlayer(0.5f, loadout, ships, missiles);
    CreateTask<Player>(0.2f, 512.0f, 428.0f, 4.0f, 3000, Player::kDefaultGun, loadout, 0);
    CreateTask<SelectWeapon>(0.9f, 3000);
    static const int32_t kGauges[] = {3000, 11, 12, 13, 14};
    for (int32_t kind : kGauges) {
        CreateTask<LifeBar>(0.9f, kind, 0);
    }
    CreateTask<Shield>(0.9f, 3000, 0);
    PlaySe(kSeConfirm);
    state = kStateGarage;
    ::stageId = 9998; // the garage's score task touches no record
}
